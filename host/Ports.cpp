// The current port and its pen, brush and colours.
#include "host/HostPorts.h"

#include "host/PortRecord.h"

namespace Host {

PortRecord* CurrentPort = nullptr;
HPEN CurrentPen = nullptr;
HBRUSH CurrentBrush = nullptr;
HFONT CurrentFont = nullptr;
HPALETTE Palette = nullptr;
Rect ScreenRect = {0, 0, 0, 0};

namespace {

constexpr int PaletteColors = 216;

const RGBColor IndexedColors[8] = {
    {0, 0, 0},         {65535, 65535, 0}, {65535, 0, 65535}, {65535, 0, 0},
    {0, 65535, 65535}, {0, 65535, 0},     {0, 0, 65535},     {65535, 65535, 65535},
};

const int RasterModes[8] = {R2_COPYPEN,    R2_MASKPEN,    R2_NOTXORPEN, R2_MERGENOTPEN,
                            R2_NOTCOPYPEN, R2_MASKNOTPEN, R2_XORPEN,    R2_MERGEPEN};

const int PenStyles[4] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT};

void CreateColorCube() {
    HDC screen = GetDC(nullptr);
    bool hasPalette = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0 &&
                      GetDeviceCaps(screen, SIZEPALETTE) == 256;
    ReleaseDC(nullptr, screen);
    if (!hasPalette) {
        return;
    }
    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entries[PaletteColors];
    } logical = {};
    logical.version = 0x300;
    logical.count = PaletteColors;
    for (int r = 0; r < 6; ++r) {
        for (int g = 0; g < 6; ++g) {
            for (int b = 0; b < 6; ++b) {
                PALETTEENTRY& e = logical.entries[r * 36 + g * 6 + b];
                e.peRed = static_cast<BYTE>(51 * r);
                e.peGreen = static_cast<BYTE>(51 * g);
                e.peBlue = static_cast<BYTE>(51 * b);
            }
        }
    }
    Palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
}

bool DeviceHasPalette(HDC dc) {
    return dc != nullptr && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
}

// Puts the stock objects back into the current port's device; a window port's context goes.
void LeaveCurrentPort() {
    PortRecord* old = CurrentPort;
    if (old == nullptr || old->dc == nullptr) {
        return;
    }
    SelectObject(old->dc, GetStockObject(BLACK_PEN));
    SelectObject(old->dc, GetStockObject(BLACK_BRUSH));
    SelectObject(old->dc, GetStockObject(SYSTEM_FONT));
    if (Palette != nullptr && DeviceHasPalette(old->dc)) {
        SelectPalette(old->dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    }
    if (old->kind == PortWindow) {
        ReleaseDC(old->window, old->dc);
        old->dc = nullptr;
    }
}

void DeleteCurrentObjects() {
    if (CurrentPen != nullptr) {
        DeleteObject(CurrentPen);
        CurrentPen = nullptr;
    }
    if (CurrentBrush != nullptr) {
        DeleteObject(CurrentBrush);
        CurrentBrush = nullptr;
    }
    if (CurrentFont != nullptr) {
        DeleteObject(CurrentFont);
        CurrentFont = nullptr;
    }
}

std::int32_t ClampIndex(std::int32_t v, std::int32_t high) {
    return v < 0 ? 0 : (v > high ? high : v);
}

} // namespace

void SetNewPortDefaults(PortRecord& port) {
    port.penX = port.penY = 0;
    port.penWidth = port.penHeight = 0;
    port.penMode = port.penStyle = 0;
    port.penValid = 0;
    port.fontNumber = port.textSize = port.textFace = port.textMode = 0;
    port.fontValid = 0;
    port.backColor = GetSysColor(COLOR_APPWORKSPACE);
    port.foreColor = GetSysColor(COLOR_WINDOWTEXT);
    port.fillPattern = 5;
}

bool PaletteApplies() {
    return Palette != nullptr && CurrentPort != nullptr && DeviceHasPalette(CurrentPort->dc);
}

COLORREF ColorFromRGB(const RGBColor& rgb) {
    BYTE r = static_cast<BYTE>(rgb.red >> 8);
    BYTE g = static_cast<BYTE>(rgb.green >> 8);
    BYTE b = static_cast<BYTE>(rgb.blue >> 8);
    return PaletteApplies() ? PALETTERGB(r, g, b) : RGB(r, g, b);
}

void SetPort(PortRecord* port) {
    if (port == CurrentPort) {
        return;
    }
    LeaveCurrentPort();
    DeleteCurrentObjects();
    CurrentPort = port;
    if (port == nullptr) {
        return;
    }
    if (port->kind == PortWindow) {
        port->dc = GetDC(port->window);
    }
    if (Palette != nullptr && DeviceHasPalette(port->dc)) {
        SelectPalette(port->dc, Palette, FALSE);
        RealizePalette(port->dc);
    }
    HRGN clip = CreateRectRgn(port->portRect.left, port->portRect.top, port->portRect.right,
                              port->portRect.bottom);
    SelectClipRgn(port->dc, clip);
    DeleteObject(clip);
    port->penValid = 0;
    port->fontValid = 0;
}

void GetPort(PortRecord*& port) {
    port = CurrentPort;
}

void InitDrawing(const Rect& rect) {
    CurrentPort = nullptr;
    ScreenRect = rect;
    CurrentPen = nullptr;
    CurrentBrush = nullptr;
    CurrentFont = nullptr;
    WantedCursorId = 0;
    CursorHeld = false;
    CreateColorCube();
}

void ReleaseDrawing() {
    LeaveCurrentPort();
    CurrentPort = nullptr;
    DeleteCurrentObjects();
    if (Palette != nullptr) {
        DeleteObject(Palette);
        Palette = nullptr;
    }
}

void SetScreenRect(const Rect& rect) {
    ScreenRect = rect;
}

void GetPortBounds(const PortRecord* port, Rect& rect) {
    rect = {0, 0, 0, 0};
    if (port == nullptr) {
        return;
    }
    if (port->kind == PortWindow) {
        RECT client;
        GetClientRect(port->window, &client);
        rect = {client.left, client.top, client.right, client.bottom};
    } else {
        rect = port->portRect;
    }
}

void ApplyPen() {
    PortRecord* port = CurrentPort;
    if (port == nullptr || port->dc == nullptr) {
        return;
    }
    SetBkMode(port->dc, TRANSPARENT);
    SetBkColor(port->dc, port->backColor);
    if (Palette != nullptr && DeviceHasPalette(port->dc)) {
        RealizePalette(port->dc);
    }
    if (port->penValid) {
        return;
    }
    SetROP2(port->dc, RasterModes[ClampIndex(port->penMode, 7)]);
    HPEN pen = CreatePen(PenStyles[ClampIndex(port->penStyle, 3)], port->penWidth, port->foreColor);
    HBRUSH brush = CreateSolidBrush(port->foreColor);
    SelectObject(port->dc, pen);
    SelectObject(port->dc, brush);
    if (CurrentPen != nullptr) {
        DeleteObject(CurrentPen);
    }
    if (CurrentBrush != nullptr) {
        DeleteObject(CurrentBrush);
    }
    CurrentPen = pen;
    CurrentBrush = brush;
    port->penValid = 1;
}

void MovePenTo(std::int32_t x, std::int32_t y) {
    PortRecord* port = CurrentPort;
    if (port == nullptr) {
        return;
    }
    port->penX = x;
    port->penY = y;
    if (port->dc != nullptr) {
        MoveToEx(port->dc, x, y, nullptr);
    }
}

void DrawLineTo(std::int32_t x, std::int32_t y) {
    PortRecord* port = CurrentPort;
    if (port == nullptr || port->dc == nullptr) {
        return;
    }
    ApplyPen();
    LineTo(port->dc, x, y);
    port->penX = x;
    port->penY = y;
}

void SetPenMode(std::int32_t mode) {
    if (CurrentPort != nullptr) {
        CurrentPort->penMode = mode;
        CurrentPort->penValid = 0;
    }
}

void SetPenSize(std::int32_t width, std::int32_t height) {
    if (CurrentPort != nullptr) {
        CurrentPort->penWidth = width;
        CurrentPort->penHeight = height;
        CurrentPort->penValid = 0;
    }
}

void SetForeColorRGB(const RGBColor& rgb) {
    if (CurrentPort != nullptr) {
        CurrentPort->foreColor = ColorFromRGB(rgb);
        CurrentPort->penValid = 0;
    }
}

void SetBackColorRGB(const RGBColor& rgb) {
    if (CurrentPort != nullptr) {
        CurrentPort->backColor = ColorFromRGB(rgb);
        CurrentPort->penValid = 0;
    }
}

void SetForeColorIndex(std::int32_t index) {
    if (index >= 0 && index < 8) {
        SetForeColorRGB(IndexedColors[index]);
    }
}

void SetBackColorIndex(std::int32_t index) {
    if (index >= 0 && index < 8) {
        SetBackColorRGB(IndexedColors[index]);
    }
}

std::int32_t ScreenPixelsPerInch() {
    HDC screen = GetDC(nullptr);
    int ppi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return ppi;
}

} // namespace Host
