// The editor's scroll bars.
#include "shell/EditScroll.h"

#include <algorithm>
#include <cmath>

#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostWindows.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "shell/ShellGlobals.h"
#include "toolkit/Application.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace EditScroll {

std::int32_t BarWidth = 0;
bool Tracking = false;
ANSITerm::TermRec* ScrollTerminal = nullptr;

namespace {

using ANSITerm::TermRec;
using EditBuffers::Editor;

bool initialised = false;

// Part codes of the host's scroll events and hooks.
constexpr std::int32_t PartLineUp = 20;
constexpr std::int32_t PartLineDown = 21;
constexpr std::int32_t PartPageUp = 22;
constexpr std::int32_t PartPageDown = 23;
constexpr std::int32_t PartThumbReleased = 129;
constexpr std::int32_t PartEndOfScrolling = 130;

// The vertical range above which the bar counts in steps of 256 / range lines.
constexpr std::int32_t StepLimit = 255;
// From this many columns on the horizontal bar is disabled.
constexpr std::int32_t ColumnLimit = 254;

constexpr std::int32_t Enabled = 0;
constexpr std::int32_t Disabled = 255;

// What the bars of a terminal are to show. The last one set is kept, and an update that would
// set the same again is skipped: the editor updates after every view change, several times
// per key, and each setting asks the controls for their state and may redraw them.
struct Bars {
    const TermRec* term;
    bool vertical; // enabled, with a range (at most 255) and a value
    std::int32_t range, value;
    bool horizontal; // enabled, with the column count and the left column
    std::int32_t columns, column;
    bool tracking;
    bool operator==(const Bars&) const = default;
};
Bars shown = {};

// The bars for the edited buffer's view; the terminal's scroll scale follows the range.
Bars Wanted(TermRec* term) {
    Bars bars = {term, false, 0, 0, false, 0, 0, Tracking};
    std::int32_t range = TextLines::LineCount(EditBuffers::EditedBuffer) - Editor.screenRows;
    if (range > 0) {
        std::int32_t value = Editor.topLine;
        term->scrollScale = 1.0;
        if (range > StepLimit) {
            term->scrollScale = 256.0 / range;
            value = static_cast<std::int32_t>(std::lround(Editor.topLine * term->scrollScale));
            range = StepLimit;
        }
        bars.vertical = true;
        bars.range = range;
        bars.value = value - 1;
    }
    if (term->hScrollBar != nullptr && term->columns < ColumnLimit) {
        bars.horizontal = true;
        bars.columns = term->columns;
        bars.column = Editor.leftColumn;
    }
    return bars;
}

Host::Rect PortRect(const TermRec* term) {
    Host::Rect r = {0, 0, 0, 0};
    Host::GetPortBounds(term->grafPort->hostPort, r);
    return r;
}

// The bars' rectangles in the window's client coordinates.
Host::Rect VerticalRect(const Host::Rect& port) {
    return {port.right - BarWidth + 1, port.top - 1, port.right + 1, port.bottom - BarWidth + 2};
}

Host::Rect HorizontalRect(const Host::Rect& port) {
    return {HScrollBarLeft(port), port.bottom - BarWidth + 1, port.right - BarWidth + 2,
            port.bottom + 1};
}

// The terminal's port focused with its clip opened to the whole window, for the bars.
bool OpenClip(TermRec* term, Host::PortRecord*& saved) {
    if (!Graf::Focus(term->grafPort, saved)) {
        return false;
    }
    Host::ClipRect(PortRect(term));
    return true;
}

// The clip back at the text rectangle; the next focus applies the port's own clip again.
void CloseClip(TermRec* term, Host::PortRecord*& saved) {
    Host::ClipRect(term->textRect);
    term->grafPort->window->focusedPort = nullptr;
    Graf::Unfocus(term->grafPort, saved);
}

void Place(Host::WindowHandle bar, const Host::Rect& r) {
    if (bar == nullptr) {
        return;
    }
    Host::HideScrollControl(bar);
    Host::MoveControl(bar, r.left, r.top);
    Host::SizeControl(bar, r.right - r.left, r.bottom - r.top);
    Host::ShowScrollControl(bar);
}

// One bar: disabled, or its range set first (a value beyond the old range would be pinned to
// it), then its value; while a thumb is tracked only the value.
void SetBar(Host::WindowHandle bar, bool enabled, std::int32_t max, std::int32_t value) {
    if (bar == nullptr) {
        return;
    }
    if (!enabled) {
        Host::EnableControl(bar, Disabled);
        return;
    }
    if (!Tracking) {
        Host::SetScrollMax(bar, max);
    }
    Host::SetScrollValue(bar, value);
    if (!Tracking) {
        Host::EnableControl(bar, Enabled);
    }
}

// The editor terminal when the control is its bar of that direction (the cached terminal
// first, else the one that owns the control's window); NIL otherwise, which clears the cache.
TermRec* EditorTerminalOf(Host::WindowHandle control, bool vertical) {
    TermRec* term = nullptr;
    if (ANSITerm::IsTerminal(ScrollTerminal) &&
        (vertical ? ScrollTerminal->vScrollBar : ScrollTerminal->hScrollBar) == control) {
        term = ScrollTerminal;
    } else if (Host::WindowRecord* window = Host::ControlOwnerWindow(control)) {
        term = reinterpret_cast<TermRec*>(Host::GetWindowOwnerValue(window));
    }
    ScrollTerminal = term != nullptr && term == ShellGlobals::EditorTerminal ? term : nullptr;
    return ScrollTerminal;
}

} // namespace

std::int32_t HScrollBarLeft(const Host::Rect& rect) {
    const std::int32_t w = BarWidth;
    const std::int32_t free = rect.right - rect.left - w + 2;
    const std::int32_t width = std::min(std::max(free / 4, 4 * w - 4), free);
    return rect.left + free - width;
}

void CreateScrollBars(TermRec* term) {
    if (term == nullptr || term->hostWindow == nullptr || term->grafPort == nullptr) {
        return;
    }
    Host::PortRecord* saved = nullptr;
    if (!OpenClip(term, saved)) {
        return;
    }
    const Host::Rect port = PortRect(term);
    LengthPrefixedString untitled;
    Strings::ToLengthPrefixed("", untitled);
    term->vScrollBar =
        Host::NewScrollBar(term->hostWindow, VerticalRect(port), untitled, true, 0, 0, 0, 16, 0);
    term->hScrollBar =
        Host::NewScrollBar(term->hostWindow, HorizontalRect(port), untitled, true, 0, 0, 0, 16, 0);
    // A record of a closed window may come back for the new terminal.
    if (shown.term == term) {
        shown = {};
    }
    CloseClip(term, saved);
}

void PlaceScrollBars(TermRec* term) {
    if (term == nullptr || term->grafPort == nullptr) {
        return;
    }
    const Host::Rect port = PortRect(term);
    Place(term->vScrollBar, VerticalRect(port));
    Place(term->hScrollBar, HorizontalRect(port));
}

void ShowScrollBars(TermRec* term, bool show) {
    if (term == nullptr || term->vScrollBar == nullptr) {
        return;
    }
    if (show && !Application::InBackground) {
        Host::ShowScrollControl(term->vScrollBar);
        Host::ShowScrollControl(term->hScrollBar);
    } else {
        Host::HideScrollControl(term->vScrollBar);
        Host::HideScrollControl(term->hScrollBar);
    }
}

void UpdateScrollBars(TermRec* term, bool front) {
    if (term == nullptr || term->vScrollBar == nullptr) {
        return;
    }
    const Bars bars = Wanted(term);
    if (bars == shown) {
        return;
    }
    shown = bars;
    Host::PortRecord* saved = nullptr;
    const bool clipped = front && OpenClip(term, saved);
    SetBar(term->vScrollBar, bars.vertical, bars.range, bars.value);
    SetBar(term->hScrollBar, bars.horizontal, bars.columns, bars.column);
    if (clipped) {
        CloseClip(term, saved);
    }
}

void UpdateIfShown(TermRec* term) {
    // Most view changes leave the bars as they are: that is settled before the front window is
    // asked for.
    if (term == nullptr || term->vScrollBar == nullptr || Application::InBackground ||
        Wanted(term) == shown) {
        return;
    }
    UpdateScrollBars(term, Host::GetFrontWindow() == term->hostWindow);
}

bool ScrollEvent(TermRec* term) {
    const Host::HostEventRecord& event = TerminalInput::HostEvent;
    if (term == nullptr) {
        return false;
    }
    const bool vertical = event.subCode == Host::SubCodeVerticalScroll;
    Host::WindowHandle bar = vertical ? term->vScrollBar : term->hScrollBar;
    if (bar == nullptr || event.message != reinterpret_cast<std::intptr_t>(bar)) {
        return false;
    }
    const auto word = static_cast<std::uint32_t>(event.modifiers);
    const std::int32_t part = static_cast<std::int32_t>(word & 0x0FFFu);
    const std::int32_t position = static_cast<std::int16_t>(word >> 16);
    Tracking = true;
    if (part == PartThumbReleased && vertical) {
        EditView::ScrollTo(static_cast<std::int32_t>((position + 1) / term->scrollScale));
    } else if (part == PartThumbReleased) {
        Editor.leftColumn = position;
        EditView::RedrawAll();
    }
    Tracking = false;
    if (part == PartEndOfScrolling) {
        UpdateIfShown(term);
    }
    EditView::ViewScrolled = true;
    return true;
}

void VScrollHook(Host::WindowHandle control, std::int32_t part) {
    if (EditorTerminalOf(control, true) == nullptr) {
        return;
    }
    switch (part) {
    case PartLineUp:
        EditView::ScrollByKey(TerminalInput::KeyUp);
        break;
    case PartLineDown:
        EditView::ScrollByKey(TerminalInput::KeyDown);
        break;
    case PartPageUp:
        EditView::ScrollByKey(TerminalInput::KeyPageUp);
        break;
    case PartPageDown:
        EditView::ScrollByKey(TerminalInput::KeyPageDown);
        break;
    default:
        break;
    }
}

void HScrollHook(Host::WindowHandle control, std::int32_t part) {
    TermRec* term = EditorTerminalOf(control, false);
    if (term == nullptr) {
        return;
    }
    std::int32_t step = 0;
    switch (part) {
    case PartLineUp:
        step = 1;
        break;
    case PartLineDown:
        step = -1;
        break;
    case PartPageUp:
        step = term->columns / 2;
        break;
    case PartPageDown:
        step = -(term->columns / 2);
        break;
    default:
        return;
    }
    if (step > 0) {
        step = std::min(step, Editor.leftColumn);
    }
    Editor.leftColumn -= step;
    EditView::RedrawAll();
}

void InstallScrollHooks() {
    Host::SetScrollHooks(HScrollHook, VScrollHook);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    GraphicsSetup::Init();
    BarWidth = Host::ScrollBarWidth();
    Tracking = false;
    ScrollTerminal = nullptr;
    shown = {};
}

} // namespace EditScroll
