// Plotting of sample arrays into graphics ports: y-traces kept as pixel columns, staircases,
// x-y polylines, segments and markers, for REAL, LONGREAL, 16-bit and 32-bit integer samples.
#pragma once

#include <cstdint>

namespace Graf {
struct GrafPort;
}

namespace Traces {

void Init();

// Every procedure does nothing for a NIL port or NIL samples, a count below its minimum, or a
// port that cannot be focused. Real samples use the port's world, integer samples its second
// world. copy: an offscreen port is copied onto its parent after drawing. Drawing uses the
// port's pen, pen mode and fore colour. Pixel y values are held within -32766..32766 (NaN
// gives 0).

// y-traces: count (at least 2) samples from x0, xRange the x extent of all of them (count
// times the interval; negative draws right to left). Several samples to a pixel column draw
// as one vertical line from their lowest to their highest (markers every marker step of
// columns); samples a pixel or more apart as a polyline (markers on every sample). The trace
// replaces the port's stored one. Samples beyond the port's edges are skipped; a first
// sample beyond the far edge, fewer than 2 samples left, an x0 or xRange that is not finite,
// or an xRange of 0 draw nothing and leave no stored trace.
void DrawRealTrace(Graf::GrafPort* port, double x0, double xRange, const float* samples,
                   std::int32_t count, bool lines, bool markers, bool copy);
void DrawLongRealTrace(Graf::GrafPort* port, double x0, double xRange, const double* samples,
                       std::int32_t count, bool lines, bool markers, bool copy);
void DrawShortTrace(Graf::GrafPort* port, double x0, double xRange, const std::int16_t* samples,
                    std::int32_t count, bool lines, bool markers, bool copy);
void DrawLongTrace(Graf::GrafPort* port, double x0, double xRange, const std::int32_t* samples,
                   std::int32_t count, bool lines, bool markers, bool copy);

// Staircases (count at least 2): a horizontal step at each sample's y to the next sample's x,
// then a vertical one to its y; the last sample has no horizontal part. Nothing when x0 or
// xRange is not finite.
void DrawRealSteps(Graf::GrafPort* port, double x0, double xRange, const float* samples,
                   std::int32_t count, bool copy);
void DrawLongRealSteps(Graf::GrafPort* port, double x0, double xRange, const double* samples,
                       std::int32_t count, bool copy);
void DrawShortSteps(Graf::GrafPort* port, double x0, double xRange, const std::int16_t* samples,
                    std::int32_t count, bool copy);
void DrawLongSteps(Graf::GrafPort* port, double x0, double xRange, const std::int32_t* samples,
                   std::int32_t count, bool copy);

// Polylines through (xs[i], ys[i]) (count at least 1).
void DrawRealXY(Graf::GrafPort* port, const float* xs, const float* ys, std::int32_t count,
                bool copy);
void DrawLongRealXY(Graf::GrafPort* port, const double* xs, const double* ys, std::int32_t count,
                    bool copy);
void DrawShortXY(Graf::GrafPort* port, const std::int16_t* xs, const std::int16_t* ys,
                 std::int32_t count, bool copy);
void DrawLongXY(Graf::GrafPort* port, const std::int32_t* xs, const std::int32_t* ys,
                std::int32_t count, bool copy);

// count separate segments from x0, y0, x1, y1 of each in turn (count at least 1).
void DrawRealSegments(Graf::GrafPort* port, const float* points, std::int32_t count, bool copy);
void DrawLongRealSegments(Graf::GrafPort* port, const double* points, std::int32_t count,
                          bool copy);
void DrawShortSegments(Graf::GrafPort* port, const std::int16_t* points, std::int32_t count,
                       bool copy);
void DrawLongSegments(Graf::GrafPort* port, const std::int32_t* points, std::int32_t count,
                      bool copy);

// The port's marker at each (xs[i], ys[i]) (count at least 1).
void DrawRealMarkers(Graf::GrafPort* port, const float* xs, const float* ys, std::int32_t count,
                     bool copy);
void DrawLongRealMarkers(Graf::GrafPort* port, const double* xs, const double* ys,
                         std::int32_t count, bool copy);
void DrawShortMarkers(Graf::GrafPort* port, const std::int16_t* xs, const std::int16_t* ys,
                      std::int32_t count, bool copy);
void DrawLongMarkers(Graf::GrafPort* port, const std::int32_t* xs, const std::int32_t* ys,
                     std::int32_t count, bool copy);

// The stored y-trace drawn again, or in the port's back colour (the fore colour restored
// after); nothing without a stored trace or in a printing port.
void RedrawTrace(Graf::GrafPort* port);
void EraseTrace(Graf::GrafPort* port);
// Columns between two markers of a dense trace; 0 or less draws none. Kept until changed.
void SetMarkerStep(Graf::GrafPort* port, std::int32_t step);

} // namespace Traces
