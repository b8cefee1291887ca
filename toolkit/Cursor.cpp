// The mouse cursor's shape, the button state and the mouse in world coordinates.
#include "toolkit/Cursor.h"

#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "host/HostSystem.h"
#include "runtime/Clock.h"
#include "toolkit/Graf.h"
#include "toolkit/TerminalInput.h"

namespace Cursor {

bool HelpMode = false;

namespace {

bool initialised = false;

// Host cursor shapes.
constexpr std::int32_t ArrowShape = 0;
constexpr std::int32_t FallbackShape = 1;
constexpr std::int32_t IBeamShape = 2;
constexpr std::int32_t HelpShape = 6;
// Control frames map onto consecutive shapes from here: 5003 gives 7 and 5006 gives 10.
constexpr std::int32_t FirstCtrlShape = 7;

// Frame counters: the shape shown is a fixed function of each.
constexpr std::int32_t FirstCtrlFrame = 5003;
constexpr std::int32_t LastCtrlFrame = 5006;
constexpr std::int32_t FirstBusyBFrame = 4000;
constexpr std::int32_t LastBusyBFrame = 4007;
// Subtracted from the frame to get the shape: 4000 - 3989 = 11 for the first, 4007 - 3989 = 18 for
// the last.
constexpr std::int32_t BusyBShapeOffset = 3989;
constexpr std::int32_t FirstBusyAFrame = 3000;
constexpr std::int32_t LastBusyAFrame = 3006;
// Works like the offset above: 3000 - 2981 = 19 and 3006 - 2981 = 25.
constexpr std::int32_t BusyAShapeOffset = 2981;

constexpr double FrameTime = 1.0;
constexpr double LastBusyAFrameTime = 0.1;
constexpr double CtrlFrameTime = 0.5;

// Virtual keys read through the host.
constexpr std::int32_t RightButtonKey = 0x02;
constexpr std::int32_t ShiftKey = 0x10;
constexpr std::int32_t ControlKey = 0x11;
constexpr std::int32_t CapsLockKey = 0x14;

std::int32_t kind = ArrowKind;
std::int32_t ctrlFrame = FirstCtrlFrame;
std::int32_t busyBFrame = FirstBusyBFrame;
std::int32_t busyAFrame = FirstBusyAFrame;
// Clock times at which the busy cursor showing and the control-animated cursor may advance.
double nextFrame = 0.0;
// Separate from nextFrame, which both busy cursors share, so the two animations do not delay each
// other.
double nextCtrlFrame = 0.0;

// Changes only the stored state; the host keeps its shape until one of the cursor procedures is
// called.
void SetDefaults() {
    ctrlFrame = FirstCtrlFrame;
    busyBFrame = FirstBusyBFrame;
    busyAFrame = FirstBusyAFrame;
    nextFrame = 0.0;
    nextCtrlFrame = 0.0;
    kind = ArrowKind;
}

// The port the mouse is read in: an offscreen port reads in its parent.
Graf::GrafPort* MousePort(Graf::GrafPort* port) {
    if (port != nullptr && port->offscreen) {
        // The parent may be null, so callers test the result and not just their own argument.
        return port->parent;
    }
    return port;
}

// A point of the port's window, as a world point; TRUE strictly inside the pixel rectangle.
bool PointInWorld(Graf::GrafPort* port, Host::Point p, double& x, double& y) {
    // x and y are set even for a point outside. The edges themselves count as outside: with left
    // 10 and right 20, p.x must be 11 to 19.
    Graf::PixelToWorld(port, p.x, p.y, x, y);
    return port->left < p.x && p.x < port->right && port->top < p.y && p.y < port->bottom;
}

} // namespace

std::int32_t CursorKind() {
    return kind;
}

void SetCursorKind(std::int32_t k) {
    switch (k) {
    // Going through the cursor procedures keeps their timing: choosing busy A while it already
    // shows only advances it when its frame is due.
    case BusyAKind:
        BusyA();
        break;
    case BusyBKind:
        BusyB();
        break;
    case IBeamKind:
        IBeam();
        break;
    case CtrlKind:
        CtrlAnimated();
        break;
    default:
        Arrow();
        break;
    }
}

void Arrow() {
    kind = ArrowKind;
    Host::SetCursorShape(HelpMode ? HelpShape : ArrowShape);
}

void IBeam() {
    Host::SetCursorShape(IBeamShape);
    kind = IBeamKind;
}

void BusyA() {
    const double now = Clock::Now();
    if (kind == BusyAKind) {
        // Too early for the next frame. Callers may therefore call this as often as they like from
        // a long loop.
        if (now < nextFrame) {
            return;
        }
        busyAFrame = busyAFrame >= LastBusyAFrame ? FirstBusyAFrame : busyAFrame + 1;
    } else {
        // nextFrame is not consulted here, so a change from another kind shows at once.
        busyAFrame = FirstBusyAFrame;
    }
    Host::SetCursorShape(busyAFrame - BusyAShapeOffset);
    kind = BusyAKind;
    // The time belongs to the frame just shown: 3006 stays 0.1, the others 1.0.
    nextFrame = now + (busyAFrame == LastBusyAFrame ? LastBusyAFrameTime : FrameTime);
}

void BusyB() {
    const double now = Clock::Now();
    // The time is tested before the kind, so busy B can advance even when coming from another
    // cursor. If the time is not up, another kind falls through to show the current frame and
    // starts a new full second.
    if (now >= nextFrame) {
        busyBFrame = busyBFrame >= LastBusyBFrame ? FirstBusyBFrame : busyBFrame + 1;
    } else if (kind == BusyBKind) {
        return;
    }
    Host::SetCursorShape(busyBFrame - BusyBShapeOffset);
    kind = BusyBKind;
    nextFrame = now + FrameTime;
}

void AnimateBusy() {
    if (kind == BusyBKind) {
        BusyB();
    } else {
        BusyA();
    }
}

void CtrlAnimated() {
    const double now = Clock::Now();
    // Without Control the frame stands still, but the shape is still set below, so the cursor
    // changes to this kind either way.
    if (Host::KeyIsDown(ControlKey) && now > nextCtrlFrame) {
        nextCtrlFrame = now + CtrlFrameTime;
        ctrlFrame = ctrlFrame >= LastCtrlFrame ? FirstCtrlFrame : ctrlFrame + 1;
    }
    const bool known = ctrlFrame >= FirstCtrlFrame && ctrlFrame <= LastCtrlFrame;
    // For example, frame 5004 gives 5004 - 5003 + 7 = 8.
    Host::SetCursorShape(known ? ctrlFrame - FirstCtrlFrame + FirstCtrlShape : FallbackShape);
    kind = CtrlKind;
}

void SetHelpMode(bool on) {
    if (on == HelpMode) {
        return;
    }
    HelpMode = on;
    // Other kinds keep their shape; the new mode then shows at the next call of Arrow.
    if (kind == ArrowKind) {
        Arrow();
    }
}

void ResetCursors() {
    SetDefaults();
    // Must follow SetDefaults, which records the arrow kind without telling the host. HelpMode is
    // not reset, so this may show the help shape.
    Arrow();
}

void ShowCursor() {
    Host::ShowCursorShape();
}

void HideCursor() {
    Host::HideCursorShape();
}

bool Button() {
    return Host::PumpOneMessage();
}

void WaitMouseUp() {
    // The body is empty because Button itself takes the messages that change the button state.
    while (Button()) {
    }
}

bool GetMouseWorld(Graf::GrafPort* port, double& x, double& y, std::int32_t& modifiers) {
    modifiers = 0;
    port = MousePort(port);
    // x and y are left unchanged in this case.
    if (port == nullptr) {
        return false;
    }
    Host::PortRecord* saved = nullptr;
    Host::GetPort(saved);
    // The host reads the mouse relative to the current port, so the port is switched for the
    // reading and the caller's port is put back before returning.
    Host::SetPort(port->hostPort);
    Host::Point p = {0, 0};
    Host::GetMousePoint(p);
    const bool inside = PointInWorld(port, p, x, y);
    Host::SetPort(saved);
    if (Host::ButtonDown) {
        if (Host::KeyIsDown(ShiftKey)) {
            modifiers |= 2;
        }
        if (Host::KeyIsDown(CapsLockKey)) {
            modifiers |= 4;
        }
        if (Host::KeyIsDown(ControlKey)) {
            modifiers |= 16;
        }
        if (Host::KeyIsDown(RightButtonKey)) {
            modifiers |= 8;
        }
        // The value 1 means a plain press and is never combined with other bits: shift with
        // control gives 2 + 16 = 18.
        if (modifiers == 0) {
            modifiers = 1;
        }
    }
    return inside;
}

bool GetEventMouseWorld(Graf::GrafPort* port, double& x, double& y, std::int32_t& modifiers) {
    modifiers = 0;
    port = MousePort(port);
    const Host::HostEventRecord& event = TerminalInput::HostEvent;
    // Tested before the port is switched, so this exit has nothing to restore and leaves x and y
    // unchanged.
    if (port == nullptr || event.what != Host::EventKindMouseDown) {
        return false;
    }
    Host::PortRecord* saved = nullptr;
    Host::GetPort(saved);
    Host::SetPort(port->hostPort);
    Host::Point p = {event.x, event.y};
    // The event holds a global position; the conversion uses the current port, so it must come
    // after SetPort.
    Host::GlobalToLocal(p);
    const bool inside = PointInWorld(port, p, x, y);
    Host::SetPort(saved);
    const std::int32_t word = event.modifiers;
    if ((word & Host::ModifierAlt) != 0) {
        modifiers |= 32;
    }
    if ((word & Host::ModifierShift) != 0) {
        modifiers |= 2;
    }
    if ((word & Host::ModifierCapsLock) != 0) {
        modifiers |= 4;
    }
    // Bit 8 comes from a modifier key here, whereas GetMouseWorld sets it for the right button;
    // callers sharing code between the two must allow for that.
    if ((word & Host::ModifierWindows) != 0) {
        modifiers |= 8;
    }
    if ((word & Host::ModifierControl) != 0) {
        modifiers |= 16;
    }
    if (modifiers == 0) {
        modifiers = 1;
    }
    return inside;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Clock::Init();
    Graf::Init();
    TerminalInput::Init();
    SetDefaults();
    // SetDefaults leaves the help mode alone, so it is cleared here. No shape is sent to the host
    // during Init.
    HelpMode = false;
}

} // namespace Cursor
