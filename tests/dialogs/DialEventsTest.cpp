// Dialog events through real input read by the event loop: clicks on the item kinds and the
// order in which a change is reported, keyboard shortcuts in this and other dialogs, TAB and
// ENTER, keys nobody takes, menu commands, close requests, key matching, DoItem, and items
// whose pointer the application cleared.
#include <gtest/gtest.h>

#include "tests/dialogs/ItemDialog.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "host/MenuState.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Application.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Menus.h"
#include "toolkit/TerminalInput.h"

namespace {

using namespace ItemDialog;
using Lines = std::vector<std::string>;
using TerminalInput::KeyCharacter;
using TerminalInput::KeyCode;
using TerminalInput::ModifierSet;

// The whole report of one change of item k in dialog A, in the stated order.
Lines Reported(std::int32_t k) {
    const std::string n = std::to_string(k);
    // The order is part of the contract: a test that switches the item procedures off erases the
    // first two entries, which must be ItemAction and Action. For item 5 the list reads ItemAction
    // 5, Action 5, ItemHit 5, Draw 5, AfterItem 5, with the dialog's letter A in front.
    return {"A ItemAction " + n, "A Action " + n, "A ItemHit " + n, "A Draw " + n,
            "A AfterItem " + n};
}

// Gives each test a freshly opened dialog A that is current and marked as the front one. B and C
// exist as records but stay closed until a test calls OpenOthers.
class DialEvents : public testing::Test {
  protected:
    void SetUp() override {
        SetUpEngine();
        ASSERT_TRUE(Open(a, "Alpha", 'A', 40));
        Settle(a, true);
        MakeCurrent(a);
        a.dialog.front = true;
        // Cleared last, so that a test finds just the entries its own input caused and can compare
        // the whole log.
        Log.clear();
    }
    void TearDown() override {
        // SendInput changes the key state of the whole desktop session, not of one window. A test
        // that ends early with control or shift down would otherwise turn the next test's plain
        // keys into modified ones.
        TestSupport::PressKeyWithSendInput(VK_CONTROL, false);
        TestSupport::PressKeyWithSendInput(VK_SHIFT, false);
        // Runs over all three dialogs whatever the test did, so it also meets dialogs that were
        // never opened and an A that was closed by its own ItemHit.
        for (TestDialog* t : {&a, &b, &c}) {
            Close(*t);
        }
        RestoreEngine();
    }
    // A second and third dialog, not in front, with A current again.
    void OpenOthers() {
        // B is opened before C on purpose: the dialog opened last heads the open list, and the
        // shortcut test relies on C being asked before B.
        ASSERT_TRUE(Open(b, "Beta", 'B', 360));
        ASSERT_TRUE(Open(c, "Gamma", 'C', 680));
        Settle(b, false);
        Settle(c, false);
        MakeCurrent(a);
        // The front flags are written by hand, so that the tests do not depend on which window the
        // host activated last.
        a.dialog.front = true;
        b.dialog.front = false;
        c.dialog.front = false;
        Log.clear();
    }

    TestDialog a, b, c;
};

// --- Clicks -----------------------------------------------------------------------------------

TEST_F(DialEvents, ClicksChangeValuesAndReportInOrder) {
    struct Case {
        const char* name;
        std::int16_t k;
        bool Values::*value; // nil: the item has no BOOLEAN value
        bool after;
        // When false, the engine must skip the ItemAction and Action procedures but still change
        // the value and report the rest.
        bool executeProcs;
    };
    // The cases share one dialog and run in this order, so each starts from the value the earlier
    // ones left: the button goes on and then off, and the check box switched on in the fourth case
    // goes off in the last. Moving or removing a case changes what the later ones must expect. A
    // radio button that is already on keeps its value, yet the click is still reported in full.
    const Case cases[] = {
        {"button", Button, &Values::button, true, true},
        {"button again", Button, &Values::button, false, true},
        {"switch", Switch, &Values::switchOn, true, true},
        {"check box", Check, &Values::check, true, true},
        {"radio button already on", RadioA, &Values::radioA, true, true},
        {"user item", User, nullptr, false, true},
        {"check box without item procedures", Check, &Values::check, false, false},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        Dial::ExecuteItemProcs = cs.executeProcs;
        Log.clear();
        ClickItem(a, cs.k);
        if (cs.value != nullptr) {
            EXPECT_EQ(a.values.*cs.value, cs.after);
        }
        Lines expected = Reported(cs.k);
        if (!cs.executeProcs) {
            // Drops ItemAction and Action from the expected report, which leaves ItemHit, Draw and
            // AfterItem.
            expected.erase(expected.begin(), expected.begin() + 2);
        }
        EXPECT_EQ(Log, expected);
        // After the report the engine must be idle again, with no event in progress and no item
        // left as the current one.
        EXPECT_EQ(Dial::EventState(), 0);
        EXPECT_EQ(Dial::CurrentItem(&a.dialog), 0);
    }
}

// Radio buttons only turn on; the application's Action keeps the group to one.
TEST_F(DialEvents, ARadioGroupKeepsOneButtonOn) {
    // A lambda without captures can reach a static but not a local variable. The address is
    // assigned in a separate statement because a static's initialiser runs just once, while a
    // repeated test gets a new fixture with new values.
    static Values* values = nullptr;
    values = &a.values;
    auto groupAction = [] {
        // Both buttons share this procedure, so it asks the engine which item it runs for. A click
        // on RadioB makes aClicked false, which sets radioA to false and radioB to true.
        const bool aClicked = Dial::Engine.item == RadioA;
        values->radioA = aClicked;
        values->radioB = !aClicked;
    };
    // This replaces the procedure that logs "A Action", which is why the reports compared below
    // have four entries instead of five.
    a.At(RadioA).Action = groupAction;
    a.At(RadioB).Action = groupAction;
    const struct {
        std::int16_t k;
        bool radioA, radioB;
    } clicks[] = {{RadioB, false, true}, {RadioB, false, true}, {RadioA, true, false}};
    // The second click hits a button that is already on: it must stay on and be reported like a
    // change, and the third moves the group back to RadioA.
    for (const auto& click : clicks) {
        Log.clear();
        ClickItem(a, click.k);
        EXPECT_EQ(a.values.radioA, click.radioA);
        EXPECT_EQ(a.values.radioB, click.radioB);
        EXPECT_EQ(EntriesFor(click.k), (Lines{"A ItemAction " + std::to_string(click.k),
                                              "A ItemHit " + std::to_string(click.k),
                                              "A Draw " + std::to_string(click.k),
                                              "A AfterItem " + std::to_string(click.k)}));
    }
}

// The value is a bit set with one bit per box, counted from the left. The second box is bit 1, so
// switching it on in an empty set gives 2.
TEST_F(DialEvents, MulticheckTogglesTheBoxClickedAndNothingBesideTheBoxes) {
    const DialDef::ItemRect box = a.At(Multi).tail.box.rect;
    const int pitch = a.At(Multi).tail.box.pitch;
    const int y = (box.top + box.bottom) / 2;
    ClickAt(a, box.left + pitch + 2, y); // the second box
    EXPECT_EQ(a.values.multi, 2u);
    EXPECT_EQ(Log, Reported(Multi));

    Log.clear();
    // Three pitches from the left edge lies beyond the last box. The item still takes the click,
    // so it is drawn and AfterItem runs, but with no change there is no ItemAction, Action or
    // ItemHit.
    ClickAt(a, box.left + 3 * pitch + 4, y); // right of the third box, inside the item
    EXPECT_EQ(a.values.multi, 2u);
    EXPECT_EQ(Log, (Lines{"A Draw 6", "A AfterItem 6"}));
}

TEST_F(DialEvents, ItemActionRefusingKeepsTheChangeAndItsReport) {
    // Makes the logging ItemAction answer false. That answer holds back the Action procedure
    // alone: the new value stays, and ItemHit, Draw and AfterItem follow as usual.
    AllowActions = false;
    ClickItem(a, Check);
    EXPECT_TRUE(a.values.check);
    EXPECT_EQ(Log, (Lines{"A ItemAction 5", "A ItemHit 5", "A Draw 5", "A AfterItem 5"}));
}

// Stands in for MayUseItem in the click and shortcut tests, refusing whatever item it is asked
// about.
bool RefuseEverything(DialDef::DialogRecord*, std::int16_t) {
    return false;
}

TEST_F(DialEvents, RefusedAndDisabledItemsDoNotChange) {
    Dial::MayUseItem = RefuseEverything;
    ClickItem(a, Check);
    EXPECT_FALSE(a.values.check);
    // Pressed while tracked, it is drawn unpressed again; nothing is reported.
    EXPECT_EQ(Log, (Lines{"A Draw 5"}));
    EXPECT_FALSE(a.At(Check).hilited);

    Log.clear();
    // Permits everything again, so that the second half depends on the enabled flag alone. A
    // disabled item is not even tracked, hence the empty log, whereas an item refused by
    // MayUseItem is still drawn once.
    Dial::MayUseItem = [](DialDef::DialogRecord*, std::int16_t) { return true; };
    a.At(Check).enabled = false;
    ClickItem(a, Check);
    EXPECT_FALSE(a.values.check);
    EXPECT_TRUE(Log.empty());
}

TEST_F(DialEvents, AControlClickWhileRecordingRecordsTheItemWithoutChangingIt) {
    Dial::Recording = true;
    // Control has to be down before the click arrives, because the key state while the click is
    // handled decides between recording the item and changing it.
    TestSupport::PressKeyWithSendInput(VK_CONTROL, true);
    ClickItem(a, Check);
    TestSupport::PressKeyWithSendInput(VK_CONTROL, false);
    EXPECT_FALSE(a.values.check);
    // The report is the full one of a real change, although the value has stayed false.
    EXPECT_EQ(Log, Reported(Check));
}

void CloseOnHit(DialDef::DialogRecord* dialog, std::int16_t k) {
    // Logged before the dialog is closed, so the log shows at which point of the report the dialog
    // went away.
    Log.push_back(std::string(1, dialog->idChar) + " ItemHit " + std::to_string(k));
    Dial::CloseDialog(dialog);
}

// An item whose report closes its dialog: the engine must not go on with the same item of the
// dialog that became current, and the event loop must not read the closed dialog's terminal.
TEST_F(DialEvents, ADialogClosedByItsItemHitIsLeftAlone) {
    // With B and C open another dialog can become current once A has closed. Both have an item 5
    // of their own, which an engine that went on with the bare item number would hit.
    OpenOthers();
    Dial::ItemHit = CloseOnHit;
    ClickItem(a, Check);
    EXPECT_FALSE(a.dialog.open);
    // Must be fatal: the iterator arithmetic below is undefined for a log with fewer than three
    // entries.
    ASSERT_GE(Log.size(), 3u);
    EXPECT_EQ(Lines(Log.begin(), Log.begin() + 3),
              (Lines{"A ItemAction 5", "A Action 5", "A ItemHit 5"}));
    for (const std::string& e : Log) {
        EXPECT_EQ(e.find("Draw"), std::string::npos) << e; // nothing of C's drawn for it
    }
    // The same item number in the other dialog must keep its value.
    EXPECT_FALSE(c.values.check);
    EXPECT_TRUE(c.dialog.open);
}

// --- Keys -------------------------------------------------------------------------------------

TEST_F(DialEvents, ShortcutsActOnTheirItems) {
    // Key takes a virtual-key code, and those of the letter keys equal the capital letters. 'B' is
    // therefore the B key without shift, which arrives as the character 'b' that the item is bound
    // to.
    Key(a, 'B');
    EXPECT_TRUE(a.values.button);
    EXPECT_EQ(Log, Reported(Button));
    Log.clear();
    Key(a, 'C');
    EXPECT_TRUE(a.values.check);
    EXPECT_EQ(Log, Reported(Check));
}

TEST_F(DialEvents, AShortcutRefusedByMayUseItemIsConsumed) {
    Dial::MayUseItem = RefuseEverything;
    Key(a, 'B');
    EXPECT_FALSE(a.values.button);
    EXPECT_TRUE(Log.empty()); // neither ItemHit (-1) nor the UnhandledEvent slot
}

TEST_F(DialEvents, AFrontOnlyShortcutActsOnlyInTheFrontDialog) {
    // The last argument restricts the key to the front dialog; the one before it would accept any
    // modifiers.
    DialDef::SetItemKey(a.dialog, Button, KeyCharacter, 'b', 0, false, true);
    a.dialog.front = false;
    Key(a, 'B');
    EXPECT_FALSE(a.values.button);
    // A key that finds no item is offered to ItemHit as item -1 and then to the UnhandledEvent
    // slot with its event code.
    EXPECT_EQ(Log, (Lines{"A ItemHit -1", "A Unhandled 2"}));

    Log.clear();
    a.dialog.front = true;
    Key(a, 'B');
    EXPECT_TRUE(a.values.button);
}

TEST_F(DialEvents, AShortcutReachesTheFirstOtherDialogThatTakesIt) {
    OpenOthers();
    // 'x' belongs to B and C only; C heads the open list (opened last).
    DialDef::SetItemKey(b.dialog, Check, KeyCharacter, 'x', 0, false, false);
    DialDef::SetItemKey(c.dialog, Check, KeyCharacter, 'x', 0, false, false);
    Key(a, 'X');
    EXPECT_TRUE(c.values.check);
    EXPECT_FALSE(b.values.check);
    EXPECT_EQ(Log,
              (Lines{"C ItemAction 5", "C Action 5", "C ItemHit 5", "C Draw 5", "C AfterItem 5"}));
    // C was served while A stayed the user's dialog, so the engine must have switched back to A
    // afterwards.
    EXPECT_EQ(Dial::Engine.dialog, &a.dialog);

    // A key that A's own item matches acts in A.
    Log.clear();
    Key(a, 'B');
    EXPECT_TRUE(a.values.button);
    EXPECT_FALSE(b.values.button);
    EXPECT_FALSE(c.values.button);

    // A front-only item of a dialog that is not in front does not take it.
    Log.clear();
    DialDef::SetItemKey(c.dialog, Check, KeyCharacter, 'x', 0, false, true);
    Key(a, 'X');
    // B takes the key now. C's box is still on from the first press; had C taken this one too, it
    // would have been toggled off.
    EXPECT_TRUE(b.values.check);
    EXPECT_TRUE(c.values.check);
}

// The key the engine holds while ItemHit runs, beside the log.
KeyCode hitCode = 0;
void LogHitWithKey(DialDef::DialogRecord* dialog, std::int16_t k) {
    char ch = '\0';
    ModifierSet modifiers = 0;
    // Fills its three reference arguments. Just the code is kept, for the test to compare after
    // the event is over.
    Dial::CurrentKey(hitCode, ch, modifiers);
    Log.push_back(std::string(1, dialog->idChar) + " ItemHit " + std::to_string(k));
}

TEST_F(DialEvents, KeysNobodyTakesReachItemHitAndTheUnhandledSlot) {
    Dial::ItemHit = LogHitWithKey;
    Key(a, VK_F6);
    // F6 has the code 30, and the same number must show up in the Unhandled entry and in the key
    // read during ItemHit.
    EXPECT_EQ(Log, (Lines{"A ItemHit -1", "A Unhandled 30"}));
    EXPECT_EQ(hitCode, 30);
    KeyCode code = 0;
    char ch = '\0';
    ModifierSet modifiers = 0;
    Dial::CurrentKey(code, ch, modifiers);
    EXPECT_EQ(code, 0); // cleared again after the hook
}

TEST_F(DialEvents, TabWalksTheUsableEditFields) {
    // The fifth step returns to Edit, which shows that TAB wraps from the last field to the first.
    const std::int16_t walk[] = {Edit, Secret, Number, Byte, Edit};
    for (std::int16_t k : walk) {
        Log.clear();
        // ESC cancels each edit: the field is drawn again without a change.
        TestSupport::SendChar(a.hwnd, '\t');
        TestSupport::SendChar(a.hwnd, '\x1b');
        // Both characters are sent before the loop runs. TAB starts an edit that reads input by
        // itself, so the ESC that ends it must already be waiting.
        Drain();
        EXPECT_EQ(a.dialog.current, k);
        // The start values are taken for the field being edited, even though this edit is
        // cancelled.
        EXPECT_EQ(a.dialog.startValues.item, k);
        EXPECT_EQ(Log, (Lines{"A Draw " + std::to_string(k), "A AfterItem " + std::to_string(k)}));
    }

    // With shift it is a key like any other.
    Log.clear();
    TestSupport::PressKeyWithSendInput(VK_SHIFT, true);
    Key(a, VK_TAB);
    TestSupport::PressKeyWithSendInput(VK_SHIFT, false);
    // Still the field the walk ended on: shift and TAB together do not move it.
    EXPECT_EQ(a.dialog.current, Edit);
    EXPECT_EQ(Log, (Lines{"A ItemHit -1", "A Unhandled 2"}));

    // Without a usable field TAB does nothing and counts as handled.
    for (std::int16_t k : {Edit, Secret, Number, Byte}) {
        a.At(k).enabled = false;
    }
    // No field is current either, so a wrong step by TAB would show up as a number other than 0.
    a.dialog.current = 0;
    Log.clear();
    Key(a, VK_TAB);
    EXPECT_EQ(a.dialog.current, 0);
    EXPECT_TRUE(Log.empty());
}

TEST_F(DialEvents, EnterEditsTheCurrentField) {
    DialDef::DialogRecord* dialog = &a.dialog;
    a.dialog.current = Number;
    TestSupport::SendChar(a.hwnd, '\x1b'); // cancels the edit
    // Called directly instead of through the event loop because the returned value is what is
    // being tested. The ESC sent before it is read by the edit that ENTER starts.
    EXPECT_TRUE(Dial::DialogEvent(dialog, TerminalInput::KeyPadEnter, '\r', 0, nullptr));
    EXPECT_EQ(Log, (Lines{"A Draw 11", "A AfterItem 11"}));
    EXPECT_EQ(a.dialog.startValues.item, Number);

    // No current field: neither handled nor passed on as a key.
    a.dialog.current = 0;
    Log.clear();
    // Unlike a key nobody takes, this leaves the log empty: there is no ItemHit with -1 and no
    // Unhandled entry.
    EXPECT_FALSE(Dial::DialogEvent(dialog, TerminalInput::KeyPadEnter, '\r', 0, nullptr));
    EXPECT_TRUE(Log.empty());
}

// --- A list's shortcut keys -------------------------------------------------------------------

TEST_F(DialEvents, ListShortcutsStepOverDisabledEntriesAndStopAtTheEnds) {
    // Entries "one", a separator, "three", "four"; the value starts at "three" (2).
    const struct {
        UINT key;
        std::uint8_t after;
        // False where the value is already at an end of the list. The key is still consumed, but
        // AfterItem is then the one entry.
        bool reported;
    } steps[] = {{'N', 3, true}, {'N', 3, false}, {'P', 2, true}, {'P', 0, true}, {'P', 0, false}};
    // Each step goes on from the value before it: 2 to 3, stay at 3, back to 2, over the separator
    // at 1 to 0, stay at 0.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.key);
        // The cast makes the trace print a number; a std::uint8_t would be printed as a character.
        SCOPED_TRACE(static_cast<int>(step.after));
        Log.clear();
        Key(a, step.key);
        EXPECT_EQ(a.values.list, step.after);
        if (step.reported) {
            EXPECT_EQ(Log, Reported(List));
        } else {
            EXPECT_EQ(Log, (Lines{"A AfterItem 7"}));
        }
    }
}

// A list shortcut once changed the value before the start values were taken, so the change
// could not be undone.
TEST_F(DialEvents, AListShortcutCanBeUndone) {
    Key(a, 'N');
    ASSERT_EQ(a.values.list, 3);
    EXPECT_EQ(a.dialog.startValues.item, List);
    // Holds the value from before the key, 2, and not the 3 that the key produced.
    EXPECT_EQ(a.dialog.startValues.value[0], 2);
    Log.clear();
    Dial::RestoreStartValues(&a.dialog);
    EXPECT_EQ(a.values.list, 2);
    // Undoing is no change made by the user: ItemAction, Action and ItemHit are not called, and
    // AfterItem comes ahead of Draw.
    EXPECT_EQ(Log, (Lines{"A AfterItem 7", "A Draw 7"}));
}

// --- Window and menu events -------------------------------------------------------------------

void RunTool() {
    Log.push_back("Run");
}

TEST_F(DialEvents, AMenuCommandReachesItemHitAsMinusTwo) {
    std::int32_t menu = 0;
    Menus::DefineMenu(menu, "Tools");
    ASSERT_NE(menu, 0);
    Menus::AddMenuEntry(menu, "Run");
    // Entries are counted from 1 here, while the host call below counts positions from 0; both
    // mean the single entry "Run".
    Menus::SetMenuEntryProc(menu, 1, RunTool);
    Menus::AddMenuToBar(menu);
    Menus::UpdateMenus(true);
    const UINT id = GetMenuItemID(Menus::MenuTable[menu].hostMenu->popup, 0);
    // A menu command has 0 in the high word of its first parameter. The message is posted, so
    // nothing happens until Drain runs the event loop.
    PostMessageA(TestSupport::Frame(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    Drain();
    Menus::DiscardMenu(menu);
    // The menu bar made the frame's client area smaller, and the dialog is drawn again.
    Lines reports;
    for (const std::string& e : Log) {
        if (e.find(" Draw ") == std::string::npos) {
            reports.push_back(e);
        }
    }
    // The entry's own procedure runs first. The dialog then sees the command as item -2, and the
    // UnhandledEvent slot gets the code 60.
    EXPECT_EQ(reports, (Lines{"Run", "A ItemHit -2", "A Unhandled 60"}));
}

bool keepOpen = false;
bool CanClose(std::int16_t) {
    return !keepOpen;
}

TEST_F(DialEvents, TheCloseBoxAsksCanClose) {
    a.dialog.CanClose = CanClose;
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse);
        keepOpen = refuse;
        Log.clear();
        PostMessageA(a.hwnd, WM_CLOSE, 0, 0);
        Drain();
        // When CanClose agrees, the request becomes ItemHit with item 0. When it refuses, ItemHit
        // is not called and the event goes to the UnhandledEvent slot with code 59.
        EXPECT_EQ(Log, refuse ? Lines{"A Unhandled 59"} : Lines{"A ItemHit 0"});
        // The dialog is open in both cases: the engine only reports the request, and closing is up
        // to the application's ItemHit.
        EXPECT_TRUE(a.dialog.open);
    }
}

TEST_F(DialEvents, TheHelpKeyIsHandledWhenItemFilterAnswersForItemZero) {
    DialDef::DialogRecord* dialog = &a.dialog;
    for (bool answer : {false, true}) {
        // The filter's answer becomes the result of DialogEvent, so a false answer leaves the help
        // key unhandled.
        a.dialog.ItemFilter = answer ? DialDef::AnswerTrue : DialDef::AnswerFalse;
        EXPECT_EQ(Dial::DialogEvent(dialog, TerminalInput::KeyHelp, '\0', 0, nullptr), answer);
    }
    EXPECT_TRUE(Log.empty());
}

bool redrawnOther = false;
// Passed to DialogEvent as its last argument, the procedure that redraws windows other than the
// dialog's. Its true result is what DialogEvent returns for such an update.
bool RedrawOther() {
    redrawnOther = true;
    return true;
}

TEST_F(DialEvents, WindowEventsForTheDialogsWindow) {
    a.dialog.Activate = [] { Log.push_back("Activate"); };
    a.dialog.Deactivate = [] { Log.push_back("Deactivate"); };
    a.dialog.Resize = [](std::int16_t k) { Log.push_back("Resize " + std::to_string(k)); };
    struct Case {
        const char* name;
        KeyCode code;
        bool ownWindow;
        bool activatedBefore;
        bool background;
        bool handled;
        Lines log;
        bool activatedAfter;
        bool frontAfter;
    };
    // Activate and Deactivate are called on a change of state, so a second activation is handled
    // silently. While the application is in the background, a deactivation counts as handled but
    // leaves both flags alone. An event of another window is not handled at all.
    const Case cases[] = {
        {"activate",
         TerminalInput::KeyActivate,
         true,
         false,
         false,
         true,
         {"Activate"},
         true,
         true},
        {"activate again", TerminalInput::KeyActivate, true, true, false, true, {}, true, true},
        {"deactivate",
         TerminalInput::KeyDeactivate,
         true,
         true,
         false,
         true,
         {"Deactivate"},
         false,
         false},
        {"deactivate in the background",
         TerminalInput::KeyDeactivate,
         true,
         true,
         true,
         true,
         {},
         true,
         true},
        {"deactivate of another window",
         TerminalInput::KeyDeactivate,
         false,
         true,
         false,
         false,
         {},
         true,
         true},
        {"moved", TerminalInput::KeyMoved, true, true, false, true, {}, true, true},
        {"resized", TerminalInput::KeyResized, true, true, false, true, {"Resize 0"}, true, true},
    };
    DialDef::DialogRecord* dialog = &a.dialog;
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        Log.clear();
        // The state is set anew for each case, so the cases do not depend on their order.
        a.dialog.activated = cs.activatedBefore;
        a.dialog.front = true;
        Application::InBackground = cs.background;
        TerminalInput::LastCode = cs.code;
        // The event's window is not an argument of DialogEvent but travels in this global, so it
        // has to be set before the call.
        TerminalInput::EventWindow = cs.ownWindow ? a.dialog.window : nullptr;
        EXPECT_EQ(Dial::DialogEvent(dialog, cs.code, '\0', 0, RedrawOther), cs.handled);
        EXPECT_EQ(Log, cs.log);
        EXPECT_EQ(a.dialog.activated, cs.activatedAfter);
        EXPECT_EQ(a.dialog.front, cs.frontAfter);
    }
    Application::InBackground = false;

    // An update of another window goes to the procedure that redraws it.
    TerminalInput::LastCode = TerminalInput::KeyUpdate;
    TerminalInput::EventWindow = nullptr;
    EXPECT_TRUE(Dial::DialogEvent(dialog, TerminalInput::KeyUpdate, '\0', 0, RedrawOther));
    EXPECT_TRUE(redrawnOther);
}

// --- Key matching, DoItem ---------------------------------------------------------------------

TEST_F(DialEvents, KeyMatching) {
    Dial::Engine.dialog = &a.dialog;
    DialDef::SetItemKey(a.dialog, Switch, KeyCharacter, 's', 0, true, false); // any modifier
    DialDef::SetItemKey(a.dialog, User, 29, '\0', TerminalInput::shift, false, false); // sh-F5
    struct Case {
        const char* name;
        std::int16_t k;
        KeyCode code;
        char ch;
        ModifierSet modifiers;
        bool matches;
    };
    // Without the any-modifier setting the modifiers must be equal, not merely included: command
    // added to 'b' fails for Button, and shift with one more bit fails for User. The last case
    // shows that an item without a key is not matched by the character '\0'.
    const Case cases[] = {
        {"exact", Button, KeyCharacter, 'b', 0, true},
        {"other case", Button, KeyCharacter, 'B', 0, false},
        {"extra modifier", Button, KeyCharacter, 'b', TerminalInput::command, false},
        {"any modifier, lower case", Switch, KeyCharacter, 's', TerminalInput::command, true},
        {"any modifier, other key", Switch, KeyCharacter, 't', 0, false},
        {"named key with its modifier", User, 29, '\0', TerminalInput::shift, true},
        {"named key without it", User, 29, '\0', 0, false},
        {"named key, caps lock as well", User, 29, '\0', TerminalInput::shift | 4, false},
        {"list, second key", List, KeyCharacter, 'p', 0, true},
        {"no key", Multi, KeyCharacter, '\0', 0, false},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        EXPECT_EQ(Dial::ItemKeyMatches(&a.dialog, cs.k, cs.code, cs.ch, cs.modifiers), cs.matches);
        // For key codes both functions must agree; EventHitsItem differs by also taking mouse
        // codes.
        EXPECT_EQ(Dial::EventHitsItem(&a.dialog, cs.k, cs.code, cs.ch, cs.modifiers), cs.matches);
    }
    // An item that cannot be used matches nothing; codes 0 and 1 hit nothing.
    a.At(Button).active = false;
    EXPECT_FALSE(Dial::ItemKeyMatches(&a.dialog, Button, KeyCharacter, 'b', 0));
    a.At(Button).active = true;
    // The character alone would match Button, so it is the code that rules these two out.
    EXPECT_FALSE(Dial::EventHitsItem(&a.dialog, Button, 0, 'b', 0));
    EXPECT_FALSE(Dial::EventHitsItem(&a.dialog, Button, 1, 'b', 0));
}

TEST_F(DialEvents, MouseCodesHitTheItemUnderTheLastEventsPoint) {
    OpenOthers();
    const DialDef::ItemRect r = a.At(Check).rect;
    struct Case {
        const char* name;
        int x, y; // in A's window
        bool disabled;
        DialDef::DialogRecord* current;
        bool hits;
    };
    // The rectangle includes its left and top edges' side but not the right and bottom
    // coordinates: right - 1 hits, right does not. The item must also be usable, and its dialog
    // must be the engine's current one.
    const Case cases[] = {
        {"inside", r.left + 1, r.top + 1, false, &a.dialog, true},
        {"last pixel inside", r.right - 1, r.bottom - 1, false, &a.dialog, true},
        {"right edge", r.right, r.top + 1, false, &a.dialog, false},
        {"bottom edge", r.left + 1, r.bottom, false, &a.dialog, false},
        {"disabled", r.left + 1, r.top + 1, true, &a.dialog, false},
        {"another dialog current", r.left + 1, r.top + 1, false, &b.dialog, false},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        POINT p = {cs.x, cs.y};
        MapWindowPoints(a.hwnd, GetParent(a.hwnd), &p, 1); // to frame-client pixels
        TerminalInput::HostEvent.x = p.x;
        TerminalInput::HostEvent.y = p.y;
        // Assigned for every case, which also undoes the disabling for the case that follows.
        a.At(Check).enabled = !cs.disabled;
        Dial::Engine.dialog = cs.current;
        for (KeyCode code : {TerminalInput::KeyMouse, TerminalInput::KeyMouseStillDown}) {
            EXPECT_EQ(Dial::EventHitsItem(&a.dialog, Check, code, '\0', 0), cs.hits);
        }
    }
}

TEST_F(DialEvents, DoItemRunsTheActionFromOutsideAnEvent) {
    // A copy, compared at the end to show that DoItem puts the engine's dialog, item and event
    // state back.
    const Dial::EngineState before = Dial::Engine;
    Dial::DoItem(&a.dialog, Check);
    // A number past the last item is ignored: it adds nothing to the log.
    Dial::DoItem(&a.dialog, Count + 1);
    EXPECT_EQ(Log, (Lines{"A ItemAction 5", "A Action 5"}));
    EXPECT_FALSE(a.values.check);
    EXPECT_EQ(Dial::Engine.dialog, before.dialog);
    EXPECT_EQ(Dial::Engine.item, before.item);
    EXPECT_EQ(Dial::Engine.eventState, before.eventState);
}

// The application may clear an entry of its item array after opening: that item is no item to
// the procedures that walk or name items, and the others are served as before.
TEST_F(DialEvents, AClearedItemPointerIsNoItem) {
    auto drawn = [](std::int32_t k) {
        return std::count(Log.begin(), Log.end(), "A Draw " + std::to_string(k)) > 0;
    };
    struct Case {
        const char* name;
        // These are std::function objects because the lambdas capture the fixture and locals by
        // reference, which a plain function pointer cannot do.
        std::function<void()> call;
        std::function<void()> check;
    };
    Lines noReports;
    DialDef::MacroEntry step = {};
    const Case cases[] = {
        {"DrawDialog", [&] { Dial::DrawDialog(&a.dialog); },
         [&] {
             EXPECT_TRUE(drawn(User));
             EXPECT_FALSE(a.dialog.redrawPending);
         }},
        {"SelectPane", [&] { Dial::SelectPane(&a.dialog, Check, 2); },
         [&] {
             EXPECT_EQ(a.dialog.currentGroup, 2);
             EXPECT_TRUE(drawn(User));
         }},
        {"SetItemGroup", [&] { DialDef::SetItemGroup(a.dialog, 3, 1, Count); },
         [&] {
             EXPECT_EQ(a.At(Multi).group, 3);
             EXPECT_EQ(a.At(Button).group, 3);
         }},
        {"MakeItemEvent", [&] { Dial::MakeItemEvent(&a.dialog, Check, step, false); },
         [&] { EXPECT_EQ(step.item, 0); }},
        {"DoItem", [&] { Dial::DoItem(&a.dialog, Check); }, [&] { EXPECT_EQ(Log, noReports); }},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        DialDef::DialogItem* check = a.items[Check];
        a.items[Check] = nullptr;
        Log.clear();
        cs.call();
        // The pointer goes back before the checks and the clean-up, which use the item array
        // again.
        a.items[Check] = check;
        cs.check();
        EXPECT_EQ(check->group, 0); // the record behind the cleared pointer is left alone
        // Undoes the group 3 and the pane 2 that some cases set, so that the next case starts with
        // every item in group 0.
        DialDef::SetItemGroup(a.dialog, 0, 0, Count);
        a.dialog.currentGroup = 0;
    }
}

} // namespace
