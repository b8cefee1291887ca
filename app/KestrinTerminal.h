// Kestrin's terminal: the Shell window's terminal, which echoes what is typed into it and marks
// where it was clicked. It keeps what it shows (the last lines written, the click marks and the
// status line) and draws it again whenever the window is updated.
#pragma once

#include "host/HostTypes.h"
#include "toolkit/ANSITerm.h"

namespace KestrinTerminal {

// Takes the terminal over: its title, its update procedure and the greeting. FALSE for NIL.
bool Open(ANSITerm::TermRec* term);
// The terminal taken over; NIL before Open.
ANSITerm::TermRec* Terminal();
// TRUE when the terminal's window is the front window.
bool InFront();

// A typed character: printable ones are echoed, RETURN starts a new line, TAB moves to the next
// tab stop with blanks; other control characters are not shown.
void Type(char ch);
// Takes back the last character of the line being typed.
void Rubout();
// A click at the point (window coordinates): a mark there and its cell in the status line.
void Click(Host::Point point);
// Empties the screen and everything kept for it.
void Clear();
// A blinking caret, or a steady one.
void SetBlinking(bool blinking);
// Called on every event step while the terminal is read for: keeps a steady caret drawn.
void Idle();

} // namespace KestrinTerminal
