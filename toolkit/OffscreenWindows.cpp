// Graphics ports backed by an offscreen bitmap that is copied onto their window.
#include "toolkit/OffscreenWindows.h"

#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "toolkit/GraphicsHeap.h"
#include "toolkit/Wind.h"

namespace OffscreenWindows {

namespace {

// Gives a port a child that draws into a host bitmap, and copies that bitmap back with a transfer
// mode. NewOffscreenWindow builds the child, whose hostPort and offscreenPort then name the same
// bitmap until DisposeOffscreen frees it. FocusOffscreen and UnfocusOffscreen bracket drawing by
// swapping the host's current port through a pointer the caller holds. CopyToParent takes the
// target from the parent link and leaves the copying to CopyPort.
bool initialised = false;

// The host's CopyBits mode for each port transfer mode.
constexpr std::int32_t HostTransferModes[4] = {Host::CopySource, Host::OrSource, Host::AndSource,
                                               Host::NotXorSource};

// An offscreen port is measured by its whole bitmap, any other port by the bounding box of its
// clip region, the same box the bitmap was requested with.
void CopyRect(Graf::GrafPort* port, Host::Rect& r) {
    if (port->offscreen) {
        Host::GetPortBounds(port->offscreenPort, r);
    } else {
        Host::RegionBounds(port->clipRegion, r);
    }
}

} // namespace

Graf::GrafPort* NewOffscreenWindow(Graf::GrafPort* port) {
    if (port == nullptr || port->clipRegion == nullptr) {
        return nullptr;
    }
    Graf::GrafPort* sub =
        Graf::NewSubPort(port, port->left, port->top, port->right, port->bottom, false);
    // Set before the NIL test, so port is its window's focused port whether or not a sub-port was
    // made.
    port->window->focusedPort = port;
    if (sub == nullptr) {
        return nullptr;
    }
    Host::Rect clip;
    Host::RegionBounds(port->clipRegion, clip);
    Host::PortRecord* bitmap = nullptr;
    // On failure the sub-port already made is disposed, so the caller gets a complete offscreen
    // port or NIL.
    if (Host::NewOffscreenPort(port->hostPort, bitmap, clip) != 0 || bitmap == nullptr) {
        Graf::DisposePort(sub);
        return nullptr;
    }
    sub->offscreen = true;
    sub->offscreenPort = bitmap;
    sub->hostPort = bitmap;
    Host::Rect bounds;
    GraphicsHeap::PortRect(bitmap, bounds);
    Graf::SetPortRect(sub, bounds.left, bounds.top, bounds.right, bounds.bottom);
    Host::PortRecord* saved = nullptr;
    FocusOffscreen(sub, saved);
    UnfocusOffscreen(sub, saved);
    Graf::ResetPort(sub);
    Graf::ErasePort(sub);
    return sub;
}

void CopyPort(Graf::GrafPort* src, Graf::GrafPort* dst, std::uint8_t mode) {
    if (src == nullptr || dst == nullptr || src == dst) {
        return;
    }
    // The destination is focused so that its own clip holds, whichever port of its window
    // was focused last.
    Host::PortRecord* saved = nullptr;
    if (!Graf::Focus(dst, saved)) {
        return;
    }
    Host::Rect from;
    Host::Rect to;
    CopyRect(src, from);
    CopyRect(dst, to);
    // mode is unsigned, so one test keeps the table index in range: 3 gives NotXorSource, 4 falls
    // back to CopySource.
    Host::CopyBits(src->hostPort, dst->hostPort, from, to,
                   mode < 4 ? HostTransferModes[mode] : Host::CopySource);
    Graf::Unfocus(dst, saved);
}

void CopyToParent(Graf::GrafPort* port) {
    if (port != nullptr && port->offscreen) {
        CopyPort(port, port->parent, port->transferMode);
    }
}

void SetTransferMode(Graf::GrafPort* port, std::uint8_t mode) {
    if (port != nullptr) {
        port->transferMode = mode;
    }
}

Graf::GrafPort* OffscreenParent(Graf::GrafPort* port) {
    return port != nullptr ? port->parent : nullptr;
}

void ClearOffscreenFields(Graf::GrafPort* port) {
    if (port == nullptr) {
        return;
    }
    // The bitmap is only forgotten here, not freed; freeing it is DisposeOffscreen's part.
    port->offscreenPort = nullptr;
    port->transferMode = 0;
    port->offscreen = false;
}

void DisposeOffscreen(Graf::GrafPort* port) {
    if (port == nullptr || !port->offscreen || port->offscreenPort == nullptr) {
        return;
    }
    // hostPort is a second pointer to the same bitmap and would dangle once it is freed, so it is
    // cleared first.
    if (port->hostPort == port->offscreenPort) {
        port->hostPort = nullptr;
    }
    Host::DisposeOffscreenPort(port->offscreenPort);
    port->offscreenPort = nullptr;
    port->offscreen = false;
}

// For a port that is not offscreen, or has no bitmap, saved is left untouched. Callers therefore
// start it at nullptr, as NewOffscreenWindow does, so that UnfocusOffscreen has nothing to
// restore.
bool FocusOffscreen(Graf::GrafPort* port, Host::PortRecord*& saved) {
    if (port == nullptr) {
        saved = nullptr;
        return false;
    }
    if (!port->offscreen) {
        return true;
    }
    if (port->offscreenPort == nullptr) {
        return false;
    }
    Host::GetPort(saved);
    Host::SetPort(port->offscreenPort);
    return true;
}

void UnfocusOffscreen(Graf::GrafPort* port, Host::PortRecord*& saved) {
    if (port != nullptr && saved != nullptr) {
        Host::SetPort(saved);
        saved = nullptr;
    }
}

void MoveOffscreen(Graf::GrafPort*) {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Graf::Init();
    GraphicsHeap::Init();
}

} // namespace OffscreenWindows
