// Menu records: pop-up menus with their framework number, title and item count.
#include <cstdlib>
#include <cstring>

#include "host/HostMenus.h"
#include "host/Win32.h"

namespace Host {

// Pairs a Windows pop-up with an id, a title and an item count, and gives access to its items by
// numbers that start at 1. The record owns the pop-up and the title, both made in NewMenu and
// released in DisposeMenu. Item numbers are checked against the count and lowered by one to get
// the Windows position, so the count has to follow what is appended.
struct MenuRecord {
    std::int32_t id;
    HMENU popup;
    char* title;
    std::int32_t count;
};

namespace {

// The tests run in this order so that a null menu is never read.
bool HasItem(MenuRecord* menu, std::int32_t n) {
    return menu != nullptr && n >= 1 && n <= menu->count;
}

UINT CommandId(MenuRecord* menu, std::int32_t n) {
    return static_cast<UINT>(menu->id * 256 + n);
}

// The first byte holds the length, at most 255, so the text and its terminator always fit. The
// terminator has to be added because the prefixed form has none.
void ToCString(const LengthPrefixedString& p, char (&text)[256]) {
    std::memcpy(text, p.bytes + 1, p.bytes[0]);
    text[p.bytes[0]] = '\0';
}

} // namespace

MenuRecord* NewMenu(std::int32_t id, const LengthPrefixedString* title) {
    auto* menu = static_cast<MenuRecord*>(std::calloc(1, sizeof(MenuRecord)));
    if (menu == nullptr) {
        return nullptr;
    }
    // A null title is stored as an empty string, so one byte is still allocated for the
    // terminator.
    std::size_t length = title != nullptr ? title->bytes[0] : 0;
    menu->title = static_cast<char*>(std::malloc(length + 1));
    menu->popup = CreatePopupMenu();
    if (menu->title == nullptr || menu->popup == nullptr) {
        if (menu->popup != nullptr) {
            DestroyMenu(menu->popup);
        }
        // free accepts null, so the title needs no test here, unlike the pop-up above.
        std::free(menu->title);
        std::free(menu);
        return nullptr;
    }
    if (length > 0) {
        std::memcpy(menu->title, title->bytes + 1, length);
    }
    menu->title[length] = '\0';
    menu->id = id;
    return menu;
}

// Takes the pointer by reference and clears it, so that disposing of the same variable twice does
// nothing the second time.
void DisposeMenu(MenuRecord*& menu) {
    if (menu == nullptr) {
        return;
    }
    DestroyMenu(menu->popup);
    std::free(menu->title);
    std::free(menu);
    menu = nullptr;
}

void AppendMenuItemC(MenuRecord* menu, const char* text) {
    if (menu == nullptr || text == nullptr) {
        return;
    }
    // The count is raised first because it is also the new item's number: the first item of menu 3
    // gets id 3 * 256 + 1 = 769.
    menu->count++;
    if (std::strcmp(text, "-") == 0) {
        AppendMenuA(menu->popup, MF_SEPARATOR, CommandId(menu, menu->count), nullptr);
    } else {
        AppendMenuA(menu->popup, MF_STRING, CommandId(menu, menu->count), text);
    }
}

std::int32_t CountMenuItems(MenuRecord* menu) {
    return menu != nullptr ? menu->count : 0;
}

void GetMenuItemText(MenuRecord* menu, std::int32_t n, LengthPrefixedString& text) {
    // The length is cleared first, so a bad item number returns an empty string.
    text.bytes[0] = 0;
    if (!HasItem(menu, n)) {
        return;
    }
    char buffer[256] = {};
    int length =
        GetMenuStringA(menu->popup, static_cast<UINT>(n - 1), buffer, sizeof buffer, MF_BYPOSITION);
    if (length < 0) {
        length = 0;
    }
    if (length > 255) {
        length = 255;
    }
    text.bytes[0] = static_cast<std::uint8_t>(length);
    std::memcpy(text.bytes + 1, buffer, static_cast<std::size_t>(length));
}

void SetMenuItemText(MenuRecord* menu, std::int32_t n, LengthPrefixedString text) {
    if (!HasItem(menu, n)) {
        return;
    }
    char buffer[256];
    ToCString(text, buffer);
    UINT position = static_cast<UINT>(n - 1);
    // ModifyMenuA replaces the whole item, so the gray state and the id are read beforehand and
    // passed back in.
    UINT state = GetMenuState(menu->popup, position, MF_BYPOSITION) & MF_GRAYED;
    UINT id = GetMenuItemID(menu->popup, static_cast<int>(position));
    // GetMenuItemID returns -1 for an item that opens a submenu; the id is then worked out again
    // from the menu and item number.
    if (id == static_cast<UINT>(-1)) {
        id = CommandId(menu, n);
    }
    if (std::strcmp(buffer, "-") == 0) {
        ModifyMenuA(menu->popup, position, MF_BYPOSITION | MF_SEPARATOR, id, nullptr);
    } else {
        ModifyMenuA(menu->popup, position, MF_BYPOSITION | MF_STRING | state, id, buffer);
    }
}

void EnableItem(MenuRecord* menu, std::int32_t n) {
    if (HasItem(menu, n)) {
        EnableMenuItem(menu->popup, static_cast<UINT>(n - 1), MF_BYPOSITION | MF_ENABLED);
    }
}

void DisableItem(MenuRecord* menu, std::int32_t n) {
    if (HasItem(menu, n)) {
        EnableMenuItem(menu->popup, static_cast<UINT>(n - 1), MF_BYPOSITION | MF_GRAYED);
    }
}

bool IsMenuItemEnabled(MenuRecord* menu, std::int32_t n) {
    if (!HasItem(menu, n)) {
        return false;
    }
    UINT state = GetMenuState(menu->popup, static_cast<UINT>(n - 1), MF_BYPOSITION);
    // A state of -1 means there is no such item. It has all bits set, so it is tested by itself to
    // keep the two cases apart.
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
}

} // namespace Host
