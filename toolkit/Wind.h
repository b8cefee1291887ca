// Windows tagged "WIND" with their bounds.
#pragma once

#include <cstdint>

#include "toolkit/Graf.h"

namespace Wind {

void Init();

// A window's place, font and size: the rectangle in frame-client pixels.
struct WindowBounds {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
    std::int16_t font;
    std::int16_t size;
};

// Read and apply a root port's window bounds; a NIL port does nothing.
void GetWindBounds(Graf::GrafPort* port, WindowBounds& bounds);
void SetWindBounds(Graf::GrafPort* port, WindowBounds& bounds);

// The window module's termination procedure; empty.
void Terminate();

} // namespace Wind
