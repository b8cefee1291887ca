// Menus with command keys, check marks and submenus, enabled by mode and carried out inside
// the event fetch. A menu is named by a menu variable holding its number (0 none); a number
// outside 1 to 50, a free number or an item outside 1 to 31 makes every procedure do nothing
// (functions give 0, FALSE or an empty text).
#pragma once

#include <cstdint>

#include "host/HostMenus.h"
#include "runtime/OpenArray.h"

namespace Menus {

constexpr std::int32_t MenuLimit = 50;
constexpr std::int32_t ItemLimit = 31;
// The key of an item that carries a submenu.
constexpr char SubMenuKey = 27;

using Procedure = void (*)();
using MenuFilterProc = bool (*)(std::int32_t menu, std::int32_t item);

// One record per menu number; index 0 means no menu and 1 is the host's About menu.
struct MenuRec {
    Host::MenuRecord* hostMenu; // nil while the number is free
    char title[80];
    Procedure procedures[ItemLimit + 1]; // per item 1 to 31; nil: the item cannot be chosen
    bool enabled[ItemLimit + 1];
    char key[ItemLimit + 1];           // command key; `SubMenuKey` on a submenu item
    std::uint8_t level[ItemLimit + 1]; // above `LevelLimit`: disabled
    bool mark[ItemLimit + 1];          // check mark
    bool keepHostMenu;                 // discarding leaves the host menu alive
    bool menuEnabled;                  // the menu as a whole
};

extern MenuRec MenuTable[MenuLimit + 1];

// Menu variables; 0 until a menu is defined into them.
extern std::int32_t FileMenu;
extern std::int32_t EditMenu;
// A menu of which only the items from `PartialFirstItem` on are managed here.
extern std::int32_t PartialMenu;
extern std::int32_t PartialFirstItem;

// 0 normal, 1 every menu off except the last item of the File menu, 2 every menu off.
extern std::uint8_t Mode;
// Asked before every command; the default answers TRUE.
extern MenuFilterProc MenuFilter;
// The command being carried out, kept after it; 0 for menu 1 and for commands not carried out.
extern std::int32_t LastMenu;
extern std::int32_t LastItem;
// TRUE while an item procedure runs.
extern bool CommandRunning;
// The Quit item of the File menu; 0 until installed.
extern std::int32_t QuitItem;
extern bool QuitEnabled;
extern std::uint8_t LevelLimit;

void Init();

// The start-up reset: default filter, every variable and record cleared; the host untouched.
void InitMenus();

// Takes the lowest free number from 2 to 50 and makes its host menu; 0 into `menu` when none
// is free or the host fails. An "&" in the title marks the menu's mnemonic for the host (the
// first letter otherwise); the record keeps the title without it ("&&" stands for "&").
void DefineMenu(std::int32_t& menu, ConstCharArray title);
std::int32_t DefineHelpMenu();
// The standard Edit menu into `EditMenu`, in the bar, with the Shell's edit commands.
void DefineEditMenu();
void AddMenuToBar(std::int32_t& menu);
// The parent's item becomes a submenu item, enabled, holding `sub`.
void AttachSubMenu(std::int32_t& sub, std::int32_t& parent, std::int32_t item);
// Clears the record and removes and destroys the host menu (not for `PartialMenu`, which is
// only forgotten); the number is free again and `menu` becomes 0.
void DiscardMenu(std::int32_t& menu);
// Discards menus 2 to 50 and clears every record and menu variable.
void DiscardAllMenus();
void ClearMenus();
// Clears every record's title, flags and items without touching the host.
void ClearAllMenus();
// No menu resources exist: always 0.
std::int32_t GetMenuResource(std::int32_t id);

// Appends an item (up to item 31); a text beginning with "-" is a separator, an item that
// cannot be chosen. Two blanks in a text start the shortcut column.
void AddMenuEntry(std::int32_t& menu, ConstCharArray text);
// Appends like `AddMenuEntry` when `after` and `after` + 1 are item numbers.
void AddMenuEntryAfter(std::int32_t& menu, std::int32_t after, ConstCharArray text);
// The procedures and enabled flags of the later items move down with their items; keys,
// levels and marks stay at their positions; item 31 is cleared.
void RemoveMenuEntry(std::int32_t& menu, std::int32_t item);
// The item is enabled exactly when `proc` is not nil.
void SetMenuEntryProc(std::int32_t& menu, std::int32_t item, Procedure proc);
void SetMenuEntryText(std::int32_t& menu, std::int32_t item, ConstCharArray text);
// The text without its Ctrl shortcut.
void GetMenuEntryText(std::int32_t& menu, std::int32_t item, CharArray text);
void SetMenuEntryMark(std::int32_t& menu, std::int32_t item, bool on);
bool GetMenuEntryMark(std::int32_t& menu, std::int32_t item);
void SetMenuEntryEnabled(std::int32_t& menu, std::int32_t item, bool on);
// Host-enables item (0: the title) when `on` and its level is within the limit.
void ApplyItemEnable(std::int32_t& menu, std::int32_t item, bool on);
// Binds Ctrl plus the key to the item and shows it beside the text; not on a submenu item.
void SetMenuEntryKey(std::int32_t& menu, std::int32_t item, char ch);
// The key, 0 for a submenu item.
void GetMenuEntryKey(std::int32_t& menu, std::int32_t item, char& ch);
bool HasSubMenu(std::int32_t& menu, std::int32_t item);
std::int32_t MenuEntryCount(std::int32_t& menu);
// Takes effect at the next `UpdateMenus`.
void SetMenuEnabled(std::int32_t& menu, bool on);
// Whether a command for the item would be carried out in the present mode.
bool MenuEntryEnabled(std::int32_t& menu, std::int32_t item);
void SetQuitEnabled(bool on);

// Carries out a host choice, menu times 65536 plus item; menu 1 shows the about box.
void DoMenuChoice(std::int32_t choice);
// Carries out the item when it is enabled and the filter agrees; otherwise nothing happens.
void DoMenuCommand(std::int32_t menu, std::int32_t item);
// Command keys arrive as host accelerators: the host names no command for a key.
void DoMenuKey(char ch);
// Gives the File menu a last item "Quit" (appended after a separator unless it is there)
// with `quitProc` and Ctrl+Q; `closeProc` ends sessions and becomes the quit procedure.
void InstallQuitItem(Procedure quitProc, Procedure closeProc);

// Switches menus off (mode 1 with allowQuit, else 2) and keeps the mode before in `saved`;
// pairs nest, each restoring what it saved.
void DisableMenus(std::uint8_t& saved, bool allowQuit, bool redraw);
void RestoreMenus(std::uint8_t& saved, bool redraw);
// Applies the flags and the mode to the host menus 2 to 50.
void UpdateMenus(bool redraw);
// TRUE inverts the highlight of every title; FALSE removes it and redraws the bar.
void FlashMenuBar(bool on);
bool CommandIsRunning();

} // namespace Menus
