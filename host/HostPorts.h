// The one current port with its pen, colours and clip rectangle; screen queries.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// The frame's client rectangle, set at start-up and on every frame resize.
extern Rect ScreenRect;

// Makes `port` current (nil leaves every port); the old port's device objects are put back.
void SetPort(PortRecord* port);
void GetPort(PortRecord*& port);

// Start-up: no current port, the palette made where the screen has one. Shut-down: the
// current pen, brush, font and the palette are deleted.
void InitDrawing(const Rect& rect);
void ReleaseDrawing();
void SetScreenRect(const Rect& rect);

// Window: its client rectangle; offscreen: (0, 0, width, height) of its bitmap.
void GetPortBounds(const PortRecord* port, Rect& rect);

// Selects the current port's pen, brush and raster mode when they no longer match it.
void ApplyPen();
void MovePenTo(std::int32_t x, std::int32_t y);
void DrawLineTo(std::int32_t x, std::int32_t y);
void SetPenMode(std::int32_t mode);
void SetPenSize(std::int32_t width, std::int32_t height);

void SetForeColorRGB(const RGBColor& rgb);
void SetBackColorRGB(const RGBColor& rgb);
// The eight indexed colours: 0 black, 1 yellow, 2 magenta, 3 red, 4 cyan, 5 green, 6 blue,
// 7 white; other indexes are ignored.
void SetForeColorIndex(std::int32_t index);
void SetBackColorIndex(std::int32_t index);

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

} // namespace Host
