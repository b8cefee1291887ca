// Plain types of the host layer: rectangles, points, colours, opaque port and window handles.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

namespace Host {

// Left and top edges belong to the rectangle, right and bottom do not.
struct Rect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

struct Point {
    std::int32_t x;
    std::int32_t y;
};

// Three 16-bit components; the host uses the high byte of each.
struct RGBColor {
    std::uint16_t red;
    std::uint16_t green;
    std::uint16_t blue;
};

// A region of this host: one rectangle.
struct RegionRecord {
    Rect bounds;
};

// A drawing port: a window, a printer, an offscreen bitmap or a picture being recorded.
// Its fields stay inside the host layer.
struct PortRecord;

// A document window is a port record of kind 0.
using WindowRecord = PortRecord;

// Any Windows window (frame, document window, control, dialog), as an opaque handle.
struct NativeWindow;
using WindowHandle = NativeWindow*;

using Procedure = void (*)();

} // namespace Host
