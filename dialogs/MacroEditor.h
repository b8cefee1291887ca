// The macro editor window: macro text in the Text buffer "/Shell/Macros.mac", edited with the
// keypad editor; ENTER executes the selected lines or the cursor line, one line per
// ExecuteMacroSelection (a whole BEGIN..END definition counts as one), ESC aborts.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Graf.h"
#include "toolkit/Wind.h"

namespace MacroEditor {

void Init();

// The macro text buffer; NIL while closed. (Inside this namespace the buffer module is
// ::Buffer.)
extern ::Buffer::Handle Buffer;
// The window and terminal of the buffer's own edit window; NIL while closed.
extern Graf::GrafPort* Window;
extern ANSITerm::TermRec* Terminal;
extern bool Shown;
// The window is the active one.
extern bool Active;
// The file last saved to ("Macros.mac" when empty) and the file last merged.
extern char SaveName[260];
extern char MergeName[260];

// Opens the editor on "/Shell/Macros.mac" at bounds (found or made, filled from the merge file or
// the help lines); connects the Macros menu's editor entries. FALSE when the buffer or window
// cannot be made.
bool OpenMacroEditor(Wind::WindowBounds& bounds, bool shown, bool readOnly, bool protocol);
// One event of the editor's window.
void HandleEvent(std::uint8_t& code, char& ch, std::uint8_t& modifiers);
// Runs the next line of a running execution; FALSE when none runs or when called while one of
// its lines runs (idle time inside a modal loop the line opened).
bool ExecuteMacroSelection();
// The application's idle time for a running execution: its lines one after another, for at
// most `seconds`, taking the host's messages after each. Stops early when the execution ends,
// when a line starts a macro or a wait (they go first), and when a key, a click or any other
// event than a null event waits (ESC aborts at once). TRUE when a line ran.
bool ExecuteWhileIdle(double seconds);
void Redraw();
void Hide();
void Deactivate();
// Quit chain: puts back the Shell's last buffer and deletes the buffer the editor made.
void Close();
// Start chain: closed, nothing interpreted, names empty.
void Reset();

// Merges a macro text file into the buffer, or replaces the buffer's text with it.
bool MergeFile(ConstCharArray fileName, bool replace);

// The Macros menu's editor procedures.
void ShowCommand();
void MergeCommand();
void SaveText();
void Abort();
// Replaces the text by a file chosen by the user.
void LoadCommand();

// Asked before the text is dropped (the quit) or replaced (Load): when it is modified, "Save
// the macro editor's modified text ?" (Yes, No, Cancel). Yes saves it as Save Macros Text...
// does, its dialog offering the name last saved to or, where that is none or the player's
// macro file, "MacroText.mac"; No lets it go. FALSE when the text is to stay: Cancel, or Yes
// whose dialog was cancelled or whose store failed.
bool MayDropText();

} // namespace MacroEditor
