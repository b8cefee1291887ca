// Host menus: the frame's menu bar, its accelerator table and the menu hooks.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// The command that the frame's close box sends; 0 when no menu item is bound to Ctrl+Q.
extern std::int32_t QuitCommand;

// Called with the low byte of the item id while a menu item is highlighted; may be empty.
using MenuSelectProc = void (*)(std::int32_t item);
extern MenuSelectProc MenuSelectHook;

// Start-up: `MenuSelectHook` and `QuitCommand` cleared.
void InitMenuHooks();
void SetMenuSelectHook(MenuSelectProc hook);

} // namespace Host
