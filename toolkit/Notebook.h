// The Notebook: the log window modules write to.
#pragma once

#include <cstdint>

#include "toolkit/ANSITerm.h"

namespace Notebook {

void Init();

// The Notebook window's terminal while it is open, else NIL.
extern ANSITerm::TermRec* Terminal;

// Start-chain reset: closed.
void ResetNotebook();
void CloseNotebook();
// One event of the Notebook's window.
void NotebookEvent(std::uint8_t& code, char& ch, std::uint8_t& modifiers);
void Deactivate();
// Draws what was written since the last redraw.
void FlushNotebook();
void HideNotebook();

} // namespace Notebook
