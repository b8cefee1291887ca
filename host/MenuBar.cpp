// The frame's menu bar, menu records and their items, the accelerator table and menu hooks.
#include "host/HostMenus.h"

#include <cstring>
#include <vector>

#include "host/HostEntry.h"
#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "host/MenuState.h"
#include "host/RuntimeSupport.h"
#include "host/WindowProcs.h"
#include "runtime/Strings.h"

namespace Host {

// Keeps Windows menus in step with menu records, whose items are numbered from 1 while Windows
// positions start at 0. An item's command id is built from its menu's id and its number, so a
// deletion shifts the later ids, and the accelerator table and quit command have to shift with
// them. Text passes through ApplyTextRules on the way in and RawItemText on the way out, which
// translate the shortcut column. A title's state belongs to whatever holds the menu's pop-up, so
// it is found by searching down from MenuBar and can change only while the menu is attached there.
std::int32_t QuitCommand = 0;
MenuSelectProc MenuSelectHook = nullptr;
HMENU MenuBar = nullptr;
HACCEL AccelTable = nullptr;

namespace {

constexpr std::int32_t ItemLimit = 255; // ids keep the item number in their low byte
constexpr BYTE CtrlKeyFlags = FCONTROL | FVIRTKEY | FNOINVERT;
// The item text's tab before its shortcut column is held as Windows' flush-right mark, so
// that shortcuts stand at the pop-up's right edge; read back, it is a tab again.
constexpr char ShortcutMark = '\b';

// A null menu has no items, so callers that test with this need no null check of their own.
bool HasItem(const MenuRecord* menu, std::int32_t n) {
    return menu != nullptr && n >= 1 && n <= menu->count;
}

// Menu 3, item 2 gives 3 * 256 + 2 = 770. The number is not checked here: AppendMenuItemC passes
// count + 1 for the item it is about to add.
UINT CommandId(const MenuRecord* menu, std::int32_t n) {
    return static_cast<UINT>(menu->id * 256 + n);
}

struct ItemText {
    bool separator = false;
    char text[256] = "";
};

// The item text rules: "-" is a separator; the first run of two or more blanks after the
// first non-blank character becomes one tab (held as the shortcut mark).
ItemText ApplyTextRules(const char* source) {
    ItemText item;
    // Only a lone "-" makes a separator; "-x" is ordinary text.
    if (std::strcmp(source, "-") == 0) {
        item.separator = true;
        return item;
    }
    std::size_t length = std::strlen(source);
    // The result never outgrows the source, since a run of at least two blanks shrinks to one
    // mark, so 255 characters and the terminator fit the buffer.
    if (length > 255) {
        length = 255;
    }
    std::size_t i = 0;
    // Leading blanks are stepped over so that they are not taken for the gap before the shortcut;
    // they stay in the text.
    while (i < length && source[i] == ' ') {
        ++i;
    }
    // Stops at the first blank followed by another, or at the end if there is no such run. For
    // "Open  Ctrl+O" it stops at 4: "Open" is copied, the mark goes to index 4, and "Ctrl+O" is
    // taken from index 6 to index 5.
    for (; i < length && !(source[i] == ' ' && i + 1 < length && source[i + 1] == ' '); ++i) {
    }
    std::memcpy(item.text, source, i);
    std::size_t out = i;
    if (i < length) {
        item.text[out++] = ShortcutMark;
        while (i < length && source[i] == ' ') {
            ++i;
        }
        std::memcpy(item.text + out, source + i, length - i);
        out += length - i;
    }
    item.text[out] = '\0';
    return item;
}

// A null string gives empty text.
void ToText(const LengthPrefixedString* lps, char (&text)[256]) {
    text[0] = '\0';
    if (lps != nullptr) {
        Strings::FromLengthPrefixed(*lps, text);
    }
}

// The whole text of an item as Windows holds it (with its shortcut column).
void RawItemText(const MenuRecord* menu, std::int32_t n, char (&text)[256]) {
    text[0] = '\0';
    // An item made a separator may keep its former string: a separator has no text.
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    if (GetMenuItemInfoA(menu->popup, static_cast<UINT>(n - 1), TRUE, &info) &&
        (info.fType & MFT_SEPARATOR) != 0) {
        return;
    }
    // Windows positions start at 0, hence n - 1. A result of 0 covers both an empty text and a
    // failed call, and either way the caller gets an empty string.
    int got =
        GetMenuStringA(menu->popup, static_cast<UINT>(n - 1), text, sizeof text, MF_BYPOSITION);
    if (got <= 0) {
        text[0] = '\0';
    }
    for (char* c = text; *c != '\0'; ++c) {
        if (*c == ShortcutMark) {
            *c = '\t';
        }
    }
}

// The title as the menu bar shows it: its first letter is the mnemonic (Alt and the letter
// open the menu) unless the title names one with "&" itself.
void BarTitle(const char* title, char (&text)[258]) {
    // The buffer's 258 bytes leave room for an added "&", 255 title characters and the terminator.
    // "File" becomes "&File", "E&dit" stays as it is, and an empty title gets no "&".
    std::size_t length = std::strlen(title);
    if (length > 255) {
        length = 255;
    }
    std::size_t out = 0;
    if (std::memchr(title, '&', length) == nullptr && length > 0) {
        text[out++] = '&';
    }
    std::memcpy(text + out, title, length);
    text[out + length] = '\0';
}

// Works on text from RawItemText, where the column starts with a tab and not the mark.
// "Open\tCtrl+O" becomes "Open", while a column such as "\tF5" is kept.
void CutAtCtrlShortcut(char* text) {
    if (char* shortcut = std::strstr(text, "\tCtrl")) {
        *shortcut = '\0';
    }
}

// Gives the item at Windows position `pos` a text (or makes it a separator), keeping its id,
// state and submenu.
void SetRawText(HMENU popup, UINT pos, const ItemText& item) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    if (item.separator) {
        info.fMask = MIIM_FTYPE;
        info.fType = MFT_SEPARATOR;
    } else {
        // Only the fields named in the mask are written, which is what leaves the id, state and
        // submenu alone.
        info.fMask = MIIM_FTYPE | MIIM_STRING;
        info.fType = MFT_STRING;
        info.dwTypeData = const_cast<char*>(item.text);
    }
    SetMenuItemInfoA(popup, pos, TRUE, &info);
}

// The menu holding `popup` as an item, searched from `parent` at any depth, and its position.
bool FindParent(HMENU parent, HMENU popup, HMENU& holder, UINT& pos) {
    // MenuBar may still be null when a search starts from it; the answer is then simply that
    // nothing was found.
    if (parent == nullptr || popup == nullptr) {
        return false;
    }
    int count = GetMenuItemCount(parent);
    for (int i = 0; i < count; ++i) {
        HMENU sub = GetSubMenu(parent, i);
        if (sub == nullptr) {
            continue;
        }
        if (sub == popup) {
            holder = parent;
            pos = static_cast<UINT>(i);
            return true;
        }
        // The search goes depth first, and the two results are written only on success, so a
        // caller's earlier values survive a failed search.
        if (FindParent(sub, popup, holder, pos)) {
            return true;
        }
    }
    return false;
}

// The item at Windows position `pos` holds `submenu` (nil: none) and keeps its text and id.
void SetItemSubmenu(HMENU popup, UINT pos, HMENU submenu) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_SUBMENU;
    info.hSubMenu = submenu;
    SetMenuItemInfoA(popup, pos, TRUE, &info);
}

// Cuts the submenu links at every level below the pop-up, not just its own. DestroyMenu also
// destroys attached submenus, so without this, disposing of one menu would destroy pop-ups that
// other records still own.
void DetachSubmenus(HMENU popup) {
    int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        HMENU sub = GetSubMenu(popup, i);
        if (sub == nullptr) {
            continue;
        }
        DetachSubmenus(sub);
        SetItemSubmenu(popup, static_cast<UINT>(i), nullptr);
    }
}

std::vector<ACCEL> AcceleratorEntries() {
    std::vector<ACCEL> entries;
    if (AccelTable != nullptr) {
        // With a null buffer the call only returns the number of entries, which sizes the vector
        // for the second call.
        int count = CopyAcceleratorTableA(AccelTable, nullptr, 0);
        entries.resize(static_cast<std::size_t>(count));
        if (count > 0) {
            CopyAcceleratorTableA(AccelTable, entries.data(), count);
        }
    }
    return entries;
}

// The new table is made before the old one is destroyed, so a failure costs nothing. An empty list
// leaves AccelTable null, which AcceleratorEntries reads back as no entries.
void ReplaceAccelerators(const std::vector<ACCEL>& entries) {
    HACCEL made = nullptr;
    if (!entries.empty()) {
        made = CreateAcceleratorTableA(const_cast<ACCEL*>(entries.data()),
                                       static_cast<int>(entries.size()));
        if (made == nullptr) {
            return; // the old table stays
        }
    }
    if (AccelTable != nullptr) {
        DestroyAcceleratorTable(AccelTable);
    }
    AccelTable = made;
}

// After item n of the menu is removed: its accelerators go, those of the later items follow
// them to their new ids, and so does the quit command.
void RenumberCommands(const MenuRecord* menu, std::int32_t n) {
    // Must run before the menu's count is lowered, because the last id is worked out from it. If
    // item 2 of 5 leaves menu 3, the removed id is 770 and the last 773, so 771 to 773 become 770
    // to 772. Ids outside that range, such as those of other menus, stay as they are.
    const std::int32_t removed = static_cast<std::int32_t>(CommandId(menu, n));
    const std::int32_t last = static_cast<std::int32_t>(CommandId(menu, menu->count));
    auto renumbered = [&](std::int32_t id) { return id > removed && id <= last ? id - 1 : id; };
    // On platform 0 the table is the one loaded by LoadAcceleratorTable and is not edited here;
    // the quit command below is adjusted on every platform.
    if (PlatformId != 0 && AccelTable != nullptr) {
        std::vector<ACCEL> kept;
        bool changed = false;
        for (ACCEL entry : AcceleratorEntries()) {
            if (entry.cmd == removed) {
                changed = true;
                continue;
            }
            WORD id = static_cast<WORD>(renumbered(entry.cmd));
            changed = changed || id != entry.cmd;
            entry.cmd = id;
            kept.push_back(entry);
        }
        // The table is rebuilt only when an entry was dropped or renumbered.
        if (changed) {
            ReplaceAccelerators(kept);
        }
    }
    if (QuitCommand == removed) {
        QuitCommand = 0;
    } else {
        QuitCommand = renumbered(QuitCommand);
    }
}

// The holder may be the bar or, for an attached submenu, another pop-up. A menu that is not
// reachable from the bar is left unchanged.
void SetTitleEnabled(MenuRecord* menu, bool on) {
    HMENU holder = nullptr;
    UINT pos = 0;
    if (menu != nullptr && FindParent(MenuBar, menu->popup, holder, pos)) {
        EnableMenuItem(holder, pos, MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    }
}

// Item number 0 stands for the menu's title; numbers out of range are ignored.
void SetItemEnabled(MenuRecord* menu, std::int32_t n, bool on) {
    if (n == 0) {
        SetTitleEnabled(menu, on);
    } else if (HasItem(menu, n)) {
        EnableMenuItem(menu->popup, static_cast<UINT>(n - 1),
                       MF_BYPOSITION | (on ? MF_ENABLED : MF_GRAYED));
    }
}

// The first title stands for the whole bar, since HiliteAllTitles sets all of them alike. A bar
// without titles counts as not highlighted.
bool FirstTitleHilited() {
    return GetMenuItemCount(MenuBar) > 0 &&
           (GetMenuState(MenuBar, 0, MF_BYPOSITION) & MF_HILITE) != 0;
}

// Through the items' states: HiliteMenuItem keeps at most one title highlighted under Wine.
void HiliteAllTitles(bool on) {
    int count = GetMenuItemCount(MenuBar);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE;
        if (!GetMenuItemInfoA(MenuBar, static_cast<UINT>(i), TRUE, &info)) {
            continue;
        }
        // The state is read first and only the highlight bit changed, so a grayed title stays
        // gray.
        info.fState = on ? info.fState | MFS_HILITE : info.fState & ~static_cast<UINT>(MFS_HILITE);
        SetMenuItemInfoA(MenuBar, static_cast<UINT>(i), TRUE, &info);
    }
    RedrawMenuBar();
}

// How far above item n the pop-up's top edge lies, by the rule of each platform. The heights
// Windows reports are used wherever it has laid the menu out (Wine's items are lower than the
// menu bar); the owner window is given, since a pop-up that is not shown has no window.
std::int32_t HeightAboveItem(const MenuRecord* menu, std::int32_t n, HWND owner) {
    const std::int32_t barHeight = GetSystemMetrics(SM_CYMENU);
    if (PlatformId == 0) {
        // Each item is taken to be as high as the menu bar: with a bar height of 20, item 3 lies
        // 40 below the top.
        return (n - 1) * barHeight;
    }
    std::int32_t reported = 0;
    for (std::int32_t i = 1; i < n; ++i) {
        RECT r;
        if (GetMenuItemRect(owner, menu->popup, static_cast<UINT>(i - 1), &r)) {
            reported += r.bottom - r.top;
        }
    }
    // A sum of zero means that no height was reported or that no item lies above n; the estimate
    // below then serves, and gives 0 in the second case.
    if (reported != 0) {
        return reported;
    }
    std::int32_t height = 0;
    for (std::int32_t i = 1; i < n; ++i) {
        char text[256];
        RawItemText(menu, i, text);
        // An item without text, such as a separator, counts as half a line: with a bar height of
        // 20, two text items and a separator come to 50.
        height += text[0] != '\0' ? barHeight : barHeight / 2;
    }
    return height;
}

} // namespace

void InitMenuHooks() {
    MenuSelectHook = nullptr;
    QuitCommand = 0;
}

void SetMenuSelectHook(MenuSelectProc hook) {
    MenuSelectHook = hook;
}

MenuRecord* NewMenu(std::int32_t id, const LengthPrefixedString* title) {
    // The memory is zeroed, so a field not yet set is null and the clean-up below can tell what
    // was made.
    auto* menu =
        static_cast<MenuRecord*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(MenuRecord)));
    if (menu == nullptr) {
        return nullptr;
    }
    char text[256];
    ToText(title, text);
    NewTextCopy(menu->title, text, static_cast<std::int32_t>(std::strlen(text)));
    menu->popup = CreatePopupMenu();
    // The results of both steps are tested together, and whichever one succeeded is undone before
    // the record itself is freed.
    if (menu->title == nullptr || menu->popup == nullptr) {
        if (menu->popup != nullptr) {
            DestroyMenu(menu->popup);
        }
        if (menu->title != nullptr) {
            HeapFree(GetProcessHeap(), 0, menu->title);
        }
        HeapFree(GetProcessHeap(), 0, menu);
        return nullptr;
    }
    menu->id = id;
    menu->count = 0;
    return menu;
}

void DisposeMenu(MenuRecord* menu) {
    if (menu == nullptr) {
        return;
    }
    // Submenus are detached before DestroyMenu so that their own records keep valid pop-ups.
    DetachSubmenus(menu->popup);
    DestroyMenu(menu->popup);
    HeapFree(GetProcessHeap(), 0, menu->title);
    HeapFree(GetProcessHeap(), 0, menu);
}

void InsertMenuInBar(MenuRecord* menu, std::int32_t n) {
    if (menu == nullptr || MenuBar == nullptr) {
        return;
    }
    UINT flags = MF_POPUP | MF_STRING;
    auto item = reinterpret_cast<UINT_PTR>(menu->popup);
    char title[258];
    BarTitle(menu->title, title);
    // With three titles on the bar, n = 2 inserts before the second one, while 0 or 4 appends at
    // the end. The bar is not redrawn here; RedrawMenuBar does that.
    if (n >= 1 && n <= GetMenuItemCount(MenuBar)) {
        InsertMenuA(MenuBar, static_cast<UINT>(n - 1), flags | MF_BYPOSITION, item, title);
    } else {
        AppendMenuA(MenuBar, flags, item, title);
    }
}

// Also finds a menu that hangs as a submenu below the bar. RemoveMenu does not destroy the pop-up,
// so the record can be inserted again, but its own submenu links are gone by then and have to be
// attached anew.
void RemoveMenuFromBar(MenuRecord* menu) {
    HMENU holder = nullptr;
    UINT pos = 0;
    if (menu == nullptr || !FindParent(MenuBar, menu->popup, holder, pos)) {
        return;
    }
    DetachSubmenus(menu->popup);
    RemoveMenu(holder, pos, MF_BYPOSITION);
}

void RedrawMenuBar() {
    DrawMenuBar(FrameHwnd());
}

void AppendMenuItemC(MenuRecord* menu, const char* text) {
    // A 256th item would carry into the part of the id that belongs to the next menu, so it is
    // refused.
    if (menu == nullptr || text == nullptr || menu->count >= ItemLimit) {
        return;
    }
    ItemText item = ApplyTextRules(text);
    UINT id = CommandId(menu, menu->count + 1);
    BOOL added = item.separator ? AppendMenuA(menu->popup, MF_SEPARATOR, id, nullptr)
                                : AppendMenuA(menu->popup, MF_STRING, id, item.text);
    // The count rises only when Windows took the item, which keeps item numbers and Windows
    // positions matched.
    if (added) {
        ++menu->count;
    }
}

// A null string adds an item with empty text, since ToText turns it into "" before the null test
// in AppendMenuItemC.
void AppendMenuItem(MenuRecord* menu, const LengthPrefixedString* text) {
    char c[256];
    ToText(text, c);
    AppendMenuItemC(menu, c);
}

void DeleteMenuItem(MenuRecord* menu, std::int32_t n) {
    if (!HasItem(menu, n)) {
        return;
    }
    // RemoveMenu leaves a submenu the item held to its own record.
    RemoveMenu(menu->popup, static_cast<UINT>(n - 1), MF_BYPOSITION);
    // The items after n have moved up one position but still carry their old ids. After item 2 of
    // 5 is deleted, later runs from 2 to 4 and gives positions 1 to 3 the ids of items 2 to 4.
    for (std::int32_t later = n; later < menu->count; ++later) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID;
        info.wID = CommandId(menu, later);
        SetMenuItemInfoA(menu->popup, static_cast<UINT>(later - 1), TRUE, &info);
    }
    // Comes before the count is lowered, as RenumberCommands needs the old count.
    RenumberCommands(menu, n);
    --menu->count;
}

std::int32_t CountMenuItems(const MenuRecord* menu) {
    return menu == nullptr ? 0 : menu->count;
}

// An item number out of range gives empty text. A Ctrl shortcut is left out of the result; any
// other column is returned after its tab.
void GetMenuItemText(const MenuRecord* menu, std::int32_t n, LengthPrefixedString& text) {
    char c[256] = "";
    if (HasItem(menu, n)) {
        RawItemText(menu, n, c);
        CutAtCtrlShortcut(c);
    }
    CToLengthPrefixed(text, c);
}

void SetMenuItemText(MenuRecord* menu, std::int32_t n, LengthPrefixedString text) {
    if (!HasItem(menu, n)) {
        return;
    }
    char c[256];
    ToText(&text, c);
    // The text goes through the same rules as an appended one, so "-" turns the item into a
    // separator. The accelerator table is not touched.
    SetRawText(menu->popup, static_cast<UINT>(n - 1), ApplyTextRules(c));
}

void AttachSubmenu(MenuRecord* submenu, MenuRecord* menu, std::int32_t n) {
    // A menu cannot be attached to itself. The submenu's record goes on owning its pop-up; the
    // item only refers to it.
    if (submenu == nullptr || submenu == menu || !HasItem(menu, n)) {
        return;
    }
    SetItemSubmenu(menu->popup, static_cast<UINT>(n - 1), submenu->popup);
}

void SetItemCheck(MenuRecord* menu, std::int32_t n, bool on) {
    if (HasItem(menu, n)) {
        CheckMenuItem(menu->popup, static_cast<UINT>(n - 1),
                      MF_BYPOSITION | (on ? MF_CHECKED : MF_UNCHECKED));
    }
}

void EnableItem(MenuRecord* menu, std::int32_t n) {
    SetItemEnabled(menu, n, true);
}

void DisableItem(MenuRecord* menu, std::int32_t n) {
    SetItemEnabled(menu, n, false);
}

bool IsMenuItemEnabled(const MenuRecord* menu, std::int32_t n) {
    // For an item, the state is read from the menu's own pop-up; for the title (n = 0), FindParent
    // replaces both values with the holder and the position in it.
    HMENU holder = menu == nullptr ? nullptr : menu->popup;
    UINT pos = static_cast<UINT>(n - 1);
    if (n == 0) {
        if (!FindParent(MenuBar, menu == nullptr ? nullptr : menu->popup, holder, pos)) {
            return false;
        }
    } else if (!HasItem(menu, n)) {
        return false;
    }
    UINT state = GetMenuState(holder, pos, MF_BYPOSITION);
    // GetMenuState returns -1 when there is no such item. For one with a submenu, the high byte
    // holds a count, so only the gray and disabled bits are tested.
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

void SetItemCtrlKey(MenuRecord* menu, std::int32_t n, char key) {
    // Virtual key codes of letters are their capital ASCII codes, so a small letter is converted
    // before it is compared or stored; digits match as they are.
    if (key >= 'a' && key <= 'z') {
        key = static_cast<char>(key - 'a' + 'A');
    }
    bool letterOrDigit = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    if (!letterOrDigit || !HasItem(menu, n)) {
        return;
    }
    const UINT id = CommandId(menu, n);
    if (PlatformId != 0) {
        std::vector<ACCEL> entries = AcceleratorEntries();
        for (auto e = entries.begin(); e != entries.end(); ++e) {
            // A key can belong to only one item, so its former entry goes before the new one is
            // added. The modifiers are not compared.
            if (e->key == static_cast<WORD>(key)) {
                entries.erase(e);
                break;
            }
        }
        entries.push_back({CtrlKeyFlags, static_cast<WORD>(key), static_cast<WORD>(id)});
        ReplaceAccelerators(entries);
    }
    ItemText item;
    char* text = item.text;
    RawItemText(menu, n, item.text);
    // A former Ctrl shortcut is cut off first, so that setting a key twice does not leave two in
    // the text.
    CutAtCtrlShortcut(text);
    std::size_t length = std::strlen(text);
    // The mark, "Ctrl+" and the key take 7 characters: 248 characters of text plus 7 make 255, and
    // the terminator lands on the last index.
    if (length > 255 - 7) {
        length = 255 - 7;
    }
    // The mark is written directly, as this text goes to SetRawText without passing through
    // ApplyTextRules.
    text[length] = ShortcutMark;
    std::memcpy(text + length + 1, "Ctrl+", 5);
    text[length + 6] = key;
    text[length + 7] = '\0';
    SetRawText(menu->popup, static_cast<UINT>(n - 1), item);
    // Ctrl+Q also makes the item the quit command, on every platform.
    if (key == 'Q') {
        QuitCommand = static_cast<std::int32_t>(id);
    }
}

// Only platform 0 takes its table from resources; on the others SetItemCtrlKey builds it entry by
// entry. When loading fails, the present table stays in use.
bool LoadAcceleratorTable(std::int32_t id) {
    if (PlatformId != 0) {
        return false;
    }
    HACCEL loaded = LoadAcceleratorsA(Instance(), MAKEINTRESOURCEA(id));
    if (loaded == nullptr) {
        return false;
    }
    AccelTable = loaded;
    return true;
}

std::int32_t PopUpMenuAt(MenuRecord* menu, std::int32_t top, std::int32_t left, std::int32_t n) {
    WindowRecord* front = GetFrontWindow();
    if (menu == nullptr || front == nullptr) {
        return 0;
    }
    const HWND owner = ToHwnd(WindowHandleOf(front));
    // The pop-up opens higher by the height of the items above n, so that item n lies at the given
    // top. With top 100 and 40 above the item, it opens at 90 - 30 = 60, in the frame's client
    // coordinates.
    POINT at = {left, top - HeightAboveItem(menu, n, owner)};
    ClientToScreen(FrameHwnd(), &at);
    // A pop-up that would start above the screen's top is moved down to it; item n then lies lower
    // than asked.
    if (at.y < 0) {
        at.y = 0;
    }
    // Cleared first, so that closing the menu without a choice returns 0 and not the previous
    // choice.
    LastPopUpChoice = 0;
    DrawPending();
    TrackPopupMenu(menu->popup, TPM_LEFTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0, owner,
                   nullptr);
    ReleaseCapture();
    ButtonDown = false;
    // TrackPopupMenu is called without TPM_RETURNCMD, so the choice arrives as a command message
    // to the owner. The queue has to be drained before LastPopUpChoice is read.
    DrainMessages();
    return LastPopUpChoice;
}

void RemoveSubmenus(MenuRecord* menu) {
    if (menu != nullptr) {
        DetachSubmenus(menu->popup);
    }
}

// The argument is not used: each call flips the whole bar, going by the state of its first title.
void HiliteMenuBar(bool) {
    HiliteAllTitles(!FirstTitleHilited());
}

void UnhiliteMenuBar() {
    if (FirstTitleHilited()) {
        HiliteAllTitles(false); // redraws the bar
    } else {
        RedrawMenuBar();
    }
}

// Reports 0 for any menu and item, without looking at either.
std::int32_t NoMenuMark(MenuRecord*, std::int32_t) {
    return 0;
}

void NoOpMenuCall() {}

void NoOpMenuPrepare(MenuRecord*) {}

void NoOpMenuRelease(MenuRecord*) {}

std::int32_t MenuStubZero() {
    return 0;
}

bool MenuStubFalse() {
    return false;
}

} // namespace Host
