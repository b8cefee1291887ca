// Inside the host layer only: the port record and the process-wide drawing state.
#pragma once

#include <cstdint>

#include "host/Win32.h"

namespace Host {

enum PortKind : std::int32_t {
    PortWindow = 0,
    PortPrinter = 1,
    PortOffscreen = 2,
    PortPicture = 3
};

// Allocated zero-filled. Fields in the order the port record keeps them; handles and the owner
// value are pointer-sized.
struct PortRecord {
    std::int32_t kind;
    HWND window;             // kind 0 only
    HDC dc;                  // kind 0: only while the port is current
    std::int32_t windowKind; // window ports: the kind given at creation
    std::uintptr_t ownerValue;
    std::int32_t penX;
    std::int32_t penY;
    std::int32_t penWidth;
    std::int32_t penHeight; // stored, not used
    std::int32_t penMode;   // 0 to 7
    std::int32_t penStyle;  // 0 solid, 1 dashed, 2 dotted, 3 dash-dot
    std::int32_t penValid;  // current pen, brush and raster mode match this port
    std::int32_t fontNumber;
    std::int32_t textSize;
    std::int32_t textFace; // 1 bold, 2 italic, 4 underline
    std::int32_t textMode; // 0 to 7
    std::int32_t fontValid;
    Rect portRect; // also the clip rectangle
    COLORREF backColor;
    COLORREF foreColor;
    std::int32_t fillPattern; // 6 grey, 4 fore colour, else back colour
    // Beyond the stored fields, offscreen ports only: the port's bitmap and the one its
    // context held when it was made (put back before the context goes).
    HBITMAP bitmap;
    HBITMAP originalBitmap;
};

// Resets the pen, font and colour fields of a new window, offscreen or picture port.
void SetNewPortDefaults(PortRecord& port);

// Moves the port's device to (x, y) unless it is there already; a recording device, which gives
// no position back, is always moved.
void MoveDevice(const PortRecord& port, std::int32_t x, std::int32_t y);

// A port's device context for the length of a scope: its own, or for a window port that is not
// current the window's, borrowed and released at the end. Nil for a port without either.
class PortDevice {
  public:
    explicit PortDevice(const PortRecord* port) : window(nullptr), dc(nullptr) {
        if (port == nullptr) {
            return;
        }
        dc = port->dc;
        if (dc == nullptr && port->kind == PortWindow) {
            window = port->window;
            dc = GetDC(window);
        }
    }
    ~PortDevice() {
        if (window != nullptr) {
            ReleaseDC(window, dc);
        }
    }
    PortDevice(const PortDevice&) = delete;
    PortDevice& operator=(const PortDevice&) = delete;

    HDC Get() const { return dc; }

  private:
    HWND window; // set while the window's context is borrowed
    HDC dc;
};

// The drawing state shared by ports, shapes and text.
extern PortRecord* CurrentPort;
extern HPEN CurrentPen;
extern HBRUSH CurrentBrush;
extern HFONT CurrentFont;
extern HPALETTE Palette;
// The picture port while a picture records, else nil.
extern PortRecord* RecordingPicture;
// The cursor that document windows show (0 at start) and whether it is held.
extern std::int32_t WantedCursorId;
extern bool CursorHeld;

// The 216-colour cube: entry r x 36 + g x 6 + b has the components 51 x r, 51 x g, 51 x b.
// The drawing state uses it only when the screen has a 256-entry palette.
HPALETTE MakeColorCube();

// TRUE when the palette is in use and the current port's device has one.
bool PaletteApplies();

// A Windows colour from the high bytes of an RGB colour (palette-relative where it applies).
COLORREF ColorFromRGB(const RGBColor& rgb);

// The resolution of a window's device in pixels per inch along one axis (LOGPIXELSX or
// LOGPIXELSY); nil reads the screen's. 96 when no device can be had.
std::int32_t WindowPixelsPerInch(HWND window, int axis);

// Frees the pen, brush and clip region that erasing and clipping keep between calls.
void ReleaseShapeTools();

} // namespace Host
