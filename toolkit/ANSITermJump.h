// Jump scrolling for ANSITerm: line feeds at the bottom of a terminal's region, and the text
// written after them, are held back and drawn in one go (one pixel move of the text rectangle,
// then each surviving text run once, at the row where it ended up) as soon as anything can see
// the window (Host::DrawPending). Used by ANSITerm.cpp only.
#pragma once

#include <cstdint>

#include "toolkit/ANSITerm.h"

namespace ANSITerm {

// Makes the terminal's port current with the terminal's text mode, erase colour and clip.
bool FocusTerminal(TermRec* term, Host::PortRecord*& saved);

} // namespace ANSITerm

namespace ANSITerm::Jump {

// A line feed on the region's last line, after the flush and the hidden caret: TRUE when it
// was folded into the held scroll, FALSE when it is to be scrolled now.
bool HoldLineFeed(TermRec* term);
// Characters first..count-1 of the line buffer, drawn from cell `column` of the cursor's row:
// TRUE when kept for later, FALSE when they are to be drawn now.
bool HoldText(TermRec* term, std::int32_t column, std::int32_t first, std::int32_t count);
// The text mode the terminal has just taken (SetTextMode): TRUE when its host settings are
// kept for later, FALSE when they are to be applied now.
bool HoldTextMode(TermRec* term);
// Draws what the terminal holds; nothing when it holds nothing.
void Settle(const TermRec* term);

} // namespace ANSITerm::Jump
