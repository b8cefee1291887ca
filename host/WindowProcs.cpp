// The window procedures of the frame and of document windows: Windows messages become host
// events in the ring.
#include "host/WindowProcs.h"

#include <shellapi.h>

#include "host/HostEntry.h"
#include "host/HostEvents.h"
#include "host/HostMenus.h"
#include "host/HostPorts.h"
#include "host/HostSystem.h"
#include "host/HostWindows.h"
#include "host/MenuState.h"
#include "host/PortRecord.h"
#include "runtime/Strings.h"
#include "toolkit/EventLoop.h"

namespace Host {

// Turns the messages that Windows sends to the frame and the document windows into host events for
// the program's loop. FrameWindowProc serves the frame and ChildWindowProc the document windows,
// whose records hang on the window's user data from WM_CREATE on. Most handlers take one path:
// Build clears the shared event `built` and fills its common fields, the handler adds its own, and
// PostBuilt posts it, with nothing in between that could build another event. Painting and hooked
// scrolling are tried at once instead of waiting in the ring. Handlers that leave their switch by
// `break` go on to Windows' default handling.
std::int32_t LastPopUpChoice = 0;

WindowRecord* RecordOf(HWND hwnd) {
    // Null until WM_CREATE has stored the record. Windows sends a few messages before that one, so
    // handlers for those must not need a record.
    return reinterpret_cast<WindowRecord*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

namespace {

constexpr UINT_PTR NullEventTimer = 1;
// In milliseconds: about 18 null events a second at most.
constexpr UINT NullEventInterval = 55;

// Every event is built here, cleared first; its sub-code tells which event was built last.
HostEventRecord built = {};
bool paletteChanged = false;

// Wheel turns short of a whole notch (a fine-grained wheel sends fractions of WHEEL_DELTA),
// kept for the window they were turned over until they add up to one.
WindowRecord* wheelWindow = nullptr;
// Smaller than WHEEL_DELTA in size after each call of Wheel; its sign is the direction of the
// turn.
std::int32_t wheelRest = 0;

HostEventRecord& Build(std::int32_t what, WindowRecord* window, std::int32_t subCode) {
    // Clearing everything keeps fields of the previous event from leaking into this one. `when` is
    // the time of the message being handled, not the time of this call.
    built = {};
    built.what = what;
    built.when = static_cast<std::uint32_t>(GetMessageTime());
    built.window = window;
    built.subCode = subCode;
    return built;
}

void PostBuilt() {
    PostEvent(built);
}

void PostWindowEvent(WindowRecord* window, std::int32_t subCode) {
    Build(EventKindWindow, window, subCode);
    PostBuilt();
}

// A point of the window's client area in frame-client coordinates.
POINT ToFrameClient(HWND hwnd, LPARAM lParam) {
    // The casts to 16 signed bits keep negative coordinates, which occur when the captured mouse
    // leaves the window: 0xFFFB is -5, not 65531.
    POINT p = {static_cast<std::int16_t>(LOWORD(lParam)),
               static_cast<std::int16_t>(HIWORD(lParam))};
    MapWindowPoints(hwnd, FrameHwnd(), &p, 1);
    return p;
}

void AppendDroppedFile(HDROP drop) {
    // The index 0xFFFFFFFF asks for the number of files. A drop of several files is refused as a
    // whole.
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    if (count != 1) {
        HostMessageBox(FrameHwnd(), "One file at a time, please.", MB_OK);
        return;
    }
    char path[260] = "";
    DragQueryFileA(drop, 0, path, sizeof path);
    // Successive drops build a list of quoted names: a.txt and then b.txt give "a.txt", "b.txt".
    if (CommandLineBuffer[0] == '\0') {
        Strings::Assign(CommandLineBuffer, "\"");
    } else {
        Strings::Append(CommandLineBuffer, ", \"");
    }
    Strings::Append(CommandLineBuffer, path);
    Strings::Append(CommandLineBuffer, "\"");
}

void Paint(HWND hwnd, WindowRecord* record) {
    RECT update;
    // No event when nothing needs painting. FALSE leaves the background unerased, and asking does
    // not mark the area as painted.
    if (record == nullptr || !GetUpdateRect(hwnd, &update, FALSE)) {
        return;
    }
    Build(EventKindUpdate, record, 0);
    built.message = reinterpret_cast<std::intptr_t>(record);
    // Copied because HostUpdate may cause other events to be built in `built`. The copy is posted
    // only when HostUpdate did not take the update.
    HostEventRecord event = built;
    if (!EventLoop::HostUpdate(record)) {
        PostEvent(event);
    }
    // A paint is a look at the window: inside another loop's modal wait (the file dialogs'),
    // what the window holds must reach the screen now, not when the program's loop reads next.
    DrawPending();
}

void LimitMaximisedSize(MINMAXINFO& info) {
    if (PlatformId == 1) {
        return;
    }
    // Two menu heights and 2 pixels are kept free below the frame's height: with menus 20 high, t
    // is 42 and a frame of 800 by 600 allows 800 by 558.
    std::int32_t t = 2 * GetSystemMetrics(SM_CYMENU) + 2;
    RECT frame;
    GetWindowRect(FrameHwnd(), &frame);
    std::int32_t w = frame.right - frame.left;
    std::int32_t h = frame.bottom - frame.top;
    // If either dimension is too large for the frame, both are replaced; otherwise Windows' own
    // limits stand.
    if (w < info.ptMaxSize.x || h < info.ptMaxSize.y + t) {
        info.ptMaxSize.x = w;
        info.ptMaxSize.y = h - t;
    }
}

// While a front window of a kind with bit 16 is in front, only SelectWindow may raise others.
void KeepModalFront(HWND hwnd, WINDOWPOS& position) {
    WindowRecord* front = GetFrontWindow();
    if (!SelectionInProgress() && front != nullptr && front->window != hwnd &&
        (front->windowKind & 16) != 0) {
        // Drops only the change of order; a move or resize in the same request still takes place.
        position.flags |= SWP_NOZORDER;
    }
}

LRESULT Scroll(HWND hwnd, WindowRecord* record, UINT message, WPARAM wParam, LPARAM lParam) {
    std::int32_t code = LOWORD(wParam);
    ScrollHook hook = message == WM_HSCROLL ? HScrollHook : VScrollHook;
    // Codes 0 to 3, a line or a page either way, become parts 20 to 23, so page down is 23. A
    // tracked thumb carries its position in the upper 16 bits instead; other codes give 0 and
    // never reach the hook.
    std::int32_t part = code >= 0 && code <= 3 ? 20 + code : 0;
    if (code == SB_THUMBTRACK) {
        part = ScrollPartThumbTracked | static_cast<std::int32_t>(HIWORD(wParam)) << 16;
    }
    // A scroll bar runs its own message loop while the button is held, so a queued event would
    // wait until its release. The hook is called right here instead.
    if (part != 0 && hook != nullptr) {
        hook(FromHwnd(reinterpret_cast<HWND>(lParam)), part);
        // Back in the control's own message loop, the window can be seen.
        DrawPending();
        return 0;
    }
    if (code == SB_THUMBTRACK || code == SB_TOP || code == SB_BOTTOM) {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (code == SB_ENDSCROLL) {
        // Clicking the scroll bar may have given it the focus; this returns it to the window, so
        // that keys arrive here again.
        SetFocus(hwnd);
    }
    // What is left goes into the ring with both message parameters, so that the reader can tell
    // the code, the position and the control.
    Build(EventKindWindow, record,
          message == WM_HSCROLL ? SubCodeHorizontalScroll : SubCodeVerticalScroll);
    built.message = static_cast<std::intptr_t>(lParam);
    built.modifiers = static_cast<std::int32_t>(static_cast<std::uint32_t>(wParam));
    PostBuilt();
    return 0;
}

// The document window at a screen point (a control in it counts as the window); NIL when the
// point lies over no document window.
WindowRecord* DocumentWindowAt(POINT screen) {
    for (HWND w = WindowFromPoint(screen); w != nullptr && w != FrameHwnd(); w = GetParent(w)) {
        // The window procedure identifies a document window. A control's user data is not a
        // WindowRecord, so RecordOf must not be asked before this test.
        if (GetWindowLongPtrA(w, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(ChildWindowProc)) {
            return RecordOf(w);
        }
    }
    return nullptr;
}

// Windows sends the wheel to the focus window (a document window, or the frame when none has
// the focus); the window under the pointer is the one scrolled, as Windows scrolls inactive
// windows under the pointer, else the focus window. While a modal window is in front only it
// takes the wheel. Whole notches become one event; fractions are kept for the same window.
LRESULT Wheel(WindowRecord* focus, WPARAM wParam, LPARAM lParam) {
    // Unlike the other mouse messages, the wheel message gives its point in screen coordinates.
    POINT screen = {static_cast<std::int16_t>(LOWORD(lParam)),
                    static_cast<std::int16_t>(HIWORD(lParam))};
    WindowRecord* target = DocumentWindowAt(screen);
    if (target == nullptr) {
        target = focus;
    }
    WindowRecord* front = GetFrontWindow();
    if (front != nullptr && (front->windowKind & 16) != 0) {
        target = front;
    }
    if (target == nullptr) {
        return 0;
    }
    const std::int32_t delta = static_cast<std::int16_t>(HIWORD(wParam));
    // A turn the other way, or over another window, starts afresh.
    if (target != wheelWindow || (wheelRest > 0 && delta < 0) || (wheelRest < 0 && delta > 0)) {
        wheelRest = 0;
    }
    wheelWindow = target;
    // Three turns of 50 make 150: one notch goes out and 30 stays. Division truncates toward zero,
    // so -150 gives -1 and leaves -30, with the direction kept.
    wheelRest += delta;
    const std::int32_t notches = wheelRest / WHEEL_DELTA;
    wheelRest -= notches * WHEEL_DELTA;
    if (notches == 0) {
        return 0;
    }
    POINT p = screen;
    ScreenToClient(FrameHwnd(), &p);
    Build(EventKindWindow, target, SubCodeMouseWheel);
    built.x = p.x;
    built.y = p.y;
    built.message = notches;
    PostBuilt();
    return 0;
}

void ShowWantedCursor(WindowRecord* record) {
    // A held cursor shows over every document window. Otherwise the wanted one shows over the
    // front window alone and the others get cursor 0; with no front window the cursor is left as
    // it is.
    if (CursorHeld) {
        SetCursorById(WantedCursorId);
        return;
    }
    WindowRecord* front = GetFrontWindow();
    if (front != nullptr) {
        SetCursorById(record == front ? WantedCursorId : 0);
    }
}

LRESULT MouseDown(HWND hwnd, WindowRecord* record, std::int32_t button, WPARAM wParam,
                  LPARAM lParam) {
    POINT p = ToFrameClient(hwnd, lParam);
    MousePosition = {p.x, p.y};
    // The button's number, 1 left, 2 middle or 3 right, travels as the sub-code.
    Build(EventKindMouseDown, record, button);
    built.x = p.x;
    built.y = p.y;
    built.message = static_cast<std::intptr_t>(wParam);
    PostBuilt();
    // With the capture, moves and the release reach this window even when the pointer has left it.
    // MouseUp gives the capture back.
    SetCapture(hwnd);
    ButtonDown = true;
    return 0;
}

LRESULT MouseUp(HWND hwnd, WindowRecord* record, LPARAM lParam) {
    POINT p = ToFrameClient(hwnd, lParam);
    MousePosition = {p.x, p.y};
    // The sub-code is 0 for each button, so the event does not tell which one was released.
    Build(EventKindMouseUp, record, 0);
    built.x = p.x;
    built.y = p.y;
    PostBuilt();
    ReleaseCapture();
    ButtonDown = false;
    return 0;
}

// Ctrl+F4 closes, Ctrl+F6 selects the next window; raw keys become events at once.
bool KeyDown(HWND hwnd, WindowRecord* record, WPARAM wParam, LPARAM lParam) {
    auto key = static_cast<std::int32_t>(wParam);
    bool control = KeyIsDown(VK_CONTROL);
    if (control && key == VK_F4) {
        PostWindowEvent(record, SubCodeCloseRequest);
        return true;
    }
    if (control && key == VK_F6) {
        SelectNextWindowEvent(FromHwnd(hwnd));
        return true;
    }
    // False sends the key on to default handling; if it makes a character, that comes later as
    // WM_CHAR and goes through Character.
    if (!IsRawKey(key, lParam)) {
        return false;
    }
    Build(EventKindKeyDown, record, SubCodeRawKey);
    built.message = key;
    built.modifiers = static_cast<std::int32_t>(lParam);
    PostBuilt();
    return true;
}

void Character(WindowRecord* record, WPARAM wParam) {
    Build(EventKindKeyDown, record, SubCodeCharacter);
    // Control with Backspace gives 127 on Windows, 8 (as Control with H does) under Wine.
    if (wParam == 8 && KeyIsDown(VK_BACK) && KeyIsDown(VK_CONTROL)) {
        // Control with H also arrives as 8, but without Backspace held, so it stays 8.
        wParam = 127;
    }
    // The character is widened as a signed byte: 233 is stored as -23, and a reader must narrow it
    // again to compare bytes.
    built.message = static_cast<std::int8_t>(static_cast<std::uint8_t>(wParam));
    PostBuilt();
}

} // namespace

bool IsRawKey(std::int32_t virtualKey, std::intptr_t keyData) {
    // A raw key is reported from WM_KEYDOWN by its key code. The rest are left to WM_CHAR, so a
    // key that makes a character and is listed here can be seen twice unless its character is
    // dropped elsewhere.
    switch (virtualKey) {
    case VK_CLEAR:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_MULTIPLY:
    case VK_ADD:
    case VK_SUBTRACT:
    case VK_DECIMAL:
    case VK_DIVIDE:
        return true;
    default:
        break;
    }
    // F10 is left out because Windows sends it as WM_SYSKEYDOWN, which ChildWindowProc handles on
    // its own.
    if ((virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9) ||
        (virtualKey >= VK_F1 && virtualKey <= VK_F9) ||
        (virtualKey >= VK_F11 && virtualKey <= VK_F15)) {
        return true;
    }
    // With Control held, a key is raw unless it makes a control character or is itself a modifier.
    // Letters, codes 65 to 90, make control characters; Control with 1, code 49, makes none and is
    // raw.
    if (KeyIsDown(VK_CONTROL)) {
        switch (virtualKey) {
        case VK_CONTROL:
        case VK_SHIFT:
        case VK_MENU:
        case 219:
        case 220:
        case 221:
        case VK_BACK:
            return false;
        // 6 and the minus key on a US keyboard give control characters 30 and 31, but only with
        // Shift; without it they are raw.
        case 54:
        case 189:
            if (KeyIsDown(VK_SHIFT)) {
                return false;
            }
            break;
        default:
            break;
        }
        return virtualKey < 64 || virtualKey > 90;
    }
    // Bit 24 marks an extended key, which tells the keypad's Enter, a raw key, from the main
    // Return, a character.
    return virtualKey == VK_RETURN && (keyData & (1 << 24)) != 0;
}

void SelectNextWindowEvent(WindowHandle window) {
    HWND given = ToHwnd(window);
    if (given == nullptr) {
        return;
    }
    WindowRecord* own = RecordOf(given);
    // Searches from the back of the window order forwards. Bringing the rearmost window to the
    // front each time visits them all: from A, B, C the choices are C, then B, then A. Hidden
    // windows and those without a record are passed over, and with no other window nothing
    // happens.
    for (HWND w = GetWindow(given, GW_HWNDLAST); w != nullptr; w = GetWindow(w, GW_HWNDPREV)) {
        WindowRecord* record = RecordOf(w);
        if (record != nullptr && record != own && IsWindowVisible(w)) {
            SelectWindow(record);
            PostWindowEvent(record, SubCodeSelectWindow);
            return;
        }
    }
}

LRESULT CALLBACK FrameWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // The timer is what produces null events, so the program does not go on without one.
        if (SetTimer(hwnd, NullEventTimer, NullEventInterval, nullptr) == 0) {
            HostMessageBox(hwnd, "No timers available. Close other applications.",
                           MB_OK | MB_ICONEXCLAMATION);
            Halt();
        }
        AccelTable = nullptr;
        ButtonDown = false;
        paletteChanged = false;
        DragAcceptFiles(hwnd, TRUE);
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd, NullEventTimer);
        if (PlatformId != 0 && AccelTable != nullptr) {
            DestroyAcceleratorTable(AccelTable);
            AccelTable = nullptr;
        }
        PostQuitMessage(0);
        return 0;
    case WM_SIZE: {
        RECT client;
        GetClientRect(hwnd, &client);
        SetScreenRect({client.left, client.top, client.right, client.bottom});
        WindowRecord* front = GetFrontWindow();
        // A maximised window does not follow the frame's size by itself. Hiding and maximising it
        // again makes Windows ask for its limits anew, which LimitMaximisedSize takes from the new
        // frame.
        if (front != nullptr && IsZoomed(front->window)) {
            ShowWindow(front->window, SW_HIDE);
            ShowWindow(front->window, SW_MAXIMIZE);
        }
        break;
    }
    case WM_ACTIVATE:
        Build(EventKindActivate, GetFrontWindow(), 0);
        // 1 when the frame loses activation, 0 when it gains it.
        built.message = LOWORD(wParam) == WA_INACTIVE ? 1 : 0;
        PostBuilt();
        break;
    case WM_SETFOCUS:
        // Keys are handled by the document windows, so the frame passes the focus on to the front
        // one.
        if (WindowRecord* front = GetFrontWindow()) {
            SetFocus(front->window);
        }
        return 0;
    case WM_CLOSE:
        // Closing the frame acts as the Quit command, so the program decides what happens.
        // Returning 0 keeps Windows from destroying the frame itself.
        if (QuitCommand == 0) {
            Halt();
        }
        PostMessageA(hwnd, WM_COMMAND, static_cast<WPARAM>(QuitCommand), 0);
        return 0;
    case WM_QUERYENDSESSION:
        CallEndSessionHook();
        break;
    case WM_NCACTIVATE:
        // Makes the front document's title bar turn active or inactive together with the frame's.
        if (WindowRecord* front = GetFrontWindow()) {
            SendMessageA(front->window, WM_NCACTIVATE, wParam, lParam);
        }
        break;
    case WM_MOUSEMOVE:
        MousePosition = {static_cast<std::int16_t>(LOWORD(lParam)),
                         static_cast<std::int16_t>(HIWORD(lParam))};
        return 0;
    case WM_COMMAND: {
        std::int32_t id = LOWORD(wParam);
        Build(EventKindWindow, nullptr, SubCodeMenuCommand);
        // The high byte of the id goes to the upper 16 bits and the low byte to the lower: 773, or
        // 3 * 256 + 5, becomes 3 * 65536 + 5 = 196613.
        built.message = (id / 256) * 65536 + id % 256;
        PostBuilt();
        break;
    }
    case WM_TIMER: {
        // The pointer's screen position when the message was made. This keeps MousePosition
        // current even while no mouse moves reach these windows.
        DWORD at = GetMessagePos();
        POINT p = {static_cast<std::int16_t>(LOWORD(at)), static_cast<std::int16_t>(HIWORD(at))};
        ScreenToClient(hwnd, &p);
        MousePosition = {p.x, p.y};
        Build(EventKindNull, GetFrontWindow(), 0);
        built.x = p.x;
        built.y = p.y;
        PostBuilt();
        return 0;
    }
    case WM_MOUSEWHEEL:
        return Wheel(GetFrontWindow(), wParam, lParam);
    case WM_DROPFILES:
        AppendDroppedFile(reinterpret_cast<HDROP>(wParam));
        // Frees the memory of the drop, so it must follow the reading of the file name.
        DragFinish(reinterpret_cast<HDROP>(wParam));
        break;
    case WM_QUERYNEWPALETTE: {
        WindowRecord* front = GetFrontWindow();
        if (paletteChanged && Palette != nullptr && front != nullptr) {
            // Both branches end on the port that was current at the start, or on none when there
            // was none.
            PortRecord* saved = CurrentPort;
            if (saved != nullptr) {
                SetPort(nullptr);
                SetPort(saved);
            } else {
                SetPort(front);
                SetPort(nullptr);
            }
        }
        break;
    }
    case WM_PALETTECHANGED:
        if (reinterpret_cast<HWND>(wParam) != hwnd) {
            paletteChanged = true;
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ChildWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* record = RecordOf(hwnd);
    switch (message) {
    case WM_CREATE: {
        // The creator passes the record as the creation parameter. It is tied to the window both
        // ways here, the handle in the record and the record in the user data; `record` above is
        // still null for this message.
        auto* created =
            static_cast<WindowRecord*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        created->window = hwnd;
        created->dc = nullptr;
        SetNewPortDefaults(*created);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        return 0;
    }
    case WM_MOUSEACTIVATE:
        // A click on the minimise box minimises the window at once: selecting it first would
        // bring it back from its icon.
        if (record != nullptr && GetFrontWindow() != record && LOWORD(lParam) != HTMINBUTTON) {
            PostWindowEvent(record, SubCodeSelectWindow);
        }
        break;
    case WM_MOVE:
        // While HostMoveFlag is set, neither moves nor size changes are reported as events.
        if (!HostMoveFlag) {
            Build(EventKindWindow, record, SubCodeMoved);
            // A position can be negative, so it is read as signed; the width and height below are
            // not.
            built.x = static_cast<std::int16_t>(LOWORD(lParam));
            built.y = static_cast<std::int16_t>(HIWORD(lParam));
            PostBuilt();
        }
        break;
    case WM_SIZE:
        if (!HostMoveFlag) {
            if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) {
                Build(EventKindWindow, record, SubCodeResized);
                built.x = LOWORD(lParam);
                built.y = HIWORD(lParam);
                PostBuilt();
            } else if (wParam == SIZE_MINIMIZED) {
                PostWindowEvent(record, SubCodeMinimised);
            }
        }
        break;
    case WM_SETFOCUS:
        PostWindowEvent(record, SubCodeFocusGained);
        break;
    case WM_KILLFOCUS:
        PostWindowEvent(record, SubCodeFocusLost);
        break;
    case WM_PAINT:
        // The default handling after this marks the window as painted. Without it Windows would
        // keep sending WM_PAINT, and before Paint it would leave no update area to find.
        Paint(hwnd, record);
        break;
    case WM_CLOSE:
        PostWindowEvent(record, SubCodeCloseRequest);
        // Returning here keeps Windows from destroying the window; the program closes it, or not,
        // when it reads the event.
        return 0;
    case WM_GETMINMAXINFO:
        LimitMaximisedSize(*reinterpret_cast<MINMAXINFO*>(lParam));
        break;
    case WM_WINDOWPOSCHANGING:
        KeepModalFront(hwnd, *reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case WM_KEYDOWN:
        if (KeyDown(hwnd, record, wParam, lParam)) {
            return 0;
        }
        break;
    case WM_CHAR:
        Character(record, wParam);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F10) {
            Build(EventKindKeyDown, record, SubCodeRawKey);
            built.message = VK_F10;
            built.modifiers = static_cast<std::int32_t>(lParam);
            PostBuilt();
            // Stops the default handling, in which F10 would activate the menu bar.
            return 0;
        }
        break;
    case WM_COMMAND:
        // Only the low byte of the item's id is kept, and it stays until the next command replaces
        // it.
        LastPopUpChoice = LOWORD(wParam) & 0xFF;
        break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of this parameter itself, so they are masked off before
        // comparing.
        if ((wParam & 0xFFF0) == SC_NEXTWINDOW) {
            SelectNextWindowEvent(FromHwnd(hwnd));
            return 0;
        }
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        return Scroll(hwnd, record, message, wParam, lParam);
    case WM_MENUSELECT:
        if (MenuSelectHook != nullptr) {
            // Called as the highlight moves through a menu, with the same low byte that a choice
            // would store.
            MenuSelectHook(LOWORD(wParam) & 0xFF);
        }
        break;
    case WM_MOUSEMOVE: {
        POINT p = ToFrameClient(hwnd, lParam);
        MousePosition = {p.x, p.y};
        ShowWantedCursor(record);
        return 0;
    }
    case WM_MOUSEWHEEL:
        return Wheel(record, wParam, lParam);
    case WM_LBUTTONDOWN:
        return MouseDown(hwnd, record, 1, wParam, lParam);
    case WM_MBUTTONDOWN:
        return MouseDown(hwnd, record, 2, wParam, lParam);
    case WM_RBUTTONDOWN:
        return MouseDown(hwnd, record, 3, wParam, lParam);
    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
        return MouseUp(hwnd, record, lParam);
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace Host
