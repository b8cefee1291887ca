// The keypad editor through real key input: window messages posted to the Shell window, read
// by the editor's key reader and dispatched key by key. GOLD and repeat counts, the key tables
// and the keypad remap, the editor macro, and each command family reached through its keys.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "host/HostPorts.h"
#include "host/HostSystem.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/FunctionKeys.h"
#include "shell/KeypadCommands.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellGlobals.h"
#include "tests/shell/KeypadKeys.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TestSupport.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Cursor.h"
#include "toolkit/Settings.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

using EditBuffers::Editor;
using ShellFixture::Lines;
namespace Keys = KeypadKeys;
namespace In = TerminalInput;

// The editor keeps its state in namespace variables that outlive a test, so each test is enclosed
// by two resets. Tests queue input with the Keys functions and then call Keys::Run; Keys::Dispatch
// instead hands one key straight to the editor, with no window message.
class KeypadEditorTest : public ShellFixture::ShellEditorTest {
  protected:
    void SetUp() override {
        ShellEditorTest::SetUp();
        // The reset runs after the base fixture has set up and, in TearDown, before it tears down,
        // because it points the editor back at the Shell's terminal and command buffer.
        KeypadEditor::ResetEditor();
    }
    void TearDown() override {
        KeypadEditor::ResetEditor();
        ShellEditorTest::TearDown();
    }
    // A buffer with these lines edited in the Shell window, the cursor at (line, column).
    void Start(const Lines& lines, std::int32_t line = 1, std::int32_t column = 1) {
        Edit(Make("Keys", lines), line, column);
    }
    static std::string Message() {
        // An empty result means that no message is on show. The flag is tested first because the
        // text alone does not tell whether it is still displayed.
        return EditView::MessageShown ? std::string(EditView::MessageText) : std::string();
    }
    static void ExpectCursor(std::int32_t line, std::int32_t column, const std::string& what = "") {
        EXPECT_EQ(Editor.cursorLine, line) << what;
        EXPECT_EQ(Editor.cursorColumn, column) << what;
    }
    // The select range in text order, or "none".
    static std::string Selection() {
        // The end position lies one past the last selected character: selecting the six characters
        // "alpha " from column 1 gives "1,1-1,7".
        if (!Editor.selectActive) {
            return "none";
        }
        std::int32_t l1 = 0, c1 = 0, l2 = 0, c2 = 0;
        EditBuffers::GetSelection(l1, c1, l2, c2);
        return std::to_string(l1) + "," + std::to_string(c1) + "-" + std::to_string(l2) + "," +
               std::to_string(c2);
    }
};

// Keys for the tables: each posts its input; Keys::Run carries it out.
using Input = std::function<void()>;

// The true marks an extended key. Windows uses that flag to tell the arrow block from the numeric
// keypad, whose keys send the same virtual codes with Num Lock off.
void Right() {
    Keys::Press(VK_RIGHT, true);
}
void Left() {
    Keys::Press(VK_LEFT, true);
}
void Up() {
    Keys::Press(VK_UP, true);
}
void Down() {
    Keys::Press(VK_DOWN, true);
}

// --- GOLD and repeat counts -------------------------------------------------------------------

TEST_F(KeypadEditorTest, RepeatCountIsShownDigitByDigitAndCancelledByEscape) {
    Start({"abc"});
    Keys::Gold("1");
    Keys::Run();
    EXPECT_EQ(Message(), "Repeat count: 1");
    EXPECT_TRUE(KeypadEditor::GoldPending());
    // The 2 is typed without another GOLD: the count stays pending between runs and takes further
    // digits, so 1 becomes 1 * 10 + 2 = 12.
    Keys::Type("2");
    Keys::Run();
    EXPECT_EQ(Message(), "Repeat count: 12");
    EXPECT_EQ(KeypadEditor::RepeatCount, 12);
    EXPECT_TRUE(KeypadEditor::CountTyped);

    Keys::Type("\x1b");
    Keys::Run();
    EXPECT_EQ(Message(), "Repeat count cancelled");
    EXPECT_FALSE(KeypadEditor::GoldPending());
    // The next key starts again with a count of 1.
    Keys::Keypad(4);
    Keys::Run();
    EXPECT_EQ(KeypadEditor::RepeatCount, 1);
    EXPECT_FALSE(KeypadEditor::CountTyped);
    // Keypad 4 only sets the direction and shows nothing itself, so the empty text proves that the
    // cancel notice goes away with the next key.
    EXPECT_EQ(Message(), "");
}

// A count of more digits than 32 bits hold stops at the largest count.
TEST_F(KeypadEditorTest, RepeatCountSaturates) {
    Start({"abc"});
    Keys::Gold("999999999999");
    Keys::Run();
    EXPECT_EQ(KeypadEditor::RepeatCount, 2147483647);
    EXPECT_EQ(Message(), "Repeat count: 2147483647");
    // One more digit on a count already at the limit must leave it there; plain 32-bit arithmetic
    // would overflow at 2147483647 * 10 + 1.
    Keys::Type("1");
    Keys::Run();
    EXPECT_EQ(KeypadEditor::RepeatCount, 2147483647);
    Keys::Gold("\x1b");
    Keys::Run();
}

TEST_F(KeypadEditorTest, KeysWithoutAMeaningAfterGoldAreRefused) {
    Start({"abc"});
    struct Case {
        const char* what;
        // The virtual key and its extended flag count only in rows where typed is null; the other
        // rows send a character and leave the key at 0.
        UINT key;
        bool extended;
        const char* typed;
    };
    const Case cases[] = {
        {"keypad 8", VK_NUMPAD8, false, nullptr},      {"Home", VK_HOME, true, nullptr},
        {"Page Down", VK_NEXT, true, nullptr},         {"Delete", VK_DELETE, true, nullptr},
        {"a letter without a command", 0, false, "q"}, {"a digit's neighbour", 0, false, "%"},
    };
    for (const Case& c : cases) {
        Keys::Gold();
        if (c.typed != nullptr) {
            Keys::Type(c.typed);
        } else {
            Keys::Press(c.key, c.extended);
        }
        Keys::Run();
        EXPECT_EQ(Message(), "Invalid key following GOLD") << c.what;
        // The refusal must also use up the GOLD. The rows share one buffer without a reset, so a
        // GOLD left pending here would change how the next row is read.
        EXPECT_FALSE(KeypadEditor::GoldPending()) << c.what;
        EXPECT_EQ(Editor.cursorLine, 1) << c.what;
        EXPECT_EQ(Editor.cursorColumn, 1) << c.what;
    }
}

TEST_F(KeypadEditorTest, InvalidKeysNameTheirCodeCharacterAndModifiers) {
    Start({"abc"});
    // The message gives the key code first and the character's number second. Character 2 gives
    // "2, 2" and character 1 below gives "2, 1", so it is the second number that follows the
    // character.
    Keys::Type("\x02");
    Keys::Run();
    EXPECT_EQ(Message(), "Invalid key: 2, 2");
    {
        // The inner block limits the life of the Hold object, so that shift applies to the one key
        // typed inside it and not to later input.
        Keys::Hold shift(VK_SHIFT);
        Keys::Type("\x01");
    }
    Keys::Run();
    EXPECT_EQ(Message(), "Invalid key: 2, 1, shift");
    // Calling the dispatcher directly allows a code without a command and all five modifiers at
    // once, which is simpler than producing them through window messages. The null character is
    // reported as 0.
    Keys::Dispatch(57, '\0', In::command | In::shift | In::caps | In::option | In::control);
    EXPECT_EQ(Message(), "Invalid key: 57, 0, command, shift, cap, option, control");
}

// Keypad layout 0: - gives fndnxt, + del l, / the code without a key, * the help screen.
TEST_F(KeypadEditorTest, KeypadLayoutZeroRemapsTheFourOperatorKeys) {
    Start({"abc"});
    Settings::Prefs.keypadLayout = 0;
    Keys::KeypadDivide();
    Keys::Run();
    EXPECT_EQ(Message(), "Invalid key: 22, 0");
}

TEST_F(KeypadEditorTest, GoldTogglesShowTheirState) {
    Start({"abc"});
    // Starting from 0 makes the first GOLD M switch the setting on. The second uses a small m, so
    // the pair also shows that the letter's case does not matter.
    Settings::Prefs.multipleWindows = 0;
    Keys::Gold("M");
    Keys::Run();
    EXPECT_EQ(Message(), "Multiple windows: ON.");
    EXPECT_NE(Settings::Prefs.multipleWindows, 0);
    Keys::Gold("m");
    Keys::Run();
    EXPECT_EQ(Message(), "Multiple windows: OFF.");
    EXPECT_EQ(Settings::Prefs.multipleWindows, 0);

    // The message and the variable run opposite ways: TabFixed true is reported as "Align TAB:
    // OFF.", and false as ON.
    ASSERT_FALSE(KeypadCommands::TabFixed);
    Keys::Gold("T");
    Keys::Run();
    EXPECT_EQ(Message(), "Align TAB: OFF.");
    EXPECT_TRUE(KeypadCommands::TabFixed);
    Keys::Gold("t");
    Keys::Run();
    EXPECT_EQ(Message(), "Align TAB: ON.");
    EXPECT_FALSE(KeypadCommands::TabFixed);
}

TEST_F(KeypadEditorTest, FunctionKeysRunTheirInstalledProcedureOrAreUndefined) {
    Start({"abc"});
    Keys::Press(VK_F6);
    Keys::Run();
    EXPECT_EQ(Message(), "Undefined function key.");
    Keys::Gold();
    Keys::Press(VK_F6);
    Keys::Run();
    EXPECT_EQ(Message(), "Undefined function key with GOLD.");

    // These are static because the handler is stored as a plain function pointer. A lambda
    // converts to one only when it captures nothing, so it cannot reach ordinary locals.
    static std::int32_t count = 0;
    static bool gold = false;
    // The table is indexed by key code less FirstKey, and KeyF1 + 5 is the code of F6.
    FunctionKeys::FunctionKeyProcs[In::KeyF1 + 5 - FunctionKeys::FirstKey] = [](std::int32_t n,
                                                                                bool withGold) {
        count = n;
        gold = withGold;
    };
    // A GOLD that only introduces a count leaves the key its plain meaning: GOLD 7 F6 passes 7 and
    // false. A second GOLD after the digits is needed for the GOLD meaning, so GOLD 3 GOLD F6
    // below passes 3 and true.
    Keys::Gold("7");
    Keys::Press(VK_F6);
    Keys::Run();
    EXPECT_EQ(count, 7);
    EXPECT_FALSE(gold);
    Keys::Gold("3");
    Keys::Gold();
    Keys::Press(VK_F6);
    Keys::Run();
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(gold);
    // The editor's reset forgets it.
    KeypadEditor::ResetEditor();
    EXPECT_EQ(FunctionKeys::FunctionKeyProcs[In::KeyF1 + 5 - FunctionKeys::FirstKey], nullptr);
}

// --- The editor macro -------------------------------------------------------------------------

TEST_F(KeypadEditorTest, MacroMessagesWithoutAMacro) {
    Start({"abc"});
    Keys::Gold("X");
    Keys::Run();
    EXPECT_EQ(Message(), "No macro defined.");
    Keys::Gold("S");
    Keys::Run();
    EXPECT_EQ(Message(), "No macro definition in progress.");
    Keys::Gold("L");
    Keys::Run();
    EXPECT_EQ(Message(), "Learning a macro ...");
    EXPECT_EQ(KeypadEditor::EditorMacro.state, KeypadEditor::MacroLearning);
    Keys::Gold("S");
    Keys::Run();
    EXPECT_EQ(Message(), "Stop learning a macro.");
    EXPECT_EQ(KeypadEditor::EditorMacro.state, KeypadEditor::MacroIdle);
    // Its own GOLD S is learned: two keys.
    EXPECT_EQ(KeypadEditor::EditorMacro.length, 3);
}

TEST_F(KeypadEditorTest, LearningRecordsAtMostTheLimitAndNoClicks) {
    Start({""});
    Keys::Gold("L");
    Keys::Run();
    // The click falls inside the recording. Were it learned, it would take slot 0 and the loop
    // below would find something other than a k there.
    Keys::Click(1, 1);
    Keys::Run();
    // In batches, as a user types: the host's event ring holds fewer than 600 events.
    for (int batch = 0; batch < 6; ++batch) {
        Keys::Type(std::string(100, 'k'));
        Keys::Run();
    }
    const KeypadEditor::EditorMacroRec& macro = KeypadEditor::EditorMacro;
    // Position is the next free slot counted from 1, so a full macro stands at the limit plus 1.
    // The keys typed beyond that are dropped from the recording instead of being written past the
    // array.
    EXPECT_EQ(macro.position, KeypadEditor::MacroKeyLimit + 1);
    for (std::int32_t n = 0; n < KeypadEditor::MacroKeyLimit; ++n) {
        ASSERT_EQ(macro.keys[n].code, In::KeyCharacter) << n;
        ASSERT_EQ(macro.keys[n].ch, 'k') << n;
    }
    Keys::Gold("S");
    Keys::Run();
    // The GOLD and S that end the learning find no room either, so the length stays at the limit
    // plus 1.
    EXPECT_EQ(macro.length, KeypadEditor::MacroKeyLimit + 1);
}

// GOLD X while learning is refused, and the whole GOLD sequence (GOLD, its count digits and the
// X) leaves the recording, so that the macro replays what was learned.
TEST_F(KeypadEditorTest, RefusedExecutionLeavesNothingInTheRecording) {
    Start({""});
    Keys::Gold("L");
    Keys::Type("ab");
    // GOLD 1 2 GOLD X is five keys. After a and b the position is 3, and it must be 3 again once
    // the execution is refused.
    Keys::Gold("12");
    Keys::Gold("X");
    Keys::Run();
    EXPECT_EQ(Message(), "Macro execution not allowed in macro definition.  Ignored.");
    // This is a reference to the live record, so the checks further down see the position and
    // length as they stand after each later run.
    const KeypadEditor::EditorMacroRec& macro = KeypadEditor::EditorMacro;
    EXPECT_EQ(macro.position, 3);
    Keys::Gold("X");
    Keys::Run();
    EXPECT_EQ(macro.position, 3);
    Keys::Type("c");
    Keys::Gold("S");
    Keys::Run();
    // The stored keys are a, b, c, GOLD and S: five keys, hence a length of 6.
    ASSERT_EQ(macro.length, 6);
    const char expected[] = {'a', 'b', 'c'};
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(macro.keys[n].code, In::KeyCharacter);
        EXPECT_EQ(macro.keys[n].ch, expected[n]);
    }
    EXPECT_EQ(macro.keys[3].code, KeypadEditor::GoldKey);
    EXPECT_EQ(macro.keys[4].ch, 'S');

    // Learning started without a key (from a menu) drops the sequence as well.
    KeypadEditor::LearnMacro();
    // Nothing had been recorded when this sequence began, so taking it out has to bring the
    // position back to 1, the empty recording, and no lower.
    Keys::Gold("5");
    Keys::Gold("X");
    Keys::Run();
    EXPECT_EQ(macro.position, 1);
}

// --- Moves ------------------------------------------------------------------------------------

TEST_F(KeypadEditorTest, MovesThroughTheirKeys) {
    const Lines text = {"one two three", "four", "five six seven eight", "", "nine ten"};
    struct Case {
        const char* what;
        std::int32_t line, column;
        Input keys;
        std::int32_t toLine, toColumn;
    };
    const Case cases[] = {
        {"Right", 1, 1, Right, 1, 2},
        {"GOLD 3 Right", 1, 1,
         [] {
             // The digits repeat the key after them, so three moves from column 1 end at column 4.
             Keys::Gold("3");
             Right();
         },
         1, 4},
        {"Right across the line end", 1, 14, Right, 2, 1},
        {"Left", 1, 5, Left, 1, 4},
        {"GOLD 12 Left stops at the start", 1, 5,
         [] {
             // The count asks for more steps than there are characters before column 5 on the
             // first line. The move stops at (1, 1) and is not refused.
             Keys::Gold("12");
             Left();
         },
         1, 1},
        {"Down keeps the desired column", 3, 10,
         [] {
             Down();
             Down();
         },
         5, 9},
        {"Up", 3, 3, Up, 2, 3},
        {"keypad 1: a word", 1, 1, [] { Keys::Keypad(1); }, 1, 5},
        {"keypad 5 then 1: a word back", 1, 9,
         [] {
             // Keypad 5 sets the direction backwards and the setting lasts, so the word command
             // that follows goes from column 9 to column 5 and not forwards.
             Keys::Keypad(5);
             Keys::Keypad(1);
         },
         1, 5},
        {"keypad 3: a character by the direction", 1, 9,
         [] {
             Keys::Keypad(5);
             Keys::Keypad(3);
         },
         1, 8},
        {"keypad 2: the line's end", 1, 1, [] { Keys::Keypad(2); }, 1, 14},
        {"keypad 0: the next line", 1, 5, [] { Keys::Keypad(0); }, 2, 1},
        {"GOLD 2 keypad 0", 1, 5,
         [] {
             Keys::Gold("2");
             Keys::Keypad(0);
         },
         3, 1},
        {"End", 2, 2, [] { Keys::Press(VK_END, true); }, 5, 9},
        {"Home", 3, 4, [] { Keys::Press(VK_HOME, true); }, 1, 1},
        {"GOLD keypad 4: BOTTOM", 1, 1,
         [] {
             // With no digits after it, GOLD selects the key's second meaning: keypad 4 alone sets
             // the direction forwards, but here it goes to the end of the buffer.
             Keys::Gold();
             Keys::Keypad(4);
         },
         5, 9},
        {"GOLD keypad 5: TOP", 5, 3,
         [] {
             Keys::Gold();
             Keys::Keypad(5);
         },
         1, 1},
        {"GOLD Left: the same as Left", 1, 5,
         [] {
             Keys::Gold();
             Left();
         },
         1, 4},
        {"control Left: line backwards", 3, 5,
         [] {
             // The Hold object lives to the end of the lambda, so the modifier covers each key
             // posted after this line. Keys that must be plain have to come before it.
             Keys::Hold control(VK_CONTROL);
             Left();
         },
         3, 1},
        {"control Right: eol", 3, 5,
         [] {
             Keys::Hold control(VK_CONTROL);
             Right();
         },
         3, 21},
        {"option Left: a word back", 3, 12,
         [] {
             // The left Windows key serves as the editor's option modifier. Column 12 is inside
             // "seven", which begins at column 10, so the move back stops at the start of the
             // current word.
             Keys::Hold option(VK_LWIN);
             Left();
         },
         3, 10},
        {"option Right: a word", 3, 1,
         [] {
             Keys::Hold option(VK_LWIN);
             Right();
         },
         3, 6},
        {"option Down: the line command backwards", 3, 5,
         [] {
             // The direction is set before option goes down, so that keypad 5 arrives as a plain
             // key. Backwards, the line command goes from column 5 to the start of the same line.
             Keys::Keypad(5);
             Keys::Hold option(VK_LWIN);
             Down();
         },
         3, 1},
    };
    // Each row ends with a TearDown and SetUp by hand, because keys such as keypad 5 leave a
    // direction behind that would turn the moves of later rows around.
    for (const Case& c : cases) {
        Start(text, c.line, c.column);
        c.keys();
        Keys::Run();
        ExpectCursor(c.toLine, c.toColumn, c.what);
        EXPECT_EQ(Edited(), text) << c.what;
        TearDown();
        SetUp();
    }
}

// Guards a past fault: Control with H arrived as Backspace with control (UND W), so that ^H,
// "Beginning of line" in the key help, did nothing.
TEST_F(KeypadEditorTest, ControlHGoesToTheLineStart) {
    Start({"abc def"}, 1, 5);
    // The first pass hands character 8 straight to the dispatcher. The second goes through the
    // window messages with Control held, the path on which the character could be mistaken for the
    // Backspace key.
    Keys::Dispatch(In::KeyCharacter, 8);
    ExpectCursor(1, 1);
    // The first pass left the cursor in column 1. Without moving it back, the second check would
    // pass even if the key did nothing.
    EditView::GotoLineCol(1, 5);
    {
        Keys::Hold control(VK_CONTROL);
        Keys::Type("\b");
    }
    Keys::Run();
    ExpectCursor(1, 1);
    EXPECT_EQ(Edited(), Lines{"abc def"});
}

// Page Up and Page Down set the direction for their own move only.
TEST_F(KeypadEditorTest, PageKeysKeepTheDirection) {
    // The cursor starts halfway down 200 lines so that a page fits on either side. The checks
    // compare only which way it moved, because the page size depends on the window's height.
    Start(Lines(200, "line"), 100, 1);
    ASSERT_EQ(EditBuffers::Direction, EditBuffers::Advance);
    Keys::Press(VK_PRIOR, true);
    Keys::Run();
    EXPECT_LT(Editor.cursorLine, 100);
    EXPECT_EQ(EditBuffers::Direction, EditBuffers::Advance);
    Keys::Keypad(5);
    // Keypad 5 is only queued at this point and does not move the cursor anyway, so this is the
    // line Page Down starts from. Page Down must go forwards although the direction is by then
    // Backup.
    const std::int32_t before = Editor.cursorLine;
    Keys::Press(VK_NEXT, true);
    Keys::Run();
    EXPECT_GT(Editor.cursorLine, before);
    EXPECT_EQ(EditBuffers::Direction, EditBuffers::Backup);
}

// --- Selections -------------------------------------------------------------------------------

TEST_F(KeypadEditorTest, SelectionsThroughShiftArrowsKeypadPointAndReset) {
    Start({"alpha beta", "gamma"}, 1, 2);
    {
        Keys::Hold shift(VK_SHIFT);
        Right();
        Right();
        Down();
    }
    Keys::Run();
    EXPECT_EQ(Selection(), "1,2-2,4");
    // A plain arrow ends it; Left goes to the range's start first.
    Left();
    Keys::Run();
    EXPECT_EQ(Selection(), "none");
    // The cursor goes to the range's start at (1, 2), not one place left of where it stood at (2,
    // 4).
    ExpectCursor(1, 2);

    Keys::KeypadPoint();
    Keys::Keypad(1);
    Keys::Run();
    EXPECT_EQ(Selection(), "1,2-1,7");
    Keys::KeypadPoint();
    Keys::Run();
    EXPECT_EQ(Message(), "Select range already active.");
    Keys::Gold();
    Keys::KeypadPoint();
    Keys::Run();
    EXPECT_EQ(Selection(), "none");

    // keypad Enter starts one too; with option it is RESET.
    Keys::KeypadEnter();
    Right();
    Keys::Run();
    EXPECT_EQ(Selection(), "none") << "a plain Right ends the range";
    // The range below starts at column 7, so the plain Right that ended the empty range left the
    // cursor where it was. With a range active, the arrow goes to its end and does not step beyond
    // it.
    Keys::KeypadEnter();
    {
        Keys::Hold shift(VK_SHIFT);
        Right();
    }
    Keys::Run();
    EXPECT_EQ(Selection(), "1,7-1,8");
    {
        Keys::Hold option(VK_LWIN);
        Keys::KeypadEnter();
    }
    Keys::Run();
    EXPECT_EQ(Selection(), "none");

    // Home keeps the range with shift and ends it without.
    Keys::KeypadPoint();
    {
        Keys::Hold shift(VK_SHIFT);
        Keys::Press(VK_END, true);
    }
    Keys::Run();
    // RESET leaves the cursor alone, so this range starts at column 8, where the last one ended.
    // Shift with End carries it to the end of "gamma", column 6.
    EXPECT_EQ(Selection(), "1,8-2,6");
    Keys::Press(VK_HOME, true);
    Keys::Run();
    EXPECT_EQ(Selection(), "none");
    EXPECT_EQ(Edited(), (Lines{"alpha beta", "gamma"}));
}

// --- Deleting and undeleting ------------------------------------------------------------------

TEST_F(KeypadEditorTest, DeletesAndUndeletesThroughTheirKeys) {
    struct Case {
        const char* what;
        Lines text;
        std::int32_t line, column;
        Input keys;
        Lines after;
        std::int32_t toLine, toColumn;
    };
    const Lines two = {"alpha beta gamma", "delta"};
    const Case cases[] = {
        {"keypad -: del l", two, 1, 7, [] { Keys::KeypadMinus(); }, {"alpha delta"}, 1, 7},
        {"keypad - and GOLD keypad -: UND L", two, 1, 7,
         [] {
             Keys::KeypadMinus();
             Keys::Gold();
             Keys::KeypadMinus();
         },
         two, 2, 1},
        {"keypad +: del w", two, 1, 7, [] { Keys::KeypadPlus(); }, {"alpha gamma", "delta"}, 1, 7},
        {"GOLD keypad +: UND W twice",
         two,
         1,
         7,
         [] {
             // One deletion can be put back more than once, because undeleting keeps the stored
             // word. Two copies of "beta " are ten characters, so the cursor goes from column 7 to
             // 17.
             Keys::KeypadPlus();
             Keys::Gold();
             Keys::KeypadPlus();
             Keys::Gold();
             Keys::KeypadPlus();
         },
         {"alpha beta beta gamma", "delta"},
         1,
         17},
        {"Delete",
         two,
         1,
         1,
         [] { Keys::Press(VK_DELETE, true); },
         {"lpha beta gamma", "delta"},
         1,
         1},
        {"GOLD 3 Backspace at column 2",
         two,
         2,
         2,
         [] {
             // A line end counts as one character. The three steps take the d, the line end and
             // the last a of "gamma", which joins the lines as "gammelta" with the cursor at
             // column 16.
             Keys::Gold("3");
             Keys::Type("\b");
         },
         {"alpha beta gammelta"},
         1,
         16},
        {"ESC: to the line's start",
         two,
         1,
         7,
         [] { Keys::Type("\x1b"); },
         {"beta gamma", "delta"},
         1,
         1},
        {"^U: to the line's start",
         two,
         1,
         7,
         [] { Keys::Type("\x15"); },
         {"beta gamma", "delta"},
         1,
         1},
        {"^J: the previous word",
         two,
         1,
         12,
         [] { Keys::Type("\n"); },
         {"alpha gamma", "delta"},
         1,
         7},
        {"GOLD keypad 2: DEL EOL",
         two,
         1,
         7,
         [] {
             Keys::Gold();
             Keys::Keypad(2);
         },
         {"alpha ", "delta"},
         1,
         7},
        {"GOLD 2 GOLD keypad 2 at the line's end",
         {"ab", "cd", "ef"},
         1,
         3,
         [] {
             // The deletion starts at a line end, so it takes that line end and the text "cd". The
             // line end after "cd" stays, which keeps "ef" on a line of its own.
             Keys::Gold("2");
             Keys::Gold();
             Keys::Keypad(2);
         },
         {"ab", "ef"},
         1,
         3},
        {"option ESC: DEL EOL",
         two,
         1,
         7,
         [] {
             Keys::Hold option(VK_LWIN);
             Keys::Type("\x1b");
         },
         {"alpha ", "delta"},
         1,
         7},
        {"option Delete: del w",
         two,
         1,
         7,
         [] {
             Keys::Hold option(VK_LWIN);
             Keys::Press(VK_DELETE, true);
         },
         {"alpha gamma", "delta"},
         1,
         7},
        {"option Backspace: the previous word",
         two,
         1,
         12,
         [] {
             Keys::Hold option(VK_LWIN);
             Keys::Type("\b");
         },
         {"alpha gamma", "delta"},
         1,
         7},
        {"keypad + and control Delete: UND W", two, 1, 7,
         [] {
             // The word is deleted before Control goes down, so keypad + has its plain meaning.
             // Undeleting "beta " moves the cursor from column 7 to 12, behind the restored text.
             Keys::KeypadPlus();
             Keys::Hold control(VK_CONTROL);
             Keys::Press(VK_DELETE, true);
         },
         two, 1, 12},
        {"keypad + and control Backspace: UND W", two, 1, 7,
         [] {
             Keys::KeypadPlus();
             Keys::Hold control(VK_CONTROL);
             // The character Windows gives for Control with Backspace.
             Keys::Type("\x7f");
         },
         two, 1, 12},
        {"Delete with a range deletes it",
         two,
         1,
         3,
         [] {
             // The range covers columns 3 to 6, "pha ". Delete removes just that and does not take
             // another character after it.
             Keys::KeypadPoint();
             Keys::Keypad(1);
             Keys::Press(VK_DELETE, true);
         },
         {"albeta gamma", "delta"},
         1,
         3},
    };
    // The rows need the full reset between them because deleted words and lines stay stored for
    // undeleting, and one row's text could turn up in another's undelete.
    for (const Case& c : cases) {
        Start(c.text, c.line, c.column);
        c.keys();
        Keys::Run();
        EXPECT_EQ(Edited(), c.after) << c.what;
        ExpectCursor(c.toLine, c.toColumn, c.what);
        TearDown();
        SetUp();
    }
}

// --- Inserting --------------------------------------------------------------------------------

TEST_F(KeypadEditorTest, TypingReturnAndOpenLine) {
    Start({"head tail"}, 1, 6);
    Keys::Type("new ");
    Keys::Type("\r");
    Keys::Run();
    EXPECT_EQ(Edited(), (Lines{"head new ", "tail"}));
    ExpectCursor(2, 1);
    Keys::Gold();
    Keys::Keypad(0);
    Keys::Run();
    EXPECT_EQ(Edited(), (Lines{"head new ", "", "tail"}));
    ExpectCursor(2, 1);
    // GOLD 1 2 then a key: twelve times with the key's plain meaning.
    Keys::Gold("12");
    Keys::Type("x");
    // ESC after GOLD only cancels it. As a plain key it would delete back to the line's start and
    // take the twelve x's with it. The y then goes in once, so no count is left over.
    Keys::Gold("\x1b");
    Keys::Type("y");
    Keys::Run();
    EXPECT_EQ(Edited(), (Lines{"head new ", "xxxxxxxxxxxxy", "tail"}));
}

TEST_F(KeypadEditorTest, TabInFixedAndAlignMode) {
    struct Case {
        const char* what;
        Lines text;
        std::int32_t line, column;
        bool fixed;
        Input keys;
        std::int32_t toColumn;
    };
    const Case cases[] = {
        {"fixed, width 3, column 5", {"abcdefgh"}, 1, 5, true, [] { Keys::Type("\t"); }, 7},
        {"fixed, a count of 3",
         {"abcdefgh"},
         1,
         5,
         true,
         [] {
             // With a width of 3 the fixed stops are columns 1, 4, 7, 10 and 13. From column 5 one
             // TAB reaches 7, and three reach 13.
             Keys::Gold("3");
             Keys::Type("\t");
         },
         13},
        {"align under the next word",
         {"a      word", "b"},
         2,
         2,
         false,
         [] { Keys::Type("\t"); },
         8},
        {"option inverts the mode",
         {"a      word", "b"},
         2,
         2,
         false,
         [] {
             // In align mode the TAB would go to column 8, under "word" in the line above. Option
             // switches to the fixed stops for this key, and the next stop after column 2 is
             // column 4.
             Keys::Hold option(VK_LWIN);
             Keys::Type("\t");
         },
         4},
    };
    for (const Case& c : cases) {
        Start(c.text, c.line, c.column);
        // This has to follow the reset in SetUp, which returns the mode to align.
        KeypadCommands::TabFixed = c.fixed;
        c.keys();
        Keys::Run();
        ExpectCursor(c.line, c.toColumn, c.what);
        const std::string line = Edited()[static_cast<std::size_t>(c.line - 1)];
        // The cursor position alone would not show what was inserted. The text between the old and
        // new columns must be spaces: two of them when TAB goes from column 5 to 7.
        EXPECT_EQ(line.substr(static_cast<std::size_t>(c.column - 1),
                              static_cast<std::size_t>(c.toColumn - c.column)),
                  std::string(static_cast<std::size_t>(c.toColumn - c.column), ' '))
            << c.what;
        TearDown();
        SetUp();
    }
}

TEST_F(KeypadEditorTest, SpecialInsertTakesTheCountAsTheCharacter) {
    Start({"xy"}, 1, 2);
    Keys::Gold("65");
    // The second GOLD gives keypad 3 its other meaning and the typed count becomes the character
    // code, so 65 inserts one A instead of repeating anything. 256 is the first value that does
    // not fit in a byte and is refused.
    Keys::Gold();
    Keys::Keypad(3);
    Keys::Run();
    EXPECT_EQ(Edited(), (Lines{"xAy"}));
    Keys::Gold("256");
    Keys::Gold();
    Keys::Keypad(3);
    Keys::Run();
    EXPECT_EQ(Message(), "Illegal character value for Special Insert.");
    EXPECT_EQ(Edited(), (Lines{"xAy"}));
}

TEST_F(KeypadEditorTest, ChangeCaseOfARangeAndByTheDirection) {
    Start({"mixed Case 9ab"}, 1, 1);
    Keys::KeypadPoint();
    Keys::Keypad(1);
    Keys::Gold();
    Keys::Keypad(1);
    Keys::Run();
    EXPECT_EQ(Edited(), (Lines{"MIXED Case 9ab"}));
    EXPECT_EQ(Selection(), "none");
    // GOLD 4 GOLD keypad 1 forwards from "Case".
    Keys::Gold("4");
    Keys::Gold();
    Keys::Keypad(1);
    Keys::Run();
    // The first letter decides the new case for the whole stretch. The capital C makes all four
    // letters small; switching each letter by itself would have given "cASE".
    EXPECT_EQ(Edited(), (Lines{"MIXED case 9ab"}));
    // A digit first changes nothing.
    Right();
    // The count of 3 covers the 9, a and b. With the 9 first there is no case to reverse, so the
    // two letters stay small as well.
    Keys::Gold("3");
    Keys::Gold();
    Keys::Keypad(1);
    Keys::Run();
    EXPECT_EQ(Edited(), (Lines{"MIXED case 9ab"}));
}

// --- Searching --------------------------------------------------------------------------------

TEST_F(KeypadEditorTest, FindAndFindNextInBothDirections) {
    Start({"one two", "two three", "three two"}, 1, 1);
    // The find command prompts for its string, and the characters typed next are the answer up to
    // the RETURN. They are queued together with the command, so the prompt reads them and they
    // never reach the text.
    Keys::Gold("F");
    Keys::Type("two\r");
    Keys::Run();
    ExpectCursor(1, 5);
    EXPECT_EQ(std::string(KeypadCommands::SearchString), "two");
    Keys::KeypadMultiply();
    Keys::Run();
    ExpectCursor(2, 1);
    // From (2, 1) there is just one further match, at (3, 7). A count of 2 ends on that last
    // match.
    Keys::Gold("2");
    Keys::KeypadMultiply();
    Keys::Run();
    ExpectCursor(3, 7);
    Keys::KeypadMultiply();
    Keys::Run();
    EXPECT_EQ(Message(), "Search string not found");
    ExpectCursor(3, 7);
    // An answer ended by keypad 5 searches backwards from then on.
    Keys::Gold();
    // GOLD with this key prompts again. The answer is empty, so the string "two" is kept, and
    // ending it with keypad 5 turns the search around: from (3, 7) back to (2, 1).
    Keys::KeypadMultiply();
    Keys::Keypad(5);
    Keys::Run();
    ExpectCursor(2, 1);
    EXPECT_EQ(EditBuffers::Direction, EditBuffers::Backup);
    Keys::KeypadMultiply();
    Keys::Run();
    ExpectCursor(1, 5);
}

// Characters 29 and 28 (no host key gives them) switch the line-number mode on and off.
TEST_F(KeypadEditorTest, LineNumberModeTakesANumberAsTheLine) {
    Start({"a", "b 3", "c", "3a"}, 1, 1);
    Keys::Dispatch(In::KeyCharacter, 29);
    EXPECT_TRUE(KeypadEditor::LineMode);
    Keys::Gold("F");
    Keys::Type("3\r");
    Keys::Run();
    ExpectCursor(3, 1);
    Strings::Clear(KeypadCommands::SearchString);
    Keys::Gold("F");
    Keys::Type("3a\r");
    Keys::Run();
    EXPECT_EQ(Message(), "False line number");
    ExpectCursor(3, 1);
    Keys::Dispatch(In::KeyCharacter, 28);
    EXPECT_FALSE(KeypadEditor::LineMode);
    Keys::KeypadMultiply();
    Keys::Run();
    ExpectCursor(4, 1);
}

// With keypad layout 0, keypad - is fndnxt and keypad + del l.
TEST_F(KeypadEditorTest, KeypadLayoutZeroMovesFindNextAndDeleteLine) {
    Start({"abc", "def"}, 1, 2);
    Settings::Prefs.keypadLayout = 0;
    Keys::KeypadMinus();
    Keys::Run();
    // The reset leaves the search string empty, and find next needs one from an earlier search.
    // The message also shows that keypad - did not delete the line as it does in the other layout.
    EXPECT_EQ(Message(), "No search string");
    Keys::KeypadPlus();
    Keys::Run();
    EXPECT_EQ(Edited(), (Lines{"adef"}));
}

// --- Prompts ----------------------------------------------------------------------------------

TEST_F(KeypadEditorTest, BufferPromptsAndTheirRefusals) {
    Start({"text"}, 1, 1);
    struct Case {
        const char* what;
        Input keys;
        const char* message;
    };
    // The rows run without a reset between them. That works because each is a refusal, and the
    // loop checks that the text is still the same after every one.
    const Case cases[] = {
        {"GOLD D, empty",
         [] {
             Keys::Gold("D");
             Keys::Type("\r");
         },
         "Null buffer name"},
        {"GOLD D, no such buffer",
         [] {
             Keys::Gold("d");
             Keys::Type("Nowhere\r");
         },
         "Buffer does not exist"},
        {"GOLD E ended by TAB",
         [] {
             Keys::Gold("E");
             Keys::Type("x\t");
         },
         "Name must be terminated with RETURN or ENTER"},
        {"GOLD R, no such buffer",
         [] {
             Keys::Gold("R");
             Keys::Type("Nowhere\r");
         },
         "Could not open buffer: Nowhere"},
        {"GOLD W without a range", [] { Keys::Gold("W"); }, "No select range"},
        {"keypad 6 without a range", [] { Keys::Keypad(6); }, "No select active"},
        {"GOLD keypad / without a range",
         [] {
             // This message ends in a space, unlike the one for keypad 6, and the comparison is
             // exact.
             Keys::Gold();
             Keys::KeypadDivide();
         },
         "No select active "},
    };
    for (const Case& c : cases) {
        c.keys();
        Keys::Run();
        EXPECT_EQ(Message(), c.message) << c.what;
        EXPECT_EQ(Edited(), (Lines{"text"})) << c.what;
    }
}

// The help screen waits for a key, which it takes for itself.
TEST_F(KeypadEditorTest, HelpScreenTakesTheNextKey) {
    Start({"text"}, 1, 1);
    Keys::KeypadDivide();
    // The q is queued before the help screen opens. If the screen closed without taking it, the
    // editor would type it into the text and the next check would fail.
    Keys::Type("q");
    Keys::Run();
    EXPECT_EQ(Edited(), (Lines{"text"}));
    // The help screen must also hand the terminal back, so that the editor goes on drawing in the
    // Shell window.
    EXPECT_EQ(ShellGlobals::EditorTerminal, ShellGlobals::ShellTerminal);
    // Layout 0 puts the help screen on keypad * instead of /, and the same rule about the next key
    // applies there.
    Settings::Prefs.keypadLayout = 0;
    Keys::KeypadMultiply();
    Keys::Type("q");
    Keys::Run();
    EXPECT_EQ(Edited(), (Lines{"text"}));
}

// --- The paste buffer and its undo ------------------------------------------------------------

TEST_F(KeypadEditorTest, CutCopyPasteAndClearWithUndo) {
    const Lines text = {"alpha beta", "gamma"};
    Start(text, 1, 1);
    // This needs the direction to be forwards, because the word command follows it. That is why
    // the later steps put the direction back before selecting again.
    auto selectWord = [] {
        Keys::KeypadPoint();
        Keys::Keypad(1);
    };
    // The buffer is looked up by name on each call and no handle is kept, because undoing the
    // first cut removes the paste buffer altogether.
    auto paste = [] {
        return ShellFixture::LinesOf(Buffer::Find(KeypadCommands::PasteBufferName));
    };

    // GOLD @ cuts, GOLD ! puts it back selected and leaves no paste buffer.
    selectWord();
    Keys::Gold("@");
    Keys::Run();
    EXPECT_EQ(Edited(), (Lines{"beta", "gamma"}));
    EXPECT_EQ(paste(), (Lines{"alpha "}));
    Keys::Gold("!");
    Keys::Run();
    EXPECT_EQ(Edited(), text);
    EXPECT_EQ(Selection(), "1,1-1,7");
    EXPECT_EQ(Buffer::Find(KeypadCommands::PasteBufferName), nullptr);

    // GOLD # copies; GOLD ! gives the paste buffer its former text back.
    Keys::Gold("#");
    Keys::Run();
    EXPECT_EQ(paste(), (Lines{"alpha "}));
    Keys::Gold();
    Keys::KeypadPoint();
    Keys::Keypad(0);
    selectWord();
    Keys::Gold("#");
    Keys::Run();
    EXPECT_EQ(paste(), (Lines{"gamma"}));
    Keys::Gold("!");
    Keys::Run();
    EXPECT_EQ(paste(), (Lines{"alpha "}));

    // GOLD 2 GOLD $ pastes twice; GOLD ! takes both out, a second GOLD ! redoes.
    Keys::Gold();
    Keys::KeypadPoint();
    Keys::Keypad(5);
    Keys::Keypad(0);
    Keys::Keypad(4);
    Keys::Gold("2");
    Keys::Gold("$");
    Keys::Run();
    EXPECT_EQ(Edited(), (Lines{"alpha beta", "alpha alpha gamma"}));
    Keys::Gold("!");
    Keys::Run();
    EXPECT_EQ(Edited(), text);
    Keys::Gold("!");
    Keys::Run();
    EXPECT_EQ(Edited(), (Lines{"alpha beta", "alpha alpha gamma"}));

    // GOLD C clears the paste buffer; GOLD ! brings it back.
    Keys::Gold("C");
    Keys::Run();
    EXPECT_EQ(Message(), "Paste buffer cleared.");
    Keys::Gold("!");
    Keys::Run();
    EXPECT_EQ(paste(), (Lines{"alpha "}));

    // keypad 6 cuts, GOLD keypad 6 pastes.
    Keys::Press(VK_HOME, true);
    selectWord();
    Keys::Keypad(6);
    Keys::Press(VK_END, true);
    Keys::Gold();
    Keys::Keypad(6);
    Keys::Run();
    EXPECT_EQ(Edited(), (Lines{"beta", "alpha alpha gammaalpha "}));
}

// --- The editor macro executed ----------------------------------------------------------------

TEST_F(KeypadEditorTest, LearnedMacroRunsCountTimes) {
    Start({""});
    Keys::Gold("L");
    Keys::Type("abc");
    Keys::Gold("S");
    Keys::Gold("3");
    Keys::Gold("X");
    Keys::Run();
    // Learning carries the keys out as it records them, which gives the first abc. Three
    // executions add three more. The quiet run below adds a fifth.
    EXPECT_EQ(Edited(), (Lines{"abcabcabcabc"}));
    EXPECT_EQ(KeypadEditor::EditorMacro.state, KeypadEditor::MacroIdle);
    // Quietly: nothing drawn while it runs, the text the same.
    KeypadEditor::ShowUpdates = false;
    Keys::Gold("X");
    Keys::Run();
    EXPECT_EQ(Edited(), (Lines{"abcabcabcabcabc"}));
    EXPECT_EQ(KeypadEditor::EditorMacro.state, KeypadEditor::MacroIdle);
}

// Guards a past fault: a macro executed with the largest count ran on until the program was
// killed. ESC or control-B typed meanwhile stops it; the key is taken, not carried out later.
// The macro types an a and takes it back, so that it never meets the line's end, where each
// key would be refused aloud.
TEST_F(KeypadEditorTest, EscOrControlBStopsAnExecutingMacro) {
    // Each stopping character gets a full run with its own reset, and the trace names its number
    // if a check fails.
    for (const char stop : {'\x1b', '\x02'}) {
        SCOPED_TRACE(static_cast<int>(stop));
        Start({"xyz"}, 1, 4);
        KeypadEditor::EditorMacroRec& macro = KeypadEditor::EditorMacro;
        // The record is filled in directly, in the form that learning leaves: the keys, then the
        // closing GOLD and s, with a length one more than the four keys.
        macro.keys[0] = {0, In::KeyCharacter, 'a'};
        macro.keys[1] = {0, In::KeyBackspace, '\0'};
        macro.keys[2] = {0, KeypadEditor::GoldKey, '\0'};
        macro.keys[3] = {0, In::KeyCharacter, 's'};
        macro.length = 5;
        // This many rounds cannot finish within the time allowed below, so if the macro goes idle,
        // it was the typed key that stopped it.
        KeypadEditor::ExecuteMacro(std::numeric_limits<std::int32_t>::max());
        ASSERT_EQ(macro.state, KeypadEditor::MacroExecuting);
        Keys::Type(std::string(1, stop));
        // The loop gives up after five seconds, so a macro that ignores the key fails the test
        // instead of hanging it. Unsigned subtraction gives the right elapsed time even if the
        // tick count wraps round.
        const std::uint32_t start = Host::TickCount();
        while (macro.state == KeypadEditor::MacroExecuting && Host::TickCount() - start < 5000) {
            std::uint8_t code = 0;
            char ch = '\0';
            std::uint8_t modifiers = 0;
            // Reading and carrying out one key per pass lets the loop look at the macro's state
            // and the clock between keys.
            EditView::ReadEditorKey(code, ch, modifiers);
            KeypadEditor::EditorKey(code, ch, modifiers);
        }
        EXPECT_EQ(macro.state, KeypadEditor::MacroIdle);
        EXPECT_EQ(Message(), "");
        // The line holds its text, with an a typed last or taken back; the stopping key was not
        // carried out after (ESC would delete to the line's start).
        Keys::Run();
        ASSERT_EQ(Edited().size(), 1u);
        EXPECT_TRUE(Edited()[0] == "xyz" || Edited()[0] == "xyza") << Edited()[0];
        TearDown();
        SetUp();
    }
}

// A macro stopped between its GOLD and the key after it (ESC is taken before any key of the
// macro) leaves no GOLD behind: the next key typed is a plain key. A RETURN breaks the line, and
// an ESC after it deletes to the line's start only when typed as such.
TEST_F(KeypadEditorTest, AMacroStoppedAfterItsGoldLeavesNoGoldPending) {
    Start({""});
    KeypadEditor::EditorMacroRec& macro = KeypadEditor::EditorMacro;
    macro.keys[0] = {0, In::KeyCharacter, 'x'};
    macro.keys[1] = {0, KeypadEditor::GoldKey, '\0'};
    macro.keys[2] = {0, In::KeyCharacter, 's'};
    macro.length = 4;
    KeypadEditor::ExecuteMacro(std::numeric_limits<std::int32_t>::max());
    ASSERT_EQ(macro.state, KeypadEditor::MacroExecuting);
    // The GOLD is the macro's second key, so a few passes are enough. The limit of 30 only keeps
    // the loop finite if GOLD never becomes pending.
    for (int i = 0; i < 30 && !KeypadEditor::GoldPending(); ++i) {
        std::uint8_t code = 0;
        char ch = '\0';
        std::uint8_t modifiers = 0;
        EditView::ReadEditorKey(code, ch, modifiers);
        KeypadEditor::EditorKey(code, ch, modifiers);
    }
    ASSERT_TRUE(KeypadEditor::GoldPending()) << "the macro's GOLD was not carried out";
    // What a break found before the macro's next key does.
    KeypadEditor::EndMacroExecution();
    EXPECT_EQ(macro.state, KeypadEditor::MacroIdle);
    EXPECT_FALSE(KeypadEditor::GoldPending());
    Keys::Type("\rok");
    Keys::Run();
    EXPECT_EQ(Edited(), (Lines{"x", "ok"}));
}

// --- Undo and redo ----------------------------------------------------------------------------

TEST_F(KeypadEditorTest, UndoAndRedoOfTypingAndDeletes) {
    struct Case {
        const char* what;
        Input change;
        Lines changed;
    };
    const Lines text = {"one two", "three"};
    const Case cases[] = {
        {"typing", [] { Keys::Type("xyz"); }, {"one xyztwo", "three"}},
        {"typing over a range",
         [] {
             // The range runs from column 5 to the line's end and covers "two". Typing Z replaces
             // it, and a single undo must bring back the word and remove the Z.
             Keys::KeypadPoint();
             Keys::Keypad(1);
             Keys::Type("Z");
         },
         {"one Z", "three"}},
        {"three Backspaces", [] { Keys::Type("\b\b\b"); }, {"otwo", "three"}},
        {"del l", [] { Keys::KeypadMinus(); }, {"one three"}},
        {"del w", [] { Keys::KeypadPlus(); }, {"one ", "three"}},
        {"DEL EOL",
         [] {
             Keys::Gold();
             Keys::Keypad(2);
         },
         {"one ", "three"}},
        {"delete to the line's start", [] { Keys::Type("\x15"); }, {"two", "three"}},
        {"Delete of a range",
         [] {
             // The count of 6 reaches across the line end: t, w, o, the line end, t and h. The
             // undo therefore has to split the joined line again.
             Keys::KeypadPoint();
             Keys::Gold("6");
             Keys::Keypad(3);
             Keys::Press(VK_DELETE, true);
         },
         {"one ree"}},
    };
    for (const Case& c : cases) {
        Start(text, 1, 5);
        c.change();
        Keys::Run();
        // This stops the test on failure, because the undo and redo checks mean nothing when the
        // change itself went wrong.
        ASSERT_EQ(Edited(), c.changed) << c.what;
        Keys::Gold("!");
        Keys::Run();
        EXPECT_EQ(Edited(), text) << c.what;
        // After an undo the record describes the undo itself, and that is what makes the second
        // GOLD ! a redo.
        EXPECT_EQ(EditUndo::UndoKind, EditUndo::LastUndo) << c.what;
        Keys::Gold("!");
        Keys::Run();
        EXPECT_EQ(Edited(), c.changed) << c.what << ", redone";
        TearDown();
        SetUp();
    }
}

// A move between the change and GOLD ! leaves nothing to undo.
TEST_F(KeypadEditorTest, AMoveEndsTheUndo) {
    Start({"abc"}, 1, 4);
    Keys::Type("de");
    // Moving the cursor drops the undo record, so GOLD ! finds nothing and the typed "de" stays in
    // the text.
    Left();
    Keys::Gold("!");
    Keys::Run();
    EXPECT_EQ(Edited(), (Lines{"abcde"}));
    EXPECT_EQ(EditUndo::UndoKind, EditUndo::None);
}

// --- Mouse clicks -----------------------------------------------------------------------------

TEST_F(KeypadEditorTest, ClicksPlaceSelectAndExtend) {
    Start({"first line here", "second.line 3.25 x", "third"}, 1, 1);
    // Clicks continue a double or triple click only in the front window.
    Wind::SelectWind(ShellGlobals::ShellWindow);
    Keys::Run();
    Keys::Click(2, 4);
    Keys::Run();
    ExpectCursor(2, 4);
    EXPECT_EQ(Selection(), "none");
    // Double click: the word; a number keeps its point.
    Keys::Click(2, 15, 2);
    Keys::Run();
    // The number 3.25 fills columns 13 to 16 and is taken whole. In "second.line" the point
    // separates words, so the double click below selects only columns 1 to 6.
    EXPECT_EQ(Selection(), "2,13-2,17");
    Keys::Click(2, 3, 2);
    Keys::Run();
    EXPECT_EQ(Selection(), "2,1-2,7");
    // Triple click: the line with its line end.
    Keys::Click(1, 9, 3);
    Keys::Run();
    EXPECT_EQ(Selection(), "1,1-2,1");
    // A click ends the range; shift-click extends from the cursor.
    Keys::Click(1, 3);
    Keys::Run();
    EXPECT_EQ(Selection(), "none");
    {
        Keys::Hold shift(VK_SHIFT);
        Keys::Click(3, 4);
    }
    Keys::Run();
    EXPECT_EQ(Selection(), "1,3-3,4");
    EXPECT_EQ(Edited(), (Lines{"first line here", "second.line 3.25 x", "third"}));
    // The window was brought to the front for this test and is hidden again, with a last run to
    // deal with the messages that causes.
    Wind::HideWind(ShellGlobals::ShellWindow);
    Keys::Run();
}

// The mouse held down over a cell (code 51, which the terminal makes while the button stays
// down): a range starts at the cursor once the cursor would move, and then follows the cell.
TEST_F(KeypadEditorTest, DraggingStartsAndExtendsTheRange) {
    Start({"first line", "second line", "third"}, 1, 1);
    ANSITerm::TermRec* term = ShellGlobals::ShellTerminal;
    // The terminal normally records the cell under the pointer before it reports the held button.
    // The helper sets the cell itself and then sends the key code, so no real mouse is needed.
    auto drag = [term](std::int32_t row, std::int32_t column) {
        term->mouseRow = row;
        term->mouseColumn = column;
        Keys::Dispatch(In::KeyMouseStillDown, '\0');
    };
    drag(1, 1);
    EXPECT_EQ(Selection(), "none") << "the cell under the cursor in the first row";
    // The range is anchored where the cursor stood before the drag, at (1, 1), and not at the cell
    // where the drag is first noticed.
    drag(1, 5);
    EXPECT_EQ(Selection(), "1,1-1,5");
    drag(2, 3);
    EXPECT_EQ(Selection(), "1,1-2,3");
    EXPECT_EQ(Edited(), (Lines{"first line", "second line", "third"}));
}

// Ctrl+F6 selects the next window: its buffer becomes the edited one. Ctrl+F4 closes the front
// buffer window and the Shell window's buffer is edited again.
TEST_F(KeypadEditorTest, WindowKeysSwitchAndCloseBufferWindows) {
    Start({"shell side"});
    Wind::SelectWind(ShellGlobals::ShellWindow);
    Buffer::Handle own = Make("Own", {"own window"});
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(own, true));
    EditBuffers::EditBuffer(own, true, false, true);
    Keys::Run();
    ASSERT_EQ(EditBuffers::EditedBuffer, own);
    EditBuffers::EditState state;
    EditBuffers::GetEditState(own, state);
    HWND hwnd = Host::ToHwnd(Host::WindowHandleOf(state.hostWindow));
    // The key goes to the buffer's own window, because the usual Keys functions post to the Shell
    // window. Control is held until both the press and the release have been sent.
    auto controlKey = [hwnd](UINT key) {
        Keys::Hold control(VK_CONTROL);
        TestSupport::SendKeyDown(hwnd, key);
        TestSupport::SendKeyUp(hwnd, key);
    };

    controlKey(VK_F6);
    Keys::Run();
    EXPECT_EQ(EditBuffers::EditedBuffer, EditBuffers::ShellBuffer);
    EXPECT_EQ(ShellGlobals::EditorWindow, ShellGlobals::ShellWindow);
    // Switching away must leave the buffer's window open; only Ctrl+F4 closes it.
    EXPECT_TRUE(EditBuffers::HasOwnWindow(own));

    // Ctrl+F6 has made the Shell window's buffer the edited one, so the own buffer must be edited
    // again before its window can be closed as the front one.
    EditBuffers::EditBuffer(own, true, false, true);
    Keys::Run();
    controlKey(VK_F4);
    Keys::Run();
    EXPECT_FALSE(EditBuffers::HasOwnWindow(own));
    EXPECT_EQ(EditBuffers::EditedBuffer, EditBuffers::ShellBuffer);
    Wind::HideWind(ShellGlobals::ShellWindow);
    Keys::Run();
}

// The I-beam while the pointer is over the terminal of the front editor window, else the arrow.
TEST_F(KeypadEditorTest, CursorShapeFollowsThePointerOverTheEditorTerminal) {
    Start({"abc"});
    Wind::SelectWind(ShellGlobals::ShellWindow);
    Keys::Run();
    const ANSITerm::TermRec* term = ShellGlobals::ShellTerminal;
    // The terminal's rectangle is in its window's coordinates, but the mouse position is global.
    // The conversion works on the current port, so the terminal's window is made current for it
    // and the former port is put back afterwards.
    auto pointAt = [term](std::int32_t x, std::int32_t y) {
        Host::Point point = {x, y};
        Host::PortRecord* saved = nullptr;
        Host::GetPort(saved);
        Host::SetPort(term->hostWindow);
        Host::LocalToGlobal(point);
        Host::SetPort(saved);
        Host::MousePosition = point;
    };
    pointAt(term->textRect.left + 3, term->textRect.top + 3);
    KeypadEditor::SetEditCursorShape();
    // Cursor kind 3 is the I-beam and 0 the arrow. The two points lie three units inside and three
    // units outside the left edge of the text.
    EXPECT_EQ(Cursor::CursorKind(), 3);
    pointAt(term->textRect.left - 3, term->textRect.top + 3);
    KeypadEditor::SetEditCursorShape();
    EXPECT_EQ(Cursor::CursorKind(), 0);
    // This is the same inside point as at first, so only the hidden window can explain the arrow
    // that follows.
    pointAt(term->textRect.left + 3, term->textRect.top + 3);
    Wind::HideWind(ShellGlobals::ShellWindow);
    Keys::Run();
    KeypadEditor::SetEditCursorShape();
    EXPECT_EQ(Cursor::CursorKind(), 0);
}

// --- Reset and entry --------------------------------------------------------------------------

TEST_F(KeypadEditorTest, ResetEditorClearsTheEditorsState) {
    Start({"abc"});
    // Real typing is used to create an undo record; the rest of the state is set by direct
    // assignment.
    Keys::Type("x");
    Keys::Run();
    ASSERT_EQ(EditUndo::UndoKind, EditUndo::Typing);
    // Each variable gets a value different from the one the reset gives it, so a variable the
    // reset forgets fails its check below.
    KeypadEditor::Gold = true;
    KeypadEditor::LineMode = true;
    KeypadEditor::ShowUpdates = false;
    KeypadEditor::EditorMacro.state = KeypadEditor::MacroLearning;
    KeypadEditor::EditorMacro.length = 9;
    KeypadCommands::TabWidth = 8;
    KeypadCommands::TabFixed = true;
    Strings::Assign(KeypadCommands::SearchString, "find");
    Strings::Assign(KeypadCommands::LineDeleteBuffer, "line");
    KeypadCommands::WordDeleteBreak = true;
    KeypadCommands::CharDeleteBuffer = 'c';
    EditView::ShowPositionFlag = true;
    EditView::ViewScrolled = true;
    EditBuffers::LastBuffer = EditBuffers::EditedBuffer;
    EditBuffers::CascadeCount = 4;
    FunctionKeys::FunctionKeyProcs[0] = [](std::int32_t, bool) {};

    KeypadEditor::ResetEditor();
    EXPECT_FALSE(KeypadEditor::GoldPending());
    EXPECT_FALSE(KeypadEditor::LineMode);
    EXPECT_TRUE(KeypadEditor::ShowUpdates);
    EXPECT_EQ(KeypadEditor::EditorMacro.state, KeypadEditor::MacroIdle);
    // Length 1 is the empty macro, because the length is always one more than the number of keys.
    EXPECT_EQ(KeypadEditor::EditorMacro.length, 1);
    EXPECT_EQ(KeypadCommands::TabWidth, 3);
    EXPECT_FALSE(KeypadCommands::TabFixed);
    EXPECT_EQ(std::string(KeypadCommands::SearchString), "");
    EXPECT_EQ(std::string(KeypadCommands::LineDeleteBuffer), "");
    EXPECT_FALSE(KeypadCommands::WordDeleteBreak);
    EXPECT_EQ(KeypadCommands::CharDeleteBuffer, '\0');
    EXPECT_FALSE(EditView::ShowPositionFlag);
    EXPECT_FALSE(EditView::ViewScrolled);
    EXPECT_EQ(Editor.lineMargin, 1);
    EXPECT_EQ(EditBuffers::LastBuffer, nullptr);
    EXPECT_EQ(EditBuffers::EditedBuffer, nullptr);
    EXPECT_EQ(EditBuffers::ShellBuffer, ShellGlobals::CommandBuffer);
    EXPECT_EQ(ShellGlobals::EditorTerminal, ShellGlobals::ShellTerminal);
    EXPECT_EQ(EditBuffers::CascadeCount, 1);
    EXPECT_EQ(EditUndo::UndoKind, EditUndo::None);
    EXPECT_FALSE(EditUndo::IsOwner(nullptr));
    EXPECT_EQ(FunctionKeys::FunctionKeyProcs[0], nullptr);
}

TEST_F(KeypadEditorTest, EditCommandBufferRunsTheShellsMainProcedure) {
    // The Shell's main procedure is replaced by a lambda without captures, so it reports which
    // buffer was being edited through a static variable.
    static Buffer::Handle editedThen = nullptr;
    const Host::Procedure former = ShellGlobals::ShellMainProc;
    ShellGlobals::ShellMainProc = [] { editedThen = EditBuffers::EditedBuffer; };
    Start({"abc"});
    // This leaves a count pending on purpose. Entering the command buffer must drop it, or it
    // would apply to the first key of the next command.
    Keys::Gold("4");
    Keys::Run();
    const bool result = KeypadEditor::EditCommandBuffer();
    // The former procedure goes back before any check, so a failing check cannot leave the
    // replacement installed.
    ShellGlobals::ShellMainProc = former;
    EXPECT_TRUE(result);
    EXPECT_EQ(editedThen, ShellGlobals::CommandBuffer);
    EXPECT_FALSE(KeypadEditor::GoldPending());
    EXPECT_FALSE(KeypadEditor::CountTyped);
    // Screen row (line count - 2), column 1.
    const auto count = static_cast<std::int32_t>(Edited().size());
    ExpectCursor(Editor.topLine + count - 3, 1);

    char directory[261] = "";
    // The arguments start with values opposite to the expected ones, so the checks pass only if
    // the call writes every one of them.
    char text[32] = "left";
    bool flag1 = true;
    bool flag2 = true;
    std::int32_t number = 7;
    KeypadEditor::GetShellParameters(directory, flag1, text, number, flag2);
    EXPECT_EQ(std::string(directory), std::string(Files::CurrentDirectory));
    EXPECT_FALSE(flag1);
    EXPECT_FALSE(flag2);
    EXPECT_EQ(std::string(text), "");
    EXPECT_EQ(number, 0);
}

} // namespace
