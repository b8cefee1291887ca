// The pointer's shape: the wanted cursor and the held flag.
#include "host/HostEntry.h"
#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "host/HostSystem.h"
#include "host/HostWindows.h"
#include "host/PortRecord.h"

namespace Host {

std::int32_t WantedCursorId = 0;
bool CursorHeld = false;

namespace {

// The id SetCursorById last showed and its cursor.
std::int32_t shownId = -1;
HCURSOR shownCursor = nullptr;

bool IsHeld(std::int32_t id) {
    return id == 3 || id == 6 || (id >= 11 && id <= 25);
}

HCURSOR CursorOf(std::int32_t id) {
    const char* system = nullptr;
    switch (id) {
    case 0:
        system = IDC_ARROW;
        break;
    case 1:
        system = IDC_CROSS;
        break;
    case 2:
        system = IDC_IBEAM;
        break;
    case 3:
        system = IDC_WAIT;
        break;
    case 4:
        system = IDC_SIZEALL;
        break;
    case 5:
        system = IDC_SIZENS;
        break;
    case 6:
        system = IDC_HELP;
        break;
    default:
        break;
    }
    HCURSOR cursor = nullptr;
    if (system != nullptr) {
        cursor = LoadCursorA(nullptr, system);
    } else if (id >= 7 && id <= 10) {
        cursor = LoadCursorA(Instance(), MAKEINTRESOURCEA(id + 96));
    } else if (id >= 11 && id <= 25) {
        cursor = LoadCursorA(Instance(), MAKEINTRESOURCEA(id + 104));
    }
    // A cursor resource the program does not carry shows the arrow rather than no pointer.
    return cursor != nullptr ? cursor : LoadCursorA(nullptr, IDC_ARROW);
}

bool FrameIsActive() {
    return GetActiveWindow() == FrameHwnd();
}

} // namespace

void SetCursorById(std::int32_t id) {
    CursorHeld = IsHeld(id);
    if (id < 0 || id > 25) {
        return;
    }
    shownId = id;
    shownCursor = CursorOf(id);
    SetCursor(shownCursor);
}

void SetCursorShape(std::int32_t id) {
    WantedCursorId = id;
    if (PlatformId == 0 && !FrameIsActive()) {
        return;
    }
    CursorHeld = IsHeld(id);
    // Showing the cursor that shows already would change nothing: spare the hit test.
    if (id == shownId && GetCursor() == shownCursor) {
        return;
    }
    if (!CursorHeld && !FrameIsActive()) {
        return;
    }
    if (!CursorHeld && !ButtonDown) {
        WindowRecord* front = GetFrontWindow();
        if (front == nullptr) {
            return;
        }
        POINT p = {MousePosition.x, MousePosition.y};
        ClientToScreen(FrameHwnd(), &p);
        LPARAM at = MAKELPARAM(p.x, p.y);
        if (SendMessageA(front->window, WM_NCHITTEST, 0, at) != HTCLIENT) {
            return;
        }
    }
    SetCursorById(id);
}

void HideCursorShape() {
    ShowCursor(FALSE);
}

void ShowCursorShape() {
    ShowCursor(TRUE);
}

} // namespace Host
