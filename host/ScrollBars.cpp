// Scroll-bar controls of document windows and the hooks their line and page clicks reach.
#include "host/HostEntry.h"
#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "host/PortRecord.h"
#include "host/WindowProcs.h"

namespace Host {

ScrollHook HScrollHook = nullptr;
ScrollHook VScrollHook = nullptr;

namespace {

bool IsHorizontalScrollBar(HWND control) {
    char name[16] = "";
    GetClassNameA(control, name, sizeof name);
    return lstrcmpiA(name, "ScrollBar") == 0 &&
           (GetWindowLongPtrA(control, GWL_STYLE) & SBS_VERT) == 0;
}

// The control's outer rectangle in its parent's client coordinates.
RECT PlaceInParent(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Under Wine a scroll-bar control repaints itself at once, outside any paint, when it is
// enabled or disabled and when its range is set while it is disabled or empty, and that repaint
// costs some milliseconds (more than typing a few thousand characters into the editor); the
// same change made with the control's redrawing off costs well under one, and the control's
// own paint, run at once, then shows the same pixels. Redrawing off validates the control, so
// it is invalidated whole before that paint.
template <typename Change>
void ChangeQuietly(HWND control, Change change) {
    SendMessageA(control, WM_SETREDRAW, FALSE, 0);
    change();
    SendMessageA(control, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

} // namespace

void InitScrollHooks() {
    HScrollHook = nullptr;
    VScrollHook = nullptr;
}

void SetScrollHooks(ScrollHook horizontal, ScrollHook vertical) {
    HScrollHook = horizontal;
    VScrollHook = vertical;
}

WindowHandle NewScrollBar(WindowRecord* window, const Rect& rect, LengthPrefixedString, bool,
                          std::int32_t value, std::int32_t min, std::int32_t max, std::int32_t,
                          std::intptr_t) {
    if (window == nullptr) {
        return nullptr;
    }
    std::int32_t width = rect.right - rect.left;
    std::int32_t height = rect.bottom - rect.top;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (height > width ? SBS_VERT : SBS_HORZ);
    HWND control = CreateWindowExA(0, "SCROLLBAR", "", style, rect.left, rect.top, width, height,
                                   window->window, nullptr, Instance(), nullptr);
    if (control == nullptr) {
        return nullptr;
    }
    SetScrollRange(control, SB_CTL, min, max, FALSE);
    SetScrollPos(control, SB_CTL, value, TRUE);
    DrainMessages();
    return FromHwnd(control);
}

void MoveControl(WindowHandle control, std::int32_t x, std::int32_t y) {
    SettleControls();
    if (control == nullptr) {
        return;
    }
    RECT r = PlaceInParent(ToHwnd(control));
    MoveWindow(ToHwnd(control), x, y, r.right - r.left, r.bottom - r.top, TRUE);
}

void SizeControl(WindowHandle control, std::int32_t width, std::int32_t height) {
    SettleControls();
    if (control == nullptr) {
        return;
    }
    RECT r = PlaceInParent(ToHwnd(control));
    MoveWindow(ToHwnd(control), r.left, r.top, width, height, TRUE);
}

// Every operation on a control settles the held settings first, so that it acts after them.
// An unchanged value or maximum is not set again, and a changed one is redrawn with the next
// paint rather than at once: the editor sets its bars after every change of its view, several
// times per key, and drawing the control each time cost more than drawing the text.
void SetScrollValue(WindowHandle control, std::int32_t value) {
    SettleControls();
    if (control != nullptr && GetScrollPos(ToHwnd(control), SB_CTL) != value) {
        SetScrollPos(ToHwnd(control), SB_CTL, value, FALSE);
        InvalidateRect(ToHwnd(control), nullptr, FALSE);
    }
}

void SetScrollMax(WindowHandle control, std::int32_t max) {
    SettleControls();
    if (control == nullptr) {
        return;
    }
    int low = 0;
    int high = 0;
    GetScrollRange(ToHwnd(control), SB_CTL, &low, &high);
    if (high == max) {
        return;
    }
    HWND bar = ToHwnd(control);
    if (IsWindowEnabled(bar) && low < high && low < max) {
        SetScrollRange(bar, SB_CTL, low, max, FALSE);
        InvalidateRect(bar, nullptr, FALSE);
    } else {
        ChangeQuietly(bar, [bar, low, max] { SetScrollRange(bar, SB_CTL, low, max, FALSE); });
    }
}

void EnableControl(WindowHandle control, std::int32_t hilite) {
    SettleControls();
    if (control == nullptr) {
        return;
    }
    if (hilite != 0 && hilite != 255) {
        return;
    }
    HWND bar = ToHwnd(control);
    const BOOL enable = hilite == 0 ? TRUE : FALSE;
    if ((IsWindowEnabled(bar) != FALSE) != (enable != FALSE)) {
        ChangeQuietly(bar, [bar, enable] { EnableWindow(bar, enable); });
    }
}

std::int32_t ScrollBarWidth() {
    return GetSystemMetrics(SM_CYHSCROLL);
}

WindowRecord* ControlOwnerWindow(WindowHandle control) {
    if (control == nullptr) {
        return nullptr;
    }
    HWND parent = GetParent(ToHwnd(control));
    return parent != nullptr ? RecordOf(parent) : nullptr;
}

void RedrawControls(WindowRecord* window) {
    SettleControls();
    if (window == nullptr) {
        return;
    }
    for (HWND c = GetWindow(window->window, GW_CHILD); c != nullptr;
         c = GetWindow(c, GW_HWNDNEXT)) {
        RECT outer;
        GetWindowRect(c, &outer);
        HRGN region = CreateRectRgnIndirect(&outer);
        if (IsHorizontalScrollBar(c) && CurrentPort != nullptr && CurrentPort->dc != nullptr) {
            RECT placed = PlaceInParent(c);
            ApplyPen();
            MoveToEx(CurrentPort->dc, 0, placed.top, nullptr);
            LineTo(CurrentPort->dc, placed.left, placed.top);
        }
        SendMessageA(c, WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
        DeleteObject(region);
        InvalidateRect(c, nullptr, TRUE);
        UpdateWindow(c);
    }
}

} // namespace Host
