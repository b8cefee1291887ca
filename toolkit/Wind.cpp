// Windows tagged "WIND" with a root graphics port, and their bounds.
#include "toolkit/Wind.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostText.h"
#include "host/HostWindows.h"
#include "runtime/Strings.h"
#include "shell/EditScroll.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/GraphicsHeap.h"
#include "toolkit/GraphicsSetup.h"

namespace Wind {

namespace {

// Set on the first Init so that later calls return at once.
bool initialised = false;

// Accepts null so that OpenWind's failure path can pass every block, allocated or not. The size
// given must be the one the block was allocated with.
void Release(Buffer::Handle heap, std::int32_t size, void* memory) {
    if (memory != nullptr) {
        Buffer::Deallocate(heap, size, memory);
    }
}

// Swaps reversed edges in place, so a caller's left 300, right 100 comes back as 100, 300. Equal
// edges stay equal, and the rectangle can still be empty afterwards.
void Normalise(WindowBounds& b) {
    if (b.right < b.left) {
        std::swap(b.left, b.right);
    }
    if (b.bottom < b.top) {
        std::swap(b.top, b.bottom);
    }
}

// Writes the client area into bounds and makes it the root port's pixel rectangle.
void Measure(Graf::GrafPort* port, WindowBounds& bounds) {
    // ClientInFrame converts through the current port, so this port has to be made current first.
    Host::SetPort(port->hostPort);
    Host::Rect r = ClientInFrame(port->hostPort);
    bounds.left = r.left;
    bounds.top = r.top;
    bounds.right = r.right;
    bounds.bottom = r.bottom;
    // The port's own pixels start at 0,0 wherever the window stands: a client area from 100 to 500
    // across gives left 0 and right 400.
    port->left = 0;
    port->top = 0;
    port->right = std::abs(r.right - r.left);
    port->bottom = std::abs(r.bottom - r.top);
}

// A window's owner value holds either a WindRec or a terminal record. The cast is only provisional
// until IsTerminal accepts it; a plain window gives null.
ANSITerm::TermRec* TerminalOf(Host::WindowRecord* window) {
    auto* owner = reinterpret_cast<ANSITerm::TermRec*>(Host::GetWindowOwnerValue(window));
    return ANSITerm::IsTerminal(owner) ? owner : nullptr;
}

// The scroll bars are placed before the terminal's own resize procedure runs, so that procedure
// finds them in their new position. The procedure is optional.
void TerminalResized(ANSITerm::TermRec* term) {
    EditScroll::PlaceScrollBars(term);
    if (term->resizeProc != nullptr) {
        term->resizeProc(term);
    }
}

// Expects the port to be focused, since ClientInFrame reads through the current port. The bounds
// are the wanted client area; the caller measures the window afterwards to learn what it really
// got.
void ResizeHostWindow(Graf::GrafPort* port, WindowBounds& bounds) {
    Normalise(bounds);
    // An empty rectangle leaves the window as it is; the measuring that follows in
    // ReadOrApplyBounds then replaces these bounds with the present client area.
    if (bounds.right == bounds.left || bounds.bottom == bounds.top) {
        return;
    }
    Host::WindowRecord* window = port->window->hostWindow;
    Host::Rect now = ClientInFrame(port->hostPort);
    // Unchanged bounds end here, so setting only a new font neither moves the window nor lays its
    // terminal out again.
    if (now.left == bounds.left && now.top == bounds.top && now.right == bounds.right &&
        now.bottom == bounds.bottom) {
        return;
    }
    Host::SizeWindowClient(window, bounds.right - bounds.left, bounds.bottom - bounds.top, false);
    Host::MoveWindowTo(window, bounds.left, bounds.top, false);
    if (ANSITerm::TermRec* term = TerminalOf(window)) {
        TerminalResized(term);
    }
}

// Shared body of GetWindBounds and SetWindBounds. Both end by measuring the window, so bounds
// always leaves with the real client area once the port has been focused; when the guard fails,
// bounds is untouched.
void ReadOrApplyBounds(Graf::GrafPort* port, WindowBounds& bounds, bool set) {
    Host::PortRecord* saved = nullptr;
    // Focus comes last in the test, so it is tried only for a root port and every success is
    // paired with the Unfocus at the end.
    if (port == nullptr || port->parent != nullptr || !Graf::Focus(port, saved)) {
        return;
    }
    double w[4];
    double w2[4];
    // Both worlds are read before the pixel rectangle changes and set again after it, so the same
    // world ranges are mapped onto the new size.
    Graf::GetWorld(port, w[0], w[1], w[2], w[3]);
    Graf::GetWorld2(port, w2[0], w2[1], w2[2], w2[3]);
    if (set) {
        Host::SetTextFont(bounds.font);
        Host::SetTextSize(bounds.size);
        // The resize lays the window's terminal out and redraws through the port: with the
        // old font the port's focus would set it back.
        port->font = bounds.font;
        port->size = bounds.size;
        ResizeHostWindow(port, bounds);
    } else {
        bounds.font = static_cast<std::int16_t>(Host::PortTextFont(port->hostPort));
        bounds.size = static_cast<std::int16_t>(Host::PortTextSize(port->hostPort));
    }
    // When reading, this brings the port's own font and size into line with those just taken from
    // the host port.
    port->font = bounds.font;
    port->size = bounds.size;
    Measure(port, bounds);
    Graf::SetWorld(port, w[0], w[1], w[2], w[3]);
    Graf::SetWorld2(port, w2[0], w2[1], w2[2], w2[3]);
    // The clip still describes the old rectangle until it is set from the newly measured one.
    Graf::ClipToPixelRect(port);
    Graf::Unfocus(port, saved);
}

// Common path of MaximizeWind and RestoreWindSize. The window changes size first, because the
// layout and the erasing both depend on the new client area.
void ZoomAndLayOut(Graf::GrafPort* port, bool zoom) {
    Host::PortRecord* saved = nullptr;
    if (!Graf::Focus(port, saved)) {
        return;
    }
    Host::Rect r;
    ZoomWind(port, r, zoom);
    ANSITerm::TermRec* term = TerminalOf(port->window->hostWindow);
    // A terminal needs its layout renewed before the screen is cleared, and its scroll bars placed
    // last; any other window just has its new client rectangle erased.
    if (term != nullptr) {
        ANSITerm::LayoutTerminal(term);
        ANSITerm::ClearScreen(term);
        TerminalResized(term);
    } else {
        Host::EraseRectangle(r);
    }
    Graf::Unfocus(port, saved);
}

} // namespace

// The client area of the current window port in frame-client coordinates.
Host::Rect ClientInFrame(Host::PortRecord* hostPort) {
    Host::Rect r;
    GraphicsHeap::PortRect(hostPort, r);
    Host::Point topLeft = {r.left, r.top};
    Host::Point bottomRight = {r.right, r.bottom};
    Host::LocalToGlobal(topLeft);
    Host::LocalToGlobal(bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// Builds in the order record, clip region, port memory, host window. A failed step skips the later
// ones and leaves window null, so one cleanup block serves them all. The bounds may come back with
// their edges ordered even when opening fails.
Graf::GrafPort* OpenWind(std::int32_t titleAgain, WindowBounds& bounds, std::int32_t kind,
                         ConstCharArray title, bool inFront, bool closeBox, bool visible) {
    Buffer::Handle heap = GraphicsHeap::OpenGraphicsHeap();
    if (heap == nullptr) {
        return nullptr;
    }
    void* recordMemory = nullptr;
    Buffer::Allocate(heap, sizeof(WindRec), recordMemory);
    if (recordMemory == nullptr) {
        return nullptr;
    }
    auto* record = static_cast<WindRec*>(recordMemory);
    // Zeroing gives the fields not assigned below, such as zoomed, a defined start.
    std::memset(record, 0, sizeof *record);
    record->heap = heap;
    Host::RegionRecord* region = Host::NewRegion();
    void* portMemory = nullptr;
    // Port memory is requested only once the region exists, so portMemory being set below also
    // proves that there is a region.
    if (region != nullptr) {
        Buffer::Allocate(heap, sizeof(Graf::GrafPort), portMemory);
    }
    Host::WindowRecord* window = nullptr;
    LengthPrefixedString text;
    if (portMemory != nullptr && Strings::Length(title) > 0) {
        Normalise(bounds);
        Strings::ToLengthPrefixed(title, text);
        window =
            Host::NewDocWindow(nullptr, {bounds.left, bounds.top, bounds.right, bounds.bottom},
                               text, visible, kind, inFront ? Host::InFront : nullptr, closeBox, 0);
    }
    if (window == nullptr) {
        Release(heap, sizeof(Graf::GrafPort), portMemory);
        Host::DisposeRegion(region);
        Release(heap, sizeof(WindRec), recordMemory);
        return nullptr;
    }
    // A positive titleAgain sends the same title to the host a second time, after creation.
    if (titleAgain > 0) {
        Host::SetWindowTitle(window, text);
    }

    auto* port = static_cast<Graf::GrafPort*>(portMemory);
    std::memcpy(record->tag, WindTag, sizeof WindTag);
    record->hostWindow = window;
    record->rootPort = port;
    record->kind = kind;
    record->focusedPort = nullptr;
    record->markerScale = 1;
    // The colour calls below act on the current port, so the new window must be current before
    // them.
    Host::SetPort(window);
    record->foreColor = Graf::DefaultFore;
    record->backColor = Graf::DefaultBack;
    Host::SetForeColorRGB(record->foreColor);
    Host::SetBackColorRGB(record->backColor);
    // From here the host window leads back to its record, which TerminalOf and others read through
    // the owner value.
    Host::SetWindowOwnerValue(window, reinterpret_cast<std::uintptr_t>(record));

    std::memset(port, 0, sizeof *port);
    std::memcpy(port->tag, Graf::PortTag, sizeof Graf::PortTag);
    port->hostPort = window;
    port->clipRegion = region;
    port->window = record;
    record->depth = WindDepth(port);
    Measure(port, bounds);
    Graf::InitPortDefaults(port);
    // Set after InitPortDefaults so that the caller's font and size are the ones kept, and before
    // ResetPort so that it works with them.
    port->font = bounds.font;
    port->size = bounds.size;
    Graf::ResetPort(port);
    return port;
}

bool IsOpenWind(Graf::GrafPort* port) {
    // The tests run from left to right, so parent and window are read only after the port's tag
    // matches, and the window's tag only after its pointer is known to be set.
    return port != nullptr && std::memcmp(port->tag, Graf::PortTag, sizeof Graf::PortTag) == 0 &&
           port->parent == nullptr && port->window != nullptr &&
           std::memcmp(port->window->tag, WindTag, sizeof WindTag) == 0;
}

void CloseWind(Graf::GrafPort*& port) {
    if (port == nullptr || port->parent != nullptr || port->window == nullptr) {
        return;
    }
    // The heap and window handles are copied out first, because the record holding them is
    // released at the end.
    WindRec* record = port->window;
    Buffer::Handle heap = record->heap;
    Host::WindowRecord* window = record->hostWindow;
    Host::HideWindow(window);
    // The owner value is cleared before anything is released, so the host window no longer leads
    // to a record about to go.
    Host::SetWindowOwnerValue(window, 0);
    // One cleared character is enough to make the tag comparison in IsOpenWind fail.
    record->tag[0] = '\0';
    Graf::DisposePort(port);
    Host::DisposeWindow(window);
    // The root port's region and trace store go with it.
    Graf::FreePort(port);
    Release(heap, sizeof(WindRec), record);
    port = nullptr;
}

void GetWindBounds(Graf::GrafPort* port, WindowBounds& bounds) {
    ReadOrApplyBounds(port, bounds, false);
}

void SetWindBounds(Graf::GrafPort* port, WindowBounds& bounds) {
    ReadOrApplyBounds(port, bounds, true);
}

std::int32_t TitleBarHeight() {
    return 23;
}

// Each edge is first pulled inside the frame, then the minimum size is enforced. Edges are not
// swapped here: left 300, right 100 becomes 300 to 320. The font number is left alone.
void ClampWindBounds(WindowBounds& b) {
    if (b.size < 6) {
        b.size = 6;
    } else if (b.size > 48) {
        b.size = 48;
    }
    const Host::Rect& frame = Host::ScreenRect;
    const std::int32_t leftmost = frame.left + 1;
    const std::int32_t rightmost = frame.right - 1;
    const std::int32_t lowest = frame.bottom - 1;
    const std::int32_t topmost = frame.top;
    b.left = std::max(b.left, leftmost);
    b.right = std::min(b.right, rightmost);
    b.bottom = std::min(b.bottom, lowest);
    // A top that is too high moves 3 pixels below the limit, not onto it: with the frame's top at
    // 0, a top of 10 becomes 26, while 23 stays 23.
    if (b.top < topmost + TitleBarHeight()) {
        b.top = topmost + TitleBarHeight() + 3;
    }
    // Left is capped before right is widened, so the widening cannot push right past the frame:
    // with rightmost 799, a left of 790 becomes 779 and right at most 799. Top and bottom follow
    // the same order with 10.
    if (b.left > rightmost - 20) {
        b.left = rightmost - 20;
    }
    if (b.right < b.left + 20) {
        b.right = b.left + 20;
    }
    if (b.top > lowest - 10) {
        b.top = lowest - 10;
    }
    if (b.bottom < b.top + 10) {
        b.bottom = b.top + 10;
    }
}

void ClampBounds(WindowBounds& bounds) {
    ClampWindBounds(bounds);
}

void SetWindTitle(Graf::GrafPort* port, ConstCharArray title) {
    if (port == nullptr || Strings::Length(title) == 0) {
        return;
    }
    LengthPrefixedString text;
    Strings::ToLengthPrefixed(title, text);
    Host::SetWindowTitle(WindHost(port), text);
}

void SelectWind(Graf::GrafPort* port) {
    if (port == nullptr) {
        return;
    }
    Host::ShowWindowBehind(WindHost(port));
    Host::SelectWindow(WindHost(port));
    Host::RestoreFrontIfIconic();
}

void HideWind(Graf::GrafPort* port) {
    if (port != nullptr) {
        Host::HideWindow(WindHost(port));
    }
}

void ShowWind(Graf::GrafPort* port) {
    if (port != nullptr) {
        Host::ShowWindowBehind(WindHost(port));
    }
}

bool IsFrontWind(Graf::GrafPort* port) {
    return port != nullptr && !Application::InBackground &&
           Host::GetFrontWindow() == WindHost(port);
}

// Null is accepted, but any other port must have its window record set, as it is read without a
// test.
Host::WindowRecord* WindHost(Graf::GrafPort* port) {
    return port != nullptr ? port->window->hostWindow : nullptr;
}

std::int32_t WindDepth(Graf::GrafPort* port) {
    // The depth is the screen's, so it is the same for every port; the port only decides between
    // that value and 0.
    return port != nullptr ? Host::ScreenBitsPerPixel(0) : 0;
}

void EraseWind(Graf::GrafPort* port) {
    Graf::ErasePort(port);
}

void ValidateWind(Graf::GrafPort* port) {
    if (port == nullptr) {
        return;
    }
    Host::Rect r;
    GraphicsHeap::PortRect(port->hostPort, r);
    Host::ValidatePortRect(r);
}

void ZoomWind(Graf::GrafPort* port, Host::Rect& rect, bool zoom) {
    if (port == nullptr || port->window == nullptr) {
        return;
    }
    Host::WindowRecord* window = port->window->hostWindow;
    Host::ZoomWindow(window, zoom ? 1 : 0);
    // Read after the zoom, so the caller receives the new client rectangle rather than the old
    // one.
    GraphicsHeap::PortRect(window, rect);
    // The update region is that of the current port's window: make it this one.
    Host::SetPort(window);
    Host::InvalidatePortRect(rect);
}

void MaximizeWind(Graf::GrafPort* port) {
    ZoomAndLayOut(port, true);
}

void RestoreWindSize(Graf::GrafPort* port) {
    ZoomAndLayOut(port, false);
}

void Terminate() {}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the other modules are started, so an Init that leads back here returns instead of
    // recursing.
    initialised = true;
    Graf::Init();
    ANSITerm::Init();
    Buffer::Init();
    GraphicsSetup::Init();
    GraphicsHeap::Init();
    Application::Init();
    EditScroll::Init();
    Strings::Init();
}

} // namespace Wind
