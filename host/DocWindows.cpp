// Document windows as child windows of the frame.
#include "host/HostWindows.h"
#include <algorithm>

#include "host/HostEntry.h"
#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "host/PortRecord.h"
#include "host/WindowProcs.h"
#include "runtime/Strings.h"

namespace Host {

// Creates, stacks, moves and destroys document windows as children of the frame, each tied to a
// WindowRecord on the process heap. NewDocWindow allocates the record and DisposeWindow frees it,
// so pointers to it end there. Windows has no active window among children, so frontWindow records
// which document is in front; SelectWindow changes it, and hiding, minimising, sending back or
// disposing of the front window first looks for a successor. HostMoveFlag marks changes the host
// makes itself. The frame functions at the end place the outer window and record its size in
// ScreenRect.
bool HostMoveFlag = false;

namespace {

// Null when no document is selected. It must never outlive its record, which is why DisposeWindow
// settles it before freeing.
WindowRecord* frontWindow = nullptr;
// True while SelectWindow runs, so code reached by the messages it sends can ask
// SelectionInProgress.
bool selecting = false;

// The host-move flag set for the length of a scope, then put back as it was.
class HostMoveScope {
  public:
    // The old value is saved, not assumed false, so scopes can nest: MoveWindowTo called from
    // NewDocWindow leaves the flag up.
    explicit HostMoveScope(bool hostMade) : was(HostMoveFlag) { HostMoveFlag = hostMade; }
    ~HostMoveScope() { HostMoveFlag = was; }
    HostMoveScope(const HostMoveScope&) = delete;
    HostMoveScope& operator=(const HostMoveScope&) = delete;

  private:
    bool was;
};

// closeBox counts for kinds 4 and 16 alone: kind 8 has a system menu either way and the default
// has no caption to hold one. WS_CLIPSIBLINGS keeps overlapping documents from painting over each
// other.
DWORD StyleOfKind(std::int32_t windowKind, bool closeBox) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    switch (windowKind) {
    case 8:
        return style | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    case 4:
        return style | WS_CAPTION | WS_MINIMIZEBOX | (closeBox ? WS_SYSMENU : 0);
    case 16:
        return style | WS_CAPTION | (closeBox ? WS_SYSMENU : 0);
    default:
        return style | WS_DLGFRAME;
    }
}

void RenameSystemMenuItems(HWND hwnd) {
    // FALSE asks for this window's own copy of the menu, so other windows keep theirs. A window
    // without a system menu is passed over by the null test.
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (menu == nullptr) {
        return;
    }
    ModifyMenuA(menu, SC_CLOSE, MF_BYCOMMAND | MF_STRING, SC_CLOSE, "&Close\tCtrl+F4");
    // The task list item also gets a new command, SC_NEXTWINDOW, so choosing it moves between
    // documents.
    ModifyMenuA(menu, SC_TASKLIST, MF_BYCOMMAND | MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
}

} // namespace

// rect is the wanted client area in the frame's client coordinates, not the outer rectangle. The
// result is null when memory or the window cannot be had, and nothing is left allocated then.
WindowRecord* NewDocWindow(void*, const Rect& rect, LengthPrefixedString title, bool visible,
                           std::int32_t windowKind, WindowRecord* behind, bool closeBox,
                           std::uintptr_t ownerValue) {
    char text[256];
    Strings::FromLengthPrefixed(title, text);

    auto* record = static_cast<WindowRecord*>(
        HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(WindowRecord)));
    if (record == nullptr) {
        return nullptr;
    }
    record->kind = PortWindow;
    record->windowKind = windowKind;
    record->ownerValue = ownerValue;

    // Raised before creation because CreateWindowExA sends messages to the window procedure before
    // it returns.
    HostMoveFlag = true;
    // The record travels as the creation parameter. The window procedure has to store the handle
    // in it, since SizeWindowClient and MoveWindowTo below read record->window.
    HWND hwnd = CreateWindowExA(0, "Child Window", text, StyleOfKind(windowKind, closeBox),
                                rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                FrameHwnd(), nullptr, Instance(), record);
    if (hwnd == nullptr) {
        HostMoveFlag = false;
        HeapFree(GetProcessHeap(), 0, record);
        return nullptr;
    }
    // Creation took rect as the outer size. These two calls grow and shift the window until its
    // client area is rect; the size goes first, and the move then leaves it alone.
    SizeWindowClient(record, rect.right - rect.left, rect.bottom - rect.top, false);
    MoveWindowTo(record, rect.left, rect.top, false);
    RECT client;
    GetClientRect(hwnd, &client);
    record->portRect = {client.left, client.top, client.right, client.bottom};
    HostMoveFlag = true;

    // InFront is a marker, not a record, so it has to be tested before the last branch reads
    // behind->window. Null means behind all the others.
    if (behind == InFront) {
        SelectWindow(record);
    } else if (behind == nullptr) {
        SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else {
        SetWindowPos(hwnd, behind->window, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    RenameSystemMenuItems(hwnd);
    if (visible) {
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    }
    // The flag comes down after this call, so messages handled in it still find the flag up.
    DrainMessages();
    HostMoveFlag = false;
    return record;
}

// The order matters: the current port and front window let go of the record first, then the window
// is destroyed, and the memory goes last because messages sent during DestroyWindow may still lead
// to the record.
void DisposeWindow(WindowRecord* window) {
    if (window == nullptr) {
        return;
    }
    DropPending(window);
    if (CurrentPort == window) {
        SetPort(nullptr);
    }
    if (frontWindow == window) {
        SelectNextVisibleWindow();
        // The search can meet this same window when it is not topmost. SelectWindow then returns
        // at once because it is already the front, so the pointer is cleared here.
        if (frontWindow == window) {
            frontWindow = nullptr;
        }
    }
    DestroyWindow(window->window);
    CancelWindowEvents(window);
    HeapFree(GetProcessHeap(), 0, window);
}

void CloseDocWindow(WindowRecord* window) {
    DisposeWindow(window);
}

// Makes w the front document: shown, on top, focused and with an active caption. Selecting the
// present front is a no-op, so it does not raise that window again.
void SelectWindow(WindowRecord* w) {
    if (w == nullptr || w == frontWindow) {
        return;
    }
    HostMoveFlag = true;
    selecting = true;
    WindowRecord* old = frontWindow;
    if (old != nullptr && IsZoomed(old->window)) {
        // A maximised front is restored before the switch. The flag is lowered for this one call,
        // so the size change is not marked as the host's.
        HostMoveFlag = false;
        ShowWindow(old->window, SW_RESTORE);
        HostMoveFlag = true;
    }
    ShowWindow(w->window, SW_SHOW);
    SetWindowPos(w->window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (old != nullptr) {
        // Windows changes the caption colours of top-level windows by itself, not those of
        // children, so both captions are told by hand.
        SendMessageA(old->window, WM_NCACTIVATE, FALSE, 0);
    }
    SendMessageA(w->window, WM_NCACTIVATE, TRUE, 0);
    SetFocus(w->window);
    // Set after the messages above, so code they reach still gets the old window from
    // GetFrontWindow.
    frontWindow = w;
    selecting = false;
    HostMoveFlag = false;
}

// The topmost child is skipped, being taken as the window that is leaving. Hidden children and
// those without a record are passed over; with no candidate there is no front window.
void SelectNextVisibleWindow() {
    HWND top = GetWindow(FrameHwnd(), GW_CHILD);
    HWND w = top != nullptr ? GetWindow(top, GW_HWNDNEXT) : nullptr;
    for (; w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        WindowRecord* record = RecordOf(w);
        if (record != nullptr && IsWindowVisible(w)) {
            SelectWindow(record);
            return;
        }
    }
    frontWindow = nullptr;
}

namespace {

// Called before the window is hidden, minimised or lowered, while it is still topmost: the search
// skips the top child and would otherwise pass over a good successor.
void SelectNextIfFront(WindowRecord* window) {
    if (window == frontWindow) {
        SelectNextVisibleWindow();
    }
}

} // namespace

void HideWindow(WindowRecord* window) {
    if (window == nullptr) {
        return;
    }
    DrawPending();
    SelectNextIfFront(window);
    ShowWindow(window->window, SW_HIDE);
}

void MinimizeWindow(WindowRecord* window) {
    if (window == nullptr) {
        return;
    }
    SelectNextIfFront(window);
    ShowWindow(window->window, SW_SHOWMINNOACTIVE);
}

// A null behind sends the window to the bottom. If it was the front, another visible document is
// selected first.
void SendWindowBehind(WindowRecord* window, WindowRecord* behind) {
    if (window == nullptr) {
        return;
    }
    SelectNextIfFront(window);
    SetWindowPos(window->window, behind != nullptr ? behind->window : HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ShowWindowBehind(WindowRecord* window) {
    if (window != nullptr) {
        // A maximised window stays maximised; a minimised one is restored.
        ShowWindow(window->window, IsZoomed(window->window) ? SW_SHOWNA : SW_SHOWNOACTIVATE);
    }
}

// Changes the stacking and shows the window, but leaves frontWindow and the focus alone;
// SelectWindow is the call that moves those.
void RaiseWindow(WindowRecord* window) {
    if (window != nullptr) {
        SetWindowPos(window->window, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
}

void RestoreFrontIfIconic() {
    if (frontWindow == nullptr || !IsIconic(frontWindow->window)) {
        return;
    }
    // The flag is down for the restore, whatever the caller had set, and is put back on return.
    HostMoveScope hostMade(false);
    ShowWindow(frontWindow->window, SW_RESTORE);
}

void ZoomWindow(WindowRecord* window, std::int32_t part) {
    if (window == nullptr) {
        return;
    }
    SelectWindow(window);
    // Opened after SelectWindow, which ends by lowering the flag; opened earlier, it would be down
    // during ShowWindow.
    HostMoveScope hostMade(true);
    ShowWindow(window->window, part == 1 ? SW_MAXIMIZE : SW_SHOWNORMAL);
}

WindowRecord* GetFrontWindow() {
    return frontWindow;
}

bool SelectionInProgress() {
    return selecting;
}

// Does nothing unless the current port is a window. The area is queued for painting without
// erasing its background.
void InvalidatePortRect(const Rect& rect) {
    if (CurrentPort == nullptr || CurrentPort->kind != PortWindow) {
        return;
    }
    RECT r = {rect.left, rect.top, rect.right, rect.bottom};
    InvalidateRect(CurrentPort->window, &r, FALSE);
}

void ValidatePortRect(const Rect& rect) {
    if (CurrentPort == nullptr || CurrentPort->kind != PortWindow) {
        return;
    }
    RECT r = {rect.left, rect.top, rect.right, rect.bottom};
    ValidateRect(CurrentPort->window, &r);
}

void SetWindowTitle(WindowRecord* window, LengthPrefixedString title) {
    if (window != nullptr) {
        SetControlTitle(FromHwnd(window->window), title);
    }
}

void GetWindowTitle(WindowHandle window, LengthPrefixedString& title) {
    char text[256] = "";
    if (window != nullptr) {
        GetWindowTextA(ToHwnd(window), text, sizeof text);
    }
    Strings::ToLengthPrefixed(text, title);
}

void SetControlTitle(WindowHandle window, LengthPrefixedString title) {
    if (window == nullptr) {
        return;
    }
    char text[256];
    Strings::FromLengthPrefixed(title, text);
    SetWindowTextA(ToHwnd(window), text);
}

WindowHandle WindowHandleOf(const WindowRecord* window) {
    return window != nullptr ? FromHwnd(window->window) : nullptr;
}

bool WindowExists(const WindowRecord* window) {
    // Windows can reuse a handle, so a live one is not enough: it must also lead back to this same
    // record.
    return window != nullptr && window->window != nullptr && IsWindow(window->window) &&
           RecordOf(window->window) == window;
}

void SetWindowOwnerValue(WindowRecord* window, std::uintptr_t value) {
    if (window != nullptr) {
        window->ownerValue = value;
    }
}

std::uintptr_t GetWindowOwnerValue(const WindowRecord* window) {
    return window != nullptr ? window->ownerValue : 0;
}

// x and y place the client area's corner. If that lies 4 right of and 24 below the outer corner, a
// request for 100, 80 puts the outer corner at 96, 56.
void MoveWindowTo(WindowRecord* window, std::int32_t x, std::int32_t y, bool) {
    if (window == nullptr) {
        return;
    }
    HWND hwnd = window->window;
    RECT outer;
    GetWindowRect(hwnd, &outer);
    POINT client = {0, 0};
    ClientToScreen(hwnd, &client);
    HostMoveScope hostMade(true);
    SetWindowPos(hwnd, nullptr, x - (client.x - outer.left), y - (client.y - outer.top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SizeWindowClient(WindowRecord* window, std::int32_t width, std::int32_t height, bool repaint) {
    if (window == nullptr) {
        return;
    }
    HWND hwnd = window->window;
    RECT outer;
    RECT client;
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    // A client rectangle starts at 0, 0, so its right and bottom are its size. An outer width of
    // 308 around a client of 300 gives 8 extra, and a request for 400 sets 408.
    std::int32_t extraWidth = (outer.right - outer.left) - client.right;
    std::int32_t extraHeight = (outer.bottom - outer.top) - client.bottom;
    HostMoveScope hostMade(true);
    SetWindowPos(hwnd, nullptr, 0, 0, width + extraWidth, height + extraHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void CenterFrameWindow(std::int32_t width, std::int32_t height) {
    std::int32_t w = GetSystemMetrics(SM_CXSCREEN);
    std::int32_t h = GetSystemMetrics(SM_CYSCREEN);
    // Up to 95 percent of the screen is centred and anything larger is maximised. On 1920 by 1080
    // the limit is 1824 by 1026, and a frame of 1000 by 700 lands at 460, 190.
    if (width <= w - w / 20 && height <= h - h / 20) {
        ShowWindow(FrameHwnd(), SW_RESTORE);
        MoveWindow(FrameHwnd(), (w - width) / 2, (h - height) / 2, width, height, TRUE);
    } else {
        ShowWindow(FrameHwnd(), SW_MAXIMIZE);
    }
    RecordFrameSize();
}

void SetFrameMaximized(bool maximized) {
    ShowWindow(FrameHwnd(), maximized ? SW_MAXIMIZE : SW_SHOWNORMAL);
    RecordFrameSize();
}

namespace {

// A rectangle that lies on no monitor (one no longer there) moved onto the nearest monitor's
// work area, and cut to it when larger; any other as it is.
Rect OntoAMonitor(const Rect& r) {
    const RECT given = {r.left, r.top, r.right, r.bottom};
    // Overlapping a monitor by any amount is enough to leave the rectangle as given, even partly
    // off screen.
    if (MonitorFromRect(&given, MONITOR_DEFAULTTONULL) != nullptr) {
        return r;
    }
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(MonitorFromRect(&given, MONITOR_DEFAULTTONEAREST), &info)) {
        return r;
    }
    const RECT& work = info.rcWork;
    const Rect area = {static_cast<std::int32_t>(work.left), static_cast<std::int32_t>(work.top),
                       static_cast<std::int32_t>(work.right),
                       static_cast<std::int32_t>(work.bottom)};
    const std::int32_t width = std::min(r.right - r.left, area.right - area.left);
    const std::int32_t height = std::min(r.bottom - r.top, area.bottom - area.top);
    // The width was cut to the area first, so the upper bound cannot fall below the lower one, as
    // std::clamp requires. In an area from 0 to 1920, a width of 800 at 2500 moves to 1120.
    const std::int32_t left = std::clamp(r.left, area.left, area.right - width);
    const std::int32_t top = std::clamp(r.top, area.top, area.bottom - height);
    return {left, top, left + width, top + height};
}

} // namespace

void SetFrameRect(const Rect& rect) {
    Rect placed = rect;
    // An empty or reversed rectangle asks for the default place. On 1920 by 1080 that is 48, 27 to
    // 1872, 1026.
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        std::int32_t w = GetSystemMetrics(SM_CXSCREEN);
        std::int32_t h = GetSystemMetrics(SM_CYSCREEN);
        placed = {w / 40, h / 40, w - w / 40, h - 2 * (h / 40)};
    }
    placed = OntoAMonitor(placed);
    // Restored first, so that the move sets the normal size and the frame does not stay maximised
    // or minimised.
    if (IsZoomed(FrameHwnd()) || IsIconic(FrameHwnd())) {
        ShowWindow(FrameHwnd(), SW_RESTORE);
    }
    MoveWindow(FrameHwnd(), placed.left, placed.top, placed.right - placed.left,
               placed.bottom - placed.top, TRUE);
    RecordFrameSize();
}

void GetFrameRect(Rect& rect) {
    RECT r;
    GetWindowRect(FrameHwnd(), &r);
    rect = {r.left, r.top, r.right, r.bottom};
}

// normal is the restored rectangle even while the frame is maximised, so both can be saved and
// used again. If the placement cannot be read, the present rectangle stands in.
void GetFramePlacement(Rect& normal, bool& maximized) {
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(FrameHwnd(), &placement)) {
        GetFrameRect(normal);
        maximized = IsZoomed(FrameHwnd()) != 0;
        return;
    }
    // The placement is in work-area coordinates: moved by the work area's offset on its
    // monitor, it is in screen coordinates as SetFrameRect takes them.
    RECT r = placement.rcNormalPosition;
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(MonitorFromWindow(FrameHwnd(), MONITOR_DEFAULTTONEAREST), &info)) {
        // With a 40-pixel taskbar along the top, a stored top of 100 becomes 140.
        OffsetRect(&r, info.rcWork.left - info.rcMonitor.left,
                   info.rcWork.top - info.rcMonitor.top);
    }
    normal = {static_cast<std::int32_t>(r.left), static_cast<std::int32_t>(r.top),
              static_cast<std::int32_t>(r.right), static_cast<std::int32_t>(r.bottom)};
    maximized = IsZoomed(FrameHwnd()) != 0;
}

void RecordFrameSize() {
    RECT r;
    GetWindowRect(FrameHwnd(), &r);
    // Just the outer width and height are recorded; left and top of ScreenRect are left alone.
    ScreenRect.right = r.right - r.left;
    ScreenRect.bottom = r.bottom - r.top;
}

void BeginWindowUpdate(WindowRecord*) {}

void EndWindowUpdate(WindowRecord*) {}

void SetWindowHilite(WindowRecord*, bool) {}

void NoOpWindowCall(WindowRecord*) {}

void HideScrollControl(WindowHandle) {}

void ShowScrollControl(WindowHandle) {}

// Forgets the front window without destroying it or freeing its record.
void InitWindowState() {
    frontWindow = nullptr;
    selecting = false;
}

} // namespace Host
