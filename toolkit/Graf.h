// Graphics ports with pixel rectangles and world coordinates.
#pragma once

#include <cstdint>

namespace Graf {

void Init();

// A drawing port bound to a window, with a pixel rectangle and world coordinates.
struct GrafPort;

// Reads the system's highlight colour again.
void InitHighlightColor();

} // namespace Graf
