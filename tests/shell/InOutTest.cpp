// Sequential output and input: the rows the terminal shows after deferred line breaks, the
// lines buffered output leaves in "/Shell/List", the number writers' fields, the routing to the
// Notebook's terminal, and characters, lines and numbers read through the editor's terminal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "shell/EditBuffers.h"
#include "shell/ShellGlobals.h"
#include "tests/shell/KeypadKeys.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/toolkit/GrafWindow.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Alerts.h"
#include "toolkit/InOut.h"
#include "toolkit/LineEdit.h"
#include "toolkit/Notebook.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

using ShellFixture::Lines;
using ShellFixture::Text;

// The blanks at both ends count: the last line of the list after a buffered ClearOutput is
// compared with this text as a whole.
constexpr char Separator[] = " (* ------------------------------------------------------------ *) ";

// Keys the key hook hands to the line editor on polls that read nothing: '\r' is Return,
// '\b' Backspace, '\n' keypad Enter, '\x1c' the left arrow; other characters are typed.
struct ScriptedKeys {
    std::string keys;
    // Index of the next key to hand out. It stops at keys.size(); from then on the hook answers
    // every empty poll with Return.
    std::size_t next = 0;
    // Set when a key was asked for after the script was used up. The tests expect false, which
    // shows that the script's own last key ended the line and not the hook's fallback Return.
    bool overrun = false;
    std::vector<std::uint8_t> seen; // every code the hook was called with
};
ScriptedKeys script;

// Assigning a fresh record resets the position, the overrun flag and the seen codes together, so
// nothing of an earlier case's script is left.
void Script(const std::string& keys) {
    script = ScriptedKeys();
    script.keys = keys;
}

// The parameters are references and carry the key both ways. A call with a real code is only
// recorded; a call with KeyNone is rewritten into the next scripted key. For "ab\bc\r" five such
// calls yield a, b, Backspace, c and Return, which leaves the line "ac".
void ScriptHook(std::uint8_t& code, char& ch, std::uint8_t& modifiers) {
    using namespace TerminalInput;
    // Recorded before the code is changed, so the list holds what the hook was given and not what
    // it gave back.
    script.seen.push_back(code);
    if (code != KeyNone) {
        return;
    }
    // Seen from a poll that read nothing: a line that never ends fails rather than hangs.
    char key = '\r';
    if (script.next < script.keys.size()) {
        key = script.keys[script.next++];
    } else {
        script.overrun = true;
    }
    modifiers = 0;
    ch = key;
    // A character is the default, and '\r' stays one: Return goes back as KeyCharacter, while
    // keypad Enter has a code of its own. The three keys below replace the code and clear the
    // character.
    code = KeyCharacter;
    if (key == '\b') {
        code = KeyBackspace;
        ch = '\0';
    } else if (key == '\n') {
        code = KeyPadEnter;
        ch = '\0';
    } else if (key == '\x1c') {
        code = KeyLeft;
        ch = '\0';
    }
}

// The output state lives in globals of InOut, Notebook and LineEdit, so both SetUp and TearDown
// put it back. A test that needs pixels opens its own terminal with OpenTerminal; the others watch
// the Shell terminal's cursor or the List buffer.
class InOutTest : public ShellFixture::ShellEditorTest {
  protected:
    // The base class comes first because ShellTerminal and ListBuffer are read right after it.
    void SetUp() override {
        ShellEditorTest::SetUp();
        InOut::Init();
        LineEdit::Init();
        term = ShellGlobals::ShellTerminal;
        ANSITerm::DisableCaret(term);
        ANSITerm::ClearScreen(term);
        EditBuffers::EmptyBuffer(ShellGlobals::ListBuffer);
        InOut::Buffered = false;
        InOut::PendingLine[0] = '\0';
        // A break is due at the start, the same state that FlushOutput leaves behind.
        InOut::LineBreakPending = true;
        InOut::ToNotebook = false;
        InOut::BreakProc = nullptr;
        Notebook::Terminal = nullptr;
        LineEdit::KeyHook = LineEdit::NoKeyHook;
        script = ScriptedKeys();
    }
    void TearDown() override {
        InOut::Buffered = false;
        InOut::ToNotebook = false;
        InOut::PendingLine[0] = '\0';
        Notebook::Terminal = nullptr;
        LineEdit::KeyHook = LineEdit::NoKeyHook;
        // Tests may have pointed EditorTerminal at a terminal from OpenTerminal. It goes back to
        // the Shell's before those terminals are disposed of, or it would be left dangling;
        // Notebook::Terminal is cleared above for the same reason.
        ShellGlobals::EditorTerminal = ShellGlobals::ShellTerminal;
        EditBuffers::EmptyBuffer(ShellGlobals::ListBuffer);
        // Terminals go before windows, since each was made on the port of one of the windows
        // closed next.
        for (ANSITerm::TermRec* t : terminals) {
            ANSITerm::DisposeTerminal(t);
        }
        for (Graf::GrafPort* port : windows) {
            Wind::CloseWind(port);
        }
        ShellEditorTest::TearDown();
    }

    Lines List() const { return ShellFixture::LinesOf(ShellGlobals::ListBuffer); }
    // Columns count from 1 and the cursor stands after the last character written, so five
    // characters on a fresh row give 6.
    std::int32_t CursorColumn(ANSITerm::TermRec* t) const {
        std::int32_t line = 0;
        std::int32_t column = 0;
        ANSITerm::GetCursor(t, line, column);
        return column;
    }

    // A visible window of its own with a terminal, for what output shows; closed after the test.
    ANSITerm::TermRec* OpenTerminal(const char* title) {
        Wind::WindowBounds bounds = {40, 40, 440, 240, 22, 12};
        Graf::GrafPort* port = Wind::OpenWind(0, bounds, 8, FromCString(title), true, true, true);
        EXPECT_NE(port, nullptr);
        // What opening the window set off is handled and then dropped here, so that it cannot turn
        // up in a later read of the test.
        TestSupport::PumpUntilIdle();
        Host::CancelEvents();
        ANSITerm::TermRec* t = ANSITerm::NewTerminal(true, port);
        EXPECT_NE(t, nullptr);
        // A caret would count as ink and could differ between two captures of the same text.
        ANSITerm::DisableCaret(t);
        ANSITerm::ClearScreen(t);
        // From here on TearDown owns both; the test must not dispose of them itself.
        windows.push_back(port);
        terminals.push_back(t);
        return t;
    }
    static HWND HwndOf(ANSITerm::TermRec* t) {
        return Host::ToHwnd(Host::WindowHandleOf(t->hostWindow));
    }
    // Counts the pixels that are not white. The callers only ask whether it is above 0, to tell a
    // window with text from a blank one.
    static std::size_t Ink(const TestSupport::Image& image) {
        std::size_t inked = 0;
        for (std::uint32_t pixel : image.pixels) {
            inked += pixel != GrafWindow::White ? 1 : 0;
        }
        return inked;
    }

    // The terminal's pixels, then the pixels of the same terminal cleared and given these rows
    // (counted from the last row up, the last one first) written directly.
    void ExpectBottomRows(ANSITerm::TermRec* t, const Lines& fromBottom, const std::string& what) {
        // Taken first, because the same terminal is cleared and written over to make the picture
        // it is compared with.
        TestSupport::Image shown = TestSupport::CaptureClient(HwndOf(t));
        ANSITerm::ClearScreen(t);
        for (std::size_t n = 0; n < fromBottom.size(); ++n) {
            // With {"second", "first"}, "second" goes on regionBottom and "first" one row above
            // it. The whole client area is compared, so a stray row elsewhere fails too.
            ANSITerm::SetCursor(t, t->regionBottom - static_cast<std::int32_t>(n), 1);
            ANSITerm::WriteTerm(t, Text(fromBottom[n]));
            ANSITerm::FlushTerminal(t);
        }
        TestSupport::Image expected = TestSupport::CaptureClient(HwndOf(t));
        // Two blank pictures would be equal; this makes sure that there was something to compare.
        ASSERT_GT(Ink(expected), 0u) << what;
        EXPECT_TRUE(shown.pixels == expected.pixels) << what;
    }

    // The text a writer produced, read back as the line buffered output makes of it.
    std::string Written(const std::function<void()>& write) {
        EditBuffers::EmptyBuffer(ShellGlobals::ListBuffer);
        InOut::Buffered = true;
        write();
        // The text waits in PendingLine until a line break moves it to the list, so without this
        // call the list would be empty.
        InOut::WriteLn();
        InOut::Buffered = false;
        Lines lines = List();
        // Any other number of lines comes back as a text such as "(2 lines)", which makes the
        // caller's comparison fail with the count in its message.
        return lines.size() == 1 ? lines[0] : "(" + std::to_string(lines.size()) + " lines)";
    }

    ANSITerm::TermRec* term = nullptr;
    std::vector<Graf::GrafPort*> windows;
    std::vector<ANSITerm::TermRec*> terminals;
};

// --- Writing ----------------------------------------------------------------------------------

TEST_F(InOutTest, LineBreaksAreDeferredToTheNextWrite) {
    struct Case {
        const char* name;
        std::function<void()> write;
        // The expected rows from the bottom up, the latest one first.
        Lines fromBottom;
    };
    const Case cases[] = {
        {"text, WriteLn, text: no empty line under the second",
         [] {
             InOut::WriteString("first");
             InOut::WriteLn();
             InOut::WriteString("second");
         },
         {"second", "first"}},
        {"a trailing WriteLn moves nothing yet",
         [] {
             InOut::WriteStringLn("one");
             InOut::WriteStringLn("two");
         },
         {"two", "one"}},
        {"two WriteLn leave one empty line",
         [] {
             InOut::WriteString("a");
             InOut::WriteLn();
             // The second break makes the first one happen, and the "b" after it the second: "a",
             // an empty row, "b".
             InOut::WriteLn();
             InOut::WriteString("b");
         },
         {"b", "", "a"}},
        {"WriteText is the common write",
         [] {
             InOut::WriteText("p");
             InOut::WriteLn();
             InOut::WriteText("q");
         },
         {"q", "p"}},
        {"characters and numbers continue the line",
         [] {
             InOut::WriteChar('x');
             // Width 0 adds no blanks, and WriteBool fills five places, so the row reads "x", "-5"
             // and " TRUE" without a gap of its own.
             InOut::WriteInt(-5, 0);
             InOut::WriteBool(true);
         },
         {"x-5 TRUE"}},
        {"ClearOutput empties the window; the next write starts on the last row",
         [] {
             InOut::WriteStringLn("gone");
             InOut::WriteString("also gone");
             InOut::ClearOutput();
             InOut::WriteString("kept");
         },
         {"kept"}},
    };
    ANSITerm::TermRec* shown = OpenTerminal("Output");
    ShellGlobals::EditorTerminal = shown;
    for (const Case& c : cases) {
        ANSITerm::ClearScreen(shown);
        // The writes of the case before leave the flag as they please; each case has to start with
        // a break due.
        InOut::LineBreakPending = true;
        c.write();
        ExpectBottomRows(shown, c.fromBottom, c.name);
    }
}

TEST_F(InOutTest, BufferedOutputMakesLinesOfTheList) {
    struct Case {
        const char* name;
        bool buffered;
        std::function<void()> write;
        Lines list;
    };
    const Case cases[] = {
        {"text and two WriteLn give the text and an empty line",
         true,
         [] {
             InOut::WriteString("text");
             InOut::WriteLn();
             InOut::WriteLn();
         },
         {"text", ""}},
        {"writes since the last break join in one line",
         true,
         [] {
             InOut::WriteString("ab");
             InOut::WriteChar('c');
             InOut::WriteStringLn("de");
         },
         {"abcde"}},
        {"FlushOutput keeps a pending line and only that",
         true,
         [] {
             InOut::WriteStringLn("one");
             InOut::WriteString("two");
             InOut::FlushOutput();
             // The first flush moved "two" to the list and left nothing pending, so the second
             // adds no empty line.
             InOut::FlushOutput();
         },
         {"one", "two"}},
        {"ClearOutput ends with the separator line",
         true,
         [] {
             InOut::WriteString("x");
             // The pending "x" is kept as a line of its own before the separator is added.
             InOut::ClearOutput();
         },
         {"x", Separator}},
        {"unbuffered output leaves the list alone",
         false,
         [] {
             InOut::WriteStringLn("nothing");
             InOut::ClearOutput();
             InOut::FlushOutput();
         },
         {}},
    };
    for (const Case& c : cases) {
        EditBuffers::EmptyBuffer(ShellGlobals::ListBuffer);
        InOut::Buffered = c.buffered;
        c.write();
        EXPECT_EQ(List(), c.list) << c.name;
        // Holds for the unbuffered case as well: its text must not be collected in PendingLine.
        EXPECT_STREQ(InOut::PendingLine, "") << c.name;
    }
}

TEST_F(InOutTest, WrittenAndLineBreakPendingFollowWritesAndFlushes) {
    // A write sets Written and uses up the pending break; FlushOutput clears Written and makes a
    // break due again; a lone WriteLn already counts as written.
    InOut::WriteString("x");
    EXPECT_TRUE(InOut::Written);
    EXPECT_FALSE(InOut::LineBreakPending);
    InOut::FlushOutput();
    EXPECT_FALSE(InOut::Written);
    EXPECT_TRUE(InOut::LineBreakPending);
    InOut::WriteLn();
    EXPECT_TRUE(InOut::Written);
}

TEST_F(InOutTest, AnOverlongPendingLineIsCutInTheListButWrittenWhole) {
    std::string text;
    for (int n = 0; n < 300; ++n) {
        text += static_cast<char>('a' + n % 26);
    }
    InOut::Buffered = true;
    // 200 characters fit, and of the next 100 only 55 find room, since the list's line ends at
    // 255. The other 45 are dropped there and do not start a second line.
    InOut::WriteString(Text(text.substr(0, 200)));
    InOut::WriteString(Text(text.substr(200)));
    // The terminal's cursor passed every character written, beyond the window's columns.
    EXPECT_EQ(CursorColumn(term), 301);
    InOut::WriteLn();
    EXPECT_EQ(List(), Lines{text.substr(0, 255)});
}

// Reals and integers treat a narrow field differently. 1.234567 with six decimals needs 12 places,
// so width 10 gives ten asterisks and width 15 three leading blanks. Integers, cards and hex
// numbers outgrow their width instead and keep every digit.
TEST_F(InOutTest, NumberWritersFillTheirFields) {
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* text;
    };
    // Times are in seconds: 3661.5 is one hour, one minute and 1.5 seconds. Dates count from the
    // start of 1990, so one day and one hour give 1990/01/02 01:00:00. The engineering form scales
    // 1234.5 to 1.2345 and adds "k".
    const Case cases[] = {
        {"real too wide for its width", [] { InOut::WriteReal(1.234567, 10, 6); }, "**********"},
        {"real right-aligned", [] { InOut::WriteReal(1.234567, 15, 6); }, "   1.234567E+00"},
        {"real exactly fitting", [] { InOut::WriteReal(-2.5, 13, 6); }, "-2.500000E+00"},
        {"int in width 0", [] { InOut::WriteInt(-5, 0); }, "-5"},
        {"int right-aligned", [] { InOut::WriteInt(42, 5); }, "   42"},
        {"int wider than its width", [] { InOut::WriteInt(-2147483647 - 1, 3); }, "-2147483648"},
        {"card wider than its width", [] { InOut::WriteCard(4294967295u, 2); }, "4294967295"},
        {"card right-aligned", [] { InOut::WriteCard(7, 3); }, "  7"},
        {"hex in width 0", [] { InOut::WriteHex(255, 0); }, "FF"},
        {"hex wider than its width", [] { InOut::WriteHex(0xDEADBEEF, 1); }, "DEADBEEF"},
        {"hex right-aligned", [] { InOut::WriteHex(0x1A, 4); }, "  1A"},
        {"bool true", [] { InOut::WriteBool(true); }, " TRUE"},
        {"bool false", [] { InOut::WriteBool(false); }, "FALSE"},
        {"binary", [] { InOut::WriteBin(5, 16); }, "0000000000000101"},
        {"fixed", [] { InOut::WriteFixed(3.14159, 8, 2); }, "    3.14"},
        {"engineering", [] { InOut::WriteEng(1234.5, 12, 10); }, "   1.234500k"},
        {"time of day", [] { InOut::WriteTime(3661.5); }, "01:01:01.500"},
        {"date and time", [] { InOut::WriteDate(86400.0 + 3600.0); }, "1990/01/02 01:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Written(c.write), c.text) << c.name;
    }
}

TEST_F(InOutTest, OutputGoesToTheNotebooksTerminalWhileToNotebook) {
    ANSITerm::TermRec* notebook = OpenTerminal("Notebook");

    // The current port is the Shell window's; writing to the Notebook leaves it so.
    Host::PortRecord* other = ShellGlobals::ShellWindow->hostPort;
    Host::SetPort(other);
    const std::int32_t shellColumn = CursorColumn(term);
    InOut::Buffered = true;
    InOut::ToNotebook = true;
    Notebook::Terminal = notebook;
    InOut::WriteString("noted");
    InOut::WriteInt(12, 4);
    // "noted" takes five columns and 12 in width 4 takes four more, which leaves the cursor in
    // column 10.
    EXPECT_EQ(CursorColumn(notebook), 10);
    EXPECT_EQ(CursorColumn(term), shellColumn);
    Host::PortRecord* after = nullptr;
    Host::GetPort(after);
    EXPECT_EQ(after, other);
    EXPECT_GT(Ink(TestSupport::CaptureClient(HwndOf(notebook))), 0u);

    // A Notebook without terminal shows nothing anywhere, but the lines are still kept.
    Notebook::Terminal = nullptr;
    InOut::WriteLn();
    InOut::WriteStringLn("unseen");
    // Nothing is pending after "unseen" was ended, yet ClearOutput still closes a line: the list
    // gets an empty one before the separator. FlushOutput adds none in that state.
    InOut::ClearOutput();
    EXPECT_EQ(CursorColumn(term), shellColumn);
    EXPECT_EQ(List(), (Lines{"noted  12", "unseen", "", Separator}));

    // Back to the editor's terminal.
    InOut::ToNotebook = false;
    // A Notebook terminal is there again, but ToNotebook alone decides: "shell" moves the Shell
    // terminal's cursor to column 6.
    Notebook::Terminal = notebook;
    InOut::WriteString("shell");
    EXPECT_EQ(CursorColumn(term), 6);
}

// A Shell note is a line of its own in inverse video between the lines around it.
TEST_F(InOutTest, ShellNoteWritesItsTextInverseOnALineOfItsOwn) {
    Alerts::Init();
    ANSITerm::TermRec* shown = OpenTerminal("Shell");
    ANSITerm::TermRec* kept = ShellGlobals::ShellTerminal;
    // The note and the ordinary writes around it must land in the same window, so both globals
    // name the new terminal.
    ShellGlobals::ShellTerminal = shown;
    ShellGlobals::EditorTerminal = shown;
    InOut::Buffered = true;
    InOut::WriteString("before");
    Alerts::ShellNote("note");
    InOut::WriteString("after");
    TestSupport::Image written = TestSupport::CaptureClient(HwndOf(shown));
    // "after" has had no line break yet and is still pending, so it is missing from the list.
    EXPECT_EQ(List(), (Lines{"before", "note"}));

    // The same rows written directly, the note's as a row of inverse text (the line break
    // before it is made in inverse), then all in normal text.
    auto rows = [&](std::int32_t noteMode) {
        ANSITerm::ClearScreen(shown);
        const char* texts[] = {"after", "note", "before"};
        for (std::int32_t n = 0; n < 3; ++n) {
            ANSITerm::SetTextMode(shown, n == 1 ? noteMode : 0);
            ANSITerm::SetCursor(shown, shown->regionBottom - n, 1);
            ANSITerm::EraseLine(shown);
            ANSITerm::WriteTerm(shown, FromCString(texts[n]));
            ANSITerm::FlushTerminal(shown);
        }
        ANSITerm::SetTextMode(shown, 0);
        return TestSupport::CaptureClient(HwndOf(shown));
    };
    TestSupport::Image inverse = rows(1);
    TestSupport::Image plain = rows(0);
    // Put back before the checks: TearDown copies ShellTerminal into EditorTerminal and then
    // disposes of the terminal opened here.
    ShellGlobals::ShellTerminal = kept;
    // If inverse and plain rows looked alike, the comparison below would prove nothing about the
    // note's mode.
    EXPECT_FALSE(inverse.pixels == plain.pixels);
    EXPECT_TRUE(written.pixels == inverse.pixels);
}

// --- Reading ----------------------------------------------------------------------------------

TEST_F(InOutTest, PollCharGivesWhatIsWaitingOrNothing) {
    char ch = '?';
    Host::CancelEvents();
    InOut::PollChar(ch);
    EXPECT_EQ(ch, '\0');

    KeypadKeys::Type("q");
    TestSupport::PumpUntilIdle();
    InOut::PollChar(ch);
    EXPECT_EQ(ch, 'q');

    KeypadKeys::KeypadEnter();
    InOut::PollChar(ch);
    EXPECT_EQ(ch, '\r');

    // A key that is not a character gives 0 and is taken.
    KeypadKeys::Press(VK_LEFT, true);
    InOut::PollChar(ch);
    EXPECT_EQ(ch, '\0');
    InOut::PollChar(ch);
    EXPECT_EQ(ch, '\0');

    // An update event that the terminal does not take itself calls the break procedure.
    ShellGlobals::EditorTerminal = OpenTerminal("No update procedure");
    // Static, so that the lambda can count without a capture; set to 0 separately because a static
    // keeps its value when the test is repeated.
    static int breaks = 0;
    breaks = 0;
    InOut::BreakProc = [] { ++breaks; };
    TerminalInput::EventWindow = nullptr;
    TerminalInput::LastCode = TerminalInput::KeyUpdate;
    TerminalInput::LastChar = '\0';
    // Makes the next poll read the update event put together in LastCode and LastChar above,
    // without a real paint of the window.
    ANSITerm::PushBackKey(ShellGlobals::EditorTerminal);
    InOut::PollChar(ch);
    EXPECT_EQ(ch, '\0');
    EXPECT_EQ(breaks, 1);
}

TEST_F(InOutTest, ReadCharSkipsOtherKeysAndTakesKeypadEnterAsReturn) {
    char ch = '?';
    // Unlike PollChar, which reports such a key as 0, ReadChar passes over the arrow and goes on
    // to the next character.
    KeypadKeys::Press(VK_LEFT, true);
    KeypadKeys::KeypadEnter();
    KeypadKeys::Type("z");
    TestSupport::PumpUntilIdle();
    InOut::ReadChar(ch);
    EXPECT_EQ(ch, '\r');
    InOut::ReadChar(ch);
    EXPECT_EQ(ch, 'z');
}

TEST_F(InOutTest, ReadEchoCharEchoesCharactersButNotReturn) {
    InOut::Buffered = true;
    KeypadKeys::Type("ok\r");
    TestSupport::PumpUntilIdle();
    InOut::WaitReturn();
    // Reading stopped at Return, whose '\r' was not echoed; an echoed one would show up in the
    // pending line.
    EXPECT_STREQ(InOut::PendingLine, "ok");
}

TEST_F(InOutTest, ReadStringEditsALineThroughTheKeyHook) {
    struct Case {
        const char* name;
        std::string keys;
        std::string line;
        std::uint8_t endCode;
        std::int32_t cursor; // where the line editor's cursor stayed
    };
    // In the last case the literal is split because "\x1cb" would be read as a single escape. The
    // arrow moves the cursor from 1 back to 0, "b" goes in before "a", and the cursor ends at 1.
    const Case cases[] = {
        {"typed and ended by Return", "abc\r", "abc", TerminalInput::KeyCharacter, 3},
        {"Backspace removes the last character", "ab\bc\r", "ac", TerminalInput::KeyCharacter, 2},
        {"Backspace on an empty line does nothing", "\b\bx\r", "x", TerminalInput::KeyCharacter, 1},
        {"keypad Enter ends the line", "12\n", "12", TerminalInput::KeyPadEnter, 2},
        {"the left arrow moves the cursor; typing inserts there",
         "a\x1c"
         "b\r",
         "ba", TerminalInput::KeyCharacter, 1},
    };
    LineEdit::KeyHook = ScriptHook;
    for (const Case& c : cases) {
        Script(c.keys);
        ANSITerm::SetCursor(term, 2, 5);
        // The old content is no default answer: it shows up in none of the expected lines.
        char line[100] = "old text";
        InOut::ReadString(line);
        EXPECT_FALSE(script.overrun) << c.name;
        EXPECT_EQ(std::string(line), c.line) << c.name;
        EXPECT_EQ(LineEdit::LastCode, c.endCode) << c.name;
        // The line is shown where the terminal's cursor stood.
        EXPECT_EQ(CursorColumn(term), 5 + c.cursor) << c.name;
    }
}

TEST_F(InOutTest, ReadStringDropsWaitingKeysAndKeepsToTheArray) {
    // Were these keys not dropped, the line would begin with "typ" instead of "abc".
    KeypadKeys::Type("typed before");
    TestSupport::PumpUntilIdle();
    LineEdit::KeyHook = ScriptHook;
    Script("abcdef\r");
    char line[4] = "";
    InOut::ReadString(line);
    EXPECT_FALSE(script.overrun);
    // Compares three characters by length and so asks nothing of the fourth.
    EXPECT_EQ(std::string(line, 3), "abc");
    // The hook saw the polls that read nothing, and each key it gave back.
    ASSERT_FALSE(script.seen.empty());
    // The very first call came from a poll that read nothing, so no key typed earlier got through
    // to the editor.
    EXPECT_EQ(script.seen.front(), TerminalInput::KeyNone);
}

TEST_F(InOutTest, ReadingANumberSetsDoneOnlyForANumberFollowedByText) {
    // Each reader gives its scanner's result; `value` receives what it read.
    std::string value;
    auto readInt = [&value] {
        std::int32_t i = 0;
        std::int32_t result = InOut::ReadInt(i);
        value = std::to_string(i);
        return result;
    };
    auto readHex = [&value] {
        std::uint32_t c = 0;
        std::int32_t result = InOut::ReadHex(c);
        value = std::to_string(c);
        return result;
    };
    auto readReal = [&value] {
        float r = 0.0f;
        std::int32_t result = InOut::ReadReal(r);
        value = std::to_string(r);
        return result;
    };
    struct Case {
        std::string keys;
        std::function<std::int32_t()> read;
        std::int32_t result;
        std::string value;
        bool done;
    };
    // A result of -1 means that the scanner took the text. Otherwise it is the place where it
    // stopped, counted from 0: 1 for the "G" in "1G", 3 for the "x" in "2.5x". A too large integer
    // is held at 2147483647, and "k" multiplies a real by 1000.
    const Case cases[] = {
        {"42\r", readInt, -1, "42", false},
        {"-17\r", readInt, -1, "-17", false},
        // The integer scanner succeeds once digits were read, whatever follows.
        {"42x\r", readInt, -1, "42", false},
        {"9999999999\r", readInt, 9, "2147483647", true},
        {"1A\r", readHex, -1, "26", false},
        {"1G\r", readHex, 1, "1", true},
        {"1.5k\r", readReal, -1, "1500.000000", false},
        {"2.5x\r", readReal, 3, "2.500000", true},
    };
    LineEdit::KeyHook = ScriptHook;
    for (const Case& c : cases) {
        Script(c.keys);
        // Starts as the opposite of what is expected, so a reader that leaves Done alone fails.
        InOut::Done = !c.done;
        EXPECT_EQ(c.read(), c.result) << c.keys;
        EXPECT_EQ(value, c.value) << c.keys;
        EXPECT_EQ(InOut::Done, c.done) << c.keys;
    }
    // Text that does not begin with a number.
    Script("x\r");
    InOut::Done = true;
    EXPECT_EQ(readInt(), 0);
    EXPECT_FALSE(InOut::Done);
}

TEST_F(InOutTest, ReadingWithoutEditorTerminalReturnsAtOnce) {
    ShellGlobals::EditorTerminal = nullptr;
    char ch = '?';
    InOut::ReadChar(ch);
    EXPECT_EQ(ch, '\0');
    InOut::WaitReturn();
    char line[10] = "left";
    // The array is emptied even though nothing can be read; "left" must not pass for an answer.
    InOut::ReadString(line);
    EXPECT_STREQ(line, "");
}

} // namespace
