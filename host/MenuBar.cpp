// The frame's menu bar, accelerator table and menu hooks.
#include "host/HostMenus.h"

#include "host/MenuState.h"

namespace Host {

std::int32_t QuitCommand = 0;
MenuSelectProc MenuSelectHook = nullptr;
HMENU MenuBar = nullptr;
HACCEL AccelTable = nullptr;

void InitMenuHooks() {
    MenuSelectHook = nullptr;
    QuitCommand = 0;
}

void SetMenuSelectHook(MenuSelectProc hook) {
    MenuSelectHook = hook;
}

} // namespace Host
