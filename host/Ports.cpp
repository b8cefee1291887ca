// The current port and its pen, brush and colours.
#include "host/HostPorts.h"

#include "host/HostShapes.h"
#include "host/PortRecord.h"

namespace Host {

// Switches drawing between window, printer, offscreen and picture ports and keeps the GDI objects
// of the one in use. SetPort detaches the old port's device, frees the shared pen, brush and font,
// then attaches the new device and marks its pen and font as stale. The pen and colour setters
// only record values in the current port; ApplyPen turns them into GDI objects when they are
// needed. Work that other code holds back is run by DrawPending, and its drawing part also runs at
// each SetPort. InitDrawing must come first, as it decides whether there is a palette, on which
// colours and indexes depend.
PortRecord* CurrentPort = nullptr;
HPEN CurrentPen = nullptr;
HBRUSH CurrentBrush = nullptr;
HFONT CurrentFont = nullptr;
HPALETTE Palette = nullptr;
Rect ScreenRect = {0, 0, 0, 0};

namespace {

constexpr int PaletteColors = 216;

// A single slot for put-off drawing: `draw` carries it out, `drop` discards it, and `window` lets
// DropPending find out whose it is. The slot is empty when `draw` is nil.
struct HeldDrawing {
    WindowRecord* window;
    Procedure draw;
    Procedure drop;
};
HeldDrawing held = {nullptr, nullptr, nullptr};
// The held settings of controls, or nil.
Procedure heldControls = nullptr;

// Components run over the full 16 bits, of which ColorFromRGB uses the high byte. Index 3 is red,
// 5 green and 6 blue.
const RGBColor IndexedColors[8] = {
    {0, 0, 0},         {65535, 65535, 0}, {65535, 0, 65535}, {65535, 0, 0},
    {0, 65535, 65535}, {0, 65535, 0},     {0, 0, 65535},     {65535, 65535, 65535},
};

// Mode n + 4 is mode n with the pen's colour inverted: 0 copies the pen and 4 its inverse, 2
// combines by not-xor and 6 by xor. ApplyPen indexes this table by pen mode, so the order matters.
const int RasterModes[8] = {R2_COPYPEN,    R2_MASKPEN,    R2_NOTXORPEN, R2_MERGENOTPEN,
                            R2_NOTCOPYPEN, R2_MASKNOTPEN, R2_XORPEN,    R2_MERGEPEN};

const int PenStyles[4] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT};

// On a screen without a 256-entry palette, Palette stays nil, and the rest of the code then treats
// colours as plain RGB values.
void CreateColorCube() {
    HDC screen = GetDC(nullptr);
    bool hasPalette = (GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) != 0 &&
                      GetDeviceCaps(screen, SIZEPALETTE) == 256;
    ReleaseDC(nullptr, screen);
    if (hasPalette) {
        Palette = MakeColorCube();
    }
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
    // GDI does not delete an object while it is selected into a device, so these replacements must
    // come before DeleteCurrentObjects.
    SelectObject(old->dc, GetStockObject(BLACK_PEN));
    SelectObject(old->dc, GetStockObject(BLACK_BRUSH));
    SelectObject(old->dc, GetStockObject(SYSTEM_FONT));
    if (Palette != nullptr && DeviceHasPalette(old->dc)) {
        SelectPalette(old->dc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    }
    // Only a window port borrows its context. The others keep theirs, and with it their bitmap,
    // recording or print job.
    if (old->kind == PortWindow) {
        ReleaseDC(old->window, old->dc);
        old->dc = nullptr;
    }
}

// Call only after LeaveCurrentPort or when no port is current, as the objects may not be selected
// anywhere. The nil values keep a second call harmless.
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

// `high` is itself a valid index: with 7, a mode of 9 becomes 7 and -1 becomes 0.
std::int32_t ClampIndex(std::int32_t v, std::int32_t high) {
    return v < 0 ? 0 : (v > high ? high : v);
}

// Full intensity comes back as 255 x 256 = 65280, not 65535. The high byte is the same, so setting
// the colour again gives the same result.
RGBColor RGBFromColor(COLORREF color) {
    return {static_cast<std::uint16_t>(GetRValue(color) * 256),
            static_cast<std::uint16_t>(GetGValue(color) * 256),
            static_cast<std::uint16_t>(GetBValue(color) * 256)};
}

// The pen position: the device's, or a picture port's stored one. Relative moves start here.
Point PenStart() {
    PortRecord* port = CurrentPort;
    if (port == nullptr) {
        return {0, 0};
    }
    POINT at;
    // The device is asked first because drawing can move its position without the record knowing.
    // A metafile context cannot report one, so the stored fields serve there.
    if (port->kind != PortPicture && port->dc != nullptr && GetCurrentPositionEx(port->dc, &at)) {
        return {at.x, at.y};
    }
    return {port->penX, port->penY};
}

} // namespace

HPALETTE MakeColorCube() {
    // Laid out like LOGPALETTE, whose own declaration has room for one entry only; this gives
    // CreatePalette all 216 in one block.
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
                // For r 5, g 2, b 1 the entry is 180 + 12 + 1 = 193 and its colour 255, 102, 51.
                PALETTEENTRY& e = logical.entries[r * 36 + g * 6 + b];
                e.peRed = static_cast<BYTE>(51 * r);
                e.peGreen = static_cast<BYTE>(51 * g);
                e.peBlue = static_cast<BYTE>(51 * b);
            }
        }
    }
    return CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
}

// Leaves kind, handles and portRect to the caller. The cleared valid flags force the pen and font
// to be made on first use, whatever the record held before.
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

// The result depends on the port that is current now, so a colour must be set after its port has
// been made current. A component of 65535 becomes 255.
COLORREF ColorFromRGB(const RGBColor& rgb) {
    BYTE r = static_cast<BYTE>(rgb.red >> 8);
    BYTE g = static_cast<BYTE>(rgb.green >> 8);
    BYTE b = static_cast<BYTE>(rgb.blue >> 8);
    return PaletteApplies() ? PALETTERGB(r, g, b) : RGB(r, g, b);
}

void HoldDrawing(WindowRecord* window, Procedure draw, Procedure drop) {
    // There is one slot, so work of a different procedure is carried out before it is replaced.
    // The same procedure only has its record renewed, without drawing, and must itself keep track
    // of everything it still owes.
    if (held.draw != nullptr && held.draw != draw) {
        DrawPending();
    }
    held = {window, draw, drop};
}

namespace {

// The held drawing alone: what drawing into a port must come after.
void DrawHeld() {
    Procedure draw = held.draw;
    if (draw != nullptr) {
        // The slot is emptied before the call: a SetPort inside `draw` comes back to DrawHeld and
        // would otherwise start the same drawing again.
        held = {nullptr, nullptr, nullptr};
        draw();
    }
}

} // namespace

void DrawPending() {
    DrawHeld();
    SettleControls();
}

void HoldControls(Procedure settle) {
    if (heldControls != nullptr && heldControls != settle) {
        SettleControls();
    }
    heldControls = settle;
}

void SettleControls() {
    Procedure settle = heldControls;
    if (settle != nullptr) {
        // Cleared first, so that a nested call finds nothing left to settle.
        heldControls = nullptr;
        settle();
    }
}

// Nil drops the held drawing of any window; otherwise only that of the given window goes. Held
// control settings stay.
void DropPending(const WindowRecord* window) {
    if (held.draw == nullptr || (window != nullptr && window != held.window)) {
        return;
    }
    Procedure drop = held.drop;
    held = {nullptr, nullptr, nullptr};
    if (drop != nullptr) {
        drop();
    }
}

void SetPort(PortRecord* port) {
    // Runs even if the port turns out to be unchanged, so that held drawing lands before whatever
    // the caller draws next. It may itself change CurrentPort, hence the comparison only
    // afterwards.
    DrawHeld();
    // While a picture records it stands for every port but an offscreen one, whose drawing
    // belongs in its bitmap only (the picture gets the bitmap where it is copied to).
    if (RecordingPicture != nullptr && port != RecordingPicture &&
        (port == nullptr || port->kind != PortOffscreen)) {
        port = RecordingPicture;
    }
    if (port == CurrentPort) {
        return;
    }
    // The old objects must be deselected before they are deleted, and both steps need CurrentPort
    // to be the old port still.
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
    ClipRect(port->portRect);
    // The shared pen, brush and font were just deleted, so a port that was valid when last used
    // must have them made again.
    port->penValid = 0;
    port->fontValid = 0;
}

void GetPort(PortRecord*& port) {
    port = CurrentPort;
}

// Clears the shared handles without freeing them, so it is for the start or after ReleaseDrawing,
// when nothing is in use.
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
    // Done directly and not through SetPort, which would run held drawing and, during a recording,
    // switch to the picture port. The palette goes last, once no device has it selected.
    LeaveCurrentPort();
    CurrentPort = nullptr;
    DeleteCurrentObjects();
    ReleaseShapeTools();
    if (Palette != nullptr) {
        DeleteObject(Palette);
        Palette = nullptr;
    }
}

void SetScreenRect(const Rect& rect) {
    ScreenRect = rect;
}

// Measures the window, printer page or bitmap as it is now; a picture port gives its frame. The
// rectangle is all zeros for nil or when the size cannot be read.
void GetPortBounds(const PortRecord* port, Rect& rect) {
    rect = {0, 0, 0, 0};
    if (port == nullptr) {
        return;
    }
    switch (port->kind) {
    case PortWindow: {
        RECT client;
        GetClientRect(port->window, &client);
        rect = {client.left, client.top, client.right, client.bottom};
        break;
    }
    case PortPrinter:
        if (port->dc != nullptr) {
            rect = {0, 0, GetDeviceCaps(port->dc, HORZRES), GetDeviceCaps(port->dc, VERTRES)};
        }
        break;
    case PortOffscreen: {
        BITMAP bits;
        if (port->bitmap != nullptr && GetObjectA(port->bitmap, sizeof bits, &bits) != 0) {
            rect = {0, 0, bits.bmWidth, bits.bmHeight};
        }
        break;
    }
    default:
        rect = port->portRect;
        break;
    }
}

// Returns 0 on success, 8 when the record cannot be allocated and -1 for other failures; `port` is
// nil unless it succeeds. The new port is not made current, and the caller ends it with
// DisposeOffscreenPort.
std::int32_t NewOffscreenPort(PortRecord* base, PortRecord*& port, const Rect& rect) {
    port = nullptr;
    if (base == nullptr) {
        return -1;
    }
    // `base` need not be current: a context borrowed for its window is given back on every return.
    PortDevice baseDevice(base);
    HDC baseDC = baseDevice.Get();
    if (baseDC == nullptr || (GetDeviceCaps(baseDC, RASTERCAPS) & RC_BITBLT) == 0) {
        return -1;
    }
    auto* made =
        static_cast<PortRecord*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(PortRecord)));
    if (made == nullptr) {
        return 8;
    }
    std::int32_t width = rect.right - rect.left;
    std::int32_t height = rect.bottom - rect.top;
    *made = *base;
    // The copy brought along the base port's handles. They are cleared or replaced so that the new
    // record owns nothing of the base.
    made->kind = PortOffscreen;
    made->window = nullptr;
    made->ownerValue = 0;
    made->bitmap = nullptr;
    made->originalBitmap = nullptr;
    // A bitmap of no pixels would come back as a 1 x 1 one: an empty rectangle fails.
    HDC memory = width > 0 && height > 0 ? CreateCompatibleDC(baseDC) : nullptr;
    // The bitmap must match the base device: a new memory context holds a monochrome bitmap, and
    // one made compatible with it would be monochrome too.
    HBITMAP bitmap = memory != nullptr ? CreateCompatibleBitmap(baseDC, width, height) : nullptr;
    if (bitmap == nullptr) {
        if (memory != nullptr) {
            DeleteDC(memory);
        }
        HeapFree(GetProcessHeap(), 0, made);
        return -1;
    }
    made->dc = memory;
    made->bitmap = bitmap;
    made->originalBitmap = static_cast<HBITMAP>(SelectObject(memory, bitmap));
    // A new bitmap's contents are undefined, so it is painted white whatever the port's back
    // colour.
    PatBlt(memory, 0, 0, width, height, WHITENESS);
    SetNewPortDefaults(*made);
    // The port has its own origin: a rectangle from (10, 20) to (110, 70) gives bounds of 0, 0,
    // 100, 50.
    made->portRect = {0, 0, width, height};
    port = made;
    return 0;
}

void DisposeOffscreenPort(PortRecord* port) {
    if (port == nullptr || port->kind != PortOffscreen) {
        return;
    }
    // Leaving the port takes the shared pen, brush and font out of its context before that is
    // deleted. During a recording the picture port takes its place.
    if (CurrentPort == port) {
        SetPort(nullptr);
    }
    // The first bitmap goes back in so that the port's own is no longer selected and can be
    // deleted.
    SelectObject(port->dc, port->originalBitmap);
    DeleteObject(port->bitmap);
    DeleteDC(port->dc);
    HeapFree(GetProcessHeap(), 0, port);
}

void MoveDevice(const PortRecord& port, std::int32_t x, std::int32_t y) {
    // Under Wine a move is a call into the graphics driver: a terminal that draws its runs one
    // after another would pay it for every run.
    POINT at;
    if (port.kind == PortPicture || !GetCurrentPositionEx(port.dc, &at) || at.x != x || at.y != y) {
        MoveToEx(port.dc, x, y, nullptr);
    }
}

void ApplyPen() {
    PortRecord* port = CurrentPort;
    if (port == nullptr || port->dc == nullptr) {
        return;
    }
    // Background mode and colour are set on every call, ahead of the valid test, because a new
    // back colour does not clear penValid.
    SetBkMode(port->dc, TRANSPARENT);
    SetBkColor(port->dc, port->backColor);
    if (Palette != nullptr && DeviceHasPalette(port->dc)) {
        RealizePalette(port->dc);
    }
    if (port->penValid) {
        return;
    }
    SetROP2(port->dc, RasterModes[ClampIndex(port->penMode, 7)]);
    // Windows draws dashed and dotted pens of this sort only up to a width of 1; wider ones come
    // out solid. Width 0, the default, gives one pixel.
    HPEN pen = CreatePen(PenStyles[ClampIndex(port->penStyle, 3)], port->penWidth, port->foreColor);
    HBRUSH brush = CreateSolidBrush(port->foreColor);
    // The new objects are selected first, which frees the old ones from the device so that they
    // can be deleted.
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
    // Recorded even without a device, unlike in DrawLineTo, which then leaves the position as it
    // was.
    port->penX = x;
    port->penY = y;
    if (port->dc != nullptr) {
        MoveDevice(*port, x, y);
    }
}

void DrawLineTo(std::int32_t x, std::int32_t y) {
    PortRecord* port = CurrentPort;
    if (port == nullptr || port->dc == nullptr) {
        return;
    }
    ApplyPen();
    // Starts at the device's own position and leaves out the end point's pixel, as LineTo does,
    // then moves the device there.
    LineTo(port->dc, x, y);
    port->penX = x;
    port->penY = y;
}

void MovePenBy(std::int32_t dx, std::int32_t dy) {
    Point from = PenStart();
    MovePenTo(from.x + dx, from.y + dy);
}

void DrawLineBy(std::int32_t dx, std::int32_t dy) {
    Point from = PenStart();
    DrawLineTo(from.x + dx, from.y + dy);
}

namespace {

// A pen setting of the current port; the pen is made again only when one has changed.
template <typename T>
void ChangePen(T& field, T value) {
    if (field != value) {
        field = value;
        CurrentPort->penValid = 0;
    }
}

} // namespace

// Any number is stored and is reported unchanged by GetPenState; ApplyPen limits it to 0 to 7.
void SetPenMode(std::int32_t mode) {
    if (CurrentPort != nullptr) {
        ChangePen(CurrentPort->penMode, mode);
    }
}

void SetPenStyle(std::int32_t style) {
    if (CurrentPort != nullptr && style >= 0 && style <= 3) {
        ChangePen(CurrentPort->penStyle, style);
    }
}

void SetPenSize(std::int32_t width, std::int32_t height) {
    if (CurrentPort != nullptr) {
        ChangePen(CurrentPort->penWidth, width);
        ChangePen(CurrentPort->penHeight, height);
    }
}

// penValid stays as it is, because ApplyPen makes its brush from the fore colour alone.
void SetFillPattern(std::int32_t pattern) {
    if (CurrentPort != nullptr) {
        CurrentPort->fillPattern = pattern;
    }
}

void GetPenState(PenState& state) {
    state = {0, 0, 0, 0, 0, 0};
    PortRecord* port = CurrentPort;
    if (port == nullptr) {
        return;
    }
    Point at = PenStart();
    // Brings the stored position up to date with the device before reporting it.
    port->penX = at.x;
    port->penY = at.y;
    state = {port->penX,      port->penY,    port->penWidth,
             port->penHeight, port->penMode, port->penStyle};
}

// Takes what GetPenState reported and restores it in the port that is current now, which may be
// another one.
void SetPenState(const PenState& state) {
    MovePenTo(state.x, state.y);
    SetPenSize(state.width, state.height);
    SetPenMode(state.mode);
    SetPenStyle(state.style);
}

void SetForeColorRGB(const RGBColor& rgb) {
    if (CurrentPort != nullptr) {
        ChangePen(CurrentPort->foreColor, ColorFromRGB(rgb));
    }
}

void SetBackColorRGB(const RGBColor& rgb) {
    // The pen and brush are made of the fore colour; the back colour is set at every use.
    if (CurrentPort != nullptr) {
        CurrentPort->backColor = ColorFromRGB(rgb);
    }
}

void GetForeColorRGB(RGBColor& rgb) {
    rgb = CurrentPort != nullptr ? RGBFromColor(CurrentPort->foreColor) : RGBColor{0, 0, 0};
}

void GetBackColorRGB(RGBColor& rgb) {
    rgb = CurrentPort != nullptr ? RGBFromColor(CurrentPort->backColor) : RGBColor{0, 0, 0};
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

// `value` is a palette index when there is a palette and a Windows colour otherwise, as RGBToIndex
// returns it. An index of 216 or more gives black.
void IndexToRGB(std::uint32_t value, RGBColor& rgb) {
    if (Palette == nullptr) {
        rgb = RGBFromColor(value);
        return;
    }
    PALETTEENTRY entry = {};
    if (value >= PaletteColors || GetPaletteEntries(Palette, value, 1, &entry) != 1) {
        rgb = {0, 0, 0};
        return;
    }
    rgb = RGBFromColor(RGB(entry.peRed, entry.peGreen, entry.peBlue));
}

std::uint32_t RGBToIndex(const RGBColor& rgb) {
    COLORREF color = RGB(rgb.red >> 8, rgb.green >> 8, rgb.blue >> 8);
    // With the palette, an exact cube colour such as 51, 51, 51 gives 36 + 6 + 1 = 43; without it,
    // pure red gives 255, as red is the lowest byte.
    return Palette != nullptr ? GetNearestPaletteIndex(Palette, color) : color;
}

void InvertRGB(RGBColor& rgb) {
    rgb.red = static_cast<std::uint16_t>(~rgb.red);
    rgb.green = static_cast<std::uint16_t>(~rgb.green);
    rgb.blue = static_cast<std::uint16_t>(~rgb.blue);
}

void SetRGBBlack(RGBColor& rgb) {
    rgb = {0, 0, 0};
}

std::int32_t ScreenColorCount() {
    if (Palette != nullptr) {
        return PaletteColors;
    }
    std::int32_t bits = ScreenBitsPerPixel(0);
    // A 32-bit screen also reports 16777216 colours, and the limit keeps the shift within the
    // integer's range. 16 bits give 65536.
    return bits >= 24 ? (1 << 24) : (1 << bits);
}

std::int32_t ScreenBitsPerPixel(std::int32_t) {
    HDC screen = GetDC(nullptr);
    int bits = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
    ReleaseDC(nullptr, screen);
    return bits;
}

std::int32_t WindowPixelsPerInch(HWND window, int axis) {
    HDC dc = GetDC(window);
    if (dc == nullptr) {
        return 96;
    }
    int ppi = GetDeviceCaps(dc, axis);
    ReleaseDC(window, dc);
    return ppi;
}

std::int32_t ScreenPixelsPerInch() {
    return WindowPixelsPerInch(nullptr, LOGPIXELSX);
}

} // namespace Host
