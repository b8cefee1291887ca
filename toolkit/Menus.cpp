// Menus with command keys, check marks and submenus, enabled by mode and carried out inside
// the event fetch.
#include "toolkit/Menus.h"

#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "runtime/Strings.h"
#include "shell/ShellCommands.h"
#include "toolkit/Application.h"
#include "toolkit/Cursor.h"

namespace Menus {

// Pairs host menus with records of procedures, flags, keys, levels and marks, indexed by the
// number that `DefineMenu` hands out. The setters change a record and in some cases the host item
// at once; `UpdateMenus` carries flags, levels and mode over to the host. A choice enters at
// `DoMenuChoice` and goes on to `DoMenuCommand`, which checks the record, the mode and the filter
// before it calls the item's procedure. Greying and that check share `Usable` and
// `LastFileItemStaysOn`, so a rule changed there changes both.
MenuRec MenuTable[MenuLimit + 1];
std::int32_t FileMenu = 0;
std::int32_t EditMenu = 0;
std::int32_t PartialMenu = 0;
std::int32_t PartialFirstItem = 0;
std::uint8_t Mode = 0;
// `DoMenuCommand` calls this without a test for nil: `InitMenus` must have run before the first
// command, and a filter put in its place must be a real procedure.
MenuFilterProc MenuFilter = nullptr;
std::int32_t LastMenu = 0;
std::int32_t LastItem = 0;
bool CommandRunning = false;
std::int32_t QuitItem = 0;
bool QuitEnabled = true;
std::uint8_t LevelLimit = 0;

namespace {

bool initialised = false;

bool AcceptEveryCommand(std::int32_t, std::int32_t) {
    return true;
}

// The procedure of a submenu item: it makes the item enabled and does nothing.
void SubMenuItemProc() {}

// The range is tested before the table is indexed, so any number may be passed, also one from an
// empty menu variable.
bool IsMenu(std::int32_t menu) {
    return menu >= 1 && menu <= MenuLimit && MenuTable[menu].hostMenu != nullptr;
}

bool IsItem(std::int32_t item) {
    return item >= 1 && item <= ItemLimit;
}

bool IsEntry(std::int32_t menu, std::int32_t item) {
    return IsMenu(menu) && IsItem(item);
}

void ClearItem(MenuRec& rec, std::int32_t item) {
    rec.procedures[item] = nullptr;
    rec.enabled[item] = false;
    rec.key[item] = '\0';
    rec.level[item] = 0;
    rec.mark[item] = false;
}

// Title, flags and items; the host menu stays.
void ClearRecord(MenuRec& rec) {
    rec.title[0] = '\0';
    rec.menuEnabled = false;
    rec.keepHostMenu = false;
    for (std::int32_t item = 0; item <= ItemLimit; ++item) {
        ClearItem(rec, item);
    }
}

// Levels compare against the limit: with `LevelLimit` 0 an item of level 0 passes and one of level
// 1 does not, whatever its flag and procedure say.
bool Usable(const MenuRec& rec, std::int32_t item) {
    return rec.enabled[item] && rec.procedures[item] != nullptr && rec.level[item] <= LevelLimit;
}

// While the menus are off (outside mode 2) the File menu's last item, `last` being its item
// count, stays on when it is enabled and has a procedure: it quits.
bool LastFileItemStaysOn(std::int32_t menu, std::int32_t last) {
    const MenuRec& rec = MenuTable[menu];
    // `IsItem` guards the index: an empty menu gives `last` 0 and a host menu may hold more than
    // 31 items; both answer false.
    return menu == FileMenu && Mode != 2 && IsItem(last) && rec.enabled[last] &&
           rec.procedures[last] != nullptr;
}

void HostEnable(std::int32_t menu, std::int32_t item, bool on) {
    if (on) {
        Host::EnableItem(MenuTable[menu].hostMenu, item);
    } else {
        Host::DisableItem(MenuTable[menu].hostMenu, item);
    }
}

// Decides title and items separately. A menu that is on gets each item set by `Usable`. A menu
// that is off gets its title greyed and its items left alone, except for the File menu's last item
// and the partial menu, which have their own branches.
void UpdateMenu(std::int32_t menu) {
    MenuRec& rec = MenuTable[menu];
    bool on = Mode == 0 && rec.menuEnabled;
    bool title = on;
    std::int32_t count = Host::CountMenuItems(rec.hostMenu);
    // The record has slots up to 31 only, so items beyond that are not looked up in it.
    std::int32_t last = count < ItemLimit ? count : ItemLimit;
    std::int32_t first = 1;
    bool updateItems = on;

    // With 5 items in the File menu and mode 1, items 1 to 4 are disabled, item 5 is enabled and
    // the title stays on so that the item can be reached.
    if (!on && LastFileItemStaysOn(menu, count)) {
        title = true;
        for (std::int32_t item = 1; item < count; ++item) {
            Host::DisableItem(rec.hostMenu, item);
        }
        Host::EnableItem(rec.hostMenu, count);
        updateItems = false;
    } else if (menu == PartialMenu) {
        // Items before the first managed one are left as they are; a first item of 0 counts as 1.
        first = PartialFirstItem > 1 ? PartialFirstItem : 1;
        if (Mode == 2 || !rec.menuEnabled) {
            title = true;
            // Runs to the full count rather than to `last`, since disabling reads nothing from the
            // record.
            for (std::int32_t item = first; item <= count; ++item) {
                Host::DisableItem(rec.hostMenu, item);
            }
            updateItems = false;
        } else if (Mode == 1) {
            // Mode 1 leaves the managed items of an enabled partial menu in the state they had.
            title = true;
            updateItems = false;
        }
    }
    if (updateItems) {
        for (std::int32_t item = first; item <= last; ++item) {
            bool usable = Usable(rec, item);
            HostEnable(menu, item, usable);
            title = title || usable;
        }
    }
    HostEnable(menu, 0, title);
}

// The title as macros and listings name it: the host's mnemonic marks ("&" before the letter
// that Alt opens the menu with) left out, "&&" kept as one "&".
void TitleWithoutMnemonic(const char* given, char (&title)[80]) {
    std::size_t out = 0;
    // One place is kept for the end mark, so at most 79 characters are copied.
    for (const char* c = given; *c != '\0' && out + 1 < sizeof title; ++c) {
        // Steps over the mark and copies what follows it: "&File" gives "File" and "R&&D" gives
        // "R&D". A single "&" at the end is dropped, and the loop must stop there, or its own step
        // would run past the end mark.
        if (*c == '&' && *++c == '\0') {
            break;
        }
        title[out++] = *c;
    }
    title[out] = '\0';
}

} // namespace

void Init() {
    if (initialised) {
        return;
    }
    // Set before the other modules are initialised, so that a call coming back here from one of
    // them ends at once.
    initialised = true;
    Strings::Init();
    Cursor::Init();
    ShellCommands::Init();
    Application::Init();
    InitMenus();
}

// Forgets the host menus without removing or destroying them, so it belongs at start-up. Once
// menus exist, `DiscardAllMenus` is the way to get rid of them.
void InitMenus() {
    MenuFilter = AcceptEveryCommand;
    FileMenu = 0;
    EditMenu = 0;
    PartialMenu = 0;
    PartialFirstItem = 0;
    LastMenu = 0;
    LastItem = 0;
    QuitItem = 0;
    LevelLimit = 0;
    Mode = 0;
    QuitEnabled = true;
    CommandRunning = false;
    for (MenuRec& rec : MenuTable) {
        rec.hostMenu = nullptr;
        ClearRecord(rec);
    }
}

void DefineMenu(std::int32_t& menu, ConstCharArray title) {
    menu = 0;
    // Number 1 belongs to the About menu, so the search starts at 2. With 2 and 4 in use the new
    // menu gets 3.
    for (std::int32_t number = 2; number <= MenuLimit; ++number) {
        MenuRec& rec = MenuTable[number];
        if (rec.hostMenu != nullptr) {
            continue;
        }
        ClearRecord(rec);
        // The host needs the title with its marks, the record the one without, so the full title
        // is kept in a local copy.
        char given[sizeof rec.title];
        Strings::Assign(given, title);
        TitleWithoutMnemonic(given, rec.title);
        LengthPrefixedString hostTitle;
        Strings::ToLengthPrefixed(given, hostTitle);
        rec.hostMenu = Host::NewMenu(number, &hostTitle);
        // The number stays free, because a nil host menu is what marks it so; the title already
        // written is taken back.
        if (rec.hostMenu == nullptr) {
            rec.title[0] = '\0';
            return;
        }
        menu = number;
        return;
    }
}

std::int32_t DefineHelpMenu() {
    std::int32_t menu = 0;
    DefineMenu(menu, "Help");
    return menu;
}

void DefineEditMenu() {
    struct Entry {
        const char* text;
        char key;
        Procedure proc;
    };
    // The position in the table is the item number, separators included: Cut is item 3 and Replace
    // Same is item 13. An entry put in between moves all later items.
    static const Entry entries[] = {
        {"Can't Undo", 'Z', ShellCommands::Undo},
        {"-", '\0', nullptr},
        {"Cut", 'X', ShellCommands::Cut},
        {"Copy", 'C', ShellCommands::Copy},
        {"Paste", 'V', ShellCommands::Paste},
        {"Clear", '\0', ShellCommands::Clear},
        {"Select All", '\0', ShellCommands::SelectAll},
        {"-", '\0', nullptr},
        {"Find...", '\0', ShellCommands::Find},
        {"Find Same", '\0', ShellCommands::FindSame},
        {"Find Selection...", '\0', ShellCommands::FindSelection},
        {"Replace...", '\0', ShellCommands::Replace},
        {"Replace Same", '\0', ShellCommands::ReplaceSame},
    };
    DefineMenu(EditMenu, "Edit");
    if (!IsMenu(EditMenu)) {
        return;
    }
    for (std::int32_t item = 1; item <= ItemLimit; ++item) {
        ClearItem(MenuTable[EditMenu], item);
    }
    // The items are appended first, because keys, marks and procedures are attached by number to
    // items that exist.
    for (const Entry& e : entries) {
        AddMenuEntry(EditMenu, FromCString(e.text));
    }
    std::int32_t item = 1;
    for (const Entry& e : entries) {
        if (e.key != '\0') {
            SetMenuEntryKey(EditMenu, item, e.key);
        }
        ++item;
    }
    SetMenuEntryMark(EditMenu, 1, false);
    AddMenuToBar(EditMenu);
    item = 1;
    for (const Entry& e : entries) {
        // Separators get no procedure, which keeps them from being chosen.
        if (e.proc != nullptr) {
            SetMenuEntryProc(EditMenu, item, e.proc);
        }
        ++item;
    }
}

void AddMenuToBar(std::int32_t& menu) {
    if (!IsMenu(menu)) {
        return;
    }
    Host::InsertMenuInBar(MenuTable[menu].hostMenu, 0);
    // Without this flag `UpdateMenu` would grey the title and `MenuEntryEnabled` refuse the
    // commands. The host shows it after the next `UpdateMenus`.
    MenuTable[menu].menuEnabled = true;
}

void AttachSubMenu(std::int32_t& sub, std::int32_t& parent, std::int32_t item) {
    // A menu cannot be its own submenu.
    if (!IsMenu(sub) || !IsEntry(parent, item) || sub == parent) {
        return;
    }
    Host::AttachSubmenu(MenuTable[sub].hostMenu, MenuTable[parent].hostMenu, item);
    MenuRec& rec = MenuTable[parent];
    // `Usable` asks for a procedure, so without this one the next update would grey the item and
    // close off the submenu.
    rec.procedures[item] = SubMenuItemProc;
    rec.enabled[item] = true;
    rec.key[item] = SubMenuKey;
    // A submenu need not pass through `AddMenuToBar`, so it is enabled here.
    MenuTable[sub].menuEnabled = true;
}

void DiscardMenu(std::int32_t& menu) {
    // `menu` may be the variable `PartialMenu` itself, which is set to 0 further down; the copy
    // keeps the number until the work is done.
    std::int32_t number = menu;
    if (!IsMenu(number)) {
        return;
    }
    MenuRec& rec = MenuTable[number];
    // Read before `ClearRecord`, which resets the flag.
    bool keep = rec.keepHostMenu;
    ClearRecord(rec);
    if (number == PartialMenu) {
        PartialMenu = 0;
        PartialFirstItem = 0;
    } else {
        Host::RemoveMenuFromBar(rec.hostMenu);
        if (!keep) {
            Host::DisposeMenu(rec.hostMenu);
        }
    }
    // Frees the number for `DefineMenu`; it comes last because the host calls above still need the
    // pointer.
    rec.hostMenu = nullptr;
    menu = 0;
}

void DiscardAllMenus() {
    for (std::int32_t number = 2; number <= MenuLimit; ++number) {
        // `DiscardMenu` sets its argument to 0. Given the loop counter it would start the loop
        // over without end, so it gets a copy; the module's own variables are therefore cleared
        // separately below.
        std::int32_t menu = number;
        DiscardMenu(menu);
    }
    ClearAllMenus();
    FileMenu = 0;
    EditMenu = 0;
    PartialMenu = 0;
    PartialFirstItem = 0;
    LastMenu = 0;
    LastItem = 0;
    UpdateMenus(false);
}

void ClearMenus() {
    DiscardAllMenus();
}

void ClearAllMenus() {
    for (MenuRec& rec : MenuTable) {
        ClearRecord(rec);
    }
}

std::int32_t GetMenuResource(std::int32_t) {
    return 0;
}

void AddMenuEntry(std::int32_t& menu, ConstCharArray text) {
    if (!IsMenu(menu)) {
        return;
    }
    MenuRec& rec = MenuTable[menu];
    // The host's count gives the number of the new item. A menu with 31 items would get item 32,
    // which has no slot, so nothing is appended.
    std::int32_t item = Host::CountMenuItems(rec.hostMenu) + 1;
    if (item > ItemLimit) {
        return;
    }
    char entry[80];
    Strings::Assign(entry, text);
    Host::AppendMenuItemC(rec.hostMenu, entry);
    if (entry[0] == '-') {
        ClearItem(rec, item);
    }
}

void AddMenuEntryAfter(std::int32_t& menu, std::int32_t after, ConstCharArray text) {
    // `after` is a range check and not a place: 30 passes, 31 fails because 32 is no item number,
    // and the entry goes to the end.
    if (IsItem(after) && IsItem(after + 1)) {
        AddMenuEntry(menu, text);
    }
}

void RemoveMenuEntry(std::int32_t& menu, std::int32_t item) {
    if (!IsEntry(menu, item)) {
        return;
    }
    MenuRec& rec = MenuTable[menu];
    Host::DeleteMenuItem(rec.hostMenu, item);
    // Removing item 3 moves slot 4 to 3 and so on up to slot 31 to 30. The loop ends one short of
    // the limit because it reads the slot above.
    for (std::int32_t i = item; i < ItemLimit; ++i) {
        rec.procedures[i] = rec.procedures[i + 1];
        rec.enabled[i] = rec.enabled[i + 1];
    }
    ClearItem(rec, ItemLimit);
}

void SetMenuEntryProc(std::int32_t& menu, std::int32_t item, Procedure proc) {
    if (!IsEntry(menu, item)) {
        return;
    }
    MenuTable[menu].procedures[item] = proc;
    // Changes the record alone; the host item follows at the next `UpdateMenus`.
    MenuTable[menu].enabled[item] = proc != nullptr;
}

void SetMenuEntryText(std::int32_t& menu, std::int32_t item, ConstCharArray text) {
    if (!IsEntry(menu, item)) {
        return;
    }
    // The host holds the item texts; the record keeps none, so reading one asks the host too.
    LengthPrefixedString hostText;
    Strings::ToLengthPrefixed(text, hostText);
    Host::SetMenuItemText(MenuTable[menu].hostMenu, item, hostText);
}

void GetMenuEntryText(std::int32_t& menu, std::int32_t item, CharArray text) {
    // Emptied first, so that an invalid menu or item gives an empty text.
    Strings::Assign(text, "");
    if (!IsEntry(menu, item)) {
        return;
    }
    LengthPrefixedString hostText;
    Host::GetMenuItemText(MenuTable[menu].hostMenu, item, hostText);
    Strings::FromLengthPrefixed(hostText, text);
}

void SetMenuEntryMark(std::int32_t& menu, std::int32_t item, bool on) {
    if (!IsEntry(menu, item)) {
        return;
    }
    MenuTable[menu].mark[item] = on;
    Host::SetItemCheck(MenuTable[menu].hostMenu, item, on);
}

bool GetMenuEntryMark(std::int32_t& menu, std::int32_t item) {
    return IsEntry(menu, item) && MenuTable[menu].mark[item];
}

void SetMenuEntryEnabled(std::int32_t& menu, std::int32_t item, bool on) {
    if (!IsEntry(menu, item)) {
        return;
    }
    MenuTable[menu].enabled[item] = on;
    // Shown at once, but the next `UpdateMenus` decides again with procedure and mode: an item
    // enabled without a procedure turns grey there.
    ApplyItemEnable(menu, item, on);
}

void ApplyItemEnable(std::int32_t& menu, std::int32_t item, bool on) {
    if (!IsMenu(menu) || item < 0 || item > ItemLimit) {
        return;
    }
    // Item 0 is the title and has no level, so the level test is skipped for it. The record's
    // flags stay unchanged.
    HostEnable(menu, item, on && (item < 1 || MenuTable[menu].level[item] <= LevelLimit));
}

void SetMenuEntryKey(std::int32_t& menu, std::int32_t item, char ch) {
    if (!IsEntry(menu, item) || MenuTable[menu].key[item] == SubMenuKey) {
        return;
    }
    MenuTable[menu].key[item] = ch;
    Host::SetItemCtrlKey(MenuTable[menu].hostMenu, item, ch);
}

void GetMenuEntryKey(std::int32_t& menu, std::int32_t item, char& ch) {
    ch = '\0';
    if (IsEntry(menu, item) && MenuTable[menu].key[item] != SubMenuKey) {
        ch = MenuTable[menu].key[item];
    }
}

bool HasSubMenu(std::int32_t& menu, std::int32_t item) {
    return IsEntry(menu, item) && MenuTable[menu].key[item] == SubMenuKey;
}

std::int32_t MenuEntryCount(std::int32_t& menu) {
    return IsMenu(menu) ? Host::CountMenuItems(MenuTable[menu].hostMenu) : 0;
}

void SetMenuEnabled(std::int32_t& menu, bool on) {
    if (IsMenu(menu)) {
        MenuTable[menu].menuEnabled = on;
    }
}

bool MenuEntryEnabled(std::int32_t& menu, std::int32_t item) {
    if (!IsEntry(menu, item)) {
        return false;
    }
    const MenuRec& rec = MenuTable[menu];
    // A command key reaches a menu whose title is greyed: the mode decides here too.
    bool on = rec.menuEnabled && Mode == 0;
    // In mode 1 with 7 items in the File menu, item 7 passes here and item 6 does not. `Usable`
    // still has to agree, so the level limit holds for the last item as well.
    if (!on && item == MenuEntryCount(menu) && LastFileItemStaysOn(menu, item)) {
        on = true;
    }
    return on && Usable(rec, item);
}

void SetQuitEnabled(bool on) {
    QuitEnabled = on;
    // While no Quit item is installed its number is 0, which is no entry, and only `QuitEnabled`
    // changes.
    if (IsEntry(FileMenu, QuitItem)) {
        MenuTable[FileMenu].enabled[QuitItem] = on;
    }
}

void DoMenuChoice(std::int32_t choice) {
    // The drawing port is put back at the end, since a command may leave another one set.
    Host::PortRecord* saved = nullptr;
    Host::GetPort(saved);
    // The choice 131075 is 2 times 65536 plus 3: menu 2, item 3.
    std::int32_t menu = choice / 65536;
    std::int32_t item = choice % 65536;
    // Cleared first, so that a choice that is refused leaves 0 in both.
    LastMenu = 0;
    LastItem = 0;
    if (menu == 1) {
        std::int32_t kind = Cursor::CursorKind();
        UpdateMenus(false);
        Cursor::Arrow();
        Application::ShowAboutBox();
        Cursor::SetCursorKind(kind);
    } else {
        DoMenuCommand(menu, item);
    }
    Host::NoOpMenuCall();
    Host::SetPort(saved);
}

void DoMenuCommand(std::int32_t menu, std::int32_t item) {
    UpdateMenus(false);
    // The item is tested before the filter is asked, so the filter sees only numbers of a valid,
    // usable entry.
    if (!MenuEntryEnabled(menu, item) || !MenuFilter(menu, item)) {
        return;
    }
    // Set before the call, so that a procedure shared by several items can tell which one was
    // chosen.
    LastMenu = menu;
    LastItem = item;
    std::int32_t kind = Cursor::CursorKind();
    CommandRunning = true;
    Cursor::Arrow();
    // The record is not read after the call, so a procedure may discard its own menu.
    MenuTable[menu].procedures[item]();
    Cursor::SetCursorKind(kind);
    CommandRunning = false;
}

void DoMenuKey(char ch) {
    if (ch != '\0') {
        DoMenuChoice(Host::MenuStubZero());
    }
}

void InstallQuitItem(Procedure quitProc, Procedure closeProc) {
    QuitItem = 0;
    Host::LoadAcceleratorTable(111);
    Host::SetEndSessionHook(closeProc);
    if (IsMenu(FileMenu)) {
        char last[80];
        // An empty File menu has count 0, which gives an empty text, so the Quit item is appended
        // without a special case.
        GetMenuEntryText(FileMenu, MenuEntryCount(FileMenu), last);
        // Both items must fit: a full File menu gets no Quit item.
        if (!Strings::EqualNoCase(last, "QUIT") && MenuEntryCount(FileMenu) <= ItemLimit - 2) {
            AddMenuEntry(FileMenu, "-");
            AddMenuEntry(FileMenu, "Quit");
        }
        // Read again, so that a Quit item found and one just appended are treated alike, and a
        // full menu, still ending in another item, is passed over.
        GetMenuEntryText(FileMenu, MenuEntryCount(FileMenu), last);
        if (Strings::EqualNoCase(last, "QUIT")) {
            QuitItem = MenuEntryCount(FileMenu);
            SetMenuEntryProc(FileMenu, QuitItem, quitProc);
            SetMenuEntryKey(FileMenu, QuitItem, 'Q');
        }
    }
    // Set even without a File menu, so that the program can end by other ways.
    Application::QuitProc = closeProc;
}

void DisableMenus(std::uint8_t& saved, bool allowQuit, bool redraw) {
    // Nested use runs like this: mode 0 is saved and becomes 1, then 1 is saved and becomes 2.
    // Restoring in reverse order gives 1, then 0, so each caller needs its own `saved`.
    saved = Mode;
    Mode = allowQuit ? 1 : 2;
    UpdateMenus(redraw);
}

void RestoreMenus(std::uint8_t& saved, bool redraw) {
    // A saved value other than 1 or 2 counts as 0.
    Mode = saved == 2 ? 2 : saved == 1 ? 1 : 0;
    UpdateMenus(redraw);
}

void UpdateMenus(bool redraw) {
    for (std::int32_t menu = 2; menu <= MenuLimit; ++menu) {
        if (MenuTable[menu].hostMenu != nullptr) {
            UpdateMenu(menu);
        }
    }
    if (redraw) {
        Host::RedrawMenuBar();
    }
}

void FlashMenuBar(bool on) {
    if (on) {
        Host::HiliteMenuBar(true);
    } else {
        Host::UnhiliteMenuBar();
    }
}

bool CommandIsRunning() {
    return CommandRunning;
}

} // namespace Menus
