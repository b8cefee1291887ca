// The one current port with its pen, colours and clip rectangle; screen queries.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// The frame's client rectangle, set at start-up and on every frame resize.
extern Rect ScreenRect;

// Makes `port` current (nil leaves every port); the old port's device objects are put back.
// Runs the held drawing first.
void SetPort(PortRecord* port);
void GetPort(PortRecord*& port);

// Drawing that a module holds back for one window (one holder at a time), done before anything
// can see or change the pixels: SetPort, CopyBits, the event waits and message pumps, alerts,
// host dialogs, pop-up menus and hiding a window run DrawPending. Holding another drawing runs
// the one held first.
void HoldDrawing(WindowRecord* window, Procedure draw, Procedure drop);
// Runs the held drawing once; it is released before it runs.
void DrawPending();
// Releases the held drawing without running it, calling its drop procedure, when it belongs to
// the window (nil: to any window): the window is going.
void DropPending(const WindowRecord* window);
// Settings of controls (scroll bars) that a module holds back until they can be seen: run by
// DrawPending at every look but SetPort (drawing into a window does not show its controls),
// and by the host's control operations before they act. One holder; released before it runs.
void HoldControls(Procedure settle);
void SettleControls();

// Start-up: no current port, the palette made where the screen has one. Shut-down: the
// current pen, brush, font and the palette are deleted.
void InitDrawing(const Rect& rect);
void ReleaseDrawing();
void SetScreenRect(const Rect& rect);

// Window: its client rectangle; printer: the page in device pixels; offscreen: (0, 0, width,
// height) of its bitmap; picture: its frame. Nil: all zero.
void GetPortBounds(const PortRecord* port, Rect& rect);

// A bitmap port of the rectangle's size, compatible with the base port's device and filled
// white. Results: 0 made, 8 no memory, -1 no base, a device that cannot copy bits, or no
// context or bitmap (`port` is then nil).
std::int32_t NewOffscreenPort(PortRecord* base, PortRecord*& port, const Rect& rect);
// Leaves the port when current and frees its bitmap, context and record; nil does nothing.
void DisposeOffscreenPort(PortRecord* port);

// Selects the current port's pen, brush and raster mode when they no longer match it.
void ApplyPen();
void MovePenTo(std::int32_t x, std::int32_t y);
void DrawLineTo(std::int32_t x, std::int32_t y);
// Relative to the device's current position (a picture port's stored pen position).
void MovePenBy(std::int32_t dx, std::int32_t dy);
void DrawLineBy(std::int32_t dx, std::int32_t dy);
// Pen modes 0 copy, 1 pen AND screen, 2 not-xor, 3 screen OR NOT pen, 4 not-copy, 5 screen AND
// NOT pen, 6 xor, 7 pen OR screen. Mode, style and size take effect at the next drawing.
void SetPenMode(std::int32_t mode);
// 0 solid, 1 dashed, 2 dotted, 3 dash-dot; other values are ignored.
void SetPenStyle(std::int32_t style);
void SetPenSize(std::int32_t width, std::int32_t height);
// Read by erasing only: 6 grey, 4 the fore colour, any other value the back colour.
void SetFillPattern(std::int32_t pattern);

struct PenState {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
    std::int32_t mode;
    std::int32_t style;
};
// Getting reads the pen position from the device first (not for picture ports).
void GetPenState(PenState& state);
void SetPenState(const PenState& state);

// From the high bytes of the components; palette-relative where the palette applies.
void SetForeColorRGB(const RGBColor& rgb);
void SetBackColorRGB(const RGBColor& rgb);
// Each byte of the port's colour times 256; black without a current port.
void GetForeColorRGB(RGBColor& rgb);
void GetBackColorRGB(RGBColor& rgb);
// The eight indexed colours: 0 black, 1 yellow, 2 magenta, 3 red, 4 cyan, 5 green, 6 blue,
// 7 white; other indexes are ignored.
void SetForeColorIndex(std::int32_t index);
void SetBackColorIndex(std::int32_t index);

// With the palette: the entry of palette index `value`; otherwise `value` is a Windows
// colour value (0x00BBGGRR).
void IndexToRGB(std::uint32_t value, RGBColor& rgb);
// With the palette: the index of the nearest entry; otherwise the Windows colour value.
std::uint32_t RGBToIndex(const RGBColor& rgb);
void InvertRGB(RGBColor& rgb);
void SetRGBBlack(RGBColor& rgb);

// 216 with the palette; otherwise 2 to the power of the screen's bits per pixel, at most
// 2 to the 24.
std::int32_t ScreenColorCount();
// Bits per pixel times planes of the screen; the argument is not read.
std::int32_t ScreenBitsPerPixel(std::int32_t unused);
// The screen's horizontal resolution in pixels per inch.
std::int32_t ScreenPixelsPerInch();

// Between frame-client coordinates and the current window port's client coordinates; other
// kinds of current port leave the point unchanged.
void GlobalToLocal(Point& point);
void LocalToGlobal(Point& point);

// Cursor ids: 0 arrow, 1 cross, 2 I-beam, 3 wait, 4 move, 5 north-south size, 6 help, 7 to 10
// and 11 to 25 the program's cursor resources (id + 96, id + 104). Ids 3, 6 and 11 to 25 are
// held: document windows keep showing them wherever the pointer goes.
// Shows the cursor at once and sets or clears the held flag; an id above 25 only clears it.
void SetCursorById(std::int32_t id);
// Makes `id` the wanted cursor; shows it when the frame is active and the pointer is over the
// front window's client area (held ids and a pressed button: at once).
void SetCursorShape(std::int32_t id);
// Hide and show the pointer, counted as Windows counts them.
void HideCursorShape();
void ShowCursorShape();

} // namespace Host
