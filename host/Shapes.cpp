// Rectangles, round rectangles and polygons in the current port.
#include "host/HostShapes.h"

#include "host/HostPorts.h"
#include "host/PortRecord.h"

namespace Host {

namespace {

HDC CurrentDC() {
    return CurrentPort != nullptr ? CurrentPort->dc : nullptr;
}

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

void SelectCurrentOrStock(HDC dc) {
    SelectObject(dc, CurrentPen != nullptr ? static_cast<HGDIOBJ>(CurrentPen)
                                           : GetStockObject(BLACK_PEN));
    SelectCurrentBrush(dc);
}

} // namespace

void EraseRectangle(const Rect& r) {
    HDC dc = CurrentDC();
    if (dc == nullptr) {
        return;
    }
    COLORREF color = EraseColor(*CurrentPort);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HBRUSH brush = CreateSolidBrush(color);
    int oldMode = SetROP2(dc, R2_COPYPEN);
    SelectObject(dc, pen);
    SelectObject(dc, brush);
    // Rectangle() includes the outline; the pen drawn inside keeps right and bottom excluded.
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectCurrentOrStock(dc);
    SetROP2(dc, oldMode);
    DeleteObject(pen);
    DeleteObject(brush);
}

void FrameRectangle(const Rect& r) {
    HDC dc = CurrentDC();
    if (dc == nullptr) {
        return;
    }
    ApplyPen();
    SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectCurrentBrush(dc);
}

void FrameRoundRectangle(const Rect& r, std::int32_t cornerWidth, std::int32_t cornerHeight) {
    HDC dc = CurrentDC();
    if (dc == nullptr) {
        return;
    }
    ApplyPen();
    SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    RoundRect(dc, r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight);
    SelectCurrentBrush(dc);
}

void PaintRectangle(const Rect& r) {
    HDC dc = CurrentDC();
    if (dc == nullptr) {
        return;
    }
    ApplyPen();
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

void SetRectangle(Rect& rect, std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom) {
    rect = {left, top, right, bottom};
}

void InsetRectangle(Rect& rect, std::int32_t dx, std::int32_t dy) {
    rect.left += dx;
    rect.right -= dx;
    rect.top += dy;
    rect.bottom -= dy;
}

bool OpenPolygon() {
    HDC dc = CurrentDC();
    return dc != nullptr && BeginPath(dc) != 0;
}

void PolygonMoveTo(std::int32_t x, std::int32_t y) {
    ApplyPen();
    MovePenTo(x, y);
}

void PolygonLineTo(std::int32_t x, std::int32_t y) {
    HDC dc = CurrentDC();
    if (dc == nullptr) {
        return;
    }
    ApplyPen();
    LineTo(dc, x, y);
    CurrentPort->penX = x;
    CurrentPort->penY = y;
}

void ClosePolygon() {
    HDC dc = CurrentDC();
    if (dc != nullptr) {
        EndPath(dc);
    }
}

void PaintPolygon() {
    HDC dc = CurrentDC();
    if (dc == nullptr) {
        return;
    }
    ApplyPen();
    StrokeAndFillPath(dc);
}

void DisposePolygon() {}

} // namespace Host
