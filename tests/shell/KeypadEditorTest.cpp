// The keypad editor through real key input: window messages posted to the Shell window, read
// by the editor's key reader and dispatched key by key. GOLD and repeat counts, the key tables
// and the keypad remap, the editor macro, and each command family reached through its keys.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>

#include "runtime/Buffer.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "shell/FunctionKeys.h"
#include "shell/KeypadCommands.h"
#include "shell/KeypadEditor.h"
#include "tests/shell/KeypadKeys.h"
#include "tests/shell/ShellFixture.h"
#include "toolkit/Settings.h"
#include "toolkit/TerminalInput.h"

namespace {

using EditBuffers::Editor;
using ShellFixture::Lines;
namespace Keys = KeypadKeys;
namespace In = TerminalInput;

class KeypadEditorTest : public ShellFixture::ShellEditorTest {
  protected:
    void SetUp() override {
        ShellEditorTest::SetUp();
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
        return EditView::MessageShown ? std::string(EditView::MessageText) : std::string();
    }
};

// --- GOLD and repeat counts -------------------------------------------------------------------

TEST_F(KeypadEditorTest, RepeatCountIsShownDigitByDigitAndCancelledByEscape) {
    Start({"abc"});
    Keys::Gold("1");
    Keys::Run();
    EXPECT_EQ(Message(), "Repeat count: 1");
    EXPECT_TRUE(KeypadEditor::GoldPending());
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
    EXPECT_EQ(Message(), "");
}

// A count of more digits than 32 bits hold stops at the largest count.
TEST_F(KeypadEditorTest, RepeatCountSaturates) {
    Start({"abc"});
    Keys::Gold("999999999999");
    Keys::Run();
    EXPECT_EQ(KeypadEditor::RepeatCount, 2147483647);
    EXPECT_EQ(Message(), "Repeat count: 2147483647");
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
        EXPECT_FALSE(KeypadEditor::GoldPending()) << c.what;
        EXPECT_EQ(Editor.cursorLine, 1) << c.what;
        EXPECT_EQ(Editor.cursorColumn, 1) << c.what;
    }
}

TEST_F(KeypadEditorTest, InvalidKeysNameTheirCodeCharacterAndModifiers) {
    Start({"abc"});
    Keys::Type("\x02");
    Keys::Run();
    EXPECT_EQ(Message(), "Invalid key: 2, 2");
    {
        Keys::Hold shift(VK_SHIFT);
        Keys::Type("\x01");
    }
    Keys::Run();
    EXPECT_EQ(Message(), "Invalid key: 2, 1, shift");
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
    Settings::Prefs.multipleWindows = 0;
    Keys::Gold("M");
    Keys::Run();
    EXPECT_EQ(Message(), "Multiple windows: ON.");
    EXPECT_NE(Settings::Prefs.multipleWindows, 0);
    Keys::Gold("m");
    Keys::Run();
    EXPECT_EQ(Message(), "Multiple windows: OFF.");
    EXPECT_EQ(Settings::Prefs.multipleWindows, 0);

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
    Keys::Press(VK_F5);
    Keys::Run();
    EXPECT_EQ(Message(), "Undefined function key.");
    Keys::Gold();
    Keys::Press(VK_F5);
    Keys::Run();
    EXPECT_EQ(Message(), "Undefined function key with GOLD.");

    static std::int32_t count = 0;
    static bool gold = false;
    FunctionKeys::FunctionKeyProcs[In::KeyF1 + 4 - FunctionKeys::FirstKey] = [](std::int32_t n,
                                                                                bool withGold) {
        count = n;
        gold = withGold;
    };
    Keys::Gold("7");
    Keys::Press(VK_F5);
    Keys::Run();
    EXPECT_EQ(count, 7);
    EXPECT_FALSE(gold);
    Keys::Gold("3");
    Keys::Gold();
    Keys::Press(VK_F5);
    Keys::Run();
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(gold);
    // The editor's reset forgets it.
    KeypadEditor::ResetEditor();
    EXPECT_EQ(FunctionKeys::FunctionKeyProcs[In::KeyF1 + 4 - FunctionKeys::FirstKey], nullptr);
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
    Keys::Click(1, 1);
    Keys::Run();
    // In batches, as a user types: the host's event ring holds fewer than 600 events.
    for (int batch = 0; batch < 6; ++batch) {
        Keys::Type(std::string(100, 'k'));
        Keys::Run();
    }
    const KeypadEditor::EditorMacroRec& macro = KeypadEditor::EditorMacro;
    EXPECT_EQ(macro.position, KeypadEditor::MacroKeyLimit + 1);
    for (std::int32_t n = 0; n < KeypadEditor::MacroKeyLimit; ++n) {
        ASSERT_EQ(macro.keys[n].code, In::KeyCharacter) << n;
        ASSERT_EQ(macro.keys[n].ch, 'k') << n;
    }
    Keys::Gold("S");
    Keys::Run();
    EXPECT_EQ(macro.length, KeypadEditor::MacroKeyLimit + 1);
}

// GOLD X while learning is refused, and the whole GOLD sequence (GOLD, its count digits and the
// X) leaves the recording, so that the macro replays what was learned.
TEST_F(KeypadEditorTest, RefusedExecutionLeavesNothingInTheRecording) {
    Start({""});
    Keys::Gold("L");
    Keys::Type("ab");
    Keys::Gold("12");
    Keys::Gold("X");
    Keys::Run();
    EXPECT_EQ(Message(), "Macro execution not allowed in macro definition.  Ignored.");
    const KeypadEditor::EditorMacroRec& macro = KeypadEditor::EditorMacro;
    EXPECT_EQ(macro.position, 3);
    Keys::Gold("X");
    Keys::Run();
    EXPECT_EQ(macro.position, 3);
    Keys::Type("c");
    Keys::Gold("S");
    Keys::Run();
    ASSERT_EQ(macro.length, 6);
    const char expected[] = {'a', 'b', 'c'};
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(macro.keys[n].code, In::KeyCharacter);
        EXPECT_EQ(macro.keys[n].ch, expected[n]);
    }
    EXPECT_EQ(macro.keys[3].code, KeypadEditor::GoldKey);
    EXPECT_EQ(macro.keys[4].ch, 'S');
}

} // namespace
