// The editor's scroll bars.
#pragma once

#include <cstdint>

#include "toolkit/ANSITerm.h"

namespace EditScroll {

void Init();

// Installs the editor's scroll hooks as the host's horizontal and vertical hooks.
void InstallScrollHooks();

// The bars of an editor terminal: shown or hidden, placed after a resize, and a scroll event
// of the current host event handled (TRUE when it concerned one of them).
void ShowScrollBars(ANSITerm::TermRec* term, bool show);
void PlaceScrollBars(ANSITerm::TermRec* term);
bool ScrollEvent(ANSITerm::TermRec* term);
// Brings the bars of the terminal in step with the edited buffer, after every view change.
void UpdateIfShown(ANSITerm::TermRec* term);
// The left end of the terminal's horizontal bar in its window. The bars come with the editor;
// until then this is where the status band ends without a bar.
std::int32_t HScrollBarLeft(ANSITerm::TermRec* term);

} // namespace EditScroll
