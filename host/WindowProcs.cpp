// The window procedures of the frame and of document windows.
#include "host/WindowProcs.h"

#include <shellapi.h>

#include "host/HostEntry.h"
#include "host/HostEvents.h"
#include "host/HostMenus.h"
#include "host/HostPorts.h"
#include "host/MenuState.h"
#include "host/PortRecord.h"
#include "runtime/Strings.h"
#include "toolkit/EventLoop.h"

namespace Host {

namespace {

constexpr UINT_PTR NullEventTimer = 1;
constexpr UINT NullEventInterval = 55;

void AppendDroppedFile(HDROP drop) {
    UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    if (count != 1) {
        HostMessageBox(FrameHwnd(), "One file at a time, please.", MB_OK);
        return;
    }
    char path[260] = "";
    DragQueryFileA(drop, 0, path, sizeof path);
    if (CommandLineBuffer[0] == '\0') {
        Strings::Assign(CommandLineBuffer, "\"");
    } else {
        Strings::Append(CommandLineBuffer, ", \"");
    }
    Strings::Append(CommandLineBuffer, path);
    Strings::Append(CommandLineBuffer, "\"");
}

} // namespace

LRESULT CALLBACK FrameWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (SetTimer(hwnd, NullEventTimer, NullEventInterval, nullptr) == 0) {
            HostMessageBox(hwnd, "No timers available. Close other applications.",
                           MB_OK | MB_ICONEXCLAMATION);
            Halt();
        }
        AccelTable = nullptr;
        ButtonDown = false;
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
        break;
    }
    case WM_CLOSE:
        if (QuitCommand == 0) {
            Halt();
        }
        PostMessageA(hwnd, WM_COMMAND, static_cast<WPARAM>(QuitCommand), 0);
        return 0;
    case WM_TIMER:
        return 0;
    case WM_DROPFILES:
        AppendDroppedFile(reinterpret_cast<HDROP>(wParam));
        DragFinish(reinterpret_cast<HDROP>(wParam));
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ChildWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* record = reinterpret_cast<WindowRecord*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_CREATE: {
        auto* created =
            static_cast<WindowRecord*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        created->window = hwnd;
        created->dc = nullptr;
        SetNewPortDefaults(*created);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        return 0;
    }
    case WM_PAINT: {
        RECT update;
        if (record != nullptr && GetUpdateRect(hwnd, &update, FALSE)) {
            EventLoop::HostUpdate(record);
        }
        break;
    }
    case WM_CLOSE:
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace Host
