// The function keys: installed procedures with their counts and GOLD, the built-in line copy,
// cut and paste, the jumps to the command buffer, the List and the last buffer with and
// without multiple windows, the compile key with no compiler behind it, and the messages of
// the keys without an action.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "runtime/Tone.h"
#include "shell/Compiler.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/FunctionKeys.h"
#include "shell/KeypadCommands.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellStart.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Settings.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

using EditBuffers::Editor;
using ShellFixture::Lines;
namespace FK = FunctionKeys;
namespace KC = KeypadCommands;

// Fn's event code.
constexpr std::uint8_t F(int n) {
    // The addition is done in int, hence the cast back. The codes are taken as consecutive from
    // KeyF1, so F(1) is KeyF1 itself and F(12) is KeyF1 + 11.
    return static_cast<std::uint8_t>(TerminalInput::KeyF1 + n - 1);
}

// Keeps the arguments of the latest call plus a running number of calls. Assigning {} sets it back
// to no calls, count 0 and no GOLD, which has to happen before each round that checks calls.
struct Call {
    int calls = 0;
    std::int32_t count = 0;
    bool gold = false;
};
Call recorded;

// Has the signature of the entries in FunctionKeyProcs. An installed procedure gets no context
// argument, so the result goes to the global recorded.
void Record(std::int32_t count, bool gold) {
    ++recorded.calls;
    recorded.count = count;
    recorded.gold = gold;
}

// Counts calls made through Tone::StopProc. Nothing in SetUp zeroes it, so a test that uses it
// does so itself.
int toneStops = 0;
void CountToneStop() {
    ++toneStops;
}

// The editor, the line buffer, the key procedures and the compiler state are globals that outlive
// a test. SetUp therefore gives each test known values, and TearDown undoes what the tests install
// or open.
class FunctionKeysTest : public ShellFixture::ShellEditorTest {
  protected:
    void SetUp() override {
        ShellEditorTest::SetUp();
        KeypadEditor::ResetEditor();
        EditUndo::ClearUndo();
        // A marker text that no test expects to see. If a copy or cut failed to write the buffer,
        // ExpectLineBuffer would find this instead of passing on a leftover from an earlier test.
        Strings::Assign(KC::LineDeleteBuffer, "old line");
        KC::LineDeleteBreak = false;
        recorded = {};
        Wind::ShowWind(ShellGlobals::ShellWindow);
        // Lets the events caused by showing the window run out before the test body starts, so
        // they cannot mix with what the test does.
        TestSupport::PumpUntilIdle();
    }
    void TearDown() override {
        // A Record left in the table would take the key in a later test, and the built-in action
        // expected there would not run.
        FK::ClearFunctionKeyProcs();
        Compiler::Reset();
        Tone::Start();
        // The F7 test gives the List a window of its own. It is closed here, before the List is
        // cleared and before the base fixture is torn down.
        EditBuffers::CloseBufferWindow(ShellGlobals::ListBuffer);
        ShellStart::ClearList();
        Wind::HideWind(ShellGlobals::ShellWindow);
        KeypadEditor::ResetEditor();
        ShellEditorTest::TearDown();
    }

    // The text counts only while MessageShown is set. An empty result thus means that no message
    // is on display or that its text is empty.
    static std::string Message() {
        return EditView::MessageShown ? std::string(EditView::MessageText) : std::string();
    }
    static void ExpectCursor(std::int32_t line, std::int32_t column) {
        EXPECT_EQ(Editor.cursorLine, line);
        EXPECT_EQ(Editor.cursorColumn, column);
    }
    static void ExpectLineBuffer(const std::string& text, bool lineBreak) {
        // The length is passed explicitly, so the std::string is built from exactly that many
        // characters and does not depend on finding a terminating zero. This matters for the
        // 256-character line.
        EXPECT_EQ(std::string(KC::LineDeleteBuffer, Strings::Length(KC::LineDeleteBuffer)), text);
        EXPECT_EQ(KC::LineDeleteBreak, lineBreak);
    }
    static void SetCommandLines(std::int32_t count) {
        Buffer::Handle command = ShellGlobals::CommandBuffer;
        TextLines::DeleteLines(command, 1, TextLines::LineCount(command));
        for (std::int32_t n = 1; n <= count; ++n) {
            TextLines::AppendLine(command, ShellFixture::Text("line " + std::to_string(n)));
        }
    }
};

// --- Installed procedures and keys without an action ----------------------------------------

TEST_F(FunctionKeysTest, AnInstalledProcedureTakesTheCountAndGoldInsteadOfTheBuiltInAction) {
    Edit(Make("Proc", {"one", "two"}), 1, 2);
    // The counter is a uint8_t and the test is <=, so the loop ends only as long as LastKey is
    // below 255; at 255 the counter would wrap to 0.
    for (std::uint8_t code = FK::FirstKey; code <= FK::LastKey; ++code) {
        SCOPED_TRACE(code - FK::FirstKey + 1);
        // Leaves one entry installed per round. A key that looked up its neighbour's entry would
        // then find nothing and recorded.calls would stay 0.
        FK::ClearFunctionKeyProcs();
        FK::FunctionKeyProcs[code - FK::FirstKey] = Record;
        recorded = {};
        FK::FunctionKey(code, 7);
        EXPECT_EQ(recorded.calls, 1);
        EXPECT_EQ(recorded.count, 7);
        EXPECT_FALSE(recorded.gold);
        // The count differs from the 7 above, so the second set of checks cannot pass on values
        // left by the first call.
        FK::GoldFunctionKey(code, 3);
        EXPECT_EQ(recorded.calls, 2);
        EXPECT_EQ(recorded.count, 3);
        EXPECT_TRUE(recorded.gold);
        // No built-in action ran: the text, the cursor and the edited buffer stay.
        EXPECT_EQ(Edited(), (Lines{"one", "two"}));
        ExpectCursor(1, 2);
        EXPECT_EQ(Message(), "");
    }
}

TEST_F(FunctionKeysTest, KeysWithoutAnActionShowTheirMessage) {
    Edit(Make("Undefined", {"one", "two"}), 2, 2);
    // The other keys up to F15, namely F2 to F5, F7, F8 and F12, have a built-in action and are
    // pressed in the tests below.
    for (std::uint8_t code : {F(1), F(6), F(9), F(10), F(11), F(13), F(14), F(15)}) {
        SCOPED_TRACE(code - FK::FirstKey + 1);
        // Without this the message of the previous key would still be there and would satisfy the
        // check for this one.
        EditView::ClearMessage();
        FK::FunctionKey(code, 1);
        EXPECT_EQ(Message(), "Undefined function key.");
    }
    // With GOLD no key has a built-in action.
    for (std::uint8_t code = FK::FirstKey; code <= FK::LastKey; ++code) {
        SCOPED_TRACE(code - FK::FirstKey + 1);
        EditView::ClearMessage();
        FK::GoldFunctionKey(code, 1);
        EXPECT_EQ(Message(), "Undefined function key with GOLD.");
    }
    // The GOLD loop also pressed the cut, paste and jump keys, so unchanged text, cursor and
    // buffer show that none of their plain actions ran.
    EXPECT_EQ(Edited(), (Lines{"one", "two"}));
    ExpectCursor(2, 2);
    EXPECT_EQ(EditBuffers::EditedBuffer,
              Buffer::Find(ShellFixture::Text(std::string(ShellFixture::UserDir) + "/Undefined")));
}

// --- Copy, cut and paste of lines ------------------------------------------------------------

TEST_F(FunctionKeysTest, F4CopiesTheLineAndF2PastesItOnceWhateverTheCount) {
    Edit(Make("Copy", {"one", "two", "three"}), 1, 3);
    // The copy starts from column 3 yet takes the whole line, and the count of 5 does not make it
    // five lines. The cursor moves to the start of the next line.
    FK::FunctionKey(F(4), 5);
    ExpectLineBuffer("one", true);
    ExpectCursor(2, 1);
    EXPECT_EQ(Edited(), (Lines{"one", "two", "three"}));
    FK::FunctionKey(F(2), 5);
    EXPECT_EQ(Edited(), (Lines{"one", "one", "two", "three"}));
    ExpectCursor(3, 1);
}

TEST_F(FunctionKeysTest, CopyLineOnTheLastLineGoesToItsEndWithoutALineBreak) {
    Edit(Make("Last", {"one", "three"}), 2, 2);
    // No line follows, so no break is recorded and the cursor stops behind the text: five
    // characters put it at column 6. The paste then joins the same line and moves it by five more,
    // to column 11.
    FK::CopyLine();
    ExpectLineBuffer("three", false);
    ExpectCursor(2, 6);
    FK::FunctionKey(F(2), 1);
    EXPECT_EQ(Edited(), (Lines{"one", "threethree"}));
    ExpectCursor(2, 11);
}

TEST_F(FunctionKeysTest, CopyLineKeepsALineOfTheFullLengthWhole) {
    const std::string full(256, 'x');
    Edit(Make("Full", {full, "next"}), 1, 100);
    FK::CopyLine();
    ExpectLineBuffer(full, true);
    // One character lost on the way would give 255 here, and the pasted line would differ from the
    // original.
    EXPECT_EQ(Strings::Length(KC::LineDeleteBuffer), 256);
    FK::FunctionKey(F(2), 1);
    EXPECT_EQ(Edited(), (Lines{full, full, "next"}));
}

TEST_F(FunctionKeysTest, CopyLineResetsAPendingTypingUndo) {
    Edit(Make("Typed", {"one", "two"}), 1, 4);
    KC::InsertChar('!', 1);
    // SetUp has cleared the undo, so without this check the None below could hold simply because
    // no typing undo was ever pending.
    ASSERT_EQ(EditUndo::UndoKind, EditUndo::Typing);
    FK::CopyLine();
    EXPECT_EQ(EditUndo::UndoKind, EditUndo::None);
}

TEST_F(FunctionKeysTest, F3CutsTheWholeLineFromAnyColumnAndF2BringsItBack) {
    Edit(Make("Cut", {"one", "two", "three"}), 2, 3);
    FK::FunctionKey(F(3), 4);
    EXPECT_EQ(Edited(), (Lines{"one", "three"}));
    ExpectLineBuffer("two", true);
    ExpectCursor(2, 1);
    FK::FunctionKey(F(2), 1);
    EXPECT_EQ(Edited(), (Lines{"one", "two", "three"}));
}

// --- The command buffer, the List and the last buffer ----------------------------------------

TEST_F(FunctionKeysTest, F5PutsTheCursorOnTheTemplatesBodyRow) {
    struct Case {
        std::int32_t lines;
        std::int32_t line; // where a cursor on line 1 goes
    };
    // With three or more lines the cursor goes two lines above the last one: 3 gives 1 and 6 gives
    // 4. With one or two lines it goes to the last line.
    for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 1}, Case{6, 4}}) {
        SCOPED_TRACE(c.lines);
        SetCommandLines(c.lines);
        Buffer::Handle other = Make("Other" + std::to_string(c.lines), {"a", "b"});
        Edit(ShellGlobals::CommandBuffer, 1, 3);
        Edit(other, 2, 1);
        FK::FunctionKey(F(5), 1);
        EXPECT_EQ(EditBuffers::EditedBuffer, ShellGlobals::CommandBuffer);
        EXPECT_EQ(ShellGlobals::EditorWindow, ShellGlobals::ShellWindow);
        EXPECT_EQ(ShellFixture::TitleOf(ShellGlobals::ShellWindow), "Command");
        ExpectCursor(c.line, 1);
    }
}

TEST_F(FunctionKeysTest, F5LeavesACursorBelowLineOneWhereItWas) {
    SetCommandLines(6);
    Edit(ShellGlobals::CommandBuffer, 5, 3);
    Edit(Make("Away", {"x"}), 1, 1);
    FK::GotoCommandBuffer();
    EXPECT_EQ(EditBuffers::EditedBuffer, ShellGlobals::CommandBuffer);
    ExpectCursor(5, 3);
}

TEST_F(FunctionKeysTest, F7EditsTheListAtItsEndInTheShellWindowOrItsOwn) {
    Buffer::Handle list = ShellGlobals::ListBuffer;
    TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
    for (const char* line : {"first", "second", "last one"}) {
        TextLines::AppendLine(list, FromCString(line));
    }
    Buffer::Handle mine = Make("Mine", {"text"});
    Edit(mine, 1, 1);

    FK::FunctionKey(F(7), 1);
    EXPECT_EQ(EditBuffers::EditedBuffer, list);
    EXPECT_EQ(ShellGlobals::EditorWindow, ShellGlobals::ShellWindow);
    EXPECT_EQ(ShellFixture::TitleOf(ShellGlobals::ShellWindow), "List");
    // The List's end from column 1, as a log's.
    ExpectCursor(3, 1);
    EXPECT_FALSE(EditBuffers::HasOwnWindow(list));
    // The List never becomes the last buffer.
    EXPECT_EQ(EditBuffers::LastBuffer, mine);

    Edit(mine, 1, 1);
    Settings::Prefs.multipleWindows = 1;
    FK::FunctionKey(F(7), 1);
    EXPECT_EQ(EditBuffers::EditedBuffer, list);
    ASSERT_TRUE(EditBuffers::HasOwnWindow(list));
    EXPECT_NE(ShellGlobals::ListTerminal, nullptr);
    EXPECT_EQ(ShellGlobals::EditorTerminal, ShellGlobals::ListTerminal);
    ExpectCursor(3, 1);
    // Again: the window it has is used.
    Edit(mine, 1, 1);
    // Taken before the second F7, so the comparison below detects a List terminal that was
    // replaced by a new one.
    auto* own = ShellGlobals::ListTerminal;
    FK::FunctionKey(F(7), 1);
    EXPECT_EQ(ShellGlobals::EditorTerminal, own);
    EXPECT_EQ(EditBuffers::CascadeCount, 2);
}

TEST_F(FunctionKeysTest, F8ReturnsToTheLastBufferWhereItsCursorWas) {
    Buffer::Handle last = Make("Last", {"one", "two", "three"});
    Edit(last, 2, 3);
    // Leaving through the command buffer keeps the edited buffer as the last one, together with
    // its cursor, which F8 relies on.
    FK::GotoCommandBuffer();
    ASSERT_EQ(EditBuffers::EditedBuffer, ShellGlobals::CommandBuffer);

    FK::FunctionKey(F(8), 1);
    EXPECT_EQ(EditBuffers::EditedBuffer, last);
    EXPECT_EQ(ShellGlobals::EditorWindow, ShellGlobals::ShellWindow);
    ExpectCursor(2, 3);

    FK::GotoCommandBuffer();
    Settings::Prefs.multipleWindows = 1;
    FK::FunctionKey(F(8), 1);
    EXPECT_EQ(EditBuffers::EditedBuffer, last);
    ASSERT_TRUE(EditBuffers::HasOwnWindow(last));
    EXPECT_NE(ShellGlobals::EditorWindow, ShellGlobals::ShellWindow);
    ExpectCursor(2, 3);
    // The Shell window went back to the command buffer.
    EXPECT_EQ(EditBuffers::ShellBuffer, ShellGlobals::CommandBuffer);
}

TEST_F(FunctionKeysTest, F8WithoutALastBufferBeepsAndGoesToTheCommandBuffer) {
    SetCommandLines(5);
    Edit(ShellGlobals::ListBuffer, 1, 1);
    EditBuffers::LastBuffer = nullptr;
    // The beep stops the tone first.
    Tone::StopProc = CountToneStop;
    toneStops = 0;
    FK::FunctionKey(F(8), 1);
    EXPECT_EQ(toneStops, 1);
    EXPECT_EQ(EditBuffers::EditedBuffer, ShellGlobals::CommandBuffer);
    // The same placement as with F5: of five lines, the third.
    ExpectCursor(3, 1);
}

// --- Compiling --------------------------------------------------------------------------------

TEST_F(FunctionKeysTest, F12WithoutACompilerSaysSoInEveryBuffer) {
    Buffer::Handle source = Make("Source.MOD", {"MODULE Source;", "END Source."});
    for (Buffer::Handle buffer : {source, ShellGlobals::CommandBuffer}) {
        Edit(buffer, 2, 2);
        // Set to null in each round, so the checks below show that this key press filled them in.
        Compiler::State.symbolDir = nullptr;
        Compiler::State.objectDir = nullptr;
        FK::FunctionKey(F(12), 1);
        EXPECT_EQ(Message(), "Compiler not available !");
        // The directories are handed over before the compiler is asked.
        EXPECT_EQ(Compiler::State.symbolDir, ShellGlobals::SymbolDir);
        EXPECT_EQ(Compiler::State.objectDir, ShellGlobals::ObjectDir);
        ExpectCursor(2, 2);
        EXPECT_EQ(EditBuffers::EditedBuffer, buffer);
    }
    EXPECT_EQ(ShellFixture::LinesOf(source), (Lines{"MODULE Source;", "END Source."}));
}

TEST_F(FunctionKeysTest, AFailedCompilationEndsTheRangeAndShowsTheCompilersMessage) {
    Buffer::Handle source = Make("Failing.MOD", {"MODULE Failing;", "BEGIN", "END Failing."});
    for (Buffer::Handle buffer : {source, ShellGlobals::CommandBuffer}) {
        SCOPED_TRACE(ShellFixture::NameOf(buffer));
        Edit(buffer, 2, 2);
        // The range starts at column 2 and the next call extends it to column 4. It has to be
        // active beforehand, or the later check that it has ended would prove nothing.
        KC::StartSelect();
        EditView::GotoLineCol(2, 4);
        // Gets past the check that ends the previous test with "Compiler not available !", so the
        // compilation is really attempted and fails by itself.
        Compiler::State.available = true;
        // Must exist before the key is pressed, because the modal message comes up inside that
        // call and waits for its answer there.
        TestSupport::ModalAnswerer answerer("OK");
        FK::FunctionKey(F(12), 1);
        EXPECT_EQ(answerer.Count(), 1);
        // Compares the first line alone. If the text has no line break, find gives npos and substr
        // returns all of it.
        EXPECT_EQ(answerer.Text().substr(0, answerer.Text().find('\n')),
                  "Compiler not implemented !");
        EXPECT_FALSE(Editor.selectActive);
        // At the compiler's error position (line 1, column 1), which nothing lies before.
        ExpectCursor(1, 1);
        EXPECT_EQ(Message(), "Compiler not available.");
    }
}

TEST_F(FunctionKeysTest, CompileAndRunGivesNoModuleWhenTheCompilationFails) {
    Edit(Make("Run.MOD", {"MODULE Run;"}), 1, 1);
    Strings::Assign(ShellCommands::ExecuteName, "Before");
    // Any non-null value will do, since it is not dereferenced here. It makes the nullptr
    // afterwards evidence that the failed call cleared the variable.
    Modules::ModuleDescriptor* module = reinterpret_cast<Modules::ModuleDescriptor*>(&recorded);
    EXPECT_FALSE(FK::CompileAndRun(module));
    EXPECT_EQ(module, nullptr);
    // A failed compilation yields no module to name, so the execute name must keep its previous
    // text.
    FK::CompileRunAndName();
    EXPECT_EQ(std::string(ShellCommands::ExecuteName), "Before");
    Strings::Clear(ShellCommands::ExecuteName);
}

TEST_F(FunctionKeysTest, TheExecuteItemTakesAPathsFileNameOnlyWithoutExtension) {
    struct Case {
        const char* path;
        const char* name;
    };
    // The name starts after the last '/', '\' or ':'. A dot in that part gives no name, as in
    // "Mod.MOD", while the dot in "dir.x/Mod" belongs to the directory and does no harm. "/User/"
    // has nothing after its separator.
    for (Case c : {Case{"Simple", "Simple"}, Case{"/User/Mod", "Mod"}, Case{"a:b\\Deep", "Deep"},
                   Case{"/User/Mod.MOD", ""}, Case{"dir.x/Mod", "Mod"}, Case{"/User/", ""}}) {
        SCOPED_TRACE(c.path);
        // With an old name in place, the cases that expect "" show that a refused path clears the
        // name and does not merely leave it alone.
        Strings::Assign(ShellCommands::ExecuteName, "old");
        bool set = ShellCommands::SetExecuteName(FromCString(c.path));
        EXPECT_EQ(std::string(ShellCommands::ExecuteName), c.name);
        EXPECT_EQ(set, c.name[0] != '\0');
        EXPECT_EQ(ShellCommands::ExecuteItemOn, set);
    }
    Strings::Clear(ShellCommands::ExecuteName);
    ShellCommands::SetExecuteItem(false);
}

} // namespace
