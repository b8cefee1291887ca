// Pop-up lists: a click or key on a true-false, high-low or list item of the current dialog.
#pragma once

#include <cstdint>

namespace DialogPopup {

void Init();

// Start-chain reset; nothing to clear.
void Reset();
// Acts on list item k of the current dialog. A key (the value already stepped by the
// shortcut) reports the change; a click steps to the next enabled entry, wrapping round.
// Either way the Action runs (while item procedures execute), then ItemHit and the redraw.
void TrackPopupItem(std::int16_t k);

} // namespace DialogPopup
