// The macro text interpreter on real dialogs: BEGIN..END definitions, comments, TARGET, steps
// executed at once with the protocol echo read back from the Shell output, macro files run
// line by line, the item listings and the help files' item references.
#include <gtest/gtest.h>

#include "tests/dialogs/ItemDialog.h"

#include <cstring>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/MacroDefs.h"
#include "dialogs/MacroState.h"
#include "dialogs/Macros.h"
#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "shell/ShellGlobals.h"
#include "tests/dialogs/DialogEngine.h"
#include "tests/dialogs/ShellOutput.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSupport.h"
#include "toolkit/InOut.h"
#include "toolkit/Menus.h"

namespace {

using namespace ItemDialog;
using DialDef::MacroEntry;

// The control dialog: only its Wait item matters here.
enum : std::int16_t { WaitItem = 1, ControlCount = WaitItem };
// Macro count handed to Macros::Setup. The tests use slots 1 to 3, and the index error cases count
// on 4 being the first index above the range.
constexpr std::int32_t MacroN = 3;
// The first line of a macro file of version 7: the version right-aligned in 11 characters.
const std::string FileHead = "MACRO-FILE" + std::string(10, ' ') + "7";

// Must stay at one address while the dialog is open: OpenControl hands out the item array and the
// address of `wait`. The array has one element more than there are items, so that item numbers,
// which start at 1, index it directly.
struct ControlDialog {
    DialDef::DialogRecord dialog = {};
    DialDef::DialogItem* items[ControlCount + 1] = {};
    double wait = 0.0;
};

// The two lambdas in OpenControl capture nothing, so they reach the dialog through this pointer.
ControlDialog* definingControl = nullptr;

// Builds the dialog in a fixed order: record, window with item array, item definition and set-up
// through OpenDialog, then the procedures. FALSE at the first of the two calls that fails, which
// ends SetUp through its ASSERT.
bool OpenControl(ControlDialog& c) {
    using namespace DialDef;
    InitDialogRecord(c.dialog);
    if (!NewDialog(c.dialog, c.items, false, false, "Control", "Control", 0, 12, ControlCount, 340,
                   260, 200, 60, 1)) {
        return false;
    }
    // Has to be set before OpenDialog is given the lambdas, since both dereference it.
    definingControl = &c;
    auto define = [] {
        DefineItem(definingControl->dialog, WaitItem, FramedNumberItem, "wait", true, "", 10, 30,
                   80, 20);
    };
    auto setUp = [] {
        SetItemNumber(definingControl->dialog, WaitItem, "s", FixedFormat, LongRealValue, 6, 2, 0.1,
                      0, 100, 1, false, 0);
    };
    if (!Dial::OpenDialog(c.dialog, 8, define, setUp, false, true, false, true, false)) {
        return false;
    }
    // Ties the item to c.wait and makes Macros::WaitItemAction its Action; the wait test reads
    // c.wait to see that a refused step left it at 0.
    SetItemProcs(c.dialog, WaitItem, &c.wait, Macros::WaitItemAction, nullptr);
    c.items[WaitItem]->enabled = true;
    // The 'M' is the ID character by which lines such as "M wait 2" address this dialog.
    Dial::SetDialogProcs(c.dialog, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, 'M');
    return true;
}

// Each test gets a new fixture object, but macros, menus, Log and the recording flag are global.
// SetUp and TearDown therefore bracket every test with a full build and release of that state.
class Interpreter : public testing::Test {
  protected:
    // The ASSERTs leave SetUp at the first failure; GoogleTest then skips the test body but still
    // calls TearDown, which can thus meet a half-built state.
    void SetUp() override {
        SetUpEngine();
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        ASSERT_TRUE(output.Begin("/Shell/InterpreterTestList"));
        ASSERT_TRUE(OpenControl(control));
        ASSERT_TRUE(Open(a, "Alpha", 'A', 40));
        Settle(a, true);
        // Needs the control dialog to be open already, as it receives that dialog and the number
        // of its Wait item. The menu is made afterwards.
        ASSERT_TRUE(Macros::Setup(&control.dialog, 7, MacroN, WaitItem, 0, 0, 0, 0, 0, 0));
        Macros::MakeMenu(false, false, false);
        MakeCurrent(a);
        // Last, so that output and log entries caused by the set-up itself do not count in a test
        // that expects them empty or compares them whole.
        ClearOutput();
        Log.clear();
    }
    // Releases in the reverse direction: the macros go before the control dialog they were given,
    // and the engine goes last.
    void TearDown() override {
        Macros::Close();
        // A recording flag left set would make the interpreter refuse every line of the next test.
        Dial::Recording = false;
        DialogTests::CloseOrRelease(control.dialog);
        Close(a);
        output.End();
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        RestoreEngine();
    }

    void ClearOutput() { output.Clear(); }
    // What the sequential output wrote, one entry per line, empty lines left out.
    std::vector<std::string> Output() { return output.Lines(true); }
    bool Wrote(const std::string& line) { return output.Wrote(line); }
    // Looks for a part of a line, so a check that a hidden text never appears holds whatever
    // stands around it.
    bool WroteAnywhere(const std::string& part) {
        for (const std::string& l : Output()) {
            if (l.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // One line of a selection (or outside one); allItems as a macro file run passes it.
    static bool Line(const std::string& text, bool inside = true, bool allItems = false) {
        char line[256];
        // strncpy writes no terminator when the text fills the count, hence the explicit one on
        // the next line. Text beyond 255 characters is cut here, before the interpreter sees it.
        std::strncpy(line, text.c_str(), sizeof line - 1);
        line[sizeof line - 1] = '\0';
        return Macros::InterpretLine(line, false, false, inside, allItems);
    }
    // The begin call carries no text: the second argument alone marks it. FALSE means that no
    // lines may follow, as while a recording runs.
    static bool Begin() {
        char line[256] = "";
        return Macros::InterpretLine(line, true, false, false, false);
    }
    // The matching end call, marked by the third argument. It disables Stop Executing again and
    // ends a definition that is still open.
    static bool End() {
        char line[256] = "";
        return Macros::InterpretLine(line, false, true, false, false);
    }
    // The lines fed as the macro editor feeds a selection: begin call, lines while TRUE, end
    // call; the result of the last line fed.
    static bool Selection(const std::vector<std::string>& lines, bool inside = true) {
        // The begin result seeds the loop, so a refused begin feeds no line at all. For "BEGIN 1",
        // "A check 1", "BEGIN 2" the results run TRUE, TRUE, FALSE, and FALSE is returned.
        bool result = Begin();
        for (const std::string& l : lines) {
            if (!result) {
                break;
            }
            result = Line(l, inside);
        }
        // Made even after a refused line, as the editor does, and its result is dropped so that
        // the caller sees that of the last line.
        End();
        return result;
    }

    static bool Logged(const std::string& entry) {
        for (const std::string& e : Log) {
            if (e == entry) {
                return true;
            }
        }
        return false;
    }
    // Item 0 marks the first free step, so three collected steps mean that steps[3].item is 0. The
    // bound keeps a full macro from being read past its last step.
    static std::int32_t StepCountOf(std::int32_t k) {
        const Macros::MacroSlot* slot = Macros::Slot(k);
        std::int32_t n = 0;
        while (n < Macros::StepCount && slot->steps[n].item != 0) {
            ++n;
        }
        return n;
    }
    // Execute entries follow one another in the menu, with macro 1 at FirstExecuteItem() itself;
    // macro 3 is therefore two entries further.
    static std::string ExecuteText(std::int32_t k) {
        char text[80];
        std::int32_t menu = Macros::MenuNumber();
        Menus::GetMenuEntryText(menu, Macros::FirstExecuteItem() + k - 1, text);
        return text;
    }
    // Entry 3 of the macro menu is "Stop Executing"; the item reference test at the end finds it
    // by that text under the same number.
    static bool StopItemEnabled() { return Menus::MenuTable[Macros::MenuNumber()].enabled[3]; }

    // Addressed as 'A' or 'a'. The tests rely on its starting values: check FALSE, number 10, edit
    // "abc" and secret "hunter2".
    TestDialog a;
    ControlDialog control;
    DialogTests::ShellOutput output;
};

// --- Definitions ------------------------------------------------------------------------------

TEST_F(Interpreter, ADefinitionInsideASelectionCollectsItemStepsIntoTheMacro) {
    // Of the five lines between BEGIN and END, the "@" menu line and the lower-case "a" key line
    // are accepted but leave no step, so the three item lines end up in steps 0 to 2. The text
    // after the colon splits at ';' into name and comment.
    EXPECT_TRUE(Selection({"BEGIN 3: Fast;quick test", "A check 1", "@Macros List",
                           "a CursorUp shift", "A number 42", "A edit xyz", "END"}));
    const Macros::MacroSlot& macro = *Macros::Slot(3);
    EXPECT_STREQ(macro.name, "Fast");
    EXPECT_STREQ(macro.comment, "quick test");
    ASSERT_EQ(StepCountOf(3), 3) << "the menu and key steps are not collected";
    EXPECT_EQ(macro.steps[0].item, Check);
    EXPECT_EQ(macro.steps[1].item, Number);
    EXPECT_EQ(macro.steps[2].item, Edit);
    EXPECT_STREQ(macro.steps[2].text, "xyz");
    // Collected, not run; the buffer is left empty; the menu shows the new macro.
    EXPECT_FALSE(a.values.check);
    EXPECT_EQ(a.values.number, 10);
    EXPECT_STREQ(a.values.edit, "abc");
    EXPECT_TRUE(Log.empty());
    EXPECT_STREQ(Macros::Slot(0)->name, "");
    EXPECT_STREQ(Macros::Slot(0)->comment, "");
    EXPECT_EQ(Macros::Slot(0)->steps[0].item, 0);
    EXPECT_FALSE(Macros::Interpreter::Defining);
    EXPECT_EQ(ExecuteText(3), "Execute 'Fast'");

    // The macro plays what was defined.
    Macros::ExecuteMacro(3);
    // ExecuteMacro starts the run and PlayNextStep advances it. Three steps fit well within ten
    // rounds; the limit keeps the test from hanging if Executing were never cleared.
    for (std::int32_t n = 0; n < 10 && Macros::Executing; ++n) {
        Macros::PlayNextStep();
    }
    EXPECT_TRUE(a.values.check);
    EXPECT_EQ(a.values.number, 42);
    EXPECT_STREQ(a.values.edit, "xyz");
}

TEST_F(Interpreter, ADefinitionWithoutANameKeepsTheMacrosNameAndComment) {
    // Fills the slot directly, so that the texts can only survive if the definition leaves them
    // alone. The lines below also show that indentation and lower-case keywords are accepted.
    std::strcpy(Macros::Slot(1)->name, "Old");
    std::strcpy(Macros::Slot(1)->comment, "kept");
    EXPECT_TRUE(Selection({"  begin 1", "A check 1", "end"}));
    EXPECT_STREQ(Macros::Slot(1)->name, "Old");
    EXPECT_STREQ(Macros::Slot(1)->comment, "kept");
    EXPECT_EQ(StepCountOf(1), 1);
}

TEST_F(Interpreter, NameAndCommentAreCutToTheirFields) {
    const std::string name(40, 'n');
    const std::string comment(120, 'c');
    // The whole line has 11 + 40 + 1 + 120 = 172 characters, so Line does not shorten it and any
    // cut comes from the macro's own fields. The doubled colon does not become part of the name.
    EXPECT_TRUE(Selection({"BEGIN 2 :: " + name + ";" + comment, "A check 1", "END"}));
    EXPECT_EQ(std::string(Macros::Slot(2)->name), name.substr(0, Macros::NameSize - 1));
    EXPECT_EQ(std::string(Macros::Slot(2)->comment), comment.substr(0, Macros::CommentSize - 1));
}

TEST_F(Interpreter, DefinitionErrorsDropTheDefinitionWithTheirMessages) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        bool result;
        const char* message; // nullptr: none
    };
    // `result` is that of the last line fed. A lone END is harmless and returns TRUE; with three
    // macros, index 4 is the first one too high; 99999999999 does not fit 32 bits. In the last
    // case the menu line is not collected, so END finds nothing to assign.
    const Case cases[] = {
        {"END alone", {"END"}, true, nullptr},
        {"BEGIN inside a definition",
         {"BEGIN 1", "A check 1", "BEGIN 2"},
         false,
         " ## New Macro Definition: \"BEGIN\" not allowed inside definition! ## "},
        {"no index", {"BEGIN"}, false, " ## New Macro Definition: illegal macro index! ## "},
        {"index 0", {"BEGIN 0"}, false, " ## New Macro Definition: illegal macro index! ## "},
        {"index above N", {"BEGIN 4"}, false, " ## New Macro Definition: illegal macro index! ## "},
        {"negative index",
         {"BEGIN -1"},
         false,
         " ## New Macro Definition: illegal macro index! ## "},
        {"no number", {"BEGIN x"}, false, " ## New Macro Definition: illegal macro index! ## "},
        {"overflowing index",
         {"BEGIN 99999999999"},
         false,
         " ## New Macro Definition: illegal macro index! ## "},
        {"no steps",
         {"BEGIN 1: Empty", "@Macros List", "END"},
         false,
         " ## New Macro Definition: error assigning macro! ## "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each message must come from its own case. The slots are not cleared between cases: they
        // have to stay empty throughout.
        ClearOutput();
        EXPECT_EQ(Selection(c.lines), c.result);
        EXPECT_FALSE(Macros::Interpreter::Defining);
        // All slots are checked, because a failed definition may not store its steps under any
        // index, not even those collected before the error.
        for (std::int32_t k = 1; k <= MacroN; ++k) {
            EXPECT_EQ(Macros::Slot(k)->steps[0].item, 0) << k;
        }
        if (c.message != nullptr) {
            EXPECT_TRUE(Wrote(c.message));
        } else {
            EXPECT_TRUE(Output().empty());
        }
    }
}

TEST_F(Interpreter, ALineOutsideTheSelectionEndsARunningDefinition) {
    EXPECT_TRUE(Begin());
    EXPECT_TRUE(Line("BEGIN 1"));
    EXPECT_TRUE(Line("A check 1"));
    // With `inside` FALSE this END cannot complete the definition. The line is refused, and the
    // step already collected never reaches slot 1.
    EXPECT_FALSE(Line("END", false));
    EXPECT_TRUE(Wrote(" ## New Macro Definition: \"END\" not inside text selection! ## "));
    EXPECT_FALSE(Macros::Interpreter::Defining);
    End();
    EXPECT_EQ(Macros::Slot(1)->steps[0].item, 0);
}

// The same three lines would make a definition inside a selection; here Selection passes FALSE for
// `inside` with each of them.
TEST_F(Interpreter, OutsideASelectionBeginAndEndAreStepLines) {
    // Read as item steps of the dialogs 'B' and 'E', which are not open: no step, no definition.
    EXPECT_TRUE(Selection({"BEGIN 1", "A check 1", "END"}, false));
    EXPECT_FALSE(Macros::Interpreter::Defining);
    EXPECT_EQ(Macros::Slot(1)->steps[0].item, 0);
    EXPECT_TRUE(a.values.check) << "the step ran at once";
}

TEST_F(Interpreter, OnlyTheWholeWordsBeginAndEndMarkADefinition) {
    // "BEGINNER" and "ENDING" are lines like any other: no definition starts or ends there.
    EXPECT_TRUE(Begin());
    // Uses index 1 while the real definition below uses 2, so a wrong start would show up in slot
    // 1.
    EXPECT_TRUE(Line("BEGINNER 1"));
    EXPECT_FALSE(Macros::Interpreter::Defining);
    EXPECT_TRUE(Line("BEGIN 2"));
    EXPECT_TRUE(Line("A check 1"));
    // Accepted without being collected, like any line for a dialog that is not open; the
    // definition goes on and ends up with one step.
    EXPECT_TRUE(Line("ENDING"));
    EXPECT_TRUE(Macros::Interpreter::Defining);
    EXPECT_TRUE(Line("END"));
    End();
    EXPECT_EQ(StepCountOf(2), 1);
    EXPECT_EQ(Macros::Slot(1)->steps[0].item, 0);
}

TEST_F(Interpreter, ADefinitionKeepsAtMostSixtyFourSteps) {
    std::vector<std::string> lines = {"BEGIN 1: Long"};
    // Each step's value equals its position, which shows later which steps were kept. The six
    // beyond 64 are dropped without a message as a result: the selection still returns TRUE.
    for (std::int32_t n = 0; n < 70; ++n) {
        lines.push_back("A number " + std::to_string(n));
    }
    lines.push_back("END");
    EXPECT_TRUE(Selection(lines));
    ASSERT_EQ(StepCountOf(1), 64);
    // A step stores its value as raw bytes, so it is copied out at the item's 16-bit width. It is
    // 63 if the first 64 steps were kept; keeping the last ones would give 69.
    std::int16_t last = 0;
    std::memcpy(&last, Macros::Slot(1)->steps[63].value, sizeof last);
    EXPECT_EQ(last, 63);
    EXPECT_EQ(Macros::Slot(1)->steps[64].item, 0);
}

TEST_F(Interpreter, BeginAndEndCallsSwitchStopExecutingAndEndADefinition) {
    EXPECT_FALSE(StopItemEnabled());
    EXPECT_TRUE(Begin());
    EXPECT_TRUE(StopItemEnabled());
    EXPECT_TRUE(Line("BEGIN 1"));
    // No END line was fed, so it is this call that has to end the definition.
    EXPECT_TRUE(End());
    EXPECT_FALSE(StopItemEnabled());
    EXPECT_FALSE(Macros::Interpreter::Defining);
}

TEST_F(Interpreter, NothingIsInterpretedWhileARecordingRuns) {
    Dial::Recording = true;
    EXPECT_FALSE(Begin());
    // Calls Line directly, since Selection would stop at the refused begin call and never show
    // that a single line is refused as well.
    EXPECT_FALSE(Line("A check 1", false));
    EXPECT_FALSE(a.values.check);
    EXPECT_TRUE(Wrote(" ## Cannot start macro interpreter while a macro is recording ## "));
    Dial::Recording = false;
}

// --- Comments, TARGET and the protocol --------------------------------------------------------

TEST_F(Interpreter, CommentsAreWrittenOnlyWithTheProtocol) {
    EXPECT_TRUE(Line("; first", false));
    // The comment is accepted but leaves no trace, which makes the exact comparison below possible
    // after a second one.
    EXPECT_TRUE(Output().empty());
    Macros::ProtocolToNotebook = true;
    EXPECT_TRUE(Line("; second", false));
    EXPECT_EQ(Output(), (std::vector<std::string>{"; second"}));
    // A comment inside a definition is not collected.
    EXPECT_TRUE(Selection({"BEGIN 1", ";A check 1", "A number 5", "END"}));
    // Without its ';' the second line would be a valid step, so a count of 2 would mean that the
    // comment had been collected.
    EXPECT_EQ(StepCountOf(1), 1);
}

TEST_F(Interpreter, TargetPrefixesStepLinesUntilCleared) {
    Macros::ProtocolToNotebook = true;
    EXPECT_TRUE(Line("TARGET   a", false));
    // The case of the target is kept because it chooses the kind of step: 'a' gives key steps, 'A'
    // item steps.
    EXPECT_EQ(Macros::Interpreter::Target, 'a');
    EXPECT_TRUE(Wrote("Macros target window: \"a\" -> Alpha"));
    // "a" as written: the lines become key steps of dialog A.
    Log.clear();
    // Read as if it were "a CursorUp", so the dialog gets a key and no item is set.
    EXPECT_TRUE(Line("CursorUp", false));
    EXPECT_EQ(Log, (std::vector<std::string>{"A Unhandled 3"}));

    EXPECT_TRUE(Line("target A", false));
    EXPECT_EQ(Macros::Interpreter::Target, 'A');
    // Read as "A check 1", now that the target is the capital letter.
    EXPECT_TRUE(Line("check 1", false));
    EXPECT_TRUE(a.values.check);

    // Not inside a definition: there the lines name their dialog.
    EXPECT_TRUE(Selection({"BEGIN 1", "A number 7", "END"}));
    // With the target put in front, the line would have read "A A number 7"; the single step shows
    // it was taken as written.
    EXPECT_EQ(StepCountOf(1), 1);
    EXPECT_EQ(Macros::Interpreter::Target, 'A');

    ClearOutput();
    EXPECT_TRUE(Line("TARGET", false));
    EXPECT_EQ(Macros::Interpreter::Target, 0);
    EXPECT_EQ(Output(), (std::vector<std::string>{"Macros target window cleared."}));
    EXPECT_TRUE(Line("number 99", false));
    // Still the starting value: without a target "number 99" no longer reaches dialog A, and the 7
    // above was collected, not run.
    EXPECT_EQ(a.values.number, 10);
}

TEST_F(Interpreter, TargetRefusesAMissingBlankAndAWrongCharacter) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"TARGETA", " ## TARGET: missing space after command ## "},
        {"TARGET:A", " ## TARGET: missing space after command ## "},
        {"TARGET Z", " ## TARGET: missing or wrong target character ## "},
        {"TARGET   ", " ## TARGET: missing or wrong target character ## "},
    };
    // Set beforehand so that each refused line can be seen to leave the old target in place. A
    // bare "TARGET" clears it, but "TARGET" followed by blanks alone is an error.
    Macros::Interpreter::Target = 'A';
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ClearOutput();
        // The FALSE matters to whoever feeds the lines: it stops a selection or a macro file at
        // this point.
        EXPECT_FALSE(Line(c.line, false));
        EXPECT_TRUE(Wrote(c.message));
        EXPECT_EQ(Macros::Interpreter::Target, 'A');
    }
    // '@' stands for the menus.
    EXPECT_TRUE(Line("TARGET @", false));
    EXPECT_EQ(Macros::Interpreter::Target, '@');
}

TEST_F(Interpreter, TheProtocolEchoesEachLineOnce) {
    Macros::ProtocolToNotebook = true;
    EXPECT_TRUE(Begin());
    EXPECT_TRUE(Line("A check 1"));
    EXPECT_TRUE(Line("Z check 1"));
    EXPECT_TRUE(Line("BEGIN 2: Two"));
    EXPECT_TRUE(Line("A number 3"));
    EXPECT_TRUE(Line("A nothing 1"));
    EXPECT_TRUE(Line("END"));
    EXPECT_TRUE(Line("END"));
    End();
    const std::vector<std::string> out = Output();
    // Seven lines were fed, hence one echo for each. "MACRO:" marks a step that ran, "defining:" a
    // line within a definition and "error:" one that was not understood, such as the second END,
    // which has no definition to close.
    ASSERT_EQ(out.size(), 7u);
    // rfind with position 0 tests for a prefix: the start of the echo is fixed here, its remaining
    // layout is left open.
    EXPECT_EQ(out[0].rfind("MACRO:   A  check", 0), 0u) << out[0];
    EXPECT_EQ(out[1], "error: Z check 1");
    EXPECT_EQ(out[2], "defining: BEGIN 2: Two");
    EXPECT_EQ(out[3].rfind("defining:   A  number", 0), 0u) << out[3];
    // Echoed as part of the definition although the item does not exist; the count of 1 at the end
    // shows that it was not collected.
    EXPECT_EQ(out[4], "defining: A nothing 1");
    EXPECT_EQ(out[5], "defining: END");
    EXPECT_EQ(out[6], "error: END");
    EXPECT_EQ(StepCountOf(2), 1);
}

TEST_F(Interpreter, TheEchoOfAStepNeverShowsAHiddenText) {
    Macros::ProtocolToNotebook = true;
    EXPECT_TRUE(Line("A secret topsecret", false));
    EXPECT_TRUE(Line("A edit visible", false));
    EXPECT_FALSE(WroteAnywhere("topsecret"));
    // Neither the text in the line nor the item's present value may appear. The value itself also
    // stays as it was.
    EXPECT_FALSE(WroteAnywhere("hunter2"));
    EXPECT_TRUE(WroteAnywhere("visible"));
    EXPECT_STREQ(a.values.secret, "hunter2");

    // An item without the macro flag, reached with all items allowed, has no text line: its
    // echo is the line, but for a hidden text only the item.
    a.At(Secret).macroItem = false;
    a.At(Edit).macroItem = false;
    ClearOutput();
    // allItems has to be TRUE here, as both items have just lost their macro flag.
    EXPECT_TRUE(Line("A secret topsecret", false, true));
    EXPECT_TRUE(Line("A edit shown", false, true));
    EXPECT_EQ(Output(), (std::vector<std::string>{"MACRO: ## A secret", "MACRO: ## A edit shown"}));
    // The item without the flag really was set; only its echo took the other form.
    EXPECT_STREQ(a.values.edit, "shown");
}

// --- Steps executed at once -------------------------------------------------------------------

TEST_F(Interpreter, StepsOutsideADefinitionRunAtOnceInTheDialog) {
    struct Case {
        const char* line;
        std::int16_t item; // whose Action runs
    };
    // Covers the ways to write a step: item by name or by number ("A 7 3" sets item 7, the list,
    // to 3), quoted text with a blank, a button without a value, a boolean as a word, and extra
    // blanks between the parts.
    const Case cases[] = {
        {"A check 1", Check}, {"A number 42", Number},   {"A edit \"x y\"", Edit},  {"A 7 3", List},
        {"A button", Button}, {"A switch true", Switch}, {"  A   byte   17", Byte},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Ties the Action found below to the line just fed rather than to an earlier one.
        Log.clear();
        EXPECT_TRUE(Line(c.line, false));
        EXPECT_TRUE(Logged("A Action " + std::to_string(c.item)));
    }
    EXPECT_TRUE(a.values.check);
    EXPECT_EQ(a.values.number, 42);
    EXPECT_STREQ(a.values.edit, "x y");
    EXPECT_EQ(a.values.list, 3);
    EXPECT_TRUE(a.values.switchOn);
    EXPECT_EQ(a.values.byte, 17);
    // The replay calls the Action directly, never ItemHit.
    for (const std::string& e : Log) {
        EXPECT_EQ(e.find("ItemHit"), std::string::npos) << e;
    }
}

TEST_F(Interpreter, ALineOfADialogThatIsNotOpenIsNoStep) {
    // An unknown dialog and an unknown item both give TRUE and do nothing, so a run carries on
    // past such lines. A wrong TARGET, by contrast, gives FALSE.
    EXPECT_TRUE(Line("Q check 1", false));
    EXPECT_TRUE(Line("A nothing 1", false));
    EXPECT_TRUE(Log.empty());
    EXPECT_TRUE(Output().empty());
}

TEST_F(Interpreter, TheWaitItemRunsOnlyInsideADefinition) {
    // Reports its error and still returns TRUE, so the lines after it would go on being read.
    EXPECT_TRUE(Line("M wait 2", false));
    EXPECT_TRUE(Wrote("error:  ## \" Wait\" valid only in macro definition! ## "));
    EXPECT_EQ(control.wait, 0.0);
    EXPECT_FALSE(Macros::Waiting());

    EXPECT_TRUE(Selection({"BEGIN 1", "M wait 2", "END"}));
    ASSERT_EQ(StepCountOf(1), 1);
    EXPECT_EQ(Macros::Slot(1)->steps[0].item, WaitItem);
    // Item numbers are counted per dialog, so item 1 alone would not say whose item it is; the
    // step needs the ID character too.
    EXPECT_EQ(Macros::Slot(1)->steps[0].dialogId, 'M');
}

TEST_F(Interpreter, AMenuStepRunsTheMenuCommand) {
    std::int32_t menu = Macros::MenuNumber();
    // The entry must start unmarked, or the mark checked at the end would prove nothing about the
    // step. The quotes in the line hold together an entry text that contains blanks.
    ASSERT_FALSE(Menus::MenuTable[menu].mark[7]);
    EXPECT_TRUE(Line("@Macros \"Protocol to Notebook\"", false));
    EXPECT_TRUE(Macros::ProtocolToNotebook);
    EXPECT_TRUE(Menus::MenuTable[menu].mark[7]);
}

// --- Macro files --------------------------------------------------------------------------------

TEST_F(Interpreter, AMacroFileRunsLineByLineWithTheProtocolOff) {
    TestSupport::TempFolder folder;
    // Lines from a file count as outside a selection, so BEGIN and END define nothing and the step
    // between them runs. The index line and the empty line pass without effect.
    ASSERT_TRUE(folder.Write("run.mac", FileHead + "\r\n"
                                                   "  1 : ignored;index lines are no steps\r\n"
                                                   "  A  check  TRUE\r\n"
                                                   "\r\n"
                                                   "; a comment\r\n"
                                                   "BEGIN 2\r\n"
                                                   "  A  number  33\r\n"
                                                   "END\r\n"));
    Macros::ProtocolToNotebook = true;
    const std::string name = folder.File("run.mac");
    EXPECT_TRUE(Macros::ExecuteMacroText(FromCString(name.c_str()), false));
    EXPECT_TRUE(a.values.check);
    EXPECT_EQ(a.values.number, 33) << "no definition: the steps ran";
    EXPECT_EQ(Macros::Slot(2)->steps[0].item, 0);
    // Switched off for the run, which the missing comment echo shows, and put back to the caller's
    // setting afterwards.
    EXPECT_TRUE(Macros::ProtocolToNotebook);
    EXPECT_FALSE(WroteAnywhere("comment")) << "no protocol while the file runs";
    EXPECT_FALSE(StopItemEnabled());
}

TEST_F(Interpreter, AMacroFileStopsAtALineTooLongAndAtAnError) {
    TestSupport::TempFolder folder;
    // The edit line has 11 + 300 = 311 characters, above the limit of 255. A valid step stands on
    // either side of it, to show that the run got that far and no further.
    ASSERT_TRUE(folder.Write("long.mac", FileHead +
                                             "\r\n"
                                             "  A  check  TRUE\r\n"
                                             "  A  edit  " +
                                             std::string(300, 'x') +
                                             "\r\n"
                                             "  A  number  33\r\n"));
    ASSERT_TRUE(folder.Write("error.mac", FileHead + "\r\n"
                                                     "TARGET Z\r\n"
                                                     "  A  number  44\r\n"));
    // TRUE although the run broke off: the result is FALSE for a file that does not open, not for
    // a line that fails.
    EXPECT_TRUE(Macros::ExecuteMacroText(FromCString(folder.File("long.mac").c_str()), false));
    EXPECT_TRUE(a.values.check);
    EXPECT_STREQ(a.values.edit, "abc") << "no piece of the long line ran";
    EXPECT_EQ(a.values.number, 10) << "the run stopped";
    EXPECT_TRUE(Wrote(" ## Macro line longer than 255 characters: not executed ## "));

    // "TARGET Z" is refused, so the step after it, which would set 44, is not reached.
    EXPECT_TRUE(Macros::ExecuteMacroText(FromCString(folder.File("error.mac").c_str()), false));
    EXPECT_EQ(a.values.number, 10);
}

TEST_F(Interpreter, AMacroFileThatDoesNotOpenRunsNothing) {
    TestSupport::TempFolder folder;
    ASSERT_TRUE(folder.Write("other.mac",
                             "MACRO-FILE" + std::string(10, ' ') + "8\r\n  A  check  TRUE\r\n"));
    {
        // Each answerer lives in its own block, so the one for the missing file is gone before the
        // other call needs a different answer.
        TestSupport::ModalAnswerer answerer("OK");
        EXPECT_FALSE(
            Macros::ExecuteMacroText(FromCString(folder.File("missing.mac").c_str()), false));
    }
    {
        TestSupport::ModalAnswerer answerer("Cancel");
        EXPECT_FALSE(Macros::ExecuteMacroText(FromCString(folder.File("other.mac").c_str()), true));
        EXPECT_EQ(answerer.Count(), 1);
    }
    // The refused file holds a valid step for this item, so a body run in spite of the Cancel
    // would show here.
    EXPECT_FALSE(a.values.check);
}

// --- Listings ----------------------------------------------------------------------------------

// An item line of dialog A whose short name leaves the type word at column 22.
std::string Row(const std::string& name, const std::string& type) {
    // Two blanks, the letter and two blanks make 5 characters, and the padded name 16 more, which
    // puts the type at column 22. A name may have at most 16 characters: the subtraction is
    // unsigned and would wrap for a longer one.
    return "  A  " + name + std::string(16 - name.size(), ' ') + type;
}

// The lines from the one equal to `first` up to the next empty line.
std::vector<std::string> Block(DialogTests::ShellOutput& output, const std::string& first) {
    // Stays empty when `first` does not occur, so a comparison with the expected lines then fails.
    std::vector<std::string> block;
    // Reads the lines with the empty ones kept, unlike Output(), because an empty line is what
    // ends a block.
    for (const std::string& line : output.Lines()) {
        // Skips everything up to the first match, empty lines included; once the block has begun,
        // the test lets every line through.
        if (block.empty() && line != first) {
            continue;
        }
        if (line.empty()) {
            break;
        }
        block.push_back(line);
    }
    return block;
}

TEST_F(Interpreter, TheMacroItemListingGivesEachDialogItemWithItsType) {
    // Two different reasons to be left out: the switch is disabled and the second radio button
    // lacks the macro flag. Neither appears in the expected block.
    a.At(Switch).enabled = false;
    a.At(RadioB).macroItem = false;
    MacroDefs::ListMacroItems();
    const std::vector<std::string> out = Output();
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], ";    MENU items:");
    EXPECT_TRUE(Wrote(";    DIALOG macro items:"));
    EXPECT_EQ(Block(output, ";    DIALOG: \"A\" = \"Alpha\""),
              (std::vector<std::string>{
                  ";    DIALOG: \"A\" = \"Alpha\"", "  A  button", Row("radioA", "boolean"),
                  Row("check", "boolean"), Row("multi", "set16"), Row("list", "list index"),
                  Row("edit", "string"), Row("secret", "string"), Row("user", "real"),
                  Row("number", "integer"), Row("byte", "char"), Row("truefalse", "list index")}));
    EXPECT_EQ(Block(output, ";    DIALOG: \"M\" = \"Control\""),
              (std::vector<std::string>{";    DIALOG: \"M\" = \"Control\"",
                                        "  M  wait" + std::string(12, ' ') + "real"}));
    // A hidden text shows its type word only.
    EXPECT_FALSE(WroteAnywhere("hunter2"));
}

TEST_F(Interpreter, TheFullListingAddsItemsWithoutTheMacroFlagAndNoTypes) {
    // The counterpart to the macro listing: check still appears without its flag, while the
    // disabled switch is left out here too.
    a.At(Check).macroItem = false;
    a.At(Switch).enabled = false;
    MacroDefs::ListAllItems();
    EXPECT_TRUE(Wrote(";    DIALOG items:"));
    EXPECT_EQ(Block(output, ";    DIALOG: \"A\" = \"Alpha\""),
              (std::vector<std::string>{";    DIALOG: \"A\" = \"Alpha\"", "  A  button",
                                        "  A  radioA", "  A  radioB", "  A  check", "  A  multi",
                                        "  A  list", "  A  edit", "  A  secret", "  A  user",
                                        "  A  number", "  A  byte", "  A  truefalse"}));
    EXPECT_FALSE(WroteAnywhere("hunter2"));
}

TEST_F(Interpreter, TheMenuListingGivesReadyMenuStepsThatRun) {
    std::int32_t tools = 0;
    std::int32_t more = 0;
    Menus::DefineMenu(tools, "Tools");
    Menus::AddMenuEntry(tools, "Open");
    Menus::AddMenuEntry(tools, "-");
    Menus::AddMenuEntry(tools, "Run (fast)");
    Menus::AddMenuEntry(tools, "More");
    Menus::DefineMenu(more, "More");
    Menus::AddMenuEntry(more, "Deeper");
    // Hangs the submenu on entry 4, "More". Entries count from 1 and the separator counts too,
    // which makes "Run (fast)" entry 3 below.
    Menus::AttachSubMenu(more, tools, 4);
    // Static so that the lambda can set it without a capture. The initializer runs once per
    // process, hence the separate assignment for a repeated test.
    static bool ran = false;
    ran = false;
    Menus::SetMenuEntryProc(tools, 3, [] { ran = true; });
    Menus::AddMenuToBar(tools);
    MacroDefs::ListMacroItems();
    // Menu titles are filled up to 16 characters as item names are: 5 + 11 for "Tools", 4 + 12 for
    // "More", 6 + 10 for "Macros".
    const std::string pad(11, ' ');
    // The separator is left out, "Run (fast)" loses its bracketed part, and the entry that opens
    // the submenu is replaced by the submenu's own entries under its title.
    EXPECT_EQ(
        Block(output, "  @  Tools" + pad + "\"Open\""),
        (std::vector<std::string>{"  @  Tools" + pad + "\"Open\"", "  @  Tools" + pad + "\"Run\"",
                                  "  @  More" + std::string(12, ' ') + "\"Deeper\""}));
    EXPECT_TRUE(Wrote("  @  Macros" + std::string(10, ' ') + "\"Protocol to Notebook\""));
    EXPECT_FALSE(WroteAnywhere("\"More\""));
    EXPECT_FALSE(WroteAnywhere("\"-\""));

    // Feeds a listed line back unchanged: the shortened "Run" still finds the entry "Run (fast)".
    EXPECT_TRUE(Line("  @  Tools" + pad + "\"Run\"", false));
    EXPECT_TRUE(ran);
}

// --- Item references of help files ------------------------------------------------------------

TEST_F(Interpreter, ItemReferencesNameADialogItemOrAMenuItem) {
    struct Case {
        const char* line;
        std::int32_t start;
        bool found;
        char dialog; // the dialog's ID character when found; '@' a menu
        std::int16_t item;
    };
    // `start` is where reading begins: in "xx A check" it is 2, the blank before the 'A'. Item 13
    // is the last of dialog A, so 14 is not found. Since the character after the ID is skipped,
    // "Acheck" leaves "heck", which names nothing. Text after ';' is ignored.
    const Case cases[] = {
        {"A check", 0, true, 'A', Check},
        {"a 5", 0, true, 'A', 5},
        {"  A  CHECK;Tip;Its text", 0, true, 'A', Check},
        {"A \"check\"", 0, true, 'A', Check},
        {"A,13", 0, true, 'A', TrueFalse},
        {"A 14", 0, false, 0, 0},
        {"A nothing", 0, false, 0, 0},
        {"Acheck", 0, false, 0, 0}, // the character after the ID is skipped
        {"A ", 0, false, 0, 0},
        {"", 0, false, 0, 0},
        {"Q check", 0, false, 0, 0},
        {"m wait", 0, true, 'M', WaitItem},
        {"xx A check", 2, true, 'A', Check},
        {"@Macros List", 0, true, '@', 1},
        {"@Macros \"Stop Executing\"", 0, true, '@', 3},
        {"@Macros nothing", 0, false, 0, 0},
        {"@Nope List", 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        DialDef::DialogRecord* dialog = nullptr;
        MacroEntry step = {};
        const bool found =
            MacroDefs::ParseItemReference(FromCString(c.line), c.start, dialog, step);
        EXPECT_EQ(found, c.found);
        // Without a match there is no step to look at, and a wrong result has already been
        // reported by the line above.
        if (!found || !c.found) {
            continue;
        }
        if (c.dialog == '@') {
            std::int32_t value = 0;
            // A menu step keeps the entry number as 32 bits in its value bytes and the menu in
            // menuNumber, whereas a dialog step is identified by its dialog and item.
            std::memcpy(&value, step.value, sizeof value);
            EXPECT_EQ(value, c.item);
            EXPECT_EQ(step.menuNumber, Macros::MenuNumber());
        } else {
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->idChar, c.dialog);
            EXPECT_EQ(step.item, c.item);
        }
    }
}

} // namespace
