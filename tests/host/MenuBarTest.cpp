// Host menus: command ids and item texts, the menu bar and submenus, check marks and enabling,
// Ctrl-key accelerators through the real accelerator translation, removal of items, the
// accelerator resources and pop-up menus.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/HostEvents.h"
#include "host/HostMenus.h"
#include "host/HostWindows.h"
#include "host/MenuState.h"
#include "runtime/Strings.h"
#include "tests/host/RingEvents.h"
#include "tests/support/TestSupport.h"

namespace {

using Host::MenuRecord;
using TestSupport::PumpUntilIdle;

// Drives the host menu calls against real Win32 menus and checks the outcome in the popup's own
// state, in the menu bar and in the command records that reach the event ring. Tests build menus
// with MakeMenu, hand them to the fixture through Keep, and read items back with Shown, ReadBack
// and IdAt. An item's command id is menu id * 256 + item number, while its ring record carries
// menu id * 65536 + item number. The bar, accelerator table, quit command and select hook are
// shared globals, so TearDown has to put them back between tests.
MenuRecord* MakeMenu(std::int32_t id, const char* title,
                     std::initializer_list<const char*> items = {}) {
    LengthPrefixedString t;
    Strings::ToLengthPrefixed(ConstCharArray(title, static_cast<std::int32_t>(std::strlen(title))),
                              t);
    MenuRecord* menu = Host::NewMenu(id, &t);
    for (const char* item : items) {
        Host::AppendMenuItemC(menu, item);
    }
    return menu;
}

// The item's text as Windows holds it: the shortcut column follows the flush-right mark \b.
std::string Shown(const MenuRecord* menu, std::int32_t n) {
    // Items are numbered from 1 in the host calls and from 0 in Windows, hence n - 1 below. The
    // buffer starts empty, so an item that has no text yields "".
    char text[256] = "";
    GetMenuStringA(menu->popup, static_cast<UINT>(n - 1), text, sizeof text, MF_BYPOSITION);
    return text;
}

// The host returns a length-prefixed string: bytes[0] is the count and the characters start at
// bytes[1]. The result is built from pointer and length, so it does not depend on a terminating
// zero.
std::string ReadBack(const MenuRecord* menu, std::int32_t n) {
    LengthPrefixedString text;
    Host::GetMenuItemText(menu, n, text);
    return std::string(reinterpret_cast<const char*>(text.bytes + 1), text.bytes[0]);
}

// GetMenuItemID answers (UINT)-1 for an item that opens a submenu, so this suits plain items and
// separators.
UINT IdAt(const MenuRecord* menu, std::int32_t n) {
    return GetMenuItemID(menu->popup, n - 1);
}

// The menu commands that reached the ring.
std::vector<std::intptr_t> Commands() {
    // Posted messages and injected keys become ring records only once the queue has been pumped,
    // so this comes before the ring is read. Reading also empties the ring: a second call reports
    // just what arrived since the first.
    PumpUntilIdle();
    std::vector<std::intptr_t> commands;
    for (const Host::HostEventRecord& e : TakeAll()) {
        if (e.what == Host::EventKindWindow && e.subCode == Host::SubCodeMenuCommand) {
            commands.push_back(e.message);
        }
    }
    return commands;
}

// A document window with the focus, so that keys go through the frame's accelerators; the
// menus a test made are removed and disposed, and the accelerators cleared, afterwards.
class HostMenus : public testing::Test {
  protected:
    void SetUp() override {
        LengthPrefixedString title;
        Strings::ToLengthPrefixed("Menus", title);
        window =
            Host::NewDocWindow(nullptr, {40, 30, 340, 230}, title, true, 8, Host::InFront, true, 0);
        ASSERT_NE(window, nullptr);
        hwnd = Host::ToHwnd(Host::WindowHandleOf(window));
        // Keys sent through the system's input go to the foreground window's focus, so both must
        // be set before a test calls CtrlKey.
        SetForegroundWindow(TestSupport::Frame());
        SetFocus(hwnd);
        PumpUntilIdle();
        // Creating and activating the window leaves events of its own; they are dropped here so
        // that a test starts with an empty ring.
        TakeAll();
    }
    void TearDown() override {
        // Each menu leaves the bar before it is disposed, so the bar does not go on naming a popup
        // whose record is gone. A test that disposes a menu itself must also take it out of made,
        // or it would be disposed twice.
        for (MenuRecord* menu : made) {
            Host::RemoveMenuFromBar(menu);
            Host::DisposeMenu(menu);
        }
        if (Host::AccelTable != nullptr) {
            DestroyAcceleratorTable(Host::AccelTable);
            Host::AccelTable = nullptr;
        }
        Host::QuitCommand = 0;
        Host::SetMenuSelectHook(nullptr);
        Host::DisposeWindow(window);
        // Disposing the window can queue more messages; they are pumped and dropped so that they
        // do not turn up in the next test.
        PumpUntilIdle();
        TakeAll();
    }
    MenuRecord* Keep(MenuRecord* menu) {
        made.push_back(menu);
        return menu;
    }
    // Control goes down first and comes up last, so it is held for the whole stroke of the key and
    // the accelerator translation sees the combination.
    void CtrlKey(WORD key) {
        TestSupport::PressKeyWithSendInput(VK_CONTROL, true);
        TestSupport::PressKeyWithSendInput(key, true);
        TestSupport::PressKeyWithSendInput(key, false);
        TestSupport::PressKeyWithSendInput(VK_CONTROL, false);
    }

    std::vector<MenuRecord*> made;
    Host::WindowRecord* window = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(HostMenus, ItemTextRules) {
    struct Case {
        const char* given;
        const char* shown;
        const char* readBack;
    };
    // The first run of two or more spaces that follows some text starts the second column and
    // becomes \b. Leading spaces stay as they are, a single space is plain text, and later runs
    // are left alone: "a  b  c" splits once, into "a" and "b  c". Reading back drops a column that
    // names a Ctrl key and gives a tab before one that does not.
    const Case cases[] = {
        {"Save  Ctrl+S", "Save\bCtrl+S", "Save"},
        {"Open   Ctrl+O", "Open\bCtrl+O", "Open"},
        {"  Indented", "  Indented", "  Indented"},
        {"  Lead  Tail", "  Lead\bTail", "  Lead\tTail"},
        {"a  b  c", "a\bb  c", "a\tb  c"},
        {"One two", "One two", "One two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        MenuRecord* menu = Keep(MakeMenu(9, "Texts", {c.given}));
        EXPECT_EQ(Shown(menu, 1), c.shown);
        EXPECT_EQ(ReadBack(menu, 1), c.readBack);
    }
}

TEST_F(HostMenus, CommandIdsAndSeparators) {
    MenuRecord* menu = Keep(MakeMenu(5, "Five", {"One", "-", "Three"}));
    ASSERT_EQ(Host::CountMenuItems(menu), 3);
    EXPECT_EQ(IdAt(menu, 1), 5u * 256 + 1);
    EXPECT_EQ(IdAt(menu, 3), 1283u);
    // Position 1 is item 2. The separator counts as an item, which is why "Three" has id 5 * 256 +
    // 3 = 1283 and not 1282.
    EXPECT_TRUE((GetMenuState(menu->popup, 1, MF_BYPOSITION) & MF_SEPARATOR) != 0);
    EXPECT_EQ(ReadBack(menu, 2), "");

    Host::InsertMenuInBar(menu, 0);
    // The frame turns the 16-bit id 1283 into the ring's form: 1283 is menu 5, item 3, and 5 *
    // 65536 + 3 = 327683.
    PostMessageA(TestSupport::Frame(), WM_COMMAND, MAKEWPARAM(IdAt(menu, 3), 0), 0);
    EXPECT_EQ(Commands(), std::vector<std::intptr_t>{327683});
}

TEST_F(HostMenus, SetTextKeepsIdStateAndSubmenu) {
    MenuRecord* menu = Keep(MakeMenu(6, "Six", {"Plain", "Holder"}));
    MenuRecord* sub = Keep(MakeMenu(7, "Sub", {"Inner"}));
    Host::AttachSubmenu(sub, menu, 2);
    EXPECT_EQ(GetSubMenu(menu->popup, 1), sub->popup);
    EXPECT_EQ(ReadBack(menu, 2), "Holder");
    // The check mark is set before the text changes, so the later assertion shows that a new text
    // does not reset the item's state.
    Host::SetItemCheck(menu, 1, true);

    LengthPrefixedString text;
    Strings::ToLengthPrefixed("Renamed  Ctrl+R", text);
    Host::SetMenuItemText(menu, 1, text);
    Strings::ToLengthPrefixed("Folder", text);
    Host::SetMenuItemText(menu, 2, text);

    EXPECT_EQ(Shown(menu, 1), "Renamed\bCtrl+R");
    EXPECT_EQ(IdAt(menu, 1), 6u * 256 + 1);
    EXPECT_TRUE((GetMenuState(menu->popup, 0, MF_BYPOSITION) & MF_CHECKED) != 0);
    EXPECT_EQ(ReadBack(menu, 2), "Folder");
    EXPECT_EQ(GetSubMenu(menu->popup, 1), sub->popup);
}

TEST_F(HostMenus, AnItemMadeASeparatorLosesItsText) {
    MenuRecord* menu = Keep(MakeMenu(8, "Eight", {"Named", "Other"}));
    LengthPrefixedString text;
    Strings::ToLengthPrefixed("-", text);
    Host::SetMenuItemText(menu, 1, text);
    // Only the kind and the text change: the item keeps its place and its id, 8 * 256 + 1 = 2049,
    // and its neighbour is untouched.
    EXPECT_TRUE((GetMenuState(menu->popup, 0, MF_BYPOSITION) & MF_SEPARATOR) != 0);
    EXPECT_EQ(ReadBack(menu, 1), "");
    EXPECT_EQ(IdAt(menu, 1), 8u * 256 + 1);
    EXPECT_EQ(ReadBack(menu, 2), "Other");
}

TEST_F(HostMenus, ChecksAndEnabling) {
    MenuRecord* menu = Keep(MakeMenu(8, "Eight", {"A", "B"}));
    Host::SetItemCheck(menu, 2, true);
    EXPECT_TRUE((GetMenuState(menu->popup, 1, MF_BYPOSITION) & MF_CHECKED) != 0);
    Host::SetItemCheck(menu, 2, false);
    EXPECT_FALSE((GetMenuState(menu->popup, 1, MF_BYPOSITION) & MF_CHECKED) != 0);

    Host::DisableItem(menu, 1);
    EXPECT_FALSE(Host::IsMenuItemEnabled(menu, 1));
    EXPECT_TRUE(Host::IsMenuItemEnabled(menu, 2));
    Host::EnableItem(menu, 1);
    EXPECT_TRUE(Host::IsMenuItemEnabled(menu, 1));
    // The menu has two items, so item 3 does not exist and counts as disabled. Item 0 stands for
    // the menu's title.
    EXPECT_FALSE(Host::IsMenuItemEnabled(menu, 3));
    EXPECT_FALSE(Host::IsMenuItemEnabled(menu, 0)); // not in the bar
}

TEST_F(HostMenus, TitlesAreEnabledWhereverTheyStand) {
    MenuRecord* top = Keep(MakeMenu(10, "Top", {"Holder"}));
    MenuRecord* middle = Keep(MakeMenu(11, "Middle", {"Deeper"}));
    MenuRecord* deep = Keep(MakeMenu(12, "Deep", {"Leaf"}));
    MenuRecord* loose = Keep(MakeMenu(13, "Loose", {"X"}));
    Host::InsertMenuInBar(top, 0);
    Host::AttachSubmenu(middle, top, 1);
    Host::AttachSubmenu(deep, middle, 1);

    // A title is enabled or disabled on whatever holds it. For deep that is the first item of
    // middle, two levels below the bar, so the grayed state is looked up in middle's popup.
    Host::DisableItem(deep, 0);
    EXPECT_FALSE(Host::IsMenuItemEnabled(deep, 0));
    EXPECT_TRUE((GetMenuState(middle->popup, 0, MF_BYPOSITION) & MF_GRAYED) != 0);
    Host::EnableItem(deep, 0);
    EXPECT_TRUE(Host::IsMenuItemEnabled(deep, 0));

    const int bar = GetMenuItemCount(Host::MenuBar);
    Host::DisableItem(top, 0);
    EXPECT_FALSE(Host::IsMenuItemEnabled(top, 0));
    // loose hangs nowhere, so neither call has an item to change. The count shows that the bar
    // gained nothing, and top, disabled just before, shows that no other title was enabled by
    // mistake.
    Host::EnableItem(loose, 0);
    Host::DisableItem(loose, 0);
    EXPECT_EQ(GetMenuItemCount(Host::MenuBar), bar);
    EXPECT_FALSE(Host::IsMenuItemEnabled(top, 0));
}

// The bar shows each title with its first letter as the mnemonic (Alt+F opens "File"), unless
// the title names its own with "&".
TEST_F(HostMenus, BarTitlesCarryTheirMnemonic) {
    struct Case {
        const char* title;
        const char* shown;
    };
    // "File" gets the mark before its first letter, "Pro&grams" keeps its own and gets no second
    // one, and an empty title has no letter to mark and stays empty.
    const Case cases[] = {{"File", "&File"}, {"Pro&grams", "Pro&grams"}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        MenuRecord* menu = Keep(MakeMenu(17, c.title));
        Host::InsertMenuInBar(menu, 0);
        // Inserting with 0 puts the menu at the end of the bar, so its position is the count less
        // one.
        const int pos = GetMenuItemCount(Host::MenuBar) - 1;
        ASSERT_EQ(GetSubMenu(Host::MenuBar, pos), menu->popup);
        char text[256] = "";
        GetMenuStringA(Host::MenuBar, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, c.shown);
        Host::RemoveMenuFromBar(menu);
    }
}

TEST_F(HostMenus, BarPositionsAndRemoval) {
    MenuRecord* first = Keep(MakeMenu(14, "First"));
    MenuRecord* second = Keep(MakeMenu(15, "Second", {"Holder"}));
    MenuRecord* sub = Keep(MakeMenu(16, "Sub", {"Inner"}));
    const int before = GetMenuItemCount(Host::MenuBar);
    Host::InsertMenuInBar(second, 0);
    // Positions given to InsertMenuInBar start at 1, with 0 meaning the end. Inserting second at 0
    // and then first at 1 leaves first at index 0 and second at the last index, before + 1.
    Host::InsertMenuInBar(first, 1);
    ASSERT_EQ(GetMenuItemCount(Host::MenuBar), before + 2);
    EXPECT_EQ(GetSubMenu(Host::MenuBar, 0), first->popup);
    EXPECT_EQ(GetSubMenu(Host::MenuBar, before + 1), second->popup);

    Host::AttachSubmenu(sub, second, 1);
    // A submenu is not in the bar itself; the same call detaches it from the item that holds it,
    // and that item remains without a popup.
    Host::RemoveMenuFromBar(sub);
    EXPECT_EQ(GetSubMenu(second->popup, 0), nullptr);
    Host::RemoveMenuFromBar(first);
    EXPECT_EQ(GetMenuItemCount(Host::MenuBar), before + 1);
    EXPECT_TRUE(IsMenu(first->popup));

    // Disposing a menu leaves the submenus it held alive.
    Host::AttachSubmenu(sub, second, 1);
    Host::RemoveMenuFromBar(second);
    // second is the middle entry of made (first, second, sub). It is disposed by hand below, so it
    // must leave the list before TearDown walks it.
    made.erase(made.begin() + 1);
    Host::DisposeMenu(second);
    EXPECT_TRUE(IsMenu(sub->popup));
}

TEST_F(HostMenus, CtrlKeysRunTheirItems) {
    struct Case {
        char given;
        WORD key;
        const char* shown;
    };
    const Case cases[] = {
        {'S', 'S', "Save\bCtrl+S"},
        {'s', 'S', "Save\bCtrl+S"}, // a lower-case letter binds its key, not VK_F4's code
        {'7', '7', "Save\bCtrl+7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.given));
        MenuRecord* menu = Keep(MakeMenu(3, "File", {"Open", "Save"}));
        Host::InsertMenuInBar(menu, 0);
        Host::SetItemCtrlKey(menu, 2, c.given);
        EXPECT_EQ(Shown(menu, 2), c.shown);
        CtrlKey(c.key);
        // The key ends as menu 3, item 2: 3 * 65536 + 2 = 196610.
        EXPECT_EQ(Commands(), std::vector<std::intptr_t>{3 * 65536 + 2});
        Host::RemoveMenuFromBar(menu);
        // The table outlives the menu. Dropping it here makes the next case build its binding from
        // nothing; otherwise the 'S' entry of one case could answer the key of the next.
        DestroyAcceleratorTable(Host::AccelTable);
        Host::AccelTable = nullptr;
    }
}

TEST_F(HostMenus, AKeyBoundAgainMovesToTheNewItem) {
    MenuRecord* menu = Keep(MakeMenu(4, "Four", {"First", "Second"}));
    Host::InsertMenuInBar(menu, 0);
    Host::SetItemCtrlKey(menu, 1, 'S');
    Host::SetItemCtrlKey(menu, 2, 'S');
    // Binding the same key to the same item once more must neither add an entry nor append a
    // second "Ctrl+S" to the text.
    Host::SetItemCtrlKey(menu, 2, 'S');
    std::vector<ACCEL> entries = TestSupport::Accelerators();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, 'S');
    EXPECT_EQ(entries[0].cmd, 4 * 256 + 2);
    // Only the binding moves: the table's single entry now carries 4 * 256 + 2 = 1026, but the
    // first item goes on showing the key it lost.
    EXPECT_EQ(Shown(menu, 1), "First\bCtrl+S");
    EXPECT_EQ(Shown(menu, 2), "Second\bCtrl+S");
    CtrlKey('S');
    EXPECT_EQ(Commands(), std::vector<std::intptr_t>{4 * 65536 + 2});

    // A comma is neither a letter nor a digit here: the call leaves both the table and the item's
    // text as they were.
    Host::SetItemCtrlKey(menu, 1, ',');
    EXPECT_EQ(TestSupport::Accelerators().size(), 1u);
    EXPECT_EQ(Shown(menu, 1), "First\bCtrl+S");
}

TEST_F(HostMenus, CtrlQIsTheCloseBoxCommand) {
    MenuRecord* menu = Keep(MakeMenu(2, "File", {"New", "Quit"}));
    // Binding Q, in either case, also records the item's id in QuitCommand, here 2 * 256 + 2 =
    // 514. Closing the frame then sends that item's command, even though this menu was never put
    // in the bar.
    Host::SetItemCtrlKey(menu, 2, 'q');
    EXPECT_EQ(Host::QuitCommand, 2 * 256 + 2);
    EXPECT_EQ(Shown(menu, 2), "Quit\bCtrl+Q");
    PostMessageA(TestSupport::Frame(), WM_CLOSE, 0, 0);
    EXPECT_EQ(Commands(), std::vector<std::intptr_t>{2 * 65536 + 2});
}

TEST_F(HostMenus, RemovedItemsTakeTheirCommandsAlong) {
    MenuRecord* menu = Keep(MakeMenu(6, "Six", {"1", "2", "3", "4", "5"}));
    Host::InsertMenuInBar(menu, 0);
    Host::SetItemCtrlKey(menu, 2, 'B');
    Host::SetItemCtrlKey(menu, 4, 'D');
    Host::SetItemCtrlKey(menu, 5, 'Q');

    // Ids follow positions, so deleting item 2 moves the later ones down by one. Ctrl+D goes from
    // 1540 to 1539 and the quit command from 1541 to 1540, while Ctrl+B disappears with its item.
    // A binding left at its old id would run the item after the intended one.
    Host::DeleteMenuItem(menu, 2);
    ASSERT_EQ(Host::CountMenuItems(menu), 4);
    for (std::int32_t n = 1; n <= 4; ++n) {
        EXPECT_EQ(IdAt(menu, n), static_cast<UINT>(6 * 256 + n)) << n;
    }
    EXPECT_EQ(ReadBack(menu, 3), "4");
    std::vector<ACCEL> entries = TestSupport::Accelerators();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, 'D');
    EXPECT_EQ(entries[0].cmd, 6 * 256 + 3);
    EXPECT_EQ(Host::QuitCommand, 6 * 256 + 4);
    CtrlKey('D');
    EXPECT_EQ(Commands(), std::vector<std::intptr_t>{6 * 65536 + 3});
    CtrlKey('B');
    EXPECT_TRUE(Commands().empty());

    // The new item takes number 5, which the renumbering freed, and must not share an id with the
    // quit item, now number 4.
    Host::AppendMenuItemC(menu, "New");
    EXPECT_EQ(IdAt(menu, 5), 6u * 256 + 5);
    EXPECT_EQ(IdAt(menu, 4), 6u * 256 + 4);

    // Item 4 is the quit item by now, so deleting it must clear QuitCommand instead of leaving an
    // id that no item has.
    Host::DeleteMenuItem(menu, 4);
    EXPECT_EQ(Host::QuitCommand, 0);
}

TEST_F(HostMenus, TheAcceleratorResources) {
    // The call reports false and leaves the global table null, although the resource itself
    // exists, as the direct load below shows.
    EXPECT_FALSE(Host::LoadAcceleratorTable(111));
    EXPECT_EQ(Host::AccelTable, nullptr);
    for (int id : {111, 112}) {
        SCOPED_TRACE(id);
        HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
        ASSERT_NE(table, nullptr);
        // The buffer has room for more than the 36 expected entries, so a table with a few too
        // many shows up as a larger count and is not cut to 36.
        ACCEL entries[40];
        ASSERT_EQ(CopyAcceleratorTableA(table, entries, 40), 36);
        for (int i = 0; i < 36; ++i) {
            WORD key = static_cast<WORD>(i < 26 ? 'A' + i : '0' + i - 26);
            EXPECT_EQ(entries[i].key, key);
            // The letters have consecutive commands, from 40004 for A to 40029 for Z; the ten
            // digits share 40030.
            EXPECT_EQ(entries[i].cmd, i < 26 ? 40004 + i : 40030);
            // Bit 0x80 marks the last entry of a table in the resource format and says nothing
            // about the key, so it is masked out.
            EXPECT_EQ(entries[i].fVirt & ~0x80, FVIRTKEY | FCONTROL | FNOINVERT);
        }
        DestroyAcceleratorTable(table);
    }
}

std::vector<std::int32_t> highlighted;

// Sent inside the pop-up's modal loop: the first key pressed, then the second.
WORD popUpKeys[2] = {0, 0};

void CALLBACK PressPopUpKeys(HWND, UINT, UINT_PTR id, DWORD) {
    // A timer set without a window repeats until it is killed. Killing it first makes the callback
    // fire once, so that no keys are sent after the pop-up has closed.
    KillTimer(nullptr, id);
    for (WORD key : popUpKeys) {
        if (key == 0) {
            continue;
        }
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wVk = input[1].ki.wVk = key;
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
    }
}

TEST_F(HostMenus, PopUpMenus) {
    MenuRecord* menu = Keep(MakeMenu(32, "", {"Red", "Green", "Blue"}));
    Host::SetMenuSelectHook([](std::int32_t item) { highlighted.push_back(item); });

    popUpKeys[0] = VK_ESCAPE;
    popUpKeys[1] = 0;
    // PopUpMenuAt does not return while the menu is up, so the keys have to come from inside its
    // message loop. The timer is therefore set before the call.
    SetTimer(nullptr, 0, 200, PressPopUpKeys);
    EXPECT_EQ(Host::PopUpMenuAt(menu, 100, 100, 2), 0);

    // The first pop-up may have highlighted items as it opened; clearing the list ties what
    // follows to the second one alone.
    highlighted.clear();
    popUpKeys[0] = VK_DOWN;
    popUpKeys[1] = VK_RETURN;
    SetTimer(nullptr, 0, 200, PressPopUpKeys);
    EXPECT_EQ(Host::PopUpMenuAt(menu, 100, 100, 2), 1);
    EXPECT_NE(std::find(highlighted.begin(), highlighted.end(), 1), highlighted.end());
    EXPECT_FALSE(Host::ButtonDown);
    // A pop-up choice is the window's own: it does not become a menu command.
    EXPECT_TRUE(Commands().empty());
}

TEST_F(HostMenus, HighlightingTheBar) {
    MenuRecord* a = Keep(MakeMenu(17, "A"));
    MenuRecord* b = Keep(MakeMenu(18, "B"));
    Host::InsertMenuInBar(a, 1);
    Host::InsertMenuInBar(b, 2);
    auto hilited = [](int pos) {
        return (GetMenuState(Host::MenuBar, static_cast<UINT>(pos), MF_BYPOSITION) & MF_HILITE) !=
               0;
    };
    Host::HiliteMenuBar(true);
    EXPECT_TRUE(hilited(0));
    EXPECT_TRUE(hilited(1));
    // The same call again takes the highlight off: it inverts the whole bar and does not set a
    // state. UnhiliteMenuBar, used after the third call, clears it.
    Host::HiliteMenuBar(true);
    EXPECT_FALSE(hilited(0));
    EXPECT_FALSE(hilited(1));
    Host::HiliteMenuBar(true);
    Host::UnhiliteMenuBar();
    EXPECT_FALSE(hilited(0));
    EXPECT_FALSE(hilited(1));
}

} // namespace
