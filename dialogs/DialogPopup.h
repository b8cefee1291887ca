// Pop-up lists: the host menu of a true-false, high-low or list item, popped up by a click,
// with the highlighted entries previewed while it is open.
#pragma once

#include <cstdint>

namespace DialogPopup {

void Init();

// Start-chain reset; nothing to clear.
void Reset();
// Acts on list item k of the current dialog. A key (the value already stepped by the
// shortcut), a replayed step or a click in a dialog that is not in front runs the Action only.
// A click pops the item's menu up over the item, the current entry under the pointer: a chosen
// entry becomes the value (a mark entry toggles its bit of the mark set instead), leaving
// without a choice puts value and marks back. The item's text follows the value; the Action
// runs when the value or the marks changed, with always-execute, or when nothing was chosen.
// Then ItemHit and the redraw.
void TrackPopupItem(std::int16_t k);
// The host menu's highlight procedure while the menu is open: an enabled entry n (1-based)
// other than the value's becomes the value at once, its text (with the unit) the item's text,
// and the Action runs; then the item's Tracking procedure and a pass of the event filter.
void PreviewEntry(std::int32_t n);
// Puts the check marks of list item k of the current dialog on (on TRUE) or takes them off:
// the entry of value when it lies in the value range (from the first value entry, below the
// first mark entry), and each mark entry whose bit of the mark set is 1.
void SetChecks(std::int16_t k, std::uint8_t value, bool on);

} // namespace DialogPopup
