// The editor's scroll bars.
#include "shell/EditScroll.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
bool HoldBars = true;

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

// What the bars of a terminal are to show.
struct Bars {
    const TermRec* term;
    bool vertical; // enabled, with a range (at most 255) and a value
    std::int32_t range, value;
    bool horizontal; // enabled, with the column count and the left column
    std::int32_t columns, column;
    bool tracking; // a thumb is tracked: only the values are set
    bool operator==(const Bars&) const = default;
};

// Per terminal with bars: what its controls were last given, and what they are to show once
// they can be seen. The controls are set only then (Host::HoldControls): the editor updates
// its bars after every view change, and under Wine each setting costs about as much as
// drawing a line. An update that wants what the controls have is dropped.
struct BarsOf {
    TermRec* term;
    Bars set;
    Bars wanted;
    bool pending;
};
std::vector<BarsOf> bars;

BarsOf* Find(const TermRec* term) {
    for (BarsOf& b : bars) {
        if (b.term == term) {
            return &b;
        }
    }
    return nullptr;
}

// The view the terminal shows: the editor's while it is the editor's terminal, else the
// stored one of the buffer it shows.
bool ViewOf(TermRec* term, Buffer::Handle& buffer, EditBuffers::EditPosition& view) {
    if (term == ShellGlobals::EditorTerminal) {
        buffer = EditBuffers::EditedBuffer;
        view = Editor;
        return true;
    }
    buffer = EditBuffers::BufferOfTerminal(term);
    if (buffer == nullptr) {
        return false;
    }
    EditBuffers::EditState state;
    EditBuffers::GetEditState(buffer, state);
    view = state.position;
    // A view never used starts at the top, over the terminal's rows.
    if (view.topLine < 1) {
        view.topLine = 1;
        view.leftColumn = 0;
        view.screenRows = term->rows;
    }
    return true;
}

// The bars for the view the terminal shows; the terminal's scroll scale follows the range.
Bars Wanted(TermRec* term) {
    Bars wanted = {term, false, 0, 0, false, 0, 0, Tracking};
    Buffer::Handle buffer = nullptr;
    EditBuffers::EditPosition view = {};
    if (!ViewOf(term, buffer, view)) {
        return wanted;
    }
    std::int32_t range = TextLines::LineCount(buffer) - view.screenRows;
    if (range > 0) {
        std::int32_t value = view.topLine;
        term->scrollScale = 1.0;
        if (range > StepLimit) {
            term->scrollScale = 256.0 / range;
            value = static_cast<std::int32_t>(std::lround(view.topLine * term->scrollScale));
            range = StepLimit;
        }
        wanted.vertical = true;
        wanted.range = range;
        wanted.value = value - 1;
    }
    if (term->hScrollBar != nullptr && term->columns < ColumnLimit) {
        wanted.horizontal = true;
        wanted.columns = term->columns;
        wanted.column = view.leftColumn;
    }
    return wanted;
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
void SetBar(Host::WindowHandle bar, bool enabled, std::int32_t max, std::int32_t value,
            bool tracking) {
    if (bar == nullptr) {
        return;
    }
    if (!enabled) {
        Host::EnableControl(bar, Disabled);
        return;
    }
    if (!tracking) {
        Host::SetScrollMax(bar, max);
    }
    Host::SetScrollValue(bar, value);
    if (!tracking) {
        Host::EnableControl(bar, Enabled);
    }
}

// The held bars given to their controls, in the order they were wanted; terminals disposed
// since are forgotten.
void Settle() {
    std::vector<BarsOf> now;
    for (BarsOf& b : bars) {
        if (!ANSITerm::IsTerminal(b.term) || b.term->vScrollBar == nullptr) {
            continue;
        }
        if (b.pending && !(b.wanted == b.set)) {
            SetBar(b.term->vScrollBar, b.wanted.vertical, b.wanted.range, b.wanted.value,
                   b.wanted.tracking);
            SetBar(b.term->hScrollBar, b.wanted.horizontal, b.wanted.columns, b.wanted.column,
                   b.wanted.tracking);
            b.set = b.wanted;
        }
        b.pending = false;
        now.push_back(b);
    }
    bars = now;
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

// The thumb's position of a hook's thumb part, or of a scroll event's modifiers.
std::int32_t ThumbPosition(std::int32_t word) {
    return static_cast<std::int16_t>(static_cast<std::uint32_t>(word) >> 16);
}

bool IsThumbTracked(std::int32_t part) {
    return (static_cast<std::uint32_t>(part) & 0x0FFFu) == Host::ScrollPartThumbTracked;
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
    // A record of a closed window may come back for the new terminal: its bars start afresh.
    Host::SettleControls();
    if (BarsOf* b = Find(term)) {
        *b = {term, {}, {}, false};
    } else {
        bars.push_back({term, {}, {}, false});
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

void UpdateScrollBars(TermRec* term, bool) {
    if (term == nullptr || term->vScrollBar == nullptr) {
        return;
    }
    const Bars wanted = Wanted(term);
    BarsOf* b = Find(term);
    if (b == nullptr) {
        b = &bars.emplace_back(BarsOf{term, {}, {}, false});
    }
    if (!b->pending && wanted == b->set) {
        return;
    }
    b->wanted = wanted;
    b->pending = true;
    Host::HoldControls(Settle);
    if (!HoldBars) {
        Host::SettleControls();
    }
}

void UpdateIfShown(TermRec* term) {
    if (term == nullptr || term->vScrollBar == nullptr || Application::InBackground) {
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
    const std::int32_t position = ThumbPosition(event.modifiers);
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

bool WheelEvent() {
    const Host::HostEventRecord& event = TerminalInput::HostEvent;
    Buffer::Handle buffer = nullptr;
    TermRec* term = nullptr;
    if (!EditBuffers::BufferOfHostWindow(event.window, buffer, term) ||
        term->vScrollBar == nullptr) {
        return false;
    }
    const auto lines = static_cast<std::int32_t>(std::clamp<std::intptr_t>(
        event.message * WheelLines, -TextLines::LineCount(buffer), TextLines::LineCount(buffer)));
    auto scroll = [lines] { EditView::ScrollTo(Editor.topLine - lines); };
    if (term == ShellGlobals::EditorTerminal) {
        scroll();
    } else {
        EditBuffers::WithBufferInView(buffer, scroll);
    }
    return true;
}

void VScrollHook(Host::WindowHandle control, std::int32_t part) {
    TermRec* term = EditorTerminalOf(control, true);
    if (term == nullptr) {
        return;
    }
    if (IsThumbTracked(part)) {
        // The view follows the dragged thumb; the host moves the thumb itself.
        Tracking = true;
        EditView::ScrollTo(
            static_cast<std::int32_t>((ThumbPosition(part) + 1) / term->scrollScale));
        Tracking = false;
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
    if (IsThumbTracked(part)) {
        Tracking = true;
        if (Editor.leftColumn != ThumbPosition(part)) {
            Editor.leftColumn = ThumbPosition(part);
            EditView::RedrawAll();
        }
        Tracking = false;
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
    bars.clear();
}

} // namespace EditScroll
