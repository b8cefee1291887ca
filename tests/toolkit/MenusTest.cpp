// Menus: numbers and invalid menu variables, items, submenus, the Edit menu, enabling by
// mode, commands carried out inside the event fetch (from the menu, by command key, by the
// close box) and reaching the current dialog as a menu command, removal of entries, the Quit
// item and the About menu.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "host/HostEvents.h"
#include "host/HostMenus.h"
#include "host/HostWindows.h"
#include "host/MenuState.h"
#include "runtime/Strings.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Application.h"
#include "toolkit/Cursor.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Menus.h"

namespace {

using DialDef::DialogRecord;
using TerminalInput::KeyCode;
using TerminalInput::ModifierSet;

// Procedures, the event filter and the dialog all append here, so comparing the whole vector
// checks the order of delivery as well as the number of calls.
std::vector<std::string> calls;

// What an item procedure saw when it ran.
struct Seen {
    bool running = false;
    std::int32_t cursorKind = -1;
    std::int32_t lastMenu = 0;
    std::int32_t lastItem = 0;
};
// Overwritten by each procedure that runs, so after several commands it holds only what the last
// one saw.
Seen seen;

// The snapshot has to be taken while the procedure is running: CommandRunning and the cursor kind
// are different again once the command has returned.
void Ran(const char* name) {
    calls.push_back(name);
    seen = {Menus::CommandRunning, Cursor::CursorKind(), Menus::LastMenu, Menus::LastItem};
}

void P1() {
    Ran("P1");
}
void P2() {
    Ran("P2");
}
void P3() {
    Ran("P3");
}
void P4() {
    Ran("P4");
}
void P5() {
    Ran("P5");
}
void P6() {
    Ran("P6");
}
void QuitItemProc() {
    Ran("quit");
}
void CloseProc() {
    Ran("close");
}

// The event filter and the dialog note the menu commands that reach them.
void Filter(ANSITerm::TermRec*, DialogRecord*, KeyCode& code, char&, ModifierSet&, bool) {
    // Other key codes are ignored, so the key strokes a test sends cannot add entries of their
    // own. The number is logged with the name, and the tests expect it to be 60.
    if (code == TerminalInput::KeyMenuCommand) {
        calls.push_back("filter " + std::to_string(code));
    }
}
void Before(KeyCode& code, char&, ModifierSet&) {
    if (code == TerminalInput::KeyMenuCommand) {
        calls.push_back("dialog " + std::to_string(code));
    }
}
// Fills the dialog's UnhandledEvent and AfterEvent slots, so that BeforeEvent is the only slot
// that writes to calls.
void NoSlot(KeyCode&, char&, ModifierSet&) {}

// The item number that RefusingFilter turns down. Items count from 1, so 0 refuses nothing.
std::int32_t menuFilterRefuses = 0;
bool RefusingFilter(std::int32_t, std::int32_t item) {
    return item != menuFilterRefuses;
}

// The current dialog stand-in: a dialog record and its terminal in a window in front, with
// the keyboard focus; the start chain has run and no menus are left.
class MenusTest : public testing::Test {
  protected:
    // The order matters: menus are emptied first so that numbering starts afresh, the dialog,
    // terminal and window are then tied together, and the logging is switched on last, so nothing
    // that happens during the setup is recorded.
    void SetUp() override {
        EventLoop::StartChain();
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        DialDef::InitDialogRecord(dialog);
        std::memcpy(dialog.tag, "DIAL", 4);
        dialog.open = true;
        dialog.shown = true;
        dialog.frameShown = true;
        dialog.BeforeEvent = Before;
        dialog.UnhandledEvent = NoSlot;
        dialog.AfterEvent = NoSlot;
        // The member term has no initializer, unlike dialog, so it is cleared before the few
        // fields needed here are set.
        std::memset(&term, 0, sizeof term);
        std::memcpy(term.tag, "ANSI", 4);
        term.lineHeight = 16;
        term.charWidth = 8;
        term.rows = 10;
        LengthPrefixedString title;
        Strings::ToLengthPrefixed("Menus", title);
        // The last argument hands the window the address of the dialog as an integer, so the
        // dialog must outlive the window.
        window = Host::NewDocWindow(nullptr, {20, 20, 320, 220}, title, true, 8, Host::InFront,
                                    true, reinterpret_cast<std::uintptr_t>(&dialog));
        ASSERT_NE(window, nullptr);
        term.hostWindow = window;
        dialog.window = window;
        dialog.terminal = &term;
        hwnd = Host::ToHwnd(Host::WindowHandleOf(window));
        // SendInput delivers keys to the focus window of the foreground thread, so CtrlKey needs
        // both calls: the frame in front, and the focus on the test window.
        SetForegroundWindow(TestSupport::Frame());
        SetFocus(hwnd);
        EventLoop::CurrentWindow = &term;
        EventLoop::CurrentDialog = &dialog;
        // Lets the messages caused by creating and activating the window run out before the event
        // filter is installed and the log is cleared.
        Steps(150);
        Dial::EventFilter = Filter;
        calls.clear();
        seen = {};
        Cursor::SetCursorKind(0);
    }
    // Most of what a test changes is global and would carry over into the next one, so the filter,
    // menus, key table, quit command, hooks and shell terminal are all put back here.
    void TearDown() override {
        Dial::EventFilter = nullptr;
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        // The pointer is cleared together with the table, so that no later code uses a destroyed
        // handle.
        if (Host::AccelTable != nullptr) {
            DestroyAcceleratorTable(Host::AccelTable);
            Host::AccelTable = nullptr;
        }
        Host::QuitCommand = 0;
        Host::SetEndSessionHook(nullptr);
        Application::QuitProc = Application::DefaultQuit;
        ShellGlobals::ShellTerminal = nullptr;
        // The window goes while the dialog and the terminal still exist, as it was given the
        // dialog's address. The steps that follow work off the messages this leaves behind.
        Host::DisposeWindow(window);
        EventLoop::StartChain();
        Steps(100);
    }

    // Runs the event loop for about the given time. The unsigned difference stays right when the
    // tick count wraps: from 0xFFFFFFF0 to 0x00000010 it gives 32. A slow DoEvent can make the
    // call last longer than asked.
    void Steps(DWORD ms) {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < ms) {
            EventLoop::DoEvent(true);
        }
    }
    // The item chosen in the menu bar: the command Windows sends for the item's id.
    void Choose(std::int32_t menu, std::int32_t item) {
        // Items count from 1 but Windows positions from 0, so item 1 is position 0.
        UINT id = GetMenuItemID(Menus::MenuTable[menu].hostMenu->popup, item - 1);
        // Posted rather than sent, so the command waits in the queue until the event loop in Steps
        // fetches it. The zero high word marks it as coming from a menu and not from an
        // accelerator.
        PostMessageA(TestSupport::Frame(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
        Steps(150);
    }
    // Presses the key while Ctrl is held, then releases both in reverse order, and only then runs
    // the event loop. The key is a virtual-key code, which for a letter is its capital: 'K', never
    // 'k'.
    void CtrlKey(WORD key) {
        TestSupport::PressKeyWithSendInput(VK_CONTROL, true);
        TestSupport::PressKeyWithSendInput(key, true);
        TestSupport::PressKeyWithSendInput(key, false);
        TestSupport::PressKeyWithSendInput(VK_CONTROL, false);
        Steps(150);
    }
    // A menu in the bar with the given items and procedures (nil: no procedure).
    std::int32_t MakeMenu(const char* title, std::initializer_list<const char*> items,
                          std::initializer_list<Menus::Procedure> procs = {}) {
        // DefineMenu writes the number it gives out into this variable, and 0 stands for no menu.
        std::int32_t menu = 0;
        Menus::DefineMenu(menu,
                          ConstCharArray(title, static_cast<std::int32_t>(std::strlen(title))));
        for (const char* item : items) {
            Menus::AddMenuEntry(menu,
                                ConstCharArray(item, static_cast<std::int32_t>(std::strlen(item))));
        }
        // Procedures go to the items by position from 1. A shorter list leaves the remaining items
        // without a procedure, which has the same effect in these tests as a nullptr entry.
        std::int32_t n = 1;
        for (Menus::Procedure p : procs) {
            Menus::SetMenuEntryProc(menu, n++, p);
        }
        Menus::AddMenuToBar(menu);
        // Comes after the procedures are set, because an item without a procedure is shown grey
        // and the host state has to reflect that before a test reads it.
        Menus::UpdateMenus(true);
        return menu;
    }
    // Asks the host menu, with item 0 standing for the title. MenuEntryEnabled gives the toolkit's
    // own answer, and the two can differ: with all menus off, Quit is still enabled in the host
    // but cannot be chosen.
    bool HostEnabled(std::int32_t menu, std::int32_t item) {
        return Host::IsMenuItemEnabled(Menus::MenuTable[menu].hostMenu, item);
    }

    // The event loop and the window refer to the dialog and the terminal by address during the
    // whole test, so both are members of the fixture and not locals of SetUp.
    DialogRecord dialog = {};
    ANSITerm::TermRec term;
    Host::WindowRecord* window = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(MenusTest, NumbersAreGivenOutAndFreedAgain) {
    std::int32_t a = 0;
    std::int32_t b = 0;
    Menus::DefineMenu(a, "A");
    Menus::DefineMenu(b, "B");
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    EXPECT_STREQ(Menus::MenuTable[2].title, "A");
    // DiscardMenu sets the variable it is given to 0, so a copy is passed. The freed number 2 is
    // then the lowest one free and is given out again, although 3 is still in use.
    std::int32_t discarded = a;
    Menus::DiscardMenu(discarded);
    EXPECT_EQ(discarded, 0);
    EXPECT_EQ(Menus::MenuTable[2].hostMenu, nullptr);
    std::int32_t again = 0;
    Menus::DefineMenu(again, "Again");
    EXPECT_EQ(again, 2);

    std::vector<std::int32_t> all;
    std::int32_t m = 0;
    // The same variable is passed on each round while it still holds the previous number, and is
    // overwritten with the next: 4, 5 and so on to 50. The call after that finds no free number
    // and yields 0, which ends the loop.
    for (Menus::DefineMenu(m, "More"); m != 0; Menus::DefineMenu(m, "More")) {
        all.push_back(m);
    }
    EXPECT_EQ(all.size(), 47u); // 2 and 3 are taken: 4 to 50
    EXPECT_EQ(all.back(), 50);
    EXPECT_EQ(m, 0);
}

// A title that names its mnemonic keeps it for the bar only: macros and listings name the menu
// by the title as shown.
TEST_F(MenusTest, AMnemonicMarkReachesTheBarButNotTheTitle) {
    struct Case {
        const char* given;
        const char* title;
        const char* bar;
    };
    // A marked title goes to the bar as given, an unmarked one gets its first letter as the
    // mnemonic, and a doubled ampersand is a literal one: single in the stored title, still
    // doubled in the bar, with no mnemonic added.
    const Case cases[] = {{"T&race", "Trace", "T&race"},
                          {"Trace", "Trace", "&Trace"},
                          {"Fish && Chips", "Fish & Chips", "Fish && Chips"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        std::int32_t menu = 0;
        Menus::DefineMenu(menu, FromCString(c.given));
        ASSERT_NE(menu, 0);
        EXPECT_STREQ(Menus::MenuTable[menu].title, c.title);
        Menus::AddMenuToBar(menu);
        // AddMenuToBar appends, so the new menu is in the last position.
        const int pos = GetMenuItemCount(Host::MenuBar) - 1;
        char text[256] = "";
        GetMenuStringA(Host::MenuBar, static_cast<UINT>(pos), text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, c.bar);
        Menus::DiscardMenu(menu);
    }
}

TEST_F(MenusTest, InvalidMenuVariablesDoNothing) {
    // A valid menu next to the bad numbers: its item count at the end shows that no call fell
    // through to it.
    std::int32_t menu = MakeMenu("Real", {"One"}, {P1});
    // Valid numbers run from 2 to 50, so 1 and 51 lie just outside. 9 is in range but has no menu
    // behind it.
    for (std::int32_t bad : {0, 1, -3, 51, 9}) { // 9 is a free number
        SCOPED_TRACE(bad);
        std::int32_t v = bad;
        Menus::AddMenuEntry(v, "X");
        Menus::SetMenuEntryProc(v, 1, P2);
        Menus::SetMenuEntryMark(v, 1, true);
        Menus::SetMenuEntryKey(v, 1, 'K');
        Menus::AddMenuToBar(v);
        Menus::DiscardMenu(v);
        // The text and the key start with other values, so the empty results prove that the
        // getters write their output even for an invalid menu.
        char text[80] = "unchanged";
        Menus::GetMenuEntryText(v, 1, text);
        char key = 'x';
        Menus::GetMenuEntryKey(v, 1, key);
        // DiscardMenu leaves an invalid variable as it was, whereas a valid one becomes 0.
        EXPECT_EQ(v, bad);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(key, '\0');
        EXPECT_EQ(Menus::MenuEntryCount(v), 0);
        EXPECT_FALSE(Menus::GetMenuEntryMark(v, 1));
        EXPECT_FALSE(Menus::MenuEntryEnabled(v, 1));
        Menus::DoMenuCommand(bad, 1);
    }
    // Items run from 1 to 31, so these are the two numbers just outside the range.
    for (std::int32_t item : {0, 32}) {
        Menus::SetMenuEntryProc(menu, item, P2);
        EXPECT_FALSE(Menus::MenuEntryEnabled(menu, item));
    }
    EXPECT_TRUE(TestSupport::Accelerators().empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Menus::MenuEntryCount(menu), 1);
}

TEST_F(MenusTest, ItemsTextsMarksAndTheLimit) {
    // The key named after the text is split off: the stored text of the first item is only "Open".
    std::int32_t menu = MakeMenu("Items", {"Open  Ctrl+O", "-Line", "Plain"}, {P1, P2, P3});
    char text[80];
    Menus::GetMenuEntryText(menu, 1, text);
    EXPECT_STREQ(text, "Open");
    Menus::SetMenuEntryText(menu, 3, "Renamed");
    Menus::GetMenuEntryText(menu, 3, text);
    EXPECT_STREQ(text, "Renamed");

    Menus::SetMenuEntryMark(menu, 3, true);
    EXPECT_TRUE(Menus::GetMenuEntryMark(menu, 3));
    // Position 2 is item 3, which shows that the mark reached the Windows menu and not only the
    // toolkit's record.
    EXPECT_TRUE(
        (GetMenuState(Menus::MenuTable[menu].hostMenu->popup, 2, MF_BYPOSITION) & MF_CHECKED) != 0);

    // There are 37 attempts on top of the 3 existing items. The first 28 fill the menu to its
    // limit of 31, and the other 9 are dropped without an error.
    for (int i = 4; i <= 40; ++i) {
        Menus::AddMenuEntry(menu, "More");
    }
    EXPECT_EQ(Menus::MenuEntryCount(menu), 31);
    Menus::AddMenuEntryAfter(menu, 31, "After");
    EXPECT_EQ(Menus::MenuEntryCount(menu), 31);
}

TEST_F(MenusTest, ASeparatorEntryCannotBeChosen) {
    std::int32_t menu = MakeMenu("Sep", {"One"}, {P1});
    // The procedure is set for position 2 before the separator is added there. The entry still
    // counts as disabled, and the command runs nothing.
    Menus::SetMenuEntryProc(menu, 2, P2);
    Menus::AddMenuEntry(menu, "-");
    EXPECT_FALSE(Menus::MenuEntryEnabled(menu, 2));
    Menus::DoMenuCommand(menu, 2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MenusTest, SubmenuItems) {
    // The holder has no procedure. An ordinary item would be disabled by that, but one with a
    // submenu counts as enabled.
    std::int32_t parent = MakeMenu("Parent", {"Holder", "Other"}, {nullptr, P2});
    std::int32_t sub = 0;
    Menus::DefineMenu(sub, "Sub");
    Menus::AddMenuEntry(sub, "Inner");
    Menus::SetMenuEntryProc(sub, 1, P1);
    Menus::AttachSubMenu(sub, parent, 1);
    EXPECT_TRUE(Menus::HasSubMenu(parent, 1));
    EXPECT_FALSE(Menus::HasSubMenu(parent, 2));
    EXPECT_TRUE(Menus::MenuEntryEnabled(parent, 1));
    EXPECT_EQ(GetSubMenu(Menus::MenuTable[parent].hostMenu->popup, 0),
              Menus::MenuTable[sub].hostMenu->popup);
    char key = 'x';
    Menus::GetMenuEntryKey(parent, 1, key);
    EXPECT_EQ(key, '\0');
    // A key for an item that holds a submenu is ignored: the submenu stays attached and no
    // accelerator is made.
    Menus::SetMenuEntryKey(parent, 1, 'J');
    EXPECT_TRUE(Menus::HasSubMenu(parent, 1));
    EXPECT_TRUE(TestSupport::Accelerators().empty());
    // The submenu was never added to the bar itself, yet its items have commands of their own and
    // are delivered like those of any other menu: first the procedure, then the filter, then the
    // dialog.
    Choose(sub, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"P1", "filter 60", "dialog 60"}));
}

TEST_F(MenusTest, TheEditMenu) {
    Menus::DefineEditMenu();
    ASSERT_NE(Menus::EditMenu, 0);
    ASSERT_EQ(Menus::MenuEntryCount(Menus::EditMenu), 13);
    const char* texts[] = {"Can't Undo",
                           "",
                           "Cut",
                           "Copy",
                           "Paste",
                           "Clear",
                           "Select All",
                           "",
                           "Find...",
                           "Find Same",
                           "Find Selection...",
                           "Replace...",
                           "Replace Same"};
    // A zero means no key. The four letters here account for the four accelerators counted at the
    // end.
    const char keys[] = {'Z', 0, 'X', 'C', 'V', 0, 0, 0, 0, 0, 0, 0, 0};
    for (std::int32_t item = 1; item <= 13; ++item) {
        SCOPED_TRACE(item);
        char text[80];
        Menus::GetMenuEntryText(Menus::EditMenu, item, text);
        EXPECT_STREQ(text, texts[item - 1]);
        char key = 'x';
        Menus::GetMenuEntryKey(Menus::EditMenu, item, key);
        EXPECT_EQ(key, keys[item - 1]);
        // Separators take up item numbers and are never enabled, so Cut is item 3 and not 2.
        bool separator = item == 2 || item == 8;
        EXPECT_EQ(Menus::MenuEntryEnabled(Menus::EditMenu, item), !separator);
    }
    // The procedures are indexed by item number from 1, so index 13 is the last entry of this
    // menu.
    EXPECT_EQ(Menus::MenuTable[Menus::EditMenu].procedures[3], ShellCommands::Cut);
    EXPECT_EQ(Menus::MenuTable[Menus::EditMenu].procedures[13], ShellCommands::ReplaceSame);
    EXPECT_EQ(GetSubMenu(Host::MenuBar, GetMenuItemCount(Host::MenuBar) - 1),
              Menus::MenuTable[Menus::EditMenu].hostMenu->popup);
    EXPECT_EQ(TestSupport::Accelerators().size(), 4u);
}

// An application that cannot serve the Edit commands disables them: the items stay grey
// through every update, and a chosen item is not carried out.
TEST_F(MenusTest, EditItemsDisabledByTheApplicationStayGrey) {
    Menus::DefineEditMenu();
    ASSERT_NE(Menus::EditMenu, 0);
    for (std::int32_t item = 1; item <= 13; ++item) {
        Menus::SetMenuEntryEnabled(Menus::EditMenu, item, false);
    }
    // The update must not switch the items on again just because they have procedures.
    Menus::UpdateMenus(true);
    // The title follows the menu's own flag: it stays on, over grey items.
    EXPECT_TRUE(HostEnabled(Menus::EditMenu, 0));
    for (std::int32_t item = 1; item <= 13; ++item) {
        SCOPED_TRACE(item);
        EXPECT_FALSE(HostEnabled(Menus::EditMenu, item));
    }
    // LastMenu stays 0 because a disabled item is not carried out, even when the command is called
    // directly.
    Menus::DoMenuCommand(Menus::EditMenu, 1);
    EXPECT_EQ(Menus::LastMenu, 0);
    Menus::SetMenuEntryEnabled(Menus::EditMenu, 3, true);
    Menus::UpdateMenus(true);
    EXPECT_TRUE(HostEnabled(Menus::EditMenu, 3));
    EXPECT_FALSE(HostEnabled(Menus::EditMenu, 1));
}

TEST_F(MenusTest, EnablingFollowsTheMode) {
    Menus::FileMenu = MakeMenu("File", {"Open", "Save", "Quit"}, {P1, nullptr, P3});
    std::int32_t tools = MakeMenu("Tools", {"Run"}, {P4});

    // The two sides are checked separately: fileTitle, save, quit and toolsTitle are host states,
    // run and quitChosen are the toolkit's answers, and open must match both.
    struct Expect {
        bool fileTitle, open, save, quit, toolsTitle, run, quitChosen;
    };
    auto check = [&](const char* when, Expect e) {
        SCOPED_TRACE(when);
        EXPECT_EQ(HostEnabled(Menus::FileMenu, 0), e.fileTitle);
        EXPECT_EQ(HostEnabled(Menus::FileMenu, 1), e.open);
        EXPECT_EQ(HostEnabled(Menus::FileMenu, 2), e.save);
        EXPECT_EQ(HostEnabled(Menus::FileMenu, 3), e.quit);
        EXPECT_EQ(HostEnabled(tools, 0), e.toolsTitle);
        EXPECT_EQ(Menus::MenuEntryEnabled(Menus::FileMenu, 1), e.open);
        EXPECT_EQ(Menus::MenuEntryEnabled(Menus::FileMenu, 3), e.quitChosen);
        EXPECT_EQ(Menus::MenuEntryEnabled(tools, 1), e.run);
    };
    // Save is off even in the normal mode because it has no procedure.
    check("normal", {true, true, false, true, true, true, true});
    std::uint8_t outer = 0;
    std::uint8_t inner = 0;
    // The second argument keeps Quit available. The previous mode is stored in the first, so
    // nested calls need a variable each and must be restored in reverse order: inner brings back
    // "all off but Quit", outer the normal mode.
    Menus::DisableMenus(outer, true, true);
    check("all off but Quit", {true, false, false, true, false, false, true});
    Menus::DisableMenus(inner, false, true);
    // The items keep their host state under a greyed title.
    check("all off", {false, false, false, true, false, false, false});
    Menus::RestoreMenus(inner, true);
    check("restored to all off but Quit", {true, false, false, true, false, false, true});
    Menus::RestoreMenus(outer, true);
    check("restored", {true, true, false, true, true, true, true});

    Menus::SetMenuEntryEnabled(Menus::FileMenu, 1, false);
    EXPECT_FALSE(HostEnabled(Menus::FileMenu, 1));
    // Switching off the whole menu greys its title, and its items then report themselves disabled
    // although their own flags were not touched.
    Menus::SetMenuEnabled(tools, false);
    Menus::UpdateMenus(true);
    EXPECT_FALSE(HostEnabled(tools, 0));
    EXPECT_FALSE(Menus::MenuEntryEnabled(tools, 1));
}

TEST_F(MenusTest, APartialMenuIsManagedFromItsFirstItem) {
    std::int32_t menu = MakeMenu("Partial", {"Own", "Managed", "Empty"}, {nullptr, P2, nullptr});
    // Kept because the table entry is cleared by DiscardMenu, while the host menu lives on and has
    // to be disposed of by the test.
    Host::MenuRecord* host = Menus::MenuTable[menu].hostMenu;
    Host::DisableItem(host, 1);
    Menus::PartialMenu = menu;
    // Items from this one on follow the mode. Those before it belong to whoever set their host
    // state, so item 1 is switched only through Host calls here.
    Menus::PartialFirstItem = 2;
    struct Case {
        const char* name;
        std::uint8_t mode;
        bool title, own, managed, empty;
    };
    // The title stays on in all three modes, unlike that of an ordinary menu. The managed item
    // goes grey only in mode 2, and the empty one is always grey for want of a procedure.
    const Case cases[] = {
        {"normal", 0, true, false, true, false},
        {"all off but Quit: the items keep their state", 1, true, false, true, false},
        {"all off", 2, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menus::Mode = c.mode;
        Menus::UpdateMenus(true);
        EXPECT_EQ(HostEnabled(menu, 0), c.title);
        EXPECT_EQ(HostEnabled(menu, 1), c.own);
        EXPECT_EQ(HostEnabled(menu, 2), c.managed);
        EXPECT_EQ(HostEnabled(menu, 3), c.empty);
    }
    Menus::Mode = 0;
    // Item 1 has no procedure, so if the update managed it the item would turn grey again.
    Host::EnableItem(host, 1);
    Menus::UpdateMenus(true);
    EXPECT_TRUE(HostEnabled(menu, 1));

    // Discarding forgets the menu and leaves it in the bar.
    std::int32_t discarded = menu;
    Menus::DiscardMenu(discarded);
    EXPECT_EQ(Menus::PartialMenu, 0);
    EXPECT_EQ(Menus::MenuTable[menu].hostMenu, nullptr);
    EXPECT_EQ(GetSubMenu(Host::MenuBar, GetMenuItemCount(Host::MenuBar) - 1), host->popup);
    // Discarding a partial menu leaves the host menu alone, so it is taken out of the bar first
    // and then disposed of.
    Host::RemoveMenuFromBar(host);
    Host::DisposeMenu(host);
}

TEST_F(MenusTest, TheQuitItemCanBeDisabled) {
    Menus::DefineMenu(Menus::FileMenu, "File");
    Menus::AddMenuEntry(Menus::FileMenu, "Open");
    Menus::AddMenuToBar(Menus::FileMenu);
    Menus::InstallQuitItem(QuitItemProc, CloseProc);
    Menus::SetQuitEnabled(false);
    Menus::UpdateMenus(true);
    EXPECT_FALSE(Menus::MenuEntryEnabled(Menus::FileMenu, Menus::QuitItem));
    EXPECT_FALSE(HostEnabled(Menus::FileMenu, Menus::QuitItem));
    CtrlKey('Q');
    // Only the procedure's entry is counted, because a command that is not carried out can still
    // be logged by the filter and the dialog.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "quit"), 0);
    Menus::SetQuitEnabled(true);
    Menus::UpdateMenus(true);
    CtrlKey('Q');
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "quit"), 1);
}

TEST_F(MenusTest, ChoicesRunInsideTheFetchAndReachTheDialog) {
    std::int32_t menu = MakeMenu("Run", {"First", "Second"}, {P1, P2});
    Menus::SetMenuEntryKey(menu, 2, 'k'); // a lower-case key binds Ctrl+K
    // A cursor kind other than 0, so the test can tell that the procedure ran with 0 and that 3
    // came back afterwards.
    Cursor::SetCursorKind(3);

    Choose(menu, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"P1", "filter 60", "dialog 60"}));
    EXPECT_TRUE(seen.running);
    EXPECT_EQ(seen.cursorKind, 0);
    EXPECT_EQ(seen.lastMenu, menu);
    EXPECT_EQ(seen.lastItem, 1);
    EXPECT_FALSE(Menus::CommandRunning);
    EXPECT_EQ(Cursor::CursorKind(), 3);
    EXPECT_EQ(Menus::LastMenu, menu);

    calls.clear();
    CtrlKey('K');
    EXPECT_EQ(calls, (std::vector<std::string>{"P2", "filter 60", "dialog 60"}));
    EXPECT_EQ(Menus::LastItem, 2);
}

TEST_F(MenusTest, CommandsThatAreNotCarriedOut) {
    struct Case {
        const char* name;
        std::uint8_t mode;
        std::int32_t item;
        std::int32_t refused; // item the menu filter refuses
        bool runs;
    };
    const Case cases[] = {
        {"an item without a procedure", 0, 2, 0, false},
        {"an item the filter refuses", 0, 1, 1, false},
        {"another item passes the filter", 0, 1, 2, true},
        {"mode 1: an item other than Quit", 1, 1, 0, false},
        {"mode 1: Quit", 1, 3, 0, true},
        {"mode 2: Quit", 2, 3, 0, false},
    };
    Menus::FileMenu = MakeMenu("File", {"Open", "Empty", "Quit"}, {P1, nullptr, P3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        Menus::Mode = c.mode;
        menuFilterRefuses = c.refused;
        Menus::MenuFilter = RefusingFilter;
        // The menu goes in the high word and the item in the low one: menu 2 with item 3 is
        // 131075. The mode is checked inside this call, as no UpdateMenus comes between.
        Menus::DoMenuChoice(Menus::FileMenu * 65536 + c.item);
        EXPECT_EQ(!calls.empty(), c.runs);
        // A choice that is not carried out sets LastMenu back to 0: the third case leaves the File
        // menu there, and the fourth must clear it.
        EXPECT_EQ(Menus::LastMenu, c.runs ? Menus::FileMenu : 0);
    }
    // The mode was written directly and not through DisableMenus, so there is no saved value to
    // restore.
    Menus::Mode = 0;
}

TEST_F(MenusTest, ACommandKeyDoesNothingWhileMenusAreOff) {
    Menus::FileMenu = MakeMenu("File", {"Open", "Quit"}, {P1, P2});
    Menus::SetMenuEntryKey(Menus::FileMenu, 1, 'O');
    Menus::SetMenuEntryKey(Menus::FileMenu, 2, 'W');
    std::uint8_t saved = 0;
    // The second argument is false, so even the last item of the File menu is off here.
    Menus::DisableMenus(saved, false, true);
    CtrlKey('O');
    CtrlKey('W');
    // The commands still reach the dialog; no procedure runs.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"filter 60", "dialog 60", "filter 60", "dialog 60"}));
    calls.clear();
    Menus::RestoreMenus(saved, true);
    CtrlKey('O');
    EXPECT_EQ(calls, (std::vector<std::string>{"P1", "filter 60", "dialog 60"}));
}

TEST_F(MenusTest, RemovedAndAppendedEntriesKeepTheirProcedures) {
    std::int32_t menu = MakeMenu("Five", {"1", "2", "3", "4", "5"}, {P1, P2, P3, P4, P5});
    Menus::SetMenuEntryKey(menu, 4, 'D');
    Menus::SetMenuEntryMark(menu, 4, true);
    // The remaining entries move up with their procedures, leaving 1, 3, 4 and 5. The new entry
    // "6" therefore becomes item 5, not 6.
    Menus::RemoveMenuEntry(menu, 2);
    Menus::AddMenuEntry(menu, "6");
    Menus::SetMenuEntryProc(menu, 5, P6);
    Menus::UpdateMenus(true);
    ASSERT_EQ(Menus::MenuEntryCount(menu), 5);

    const char* expected[] = {"P1", "P3", "P4", "P5", "P6"};
    for (std::int32_t item = 1; item <= 5; ++item) {
        SCOPED_TRACE(item);
        calls.clear();
        Choose(menu, item);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], expected[item - 1]);
        // Exactly three entries: one procedure, the filter and the dialog. More would mean that a
        // single choice ran two procedures.
        EXPECT_EQ(calls.size(), 3u);
    }
    calls.clear();
    CtrlKey('D'); // bound to the entry that was item 4, now item 3
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0], "P4");

    // The stored keys and marks stay at their positions.
    char key = '\0';
    Menus::GetMenuEntryKey(menu, 4, key);
    EXPECT_EQ(key, 'D');
    EXPECT_TRUE(Menus::GetMenuEntryMark(menu, 4));
}

TEST_F(MenusTest, TheQuitItem) {
    struct Case {
        const char* name;
        std::vector<const char*> items;
        std::int32_t quitItem;
        std::int32_t count;
    };
    // Without a Quit item, a separator becomes item 3 and Quit item 4. An existing one is reused
    // in place, whatever its case, and no entry is added.
    const Case cases[] = {
        {"appended after a separator", {"Open", "Save"}, 4, 4},
        {"an existing Quit in any case", {"Open", "qUiT"}, 2, 2},
        {"an existing Quit with its key", {"Open", "Quit  Ctrl+Q"}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Menus::DiscardAllMenus();
        Menus::DefineMenu(Menus::FileMenu, "File");
        for (const char* item : c.items) {
            Menus::AddMenuEntry(Menus::FileMenu,
                                ConstCharArray(item, static_cast<std::int32_t>(std::strlen(item))));
        }
        Menus::AddMenuToBar(Menus::FileMenu);
        Menus::InstallQuitItem(QuitItemProc, CloseProc);
        EXPECT_EQ(Menus::QuitItem, c.quitItem);
        EXPECT_EQ(Menus::MenuEntryCount(Menus::FileMenu), c.count);
        char text[80];
        Menus::GetMenuEntryText(Menus::FileMenu, Menus::QuitItem, text);
        EXPECT_TRUE(Strings::EqualNoCase(text, "QUIT"));
        char key = '\0';
        Menus::GetMenuEntryKey(Menus::FileMenu, Menus::QuitItem, key);
        EXPECT_EQ(key, 'Q');
        // Menu and item are packed into one number: menu 2 with item 4 gives 516.
        EXPECT_EQ(Host::QuitCommand, Menus::FileMenu * 256 + Menus::QuitItem);
        EXPECT_EQ(Application::QuitProc, CloseProc);
    }

    // The menu of the last case is still installed. The close box and Ctrl+Q both run the Quit
    // item's procedure as a menu command, while the end-session hook calls CloseProc directly,
    // with nothing sent to the filter or the dialog.
    Menus::UpdateMenus(true);
    calls.clear();
    PostMessageA(TestSupport::Frame(), WM_CLOSE, 0, 0); // the close box
    Steps(150);
    EXPECT_EQ(calls, (std::vector<std::string>{"quit", "filter 60", "dialog 60"}));
    calls.clear();
    CtrlKey('Q');
    EXPECT_EQ(calls, (std::vector<std::string>{"quit", "filter 60", "dialog 60"}));
    calls.clear();
    Host::CallEndSessionHook();
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
}

// A separator and Quit no longer fit: the last item must not become the Quit item.
TEST_F(MenusTest, AFullFileMenuGetsNoQuitItem) {
    Menus::DefineMenu(Menus::FileMenu, "File");
    // With 30 of 31 items in use there is room for the separator but not for Quit as well, so
    // neither is added.
    for (int i = 1; i <= 30; ++i) {
        Menus::AddMenuEntry(Menus::FileMenu, "Item");
        Menus::SetMenuEntryProc(Menus::FileMenu, i, P1);
    }
    Menus::InstallQuitItem(QuitItemProc, CloseProc);
    EXPECT_EQ(Menus::QuitItem, 0);
    EXPECT_EQ(Menus::MenuEntryCount(Menus::FileMenu), 30);
    EXPECT_EQ(Menus::MenuTable[Menus::FileMenu].procedures[30], P1);
    EXPECT_EQ(Host::QuitCommand, 0);
}

TEST_F(MenusTest, WithoutAFileMenuOnlyTheHooksAreInstalled) {
    Menus::InstallQuitItem(QuitItemProc, CloseProc);
    EXPECT_EQ(Menus::QuitItem, 0);
    EXPECT_EQ(Host::QuitCommand, 0);
    EXPECT_EQ(Application::QuitProc, CloseProc);
}

// Noted from the timer, because the box is open only while its own wait runs and is gone again
// when Steps returns.
bool logoOpenDuringAboutBox = false;

// Runs inside the about box's wait: notes the box and closes it with a key.
void CALLBACK CloseAboutBoxWithAKey(HWND, UINT, UINT_PTR id, DWORD) {
    // A Windows timer repeats until it is killed, so this comes first to make sure that only one
    // key is posted.
    KillTimer(nullptr, id);
    logoOpenDuringAboutBox = Application::LogoWindow != nullptr;
    Host::PostEvent({Host::EventKindKeyDown, 0, 0, 0, 'x', 0, Host::GetFrontWindow(), 0});
}

// The about box reads a key into the record the menu command was fetched into; the command
// still reaches the dialog as a menu command.
TEST_F(MenusTest, TheAboutMenuShowsTheAboutBox) {
    ShellGlobals::ShellTerminal = &term;
    LengthPrefixedString title;
    Strings::ToLengthPrefixed("About", title);
    // Built directly through the host with number 1, which DefineMenu never gives out, so no menu
    // variable refers to it.
    Host::MenuRecord* about = Host::NewMenu(1, &title);
    Host::AppendMenuItemC(about, "About...");
    Host::InsertMenuInBar(about, 1);
    Cursor::SetCursorKind(3);
    logoOpenDuringAboutBox = false;
    // Has to be started before the command runs, because the box then holds up the event loop
    // until a key arrives. Steps allows 800 ms, enough for the 300 ms timer and for closing the
    // box.
    SetTimer(nullptr, 0, 300, CloseAboutBoxWithAKey);
    PostMessageA(TestSupport::Frame(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(about->popup, 0), 0),
                 0);
    Steps(800);
    Host::RemoveMenuFromBar(about);
    Host::DisposeMenu(about);
    EXPECT_TRUE(logoOpenDuringAboutBox);
    EXPECT_EQ(Application::LogoWindow, nullptr);
    EXPECT_EQ(Cursor::CursorKind(), 3);
    // The About item is not recorded as the last command, although the filter and the dialog do
    // receive it.
    EXPECT_EQ(Menus::LastMenu, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"filter 60", "dialog 60"}));
}

} // namespace
