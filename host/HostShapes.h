// Shapes, rectangles and polygons drawn in the current port.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// Fills with the erase colour of the port's fill pattern (6 grey, 4 fore colour, else back
// colour); the current pen, brush and raster mode are put back afterwards.
void EraseRectangle(const Rect& rect);
// Outline with the current pen and a hollow brush.
void FrameRectangle(const Rect& rect);
void FrameRoundRectangle(const Rect& rect, std::int32_t cornerWidth, std::int32_t cornerHeight);
// Fill and outline in the fore colour.
void PaintRectangle(const Rect& rect);

void SetRectangle(Rect& rect, std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom);
// Shrinks by dx left and right and dy top and bottom; negative values grow it.
void InsetRectangle(Rect& rect, std::int32_t dx, std::int32_t dy);

// A polygon is recorded as a path of the current device between these calls.
bool OpenPolygon();
void PolygonMoveTo(std::int32_t x, std::int32_t y);
void PolygonLineTo(std::int32_t x, std::int32_t y);
void ClosePolygon();
// Strokes and fills the recorded path.
void PaintPolygon();
void DisposePolygon();

} // namespace Host
