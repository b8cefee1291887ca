// Dialog editing: the event trace and the grow box.
#pragma once

#include <cstdint>

namespace DialEdit {

void Init();

// Writes one trace line for an event read by the event loop.
void TraceEvent(std::uint8_t code, char ch, std::uint8_t modifiers);
// Draws (TRUE) or erases the grow box of the current dialog.
void DrawGrowBox(std::int16_t item, bool on);

} // namespace DialEdit
