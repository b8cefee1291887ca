// The macro editor window.
#pragma once

#include <cstdint>

#include "toolkit/ANSITerm.h"

namespace MacroEditor {

void Init();

// The editor window's terminal; NIL while closed.
extern ANSITerm::TermRec* Terminal;

// Start-chain reset: no window, terminal or buffer.
void Reset();
void Close();
// One event of the editor's window.
void HandleEvent(std::uint8_t& code, char& ch, std::uint8_t& modifiers);
void Deactivate();
void Redraw();
void Hide();

} // namespace MacroEditor
