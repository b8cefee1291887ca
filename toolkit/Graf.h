// Graphics ports with pixel rectangles and world coordinates; drawing, colours and pictures.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"
#include "runtime/OpenArray.h"

namespace Host {
struct RegionRecord;
}

namespace Wind {
struct WindRec;
}

namespace Graf {

void Init();

using RGBColor = Host::RGBColor;

// The tag of a live port: "GRAF" and NULs.
constexpr char PortTag[8] = {'G', 'R', 'A', 'F', 0, 0, 0, 0};

// A drawing port of one window: the root port covers the client area, sub-ports in a tree
// under it cover pixel rectangles of it. Allocated from the window record's heap.
struct GrafPort {
    char tag[8];                    // "GRAF" and NULs; first character cleared when freed
    Host::PortRecord* hostPort;     // the window's port; for an offscreen port its bitmap port
    Host::RegionRecord* clipRegion; // the port's clip rectangle; the parent's when shared
    Wind::WindRec* window;          // shared by every port of the tree
    GrafPort* parent;               // NIL for a root port
    GrafPort* nextSibling;          // next child of the same parent
    GrafPort* firstChild;           // newest sub-port
    // Pixel rectangle in the host port's coordinates; top <= bottom.
    std::int32_t left;
    std::int32_t right;
    std::int32_t top;
    std::int32_t bottom;
    // World: (x0, y0) at the bottom-left pixel corner, (x1, y1) at the top-right; never
    // degenerate once set through SetWorld.
    double x0, y0, x1, y1;
    double xoff, xscale, yoff, yscale;
    // Second world, for integer samples.
    double ix0, iy0, ix1, iy1;
    double ixoff, ixscale, iyoff, iyscale;
    RGBColor foreColor;
    RGBColor backColor;
    std::int32_t font;       // host font number
    std::int32_t size;       // points, 1 to 32767
    std::int32_t markerSize; // half-width in pixels before the window's marker scale
    std::int32_t penSize;
    std::int32_t textMode;   // 0 opaque, 4 inverse
    std::uint8_t face;       // 1 bold, 2 italic, 4 underline
    std::uint8_t penStyle;   // 0 solid, 1 dash, 2 dot, 3 dash-dot
    std::uint8_t penMode;    // 0 to 3
    std::uint8_t markerKind; // 0 point, 1 plus, 2 asterisk, 3 diamond, 4 cross, 5 square
    bool sharesRegion;       // clipRegion is the parent's: never disposed with this port
    void* traceStore;        // NIL, or traceStoreBytes from the window's heap
    std::int32_t traceStoreBytes;
    std::int32_t traceStartX;
    std::int32_t traceCount;
    std::int32_t markerStep;
    std::uint8_t traceFlags[4];
    Host::PortRecord* offscreenPort; // set only while `offscreen` holds a bitmap
    std::uint8_t transferMode;       // 0 to 3; other values act as 0
    bool offscreen;
    std::uint8_t recordingMode; // 0 drawing, 1 printing, 2 picture to a file, 3 to the clipboard
};

// The host pen style for each port pen style.
extern std::int32_t PenStyles[4];

// --- Ports and their tree: every procedure ignores a NIL port --------------------------------

// A sub-port of `parent` at that pixel rectangle (top and bottom ordered), at the head of the
// parent's children, with the parent's settings; NIL without memory.
GrafPort* NewSubPort(GrafPort* parent, std::int32_t left, std::int32_t top, std::int32_t right,
                     std::int32_t bottom, bool shareRegion);
// The world rectangle through the parent's world; NIL unless it lies inside the parent.
GrafPort* NewSubPortWorld(GrafPort* parent, double x0, double y0, double x1, double y1,
                          bool shareRegion);
// Disposes the descendants, then the port (port := NIL); a root port keeps itself and port.
void DisposePort(GrafPort*& port);
// A sub-port loses its descendants, takes its parent's settings and (unless recording a
// picture) is erased; a root port takes the root settings.
void ResetPort(GrafPort* port);
// Moves the port and its descendants by the edge differences; both worlds stay.
void SetPortRect(GrafPort* port, std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom);
void SetPortRectWorld(GrafPort* port, double x0, double y0, double x1, double y1);
// Frames sub's pixel rectangle grown by dx and dy with port's pen; both in one window.
void FrameSubPort(GrafPort* sub, GrafPort* port, std::int32_t dx, std::int32_t dy);
void RefreshPort(GrafPort* port);
// The defaults of a new port; the recording mode is left alone.
void InitPortDefaults(GrafPort* port);
// `parent` may be NIL (the root settings).
void InheritSettings(GrafPort* parent, GrafPort* port);
// Sets the current host port's clip to the port's pixel rectangle and keeps it in its region.
void ClipToPixelRect(GrafPort* port);
// Gives back the port itself, whose descendants are gone: its bitmap, its region unless shared,
// its trace store and its bytes, to the window's heap; its tag is cleared. Not for NIL.
void FreePort(GrafPort* port);

// --- Focusing ---------------------------------------------------------------------------------

// Makes the port's host port current; applies its settings when the window's settings cache
// names another port. FALSE for NIL or an offscreen port without bitmap. saved: the host port
// to restore for an offscreen port, else NIL.
bool Focus(GrafPort* port, Host::PortRecord*& saved);
void Unfocus(GrafPort* port, Host::PortRecord*& saved);
// Applies every setting of the port to the current host port.
void ApplySettings(GrafPort* port);

// --- Worlds and conversions -------------------------------------------------------------------

// Ignored when x0 = x1 or y0 = y1; a reversed rectangle flips its axis.
void SetWorld(GrafPort* port, double x0, double y0, double x1, double y1);
void SetWorld2(GrafPort* port, double ix0, double iy0, double ix1, double iy1);
// Zeros for NIL.
void GetWorld(GrafPort* port, double& x0, double& y0, double& x1, double& y1);
void GetWorld2(GrafPort* port, double& ix0, double& iy0, double& ix1, double& iy1);
// The world size of one pixel.
void PixelSize(GrafPort* port, double& dx, double& dy);
// round((x + xoff) * xscale), round((y + yoff) * yscale), halves away from zero.
void WorldToPixel(GrafPort* port, double x, double y, std::int32_t& px, std::int32_t& py);
// The same through the second world.
void World2ToPixel(GrafPort* port, double x, double y, std::int32_t& px, std::int32_t& py);
// Both corners converted and ordered; TRUE when the result lies inside the port.
bool WorldRectToPixels(GrafPort* port, double x0, double y0, double x1, double y1,
                       std::int32_t& left, std::int32_t& top, std::int32_t& right,
                       std::int32_t& bottom);
// Both corners converted and ordered, without the bounds test.
void WorldRectToRect(GrafPort* port, double x0, double y0, double x1, double y1, Host::Rect& r);
// Without rounding.
void PixelToWorld(GrafPort* port, std::int32_t px, std::int32_t py, double& x, double& y);
// Through frame-client coordinates; they focus the port.
void WorldToGlobal(GrafPort* port, double x, double y, std::int32_t& gx, std::int32_t& gy);
void GlobalToWorld(GrafPort* port, std::int32_t gx, std::int32_t gy, double& x, double& y);
// sub's left, bottom, right and top in port's world; zeros unless sub lies within port in one
// window; nothing written when either is NIL.
void PortRectInWorld(GrafPort* sub, GrafPort* port, double& x0, double& y0, double& x1, double& y1);

// --- Queries ----------------------------------------------------------------------------------

std::int32_t PortDepth(GrafPort* port);
// 1 for NIL.
std::int32_t MarkerScale(GrafPort* port);
// FALSE when either is NIL or offscreen; else whether their clip rectangles meet.
bool PortsOverlap(GrafPort* a, GrafPort* b);

// --- Settings: stored only after a successful focus -------------------------------------------

// Only for font >= 0 and size 1 to 32767.
void SetFont(GrafPort* port, std::int32_t font, std::int32_t size, std::uint8_t face);
// Only 0 to 3.
void SetPenStyle(GrafPort* port, std::uint8_t style);
void SetPenSize(GrafPort* port, std::int32_t size);
// Above 3 becomes 0 (copy). 1 pen OR screen, 2 pen AND screen, 3 not-xor.
void SetPenMode(GrafPort* port, std::uint8_t mode);
void SetInverseText(GrafPort* port, bool inverse);
// Stored without focusing; kinds below 6, sizes from 0.
void SetMarkerKind(GrafPort* port, std::uint8_t kind);
void SetMarkerSize(GrafPort* port, std::int32_t size);
// "" for an unknown number.
void GetFontName(std::int32_t font, CharArray name);
// 0 for "" and "System"; an unknown face is added to the host's table.
std::int32_t GetFontNumber(ConstCharArray name);

// --- Drawing in world coordinates: nothing when the port cannot be focused -------------------

void DrawLine(GrafPort* port, double x0, double y0, double x1, double y1);
void DrawLineReal(GrafPort* port, float x0, float y0, float x1, float y1);
void FrameRectWorld(GrafPort* port, double x0, double y0, double x1, double y1);
void PaintRectWorld(GrafPort* port, double x0, double y0, double x1, double y1);
// Radius in y units; nothing unless r > 0.
void FrameCircleWorld(GrafPort* port, double x, double y, double r);
// Start angle round(a), arc angle round(a - b), in degrees; nothing unless r > 0.
void FrameArcWorld(GrafPort* port, double x, double y, double r, double a, double b);
// The text's baseline starts at the point.
void DrawStringWorld(GrafPort* port, double x, double y, ConstCharArray s);
// 0 when the port cannot be focused (or, for the width, for "").
double TextHeightWorld(GrafPort* port);
double TextWidthWorld(GrafPort* port, ConstCharArray s);
// Moves the world rectangle's pixels so that its bottom-left corner comes to (x, y); nothing
// when it would leave the port or moves nothing.
void ScrollRectWorld(GrafPort* port, double x0, double y0, double x1, double y1, double x,
                     double y);
// Fills the pixel rectangle with the back colour.
void ErasePort(GrafPort* port);

// The port's marker on a pixel point with the host port's current pen; does not focus.
void DrawMarker(GrafPort* port, std::int32_t px, std::int32_t py);
void DrawMarkerWorld(GrafPort* port, double x, double y);
void DrawMarkerWorldReal(GrafPort* port, float x, float y);

// --- Colours ----------------------------------------------------------------------------------

extern RGBColor Black, White, Red, Green, Blue, Cyan, Magenta, Yellow, Grey;
// Every new window record takes them.
extern RGBColor DefaultFore, DefaultBack;
extern RGBColor HighlightColor;
// A highlight colour whose components add up to at most this counts as dark.
extern std::int32_t DarkLimit;

void SetForeRGB(GrafPort* port, const RGBColor& c);
void SetBackRGB(GrafPort* port, const RGBColor& c);
// Reads the standard colours from the host's table; TRUE when the graphics heap opens.
bool InitColors();
// Reads the system's highlight colour again.
void InitHighlightColor();

// --- Pictures ---------------------------------------------------------------------------------

// The picture being recorded, or the last one recorded for the clipboard; NIL when none.
extern Host::PortRecord* CurrentPicture;

// Stops the port's recording (mode 2 writes its file, mode 3 puts it on the clipboard), then
// mode 1 marks a printer port and modes 2 and 3 start a picture (not in an offscreen port).
void SetRecording(GrafPort* port, std::int32_t mode, ConstCharArray fileName);

} // namespace Graf
