// Item drawing: the draw procedures of the item kinds.
#pragma once

#include <cstdint>

namespace DialDraw {

void Init();

// A button's frame and label.
void DrawButton(std::int16_t item);
// The default button: a button with a heavier frame.
void DrawDefaultButton(std::int16_t item);

} // namespace DialDraw
