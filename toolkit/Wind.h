// Windows tagged "WIND" with a root graphics port, and their bounds.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"
#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"
#include "toolkit/Graf.h"

namespace Wind {

void Init();

// One per window, from the graphics heap; lives from OpenWind to CloseWind.
struct WindRec {
    char tag[8];                    // "WIND" and NULs; first character cleared when closed
    Host::WindowRecord* hostWindow; // its owner value points back here (or to a terminal)
    Buffer::Handle heap;            // holds this record, its ports and their trace stores
    Graf::GrafPort* rootPort;       // covers the client area
    std::int32_t kind;              // the window kind given to the host
    std::int32_t depth;             // screen bits per pixel times planes at opening
    std::int32_t markerScale;       // multiplies every port's marker size; 1 on screen
    Graf::RGBColor foreColor;
    Graf::RGBColor backColor;
    Graf::GrafPort* focusedPort; // whose settings the host port holds; NIL at first
    bool zoomed;                 // set by the dialog engine's zoom bounds
};

constexpr char WindTag[8] = {'W', 'I', 'N', 'D', 0, 0, 0, 0};

// A window's place, font and size: the client area in frame-client pixels.
struct WindowBounds {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
    std::int16_t font;
    std::int16_t size; // points, 6 to 48 after clamping
};

// Opens a window at the bounds (reversed edges are ordered) and returns its root port; the
// client area actually given is written back into bounds. NIL when anything fails (an empty
// title, no graphics heap, no memory, no host window), with nothing kept.
Graf::GrafPort* OpenWind(std::int32_t titleAgain, WindowBounds& bounds, std::int32_t kind,
                         ConstCharArray title, bool inFront, bool closeBox, bool visible);
// Closes the window of a root port and sets port to NIL; a sub-port or NIL does nothing.
void CloseWind(Graf::GrafPort*& port);
// TRUE for a root port whose window is still open; a port or window record already handed
// back is read no further than its tag.
bool IsOpenWind(Graf::GrafPort* port);

// Root ports only. Get reads the host's font and the client area and brings the port's pixel
// rectangle and transforms up to date; Set also moves and sizes the window (not for an empty
// rectangle) and writes back the client area actually given. Worlds stay.
void GetWindBounds(Graf::GrafPort* port, WindowBounds& bounds);
void SetWindBounds(Graf::GrafPort* port, WindowBounds& bounds);
// Size to 6..48; the window kept inside the frame with its title bar, at least 20 x 10.
void ClampWindBounds(WindowBounds& bounds);
void ClampBounds(WindowBounds& bounds);
// The client area of a window port, which must be the current port, in frame-client pixels.
Host::Rect ClientInFrame(Host::PortRecord* hostPort);
// The height kept free above a window when clamping.
std::int32_t TitleBarHeight();

// An empty title is ignored.
void SetWindTitle(Graf::GrafPort* port, ConstCharArray title);
// Shows it, makes it the front window and restores it when minimised.
void SelectWind(Graf::GrafPort* port);
void HideWind(Graf::GrafPort* port);
// Shows it without activating it.
void ShowWind(Graf::GrafPort* port);
// FALSE while the program is in the background.
bool IsFrontWind(Graf::GrafPort* port);
// The port's host port (its window); NIL for NIL.
Host::WindowRecord* WindHost(Graf::GrafPort* port);
std::int32_t WindDepth(Graf::GrafPort* port);
void EraseWind(Graf::GrafPort* port);
// Removes the port's client rectangle from the update region of the current host port's
// window; the caller makes the window's port current first.
void ValidateWind(Graf::GrafPort* port);
// Maximises (zoom) or restores the window; rect receives the client rectangle, which is
// added to the update region.
void ZoomWind(Graf::GrafPort* port, Host::Rect& rect, bool zoom);
// ZoomWind, then the contents laid out again: a terminal is cleared, other windows erased.
void MaximizeWind(Graf::GrafPort* port);
void RestoreWindSize(Graf::GrafPort* port);

// The window module's termination procedure; empty.
void Terminate();

} // namespace Wind
