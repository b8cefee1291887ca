// Host menus: the frame's menu bar, its accelerator table and the menu hooks.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"
#include "runtime/OpenArray.h"

namespace Host {

// The command that the frame's close box sends; 0 when no menu item is bound to Ctrl+Q.
extern std::int32_t QuitCommand;

// Called with the low byte of the item id while a menu item is highlighted; may be empty.
using MenuSelectProc = void (*)(std::int32_t item);
extern MenuSelectProc MenuSelectHook;

// Start-up: `MenuSelectHook` and `QuitCommand` cleared.
void InitMenuHooks();
void SetMenuSelectHook(MenuSelectProc hook);

// A pop-up menu with its framework number and title; items are numbered from 1.
struct MenuRecord;

// A new empty menu; NIL when memory runs out.
MenuRecord* NewMenu(std::int32_t id, const LengthPrefixedString* title);
// Destroys the menu and sets menu to NIL.
void DisposeMenu(MenuRecord*& menu);
// Appends an item with command id menu id x 256 + the new count; "-" appends a separator.
void AppendMenuItemC(MenuRecord* menu, const char* text);
std::int32_t CountMenuItems(MenuRecord* menu);
// "" for an item that does not exist.
void GetMenuItemText(MenuRecord* menu, std::int32_t n, LengthPrefixedString& text);
void SetMenuItemText(MenuRecord* menu, std::int32_t n, LengthPrefixedString text);
void EnableItem(MenuRecord* menu, std::int32_t n);
void DisableItem(MenuRecord* menu, std::int32_t n);
bool IsMenuItemEnabled(MenuRecord* menu, std::int32_t n);

} // namespace Host
