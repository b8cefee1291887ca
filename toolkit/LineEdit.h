// Editing one line of text in place: in the editor terminal's character grid at its cursor, or
// in a field of a graphics port with a blinking caret and mouse placement. Both back ends share
// the line, the key handling, a ring of ten earlier lines, the Edit menu's cut, copy and paste
// and a key hook that sees every key first.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"
#include "runtime/OpenArray.h"
#include "toolkit/Graf.h"

namespace LineEdit {

void Init();

constexpr std::int32_t LineSize = 256; // at most 255 characters and the NUL
constexpr std::int32_t HistorySize = 10;

// The line being edited.
extern char Line[LineSize];
// The offered text is selected as a whole: the first character typed replaces it, Backspace and
// Delete clear it (with ClearOnDelete), copy and cut take it. FALSE after every edit.
extern bool Selected;
extern bool ClearOnDelete;
// Typed characters are inserted (TRUE, at start-up) or overwrite all but at the line's end.
extern bool InsertMode;
// TRUE while one of the edit procedures runs: the Edit menu's cut, copy and paste come here.
extern bool Editing;
// 0 none, 1 paste, 2 cut, 3 copy: set by the Edit menu, carried out at the next key.
extern char PendingEdit;
// Columns of the terminal field; 79 at start-up.
extern std::int32_t FieldWidth;
// The ring of earlier lines and the slot of the running edit.
extern char History[HistorySize][LineSize];
extern std::int32_t HistoryIndex;
// The last key read; after an edit, the key that ended it. Code 1 and character 0 at start-up.
extern std::uint8_t LastCode;
extern char LastChar;
extern std::uint8_t LastModifiers;

// Sees every key of an edit first, with the three last-key variables (code 0 after a poll that
// read nothing), and may change them. Persists between edits; callers that install one put
// NoKeyHook back when they are done.
using KeyHookProc = void (*)(std::uint8_t& code, char& ch, std::uint8_t& modifiers);
extern KeyHookProc KeyHook;
// Does nothing; the default of KeyHook.
void NoKeyHook(std::uint8_t& code, char& ch, std::uint8_t& modifiers);

// The back end in use: installed before a key loop starts.
struct LineEditProcs {
    void (*CursorLeft)(std::int32_t n);
    void (*CursorRight)(std::int32_t n);
    void (*InsertChar)(char ch);
    void (*OverwriteChar)(char ch);
    void (*DeleteLeft)(std::int32_t n);
    void (*SetText)(ConstCharArray s);
    void (*MouseClick)();
    void (*CursorToEnd)();
};
extern LineEditProcs Procs;

// Edits s in the editor terminal at its cursor, starting unselected; keys are polled from the
// terminal without waiting. s gets the line however the edit ended; LastCode tells what ended
// it. Without an editor terminal s stays as it is and the last code is 0.
void ReadTerminalLine(CharArray s);
// ReadTerminalLine with the starting text selected.
void ReadLine(CharArray s);
// Edits the answer of an editor prompt: the starting text selected, Backspace and Delete not
// clearing it, the caret enabled, keys from the editor's key source. A mouse, window or menu
// event (code above 47) ends the edit at once, before the key hook, with s unchanged.
void EditPromptAnswer(CharArray s);
// The field of a running terminal edit written again from the terminal cursor, which the
// caller has put back at the field's start after drawing over it (a redraw of the window).
// Nothing outside a terminal edit.
void RewriteTerminalField();
// Edits s in a field of port: the text's baseline starts at the world point (x, y) and may use
// width world units; drawing is clipped to the pixel rectangle clip. The starting text is
// selected; at most maxLen (and HIGH(s)) characters. Keys come from the editor terminal;
// without one s stays as it is and the last code is 0.
void EditGraphicString(Graf::GrafPort* port, double x, double y, double width, CharArray s,
                       std::int32_t maxLen, const Host::Rect& clip);

// For a key hook whose caller closed the port of the running graphics edit: the edit ends with
// the key being handled and draws nothing more; the host port current before the edit is made
// current again only when it was not the closed window's. Nothing happens outside a graphics
// edit.
void PortClosed();

// The Edit menu's commands while Editing.
void SetPendingPaste();
void SetPendingCut();
void SetPendingCopy();

} // namespace LineEdit
