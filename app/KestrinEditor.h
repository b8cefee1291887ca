// Kestrin's editor: the Shell window shows Kestrin's Text buffer "/User/Kestrin" in the editor
// view, and the keys and clicks it is given act on that buffer through the editor's
// procedures.
#pragma once

#include "host/HostTypes.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/TerminalInput.h"

namespace KestrinEditor {

// Makes Kestrin's buffer (a greeting on line 1, the cursor on line 2) the edited buffer of the
// Shell window, whose terminal this is, with the cursor position on the status line. FALSE for
// NIL or when the buffer cannot be made.
bool Open(ANSITerm::TermRec* term);
// The Shell window's terminal; NIL before Open.
ANSITerm::TermRec* Terminal();
// TRUE when the terminal's window is the front window.
bool InFront();

// A key. Printable characters insert at the cursor, RETURN splits the line, TAB inserts blanks
// to the next multiple of 8 columns, Backspace deletes the character before the cursor (at
// column 1 it joins the line to the one above); other control characters do nothing. Left and
// Right step a character, Up and Down a line and Page Up and Page Down a page (keeping the
// desired column), Home goes to line 1 and End to the end of the last line. With shift a move
// extends the selection (its anchor set at the cursor when none is active); a move without
// shift and every edit end it. Other codes do nothing.
void Key(TerminalInput::KeyCode code, char ch, TerminalInput::ModifierSet modifiers);
// A click at the point (window coordinates): the cursor goes to the clicked cell, its line
// limited to the buffer's lines and its column to the line's end; shift extends the selection.
void Click(Host::Point point, TerminalInput::ModifierSet modifiers);
// Empties the buffer and redraws it with the cursor at line 1, column 1.
void Clear();
// A blinking caret, or a steady one.
void SetBlinking(bool blinking);
// Called on every event step while the terminal is read for: keeps a steady caret drawn.
void Idle();

} // namespace KestrinEditor
