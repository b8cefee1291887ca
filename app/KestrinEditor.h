// Kestrin's editor: the Shell window shows Kestrin's Text buffer "/User/Kestrin" in the editor
// view, and the keypad editor works on it with the keys and clicks the window is given.
#pragma once

#include "host/HostTypes.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/TerminalInput.h"

namespace KestrinEditor {

// Kestrin's Text buffer, in "/User", so that the window's title is the buffer's name alone.
constexpr char BufferPath[] = "/User/Kestrin";

// Makes Kestrin's buffer the edited buffer of the Shell window, whose terminal this is, with the
// cursor position on the status line: the text of the buffer's file "Kestrin" in the start-up
// folder when an earlier run stored it (the cursor on line 1), otherwise a greeting on line 1
// and the cursor on line 2. FALSE for NIL or when the buffer cannot be made.
bool Open(ANSITerm::TermRec* term);
// The Shell window's terminal; NIL before Open.
ANSITerm::TermRec* Terminal();

// Hands the event just read to the keypad editor when it is one of the editor's: a key while
// an editor window (the Shell window or a buffer window of its own, not the Notebook's or the
// macro editor's) is in front and no line is being edited, a mouse or window code of an editor
// window. A key is read again
// through the editor's key reader, so that a macro being learned records it, and a macro that
// starts executing runs to its end; mouse and window codes go to the editor as read. TRUE when
// the editor took it; `result` is the editor's (FALSE for the window codes the caller must also
// see). The Shell window's close box hides the window.
bool Event(TerminalInput::KeyCode code, bool& result);
// Empties the buffer with undo: makes it the edited one, deletes its whole text as one range
// (the editor's undo brings it back) and redraws it with the cursor at line 1, column 1.
void Clear();
// Hides the Shell window (its close box does); Show brings it to the front again with
// Kestrin's buffer edited in it. Each writes its line into the log.
void Hide();
void Show();
// A blinking caret, or a steady one.
void SetBlinking(bool blinking);
// Called on every event step while the terminal is read for: keeps a steady caret drawn.
void Idle();

} // namespace KestrinEditor
