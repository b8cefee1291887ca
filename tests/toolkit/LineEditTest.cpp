// The line input editor: keys typed into the editor terminal's window and read back from the
// line, the terminal's cursor and cells; the history ring; the Edit menu's cut, copy and paste
// with the paste buffer and the clipboard; the graphics field's highlight, caret, blinking,
// mouse placement and double click, read back from the port's pixels.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/HostEvents.h"
#include "host/HostMenus.h"
#include "host/HostSystem.h"
#include "host/MenuState.h"
#include "runtime/Buffer.h"
#include "runtime/Clock.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/KeypadCommands.h"
#include "shell/ShellGlobals.h"
#include "tests/support/ClipboardOwner.h"
#include "tests/support/TestSupport.h"
#include "tests/toolkit/GrafWindow.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Graf.h"
#include "toolkit/LineEdit.h"
#include "toolkit/Menus.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

using namespace TerminalInput;

// Keys that arrive as raw key events; every other character is typed (WM_CHAR).
constexpr char Left = '\x81';
constexpr char Right = '\x82';
constexpr char Up = '\x83';
constexpr char Down = '\x84';
constexpr char Delete = '\x85';
constexpr char F5 = '\x86';
// Character 8 arrives from the keyboard as Backspace; the key hook makes this one Ctrl+H.
constexpr char CtrlH = '\x87';
// A std::string rather than a literal, so that "x" + Ret joins texts; adding two literals would
// not compile.
const std::string Ret = "\r";

// Puts the keys into the window's queue. The tests call this before they start an edit, so the
// keys wait there until the editor polls for them.
void Type(HWND hwnd, const std::string& keys) {
    for (char c : keys) {
        UINT key = 0;
        // Plain char may be signed, in which case '\x81' would be negative and match none of the
        // labels below.
        switch (static_cast<unsigned char>(c)) {
        case 0x81:
            key = VK_LEFT;
            break;
        case 0x82:
            key = VK_RIGHT;
            break;
        case 0x83:
            key = VK_UP;
            break;
        case 0x84:
            key = VK_DOWN;
            break;
        case 0x85:
            key = VK_DELETE;
            break;
        case 0x86:
            key = VK_F5;
            break;
        default:
            // Everything else goes in as a typed character, CtrlH included, which the hook changes
            // later. The continue skips the key-down and key-up that follow the switch.
            TestSupport::SendChar(hwnd, c);
            continue;
        }
        // Windows marks the arrow keys and Delete of the separate key block as extended, which
        // tells them from the numeric keypad's keys. Function keys carry no such mark.
        const bool extended = key != VK_F5;
        TestSupport::SendKeyDown(hwnd, key, extended);
        TestSupport::SendKeyUp(hwnd, key, extended);
    }
}

// What the key hook saw. On polls that read nothing it runs the test's next step; once the
// steps are used up, a line that never ends is ended with Return and counts as an overrun.
struct HookState {
    // Plain function pointers, so a step can be a lambda without captures. Whatever a step needs
    // from its test has to be reached through static variables.
    std::vector<void (*)()> steps;
    std::size_t next = 0;
    // Polls in a row that read nothing after the steps ran out. Any key sets it back to 0.
    int idle = 0;
    bool overrun = false;
    std::vector<std::uint8_t> codes;       // every key code seen
    std::vector<std::string> linesBefore;  // the line as each key found it
    std::vector<std::uint32_t> clickTimes; // given to the clicks in turn, when not empty
    std::size_t clicks = 0;
};
// Global because the editor's hook is a plain function without a context argument. Each test, and
// each case in a table, assigns a fresh HookState.
HookState hook;

// Runs on each poll of the editor. The code and the character come in by reference, so the hook
// can change a key or supply one before the editor acts on it.
void Hook(std::uint8_t& code, char& ch, std::uint8_t&) {
    if (code != KeyNone) {
        hook.idle = 0;
        hook.codes.push_back(code);
        // Taken before the editor handles the key, so entry n shows the effect of the n keys
        // before it.
        hook.linesBefore.emplace_back(LineEdit::Line);
        if (code == KeyCharacter && ch == CtrlH) {
            ch = '\x08';
        }
        // Replaces the time of the real event, so that the gap between two clicks is set by the
        // test and not by how fast the machine runs.
        if ((code == KeyMouse || code == KeyDoubleMouse) && hook.clicks < hook.clickTimes.size()) {
            TerminalInput::HostEvent.when = hook.clickTimes[hook.clicks++];
        }
        return;
    }
    // One step for each empty poll. Keys posted by a step are therefore read and handled before
    // the next step runs, which lets a capture see their effect.
    if (hook.next < hook.steps.size()) {
        hook.steps[hook.next++]();
        return;
    }
    // On the 41st empty poll a Return is made up, so an edit that lost its ending key fails
    // through overrun instead of hanging the test run.
    if (++hook.idle > 40) {
        hook.overrun = true;
        code = KeyCharacter;
        ch = '\r';
    }
}

class LineEditTest : public testing::Test {
  protected:
    void SetUp() override {
        Wind::Init();
        LineEdit::Init();
        GrafWindow::EnsureShellDirectory();
        ASSERT_TRUE(ANSITerm::StartUp());
        Wind::WindowBounds bounds = {20, 20, 420, 160, 22, 12};
        port = Wind::OpenWind(0, bounds, 8, "LineEdit", true, true, true);
        ASSERT_NE(port, nullptr);
        hwnd = GrafWindow::HwndOf(port);
        term = ANSITerm::NewTerminal(true, port);
        ASSERT_NE(term, nullptr);
        // ExpectShows compares whole windows pixel by pixel, so the terminal's own caret is kept
        // out of the picture.
        ANSITerm::DisableCaret(term);
        savedEditor = ShellGlobals::EditorTerminal;
        // The editor terminal is a global, so the old one is saved first and put back in TearDown.
        ShellGlobals::EditorTerminal = term;
        // Opening the window leaves events behind. They are dropped before the screen is cleared
        // and before the hook is installed, so none of them is counted as a key.
        Settle();
        ANSITerm::ClearScreen(term);
        LineEdit::KeyHook = Hook;
        LineEdit::InsertMode = true;
        LineEdit::FieldWidth = 79;
        LineEdit::PendingEdit = 0;
        // The history outlives a single edit, so lines from an earlier test could otherwise be
        // recalled here.
        for (auto& line : LineEdit::History) {
            line[0] = '\0';
        }
        LineEdit::HistoryIndex = 0;
        hook = HookState();
    }
    void TearDown() override {
        // Taken out before the queue is drained. Settle still reads through the terminal, so it
        // has to run before the terminal is disposed, and the terminal goes before the window it
        // belongs to.
        LineEdit::KeyHook = LineEdit::NoKeyHook;
        LineEdit::InsertMode = true;
        LineEdit::FieldWidth = 79;
        LineEdit::PendingEdit = 0;
        Settle();
        ShellGlobals::EditorTerminal = savedEditor;
        ANSITerm::DisposeTerminal(term);
        Wind::CloseWind(port);
        // Null unless the graphics fixture opened its second window; that window is closed here
        // and not in the derived TearDown.
        if (graphics != nullptr) {
            Wind::CloseWind(graphics);
        }
        TestSupport::PumpUntilIdle();
        Host::CancelEvents();
    }
    // Every event waiting read and dropped, update events included.
    void Settle() {
        TestSupport::PumpUntilIdle();
        std::uint8_t code = 0;
        char ch = '\0';
        std::uint8_t modifiers = 0;
        // The loop's work is done in its condition. The limit of 100 keeps it finite should events
        // keep arriving.
        for (int i = 0; i < 100 && ANSITerm::ReadKey(term, code, ch, modifiers); ++i) {
        }
        Host::CancelEvents();
        // A key that ends an edit is handed back to be read again. Left in place it would be the
        // first key of the next edit.
        TerminalInput::PushedBack = false;
    }
    std::int32_t TerminalColumn() const {
        std::int32_t line = 0;
        std::int32_t column = 0;
        ANSITerm::GetCursor(term, line, column);
        return column;
    }
    // The window's pixels against the same terminal cleared and given the text at that cell.
    void ExpectShows(std::int32_t line, std::int32_t column, const std::string& text,
                     const std::string& what) {
        // The field is captured first, because the expected picture is then drawn into the same
        // window and overwrites it. After this call the edited text is gone from the screen, so
        // cursor checks belong before it.
        TestSupport::Image shown = TestSupport::CaptureClient(hwnd);
        ANSITerm::ClearScreen(term);
        ANSITerm::SetCursor(term, line, column);
        ANSITerm::WriteTerm(term, FromCString(text.c_str()));
        ANSITerm::FlushTerminal(term);
        TestSupport::Image expected = TestSupport::CaptureClient(hwnd);
        EXPECT_TRUE(shown.pixels == expected.pixels)
            << what << ": the field should show \"" << text << "\"";
    }
    // Edits a copy of start in an array of `size` characters.
    std::string Read(const std::string& start, bool selected, std::int32_t size = 64) {
        // Filled with zeros, and strncpy copies at most size - 1 characters, so the text is
        // terminated even when start is too long.
        std::vector<char> s(static_cast<std::size_t>(size), '\0');
        std::strncpy(s.data(), start.c_str(), s.size() - 1);
        // The view's bound is one less than the array's size, which leaves room for the
        // terminator: with a size of 4 the line can hold three characters.
        CharArray view(s.data(), size - 1);
        if (selected) {
            LineEdit::ReadLine(view);
        } else {
            LineEdit::ReadTerminalLine(view);
        }
        return std::string(s.data(), strnlen(s.data(), s.size()));
    }

    Graf::GrafPort* port = nullptr;
    Graf::GrafPort* graphics = nullptr;
    HWND hwnd = nullptr;
    ANSITerm::TermRec* term = nullptr;
    ANSITerm::TermRec* savedEditor = nullptr;
};

// --- Keys
// -----------------------------------------------------------------------------------------

TEST_F(LineEditTest, KeysEditTheLine) {
    struct Case {
        const char* name;
        const char* start;
        bool selected; // ReadLine: the starting text selected
        // All keys of the case, queued before the edit starts. All but the TAB case end with
        // Return.
        std::string keys;
        const char* line;
        std::int32_t cursor;
    };
    const std::string ctrlA = "\x01", ctrlD = "\x04", ctrlE = "\x05", ctrlF = "\x06";
    // Built from the marker character, since a real character 8 would arrive as Backspace. Hook
    // turns it into Ctrl+H.
    const std::string ctrlH(1, CtrlH), ctrlJ = "\x0a", ctrlU = "\x15", ctrlW = "\x17";
    const std::string ctrlZ = "\x1a", esc = "\x1b";
    // In the overwrite case two Left keys put the cursor before "c". Ctrl+A switches the mode, X
    // and Y replace "c" and "d", and Z finds nothing to replace and is appended, giving "abXYZ".
    // The second Ctrl+A switches back, since the mode lasts beyond the edit.
    const Case cases[] = {
        {"a letter replaces the selected text", "abc", true, "x" + Ret, "x", 1},
        {"KeyLeft ends the selection at the start", "abc", true, Left + ("x" + Ret), "xabc", 1},
        {"KeyRight ends the selection at the end", "abc", true, Right + ("x" + Ret), "abcx", 4},
        {"unselected, typing appends", "abc", false, "x" + Ret, "abcx", 4},
        {"Ctrl+Z shows the starting text again", "start", true,
         "xy" + std::string(1, Left) + "\b" + ctrlZ + Ret, "start", 5},
        {"Ctrl+J deletes the word left of the cursor and the blanks after it", "one two  ", false,
         ctrlJ + Ret, "one ", 4},
        {"Ctrl+J twice", "one two  ", false, ctrlJ + ctrlJ + Ret, "", 0},
        {"Ctrl+U deletes everything left of the cursor", "hello world", false,
         std::string(5, Left) + ctrlU + Ret, "world", 0},
        {"ESC does the same", "hello world", false, std::string(5, Left) + esc + Ret, "world", 0},
        {"Ctrl+H, Ctrl+F, Ctrl+D and Ctrl+E move the cursor", "abcd", false,
         ctrlH + ctrlF + ctrlF + ctrlD + "x" + ctrlE + "y" + Ret, "axbcdy", 6},
        {"Ctrl+W puts the cursor at the end", "abc", false, Left + (Left + ctrlW) + "x" + Ret,
         "abcx", 4},
        {"a control character ends the selection", "abc", true, ctrlF + "x" + Ret, "abcx", 4},
        {"overwrite mode replaces, and appends at the end", "abcd", false,
         Left + (Left + ctrlA) + "XYZ" + ctrlA + Ret, "abXYZ", 5},
        {"Backspace clears a selected text", "abc", true, "\b" + Ret, "", 0},
        {"Delete clears a selected text", "abc", true, Delete + Ret, "", 0},
        {"Backspace deletes left of the cursor", "abc", false, Left + std::string("\b") + Ret, "ac",
         1},
        {"Delete deletes at the cursor", "abc", false, Left + (Left + std::string(1, Delete)) + Ret,
         "ac", 1},
        {"Delete at the end does nothing", "abc", false, Delete + Ret, "abc", 3},
        {"cursor keys stop at the line's ends", "ab", false,
         std::string(4, Left) + "<" + std::string(4, Right) + ">" + Ret, "<ab>", 4},
        {"TAB ends the line", "ab", false, "c\t", "abc", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ANSITerm::ClearScreen(term);
        ANSITerm::SetCursor(term, 2, 3);
        hook = HookState();
        Type(hwnd, c.keys);
        EXPECT_EQ(Read(c.start, c.selected), c.line);
        EXPECT_FALSE(hook.overrun);
        // The field begins at column 3, so taking 3 off gives the cursor's place in the line. It
        // is read before ExpectShows moves the cursor.
        EXPECT_EQ(TerminalColumn() - 3, c.cursor);
        EXPECT_TRUE(LineEdit::InsertMode);
        EXPECT_FALSE(LineEdit::Selected);
        EXPECT_FALSE(LineEdit::Editing);
        ExpectShows(2, 3, c.line, c.name);
    }
}

TEST_F(LineEditTest, ACharacterBeyondTheArrayIsRefused) {
    // The array has room for three characters and a terminator: a, b and c are taken, d, e and f
    // are refused, and Return still ends the line.
    Type(hwnd, "abcdef" + Ret);
    EXPECT_EQ(Read("", false, 4), "abc");
    EXPECT_FALSE(hook.overrun);
}

TEST_F(LineEditTest, AFunctionKeyEndsTheLineAndIsReadAgain) {
    Type(hwnd, "ab" + std::string(1, F5));
    EXPECT_EQ(Read("", false), "ab");
    EXPECT_FALSE(hook.overrun);
    // The function key codes follow one another, so F5 is four after F1. The same code must come
    // out of the next ReadKey, so that the caller can act on the key that ended the line.
    EXPECT_EQ(LineEdit::LastCode, KeyF1 + 4);
    std::uint8_t code = 0;
    char ch = '\0';
    std::uint8_t modifiers = 0;
    ANSITerm::ReadKey(term, code, ch, modifiers);
    EXPECT_EQ(code, KeyF1 + 4);
}

TEST_F(LineEditTest, APromptAnswerKeepsItsTextOnBackspaceAndIsLeftByAClick) {
    char answer[32] = "ab";
    // Had the text been selected, Backspace would have cleared all of it. Here it takes the last
    // letter alone, which leaves "a".
    Type(hwnd, "\b" + Ret);
    LineEdit::EditPromptAnswer(answer);
    EXPECT_STREQ(answer, "a");
    EXPECT_FALSE(hook.overrun);

    // The click ends the edit before the key hook sees it; the answer stays.
    hook = HookState();
    Type(hwnd, "xyz");
    TestSupport::SendMouseDown(hwnd, 30, 30);
    TestSupport::SendMouseUp(hwnd, 30, 30);
    LineEdit::EditPromptAnswer(answer);
    // The three typed letters are dropped: an edit left by a click does not write its line back,
    // so the answer from the first edit remains.
    EXPECT_STREQ(answer, "a");
    EXPECT_EQ(LineEdit::LastCode, KeyMouse);
    EXPECT_EQ(std::count(hook.codes.begin(), hook.codes.end(), KeyMouse), 0);
    EXPECT_FALSE(LineEdit::Editing);
    // The click was handed back and its mouse-up is still waiting, so both are cleared away.
    Settle();
}

// --- The terminal field -------------------------------------------------------------------------

TEST_F(LineEditTest, TheTerminalFieldKeepsToItsColumns) {
    struct Case {
        std::int32_t width;
        const char* start;
        std::string keys;
        const char* line;
        std::string cells;   // from the field's first column; '#' stands just behind the field
        std::int32_t column; // of the terminal cursor within the field
    };
    const std::string home(1, CtrlH), toEnd = "\x17", clear = "\x15";
    // With 5 columns and "abcdefg" the first four show "abcd" and the fifth shows the last
    // character, "g", with the cursor on it. After three Left keys the cursor stands before "e",
    // and the fifth column shows that letter. A width of 0 shows nothing, yet the line is still
    // edited.
    const Case cases[] = {
        {5, "abcdefg", Ret, "abcdefg", "abcdg#", 4},
        {5, "", "abcd" + Ret, "abcd", "abcd #", 4},
        {5, "", "abcdef" + Ret, "abcdef", "abcdf#", 4},
        {5, "abcdef", "\b" + Ret, "abcde", "abcde#", 4},
        {5, "abcdef", "\b\b" + Ret, "abcd", "abcd #", 4},
        {5, "abcdefg", std::string(3, Left) + Ret, "abcdefg", "abcde#", 4},
        {5, "abcdefg", home + Ret, "abcdefg", "abcde#", 0},
        {5, "abcdefg", home + toEnd + Ret, "abcdefg", "abcdg#", 4},
        {5, "abcdefg", clear + Ret, "", "     #", 0},
        {5, "abcdefg", home + "x" + Ret, "xabcdefg", "xabcd#", 1},
        {2, "abc", Ret, "abc", "ac#", 1},
        {1, "abc", Ret, "abc", "c#", 0},
        {1, "abc", home + Ret, "abc", "a#", 0},
        {0, "abc", "x" + Ret, "abcx", "#", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.start << " -> " << c.line);
        ANSITerm::ClearScreen(term);
        // The mark goes into the column right behind the field before the edit starts. If the
        // editor writes or erases one column too far, the mark is damaged and the comparison
        // fails.
        ANSITerm::SetCursor(term, 3, 4 + c.width);
        ANSITerm::WriteTerm(term, "#");
        ANSITerm::FlushTerminal(term);
        ANSITerm::SetCursor(term, 3, 4);
        LineEdit::FieldWidth = c.width;
        hook = HookState();
        Type(hwnd, c.keys);
        EXPECT_EQ(Read(c.start, false), c.line);
        EXPECT_FALSE(hook.overrun);
        EXPECT_EQ(TerminalColumn() - 4, c.column);
        ExpectShows(3, 4, c.cells, c.line);
    }
}

// --- History ------------------------------------------------------------------------------------

TEST_F(LineEditTest, FinishedLinesAreRecalledNewestFirst) {
    for (const char* line : {"one", "two", "three"}) {
        Type(hwnd, line + Ret);
        EXPECT_EQ(Read("", false), line);
    }
    hook = HookState();
    Type(hwnd, std::string(4, Up) + Ret);
    EXPECT_EQ(Read("", false), "");
    // Each entry is the line as a key found it: the first Up sees the empty line, the next three
    // see "three", "two" and "one", and Return sees the slot the fourth Up reached, which is
    // empty.
    EXPECT_EQ(hook.linesBefore, (std::vector<std::string>{"", "three", "two", "one", ""}));

    // The running edit's slot keeps what was typed while the user browses: "new" goes into
    // the slot of "one", where the edit began, and comes back there.
    hook = HookState();
    Type(hwnd, "new" + std::string(1, Up) + Up + Down + Down + Ret);
    EXPECT_EQ(Read("", false), "new");
    // The first Up still finds "new". The second Up and both Down keys find empty slots, and
    // Return finds "new" again after the second Down has come back to where the edit began.
    EXPECT_EQ(hook.linesBefore,
              (std::vector<std::string>{"", "n", "ne", "new", "", "", "", "new"}));
    EXPECT_FALSE(hook.overrun);
}

// A recalled line longer than the array is cut to it.
TEST_F(LineEditTest, ARecalledLineIsCutToTheArray) {
    Type(hwnd, "abcdefgh" + Ret);
    EXPECT_EQ(Read("", false), "abcdefgh");
    // The slot holds eight characters, but the array passed now has room for three and a
    // terminator.
    Type(hwnd, Up + Ret);
    EXPECT_EQ(Read("", false, 4), "abc");
    EXPECT_FALSE(hook.overrun);
}

// --- The Edit menu
// --------------------------------------------------------------------------------

class LineEditMenuTest : public LineEditTest {
  protected:
    void SetUp() override {
        LineEditTest::SetUp();
        // The menus are thrown away and built anew, so that the Edit menu is defined by this test
        // and not left over from another one.
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        Menus::DefineEditMenu();
        ASSERT_NE(Menus::EditMenu, 0);
    }
    void TearDown() override {
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        if (Host::AccelTable != nullptr) {
            DestroyAcceleratorTable(Host::AccelTable);
            // Cleared after the table is destroyed, so that later code cannot use or destroy the
            // old handle again.
            Host::AccelTable = nullptr;
        }
        Buffer::Handle paste = Buffer::Find(KeypadCommands::PasteBufferName);
        Buffer::Delete(paste);
        LineEditTest::TearDown();
    }
    // The item chosen in the menu bar: the command Windows sends for it.
    static void Choose(std::int32_t item) {
        // Items are numbered from 1 in the menu tables, while GetMenuItemID counts positions from
        // 0.
        UINT id = GetMenuItemID(Menus::MenuTable[Menus::EditMenu].hostMenu->popup, item - 1);
        // Posted, not sent: the command lines up behind the keys typed before it and ahead of
        // those typed after it, so it reaches the editor in the middle of the edit.
        PostMessageA(TestSupport::Frame(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    // The paste buffer's lines joined by "|"; "(none)" without it, "(no line)" when empty.
    static std::string PasteLines() {
        Buffer::Handle paste = Buffer::Find(KeypadCommands::PasteBufferName);
        if (paste == nullptr) {
            return "(none)";
        }
        if (TextLines::LineCount(paste) == 0) {
            return "(no line)";
        }
        std::string lines;
        // Lines are numbered from 1. The array is cleared for each line and is longer than the
        // bound of its view, so a terminator remains after the longest line.
        for (std::int32_t n = 1; n <= TextLines::LineCount(paste); ++n) {
            char line[257] = {};
            TextLines::GetLine(paste, n, CharArray(line, 255));
            lines += (n > 1 ? "|" : "") + std::string(line);
        }
        return lines;
    }
};

TEST_F(LineEditMenuTest, CutCopyAndPasteWorkOnTheLineWhileItIsEdited) {
    // Positions in the Edit menu, counted from 1 as Choose expects them.
    constexpr std::int32_t Cut = 3, Copy = 4, Paste = 5;
    struct Case {
        const char* name;
        const char* paste; // the paste buffer's one line before; NULL: no paste buffer
        const char* clip;  // the clipboard's text before, put there by another program; NULL: none
        const char* start;
        bool selected;
        std::string before; // keys before the command
        std::int32_t item;
        std::string after;
        // Limits the line to size - 1 characters, which the last two cases depend on.
        std::int32_t size; // of the edited array
        const char* line;
        const char* pasteAfter;
        const char* clipboard;
    };
    // Paste reads the clipboard into the paste buffer first: what another program copied pastes.
    const Case cases[] = {
        {"copy takes the selected text", "old", "before", "copied", true, "", Copy, Ret, 64,
         "copied", "copied", "copied"},
        {"copy without a selection changes nothing", "old", "before", "text", false, "", Copy, Ret,
         64, "text", "old", "before"},
        {"cut takes the selected text and deletes it", "old", "before", "gone", true, "", Cut,
         "x" + Ret, 64, "x", "gone", "gone"},
        {"cut without a selection changes nothing", "old", "before", "kept", false, "", Cut, Ret,
         64, "kept", "old", "before"},
        {"paste replaces the selected text by the clipboard's", "stale", "pasted", "old", true, "",
         Paste, Ret, 64, "pasted", "pasted", "pasted"},
        {"paste inserts at the cursor and goes to the end", nullptr, "XY", "ab", false,
         std::string(1, Left), Paste, "!" + Ret, 64, "aXYb!", "XY", "XY"},
        {"paste takes the clipboard's first line", nullptr, "one\r\ntwo", "ab", true, "", Paste,
         Ret, 64, "one", "one|two", "one\r\ntwo"},
        {"paste without text on the clipboard does nothing", "stale", nullptr, "ab", true, "",
         Paste, "c" + Ret, 64, "c", "(no line)", ""},
        {"an inserted paste is cut to the array", nullptr, "123456789", "ab", false, "", Paste,
         "\b" + Ret, 6, "ab12", "123456789", "123456789"},
        {"a pasted replacement is cut to the array", nullptr, "123456789", "xy", true, "", Paste,
         Ret, 4, "123", "123456789", "123456789"},
    };
    // Plays the part of another program, so the clipboard's content does not come from the editor
    // itself.
    TestSupport::ClipboardOwner other;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer::Handle paste = Buffer::Find(KeypadCommands::PasteBufferName);
        // Removes what the case before left, so that a case without a paste line really starts
        // without the buffer.
        Buffer::Delete(paste);
        if (c.paste != nullptr) {
            paste = Buffer::Create(KeypadCommands::PasteBufferName, Buffer::Text);
            TextLines::AppendLine(paste, FromCString(c.paste));
        }
        if (c.clip != nullptr) {
            // Text on the Windows clipboard ends with a zero character, which has to be added as
            // part of the string.
            ASSERT_TRUE(other.PutText(std::string(c.clip) + '\0'));
        } else {
            ASSERT_TRUE(other.Empty());
        }
        hook = HookState();
        Type(hwnd, c.before);
        Choose(c.item);
        Type(hwnd, c.after);
        EXPECT_EQ(Read(c.start, c.selected, c.size), c.line);
        EXPECT_FALSE(hook.overrun);
        // A menu command leaves its request here for the running edit. Zero means that the edit
        // has picked it up and nothing is left for the next one.
        EXPECT_EQ(LineEdit::PendingEdit, 0);
        EXPECT_EQ(PasteLines(), c.pasteAfter);
        EXPECT_EQ(other.Text(), c.clipboard);
    }
    // Outside an edit the commands leave the line editor alone.
    Menus::DoMenuCommand(Menus::EditMenu, Copy);
    EXPECT_EQ(LineEdit::PendingEdit, 0);
}

// --- The graphics field
// -----------------------------------------------------------------------------

// A field in a window of its own, 130 x 66 pixels with the default world (128 pixels to a unit
// across, 64 up), on a tick count the test moves, so that the caret blinks when it says.
class LineEditGraphicsTest : public LineEditTest {
  protected:
    // Static because the tick source is a plain function pointer. Time stands still unless a step
    // moves it.
    static inline std::uint32_t ticks = 0;
    static std::uint32_t FakeTicks() { return ticks; }
    // The running test, for the steps below, which are plain functions and have no object of their
    // own. It is set at the end of SetUp and cleared first in TearDown.
    static inline LineEditGraphicsTest* self = nullptr;

    void SetUp() override {
        LineEditTest::SetUp();
        Wind::WindowBounds bounds = {440, 20, 440 + 130, 20 + 66, 22, 12};
        graphics = Wind::OpenWind(0, bounds, 8, "Field", true, true, true);
        ASSERT_NE(graphics, nullptr);
        ghwnd = GrafWindow::HwndOf(graphics);
        Settle();
        Graf::ErasePort(graphics);
        height = Graf::TextHeightWorld(graphics);
        ASSERT_GT(height, 0.1);
        savedTicks = Host::ReadTicks;
        // Starts from the real count, so that time does not jump when the source is exchanged.
        ticks = savedTicks();
        Host::ReadTicks = FakeTicks;
        savedHighlight = Graf::HighlightColor;
        self = this;
    }
    void TearDown() override {
        self = nullptr;
        Graf::HighlightColor = savedHighlight;
        Host::ReadTicks = savedTicks;
        // Started again only after the real tick source is back in place.
        Clock::Start();
        LineEditTest::TearDown();
    }
    std::string Edit(const std::string& start, std::int32_t maxLen = 63) {
        char s[64] = {};
        std::strncpy(s, start.c_str(), 63);
        // The window keeps the picture of the last edit, so it is erased to let the captures show
        // this edit alone.
        Graf::ErasePort(graphics);
        LineEdit::EditGraphicString(graphics, X, Y, W, s, maxLen, {0, 0, 130, 66});
        return s;
    }
    // The pixel of a world point.
    Host::Point Pixel(double x, double y) const {
        std::int32_t px = 0;
        std::int32_t py = 0;
        Graf::WorldToPixel(graphics, x, y, px, py);
        return {px, py};
    }
    double TextWidth(const char* text) const {
        return Graf::TextWidthWorld(graphics, FromCString(text));
    }
    // A click inside the field's height, dx pixels right of the end of `before`.
    void Click(const char* before, int dx) {
        // Measured with the port's own font, so the click lands at the boundary behind `before`
        // whatever the width of its letters. Half the text height above the baseline is well
        // within the field.
        Host::Point p = Pixel(X + TextWidth(before), Y + height / 2);
        TestSupport::SendMouseDown(ghwnd, p.x + dx, p.y);
        TestSupport::SendMouseUp(ghwnd, p.x + dx, p.y);
    }
    // Keys typed into the field's window from a step of the key hook.
    static void Post(const std::string& keys) { Type(self->ghwnd, keys); }
    static void Capture() { self->images.push_back(TestSupport::CaptureClient(self->ghwnd)); }
    // Moves the clock on by one blink period without waiting, so the next polls find the caret due
    // to change.
    static void Blink() { ticks += Host::CaretBlinkTime(); }
    // The pixels that differ between two captures.
    static std::vector<Host::Point> Differing(const TestSupport::Image& a,
                                              const TestSupport::Image& b) {
        std::vector<Host::Point> points;
        for (int y = 0; y < a.height; ++y) {
            for (int x = 0; x < a.width; ++x) {
                if (a.At(x, y) != b.At(x, y)) {
                    points.push_back({x, y});
                }
            }
        }
        return points;
    }
    static int Count(const TestSupport::Image& image, std::uint32_t pixel) {
        int n = 0;
        for (std::uint32_t p : image.pixels) {
            n += p == pixel ? 1 : 0;
        }
        return n;
    }

    // In pixels the field starts at column 1 + 8 = 9, has its baseline on row 65 - 24 = 41 and is
    // 96 wide, ending at column 105.
    static constexpr double X = 8.0 / 128;
    static constexpr double Y = 24.0 / 64;
    static constexpr double W = 96.0 / 128;
    HWND ghwnd = nullptr;
    double height = 0;
    Host::TickSource savedTicks = nullptr;
    Graf::RGBColor savedHighlight = {};
    std::vector<TestSupport::Image> images;
};

TEST_F(LineEditGraphicsTest, TheSelectedTextIsHighlightedUntilTheSelectionEnds) {
    struct Case {
        const char* name;
        Graf::RGBColor highlight;
    };
    const Case cases[] = {
        {"a light highlight colour is the text's background", {0xFFFF, 0xFFFF, 0}},
        {"a dark one inverts the text", {0, 0, 0x8000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graf::HighlightColor = c.highlight;
        images.clear();
        hook = HookState();
        // The first capture shows the text still selected. The Right key then ends the selection
        // without changing the text, so the second capture differs from it in the highlight and
        // the caret.
        hook.steps = {Capture, [] { Post(std::string(1, Right)); }, Capture, [] { Post(Ret); }};
        EXPECT_EQ(Edit("a b"), "a b");
        EXPECT_FALSE(hook.overrun);
        ASSERT_EQ(images.size(), 2u);
        const bool light = c.highlight.red != 0;
        if (light) {
            // Yellow can come from the highlight alone, so it must fill a fair area while the text
            // is selected and vanish completely afterwards.
            EXPECT_GT(Count(images[0], 0xFFFF00), 40);
            EXPECT_EQ(Count(images[1], 0xFFFF00), 0);
        } else {
            // The text's box is filled black; plain text inks only its glyphs and the caret.
            EXPECT_GT(Count(images[0], GrafWindow::Black), 3 * Count(images[1], GrafWindow::Black));
        }
        EXPECT_GT(Count(images[1], GrafWindow::Black), 0);
    }
}

TEST_F(LineEditGraphicsTest, TheCaretIsABarAtTheCursorThatBlinks) {
    struct Case {
        const char* name;
        std::string keys;
        const char* before; // the text before the cursor
        int offset;         // pixels from the end of that text
    };
    // The text starts selected. In the second case the first Left ends the selection at the start,
    // the other Left has nowhere to go, and Right puts the cursor behind "a".
    const Case cases[] = {
        {"at the end", std::string(1, Right), "abc", 0},
        {"inside the line, one pixel further left", std::string(2, Left) + Right, "a", -1},
        {"at the start", std::string(1, Left), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        images.clear();
        hook = HookState();
        // Static so that the first step, a lambda without captures, can read it; it is filled anew
        // for each case.
        static std::string keys;
        keys = c.keys;
        hook.steps = {[] { Post(keys); }, Capture, Blink, Capture, Blink, Capture,
                      [] { Post(Ret); }};
        EXPECT_EQ(Edit("abc"), "abc");
        EXPECT_FALSE(hook.overrun);
        ASSERT_EQ(images.size(), 3u);
        // Shown, hidden after one blink time, shown again after the next.
        EXPECT_TRUE(images[0].pixels == images[2].pixels);
        // Only the caret changes between these two captures, so the differing pixels are the caret
        // itself.
        std::vector<Host::Point> caret = Differing(images[0], images[1]);
        ASSERT_FALSE(caret.empty());
        const std::int32_t column = Pixel(X + TextWidth(c.before), Y).x + c.offset;
        // The caret's band runs from a tenth of the text height below the baseline to nine tenths
        // above it. World y grows upwards, so the larger y gives the smaller row.
        const int top = Pixel(X, Y - 0.1 * height + height).y;
        const int bottom = Pixel(X, Y - 0.1 * height).y;
        for (const Host::Point& p : caret) {
            EXPECT_EQ(p.x, column);
            EXPECT_GE(p.y, top);
            EXPECT_LE(p.y, bottom);
            EXPECT_EQ(images[0].At(p.x, p.y), GrafWindow::Black);
        }
        // All points share one column, so their number is the number of rows covered; at least
        // half of the band must be filled.
        EXPECT_GE(static_cast<int>(caret.size()), (bottom - top) / 2);
    }
}

TEST_F(LineEditGraphicsTest, ALineWiderThanTheFieldShowsItsEndAndAnUnderline) {
    static const char* line = "abcdefghijklmnopqrstuvwxyz";
    hook.steps = {[] { Post(std::string(1, Right)); }, Capture, Blink, Capture, [] { Post(Ret); }};
    EXPECT_EQ(Edit(line), line);
    ASSERT_EQ(images.size(), 2u);
    GrafWindow::Box ink;
    for (int y = 0; y < images[0].height; ++y) {
        for (int x = 0; x < images[0].width; ++x) {
            if (images[0].At(x, y) != GrafWindow::White) {
                // Only the right edge is followed; the other sides of the box keep their empty
                // values and are not used.
                ink.right = std::max(ink.right, x);
            }
        }
    }
    // The last character shown may be a wider one from further on.
    EXPECT_LE(ink.right, Pixel(X + W, Y).x + 4);
    // The field ends at column 105 and a tenth of a unit is about 13 pixels, so the ink must reach
    // beyond column 92. A text cut off early would fail here.
    EXPECT_GT(ink.right, Pixel(X + W - 0.1, Y).x);
    // The caret is a line under the last place, one row below the baseline's band.
    std::vector<Host::Point> caret = Differing(images[0], images[1]);
    ASSERT_GT(caret.size(), 1u);
    for (const Host::Point& p : caret) {
        EXPECT_EQ(p.y, caret.front().y);
    }
    // The same row on which the upright caret may end at the bottom.
    EXPECT_EQ(caret.front().y, Pixel(X, Y - 0.1 * height).y);
    // The last point is the rightmost one of the row, and it must lie in the right half of the
    // field.
    EXPECT_GT(caret.back().x, Pixel(X + W / 2, Y).x);
}

TEST_F(LineEditGraphicsTest, AClickPutsTheCursorAtTheNearestBoundary) {
    struct Case {
        const char* before;
        int dx;
        const char* line; // after typing X
    };
    // The letter is typed where the click put the cursor. One pixel to either side of the boundary
    // behind "ab" gives the same place, and a click 6 pixels past the end counts as the end. The
    // click also ends the selection, or X would replace the whole text.
    const Case cases[] = {
        {"ab", 1, "abXcd"},   {"ab", -1, "abXcd"}, {"", 1, "Xabcd"},
        {"abcd", 6, "abcdX"}, {"a", 2, "aXbcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " " << c.dx);
        hook = HookState();
        Click(c.before, c.dx);
        Type(ghwnd, "X" + Ret);
        EXPECT_EQ(Edit("abcd"), c.line);
        EXPECT_FALSE(hook.overrun);
    }
}

TEST_F(LineEditGraphicsTest, ADoubleClickSelectsTheWholeText) {
    // The limits are built from the system's own setting, so the cases hold whatever the user has
    // chosen.
    const std::uint32_t wait = Host::DoubleClickTime();
    struct Case {
        const char* name;
        int dx1, dx2;                // pixels from the end of "ab" of the two clicks
        std::uint32_t first, second; // their event times
        const char* line;            // after typing X
    };
    // A result of "X" means that the letter replaced the whole selected text. The times are
    // unsigned and wrap: from 0xFFFFFF00 to 0x10 is 0x110, or 272 ticks, although the second
    // number is smaller. Comparing differences gets this right; comparing the times themselves
    // would not.
    const Case cases[] = {
        {"twice at one place", 1, 1, 1000, 1000 + wait - 1, "X"},
        {"3 pixels apart", -1, 2, 1000, 1100, "X"},
        {"4 pixels apart are two clicks", -2, 2, 1000, 1100, "abXcd"},
        {"the second click too late", 1, 1, 1000, 1000 + wait, "abXcd"},
        {"the deadline past the tick counter's wrap", 1, 1, 0xFFFFFF00u, 0xFFFFFF80u, "X"},
        {"the second click past the wrap", 1, 1, 0xFFFFFF00u, 0x10u, "X"},
        {"long after a click before the wrap", 1, 1, 0xFFFFFF00u, 0xFFFFFF00u + wait + 5, "abXcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hook = HookState();
        hook.clickTimes = {c.first, c.second};
        Click("ab", c.dx1);
        Click("ab", c.dx2);
        Type(ghwnd, "X" + Ret);
        EXPECT_EQ(Edit("abcd"), c.line);
        EXPECT_FALSE(hook.overrun);
        // Both clicks must have passed through the hook and taken their times from the table;
        // otherwise the result would depend on real time.
        EXPECT_EQ(hook.clicks, 2u);
    }
}

TEST_F(LineEditGraphicsTest, AClickOutsideTheFieldEndsTheEditAndIsReadAgain) {
    struct Case {
        const char* name;
        double x, y;
    };
    // Each point misses the field on one side. A tenth of a unit is about 6 pixels up or down, and
    // 0.05 is about 6 pixels to the right of the field's end.
    const Case cases[] = {
        {"below the baseline", X + 0.1, Y - 0.1},
        {"above the text", X + 0.1, Y + 0.4},
        {"right of the field", X + W + 0.05, Y + 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hook = HookState();
        Type(ghwnd, Right + std::string("x"));
        Host::Point p = Pixel(c.x, c.y);
        TestSupport::SendMouseDown(ghwnd, p.x, p.y);
        TestSupport::SendMouseUp(ghwnd, p.x, p.y);
        // The "x" typed before the click is kept. Here the click ends the edit like a finished
        // line, whereas a prompt answer drops what was typed.
        EXPECT_EQ(Edit("ab"), "abx");
        EXPECT_FALSE(hook.overrun);
        EXPECT_EQ(LineEdit::LastCode, KeyMouse);
        std::uint8_t code = 0;
        char ch = '\0';
        std::uint8_t modifiers = 0;
        // The click was made in the field's window but is handed back through the shared input, so
        // reading from the terminal returns it.
        ANSITerm::ReadKey(term, code, ch, modifiers);
        EXPECT_EQ(code, KeyMouse);
        Settle();
    }
}

// The starting text, Ctrl+Z and a recalled line are cut to the maximum length.
TEST_F(LineEditGraphicsTest, NoLineGrowsBeyondTheMaximumLength) {
    // The history index is 0 after SetUp, so the first Up goes round to slot 9. The text is put
    // there directly, because an edited line could not be longer than its own maximum.
    std::strcpy(LineEdit::History[9], "a much longer line");
    Type(ghwnd, Up + Ret);
    EXPECT_EQ(Edit("", 3), "a m");
    // "abcdef" is cut to "abc" at the start, so x and y find no room. Ctrl+Z brings back the
    // starting text, which must come back cut as well.
    Type(ghwnd, Right + std::string("xy") + "\x1a" + Ret);
    EXPECT_EQ(Edit("abcdef", 3), "abc");
    EXPECT_FALSE(hook.overrun);
}

} // namespace
