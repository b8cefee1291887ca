// Dialog editing: rectangle scaling, the event trace and the grow box.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace DialEdit {

void Init();

// v x factor rounded half away from zero, held within +-2^30; NaN gives 0.
std::int32_t ScaleLength(std::int32_t v, double factor);
// Left and top scaled, then right and bottom at the scaled width and height from them.
// Nothing changes for a factor within 0.999 to 1.001.
void ScaleRect(Host::Rect& r, double factor);
// ScaleRect with the content offset taken off top and bottom first and added back after, so
// that the title-bar band above the content keeps its height.
void ScaleItemRect(Host::Rect& r, double factor);
// The height kept free above window content: the title bar's.
std::int32_t ContentOffset();

// Writes one trace line for an event read by the event loop.
void TraceEvent(std::uint8_t code, char ch, std::uint8_t modifiers);
// Draws (TRUE) or erases the grow box of the current dialog.
void DrawGrowBox(std::int16_t item, bool on);

} // namespace DialEdit
