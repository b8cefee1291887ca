// Shapes, rectangles, regions, clipping, bit copies, polygons and pictures in the current port.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// Fills with the erase colour of the port's fill pattern (6 grey, 4 fore colour, else back
// colour); the current pen, brush and raster mode are put back afterwards.
void EraseRectangle(const Rect& rect);
void EraseRoundRectangle(const Rect& rect, std::int32_t cornerWidth, std::int32_t cornerHeight);
// Outline with the current pen and a hollow brush.
void FrameRectangle(const Rect& rect);
void FrameRoundRectangle(const Rect& rect, std::int32_t cornerWidth, std::int32_t cornerHeight);
// Fill and outline in the fore colour.
void PaintRectangle(const Rect& rect);
void PaintOval(const Rect& rect);
// Mode 4 paints, mode 5 erases, other modes do nothing.
void FillRectByMode(const Rect& rect, std::int32_t mode);
// Inverts the pixels.
void InvertRectangle(const Rect& rect);
// The round rectangle drawn with the inverting raster mode (the pen is not applied first).
void InvertRoundRectangle(const Rect& rect, std::int32_t cornerWidth, std::int32_t cornerHeight);
// The outline of the oval inscribed in the rectangle, with the current pen.
void FrameOval(const Rect& rect);
// The arc of the inscribed oval from the direction of angle a2 counterclockwise to that of a1;
// angles in degrees, 0 up, 90 to the right.
void FrameArc(const Rect& rect, std::int32_t a1, std::int32_t a2);
// Window ports only: scrolls the rectangle's pixels by (dx, dy) inside it, erases what is
// uncovered and gives back its bounding rectangle in `region` (may be nil).
void ScrollRect(const Rect& rect, std::int32_t dx, std::int32_t dy, RegionRecord* region);
// On raster devices, the program's bitmap resource 1 stretched into the rectangle; nothing
// when the program holds no such bitmap.
void DrawLogoBitmap(PortRecord* port, const Rect& rect);

void SetRectangle(Rect& rect, std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom);
// Shrinks by dx left and right and dy top and bottom; negative values grow it.
void InsetRectangle(Rect& rect, std::int32_t dx, std::int32_t dy);
void OffsetRectangle(Rect& rect, std::int32_t dx, std::int32_t dy);
bool EqualRectangles(const Rect& a, const Rect& b);
// c := the intersection, all zero when it is empty; TRUE when it is not empty.
bool IntersectRectangles(const Rect& a, const Rect& b, Rect& c);
// TRUE when bottom <= top or right <= left.
bool IsEmptyRectangle(const Rect& rect);
// TRUE when left <= x < right and top <= y < bottom.
bool PointInRect(const Point& point, const Rect& rect);

// A region is one rectangle, zero at first.
RegionRecord* NewRegion();
// Nil does nothing.
void DisposeRegion(RegionRecord* region);
void RectToRegion(RegionRecord* region, const Rect& rect);
void RegionBounds(const RegionRecord* region, Rect& rect);

// The current port's rectangle becomes `rect` and its device clips to it; picture ports are
// left alone. SetClipRect does the same.
void ClipRect(const Rect& rect);
void SetClipRect(const Rect& rect);
// The current port's rectangle; zero without a current port.
void GetClipRect(Rect& rect);
// Whether any of it lies in the current device's visible clip area; FALSE without a device.
bool IsPointVisible(const Point& point);
bool IsRectangleVisible(const Rect& rect);

// Transfer modes of CopyBits.
enum TransferMode : std::int32_t {
    CopySource = 0,
    AndSource = 1,
    NotXorSource = 2,
    OrNotSource = 3,
    NotSource = 4,
    ClearSource = 5, // destination AND NOT source
    XorSource = 6,
    OrSource = 7
};
// Copies a block of the destination rectangle's size from the source rectangle's top-left
// corner (no stretching). Either port nil, or a mode outside 0 to 7: nothing.
void CopyBits(PortRecord* source, PortRecord* destination, const Rect& sourceRect,
              const Rect& destinationRect, std::int32_t mode);

// A polygon is recorded as a path of the current device between these calls. On Win32s, and
// while a picture records (metafiles hold no paths), its first 16 points are kept in a buffer
// instead; further points move the pen or draw lines on the device at once.
// TRUE when the path was begun or the buffer made.
bool OpenPolygon();
void PolygonMoveTo(std::int32_t x, std::int32_t y);
void PolygonLineTo(std::int32_t x, std::int32_t y);
void ClosePolygon();
// Strokes and fills the path, or fills and outlines the kept points less the last one, which
// closes the figure.
void PaintPolygon();
// Frees the buffer of kept points.
void DisposePolygon();

// Pictures: one at a time, recorded as a Windows metafile through the picture port. While a
// picture records, SetPort ignores every other port and CopyBits draws into the recording.
struct NativeMetafile;
using MetafileHandle = NativeMetafile*;

// The picture port with what follows it: the metafile of the closed picture (nil while
// recording and after KillPicture) and the frame, in device pixels.
struct PictureRecord {
    PortRecord* port;
    MetafileHandle metafile;
    std::int32_t spare;
    Rect frame;
};

// The length of a placeable metafile header and the longest picture file name.
constexpr std::int32_t PlaceableHeaderSize = 22;
constexpr std::int32_t PictureNameLength = 387;

// Starts recording and makes the picture port current; `name` NUL-terminated, nil or empty for
// no file. A picture still held is killed first. Nil when no recording device can be made or
// the name is longer than PictureNameLength.
PortRecord* OpenPicture(const char* name, const Rect& frame);
// Ends the recording and makes the port current before OpenPicture current again.
void ClosePicture();
// Ends a recording still running, writes the file (WritePictureFile) and deletes the metafile.
// FALSE when a named file could not be written.
bool KillPicture();
// Writes the placeable metafile file when a name was given: the whole file or, on any failure,
// none (an existing file stays when memory runs out). TRUE when written or when there is no
// name; "Out of memory." is shown when the bits do not fit in memory.
bool WritePictureFile();
const PictureRecord& GetPicturePort();
// XOR of the first ten little-endian 16-bit words of a placeable header.
std::uint16_t PlaceableChecksum(const std::uint8_t* header);

} // namespace Host
