// The colour picker: a grid of the screen's colours on screens of 8 bits or fewer, the host's
// chooser on deeper ones, and the translation between colour indexes and colours.
#pragma once

#include <cstdint>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "host/HostTypes.h"

namespace ColorPicker {

// Called whenever the chosen colour changes, with the caller's dialog current.
using RedrawProc = void (*)();

void Init();

// Edits `colour` in place: after Done (or OK in the host's chooser) it holds the choice, after
// Cancel the colour it had. On screens of fewer than 9 bits per pixel (the depth of the
// dialog's port) the grid dialog "Color Picker" opens with its top left at (x, y) (80 each
// below 1); otherwise the host's chooser. `redraw` (NIL: nothing) runs at every change and
// once more after Cancel; `update` draws other windows while the grid is open. `reserved`
// is not read.
void PickColor(DialDef::DialogRecord* dialog, Host::RGBColor& colour, std::int32_t reserved,
               std::int32_t x, std::int32_t y, RedrawProc redraw, Dial::RedrawProc update);
// The grid dialog of PickColor for a screen of `colours` colours (2 or fewer: 2), whatever
// the screen's depth.
void PickFromGrid(DialDef::DialogRecord* dialog, Host::RGBColor& colour, std::int32_t x,
                  std::int32_t y, RedrawProc redraw, Dial::RedrawProc update, std::int32_t colours);

// Start chain: the fixed 16-colour table is used while a file "Win32Col.On" exists.
void CheckColorSwitch();
// The switch that CheckColorSwitch sets.
extern bool FixedColorSwitch;
// The switch, or the Win32s host with a Shell window of fewer than 9 bits per pixel.
bool UseFixedColors();
// Index 0..15 of the fixed table; black outside it.
void FixedColor(std::int32_t index, Host::RGBColor& colour);
// The fixed table while UseFixedColors, else the host's colour of the index.
void IndexToColor(std::int32_t index, Host::RGBColor& colour);
// The nearest index: of the fixed table while UseFixedColors, else the host's.
std::int32_t ColorToIndex(const Host::RGBColor& colour);

} // namespace ColorPicker
