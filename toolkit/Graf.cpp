// Graphics ports: the port tree, focusing with the window's settings cache, settings, both
// worlds and their transforms.
#include "toolkit/Graf.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostText.h"
#include "runtime/Buffer.h"
#include "runtime/FileUtil.h"
#include "runtime/Strings.h"
#include "shell/Clipboard.h"
#include "toolkit/Application.h"
#include "toolkit/ColorQuery.h"
#include "toolkit/GrafPixels.h"
#include "toolkit/GraphicsHeap.h"
#include "toolkit/OffscreenWindows.h"
#include "toolkit/Traces.h"
#include "toolkit/Wind.h"

namespace Graf {

// Manages the tree of graphics ports in a window: creates, moves and frees them, keeps their
// settings and converts between world and pixel coordinates. On-screen ports of one window draw
// through the same host port, so the window's focusedPort names the port whose settings that host
// port holds. Focus makes the host port current and calls ApplySettings only when focusedPort
// names another port; the setters that reach the host therefore store the field and set the host
// between Focus and Unfocus. A new rectangle or world passes through the raw world setters, which
// derive scales and offsets again. Offscreen ports are handed to OffscreenWindows for focusing,
// moving and disposal.
std::int32_t PenStyles[4] = {0, 1, 2, 3};

namespace {

bool initialised = false;

// The host pen mode for each port pen mode: copy, pen OR screen, pen AND screen, not-xor.
constexpr std::int32_t HostPenModes[4] = {0, 7, 1, 2};

// One axis of a transform. A span below three pixels is taken as three, so that the scale
// never becomes zero.
double Span(std::int32_t low, std::int32_t high) {
    // Widened to 64 bits before subtracting, so that far apart edges cannot overflow. The 2 leaves
    // one pixel free at either edge: 0 to 102 gives 100.
    return std::max<double>(static_cast<double>(static_cast<std::int64_t>(high) - low - 2), 1.0);
}

// Maps x0 to left + 1 and x1 to right - 1; y0 goes to bottom - 1 and y1 to top + 1, hence the
// negative yscale, since pixel rows grow downwards. For pixels 0 to 102 and a world of 0 to 1,
// xscale is 100 and xoff 0.01, so 0 lands on pixel 1 and 1 on pixel 101. The caller must rule out
// x0 = x1 and y0 = y1, which would divide by zero.
void Transform(const GrafPort* p, double x0, double y0, double x1, double y1, double& xoff,
               double& xscale, double& yoff, double& yscale) {
    xscale = Span(p->left, p->right) / (x1 - x0);
    xoff = (p->left + 1) / xscale - x0;
    yscale = -(Span(p->top, p->bottom) / (y1 - y0));
    yoff = (p->bottom - 1) / yscale - y0;
}

// The raw setters: no test for a degenerate world.
void SetWorldRaw(GrafPort* p, double x0, double y0, double x1, double y1) {
    p->x0 = x0;
    p->y0 = y0;
    p->x1 = x1;
    p->y1 = y1;
    Transform(p, x0, y0, x1, y1, p->xoff, p->xscale, p->yoff, p->yscale);
}

void SetWorld2Raw(GrafPort* p, double x0, double y0, double x1, double y1) {
    p->ix0 = x0;
    p->iy0 = y0;
    p->ix1 = x1;
    p->iy1 = y1;
    Transform(p, x0, y0, x1, y1, p->ixoff, p->ixscale, p->iyoff, p->iyscale);
}

Host::Rect PixelRect(const GrafPort* p) {
    return {p->left, p->top, p->right, p->bottom};
}

} // namespace

// Works on whichever host port is current, so the caller must have made the port's own one current
// first. The region is filled from the clip read back from the host, and ApplySettings later
// restores the clip from that region.
void ClipToPixelRect(GrafPort* p) {
    Host::ClipRect(PixelRect(p));
    Host::Rect clip;
    Host::GetClipRect(clip);
    Host::RectToRegion(p->clipRegion, clip);
}

// Does not unlink the port from its parent; DisposePort and DisposeDescendants take care of the
// list.
void FreePort(GrafPort* p) {
    // Fetched first, because the port's own bytes go back to this heap at the end.
    Buffer::Handle heap = p->window->heap;
    if (p->offscreen) {
        OffscreenWindows::DisposeOffscreen(p);
    }
    if (!p->sharesRegion) {
        Host::DisposeRegion(p->clipRegion);
    }
    if (p->traceStore != nullptr) {
        Buffer::Deallocate(heap, p->traceStoreBytes, p->traceStore);
    }
    // A later port may be allocated at the same address: the cache must not take it for this.
    if (p->window->focusedPort == p) {
        p->window->focusedPort = nullptr;
    }
    p->tag[0] = '\0';
    void* memory = p;
    Buffer::Deallocate(heap, sizeof(GrafPort), memory);
}

namespace {

// Works depth first, so a child that shares its parent's clip region is gone before that region is
// disposed.
void DisposeDescendants(GrafPort* p) {
    GrafPort* child = p->firstChild;
    while (child != nullptr) {
        // Read before FreePort gives the child's bytes back.
        GrafPort* next = child->nextSibling;
        DisposeDescendants(child);
        FreePort(child);
        child = next;
    }
    p->firstChild = nullptr;
}

// Takes edge differences, not positions, so one set of four serves a whole subtree. The worlds
// keep their corner values, but the transforms depend on the pixel rectangle and must be derived
// again.
void MoveOne(GrafPort* p, std::int32_t dl, std::int32_t dr, std::int32_t dt, std::int32_t db) {
    double w[4] = {p->x0, p->y0, p->x1, p->y1};
    double w2[4] = {p->ix0, p->iy0, p->ix1, p->iy1};
    p->left += dl;
    p->right += dr;
    p->top += dt;
    p->bottom += db;
    // A port with a shared region leaves it alone: the region follows when the port that owns it
    // is moved. An offscreen port is dealt with by MoveOffscreen below, once its rectangle and
    // transforms are up to date.
    if (!p->offscreen && !p->sharesRegion) {
        Host::PortRecord* saved = nullptr;
        if (Focus(p, saved)) {
            ClipToPixelRect(p);
            Unfocus(p, saved);
        }
    }
    SetWorldRaw(p, w[0], w[1], w[2], w[3]);
    SetWorld2Raw(p, w2[0], w2[1], w2[2], w2[3]);
    if (p->offscreen) {
        OffscreenWindows::MoveOffscreen(p);
    }
}

// Children get the same edge differences as the port. Moving a port from 10..110 to 20..140 gives
// 10 and 30, so a child at 30..50 becomes 40..80: it grows with the port instead of only shifting.
void MoveTree(GrafPort* p, std::int32_t dl, std::int32_t dr, std::int32_t dt, std::int32_t db) {
    for (GrafPort* child = p->firstChild; child != nullptr; child = child->nextSibling) {
        MoveTree(child, dl, dr, dt, db);
    }
    MoveOne(p, dl, dr, dt, db);
}

bool SameWindow(const GrafPort* a, const GrafPort* b) {
    return a->window == b->window;
}

} // namespace

std::int32_t RoundPixel(double v) {
    constexpr double PixelLimit = 1073741824.0;
    // True only for NaN, which the clamp would let through and which has no defined conversion to
    // an integer.
    if (!(v == v)) {
        return 0;
    }
    // Clamped to 2^30 either way, so the cast below stays within 32 bits even for infinite input.
    v = std::clamp(v, -PixelLimit, PixelLimit);
    // The cast cuts towards zero, so half is added away from zero first: 2.5 gives 3 and -2.5
    // gives -3.
    return static_cast<std::int32_t>(v >= 0 ? v + 0.5 : v - 0.5);
}

// --- Ports and their tree ---------------------------------------------------------------------

GrafPort* NewSubPort(GrafPort* parent, std::int32_t left, std::int32_t top, std::int32_t right,
                     std::int32_t bottom, bool shareRegion) {
    if (parent == nullptr || parent->window == nullptr) {
        return nullptr;
    }
    Host::RegionRecord* region = nullptr;
    if (!shareRegion) {
        // The region is obtained before the port's memory, so that either failure returns before
        // the parent's list is touched.
        region = Host::NewRegion();
        if (region == nullptr) {
            return nullptr;
        }
    }
    void* memory = nullptr;
    Buffer::Allocate(parent->window->heap, sizeof(GrafPort), memory);
    if (memory == nullptr) {
        Host::DisposeRegion(region);
        return nullptr;
    }
    auto* port = static_cast<GrafPort*>(memory);
    // Zeroed so that fields not set below, such as recordingMode and offscreen, start as 0 and
    // false.
    std::memset(port, 0, sizeof *port);
    std::memcpy(port->tag, PortTag, sizeof PortTag);
    port->hostPort = parent->hostPort;
    port->window = parent->window;
    port->parent = parent;
    port->nextSibling = parent->firstChild;
    port->firstChild = nullptr;
    port->clipRegion = shareRegion ? parent->clipRegion : region;
    port->left = left;
    port->right = right;
    port->top = std::min(top, bottom);
    port->bottom = std::max(top, bottom);
    parent->firstChild = port;
    // The defaults need the rectangle and window set above. They also fill the fields that
    // InheritSettings does not copy, such as the trace fields.
    InitPortDefaults(port);
    // Must be set before InheritSettings, which would otherwise clip the parent's region to this
    // port's rectangle.
    port->sharesRegion = shareRegion;
    InheritSettings(parent, port);
    return port;
}

GrafPort* NewSubPortWorld(GrafPort* parent, double x0, double y0, double x1, double y1,
                          bool shareRegion) {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    // The conversion also fails when the rectangle reaches outside the parent.
    if (parent == nullptr || !WorldRectToPixels(parent, x0, y0, x1, y1, left, top, right, bottom)) {
        return nullptr;
    }
    return NewSubPort(parent, left, top, right, bottom, shareRegion);
}

void DisposePort(GrafPort*& port) {
    if (port == nullptr) {
        return;
    }
    DisposeDescendants(port);
    GrafPort* parent = port->parent;
    // A root port has lost its descendants by now but is itself kept, and the caller's pointer
    // stays valid.
    if (parent == nullptr) {
        return;
    }
    if (parent->firstChild == port) {
        parent->firstChild = port->nextSibling;
    } else {
        // Siblings are linked one way only, so the predecessor has to be searched from the head.
        GrafPort* before = parent->firstChild;
        while (before != nullptr && before->nextSibling != port) {
            before = before->nextSibling;
        }
        // Not in its parent's list: the port is neither unlinked nor freed, and the pointer is
        // left as it is.
        if (before == nullptr) {
            return;
        }
        before->nextSibling = port->nextSibling;
    }
    FreePort(port);
    port = nullptr;
}

void ResetPort(GrafPort* port) {
    if (port == nullptr) {
        return;
    }
    // A root port keeps its descendants here; only its recording mode, clip and host settings are
    // renewed.
    if (port->parent == nullptr) {
        InheritSettings(nullptr, port);
        return;
    }
    DisposeDescendants(port);
    InheritSettings(port->parent, port);
    // The mode tested is the parent's, which InheritSettings has just copied.
    if (port->recordingMode != 2 && port->recordingMode != 3) {
        ErasePort(port);
    }
}

void SetPortRect(GrafPort* port, std::int32_t left, std::int32_t top, std::int32_t right,
                 std::int32_t bottom) {
    if (port == nullptr) {
        return;
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    // The tree is moved by differences, so they are taken from the old edges before MoveTree
    // changes them.
    MoveTree(port, left - port->left, right - port->right, top - port->top, bottom - port->bottom);
}

void SetPortRectWorld(GrafPort* port, double x0, double y0, double x1, double y1) {
    if (port == nullptr || port->parent == nullptr) {
        return;
    }
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    // Converted through the parent's world, not the port's own. A rectangle outside the parent
    // leaves the port where it was.
    if (WorldRectToPixels(port->parent, x0, y0, x1, y1, left, top, right, bottom)) {
        SetPortRect(port, left, top, right, bottom);
    }
}

void FrameSubPort(GrafPort* sub, GrafPort* port, std::int32_t dx, std::int32_t dy) {
    // Both rectangles must be in the coordinates of one host port for sub's edges to mean anything
    // while port is focused.
    if (sub == nullptr || port == nullptr || !SameWindow(sub, port)) {
        return;
    }
    Host::PortRecord* saved = nullptr;
    if (!Focus(port, saved)) {
        return;
    }
    Host::Rect r = PixelRect(sub);
    // A negative inset grows the rectangle: dx = 2 turns 10..50 into 8..52.
    Host::InsetRectangle(r, -dx, -dy);
    Host::FrameRectangle(r);
    Unfocus(port, saved);
}

// Brings the host port in line with the port's fields after they were changed directly, as
// InheritSettings does. Focus alone would skip this when the cache already names the port.
void RefreshPort(GrafPort* port) {
    // Focusing applies the settings itself when the cache names another port.
    const bool focusApplies =
        port != nullptr && !port->offscreen && port->window->focusedPort != port;
    Host::PortRecord* saved = nullptr;
    if (Focus(port, saved)) {
        if (!focusApplies) {
            ApplySettings(port);
        }
        Unfocus(port, saved);
    }
}

void InitPortDefaults(GrafPort* port) {
    if (port == nullptr) {
        return;
    }
    SetWorldRaw(port, 0, 0, 1, 1);
    // The range is symmetric, so that sample 0 falls in the middle of the port.
    SetWorld2Raw(port, -32767, -32767, 32767, 32767);
    if (port->window != nullptr) {
        port->foreColor = port->window->foreColor;
        port->backColor = port->window->backColor;
    }
    port->font = 22;
    port->size = 12;
    port->markerSize = 4;
    port->penSize = 1;
    port->textMode = 0;
    port->face = 0;
    port->penStyle = 0;
    port->penMode = 0;
    port->markerKind = 0;
    // The pointer is dropped without giving memory back, so a port that still owns a trace store
    // must not be passed here.
    port->traceStore = nullptr;
    port->traceStoreBytes = 0;
    port->traceStartX = 0;
    port->traceCount = 0;
    port->markerStep = 16;
    port->traceFlags[0] = 0;
    port->traceFlags[1] = 1;
    port->traceFlags[2] = 1;
    port->traceFlags[3] = 0;
    OffscreenWindows::ClearOffscreenFields(port);
}

void InheritSettings(GrafPort* parent, GrafPort* port) {
    if (port == nullptr) {
        return;
    }
    if (parent == nullptr) {
        // A root port has no parent whose region it could share, so it is made the owner of its
        // region before the clip is set.
        port->recordingMode = 0;
        port->sharesRegion = false;
    }
    if (!port->sharesRegion && !port->offscreen) {
        // Uses SetPort rather than Focus: Focus could apply the clip from the port's region, which
        // in a new port has not been filled yet.
        Host::SetPort(port->hostPort);
        ClipToPixelRect(port);
    }
    if (parent != nullptr) {
        port->recordingMode = parent->recordingMode;
        port->font = parent->font;
        port->size = parent->size;
        port->face = parent->face;
        port->textMode = parent->textMode;
        port->penSize = parent->penSize;
        port->penStyle = parent->penStyle;
        port->penMode = parent->penMode;
        port->markerKind = parent->markerKind;
        port->markerSize = parent->markerSize;
        port->foreColor = parent->foreColor;
        port->backColor = parent->backColor;
        // Only the corner values are the parent's. The transforms are derived from this port's own
        // rectangle, so the same world fills a smaller area.
        SetWorldRaw(port, parent->x0, parent->y0, parent->x1, parent->y1);
        SetWorld2Raw(port, parent->ix0, parent->iy0, parent->ix1, parent->iy1);
    }
    // The fields were written without telling the host, and the clip may have changed while the
    // cache named another port; this puts both right.
    RefreshPort(port);
}

// --- Focusing ---------------------------------------------------------------------------------

bool Focus(GrafPort* port, Host::PortRecord*& saved) {
    // Cleared first, so that callers can pass it to Unfocus after an on-screen focus or a failed
    // one.
    saved = nullptr;
    if (port == nullptr) {
        return false;
    }
    if (port->offscreen) {
        return OffscreenWindows::FocusOffscreen(port, saved);
    }
    Host::SetPort(port->hostPort);
    // One cached port per window is enough, as its on-screen ports share one host port. Code that
    // alters the host port's settings directly must restore them or clear focusedPort, or the next
    // Focus will wrongly skip them.
    if (port->window->focusedPort != port) {
        ApplySettings(port);
    }
    return true;
}

void Unfocus(GrafPort* port, Host::PortRecord*& saved) {
    // An on-screen port simply stays current; only the offscreen path has a host port to put back.
    if (port != nullptr && port->offscreen) {
        OffscreenWindows::UnfocusOffscreen(port, saved);
    }
}

void ApplySettings(GrafPort* port) {
    if (port == nullptr) {
        return;
    }
    // An offscreen port has a bitmap port of its own, so it must not claim the window's cache
    // entry.
    if (!port->offscreen) {
        Host::Rect clip;
        Host::RegionBounds(port->clipRegion, clip);
        Host::SetClipRect(clip);
        port->window->focusedPort = port;
    }
    // The masks here and at the pen style keep the index inside the four-entry tables whatever the
    // byte holds.
    Host::SetPenMode(HostPenModes[port->penMode & 3]);
    Host::SetTextFont(port->font);
    Host::SetTextSize(port->size);
    Host::SetTextFace(port->face);
    Host::SetPortTextMode(port->textMode);
    Host::SetPenStyle(PenStyles[port->penStyle & 3]);
    Host::SetPenSize(port->penSize, port->penSize);
    Host::SetForeColorRGB(port->foreColor);
    Host::SetBackColorRGB(port->backColor);
    Host::SetFillPattern(5);
}

// --- Worlds and conversions -------------------------------------------------------------------

void SetWorld(GrafPort* port, double x0, double y0, double x1, double y1) {
    // Equal corners would make Transform divide by zero. No focus is needed, because the host
    // knows nothing of worlds.
    if (port != nullptr && x0 != x1 && y0 != y1) {
        SetWorldRaw(port, x0, y0, x1, y1);
    }
}

void SetWorld2(GrafPort* port, double ix0, double iy0, double ix1, double iy1) {
    if (port != nullptr && ix0 != ix1 && iy0 != iy1) {
        SetWorld2Raw(port, ix0, iy0, ix1, iy1);
    }
}

void GetWorld(GrafPort* port, double& x0, double& y0, double& x1, double& y1) {
    if (port == nullptr) {
        x0 = y0 = x1 = y1 = 0;
        return;
    }
    x0 = port->x0;
    y0 = port->y0;
    x1 = port->x1;
    y1 = port->y1;
}

void GetWorld2(GrafPort* port, double& ix0, double& iy0, double& ix1, double& iy1) {
    if (port == nullptr) {
        ix0 = iy0 = ix1 = iy1 = 0;
        return;
    }
    ix0 = port->ix0;
    iy0 = port->iy0;
    ix1 = port->ix1;
    iy1 = port->iy1;
}

void PixelSize(GrafPort* port, double& dx, double& dy) {
    if (port == nullptr) {
        return;
    }
    // Absolute, since yscale is negative for an upright world. A scale of 100 pixels per unit
    // gives 0.01.
    dx = 1 / std::fabs(port->xscale);
    dy = 1 / std::fabs(port->yscale);
}

void WorldToPixel(GrafPort* port, double x, double y, std::int32_t& px, std::int32_t& py) {
    if (port == nullptr) {
        return;
    }
    // With the 0 to 102 port and a world of 0 to 1, x = 0.5 gives (0.5 + 0.01) * 100 = 51.
    px = RoundPixel((x + port->xoff) * port->xscale);
    py = RoundPixel((y + port->yoff) * port->yscale);
}

void World2ToPixel(GrafPort* port, double x, double y, std::int32_t& px, std::int32_t& py) {
    if (port == nullptr) {
        return;
    }
    px = RoundPixel((x + port->ixoff) * port->ixscale);
    py = RoundPixel((y + port->iyoff) * port->iyscale);
}

void WorldRectToRect(GrafPort* port, double x0, double y0, double x1, double y1, Host::Rect& r) {
    if (port == nullptr) {
        return;
    }
    std::int32_t ax = 0, ay = 0, bx = 0, by = 0;
    WorldToPixel(port, x0, y0, ax, ay);
    WorldToPixel(port, x1, y1, bx, by);
    // An upright world puts the larger y at the smaller pixel row, so the corners are ordered
    // again after conversion.
    r = {std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
}

bool WorldRectToPixels(GrafPort* port, double x0, double y0, double x1, double y1,
                       std::int32_t& left, std::int32_t& top, std::int32_t& right,
                       std::int32_t& bottom) {
    if (port == nullptr) {
        return false;
    }
    Host::Rect r;
    WorldRectToRect(port, x0, y0, x1, y1, r);
    left = r.left;
    top = r.top;
    right = r.right;
    bottom = r.bottom;
    // Edges equal to the port's count as inside. The four results are written even when this is
    // FALSE.
    return left >= port->left && right <= port->right && top >= port->top && bottom <= port->bottom;
}

void PixelToWorld(GrafPort* port, std::int32_t px, std::int32_t py, double& x, double& y) {
    if (port == nullptr) {
        return;
    }
    // The inverse of WorldToPixel before rounding: pixel 51 gives 51 / 100 - 0.01 = 0.5. Span
    // keeps the scale from being zero.
    x = px / port->xscale - port->xoff;
    y = py / port->yscale - port->yoff;
}

void WorldToGlobal(GrafPort* port, double x, double y, std::int32_t& gx, std::int32_t& gy) {
    Host::PortRecord* saved = nullptr;
    // LocalToGlobal uses the current host port, so the port must be focused. If that fails, gx and
    // gy are left unchanged.
    if (!Focus(port, saved)) {
        return;
    }
    Host::Point p;
    WorldToPixel(port, x, y, p.x, p.y);
    Host::LocalToGlobal(p);
    gx = p.x;
    gy = p.y;
    Unfocus(port, saved);
}

void GlobalToWorld(GrafPort* port, std::int32_t gx, std::int32_t gy, double& x, double& y) {
    Host::PortRecord* saved = nullptr;
    if (!Focus(port, saved)) {
        return;
    }
    Host::Point p = {gx, gy};
    Host::GlobalToLocal(p);
    PixelToWorld(port, p.x, p.y, x, y);
    Unfocus(port, saved);
}

void PortRectInWorld(GrafPort* sub, GrafPort* port, double& x0, double& y0, double& x1,
                     double& y1) {
    if (sub == nullptr || port == nullptr) {
        return;
    }
    if (!SameWindow(sub, port) || sub->left < port->left || sub->right > port->right ||
        sub->top < port->top || sub->bottom > port->bottom) {
        x0 = y0 = x1 = y1 = 0;
        return;
    }
    // The bottom edge goes to y0 because world y grows upwards. Pixel edges lie one pixel outside
    // the world's corners, so a sub-port covering the whole 0 to 102 port yields -0.01 to 1.01,
    // not 0 to 1.
    PixelToWorld(port, sub->left, sub->bottom, x0, y0);
    PixelToWorld(port, sub->right, sub->top, x1, y1);
}

// --- Queries ----------------------------------------------------------------------------------

std::int32_t PortDepth(GrafPort* port) {
    return port != nullptr ? port->window->depth : 0;
}

std::int32_t MarkerScale(GrafPort* port) {
    return port != nullptr ? port->window->markerScale : 1;
}

bool PortsOverlap(GrafPort* a, GrafPort* b) {
    if (a == nullptr || b == nullptr || a->offscreen || b->offscreen) {
        return false;
    }
    Host::Rect ra;
    Host::Rect rb;
    Host::RegionBounds(a->clipRegion, ra);
    Host::RegionBounds(b->clipRegion, rb);
    // Within one window the clip rectangles already share coordinates; between windows they must
    // be made global first.
    if (!SameWindow(a, b)) {
        Host::PortRecord* current = nullptr;
        Host::GetPort(current);
        for (auto [port, r] : {std::pair{a, &ra}, std::pair{b, &rb}}) {
            // Set directly rather than through Focus, so that no settings are applied and the
            // windows' caches stay as they are.
            Host::SetPort(port->hostPort);
            Host::Point topLeft = {r->left, r->top};
            Host::Point bottomRight = {r->right, r->bottom};
            Host::LocalToGlobal(topLeft);
            Host::LocalToGlobal(bottomRight);
            *r = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
        }
        // Gives the caller back the host port that was current before the conversion.
        Host::SetPort(current);
    }
    // Strict comparisons: rectangles that merely touch, such as 0..10 and 10..20, do not overlap,
    // and an empty one overlaps nothing.
    return std::max(ra.left, rb.left) < std::min(ra.right, rb.right) &&
           std::max(ra.top, rb.top) < std::min(ra.bottom, rb.bottom);
}

// --- Settings ---------------------------------------------------------------------------------

void SetFont(GrafPort* port, std::int32_t font, std::int32_t size, std::uint8_t face) {
    if (font < 0 || size < 1 || size > 32767) {
        return;
    }
    Host::PortRecord* saved = nullptr;
    if (!Focus(port, saved)) {
        return;
    }
    // Field and host setting change together: the cache now names an on-screen port, so its next
    // Focus applies nothing and would miss a field changed alone.
    port->font = font;
    port->size = size;
    port->face = face;
    Host::SetTextFont(font);
    Host::SetTextSize(size);
    Host::SetTextFace(face);
    Unfocus(port, saved);
}

void SetPenStyle(GrafPort* port, std::uint8_t style) {
    Host::PortRecord* saved = nullptr;
    // The style is tested first, so a rejected one does not change the current host port.
    if (style > 3 || !Focus(port, saved)) {
        return;
    }
    port->penStyle = style;
    Host::SetPenStyle(PenStyles[style]);
    Unfocus(port, saved);
}

void SetPenSize(GrafPort* port, std::int32_t size) {
    Host::PortRecord* saved = nullptr;
    if (!Focus(port, saved)) {
        return;
    }
    port->penSize = size;
    Host::SetPenSize(size, size);
    Unfocus(port, saved);
}

void SetPenMode(GrafPort* port, std::uint8_t mode) {
    Host::PortRecord* saved = nullptr;
    if (!Focus(port, saved)) {
        return;
    }
    // Stored already corrected, so the table lookup below needs no mask.
    port->penMode = mode > 3 ? 0 : mode;
    Host::SetPenMode(HostPenModes[port->penMode]);
    Unfocus(port, saved);
}

void SetInverseText(GrafPort* port, bool inverse) {
    Host::PortRecord* saved = nullptr;
    if (!Focus(port, saved)) {
        return;
    }
    port->textMode = inverse ? 4 : 0;
    Host::SetPortTextMode(port->textMode);
    Unfocus(port, saved);
}

void SetMarkerKind(GrafPort* port, std::uint8_t kind) {
    // Markers have no host setting to keep in step, so the field is stored without focusing.
    if (port != nullptr && kind < 6) {
        port->markerKind = kind;
    }
}

void SetMarkerSize(GrafPort* port, std::int32_t size) {
    if (port != nullptr && size >= 0) {
        port->markerSize = size;
    }
}

void GetFontName(std::int32_t font, CharArray name) {
    Host::FontNameOf(font, name);
}

std::int32_t GetFontNumber(ConstCharArray name) {
    if (Strings::Length(name) == 0 || Strings::Equal(name, "System")) {
        return 0;
    }
    std::int32_t number = 0;
    Host::FontNumberOf(name, number);
    // A negative number becomes 0, since SetFont would refuse it.
    return number < 0 ? 0 : number;
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the other modules are started, so that a call coming back here from one of them
    // returns at once.
    initialised = true;
    Buffer::Init();
    OffscreenWindows::Init();
    GraphicsHeap::Init();
    FileUtil::Init();
    Application::Init();
    ColorQuery::Init();
    Traces::Init();
    Clipboard::Init();
    Strings::Init();
    CurrentPicture = nullptr;
}

} // namespace Graf
