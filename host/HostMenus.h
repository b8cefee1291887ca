// Host menus: pop-up menus in the frame's menu bar, their items and command ids, the
// accelerator table, the quit command, the menu hooks and pop-up menus placed at a point.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// A pop-up menu with its id (the framework's menu number) and title. Item n of menu m has the
// command id m * 256 + n; the frame reports it as the menu command m * 65536 + n.
struct MenuRecord;

// The command that the frame's close box sends; 0 when no menu item is bound to Ctrl+Q.
extern std::int32_t QuitCommand;

// Called with the low byte of the item id while a menu item is highlighted; may be empty.
using MenuSelectProc = void (*)(std::int32_t item);
extern MenuSelectProc MenuSelectHook;

// Start-up: `MenuSelectHook` and `QuitCommand` cleared.
void InitMenuHooks();
void SetMenuSelectHook(MenuSelectProc hook);

// A new empty menu; nil when memory runs out. `title` is read up to its length byte.
MenuRecord* NewMenu(std::int32_t id, const LengthPrefixedString* title);
// Detaches its submenus, destroys the pop-up and frees the record; nil does nothing.
void DisposeMenu(MenuRecord* menu);
// Before the title at position n (1-based) of the menu bar; n = 0 (or past the end) appends.
void InsertMenuInBar(MenuRecord* menu, std::int32_t n);
// Searches the bar and its submenus at any depth; where found, the menu leaves its parent.
void RemoveMenuFromBar(MenuRecord* menu);
void RedrawMenuBar();

// Item text rules: "-" is a separator (it still takes an id and counts as an item); otherwise
// the first run of two or more blanks after the first non-blank becomes a tab to the shortcut
// column. Items past 255 are not added.
void AppendMenuItemC(MenuRecord* menu, const char* text);
void AppendMenuItem(MenuRecord* menu, const LengthPrefixedString* text);
// Removes item n; the items after it move up and take the ids of their new positions, and
// accelerators follow their items (an accelerator of item n itself is removed).
void DeleteMenuItem(MenuRecord* menu, std::int32_t n);
std::int32_t CountMenuItems(const MenuRecord* menu);
// The item's text cut at a tab followed by "Ctrl"; empty for an item that does not exist.
void GetMenuItemText(const MenuRecord* menu, std::int32_t n, LengthPrefixedString& text);
// Replaces the text (item text rules); the item keeps its id and a submenu it holds.
void SetMenuItemText(MenuRecord* menu, std::int32_t n, LengthPrefixedString text);
// Item n becomes a pop-up item holding the submenu, keeping its text.
void AttachSubmenu(MenuRecord* submenu, MenuRecord* menu, std::int32_t n);
void SetItemCheck(MenuRecord* menu, std::int32_t n, bool on);
// n = 0: the menu's own title, wherever it stands in the bar (nothing when it is not there).
void EnableItem(MenuRecord* menu, std::int32_t n);
void DisableItem(MenuRecord* menu, std::int32_t n);
bool IsMenuItemEnabled(const MenuRecord* menu, std::int32_t n);

// Binds Ctrl plus the key to item n (one accelerator per key: a key bound again moves to the
// new item) and shows "Ctrl+" and the key beside the text. Letters bind their key in either
// case and show in upper case; a key other than a letter or a digit binds nothing. Ctrl+Q
// makes the item the close box's `QuitCommand`.
void SetItemCtrlKey(MenuRecord* menu, std::int32_t n, char key);
// On Win32s loads accelerator resource `id` as the table and returns TRUE; elsewhere FALSE.
bool LoadAcceleratorTable(std::int32_t id);

// Shows the menu so that item n appears at (left, top) of the frame's client area and returns
// the item chosen, 0 when none (or when there is no front window to own the menu).
std::int32_t PopUpMenuAt(MenuRecord* menu, std::int32_t top, std::int32_t left, std::int32_t n);
// Every item of the pop-up that holds a submenu is detached from it, depth first; the
// submenus are not destroyed.
void RemoveSubmenus(MenuRecord* menu);

// Title highlighting of the whole bar: when the first title is highlighted every title loses
// its highlight, otherwise every title is highlighted. `UnhiliteMenuBar` only removes it and
// redraws the bar in any case.
void HiliteMenuBar(bool on);
void UnhiliteMenuBar();

// The calls of this host that have nothing to do.
std::int32_t NoMenuMark(MenuRecord* menu, std::int32_t n);
void NoOpMenuCall();
void NoOpMenuPrepare(MenuRecord* menu);
void NoOpMenuRelease(MenuRecord* menu);
std::int32_t MenuStubZero();
bool MenuStubFalse();

} // namespace Host
