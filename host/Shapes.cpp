// Shapes, rectangles, regions, clipping, bit copies and polygons in the current port.
#include "host/HostShapes.h"

#include <algorithm>
#include <cmath>

#include "host/HostEntry.h"
#include "host/HostPorts.h"
#include "host/PortRecord.h"

namespace Host {

namespace {

// Null without a current port or without a device. A non-null result therefore proves that
// CurrentPort is set, which EraseShape, ScrollRect and PolygonLineTo rely on when they use
// CurrentPort unchecked.
HDC CurrentDC() {
    return CurrentPort != nullptr ? CurrentPort->dc : nullptr;
}

// The port's fill pattern picks the colour: 6 erases in mid grey, 4 in the foreground colour, and
// the rest in the background colour. With a palette in use the grey is given as PALETTERGB, so
// that GDI matches it to the palette's entries.
COLORREF EraseColor(const PortRecord& port) {
    switch (port.fillPattern) {
    case 6:
        return PaletteApplies() ? PALETTERGB(128, 128, 128) : RGB(128, 128, 128);
    case 4:
        return port.foreColor;
    default:
        return port.backColor;
    }
}

// The current brush again, or the stock black brush when there is none.
void SelectCurrentBrush(HDC dc) {
    SelectObject(dc, CurrentBrush != nullptr ? static_cast<HGDIOBJ>(CurrentBrush)
                                             : GetStockObject(BLACK_BRUSH));
}

// Puts the port's tools back after a drawing that selected its own. The erase tools have to leave
// the device context here, since ToolsFor deletes them at the next change of colour.
void SelectCurrentOrStock(HDC dc) {
    SelectObject(dc, CurrentPen != nullptr ? static_cast<HGDIOBJ>(CurrentPen)
                                           : GetStockObject(BLACK_PEN));
    SelectCurrentBrush(dc);
}

} // namespace

namespace {

// The pen and brush of the last erase colour, kept for the next erase: erasing is the hot path
// of scrolling and redrawing. Neither stays selected into any device context.
struct EraseTools {
    COLORREF color = 0;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
};

// Shared by all ports: filled by ToolsFor, emptied by ReleaseShapeTools.
EraseTools eraseTools;
// Created at the first clip set by ClipRect, reused by later ones and deleted by
// ReleaseShapeTools.
HRGN clipRegion = nullptr;

// Gives the kept pen and brush when the colour is the same as last time, and otherwise deletes
// both and creates new ones. A missing brush also leads to a new attempt, so a failed creation is
// not kept. The reference is to the shared pair, so a later call with another colour changes what
// it shows.
const EraseTools& ToolsFor(COLORREF color) {
    if (eraseTools.brush == nullptr || eraseTools.color != color) {
        if (eraseTools.pen != nullptr) {
            DeleteObject(eraseTools.pen);
        }
        if (eraseTools.brush != nullptr) {
            DeleteObject(eraseTools.brush);
        }
        eraseTools.color = color;
        eraseTools.pen = CreatePen(PS_SOLID, 1, color);
        eraseTools.brush = CreateSolidBrush(color);
    }
    return eraseTools;
}

// A plain rectangle is filled directly with the brush, which needs no selection and ignores the
// drawing mode. A rounded one has to go through RoundRect, which uses the selected pen, brush and
// drawing mode, so these are set before it and put back after it.
void EraseShape(const Rect& r, bool round, std::int32_t cornerWidth, std::int32_t cornerHeight) {
    HDC dc = CurrentDC();
    if (dc == nullptr) {
        return;
    }
    const EraseTools& tools = ToolsFor(EraseColor(*CurrentPort));
    if (tools.pen == nullptr || tools.brush == nullptr) {
        return;
    }
    if (!round) {
        // Right and bottom excluded, as for a rectangle outlined in its own colour.
        RECT area = {r.left, r.top, r.right, r.bottom};
        FillRect(dc, &area, tools.brush);
        return;
    }
    // The port may be drawing in another mode, which would mix the erase colour with the pixels
    // already there.
    int oldMode = SetROP2(dc, R2_COPYPEN);
    SelectObject(dc, tools.pen);
    SelectObject(dc, tools.brush);
    RoundRect(dc, r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight);
    SelectCurrentOrStock(dc);
    SetROP2(dc, oldMode);
}

} // namespace

void EraseRectangle(const Rect& r) {
    EraseShape(r, false, 0, 0);
}

void EraseRoundRectangle(const Rect& r, std::int32_t cornerWidth, std::int32_t cornerHeight) {
    EraseShape(r, true, cornerWidth, cornerHeight);
}

namespace {

// Draws an outline with the current pen and a hollow brush, then selects the current brush again.
template <typename Draw>
void Outline(Draw draw) {
    HDC dc = CurrentDC();
    if (dc == nullptr) {
        return;
    }
    ApplyPen();
    // The hollow brush leaves the inside of the shape untouched. The port's brush has to return
    // afterwards, because PaintRectangle and PaintOval fill with whatever brush is selected.
    SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    draw(dc);
    SelectCurrentBrush(dc);
}

} // namespace

// GDI leaves out the right and bottom edges: with a pen one pixel wide, a rectangle from 0 to 10
// is outlined on pixels 0 to 9.
void FrameRectangle(const Rect& r) {
    Outline([&](HDC dc) { Rectangle(dc, r.left, r.top, r.right, r.bottom); });
}

void FrameRoundRectangle(const Rect& r, std::int32_t cornerWidth, std::int32_t cornerHeight) {
    Outline([&](HDC dc) {
        RoundRect(dc, r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight);
    });
}

// Outlines with the current pen and fills with the selected brush in one call, where
// FrameRectangle draws the outline alone.
void PaintRectangle(const Rect& r) {
    HDC dc = CurrentDC();
    if (dc == nullptr) {
        return;
    }
    ApplyPen();
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

void PaintOval(const Rect& r) {
    HDC dc = CurrentDC();
    if (dc == nullptr) {
        return;
    }
    ApplyPen();
    Ellipse(dc, r.left, r.top, r.right, r.bottom);
}

// Mode 4 paints and mode 5 erases; with another mode nothing is drawn.
void FillRectByMode(const Rect& r, std::int32_t mode) {
    if (mode == 4) {
        PaintRectangle(r);
    } else if (mode == 5) {
        EraseRectangle(r);
    }
}

// Inverting the same rectangle twice brings the first pixels back.
void InvertRectangle(const Rect& r) {
    HDC dc = CurrentDC();
    if (dc == nullptr) {
        return;
    }
    RECT area = {r.left, r.top, r.right, r.bottom};
    InvertRect(dc, &area);
}

void InvertRoundRectangle(const Rect& r, std::int32_t cornerWidth, std::int32_t cornerHeight) {
    HDC dc = CurrentDC();
    if (dc == nullptr) {
        return;
    }
    // Under R2_NOT the colours of the pen and brush do not matter, as the pixels beneath are
    // inverted, so ApplyPen is not needed here.
    int oldMode = SetROP2(dc, R2_NOT);
    RoundRect(dc, r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight);
    SetROP2(dc, oldMode);
}

void DrawLogoBitmap(PortRecord* port, const Rect& r) {
    if (port == nullptr || port->dc == nullptr) {
        return;
    }
    // Bits are copied to raster screens and printers alone; for other devices, such as a metafile,
    // nothing is drawn.
    int technology = GetDeviceCaps(port->dc, TECHNOLOGY);
    if (technology != DT_RASDISPLAY && technology != DT_RASPRINTER) {
        return;
    }
    HBITMAP logo = LoadBitmapA(Instance(), MAKEINTRESOURCEA(1));
    if (logo == nullptr) {
        return;
    }
    BITMAP size = {};
    HDC source = CreateCompatibleDC(port->dc);
    // The bitmap's own size is needed as the source extent, from which StretchBlt scales it to
    // fill the rectangle.
    if (source != nullptr && GetObjectA(logo, sizeof size, &size) != 0) {
        HGDIOBJ held = SelectObject(source, logo);
        StretchBlt(port->dc, r.left, r.top, r.right - r.left, r.bottom - r.top, source, 0, 0,
                   size.bmWidth, size.bmHeight, SRCCOPY);
        // The bitmap has to be out of the memory device context before it is deleted below.
        SelectObject(source, held);
    }
    if (source != nullptr) {
        DeleteDC(source);
    }
    DeleteObject(logo);
}

void FrameOval(const Rect& r) {
    Outline([&](HDC dc) { Ellipse(dc, r.left, r.top, r.right, r.bottom); });
}

namespace {

// The point at `degrees` from the rectangle's centre, on the circle through its corners.
POINT ArcPoint(const Rect& r, std::int32_t degrees) {
    const double pi = 3.14159;
    double width = r.right - r.left;
    double height = r.bottom - r.top;
    double radius = std::sqrt(width * width + height * height) / 2;
    double angle = degrees * pi / 180;
    std::int32_t cx = (r.left + r.right) / 2;
    std::int32_t cy = (r.top + r.bottom) / 2;
    return {static_cast<LONG>(std::trunc(cx + radius * std::sin(angle))),
            static_cast<LONG>(std::trunc(cy - radius * std::cos(angle)))};
}

} // namespace

void FrameArc(const Rect& r, std::int32_t a1, std::int32_t a2) {
    HDC dc = CurrentDC();
    if (dc == nullptr) {
        return;
    }
    ApplyPen();
    // The arc covers the angles clockwise from a1 to a2. It is drawn counterclockwise, so it
    // starts at a2 and ends at a1: 0 and 90 give the upper right quarter. When both points
    // coincide, GDI draws the whole ellipse.
    POINT from = ArcPoint(r, a2);
    POINT to = ArcPoint(r, a1);
    int oldDirection = SetArcDirection(dc, AD_COUNTERCLOCKWISE);
    Arc(dc, r.left, r.top, r.right, r.bottom, from.x, from.y, to.x, to.y);
    SetArcDirection(dc, oldDirection);
}

void ScrollRect(const Rect& r, std::int32_t dx, std::int32_t dy, RegionRecord* region) {
    HDC dc = CurrentDC();
    if (dc == nullptr || CurrentPort->kind != PortWindow || r.right <= r.left ||
        r.bottom <= r.top) {
        return;
    }
    RECT area = {r.left, r.top, r.right, r.bottom};
    // The rectangle is both the scrolled area and the clip, so pixels pushed over its edge are
    // dropped and nothing outside it changes.
    ScrollDC(dc, dx, dy, &area, &area, nullptr, nullptr);
    // The uncovered area: a strip on the side the pixels left, one for each direction.
    Rect uncovered = {0, 0, 0, 0};
    Rect columns = r;
    // With left 10 and right 110, dx = 30 uncovers 10 to 40 and dx = -30 uncovers 80 to 110. A
    // move wider than the rectangle, such as dx = 200, is held to its edge and uncovers all of it.
    if (dx > 0) {
        columns.right = std::min(r.left + dx, r.right);
    } else if (dx < 0) {
        columns.left = std::max(r.right + dx, r.left);
    }
    Rect rows = r;
    if (dy > 0) {
        rows.bottom = std::min(r.top + dy, r.bottom);
    } else if (dy < 0) {
        rows.top = std::max(r.bottom + dy, r.top);
    }
    if (dx != 0) {
        EraseRectangle(columns);
        uncovered = columns;
    }
    if (dy != 0) {
        EraseRectangle(rows);
        // One rectangle has to hold both strips, so a diagonal scroll reports their bounding box.
        // For (0, 0) to (100, 50) with dx = 10 and dy = -5 the strips are columns 0 to 10 and rows
        // 45 to 50, and the box is the whole rectangle.
        uncovered =
            dx != 0
                ? Rect{std::min(columns.left, rows.left), std::min(columns.top, rows.top),
                       std::max(columns.right, rows.right), std::max(columns.bottom, rows.bottom)}
                : rows;
    }
    // Without any movement the region receives the empty rectangle.
    if (region != nullptr) {
        region->bounds = uncovered;
    }
}

// Starts with zeroed bounds, and is null when memory runs out. The caller owns the record and
// gives it back through DisposeRegion, which frees it from the same heap.
RegionRecord* NewRegion() {
    return static_cast<RegionRecord*>(
        HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(RegionRecord)));
}

void DisposeRegion(RegionRecord* region) {
    if (region != nullptr) {
        HeapFree(GetProcessHeap(), 0, region);
    }
}

void RectToRegion(RegionRecord* region, const Rect& rect) {
    if (region != nullptr) {
        region->bounds = rect;
    }
}

// A null region counts as an empty rectangle.
void RegionBounds(const RegionRecord* region, Rect& rect) {
    rect = region != nullptr ? region->bounds : Rect{0, 0, 0, 0};
}

void ReleaseShapeTools() {
    for (HGDIOBJ object :
         {static_cast<HGDIOBJ>(eraseTools.pen), static_cast<HGDIOBJ>(eraseTools.brush),
          static_cast<HGDIOBJ>(clipRegion)}) {
        if (object != nullptr) {
            DeleteObject(object);
        }
    }
    // Clearing the handles lets ToolsFor and ClipRect create new objects if drawing goes on, and
    // keeps a second call from deleting the old ones again.
    eraseTools = {};
    clipRegion = nullptr;
}

void ClipRect(const Rect& rect) {
    PortRecord* port = CurrentPort;
    if (port == nullptr || port->kind == PortPicture) {
        return;
    }
    // Stored before the device is looked at, so GetClipRect returns this rectangle even when the
    // port has no device or its device cannot clip.
    port->portRect = rect;
    HDC dc = port->dc;
    if (dc == nullptr || (GetDeviceCaps(dc, CLIPCAPS) & CP_RECTANGLE) == 0) {
        return;
    }
    // The device context takes a copy of the region, so one region serves every call.
    if (clipRegion == nullptr) {
        clipRegion = CreateRectRgn(0, 0, 0, 0);
    }
    SetRectRgn(clipRegion, rect.left, rect.top, rect.right, rect.bottom);
    SelectClipRgn(dc, clipRegion);
}

void SetClipRect(const Rect& rect) {
    ClipRect(rect);
}

void GetClipRect(Rect& rect) {
    rect = CurrentPort != nullptr ? CurrentPort->portRect : Rect{0, 0, 0, 0};
}

namespace {

// Indexed by the mode of CopyBits, which turns away values outside 0 to 7 before the lookup.
const DWORD RasterOperations[8] = {0x00CC0020, 0x008800C6, 0x00990066, 0x00BB0226,
                                   0x00330008, 0x00220326, 0x00660046, 0x00EE0086};

} // namespace

void CopyBits(PortRecord* source, PortRecord* destination, const Rect& sourceRect,
              const Rect& destinationRect, std::int32_t mode) {
    // Held drawing goes out first, so that the copy reads and covers pixels that are up to date.
    DrawPending();
    if (source == nullptr || destination == nullptr || mode < 0 || mode > 7) {
        return;
    }
    PortDevice from(source);
    // A picture port is never borrowed: while one records, everything is drawn into it, but
    // for copies into an offscreen port's bitmap.
    PortDevice to(RecordingPicture != nullptr && destination->kind != PortOffscreen
                      ? RecordingPicture
                      : destination);
    if (from.Get() != nullptr && to.Get() != nullptr) {
        // The extent comes from the destination rectangle and nothing is scaled; of the source
        // rectangle just the left and top count.
        BitBlt(to.Get(), destinationRect.left, destinationRect.top,
               destinationRect.right - destinationRect.left,
               destinationRect.bottom - destinationRect.top, from.Get(), sourceRect.left,
               sourceRect.top, RasterOperations[mode]);
    }
}

void SetRectangle(Rect& rect, std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom) {
    rect = {left, top, right, bottom};
}

// Positive amounts shrink the rectangle and negative ones enlarge it. Nothing stops the edges from
// crossing: 0 to 10 inset by 6 becomes 6 to 4, which IsEmptyRectangle reports as empty.
void InsetRectangle(Rect& rect, std::int32_t dx, std::int32_t dy) {
    rect.left += dx;
    rect.right -= dx;
    rect.top += dy;
    rect.bottom -= dy;
}

void OffsetRectangle(Rect& rect, std::int32_t dx, std::int32_t dy) {
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
}

bool EqualRectangles(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool IsEmptyRectangle(const Rect& rect) {
    return rect.bottom <= rect.top || rect.right <= rect.left;
}

bool IntersectRectangles(const Rect& a, const Rect& b, Rect& c) {
    // Worked out apart from c, so c may be the same rectangle as a or b. Rectangles that merely
    // touch, such as 0 to 10 and 10 to 20, give an empty overlap, and c becomes all zeros.
    Rect overlap = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    if (IsEmptyRectangle(overlap)) {
        c = {0, 0, 0, 0};
        return false;
    }
    c = overlap;
    return true;
}

// Left and top belong to the rectangle, right and bottom do not, so a point on the shared edge of
// two neighbours lies in just one of them.
bool PointInRect(const Point& point, const Rect& rect) {
    return rect.left <= point.x && point.x < rect.right && rect.top <= point.y &&
           point.y < rect.bottom;
}

namespace {

constexpr std::int32_t PolygonBufferPoints = 16;

struct PolygonBuffer {
    std::int32_t count;
    POINT points[PolygonBufferPoints];
};

// Also tells which way the polygon is built: while it is set, points are collected here, and while
// it is null they go into a path of the device context.
PolygonBuffer* Kept = nullptr;

// Win32s has no paths and a metafile records none: there the points are kept and painted as
// one polygon.
bool KeepsPoints(HDC dc) {
    return PlatformId == 0 || (dc != nullptr && GetObjectType(dc) == OBJ_METADC);
}

// Stores the point while the buffer has room; FALSE when it goes to the device instead.
bool StorePoint(std::int32_t x, std::int32_t y) {
    if (Kept == nullptr || Kept->count >= PolygonBufferPoints) {
        return false;
    }
    Kept->points[Kept->count++] = {x, y};
    return true;
}

} // namespace

// Starts a new polygon and tells whether it could be started. An existing buffer is emptied and
// used again. The calls that follow are the moves and lines, then ClosePolygon, PaintPolygon and
// DisposePolygon.
bool OpenPolygon() {
    HDC dc = CurrentDC();
    if (KeepsPoints(dc)) {
        if (Kept == nullptr) {
            Kept = static_cast<PolygonBuffer*>(
                HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(PolygonBuffer)));
        }
        if (Kept != nullptr) {
            Kept->count = 0;
        }
        return Kept != nullptr;
    }
    // A buffer left from an earlier polygon would make StorePoint take the points meant for the
    // path.
    DisposePolygon();
    return dc != nullptr && BeginPath(dc) != 0;
}

void PolygonMoveTo(std::int32_t x, std::int32_t y) {
    if (StorePoint(x, y)) {
        return;
    }
    ApplyPen();
    MovePenTo(x, y);
    // In a path a move starts a new figure, even to where the last one ended, so it is made
    // although the device may be there already.
    if (HDC dc = CurrentDC()) {
        MoveToEx(dc, x, y, nullptr);
    }
}

void PolygonLineTo(std::int32_t x, std::int32_t y) {
    HDC dc = CurrentDC();
    // The point is stored before the device is tested, so a kept polygon can be built without a
    // device context.
    if (StorePoint(x, y) || dc == nullptr) {
        return;
    }
    ApplyPen();
    LineTo(dc, x, y);
    // LineTo has moved the device's position, and the port's record of the pen has to follow it.
    CurrentPort->penX = x;
    CurrentPort->penY = y;
}

void ClosePolygon() {
    HDC dc = CurrentDC();
    // A path has to be ended before StrokeAndFillPath accepts it; kept points need no closing
    // step.
    if (Kept == nullptr && dc != nullptr) {
        EndPath(dc);
    }
}

void PaintPolygon() {
    HDC dc = CurrentDC();
    if (dc == nullptr) {
        return;
    }
    ApplyPen();
    if (Kept == nullptr) {
        // This uses up the path, so a polygon built that way is painted once, while kept points
        // stay until the buffer is emptied or freed.
        StrokeAndFillPath(dc);
    } else if (Kept->count >= 3) {
        // The last point closes the figure and repeats the first.
        Polygon(dc, Kept->points, Kept->count - 1);
    }
}

void DisposePolygon() {
    if (Kept != nullptr) {
        HeapFree(GetProcessHeap(), 0, Kept);
        Kept = nullptr;
    }
}

bool IsPointVisible(const Point& point) {
    HDC dc = CurrentDC();
    return dc != nullptr && PtVisible(dc, point.x, point.y) != FALSE;
}

// True as soon as some part of the rectangle lies within the clipping region; without a device
// nothing counts as visible.
bool IsRectangleVisible(const Rect& rect) {
    HDC dc = CurrentDC();
    if (dc == nullptr) {
        return false;
    }
    RECT r = {rect.left, rect.top, rect.right, rect.bottom};
    return RectVisible(dc, &r) != FALSE;
}

} // namespace Host
