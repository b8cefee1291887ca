// The mouse as the dialog engine's tracking loops see it: the pointer in the current window's
// client coordinates and the cursor shapes of dragging.
#pragma once

#include <cstdint>

namespace DialogMouse {

void Init();

// The pointer in the current window port's client coordinates (unchanged without one).
void GetMouse(std::int32_t& x, std::int32_t& y);
// Moves the pointer to that point of the current window port; GetMouse reads it there at once.
void SetMouse(std::int32_t x, std::int32_t y);
// The four-way move cursor for two axes, the north-south size cursor for one.
void SizeCursor(bool twoAxes);
// Called as a number drag starts; nothing to do on this host.
void BeginDrag();

} // namespace DialogMouse
