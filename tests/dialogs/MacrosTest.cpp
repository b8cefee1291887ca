// The macro recorder and player: slots made by Setup, the Macros menu, recording real input
// into a slot through the store question and replaying it step by step into a fresh dialog,
// calls, tail calls and recursion, the buffer limits, relative steps, waits, the macro-button
// choice and the menu's toggles.
#include <gtest/gtest.h>

#include "tests/dialogs/ItemDialog.h"

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/MacroDefs.h"
#include "dialogs/Macros.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "shell/ShellGlobals.h"
#include "tests/dialogs/DialogEngine.h"
#include "tests/dialogs/ShellOutput.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Application.h"
#include "toolkit/EventLoop.h"
#include "toolkit/InOut.h"
#include "toolkit/Menus.h"

namespace {

using namespace ItemDialog;
using DialDef::MacroEntry;
using TestSupport::BoxAnswer;
using TestSupport::ModalAnswerer;

// The control dialog's items.
enum : std::int16_t {
    // Numbering starts at 1 because a macro step whose item is 0 is the end mark. Counting on from
    // here, RelativeBox is 4, RecordButton 5, the three macro buttons 6 to 8, and ControlCount is
    // 8 as well.
    WaitItem = 1,
    Indicator,
    Reserved,
    RelativeBox,
    RecordButton,
    FirstButton,
    LastButton = FirstButton + 2,
    ControlCount = LastButton
};
// The macro buttons are items FirstButton to FirstButton + MacroN - 1, so this count has to agree
// with LastButton, and with the "Execute 1" to "Execute 3" texts and the "[1..3]" range that the
// tests expect.
constexpr std::int32_t MacroN = 3;

// The dialog record together with the variables its items are bound to. OpenControl hands out the
// addresses of wait, relative, record and button, so the object must stay in place for as long as
// the dialog is open.
struct ControlDialog {
    DialDef::DialogRecord dialog = {};
    // Indexed by item number from 1, hence the extra element; entry 0 stays null.
    DialDef::DialogItem* items[ControlCount + 1] = {};
    double wait = 0.0;
    bool relative = false;
    // Indexed by macro number, not by item number: button[2] belongs to item FirstButton + 1.
    bool button[MacroN + 1] = {};
    bool record = false;
    DialDef::DialogItem& At(std::int32_t k) { return *items[k]; }
};

// DefineControl and SetUpControl are passed to OpenDialog as functions without parameters, so they
// reach their dialog through this pointer. OpenControl sets it just before that call.
ControlDialog* definingControl = nullptr;

void DefineControl() {
    using namespace DialDef;
    DialogRecord& d = definingControl->dialog;
    DefineItem(d, WaitItem, FramedNumberItem, "wait", true, "", 10, 30, 80, 20);
    DefineItem(d, Indicator, TextItem, "indicator", false, "W", 100, 30, 20, 20);
    DefineItem(d, Reserved, TextItem, "reserved", false, "", 130, 30, 20, 20);
    DefineItem(d, RelativeBox, CheckBoxItem, "relative", true, "Relative", 10, 60, 100, 20);
    DefineItem(d, RecordButton, ButtonItem, "record", false, "Record", 120, 60, 80, 20);
    for (std::int32_t k = FirstButton; k <= LastButton; ++k) {
        // The buttons stand side by side at x = 10, 100 and 190. They start without a text,
        // because the macros' names are written into them later, by MakeMenu and UpdateMacroItems.
        DefineItem(d, k, ButtonItem, "macro", true, "", 10 + (k - FirstButton) * 90, 90, 80, 20);
    }
}

void SetUpControl() {
    DialDef::SetItemNumber(definingControl->dialog, WaitItem, "s", DialDef::FixedFormat,
                           DialDef::LongRealValue, 6, 2, 0.1, 0, 100, 1, false, 0);
}

// Builds the control dialog in a fixed order: clear the record, create it with its item array,
// publish it for the two callbacks, open it, then bind variables and actions. On a false return
// the binding has not happened, so the caller must not use the items.
bool OpenControl(ControlDialog& c) {
    using namespace DialDef;
    InitDialogRecord(c.dialog);
    if (!NewDialog(c.dialog, c.items, false, false, "Macros", "Macros", 0, 12, ControlCount, 340,
                   260, 290, 120, 1)) {
        return false;
    }
    definingControl = &c;
    if (!Dial::OpenDialog(c.dialog, 8, DefineControl, SetUpControl, false, true, false, true,
                          false)) {
        return false;
    }
    DialogRecord& d = c.dialog;
    SetItemProcs(d, WaitItem, &c.wait, Macros::WaitItemAction, nullptr);
    c.At(WaitItem).enabled = true; // a framed number is defined disabled
    SetItemProcs(d, RelativeBox, &c.relative, Macros::RelativeItemAction, nullptr);
    // StartRecordingCommand is a toggle: the same button starts a recording and, while one runs,
    // ends it through the store question.
    SetItemProcs(
        d, RecordButton, &c.record, [] { Macros::StartRecordingCommand(); }, nullptr);
    for (std::int32_t k = 1; k <= MacroN; ++k) {
        // Macro k belongs to item FirstButton + k - 1, so macros 1 to 3 take items 6 to 8. All
        // share one action, which has to find out for itself which button was hit.
        SetItemProcs(d, FirstButton + k - 1, &c.button[k], Macros::ExecuteCurrentButton, nullptr);
    }
    // 'M' is the dialog's id. Recorded calls and wait steps carry it as their dialogId, which is
    // how the player finds this dialog again; ItemStep('M', ...) relies on it.
    Dial::SetDialogProcs(d, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, 'M');
    return true;
}

HWND ControlWindow(ControlDialog& c) {
    return Host::ToHwnd(Host::WindowHandleOf(c.dialog.window));
}

// A click on item k of the control dialog, brought to the front first; then dialog t is the
// one the event loop reads for again.
void ClickControl(ControlDialog& c, TestDialog& t, std::int16_t k) {
    const HWND window = ControlWindow(c);
    // The event loop's current window and dialog are switched by hand, so that the click is
    // handled as input for the control dialog and not for the dialog that was current before.
    EventLoop::CurrentWindow = c.dialog.terminal;
    EventLoop::CurrentDialog = &c.dialog;
    SetForegroundWindow(TestSupport::Frame());
    SetFocus(window);
    // Messages caused by the change of foreground and focus are handled first; otherwise they
    // would mix with those of the click.
    Drain();
    const DialDef::ItemRect& r = c.At(k).rect;
    // The click goes to the middle of the item's rectangle, so it hits the item whatever its size.
    TestSupport::SendMouseDown(window, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    TestSupport::SendMouseUp(window, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Drain();
    // Control returns to dialog t, because the tests go on with keys and clicks for it after using
    // the control dialog.
    Settle(t, true);
    t.dialog.front = true;
}

// An answer that fills in the question's edit field, whose id is 3, and then presses the given
// button. The tests read the same id back with Field(3) to see what text was offered.
BoxAnswer Typed(const std::string& text, const char* button = "OK") {
    BoxAnswer answer = TestSupport::PressButton(button);
    answer.fields = {{3, text}};
    return answer;
}

BoxAnswer Cancelled() {
    return TestSupport::PressButton("Cancel");
}

std::string MenuText(std::int32_t item) {
    char text[80];
    std::int32_t menu = Macros::MenuNumber();
    Menus::GetMenuEntryText(menu, item, text);
    return text;
}

// Reads the menu table itself rather than the host's menu, so it checks what the toolkit has noted
// for the entry.
bool MenuEnabled(std::int32_t item) {
    return Menus::MenuTable[Macros::MenuNumber()].enabled[item];
}

// How often item k's Action ran in dialog 'A'.
std::size_t Actions(std::int16_t k) {
    // The whole entry is compared, not a prefix, so that counting item 1 cannot also count items
    // 10 or 12.
    const std::string wanted = "A Action " + std::to_string(k);
    std::size_t n = 0;
    for (const std::string& e : Log) {
        n += e == wanted ? 1 : 0;
    }
    return n;
}

// Leaves the value bytes zero. A step that needs a value, such as a wait, must have it copied in
// afterwards.
MacroEntry ItemStep(char id, std::int16_t k) {
    MacroEntry step = {};
    step.item = k;
    step.dialogId = id;
    return step;
}

// A macro's steps set directly: each is a step on an item of 'A' or, for a negative number -m,
// a press of macro m's button.
void SetMacro(std::int32_t k, std::initializer_list<std::int16_t> steps, const char* name) {
    Macros::MacroSlot* slot = Macros::Slot(k);
    // Clearing every step first provides the end mark: the step after the last one given keeps
    // item 0. Without it, steps of an earlier, longer macro would be played as well.
    std::memset(slot->steps, 0, sizeof slot->steps);
    std::int32_t i = 0;
    for (std::int16_t s : steps) {
        // For -2 the item is FirstButton + 2 - 1 = 7, the button of macro 2. A call is therefore
        // an ordinary item step on the control dialog, and the player recognizes it by dialog and
        // item.
        slot->steps[i++] = s > 0 ? ItemStep('A', s)
                                 : ItemStep('M', static_cast<std::int16_t>(FirstButton - s - 1));
    }
    // Neither the menu nor the button is told of the new name. A test that looks at them has to
    // call UpdateMacroItems afterwards.
    std::strcpy(slot->name, name);
}

// Gives each test an engine with two open dialogs: the control dialog 'M' and the target dialog
// 'A', whose actions land in Log. Setup connects the macros with the control dialog, but the
// Macros menu is left to each test, because MakeMenu also empties the macros and its entries
// depend on its arguments.
class Macro : public testing::Test {
  protected:
    void SetUp() override {
        SetUpEngine();
        // The menu tables are global, so menus of an earlier test are dropped before the macro
        // menu is given a number.
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        ASSERT_TRUE(output.Begin("/Shell/MacrosTestList"));
        ASSERT_TRUE(OpenControl(control));
        ASSERT_TRUE(Open(a, "Alpha", 'A', 40));
        Settle(a, true);
        a.dialog.front = true;
        // The item numbers tell the macro code which item plays which part; 7 is not one of them.
        // Setup needs the control dialog's items, so it follows OpenControl.
        ASSERT_TRUE(Macros::Setup(&control.dialog, 7, MacroN, WaitItem, Indicator, Reserved,
                                  RelativeBox, RecordButton, FirstButton, LastButton));
        MakeCurrent(a);
        // Opening and settling the dialogs may have logged entries; the tests count only what
        // their own steps cause.
        Log.clear();
    }
    // GoogleTest calls this even when an ASSERT in SetUp failed, so it can meet a fixture that is
    // only partly set up. The macros are closed first, while the control dialog they refer to
    // still exists.
    void TearDown() override {
        Macros::Close();
        // Several tests end in the middle of a recording. The flag is global and would otherwise
        // carry over into the next test.
        Dial::Recording = false;
        DialogTests::CloseOrRelease(control.dialog);
        Close(a);
        output.End();
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        RestoreEngine();
    }

    // What the sequential output wrote, one entry per line.
    std::vector<std::string> Output() { return output.Lines(); }
    bool Wrote(const std::string& line) { return output.Wrote(line); }
    // Counts the lines instead of asking whether one exists, so that a test can see that ending a
    // recording adds exactly one.
    std::size_t EndLines() {
        std::size_t n = 0;
        for (const std::string& line : Output()) {
            n += line == "End of MACRO recording. " ? 1 : 0;
        }
        return n;
    }

    // Plays until the player stops (at most `limit` steps); the steps it took.
    std::int32_t PlayAll(std::int32_t limit = 1000) {
        std::int32_t n = 0;
        // Each turn calls the player once, as one step of playback. The limit is needed for macros
        // that call themselves, which would keep Executing set for ever.
        while (Macros::Executing && n < limit) {
            Macros::PlayNextStep();
            ++n;
        }
        return n;
    }

    // Starts a recording and records a click on the check box and the list's 'n' key.
    void RecordCheckAndList() {
        // An ASSERT in this helper only leaves the helper, not the calling test; the test then
        // goes on with the failure already noted.
        Macros::StartRecordingCommand();
        ASSERT_TRUE(Dial::Recording);
        MakeCurrent(a);
        // With the dialog's start values, the click turns the check box on and the key moves the
        // list from index 2 to 3. The tests use these two values to recognize a correct replay.
        ClickItem(a, Check);
        Key(a, 'N');
        ASSERT_EQ(Macros::RecordCount, 2);
    }

    TestDialog a;
    ControlDialog control;
    DialogTests::ShellOutput output;
};

// --- Setup and the menu -------------------------------------------------------------------------

TEST_F(Macro, SetupRefusesTooManyMacrosWithItsAlert) {
    // The alert is modal, so the answerer has to exist before Setup is called; otherwise the call
    // would wait for a user.
    ModalAnswerer answerer("OK");
    EXPECT_FALSE(Macros::Setup(nullptr, 1, Macros::MaxMacros + 1, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(answerer.Text().rfind("Macros initialization failed: too many macros!", 0), 0u);
    // The fixture had already set up three macros. A refused Setup leaves none of them, not even
    // slot 0, the recording buffer.
    EXPECT_EQ(Macros::MacroCount(), 0);
    EXPECT_EQ(Macros::Slot(0), nullptr);
}

TEST_F(Macro, SetupMakesNPlusOneSlotsInTheBlockBuffer) {
    // The largest count allowed is accepted, one less than the count refused in the test before.
    // Passing no control dialog is allowed too.
    ASSERT_TRUE(Macros::Setup(nullptr, 1, Macros::MaxMacros, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(Macros::MacroCount(), Macros::MaxMacros);
    Buffer::Handle heap = Buffer::Find("MacrosHeap");
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(Buffer::GetKind(heap), Buffer::Block);
    Buffer::Kind kind;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(heap, kind, data, size);
    EXPECT_EQ(Macros::Slot(0), data);
    // The slots lie one after another in a single block: slot 0 at its start, slot MaxMacros as
    // the last. One index further gives null, not a pointer past the block.
    EXPECT_EQ(Macros::Slot(Macros::MaxMacros), Macros::Slot(0) + Macros::MaxMacros);
    EXPECT_EQ(Macros::Slot(Macros::MaxMacros + 1), nullptr);
    // Without a control dialog the accessor returns the shared empty dialog, so callers get a
    // record in either case and not a null pointer.
    EXPECT_EQ(Macros::ControlDialog(), &Dial::EmptyDialog);
    Macros::Close();
    EXPECT_EQ(Buffer::Find("MacrosHeap"), nullptr);
    EXPECT_EQ(Macros::MacroCount(), 0);
}

TEST_F(Macro, TheMenuNumbersItsEntriesByWhatIsPresent) {
    // Load, Save and the editor's entries are optional, and each one present moves what follows.
    // An empty text stands for a separator, which takes an item number but has no procedure.
    struct Case {
        bool load, save, editor;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {false,
         false,
         false,
         {"List", "Start Recording", "Stop Executing", "Delete Last Entry", "",
          "Execute while Recording", "Protocol to Notebook", "", "Execute 1", "Execute 2",
          "Execute 3"}},
        {true,
         false,
         false,
         {"Load...", "List", "Start Recording", "Stop Executing", "Delete Last Entry", "",
          "Execute while Recording", "Protocol to Notebook", "", "Execute 1", "Execute 2",
          "Execute 3"}},
        {true,
         true,
         true,
         {"Load...", "Save...", "List", "Start Recording", "Stop Executing", "Delete Last Entry",
          "", "Execute while Recording", "Protocol to Notebook", "Read-only Macro Text", "",
          "Open Macros Editor", "Merge Macros Text...", "Save Macros Text...", "", "Execute 1",
          "Execute 2", "Execute 3"}},
    };
    for (const Case& c : cases) {
        Macros::MakeMenu(c.load, c.save, c.editor);
        const std::int32_t menu = Macros::MenuNumber();
        ASSERT_NE(menu, 0);
        // A copy is passed on, and menu stays const for the table lookups below.
        std::int32_t m = menu;
        ASSERT_EQ(Menus::MenuEntryCount(m), static_cast<std::int32_t>(c.texts.size()));
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            const std::int32_t item = static_cast<std::int32_t>(i) + 1;
            if (c.texts[i].empty()) {
                EXPECT_EQ(Menus::MenuTable[menu].procedures[item], nullptr) << item;
            } else {
                EXPECT_EQ(MenuText(item), c.texts[i]) << item;
            }
        }
        const std::int32_t first = Macros::FirstExecuteItem();
        // The execute entries close the menu. With all options there are 18 entries, so the first
        // is 18 - 3 + 1 = 16; with none there are 11, and it is 9.
        EXPECT_EQ(first, static_cast<std::int32_t>(c.texts.size()) - MacroN + 1);
        // Only List, Start Recording and the toggles can be chosen; every macro is empty.
        const std::int32_t listItem = 1 + (c.load ? 1 : 0) + (c.save ? 1 : 0);
        EXPECT_TRUE(MenuEnabled(listItem));
        EXPECT_TRUE(MenuEnabled(listItem + 1));
        // Stop Executing and Delete Last Entry stay disabled until something plays or is recorded.
        EXPECT_FALSE(MenuEnabled(listItem + 2));
        EXPECT_FALSE(MenuEnabled(listItem + 3));
        // The separator after Delete Last Entry is counted too, which puts Execute while Recording
        // 5 behind List and Protocol to Notebook 6 behind it. The first toggle starts switched on,
        // the second off.
        EXPECT_TRUE(Menus::MenuTable[menu].mark[listItem + 5]);
        EXPECT_FALSE(Menus::MenuTable[menu].mark[listItem + 6]);
        for (std::int32_t k = 0; k < MacroN; ++k) {
            EXPECT_FALSE(MenuEnabled(first + k));
        }
    }
}

TEST_F(Macro, MakingTheMenuEmptiesEveryMacro) {
    // Filled directly, so that the checks below can tell a cleared slot from one that never held
    // anything.
    SetMacro(1, {Check}, "one");
    std::strcpy(Macros::Slot(1)->comment, "a comment");
    Macros::MakeMenu(false, false, false);
    EXPECT_EQ(Macros::Slot(1)->steps[0].item, 0);
    EXPECT_STREQ(Macros::Slot(1)->comment, "");
    for (std::int32_t k = 1; k <= MacroN; ++k) {
        EXPECT_STREQ(Macros::Slot(k)->name, "empty");
        EXPECT_EQ(MenuText(Macros::FirstExecuteItem() + k - 1), "Execute " + std::to_string(k));
        EXPECT_STREQ(control.At(FirstButton + k - 1).text, "empty");
        // A light button marks an empty macro; UpdateMacroItems takes the mark away once the macro
        // has a step.
        EXPECT_TRUE(control.At(FirstButton + k - 1).light);
    }
}

TEST_F(Macro, MacroItemsShowNamesAndEnableFilledMacros) {
    Macros::MakeMenu(false, false, false);
    SetMacro(2, {Check}, "Gain up");
    Macros::UpdateMacroItems(true);
    const std::int32_t first = Macros::FirstExecuteItem();
    // An empty macro is shown by its number, a filled one by its name in quotes. Whether the entry
    // is enabled depends on the steps too.
    EXPECT_EQ(MenuText(first), "Execute 1");
    EXPECT_EQ(MenuText(first + 1), "Execute 'Gain up'");
    EXPECT_FALSE(MenuEnabled(first));
    EXPECT_TRUE(MenuEnabled(first + 1));
    EXPECT_STREQ(control.At(FirstButton + 1).text, "Gain up");
    EXPECT_FALSE(control.At(FirstButton + 1).light);
    EXPECT_TRUE(control.At(FirstButton).light);
}

TEST_F(Macro, WithManyMacrosOnlyTheExecuteEntriesUpToItem31AreMade) {
    // The fixture's Setup made only three slots, so the macros are closed and set up again with
    // the largest count. There are still only three buttons on the control dialog.
    Macros::Close();
    ASSERT_TRUE(Macros::Setup(&control.dialog, 7, Macros::MaxMacros, WaitItem, Indicator, Reserved,
                              RelativeBox, RecordButton, FirstButton, LastButton));
    Macros::MakeMenu(true, true, true);
    std::int32_t menu = Macros::MenuNumber();
    EXPECT_EQ(Menus::MenuEntryCount(menu), Menus::ItemLimit);
    const std::int32_t first = Macros::FirstExecuteItem();
    EXPECT_EQ(first, 16);
    SetMacro(Macros::MaxMacros, {Check}, "last");
    // With the execute entries starting at 16 and the menu ending at 31, the last macro with an
    // entry is 31 - 16 + 1 = 16. Filling the very last macro as well shows that updating copes
    // with one that has neither entry nor button.
    SetMacro(Menus::ItemLimit - first + 1, {Check}, "fits");
    Macros::UpdateMacroItems(true);
    EXPECT_EQ(MenuText(Menus::ItemLimit), "Execute 'fits'");
    EXPECT_TRUE(MenuEnabled(Menus::ItemLimit));
    // ExecuteItemCommand takes the macro from the item last chosen, so setting LastItem stands in
    // for a real choice in the menu.
    Menus::LastItem = Menus::ItemLimit;
    Macros::ExecuteItemCommand();
    EXPECT_TRUE(Macros::Executing);
    Macros::StopPlayback();
}

// --- Recording and replay -----------------------------------------------------------------------

TEST_F(Macro, ARecordingStoredThroughTheQuestionReplaysIntoAFreshDialog) {
    Macros::MakeMenu(false, false, false);
    RecordCheckAndList();
    EXPECT_TRUE(a.values.check);
    EXPECT_EQ(a.values.list, 3);
    {
        // Ending a recording asks twice: first for the macro's index, then for its name.
        ModalAnswerer answerer(std::vector<BoxAnswer>{Typed("2"), Typed("Gain")});
        Macros::StartRecordingCommand();
        ASSERT_EQ(answerer.Snapshots().size(), 2u);
        const TestSupport::BoxSnapshot& question = answerer.Snapshots()[0];
        EXPECT_NE(question.text.find("Enter index of macro to store :"), std::string::npos);
        EXPECT_NE(question.text.find("      Macro Index [1..3]"), std::string::npos);
        EXPECT_EQ(question.Field(3), "1");
        EXPECT_EQ(answerer.Snapshots()[1].Field(3), ""); // "empty" is offered as no name
    }
    EXPECT_FALSE(Dial::Recording);
    EXPECT_TRUE(Macros::Modified);
    EXPECT_STREQ(Macros::Slot(2)->name, "Gain");
    // Two steps were recorded, at 0 and 1, so the end mark must stand at index 2.
    EXPECT_EQ(Macros::Slot(2)->steps[2].item, 0);
    EXPECT_STREQ(control.At(FirstButton + 1).text, "Gain");
    EXPECT_EQ(MenuText(Macros::FirstExecuteItem() + 1), "Execute 'Gain'");
    EXPECT_TRUE(Wrote("MACRO stored in: \"Gain\"."));
    EXPECT_TRUE(Wrote("Start of MACRO recording: "));
    EXPECT_TRUE(Wrote("End of MACRO recording. "));

    // Reopening brings back the start values, check box off and list at index 2. Any change seen
    // afterwards can only come from the replay.
    Close(a);
    ASSERT_TRUE(Open(a, "Alpha", 'A', 40));
    EXPECT_FALSE(a.values.check);
    Log.clear();
    // ExecuteMacro only starts the playback; nothing changes until PlayNextStep is called.
    Macros::ExecuteMacro(2);
    ASSERT_TRUE(Macros::Executing);
    Macros::PlayNextStep();
    EXPECT_TRUE(a.values.check);
    EXPECT_EQ(a.values.list, 2) << "one step per call";
    Macros::PlayNextStep();
    EXPECT_EQ(a.values.list, 3);
    EXPECT_TRUE(Macros::Executing);
    // Two steps take three calls: the player notices the end only when it reads the end mark, so
    // Executing is still set after the last real step.
    Macros::PlayNextStep(); // the end mark
    EXPECT_FALSE(Macros::Executing);
    // The check box's Action ran directly, without the ItemAction slot or ItemHit.
    ASSERT_FALSE(Log.empty());
    EXPECT_EQ(Log.front(), "A Action 5");
    for (const std::string& e : Log) {
        EXPECT_EQ(e.find("ItemHit"), std::string::npos) << e;
    }
}

TEST_F(Macro, TheStoreQuestionAsksAgainOnAWrongIndexAndCancelAsksWhetherToGoOn) {
    Macros::MakeMenu(false, false, false);
    RecordCheckAndList();
    {
        // A wrong index asks again; cancel, then "Continue", keeps the recording.
        ModalAnswerer answerer(
            std::vector<BoxAnswer>{Typed("9"), Cancelled(), TestSupport::PressButton("Continue")});
        Macros::StartRecordingCommand();
        ASSERT_EQ(answerer.Snapshots().size(), 3u);
        // The rejected 9 is still in the field when the question comes again, so the user can
        // correct it.
        EXPECT_EQ(answerer.Snapshots()[1].Field(3), "9");
        EXPECT_EQ(answerer.Texts()[2], "Do you want to continue to record this macro?");
        EXPECT_EQ(answerer.Snapshots()[2].defaultButton, "Continue");
    }
    EXPECT_TRUE(Dial::Recording);
    // Continuing must lose nothing: both steps are still there and the next one would become the
    // third.
    EXPECT_EQ(Macros::RecordCount, 2);
    {
        ModalAnswerer answerer(
            std::vector<BoxAnswer>{Cancelled(), TestSupport::PressButton("Abort")});
        Macros::StartRecordingCommand();
        EXPECT_EQ(answerer.Count(), 2);
    }
    EXPECT_FALSE(Dial::Recording);
    // Aborting drops the steps, stores nothing and leaves Modified off, so there is nothing to
    // offer for saving later.
    EXPECT_EQ(Macros::RecordCount, 0);
    EXPECT_FALSE(Macros::Modified);
    for (std::int32_t k = 1; k <= MacroN; ++k) {
        EXPECT_EQ(Macros::Slot(k)->steps[0].item, 0);
    }
}

// A wait started by a recorded step of the Wait item still ran when the recording ended: the
// recording stopped, but the menu kept "Stop Recording " and "Delete Last Entry", and no end
// line was written, so the recording looked as if it went on.
TEST_F(Macro, ARecordingEndsWithItsMenuEntriesWhileAWaitRuns) {
    const struct {
        const char* how;
        std::vector<BoxAnswer> answers;
    } cases[] = {
        {"aborted", {Cancelled(), TestSupport::PressButton("Abort")}},
        {"stored", {Typed("1"), Typed("Pause")}},
    };
    for (const auto& c : cases) {
        // The dialog's values as at the start, for the same two steps.
        Close(a);
        ASSERT_TRUE(Open(a, "Alpha", 'A', 40));
        Settle(a, true);
        a.dialog.front = true;
        Macros::MakeMenu(false, false, false);
        RecordCheckAndList();
        // The wait is far longer than the test, so it is certainly still running when the
        // recording is ended.
        Macros::StartWait(100.0, Macros::WaitDone);
        // The output gathers lines over both cases, so the end line is checked as a difference of
        // one.
        const std::size_t ends = EndLines();
        {
            ModalAnswerer answerer(c.answers);
            Macros::StartRecordingCommand();
            EXPECT_EQ(answerer.Count(), 2) << c.how;
        }
        EXPECT_FALSE(Dial::Recording) << c.how;
        EXPECT_FALSE(Macros::Waiting()) << c.how;
        EXPECT_EQ(MenuText(2), "Start Recording") << c.how;
        EXPECT_FALSE(MenuEnabled(4)) << c.how;
        EXPECT_EQ(EndLines(), ends + 1) << c.how;
        // The recorder must also be detached from ItemHit; otherwise input after the end would
        // still reach it.
        EXPECT_NE(Dial::ItemHit, Macros::RecordHook) << c.how;
    }
    // MakeMenu empties the macros at the start of each case, so this name can only come from the
    // second case, the stored one.
    EXPECT_STREQ(Macros::Slot(1)->name, "Pause");
}

TEST_F(Macro, StartingAndStoppingWithNothingRecordedAsksNothing) {
    Macros::MakeMenu(false, false, false);
    ModalAnswerer answerer("OK");
    Macros::StartRecordingCommand();
    EXPECT_TRUE(Dial::Recording);
    EXPECT_EQ(MenuText(2), "Stop Recording ");
    EXPECT_TRUE(MenuEnabled(4));
    // With no steps the second call ends the recording at once, without the store question. The
    // checks before and after show that menu entry 2 changes its text and entry 4 is enabled only
    // in between.
    Macros::StartRecordingCommand();
    EXPECT_FALSE(Dial::Recording);
    EXPECT_EQ(MenuText(2), "Start Recording");
    EXPECT_FALSE(MenuEnabled(4));
    TestSupport::PumpUntilIdle();
    EXPECT_FALSE(answerer.Answered());
}

TEST_F(Macro, AMacroButtonClickedWhileRecordingCopiesOrRecordsACall) {
    Macros::MakeMenu(false, false, false);
    // Two steps, so that copying and recording a call can be told apart by the count: copying adds
    // 2 (from 2 to 4), a call adds 1 (from 4 to 5), and Cancel adds nothing.
    SetMacro(2, {Switch, RadioB}, "two");
    RecordCheckAndList();
    {
        ModalAnswerer answerer("Copy contents of macro");
        ClickControl(control, a, FirstButton + 1);
        EXPECT_EQ(answerer.Text(), "You selected a macro during macro recording:");
    }
    ASSERT_EQ(Macros::RecordCount, 4);
    EXPECT_EQ(Macros::Slot(0)->steps[2].item, Switch);
    EXPECT_EQ(Macros::Slot(0)->steps[3].item, RadioB);
    // The copied end mark closes the recording at its new end, and the call recorded next
    // overwrites it.
    EXPECT_EQ(Macros::Slot(0)->steps[4].item, 0);
    {
        ModalAnswerer answerer("Record call to macro itself");
        ClickControl(control, a, FirstButton + 1);
    }
    ASSERT_EQ(Macros::RecordCount, 5);
    EXPECT_EQ(Macros::Slot(0)->steps[4].item, FirstButton + 1);
    EXPECT_EQ(Macros::Slot(0)->steps[4].dialogId, 'M');
    {
        ModalAnswerer answerer("Cancel");
        ClickControl(control, a, FirstButton + 1);
    }
    EXPECT_EQ(Macros::RecordCount, 5);
    EXPECT_FALSE(Macros::Executing) << "the button's Action plays nothing while recording";
}

// --- Calls
// ----------------------------------------------------------------------------------------

TEST_F(Macro, AMiddleCallPlaysTheOtherMacroAndReturns) {
    Macros::MakeMenu(false, false, false);
    // The call stands between two steps, so the player has to remember where to go on. Playing
    // gives Check, then Switch from macro 2, then RadioB, which are actions 5, 2 and 4.
    SetMacro(1, {Check, -2, RadioB}, "outer");
    SetMacro(2, {Switch}, "inner");
    Macros::ExecuteMacro(1);
    PlayAll();
    std::vector<std::string> actions;
    for (const std::string& e : Log) {
        if (e.find("Action") != std::string::npos) {
            actions.push_back(e);
        }
    }
    EXPECT_EQ(actions, (std::vector<std::string>{"A Action 5", "A Action 2", "A Action 4"}));
    EXPECT_FALSE(control.button[2]) << "a call is not a button press";
}

TEST_F(Macro, ACallAsLastStepGoesOnInTheOtherMacroAndASelfCallRepeats) {
    Macros::MakeMenu(false, false, false);
    SetMacro(1, {Check, -2}, "first");
    SetMacro(2, {Switch}, "second");
    Macros::ExecuteMacro(1);
    // A call in the last place has nothing to come back to, so no extra step for a return is
    // counted: two steps in macro 1, one in macro 2 and its end mark.
    EXPECT_EQ(PlayAll(), 4); // check, the call, switch, the end of macro 2
    EXPECT_FALSE(Macros::Executing);

    SetMacro(3, {Check, -3}, "forever");
    Log.clear();
    Macros::ExecuteMacro(3);
    // Each round takes two steps, Check and the call, so 200 steps give 100 checks. The limit ends
    // the loop, not the macro, which is why Executing is still set.
    PlayAll(200);
    EXPECT_TRUE(Macros::Executing);
    EXPECT_EQ(Actions(Check), 100u);
    Macros::StopExecuting();
    EXPECT_FALSE(Macros::Executing);
    EXPECT_TRUE(Wrote("Macros playback aborted."));
}

TEST_F(Macro, ARecursiveMiddleCallIsSkippedWithItsNote) {
    Macros::MakeMenu(false, false, false);
    // Macro 1 is still waiting for its call to return when macro 2 calls it. That call is left out
    // and macro 2 goes on with RadioA, then macro 1 with RadioB, so each action runs exactly once.
    SetMacro(1, {Check, -2, RadioB}, "A");
    SetMacro(2, {Switch, -1, RadioA}, "B");
    Macros::ExecuteMacro(1);
    PlayAll();
    EXPECT_FALSE(Macros::Executing);
    EXPECT_TRUE(Wrote("  ## recursive macro call: skipped ## "));
    EXPECT_EQ(Actions(Check), 1u);
    EXPECT_EQ(Actions(Switch), 1u);
    EXPECT_EQ(Actions(RadioA), 1u);
    EXPECT_EQ(Actions(RadioB), 1u);
}

TEST_F(Macro, TailCallsIntoMacrosOnTheStackNeverOverflowIt) {
    // 1 calls 2 in the middle; 2 ends by calling 1 again, which calls 2 again: every round
    // would need another stack entry. The stack's N + 1 entries fill, then the call is skipped.
    Macros::MakeMenu(false, false, false);
    SetMacro(1, {Check, -2, RadioB}, "one");
    SetMacro(2, {Switch, -1}, "two");
    Macros::ExecuteMacro(1);
    // The limit only guards the test: if the calls were never cut off, the loop would end with
    // Executing still set and the checks below would fail.
    PlayAll(400);
    EXPECT_TRUE(Wrote("  ## recursive macro call: skipped ## "));
    // Each entry then returns to its caller's last step and the outermost macro ends.
    EXPECT_FALSE(Macros::Executing);
    // With N = 3 there are four rounds, each starting with Check. RadioB also runs four times:
    // once after the call that was skipped, then once as each of the three waiting calls returns.
    EXPECT_EQ(Actions(Check), static_cast<std::size_t>(MacroN + 1));
    EXPECT_EQ(Actions(RadioB), static_cast<std::size_t>(MacroN + 1));
}

TEST_F(Macro, PlaybackStopsAtADialogThatIsNotOpen) {
    Macros::MakeMenu(false, false, false);
    SetMacro(1, {Check, Switch}, "x");
    // No open dialog has the id 'Z'. The first step still plays, the second finds no target and
    // ends the whole playback instead of being passed over.
    Macros::Slot(1)->steps[1].dialogId = 'Z';
    Macros::ExecuteMacro(1);
    PlayAll();
    EXPECT_FALSE(Macros::Executing);
    EXPECT_TRUE(Wrote(" ## Source dialog not known ## "));
    EXPECT_EQ(Actions(Check), 1u);
    EXPECT_EQ(Actions(Switch), 0u);
}

TEST_F(Macro, AMacroOfAllStepsEndsAfterItsLastStep) {
    Macros::MakeMenu(false, false, false);
    Macros::MacroSlot* slot = Macros::Slot(1);
    // The slot is filled to its last element, so it holds no end mark and the player must stop by
    // the index. Noticing this takes one more call, hence StepCount + 1.
    for (std::int32_t i = 0; i < Macros::StepCount; ++i) {
        slot->steps[i] = ItemStep('A', Check);
    }
    Macros::ExecuteMacro(1);
    EXPECT_EQ(PlayAll(), Macros::StepCount + 1);
    EXPECT_EQ(Actions(Check), static_cast<std::size_t>(Macros::StepCount));
}

// --- The buffer's limits
// --------------------------------------------------------------------------

TEST_F(Macro, ARecordingOfAllStepsAsksAfterEachAndThenRefusesMore) {
    Macros::MakeMenu(false, false, false);
    Macros::StartRecordingCommand();
    {
        ModalAnswerer answerer(std::vector<BoxAnswer>{
            Cancelled(), TestSupport::PressButton("Continue"), Cancelled(),
            TestSupport::PressButton("Continue"), TestSupport::PressButton("OK")});
        // One call more than there are steps. The store question comes when the 64th step is
        // recorded and again at the 65th, each time cancelled and continued; the 66th call meets
        // the refusal. That makes 2 + 2 + 1 = 5 boxes.
        for (std::int32_t i = 0; i <= Macros::StepCount; ++i) {
            Macros::RecordHook(&a.dialog, Check);
        }
        ASSERT_EQ(answerer.Texts().size(), 5u);
        EXPECT_NE(answerer.Snapshots()[0].text.find("Buffer is full: index of macro to store :"),
                  std::string::npos);
        EXPECT_EQ(answerer.Texts()[4].rfind(
                      "Cannot record anymore, because the record buffer is full!", 0),
                  0u);
    }
    // The refused step is not counted, and the recording stays on, so the user can still store it
    // or delete an entry.
    EXPECT_EQ(Macros::RecordCount, Macros::StepCount);
    EXPECT_TRUE(Dial::Recording);
}

TEST_F(Macro, ARecordingOfSixtyFourStepsEndsThereAfterALongerOne) {
    // A recording of 65 steps, aborted, leaves step 64 filled in the recording buffer.
    Macros::MakeMenu(false, false, false);
    Macros::StartRecordingCommand();
    {
        ModalAnswerer answerer(
            std::vector<BoxAnswer>{Cancelled(), TestSupport::PressButton("Continue"), Cancelled(),
                                   TestSupport::PressButton("Continue")});
        for (std::int32_t i = 0; i < Macros::StepCount; ++i) {
            Macros::RecordHook(&a.dialog, Check);
        }
    }
    {
        ModalAnswerer answerer(
            std::vector<BoxAnswer>{Cancelled(), TestSupport::PressButton("Abort")});
        Macros::StartRecordingCommand();
    }
    ASSERT_FALSE(Dial::Recording);
    Macros::StartRecordingCommand();
    {
        ModalAnswerer answerer(std::vector<BoxAnswer>{Typed("1"), Typed("Sixty-four")});
        // These 64 steps reach the point where the store question comes by itself, so the
        // recording ends here without StartRecordingCommand being called again.
        for (std::int32_t i = 0; i < Macros::StepCount - 1; ++i) {
            Macros::RecordHook(&a.dialog, Switch);
        }
        EXPECT_EQ(answerer.Count(), 2);
    }
    ASSERT_FALSE(Dial::Recording);
    // Index 64 must be an end mark. If the Check left there by the longer recording had stayed,
    // the replay would run it as a 65th step, which the counts below would show.
    EXPECT_EQ(Macros::Slot(1)->steps[Macros::StepCount - 1].item, 0);
    Log.clear();
    Macros::ExecuteMacro(1);
    PlayAll();
    EXPECT_EQ(Actions(Switch), static_cast<std::size_t>(Macros::StepCount - 1));
    EXPECT_EQ(Actions(Check), 0u);
}

TEST_F(Macro, CopyingAMacroThatDoesNotFitLeavesTheRecordingAsItWas) {
    Macros::MakeMenu(false, false, false);
    SetMacro(2, {Switch, RadioB}, "two");
    Macros::StartRecordingCommand();
    // 63 steps are recorded. Two more would make 65, leaving no room for the end mark behind them,
    // so the copy is refused.
    for (std::int32_t i = 0; i < Macros::StepCount - 2; ++i) {
        Macros::RecordHook(&a.dialog, Check);
    }
    {
        ModalAnswerer answerer("OK");
        // The second argument is the choice made in the macro button's box: 1 stores the recording
        // as that macro, 2 copies the macro's steps into the recording, 3 records a call to it.
        Macros::MacroButtonChoice(2, 2);
        EXPECT_EQ(answerer.Text().rfind("Macro Buffer overflow: Copying of macro failed!", 0), 0u);
    }
    EXPECT_EQ(Macros::RecordCount, Macros::StepCount - 2);
    // The step behind the recording is still the end mark, so no part of the macro was copied
    // before the refusal.
    EXPECT_EQ(Macros::Slot(0)->steps[Macros::StepCount - 2].item, 0);
    // One step less, and the copy fills the buffer: the store question follows.
    Macros::DeleteLastEntry();
    // DeleteLastEntry arms the skip so that its own menu command is not recorded. Called directly
    // there is no such command to use it up, so it is cleared by hand.
    Macros::SkipNextStep = false;
    {
        ModalAnswerer answerer(std::vector<BoxAnswer>{Typed("3"), Typed("full")});
        Macros::MacroButtonChoice(2, 2);
        EXPECT_EQ(answerer.Count(), 2);
    }
    EXPECT_FALSE(Dial::Recording);
    const Macros::MacroSlot* full = Macros::Slot(3);
    // With 62 steps before the copy, its two steps land at 62 and 63, and the end mark takes 64,
    // the slot's last element.
    EXPECT_EQ(full->steps[Macros::StepCount - 3].item, Switch);
    EXPECT_EQ(full->steps[Macros::StepCount - 2].item, RadioB);
    EXPECT_EQ(full->steps[Macros::StepCount - 1].item, 0);
}

// --- What the recorder takes
// ----------------------------------------------------------------------

TEST_F(Macro, TheRecorderTakesItemsKeysAndMenuCommandsButNotItsOwnRecordEntry) {
    Macros::MakeMenu(false, false, false);
    Macros::StartRecordingCommand();
    const std::int32_t menu = Macros::MenuNumber();
    struct Case {
        const char* name;
        std::int16_t item;
        std::int32_t lastMenu, lastItem;
        bool recorded;
    };
    // Positive numbers are items, -1 is a key and -2 a menu command. A menu command counts only
    // with both a menu and an item noted, and choosing entry 2 of the macro menu, Start or Stop
    // Recording, is left out, since replaying it would switch the recorder.
    const Case cases[] = {
        {"item", Check, 0, 0, true},
        {"key", -1, 0, 0, true},
        {"menu command", -2, menu, 6, true},
        {"no menu", -2, 0, 6, false},
        {"no item", -2, menu, 0, false},
        {"the Record entry", -2, menu, 2, false},
        {"item 0", 0, 0, 0, false},
        {"beyond the items", Count + 1, 0, 0, false},
        {"below the menu step", -3, 0, 0, false},
    };
    for (const Case& c : cases) {
        const std::int32_t before = Macros::RecordCount;
        Menus::LastMenu = c.lastMenu;
        Menus::LastItem = c.lastItem;
        Macros::RecordHook(&a.dialog, c.item);
        EXPECT_EQ(Macros::RecordCount, before + (c.recorded ? 1 : 0)) << c.name;
        if (c.recorded) {
            EXPECT_EQ(Macros::Slot(0)->steps[before].item, c.item) << c.name;
            // After each step the end mark moves on, so the recording is a complete macro at any
            // moment.
            EXPECT_EQ(Macros::Slot(0)->steps[before + 1].item, 0) << c.name;
        }
    }
    // Step 2 is the menu command. It belongs to no dialog, although the hook was called with
    // dialog 'A', and '@' is stored in place of a dialog's id.
    EXPECT_EQ(Macros::Slot(0)->steps[2].dialogId, '@');
    // The control dialog's Record button is never recorded.
    Macros::RecordHook(&control.dialog, RecordButton);
    EXPECT_EQ(Macros::RecordCount, 3);
}

TEST_F(Macro, DeleteLastEntryDropsTheLastStepAndTheCommandThatRanIt) {
    Macros::MakeMenu(false, false, false);
    Macros::StartRecordingCommand();
    // With nothing recorded it only arms the skip.
    Macros::DeleteLastEntry();
    EXPECT_TRUE(Macros::SkipNextStep);
    EXPECT_EQ(Macros::RecordCount, 0);
    EXPECT_FALSE(Wrote("Deleted last entry. "));
    // The armed skip swallows exactly one step, whatever it is, and is then cleared; the same call
    // repeated below is recorded.
    Macros::RecordHook(&a.dialog, Check);
    EXPECT_EQ(Macros::RecordCount, 0);
    EXPECT_FALSE(Macros::SkipNextStep);

    Macros::RecordHook(&a.dialog, Check);
    Macros::RecordHook(&a.dialog, Switch);
    Macros::DeleteLastEntry();
    EXPECT_EQ(Macros::RecordCount, 1);
    EXPECT_EQ(Macros::Slot(0)->steps[1].item, 0);
    EXPECT_TRUE(Wrote("Deleted last entry. "));
    Menus::LastMenu = Macros::MenuNumber();
    // Entry 4 is Delete Last Entry in this menu. When it is chosen by hand, its command reaches
    // the recorder after it has run; this call plays that part and uses up the skip.
    Menus::LastItem = 4;
    Macros::RecordHook(&a.dialog, -2);
    EXPECT_EQ(Macros::RecordCount, 1);
    Macros::RecordHook(&a.dialog, RadioB);
    // The new step takes the place of the deleted one, so the recording has no gap.
    EXPECT_EQ(Macros::Slot(0)->steps[1].item, RadioB);
}

TEST_F(Macro, WithoutExecutingWhileRecordingAClickIsRecordedAndPutBack) {
    Macros::MakeMenu(false, false, false);
    Macros::ToggleExecuteWhileRecording();
    EXPECT_FALSE(Macros::ExecuteWhileRecording);
    std::int32_t menu = Macros::MenuNumber();
    EXPECT_FALSE(Menus::GetMenuEntryMark(menu, 6));
    Macros::StartRecordingCommand();
    EXPECT_FALSE(Dial::ExecuteItemProcs);
    MakeCurrent(a);
    ClickItem(a, Check);
    EXPECT_EQ(Macros::RecordCount, 1);
    // The click had to change the value for it to be recorded. Afterwards the dialog shows the old
    // value while the step holds the new one, 1.
    EXPECT_FALSE(a.values.check);
    EXPECT_EQ(Actions(Check), 0u);
    EXPECT_EQ(Macros::Slot(0)->steps[0].value[0], 1);
    // Switching the toggle back during the recording takes effect at once; it does not wait for
    // the next recording.
    Macros::ToggleExecuteWhileRecording();
    EXPECT_TRUE(Dial::ExecuteItemProcs);
    EXPECT_TRUE(Menus::GetMenuEntryMark(menu, 6));
}

TEST_F(Macro, TheMenusTogglesFollowTheirFlags) {
    // With every option present Save... is entry 2, Protocol to Notebook 9 and Read-only Macro
    // Text 10.
    Macros::MakeMenu(true, true, true);
    std::int32_t menu = Macros::MenuNumber();
    Macros::ToggleProtocol();
    EXPECT_TRUE(Macros::ProtocolToNotebook);
    EXPECT_TRUE(Menus::GetMenuEntryMark(menu, 9));
    // Read-only: "Save..." is enabled exactly while the flag is on.
    Macros::ToggleReadOnly();
    EXPECT_TRUE(Macros::ReadOnlyText);
    EXPECT_TRUE(Menus::GetMenuEntryMark(menu, 10));
    EXPECT_TRUE(MenuEnabled(2));
    Macros::ToggleReadOnly();
    EXPECT_FALSE(Menus::GetMenuEntryMark(menu, 10));
    EXPECT_FALSE(MenuEnabled(2));
    Macros::ToggleProtocol();
    EXPECT_FALSE(Menus::GetMenuEntryMark(menu, 9));
}

// --- Storing
// --------------------------------------------------------------------------------------

TEST_F(Macro, StoringChecksForAnEmptyRecordingAndAnEmptyName) {
    Macros::MakeMenu(false, false, false);
    Macros::StartRecordingCommand();
    {
        ModalAnswerer answerer("OK");
        // Storing through the button choice already knows the macro, so no index is asked for;
        // with nothing recorded it does not get as far as the name either.
        Macros::MacroButtonChoice(1, 1);
        EXPECT_EQ(answerer.Text().rfind("Macro Recording is empty!", 0), 0u);
    }
    Macros::RecordHook(&a.dialog, Check);
    {
        // An empty name is refused; cancelling stores nothing and the recording goes on.
        ModalAnswerer answerer(
            std::vector<BoxAnswer>{Typed(""), TestSupport::PressButton("OK"), Cancelled()});
        Macros::MacroButtonChoice(1, 1);
        ASSERT_EQ(answerer.Texts().size(), 3u);
        EXPECT_EQ(answerer.Texts()[1].rfind("Macro name cannot be empty!", 0), 0u);
    }
    EXPECT_TRUE(Dial::Recording);
    EXPECT_EQ(Macros::Slot(1)->steps[0].item, 0);
    EXPECT_FALSE(Macros::Modified);
}

TEST_F(Macro, StoringOffersTheOldNameAndKeepsTheCommentOnlyWithIt) {
    Macros::MakeMenu(false, false, false);
    struct Case {
        const char* answer;
        const char* comment;
    };
    // The first case types the old name in full, so the macro counts as the same one and its
    // comment stays. The second gives a new name, and the old comment no longer belongs to it.
    const Case cases[] = {{"A name of exactly twenty-six", "kept"}, {"Other", ""}};
    SetMacro(1, {Switch}, "A name of exactly twenty-six");
    for (const Case& c : cases) {
        std::strcpy(Macros::Slot(1)->comment, "kept");
        Macros::StartRecordingCommand();
        Macros::RecordHook(&a.dialog, Check);
        ModalAnswerer answerer(std::vector<BoxAnswer>{Typed(c.answer)});
        Macros::MacroButtonChoice(1, 1);
        ASSERT_EQ(answerer.Snapshots().size(), 1u);
        // The question offers only the first 20 characters of the old name, while a longer one can
        // be typed and is stored in full.
        EXPECT_EQ(answerer.Snapshots()[0].Field(3), "A name of exactly tw") << c.answer;
        EXPECT_STREQ(Macros::Slot(1)->name, c.answer);
        EXPECT_STREQ(Macros::Slot(1)->comment, c.comment);
        EXPECT_STREQ(Macros::Slot(0)->name, c.answer);
        EXPECT_FALSE(Dial::Recording);
        // The recording replaced macro 1 and its name, so both are put back for the next case.
        SetMacro(1, {Switch}, "A name of exactly twenty-six");
    }
}

TEST_F(Macro, AStoredMacroThatCallsItselfInTheMiddleIsRefused) {
    // A key step stands before the call: the scan goes on past it.
    Macros::MakeMenu(false, false, false);
    SetMacro(2, {Switch}, "two");
    Macros::StartRecordingCommand();
    Macros::RecordHook(&a.dialog, -1);
    // Choice 3 records a call to macro 2 without asking. With the Check after it, the call is at
    // index 1 of three steps, in the middle.
    Macros::MacroButtonChoice(2, 3);
    Macros::RecordHook(&a.dialog, Check);
    ASSERT_EQ(Macros::RecordCount, 3);
    {
        ModalAnswerer answerer("OK");
        Macros::MacroButtonChoice(2, 1);
        // One box only: the alert comes before the name question, and the macro's old steps stay
        // as they were.
        EXPECT_EQ(answerer.Count(), 1);
        EXPECT_EQ(answerer.Text().rfind("CYCLIC REFERENCE - ignored: This macro has already been "
                                        "called during the recording!",
                                        0),
                  0u);
    }
    EXPECT_TRUE(Dial::Recording);
    EXPECT_EQ(Macros::Slot(2)->steps[0].item, Switch);
    // Storing it as another macro is fine: that one calls macro 2.
    {
        ModalAnswerer answerer(std::vector<BoxAnswer>{Typed("three")});
        Macros::MacroButtonChoice(3, 1);
    }
    EXPECT_FALSE(Dial::Recording);
    EXPECT_EQ(Macros::Slot(3)->steps[1].item, FirstButton + 1);
}

TEST_F(Macro, AStoredMacroWhoseLastStepCallsItselfIsKeptOnlyAsLastEntry) {
    Macros::MakeMenu(false, false, false);
    Macros::StartRecordingCommand();
    Macros::RecordHook(&a.dialog, Check);
    // This call becomes the last step. Stored as macro 1, the recording would start itself again
    // at its end, which is allowed if the user agrees, because a call in the last place needs no
    // return.
    Macros::MacroButtonChoice(1, 3);
    {
        ModalAnswerer answerer("Ignore");
        Macros::MacroButtonChoice(1, 1);
        EXPECT_EQ(answerer.Text(), "WARNING:    This macro would call itself.  Do you want to "
                                   "record it as last entry, or ignore it?");
        ASSERT_EQ(answerer.Snapshots().size(), 1u);
        EXPECT_EQ(answerer.Snapshots()[0].defaultButton, "Ignore");
    }
    EXPECT_TRUE(Dial::Recording);
    // Ignore stores nothing and leaves the recording running, so the same choice can be tried
    // again below.
    EXPECT_EQ(Macros::Slot(1)->steps[0].item, 0);
    {
        ModalAnswerer answerer(
            std::vector<BoxAnswer>{TestSupport::PressButton("Last entry"), Typed("loop")});
        Macros::MacroButtonChoice(1, 1);
        EXPECT_EQ(answerer.Count(), 2);
    }
    EXPECT_FALSE(Dial::Recording);
    // It plays until it is stopped.
    Log.clear();
    Macros::ExecuteMacro(1);
    // 50 steps are 25 rounds of Check and the call.
    PlayAll(50);
    EXPECT_TRUE(Macros::Executing);
    EXPECT_EQ(Actions(Check), 25u);
    Macros::StopExecuting();
    EXPECT_FALSE(Macros::Executing);
}

// --- Playing
// --------------------------------------------------------------------------------------

TEST_F(Macro, PlaybackIsRefusedWhereItCannotStart) {
    Macros::MakeMenu(false, false, false);
    SetMacro(1, {Check, Check}, "one");
    // Indexes just outside 1 to MacroN are refused. Slot 0 exists, but it holds the recording and
    // cannot be played.
    Macros::ExecuteMacro(0);
    Macros::ExecuteMacro(MacroN + 1);
    EXPECT_FALSE(Macros::Executing);
    EXPECT_TRUE(Wrote(" ## Cannot execute macro: illegal macro index ## "));

    Macros::ExecuteMacro(1);
    EXPECT_TRUE(MenuEnabled(3));
    Macros::ExecuteMacro(1);
    EXPECT_TRUE(Wrote(" ## Cannot execute macro: a macro is already executing ## "));
    // Recording and playback exclude each other. Here the playback is running and the recording is
    // refused; at the end of the test it is the other way round.
    Macros::StartRecordingCommand();
    EXPECT_FALSE(Dial::Recording);
    EXPECT_TRUE(Wrote(" ## Cannot start recording while a macro is executing ## "));
    Macros::StopExecuting();
    EXPECT_FALSE(MenuEnabled(3));

    Macros::StartRecordingCommand();
    Macros::ExecuteMacro(1);
    EXPECT_FALSE(Macros::Executing);
}

TEST_F(Macro, MacrosArePlayedByNameByButtonAndByMenuEntry) {
    Macros::MakeMenu(false, false, false);
    SetMacro(2, {Check}, "Gain");
    Macros::UpdateMacroItems(false);
    EXPECT_TRUE(Macros::MacroExists("Gain"));
    // Names are compared with their case. An empty name, below, counts as a success that plays
    // nothing, while an unknown one gives false.
    EXPECT_FALSE(Macros::MacroExists("gain"));
    EXPECT_TRUE(Macros::ExecuteByName(""));
    EXPECT_FALSE(Macros::Executing);
    EXPECT_FALSE(Macros::ExecuteByName("gain"));
    EXPECT_TRUE(Macros::ExecuteByName("Gain"));
    EXPECT_TRUE(Macros::Executing);
    Macros::StopPlayback();

    // The second execute entry stands for macro 2, the one filled above.
    Menus::LastItem = Macros::FirstExecuteItem() + 1;
    Macros::ExecuteItemCommand();
    EXPECT_TRUE(Macros::Executing);
    Macros::StopPlayback();

    // Clicked outside a recording, the button asks nothing and starts its macro directly.
    ClickControl(control, a, FirstButton + 1);
    EXPECT_TRUE(Macros::Executing);
    PlayAll();
    EXPECT_EQ(Actions(Check), 1u);
}

TEST_F(Macro, AWaitStepRunsTheTimerAndLightsTheIndicator) {
    Macros::MakeMenu(false, false, false);
    MacroEntry wait = ItemStep('M', WaitItem);
    const double seconds = 0.2;
    // The step keeps its value as raw bytes, so the number of seconds is copied in as a double,
    // just as the wait item's variable holds it.
    std::memcpy(wait.value, &seconds, sizeof seconds);
    Macros::MacroSlot* slot = Macros::Slot(1);
    std::memset(slot->steps, 0, sizeof slot->steps);
    slot->steps[0] = wait;
    slot->steps[1] = ItemStep('A', Check);
    Macros::ExecuteMacro(1);
    Macros::PlayNextStep();
    // The replayed step sets the wait item's variable and runs the item's action, which starts the
    // wait and lights the indicator.
    EXPECT_EQ(control.wait, seconds);
    EXPECT_TRUE(Macros::Waiting());
    EXPECT_TRUE(control.At(Indicator).hilited);
    const DWORD start = GetTickCount();
    // The loop only sleeps and handles no messages, so the wait has to end without the message
    // loop. The unsigned difference stays right when the tick count wraps, and after 5 seconds the
    // test fails instead of hanging.
    while (Macros::Waiting() && GetTickCount() - start < 5000) {
        Sleep(20);
    }
    EXPECT_FALSE(Macros::Waiting());
    EXPECT_FALSE(control.At(Indicator).hilited);
    // Stopping the playback stops a running wait.
    Macros::StartWait(100.0, Macros::WaitDone);
    // The wait is started directly, without a played step, so the lamp is switched on by hand to
    // see that stopping turns it off.
    control.At(Indicator).hilited = true;
    Macros::StopPlayback();
    EXPECT_FALSE(Macros::Waiting());
    EXPECT_FALSE(control.At(Indicator).hilited);
}

TEST_F(Macro, RecordingCannotStartWhileAWaitRuns) {
    Macros::MakeMenu(false, false, false);
    Macros::StartWait(100.0, nullptr);
    // The command is used up by stopping the wait: no recording starts, and the recorder is not
    // attached to ItemHit.
    Macros::StartRecordingCommand();
    EXPECT_FALSE(Dial::Recording);
    EXPECT_FALSE(Macros::Waiting());
    EXPECT_NE(Dial::ItemHit, Macros::RecordHook);
}

TEST_F(Macro, TheRelativeBoxMakesTheNextStepRelative) {
    Macros::MakeMenu(false, false, false);
    // Outside a recording or playback the box springs back.
    ClickControl(control, a, RelativeBox);
    EXPECT_FALSE(control.relative);

    // Only while recording does the box stay checked. Its click is a step of its own, so together
    // with the key two steps are recorded, and replaying the first makes the second relative
    // again.
    Macros::StartRecordingCommand();
    ClickControl(control, a, RelativeBox);
    EXPECT_TRUE(control.relative);
    EXPECT_TRUE(Dial::RelativeStep);
    Key(a, 'N'); // the list from "three" to "four": one entry on
    ASSERT_EQ(Macros::RecordCount, 2);
    // The mark holds for one step only; the key used it up. The box itself stays checked until
    // ResetRelativeBox clears it.
    EXPECT_FALSE(Dial::RelativeStep);
    Macros::ResetRelativeBox();
    EXPECT_FALSE(control.relative);
    {
        ModalAnswerer answerer(std::vector<BoxAnswer>{Typed("1"), Typed("next")});
        Macros::StartRecordingCommand();
    }
    ASSERT_FALSE(Dial::Recording);

    // From "one", one entry on is "three" (the separator is skipped); absolutely it would be
    // "four".
    a.values.list = 0;
    // The list had stored a move by one entry. Index 1 is the separator, so from 0 it arrives at
    // 2; an absolute step would have set 3.
    Macros::ExecuteMacro(1);
    PlayAll();
    EXPECT_EQ(a.values.list, 2);
    EXPECT_FALSE(Dial::RelativeStep);
}

// --- Blinkers
// -------------------------------------------------------------------------------------

std::vector<bool> recordDraws;

TEST_F(Macro, TheRecordButtonBlinksWhileRecordingAndShowsStopWhilePlaying) {
    Macros::MakeMenu(false, false, false);
    recordDraws.clear();
    // Notes the flag's value at each drawing of the button. The lambda captures nothing, so the
    // list has to be a variable outside the test.
    control.At(RecordButton).BeforeDraw = [] { recordDraws.push_back(Dial::Recording); };
    Macros::RecordingBlink();
    EXPECT_TRUE(recordDraws.empty()) << "nothing blinks without a recording";
    EXPECT_FALSE(Dial::Recording);
    Macros::StartRecordingCommand();
    recordDraws.clear();
    Macros::RecordingBlink();
    Macros::RecordingBlink(); // too soon: no blink
    Sleep(550);
    Macros::RecordingBlink();
    // Two drawings for three calls, the second with the flag off: the blink switches Recording
    // only for the drawing and puts it back, as the next line checks.
    EXPECT_EQ(recordDraws, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Dial::Recording);
    Macros::StopMenuFlash();
    // Ends the recording. No step was taken, so no question comes up and no answerer is needed.
    Macros::StartRecordingCommand();

    control.dialog.frameShown = true;
    // A running wait alone counts as playing for the button: no macro has been started, yet the
    // text changes to "STOP", and it goes back once the wait is stopped.
    Macros::StartWait(100.0, nullptr);
    Macros::PlaybackBlink();
    EXPECT_STREQ(control.At(RecordButton).text, "STOP");
    Macros::StopWait();
    Macros::PlaybackBlink();
    EXPECT_STREQ(control.At(RecordButton).text, "Record");
}

TEST_F(Macro, ClosingDiscardsTheMenuAndTheSlots) {
    Macros::MakeMenu(false, false, false);
    // The number is kept, because MenuNumber gives 0 after closing and the old table entry could
    // not be looked up any more.
    const std::int32_t menu = Macros::MenuNumber();
    ASSERT_NE(Menus::MenuTable[menu].hostMenu, nullptr);
    Macros::Close();
    EXPECT_EQ(Menus::MenuTable[menu].hostMenu, nullptr);
    EXPECT_EQ(Macros::MenuNumber(), 0);
    EXPECT_EQ(Macros::MacroCount(), 0);
    EXPECT_EQ(Buffer::Find("MacrosHeap"), nullptr);
    EXPECT_EQ(Macros::ControlDialog(), &Dial::EmptyDialog);
    DialDef::DialogRecord* found = nullptr;
    // The id given is a small 'a' while the dialog has 'A', so the search does not depend on case.
    EXPECT_TRUE(MacroDefs::FindDialogByID('a', found)) << "the open dialogs stay listed";
    EXPECT_EQ(found, &a.dialog);
}

TEST_F(Macro, ListingAndSavingWithEveryMacroEmptyOnlySayIt) {
    Macros::MakeMenu(true, true, false);
    // No answerer is set up: with nothing to save, no file dialog may open, and the call still
    // reports success. Saving and listing write one note each.
    EXPECT_TRUE(Macros::SaveMacros());
    Macros::ListCommand();
    std::size_t notes = 0;
    for (const std::string& line : Output()) {
        notes += line == "  ## Macros are empty ##  " ? 1 : 0;
    }
    EXPECT_EQ(notes, 2u);
}

TEST_F(Macro, SavingAsksForTheFileAndGivesItTheMacroExtension) {
    Macros::MakeMenu(true, true, false);
    SetMacro(1, {Check}, "one");
    Macros::Modified = true;
    TestSupport::TempFolder folder;
    const std::string start = folder.File("Macros.mac");
    // The preset name gives the dialog its folder, so the bare "mine.txt" typed below ends up in
    // the temporary folder with its extension replaced by .mac.
    std::strcpy(Macros::FileName, start.c_str());
    {
        ModalAnswerer answerer(std::vector<BoxAnswer>{TestSupport::PressButton("Cancel")});
        EXPECT_FALSE(Macros::SaveMacros());
        EXPECT_EQ(answerer.Caption(), "SAVE macros as:");
    }
    // A cancelled save must not touch the file name.
    EXPECT_EQ(std::string(Macros::FileName), start);
    BoxAnswer named = TestSupport::PressButton("Save");
    named.fields = {{0x47c, "mine.txt"}};
    {
        ModalAnswerer answerer(std::vector<BoxAnswer>{named});
        Macros::SaveMacros();
        EXPECT_EQ(answerer.Count(), 1);
    }
    EXPECT_EQ(std::string(Macros::FileName), folder.File("mine.mac"));
}

// Recorded macros not saved yet are offered before Load... replaces them and before the quit
// drops them: "Save recorded macros ?" Yes saves them through Save...'s dialog (cancelled, they
// stay and nothing goes on), No lets them go, Cancel keeps them. Saved or loaded macros are
// not asked about.
TEST_F(Macro, RecordedMacrosAreOfferedBeforeLoadReplacesThemOrTheQuitDropsThem) {
    const std::string question = "Save recorded macros ?";
    const std::string save = "SAVE macros as:";
    const std::string load = "Macros to LOAD:";
    TestSupport::TempFolder folder;
    BoxAnswer named = TestSupport::PressButton("Save");
    // Here the full path is typed, so the saved file lands in the temporary folder whatever folder
    // the dialog starts in.
    named.fields = {{0x47c, folder.File("mine.mac")}};
    const BoxAnswer yes = TestSupport::PressButton("Yes");
    const BoxAnswer no = TestSupport::PressButton("No");
    const BoxAnswer cancel = TestSupport::PressButton("Cancel");
    struct Case {
        const char* what;
        bool quit; // the quit's checks, else Load...
        bool recorded;
        std::vector<BoxAnswer> answers; // Load...'s own dialog is cancelled
        std::vector<std::string> boxes; // each box's caption, or its text when it has none
        bool goesOn;                    // the quit's checks let it go on
        bool saved;
    };
    // In the cases that get as far as the load dialog, the last answer cancels it. The boxes
    // expected show where each path stops: after Cancel, or after a cancelled save, neither the
    // load dialog nor the quit follows.
    const Case cases[] = {
        {"load, Cancel", false, true, {cancel}, {question}, false, false},
        {"load, No", false, true, {no, cancel}, {question, load}, false, false},
        {"load, Yes", false, true, {yes, named, cancel}, {question, save, load}, false, true},
        {"load, Yes, save cancelled", false, true, {yes, cancel}, {question, save}, false, false},
        {"load, nothing recorded", false, false, {cancel}, {load}, false, false},
        {"quit, Cancel", true, true, {cancel}, {question}, false, false},
        {"quit, No", true, true, {no}, {question}, true, false},
        {"quit, Yes", true, true, {yes, named}, {question, save}, true, true},
        {"quit, Yes, save cancelled", true, true, {yes, cancel}, {question, save}, false, false},
        {"quit, nothing recorded", true, false, {}, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Macros::MakeMenu(true, true, false);
        SetMacro(1, {Check}, "one");
        Macros::Modified = c.recorded;
        std::strcpy(Macros::FileName, folder.File("Macros.mac").c_str());
        // LoadCommand gives no result to check, so this stays false for the load cases, as their
        // rows expect.
        bool goesOn = false;
        std::vector<std::string> boxes;
        {
            ModalAnswerer answerer(c.answers);
            if (c.quit) {
                goesOn = Application::RunQuitChecks();
            } else {
                Macros::LoadCommand();
            }
            for (const TestSupport::BoxSnapshot& box : answerer.Snapshots()) {
                // The file dialogs are known by their captions. The question has none and is known
                // by its text, without the line ends at its close.
                std::string text = box.caption.empty() ? box.text : box.caption;
                while (!text.empty() && text.back() == '\n') {
                    text.pop_back();
                }
                boxes.push_back(text);
            }
        }
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(goesOn, c.goesOn);
        EXPECT_STREQ(Macros::Slot(1)->name, "one");
        EXPECT_EQ(folder.Exists("mine.mac"), c.saved);
        // Only saving clears the flag. After No it is still set, since here nothing was loaded in
        // place of the macros.
        EXPECT_EQ(Macros::Modified, c.recorded && !c.saved);
        if (folder.Exists("mine.mac")) {
            // Removed so that the next case does not find the file and count it as its own.
            ASSERT_TRUE(DeleteFileA(folder.File("mine.mac").c_str()));
        }
    }
}

std::vector<std::string> editorCalls;

TEST_F(Macro, TheEditorsProceduresServeTheMenuAndStopExecutingAbortsTheInterpreter) {
    editorCalls.clear();
    // The four procedures are open, merge, save and abort, in this order. Each only notes its
    // name, so the order of calls can be compared.
    Macros::SetEditorProcs(
        [] { editorCalls.push_back("open"); }, [] { editorCalls.push_back("merge"); },
        [] { editorCalls.push_back("save"); }, [] { editorCalls.push_back("abort"); });
    Macros::SetRecordingHook([] { editorCalls.push_back("hook"); });
    Macros::MakeMenu(false, false, true);
    // With all options the editor's entries are 12 to 14; without Load... and Save... they move up
    // by two, to 10 to 12.
    for (std::int32_t item = 10; item <= 12; ++item) {
        Menus::MenuTable[Macros::MenuNumber()].procedures[item]();
    }
    EXPECT_EQ(editorCalls, (std::vector<std::string>{"open", "merge", "save"}));

    editorCalls.clear();
    // Makes it look as if macro text were being interpreted while a macro plays, so one Stop
    // Executing has to end both. The abort procedure given above does not clear the flag, so the
    // menu entry stays enabled and the test clears it itself.
    Macros::Interpreting = true;
    SetMacro(1, {Check}, "one");
    Macros::ExecuteMacro(1);
    Macros::StopExecuting();
    EXPECT_EQ(editorCalls, (std::vector<std::string>{"abort"}));
    EXPECT_TRUE(Wrote("Macros interpreter aborted."));
    EXPECT_TRUE(Wrote("Macros playback aborted."));
    EXPECT_FALSE(Macros::Executing);
    EXPECT_TRUE(MenuEnabled(3)) << "Stop Executing stays while text is interpreted";
    Macros::Interpreting = false;

    // Recording switched on while a macro plays (as the quit chain switches it off) stops the
    // playback and leaves recording off; the recording hook hears each change.
    editorCalls.clear();
    Macros::ExecuteMacro(1);
    Dial::Recording = true;
    Macros::UpdateRecording();
    EXPECT_FALSE(Dial::Recording);
    EXPECT_FALSE(Macros::Executing);
    EXPECT_EQ(editorCalls, (std::vector<std::string>{"hook"}));
    Macros::StartRecordingCommand();
    EXPECT_TRUE(Dial::Recording);
    // The list was not cleared in between: one call came from switching recording off above, the
    // second from starting it here.
    EXPECT_EQ(editorCalls.size(), 2u);
}

} // namespace
