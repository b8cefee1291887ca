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
#include "dialogs/Macros.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "shell/ShellGlobals.h"
#include "tests/dialogs/DialogEngine.h"
#include "tests/support/TestSupport.h"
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
    WaitItem = 1,
    Indicator,
    Reserved,
    RelativeBox,
    RecordButton,
    FirstButton,
    LastButton = FirstButton + 2,
    ControlCount = LastButton
};
constexpr std::int32_t MacroN = 3;

struct ControlDialog {
    DialDef::DialogRecord dialog = {};
    DialDef::DialogItem* items[ControlCount + 1] = {};
    double wait = 0.0;
    bool relative = false;
    bool button[MacroN + 1] = {};
    bool record = false;
    DialDef::DialogItem& At(std::int32_t k) { return *items[k]; }
};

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
        DefineItem(d, k, ButtonItem, "macro", true, "", 10 + (k - FirstButton) * 90, 90, 80, 20);
    }
}

void SetUpControl() {
    DialDef::SetItemNumber(definingControl->dialog, WaitItem, "s", DialDef::FixedFormat,
                           DialDef::LongRealValue, 6, 2, 0.1, 0, 100, 1, false, 0);
}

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
    SetItemProcs(d, RelativeBox, &c.relative, Macros::RelativeItemAction, nullptr);
    SetItemProcs(
        d, RecordButton, &c.record, [] { Macros::StartRecordingCommand(); }, nullptr);
    for (std::int32_t k = 1; k <= MacroN; ++k) {
        SetItemProcs(d, FirstButton + k - 1, &c.button[k], Macros::ExecuteCurrentButton, nullptr);
    }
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
    EventLoop::CurrentWindow = c.dialog.terminal;
    EventLoop::CurrentDialog = &c.dialog;
    SetForegroundWindow(TestSupport::Frame());
    SetFocus(window);
    Drain();
    const DialDef::ItemRect& r = c.At(k).rect;
    TestSupport::SendMouseDown(window, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    TestSupport::SendMouseUp(window, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Drain();
    Settle(t, true);
    t.dialog.front = true;
}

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

bool MenuEnabled(std::int32_t item) {
    return Menus::MenuTable[Macros::MenuNumber()].enabled[item];
}

// How often item k's Action ran in dialog 'A'.
std::size_t Actions(std::int16_t k) {
    const std::string wanted = "A Action " + std::to_string(k);
    std::size_t n = 0;
    for (const std::string& e : Log) {
        n += e == wanted ? 1 : 0;
    }
    return n;
}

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
    std::memset(slot->steps, 0, sizeof slot->steps);
    std::int32_t i = 0;
    for (std::int16_t s : steps) {
        slot->steps[i++] = s > 0 ? ItemStep('A', s)
                                 : ItemStep('M', static_cast<std::int16_t>(FirstButton - s - 1));
    }
    std::strcpy(slot->name, name);
}

class Macro : public testing::Test {
  protected:
    void SetUp() override {
        SetUpEngine();
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        list = Buffer::Create("/Shell/MacrosTestList", Buffer::Text);
        ShellGlobals::ListBuffer = list;
        InOut::Buffered = true;
        ASSERT_TRUE(OpenControl(control));
        ASSERT_TRUE(Open(a, "Alpha", 'A', 40));
        Settle(a, true);
        a.dialog.front = true;
        ASSERT_TRUE(Macros::Setup(&control.dialog, 7, MacroN, WaitItem, Indicator, Reserved,
                                  RelativeBox, RecordButton, FirstButton, LastButton));
        MakeCurrent(a);
        Log.clear();
    }
    void TearDown() override {
        Macros::Close();
        Dial::Recording = false;
        DialogTests::CloseOrRelease(control.dialog);
        Close(a);
        InOut::FlushOutput();
        InOut::Buffered = false;
        ShellGlobals::ListBuffer = nullptr;
        Buffer::Delete(list);
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        RestoreEngine();
    }

    // What the sequential output wrote, one entry per line.
    std::vector<std::string> Output() {
        InOut::FlushOutput();
        std::vector<std::string> lines;
        for (std::int32_t n = 1; n <= TextLines::LineCount(list); ++n) {
            const char* text = TextLines::LineText(list, n);
            lines.push_back(text != nullptr ? text : "");
        }
        return lines;
    }
    bool Wrote(const std::string& line) {
        for (const std::string& l : Output()) {
            if (l == line) {
                return true;
            }
        }
        return false;
    }

    // Plays until the player stops (at most `limit` steps); the steps it took.
    std::int32_t PlayAll(std::int32_t limit = 1000) {
        std::int32_t n = 0;
        while (Macros::Executing && n < limit) {
            Macros::PlayNextStep();
            ++n;
        }
        return n;
    }

    // Starts a recording and records a click on the check box and the list's 'n' key.
    void RecordCheckAndList() {
        Macros::StartRecordingCommand();
        ASSERT_TRUE(Dial::Recording);
        MakeCurrent(a);
        ClickItem(a, Check);
        Key(a, 'N');
        ASSERT_EQ(Macros::RecordCount, 2);
    }

    TestDialog a;
    ControlDialog control;
    Buffer::Handle list = nullptr;
};

// --- Setup and the menu -------------------------------------------------------------------------

TEST_F(Macro, SetupRefusesTooManyMacrosWithItsAlert) {
    ModalAnswerer answerer("OK");
    EXPECT_FALSE(Macros::Setup(nullptr, 1, Macros::MaxMacros + 1, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(answerer.Text().rfind("Macros initialization failed: too many macros!", 0), 0u);
    EXPECT_EQ(Macros::MacroCount(), 0);
    EXPECT_EQ(Macros::Slot(0), nullptr);
}

TEST_F(Macro, SetupMakesNPlusOneSlotsInTheBlockBuffer) {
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
    EXPECT_EQ(Macros::Slot(Macros::MaxMacros), Macros::Slot(0) + Macros::MaxMacros);
    EXPECT_EQ(Macros::Slot(Macros::MaxMacros + 1), nullptr);
    EXPECT_EQ(Macros::ControlDialog(), &Dial::EmptyDialog);
    Macros::Close();
    EXPECT_EQ(Buffer::Find("MacrosHeap"), nullptr);
    EXPECT_EQ(Macros::MacroCount(), 0);
}

TEST_F(Macro, TheMenuNumbersItsEntriesByWhatIsPresent) {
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
        EXPECT_EQ(first, static_cast<std::int32_t>(c.texts.size()) - MacroN + 1);
        // Only List, Start Recording and the toggles can be chosen; every macro is empty.
        const std::int32_t listItem = 1 + (c.load ? 1 : 0) + (c.save ? 1 : 0);
        EXPECT_TRUE(MenuEnabled(listItem));
        EXPECT_TRUE(MenuEnabled(listItem + 1));
        EXPECT_FALSE(MenuEnabled(listItem + 2));
        EXPECT_FALSE(MenuEnabled(listItem + 3));
        EXPECT_TRUE(Menus::MenuTable[menu].mark[listItem + 5]);
        EXPECT_FALSE(Menus::MenuTable[menu].mark[listItem + 6]);
        for (std::int32_t k = 0; k < MacroN; ++k) {
            EXPECT_FALSE(MenuEnabled(first + k));
        }
    }
}

TEST_F(Macro, MakingTheMenuEmptiesEveryMacro) {
    SetMacro(1, {Check}, "one");
    std::strcpy(Macros::Slot(1)->comment, "a comment");
    Macros::MakeMenu(false, false, false);
    EXPECT_EQ(Macros::Slot(1)->steps[0].item, 0);
    EXPECT_STREQ(Macros::Slot(1)->comment, "");
    for (std::int32_t k = 1; k <= MacroN; ++k) {
        EXPECT_STREQ(Macros::Slot(k)->name, "empty");
        EXPECT_EQ(MenuText(Macros::FirstExecuteItem() + k - 1), "Execute " + std::to_string(k));
        EXPECT_STREQ(control.At(FirstButton + k - 1).text, "empty");
        EXPECT_TRUE(control.At(FirstButton + k - 1).light);
    }
}

TEST_F(Macro, MacroItemsShowNamesAndEnableFilledMacros) {
    Macros::MakeMenu(false, false, false);
    SetMacro(2, {Check}, "Gain up");
    Macros::UpdateMacroItems(true);
    const std::int32_t first = Macros::FirstExecuteItem();
    EXPECT_EQ(MenuText(first), "Execute 1");
    EXPECT_EQ(MenuText(first + 1), "Execute 'Gain up'");
    EXPECT_FALSE(MenuEnabled(first));
    EXPECT_TRUE(MenuEnabled(first + 1));
    EXPECT_STREQ(control.At(FirstButton + 1).text, "Gain up");
    EXPECT_FALSE(control.At(FirstButton + 1).light);
    EXPECT_TRUE(control.At(FirstButton).light);
}

TEST_F(Macro, WithManyMacrosOnlyTheExecuteEntriesUpToItem31AreMade) {
    Macros::Close();
    ASSERT_TRUE(Macros::Setup(&control.dialog, 7, Macros::MaxMacros, WaitItem, Indicator, Reserved,
                              RelativeBox, RecordButton, FirstButton, LastButton));
    Macros::MakeMenu(true, true, true);
    std::int32_t menu = Macros::MenuNumber();
    EXPECT_EQ(Menus::MenuEntryCount(menu), Menus::ItemLimit);
    const std::int32_t first = Macros::FirstExecuteItem();
    EXPECT_EQ(first, 16);
    SetMacro(Macros::MaxMacros, {Check}, "last");
    SetMacro(Menus::ItemLimit - first + 1, {Check}, "fits");
    Macros::UpdateMacroItems(true);
    EXPECT_EQ(MenuText(Menus::ItemLimit), "Execute 'fits'");
    EXPECT_TRUE(MenuEnabled(Menus::ItemLimit));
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
    EXPECT_EQ(Macros::Slot(2)->steps[2].item, 0);
    EXPECT_STREQ(control.At(FirstButton + 1).text, "Gain");
    EXPECT_EQ(MenuText(Macros::FirstExecuteItem() + 1), "Execute 'Gain'");
    EXPECT_TRUE(Wrote("MACRO stored in: \"Gain\"."));
    EXPECT_TRUE(Wrote("Start of MACRO recording: "));
    EXPECT_TRUE(Wrote("End of MACRO recording. "));

    Close(a);
    ASSERT_TRUE(Open(a, "Alpha", 'A', 40));
    EXPECT_FALSE(a.values.check);
    Log.clear();
    Macros::ExecuteMacro(2);
    ASSERT_TRUE(Macros::Executing);
    Macros::PlayNextStep();
    EXPECT_TRUE(a.values.check);
    EXPECT_EQ(a.values.list, 2) << "one step per call";
    Macros::PlayNextStep();
    EXPECT_EQ(a.values.list, 3);
    EXPECT_TRUE(Macros::Executing);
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
        EXPECT_EQ(answerer.Snapshots()[1].Field(3), "9");
        EXPECT_EQ(answerer.Texts()[2], "Do you want to continue to record this macro?");
        EXPECT_EQ(answerer.Snapshots()[2].defaultButton, "Continue");
    }
    EXPECT_TRUE(Dial::Recording);
    EXPECT_EQ(Macros::RecordCount, 2);
    {
        ModalAnswerer answerer(
            std::vector<BoxAnswer>{Cancelled(), TestSupport::PressButton("Abort")});
        Macros::StartRecordingCommand();
        EXPECT_EQ(answerer.Count(), 2);
    }
    EXPECT_FALSE(Dial::Recording);
    EXPECT_EQ(Macros::RecordCount, 0);
    EXPECT_FALSE(Macros::Modified);
    for (std::int32_t k = 1; k <= MacroN; ++k) {
        EXPECT_EQ(Macros::Slot(k)->steps[0].item, 0);
    }
}

TEST_F(Macro, StartingAndStoppingWithNothingRecordedAsksNothing) {
    Macros::MakeMenu(false, false, false);
    ModalAnswerer answerer("OK");
    Macros::StartRecordingCommand();
    EXPECT_TRUE(Dial::Recording);
    EXPECT_EQ(MenuText(2), "Stop Recording ");
    EXPECT_TRUE(MenuEnabled(4));
    Macros::StartRecordingCommand();
    EXPECT_FALSE(Dial::Recording);
    EXPECT_EQ(MenuText(2), "Start Recording");
    EXPECT_FALSE(MenuEnabled(4));
    TestSupport::PumpUntilIdle();
    EXPECT_FALSE(answerer.Answered());
}

TEST_F(Macro, AMacroButtonClickedWhileRecordingCopiesOrRecordsACall) {
    Macros::MakeMenu(false, false, false);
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
    EXPECT_EQ(PlayAll(), 4); // check, the call, switch, the end of macro 2
    EXPECT_FALSE(Macros::Executing);

    SetMacro(3, {Check, -3}, "forever");
    Log.clear();
    Macros::ExecuteMacro(3);
    PlayAll(200);
    EXPECT_TRUE(Macros::Executing);
    EXPECT_EQ(Actions(Check), 100u);
    Macros::StopExecuting();
    EXPECT_FALSE(Macros::Executing);
    EXPECT_TRUE(Wrote("Macros playback aborted."));
}

TEST_F(Macro, ARecursiveMiddleCallIsSkippedWithItsNote) {
    Macros::MakeMenu(false, false, false);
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
    PlayAll(400);
    EXPECT_TRUE(Wrote("  ## recursive macro call: skipped ## "));
    // Each entry then returns to its caller's last step and the outermost macro ends.
    EXPECT_FALSE(Macros::Executing);
    EXPECT_EQ(Actions(Check), static_cast<std::size_t>(MacroN + 1));
    EXPECT_EQ(Actions(RadioB), static_cast<std::size_t>(MacroN + 1));
}

TEST_F(Macro, PlaybackStopsAtADialogThatIsNotOpen) {
    Macros::MakeMenu(false, false, false);
    SetMacro(1, {Check, Switch}, "x");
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
    for (std::int32_t i = 0; i < Macros::StepCount; ++i) {
        slot->steps[i] = ItemStep('A', Check);
    }
    Macros::ExecuteMacro(1);
    EXPECT_EQ(PlayAll(), Macros::StepCount + 1);
    EXPECT_EQ(Actions(Check), static_cast<std::size_t>(Macros::StepCount));
}

} // namespace
