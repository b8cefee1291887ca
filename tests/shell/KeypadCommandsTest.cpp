// Keypad commands on small buffers: moves in both directions with counts, line ends and the
// buffer's edges; the select range; each delete with its delete buffer and flag; undeleting;
// inserting, line breaks and making room at a line limit; TAB widths; special insert; case
// change.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "runtime/Tone.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/KeypadCommands.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellGlobals.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/toolkit/GrafWindow.h"
#include "toolkit/Wind.h"

namespace {

using EditBuffers::Editor;
using ShellFixture::Lines;
namespace KC = KeypadCommands;

using Command = void (*)(std::int32_t);

// Local names for the two directions, so that the case tables below read as words. Both are plain
// bools, so the compiler won't notice one put in place of another bool member in a row.
constexpr bool Advance = EditBuffers::Advance;
constexpr bool Backup = EditBuffers::Backup;

// A cursor place, with lines and columns counted from 1. The column may be one past the text: on a
// line of 16 characters the cursor can stand at columns 1 to 17, and an empty line has just column
// 1.
struct Position {
    std::int32_t line;
    std::int32_t col;
    bool operator==(const Position&) const = default;
};

// Gtest finds this through argument-dependent lookup, so it has to stay in the same namespace as
// Position. Without it a failed EXPECT_EQ prints the bytes of the struct instead of "(3, 1)".
std::ostream& operator<<(std::ostream& out, const Position& p) {
    return out << "(" << p.line << ", " << p.col << ")";
}

// Returns a copy of the shared Editor's cursor. A value taken before a command therefore doesn't
// follow the command, and has to be read again afterwards.
Position CursorNow() {
    return {Editor.cursorLine, Editor.cursorColumn};
}

// Copies a zero-terminated buffer into a std::string so that EXPECT_EQ compares the characters.
// Given two char pointers, it would compare their addresses.
std::string Str(const char* text) {
    return text;
}

// The commands work on state at namespace level: the Editor, the direction, the delete buffers,
// the TAB settings, the search string and the undo record. It outlives a single test, so SetUp
// puts what these tests depend on back to known values.
class KeypadCommandsTest : public ShellFixture::ShellEditorTest {
  protected:
    void SetUp() override {
        ShellEditorTest::SetUp();
        KC::Init();
        // ChangeCase takes the search string as its range when that string stands at the cursor,
        // so text left here by an earlier test could change its result.
        KC::SearchString[0] = '\0';
        // The three buffers get different contents, so a check can tell which of them a command
        // wrote and that the other two were left alone.
        SetDeleteBuffers("old line", false, "old word", false, '#', false);
        // With a width of 3 the fixed stops are at columns 1, 4, 7, 10 and so on. Tests that don't
        // set a width themselves count on this one, as do the blank counts expected of the align
        // mode where it falls back on a stop.
        KC::TabWidth = 3;
        KC::TabFixed = false;
        KeypadEditor::EditorMacro.state = KeypadEditor::MacroIdle;
        EditUndo::ClearUndo();
        // Shown, so that its pixels can be read back; hidden again for the other tests.
        Wind::ShowWind(ShellGlobals::ShellWindow);
        // Lets the queued window messages run out before the test body starts, so that painting
        // caused by showing the window can't fall between two captures of its pixels.
        TestSupport::PumpUntilIdle();
    }
    void TearDown() override {
        // Undoes SetUp in reverse order: the window is hidden while the base fixture's set-up
        // still stands, and the base is torn down last.
        Wind::HideWind(ShellGlobals::ShellWindow);
        ShellEditorTest::TearDown();
    }

    // Fills all three delete buffers with their flags. A flag set to true means that a line end
    // follows the text, so "ab" with true is undeleted as "ab" and a line break. A character of
    // '\0' with true is a line end alone.
    static void SetDeleteBuffers(const char* line, bool lineBreak, const char* word, bool wordBreak,
                                 char ch, bool charBreak) {
        Strings::Assign(KC::LineDeleteBuffer, FromCString(line));
        KC::LineDeleteBreak = lineBreak;
        Strings::Assign(KC::WordDeleteBuffer, FromCString(word));
        KC::WordDeleteBreak = wordBreak;
        KC::CharDeleteBuffer = ch;
        KC::CharDeleteBreak = charBreak;
    }

    // A fresh buffer with these lines, edited with the cursor at (line, col) and the direction.
    void Start(const Lines& lines, Position at, bool direction = Advance) {
        // The counter gives each buffer a name not yet used in this test, so no text, line limit
        // or cursor of an earlier case comes along with it.
        Edit(Make("K" + std::to_string(++made), lines), at.line, at.col);
        // Set after Edit, so the case's direction holds whatever switching buffers does to it.
        EditBuffers::Direction = direction;
    }

    // The Shell window shows what a full redraw of the edited buffer gives.
    static void ExpectAsRedrawn(const std::string& what) {
        HWND window = GrafWindow::HwndOf(ShellGlobals::ShellWindow);
        // The picture is taken before RedrawAll, so it holds what the command painted by itself.
        // Captured after the redraw, both pictures would be the same and a stale row could not
        // show up.
        std::vector<std::uint32_t> before = TestSupport::CaptureClient(window).pixels;
        // Two empty captures would compare as equal and pass. A failure here leaves this helper
        // but not the test that called it.
        ASSERT_FALSE(before.empty()) << what;
        EditView::RedrawAll();
        // Compared inside EXPECT_TRUE, so that a mismatch doesn't make gtest print the pixel
        // vectors. The window is left fully redrawn, which gives the next check a correct picture
        // to start from.
        EXPECT_TRUE(before == TestSupport::CaptureClient(window).pixels) << what << ": screen";
    }

    // Gtest builds a new fixture object for each TEST_F, so the numbering starts again at K1 in
    // every test.
    int made = 0;
};

// --- Moves ------------------------------------------------------------------------------------

struct MoveCase {
    const char* what;
    Command move;
    bool direction;
    // The row gives both ends of the move, since a move that hits the buffer's edge stops there:
    // from (4, 5), the end of the last line, two more characters lead back to (4, 5).
    Position from;
    std::int32_t n;
    Position to;
};

TEST_F(KeypadCommandsTest, MovesGoByCharWordLineAndEndOfLineInTheDirection) {
    // Lengths 16, 0, 14, 4.
    const Lines text = {"alpha beta gamma", "", "delta  epsilon", "zeta"};
    const std::vector<MoveCase> cases = {
        {"char over two line ends", KC::MoveChars, Advance, {1, 14}, 5, {3, 1}},
        {"char back over two line ends", KC::MoveChars, Backup, {3, 2}, 3, {1, 17}},
        {"char stops at the end", KC::MoveChars, Advance, {4, 5}, 2, {4, 5}},
        {"char back stops at the start", KC::MoveChars, Backup, {1, 1}, 1, {1, 1}},
        {"word", KC::MoveWords, Advance, {1, 1}, 2, {1, 12}},
        {"word over a line end", KC::MoveWords, Advance, {1, 12}, 2, {2, 1}},
        {"word back over a line start", KC::MoveWords, Backup, {3, 8}, 2, {2, 1}},
        {"word back to the first column", KC::MoveWords, Backup, {1, 3}, 1, {1, 1}},
        {"line", KC::MoveLines, Advance, {1, 5}, 2, {3, 1}},
        {"line beyond the last", KC::MoveLines, Advance, {3, 5}, 5, {4, 5}},
        {"line back to its own start", KC::MoveLines, Backup, {3, 5}, 1, {3, 1}},
        {"line back from inside a line", KC::MoveLines, Backup, {3, 5}, 2, {2, 1}},
        {"line back from column 1", KC::MoveLines, Backup, {3, 1}, 2, {1, 1}},
        {"line back not above line 1", KC::MoveLines, Backup, {2, 1}, 9, {1, 1}},
        {"eol", KC::MoveEndOfLine, Advance, {1, 3}, 1, {1, 17}},
        {"eol at its end goes one further", KC::MoveEndOfLine, Advance, {1, 17}, 1, {2, 1}},
        {"eol with a count", KC::MoveEndOfLine, Advance, {1, 3}, 3, {3, 15}},
        {"eol not beyond the last", KC::MoveEndOfLine, Advance, {3, 3}, 5, {4, 5}},
        {"eol back", KC::MoveEndOfLine, Backup, {3, 3}, 1, {2, 1}},
        {"eol back with a count", KC::MoveEndOfLine, Backup, {3, 3}, 2, {1, 17}},
        {"eol back reaching line 1", KC::MoveEndOfLine, Backup, {3, 3}, 7, {1, 17}},
        {"eol back on line 1", KC::MoveEndOfLine, Backup, {1, 5}, 1, {1, 1}},
        {"chars back", KC::MoveCharsBack, Advance, {3, 1}, 2, {1, 17}},
        {"chars forward", KC::MoveCharsForward, Backup, {1, 16}, 2, {2, 1}},
        {"lines up", KC::MoveLinesUp, Advance, {3, 4}, 1, {2, 1}},
        {"lines up not above line 1", KC::MoveLinesUp, Advance, {3, 4}, 9, {1, 4}},
        {"lines down to the last", KC::MoveLinesDown, Advance, {1, 4}, 9, {4, 4}},
    };
    for (const MoveCase& c : cases) {
        Start(text, c.from, c.direction);
        // Set to Typing beforehand, so that the None checked below must come from the move and
        // can't be just what Start left behind.
        EditUndo::SetUndoKind(EditUndo::Typing);
        c.move(c.n);
        EXPECT_EQ(CursorNow(), c.to) << c.what;
        EXPECT_EQ(EditUndo::UndoKind, EditUndo::None) << c.what;
        // Some moves go against the current direction, such as MoveCharsBack under Advance. They
        // have to leave the shared direction as they found it, or the next command would run the
        // wrong way.
        EXPECT_EQ(EditBuffers::Direction, c.direction) << c.what;
    }
}

TEST_F(KeypadCommandsTest, FixedMovesAndTheDirectionKeys) {
    const Lines text = {"one", "two three", "four"};
    struct Fixed {
        const char* what;
        void (*move)();
        Position from;
        Position to;
    };
    // BOTTOM goes behind the last character, not onto it: "four" has 4 characters, so the cursor
    // lands at column 5.
    const std::vector<Fixed> cases = {
        {"TOP", KC::MoveTop, {3, 2}, {1, 1}},
        {"BOTTOM", KC::MoveBottom, {1, 2}, {3, 5}},
        {"beginning of line", KC::MoveLineStart, {2, 7}, {2, 1}},
    };
    for (const Fixed& c : cases) {
        Start(text, c.from);
        EditUndo::SetUndoKind(EditUndo::Typing);
        c.move();
        EXPECT_EQ(CursorNow(), c.to) << c.what;
        EXPECT_EQ(EditUndo::UndoKind, EditUndo::None) << c.what;
    }
    // Started away from the buffer's edges and from column 1, so that a direction key that also
    // moved the cursor would be noticed in the last check.
    Start(text, {2, 4});
    KC::SetBackup();
    EXPECT_EQ(EditBuffers::Direction, Backup);
    KC::SetAdvance();
    EXPECT_EQ(EditBuffers::Direction, Advance);
    EXPECT_EQ(CursorNow(), (Position{2, 4}));
}

TEST_F(KeypadCommandsTest, VerticalMovesKeepTheDesiredColumnWithinLineAndView) {
    Start({"a long line of text", "ab", "another long line"}, {1, 10});
    KC::MoveLinesDown(1);
    EXPECT_EQ(CursorNow(), (Position{2, 3}));
    KC::MoveLinesDown(1);
    EXPECT_EQ(CursorNow(), (Position{3, 10}));
    KC::MoveLinesUp(5);
    EXPECT_EQ(CursorNow(), (Position{1, 10}));

    const std::int32_t width = Editor.screenWidth;
    // The view must be narrower than the desired column of 200 while the line, at 250 characters,
    // is longer. Only then is it the width of the view that limits the cursor, and not the end of
    // the line.
    ASSERT_LT(width, 200);
    Start(Lines(3, std::string(250, 'w')), {1, 1});
    // Written straight into the Editor, since a horizontal move to column 200 could scroll or be
    // limited on its own account.
    Editor.desiredColumn = 200;
    KC::MoveToLine(2);
    EXPECT_EQ(CursorNow(), (Position{2, width}));
    // The limit applies to the cursor alone. Had the desired column been cut to the width as well,
    // a later move to a wider place could not return to column 200.
    EXPECT_EQ(Editor.desiredColumn, 200);
}

TEST_F(KeypadCommandsTest, SectionMovesAScreenLessTheMarginAndKeepsTheColumn) {
    Start(Lines(300, std::string(20, 's')), {1, 10});
    const std::int32_t page = Editor.screenRows - Editor.lineMargin;
    ASSERT_GT(page, 0);
    const std::int32_t shortLine = 1 + 2 * page;
    // Shortened to 2 characters, so the cursor is held at column 3 here. The following section
    // must bring it back to column 10, which shows that the column is kept across the short line.
    TextLines::SetLine(EditBuffers::EditedBuffer, shortLine, "ab");
    KC::MoveSection(2);
    EXPECT_EQ(CursorNow(), (Position{shortLine, 3}));
    KC::MoveSection(1);
    EXPECT_EQ(CursorNow(), (Position{shortLine + page, 10}));
    KC::MoveSection(1000);
    EXPECT_EQ(CursorNow(), (Position{300, 10}));
    EditBuffers::Direction = Backup;
    KC::MoveSection(1);
    EXPECT_EQ(CursorNow(), (Position{300 - page, 10}));
    KC::MoveSection(1000);
    EXPECT_EQ(CursorNow(), (Position{1, 10}));
}

TEST_F(KeypadCommandsTest, ScreenToCursorMapsACellAndScrollsAtTheEdgeRows) {
    Start({"first line", "second", "third line here"}, {1, 1});
    struct Cell {
        std::int32_t row, column;
        Position to;
    };
    for (const Cell& c : std::vector<Cell>{
             {2, 3, {2, 3}}, {2, 50, {2, 7}}, {0, 4, {1, 4}}, {40, 1, {3, 1}}, {1, -5, {1, 1}}}) {
        KC::ScreenToCursor(c.row, c.column);
        EXPECT_EQ(CursorNow(), c.to) << c.row << ", " << c.column;
    }

    Start(Lines(200, "row"), {100, 1});
    const std::int32_t top = Editor.topLine;
    const std::int32_t rows = Editor.screenRows;
    // Row 0 can scroll only if there is a line above the view, so the cursor was put in the middle
    // of 200 lines.
    ASSERT_GT(top, 1);
    // Row 0 means one line above the view: the cursor goes to top - 1 and the view scrolls up by
    // that one line.
    KC::ScreenToCursor(0, 1);
    EXPECT_EQ(CursorNow(), (Position{top - 1, 1}));
    EXPECT_EQ(Editor.topLine, top - 1);
    // However far below the view the row is, the view scrolls by one line. It now begins at top -
    // 1, so its last row shows line top + rows - 2. The cursor goes to the line after that, top -
    // 1 + rows, and the view begins at top again.
    KC::ScreenToCursor(rows + 5, 2);
    EXPECT_EQ(CursorNow(), (Position{top - 1 + rows, 2}));
    EXPECT_EQ(Editor.topLine, top);
}

// --- The select range -------------------------------------------------------------------------

TEST_F(KeypadCommandsTest, SelectStartsOnceAndResetEndsIt) {
    Start({"some text", "more"}, {1, 3});
    KC::StartSelect();
    EXPECT_TRUE(Editor.selectActive);
    EXPECT_EQ((Position{Editor.anchorLine, Editor.anchorColumn}), (Position{1, 3}));
    EXPECT_FALSE(EditView::MessageShown);
    // Moves the cursor from column 3 to 10, so that a second StartSelect which set the anchor
    // again would show as (1, 10) instead of (1, 3).
    KC::MoveCharsForward(7);
    KC::StartSelect();
    EXPECT_EQ(Str(EditView::MessageText), "Select range already active.");
    EXPECT_EQ((Position{Editor.anchorLine, Editor.anchorColumn}), (Position{1, 3}));
    // Gives ResetSelect something to end: the None checked below has to come from it.
    EditUndo::SetUndoKind(EditUndo::Typing);
    // Checked once with the range on the screen and once after its end, because both the marking
    // and its removal must be painted without a full redraw.
    ExpectAsRedrawn("range shown");
    KC::ResetSelect();
    ExpectAsRedrawn("range ended");
    EXPECT_FALSE(Editor.selectActive);
    EXPECT_EQ(EditUndo::UndoKind, EditUndo::None);
    EXPECT_EQ(CursorNow(), (Position{1, 10}));
}

// --- Deleting ---------------------------------------------------------------------------------

enum class Kept { Line, Word, Char };

// One delete on `deleteText`. The row gives the whole buffer and the cursor afterwards, and names
// the one delete buffer that receives the piece; the other two must keep what they held before.
struct DeleteCase {
    const char* what;
    Command command;
    Position from;
    std::int32_t n;
    Lines lines;
    Position to;
    Kept kept;
    std::string text; // the delete buffer's text and flag afterwards
    bool lineBreak;
};

// Lengths 16, 11, 0, 8.
const Lines deleteText = {"alpha beta gamma", "second line", "", "last one"};

// Each delete on `deleteText`.
std::vector<DeleteCase> DeleteCases() {
    return {
        {"del l mid-line",
         KC::DeleteLine,
         {1, 7},
         1,
         {"alpha second line", "", "last one"},
         {1, 7},
         Kept::Line,
         "beta gamma",
         true},
        {"del l from column 1",
         KC::DeleteLine,
         {1, 1},
         1,
         {"second line", "", "last one"},
         {1, 1},
         Kept::Line,
         "alpha beta gamma",
         true},
        {"del l count 2",
         KC::DeleteLine,
         {1, 7},
         2,
         {"alpha ", "last one"},
         {1, 7},
         Kept::Line,
         "second line",
         true},
        {"del l on the last line",
         KC::DeleteLine,
         {4, 3},
         1,
         {"alpha beta gamma", "second line", "", "la"},
         {4, 3},
         Kept::Line,
         "st one",
         false},
        {"del l past the last line",
         KC::DeleteLine,
         {2, 4},
         5,
         {"alpha beta gamma", "sec"},
         {2, 4},
         Kept::Line,
         "last one",
         true},
        {"DEL EOL",
         KC::DeleteEndOfLine,
         {1, 7},
         1,
         {"alpha ", "second line", "", "last one"},
         {1, 7},
         Kept::Line,
         "beta gamma",
         false},
        {"DEL EOL at a line end",
         KC::DeleteEndOfLine,
         {1, 17},
         1,
         {"alpha beta gammasecond line", "", "last one"},
         {1, 17},
         Kept::Line,
         "",
         true},
        {"DEL EOL count 2 at a line end takes the next line's text",
         KC::DeleteEndOfLine,
         {1, 17},
         2,
         {"alpha beta gamma", "", "last one"},
         {1, 17},
         Kept::Line,
         "second line",
         false},
        {"DEL EOL ending at a line start",
         KC::DeleteEndOfLine,
         {2, 5},
         3,
         {"alpha beta gamma", "secolast one"},
         {2, 5},
         Kept::Line,
         "",
         true},
        {"^U",
         KC::DeleteToLineStart,
         {1, 7},
         1,
         {"beta gamma", "second line", "", "last one"},
         {1, 1},
         Kept::Line,
         "alpha ",
         false},
        {"^U from column 1 takes the previous line",
         KC::DeleteToLineStart,
         {2, 1},
         1,
         {"second line", "", "last one"},
         {1, 1},
         Kept::Line,
         "alpha beta gamma",
         true},
        {"^U count 2",
         KC::DeleteToLineStart,
         {4, 4},
         2,
         {"alpha beta gamma", "second line", "t one"},
         {3, 1},
         Kept::Line,
         "",
         true},
        {"del w",
         KC::DeleteWord,
         {1, 1},
         1,
         {"beta gamma", "second line", "", "last one"},
         {1, 1},
         Kept::Word,
         "alpha ",
         false},
        {"del w ending over a line end",
         KC::DeleteWord,
         {1, 12},
         2,
         {"alpha beta second line", "", "last one"},
         {1, 12},
         Kept::Word,
         "",
         true},
        {"del w past a line end",
         KC::DeleteWord,
         {1, 12},
         3,
         {"alpha beta line", "", "last one"},
         {1, 12},
         Kept::Word,
         "second ",
         false},
        {"del w stopping at the end",
         KC::DeleteWord,
         {4, 6},
         4,
         {"alpha beta gamma", "second line", "", "last "},
         {4, 6},
         Kept::Word,
         "one",
         false},
        {"delete previous word",
         KC::DeletePreviousWord,
         {1, 12},
         1,
         {"alpha gamma", "second line", "", "last one"},
         {1, 7},
         Kept::Word,
         "beta ",
         false},
        {"delete previous word over a line start",
         KC::DeletePreviousWord,
         {2, 3},
         2,
         {"alpha beta gammacond line", "", "last one"},
         {1, 17},
         Kept::Word,
         "",
         true},
        {"delete previous word stopping at the start",
         KC::DeletePreviousWord,
         {1, 5},
         3,
         {"a beta gamma", "second line", "", "last one"},
         {1, 1},
         Kept::Word,
         "alph",
         false},
        {"delete character",
         KC::DeleteChar,
         {1, 1},
         1,
         {"lpha beta gamma", "second line", "", "last one"},
         {1, 1},
         Kept::Char,
         "a",
         false},
        {"delete character at a line end",
         KC::DeleteChar,
         {1, 17},
         1,
         {"alpha beta gammasecond line", "", "last one"},
         {1, 17},
         Kept::Char,
         "",
         true},
        {"delete characters ending with a line end",
         KC::DeleteChar,
         {1, 15},
         3,
         {"alpha beta gamsecond line", "", "last one"},
         {1, 15},
         Kept::Char,
         "",
         true},
        {"delete characters over a line end",
         KC::DeleteChar,
         {1, 15},
         4,
         {"alpha beta gamecond line", "", "last one"},
         {1, 15},
         Kept::Char,
         "s",
         false},
        {"delete characters stopping at the end",
         KC::DeleteChar,
         {4, 8},
         5,
         {"alpha beta gamma", "second line", "", "last on"},
         {4, 8},
         Kept::Char,
         "e",
         false},
        {"Backspace",
         KC::DeletePreviousChar,
         {1, 3},
         1,
         {"apha beta gamma", "second line", "", "last one"},
         {1, 2},
         Kept::Char,
         "l",
         false},
        {"Backspace at a line start",
         KC::DeletePreviousChar,
         {2, 1},
         1,
         {"alpha beta gammasecond line", "", "last one"},
         {1, 17},
         Kept::Char,
         "",
         true},
        {"Backspace count 3 at column 2",
         KC::DeletePreviousChar,
         {2, 2},
         3,
         {"alpha beta gammecond line", "", "last one"},
         {1, 16},
         Kept::Char,
         "a",
         false},
    };
}

TEST_F(KeypadCommandsTest, DeletesKeepTheirPieceInTheirDeleteBuffer) {
    const Lines& text = deleteText;
    for (const DeleteCase& c : DeleteCases()) {
        // Needed for each case, since the case before has overwritten one of the buffers and the
        // checks below compare the other two with these values.
        SetDeleteBuffers("old line", false, "old word", false, '#', false);
        Start(text, c.from);
        c.command(c.n);
        EXPECT_EQ(Edited(), c.lines) << c.what;
        EXPECT_EQ(CursorNow(), c.to) << c.what;
        ExpectAsRedrawn(c.what);
        // Only the buffer named by `kept` is expected to change. The flags follow the same rule:
        // for the other two buffers they must still be false.
        std::string line = c.kept == Kept::Line ? c.text : "old line";
        std::string word = c.kept == Kept::Word ? c.text : "old word";
        std::string ch = c.kept == Kept::Char ? c.text : "#";
        EXPECT_EQ(Str(KC::LineDeleteBuffer), line) << c.what;
        EXPECT_EQ(KC::LineDeleteBreak, c.kept == Kept::Line && c.lineBreak) << c.what;
        EXPECT_EQ(Str(KC::WordDeleteBuffer), word) << c.what;
        EXPECT_EQ(KC::WordDeleteBreak, c.kept == Kept::Word && c.lineBreak) << c.what;
        // A deleted line end leaves '\0' as the character. It has to be turned into an empty
        // string here, as a std::string made of one '\0' has length 1 and would not equal "".
        EXPECT_EQ(KC::CharDeleteBuffer == '\0' ? "" : std::string(1, KC::CharDeleteBuffer), ch)
            << c.what;
        EXPECT_EQ(KC::CharDeleteBreak, c.kept == Kept::Char && c.lineBreak) << c.what;
    }
}

TEST_F(KeypadCommandsTest, UndoRestoresEachDeleteExactly) {
    for (const DeleteCase& c : DeleteCases()) {
        Start(deleteText, c.from);
        c.command(c.n);
        // Makes sure that the delete took place. If it had done nothing, the text would already
        // match `deleteText` and the check after Undo would prove nothing.
        ASSERT_EQ(Edited(), c.lines) << c.what;
        EXPECT_EQ(EditUndo::UndoKind, EditUndo::Delete) << c.what;
        // A single Undo has to bring back all that a counted delete took, although the delete
        // buffer holds only its last piece. The undo text must therefore be recorded apart from
        // the delete buffers.
        EditUndo::Undo();
        EXPECT_EQ(Edited(), deleteText) << c.what;
        ExpectAsRedrawn(std::string(c.what) + ", undone");
        EXPECT_EQ(EditUndo::UndoKind, EditUndo::LastUndo) << c.what;
    }
}

// Deletes that follow one another are joined into one undo step, whether they take text before or
// after the cursor.
TEST_F(KeypadCommandsTest, UndoRestoresConsecutiveDeletesInTextOrder) {
    struct Sequence {
        const char* what;
        Lines lines;
        Position at;
        std::vector<Command> commands;
    };
    // Each new piece has to go on the right side of what is already recorded. The three Backspaces
    // take "d", "c" and "b", and the undo must give "bcd", so each goes in front. Deletes over a
    // line end add theirs behind. Del w followed by ^U does both: "two " is taken after the
    // cursor, then "one " before it, which makes "one two ".
    const std::vector<Sequence> cases = {
        {"three Backspaces",
         {"abcdef"},
         {1, 5},
         {KC::DeletePreviousChar, KC::DeletePreviousChar, KC::DeletePreviousChar}},
        {"Deletes over a line end",
         {"ab", "cd"},
         {1, 2},
         {KC::DeleteChar, KC::DeleteChar, KC::DeleteChar}},
        {"^U twice",
         {"first", "second", "third"},
         {3, 4},
         {KC::DeleteToLineStart, KC::DeleteToLineStart}},
        {"del w, then ^U", {"one two three"}, {1, 5}, {KC::DeleteWord, KC::DeleteToLineStart}},
        {"del l twice from column 1", {"aa", "bb", "cc"}, {1, 1}, {KC::DeleteLine, KC::DeleteLine}},
        {"del l mid-line, then del w",
         {"one two", "three four"},
         {1, 5},
         {KC::DeleteLine, KC::DeleteWord}},
        {"Backspace over a line start, then delete previous word",
         {"one two", "three"},
         {2, 1},
         {KC::DeletePreviousChar, KC::DeletePreviousWord}},
    };
    for (const Sequence& c : cases) {
        Start(c.lines, c.at);
        for (Command command : c.commands) {
            command(1);
        }
        // At least one command must have changed the text, or the comparison after Undo would hold
        // without any undoing.
        ASSERT_NE(Edited(), c.lines) << c.what;
        // Called once for the whole sequence; a separate undo record for each command would
        // restore only the last of them.
        EditUndo::Undo();
        EXPECT_EQ(Edited(), c.lines) << c.what;
    }
}

TEST_F(KeypadCommandsTest, DeletingNothingLeavesTheDeleteBuffers) {
    const Lines text = {"only", "end"};
    struct Nothing {
        const char* what;
        Command command;
        Position at;
    };
    // The forward deletes stand at the end of the buffer, (2, 4) behind "end", and the backward
    // ones at (1, 1), so there is nothing to take even with a count of 2. The delete buffers set
    // in SetUp need no refilling between the rows, because no row may change them.
    for (const Nothing& c : std::vector<Nothing>{{"del l", KC::DeleteLine, {2, 4}},
                                                 {"DEL EOL", KC::DeleteEndOfLine, {2, 4}},
                                                 {"^U", KC::DeleteToLineStart, {1, 1}},
                                                 {"del w", KC::DeleteWord, {2, 4}},
                                                 {"previous word", KC::DeletePreviousWord, {1, 1}},
                                                 {"character", KC::DeleteChar, {2, 4}},
                                                 {"Backspace", KC::DeletePreviousChar, {1, 1}}}) {
        Start(text, c.at);
        c.command(2);
        EXPECT_EQ(Edited(), text) << c.what;
        EXPECT_EQ(Str(KC::LineDeleteBuffer), "old line") << c.what;
        EXPECT_EQ(Str(KC::WordDeleteBuffer), "old word") << c.what;
        EXPECT_EQ(KC::CharDeleteBuffer, '#') << c.what;
    }
}

// --- Undeleting -------------------------------------------------------------------------------

TEST_F(KeypadCommandsTest, UndeleteInsertsItsBufferNTimes) {
    struct UndeleteCase {
        const char* what;
        void (*undelete)(std::int32_t);
        const char* text;
        bool lineBreak;
        std::int32_t n;
        Lines lines;
        Position to;
    };
    // The cursor stands before "second". The text goes in n times, each time with its line end if
    // the flag is set: "ab" twice gives "alpha ab", "ab" and then the rest of the line, with the
    // cursor at (3, 1). Text without the flag leaves the cursor behind it: two times the 5
    // characters of "word " lead from column 7 to 17. An empty buffer without the flag inserts
    // nothing, whatever the count.
    const std::vector<UndeleteCase> cases = {
        {"UND L text and line end",
         KC::UndeleteLine,
         "beta gamma",
         true,
         1,
         {"alpha beta gamma", "second line"},
         {2, 1}},
        {"UND L twice", KC::UndeleteLine, "ab", true, 2, {"alpha ab", "ab", "second line"}, {3, 1}},
        {"UND L line ends only",
         KC::UndeleteLine,
         "",
         true,
         3,
         {"alpha ", "", "", "second line"},
         {4, 1}},
        {"UND W text",
         KC::UndeleteWord,
         "word ",
         false,
         2,
         {"alpha word word second line"},
         {1, 17}},
        {"UND W empty", KC::UndeleteWord, "", false, 4, {"alpha second line"}, {1, 7}},
        {"UND C character", KC::UndeleteChar, "z", false, 3, {"alpha zzzsecond line"}, {1, 10}},
        {"UND C line end", KC::UndeleteChar, "", true, 1, {"alpha ", "second line"}, {2, 1}},
    };
    for (const UndeleteCase& c : cases) {
        Start({"alpha second line"}, {1, 7});
        // For an empty text, text[0] is its terminating '\0', which is how the character buffer
        // says that it holds no character. With the flag set, UND C then inserts a line end only.
        SetDeleteBuffers(c.text, c.lineBreak, c.text, c.lineBreak, c.text[0], c.lineBreak);
        c.undelete(c.n);
        EXPECT_EQ(Edited(), c.lines) << c.what;
        EXPECT_EQ(CursorNow(), c.to) << c.what;
    }
}

TEST_F(KeypadCommandsTest, DelLThenUndLRestoresTheLine) {
    for (const Lines& text :
         {Lines{"alpha beta gamma", "second line"}, Lines{std::string(256, 'f'), "second line"}}) {
        // Column 7 deletes part of the line, column 1 all of it. The line of 256 characters is the
        // narrow case: at column 7 there are 6 characters left and 250 come back, which just fits.
        // "second line" must not be counted along with them, as it moves to the next line; 6 + 250
        // + 11 would be 267 and over the limit.
        for (std::int32_t col : {7, 1}) {
            Start(text, {1, col});
            KC::DeleteLine(1);
            // Columns count from 1 and substr from 0, so column 7 leaves the first 6 characters.
            // The next line is joined to them because del l takes the line end too.
            ASSERT_EQ(Edited(), (Lines{text[0].substr(0, col - 1) + "second line"}));
            KC::UndeleteLine(1);
            EXPECT_EQ(Edited(), text) << text[0].size() << ", column " << col;
        }
    }
}

// --- Inserting --------------------------------------------------------------------------------

TEST_F(KeypadCommandsTest, InsertingCharactersAndLineBreaks) {
    Start({"ab"}, {1, 2});
    KC::InsertChar('x', 3);
    EXPECT_EQ(Edited(), (Lines{"axxxb"}));
    EXPECT_EQ(CursorNow(), (Position{1, 5}));

    // A line takes up to 256 characters by inserting. Of the 5 asked for, the 2 that still fit go
    // in, and the cursor ends behind them at column 257.
    Start({std::string(254, 'f')}, {1, 255});
    KC::InsertChar('y', 5);
    EXPECT_EQ(Edited(), (Lines{std::string(254, 'f') + "yy"}));
    EXPECT_EQ(CursorNow(), (Position{1, 257}));

    Start({"abcd"}, {1, 3});
    KC::InsertLineBreaks(3);
    EXPECT_EQ(Edited(), (Lines{"ab", "", "", "cd"}));
    EXPECT_EQ(CursorNow(), (Position{4, 1}));

    Start({"abcd"}, {1, 3});
    KC::OpenLine(2);
    EXPECT_EQ(Edited(), (Lines{"ab", "", "cd"}));
    EXPECT_EQ(CursorNow(), (Position{1, 3}));
}

TEST_F(KeypadCommandsTest, InsertsReplaceTheSelectRangeAndUndoTakesThemBack) {
    struct Insert {
        const char* what;
        void (*insert)();
        Lines lines; // inserted at (1, 7) over "beta" selected
    };
    // The selected text must be gone before the insertion is worked out. The TAB row shows it:
    // from column 7, where "beta" began, the next stop is 10 and gives 3 blanks, while from column
    // 11, where the cursor stood, it would be 13 and give 2.
    const std::vector<Insert> cases = {
        {"character", [] { KC::InsertChar('x', 2); }, {"alpha xx gamma"}},
        {"RETURN", [] { KC::InsertLineBreaks(2); }, {"alpha ", "", " gamma"}},
        {"UND L", [] { KC::UndeleteLine(1); }, {"alpha old line", " gamma"}},
        {"UND W", [] { KC::UndeleteWord(2); }, {"alpha old wordold word gamma"}},
        {"UND C", [] { KC::UndeleteChar(3); }, {"alpha ### gamma"}},
        {"TAB", [] { KC::InsertTab(true, 1); }, {"alpha     gamma"}},
        {"SPECINS", [] { KC::SpecialInsert(66); }, {"alpha B gamma"}},
    };
    const Lines text = {"alpha beta gamma"};
    for (const Insert& c : cases) {
        // The line buffer gets its flag here, so that UND L splits the line. The buffers must
        // still hold these texts when they are read: the removed "beta" may not take the place of
        // "old word".
        SetDeleteBuffers("old line", true, "old word", false, '#', false);
        Start(text, {1, 11});
        // The range is set by hand from column 7 to the cursor at column 11. The cursor's end is
        // exclusive, so it covers columns 7 to 10, the four letters of "beta".
        Editor.anchorLine = 1;
        Editor.anchorColumn = 7;
        Editor.selectActive = true;
        c.insert();
        EXPECT_EQ(Edited(), c.lines) << c.what;
        ExpectAsRedrawn(c.what);
        // Typing and not Delete, although text was removed as well. The removal and the insertion
        // form one step, and a single Undo takes both back.
        EXPECT_EQ(EditUndo::UndoKind, EditUndo::Typing) << c.what;
        EditUndo::Undo();
        EXPECT_EQ(Edited(), text) << c.what;
    }
}

TEST_F(KeypadCommandsTest, MakeRoomDropsTheFirstLinesAtTheLineLimit) {
    Lines eight;
    for (int i = 1; i <= 8; ++i) {
        eight.push_back("line " + std::to_string(i));
    }
    Start(eight, {5, 3});
    // The limit belongs to the buffer, so it has to be set again after every Start.
    TextLines::SetMaxLines(EditBuffers::EditedBuffer, 10);
    // MakeRoom tells whether it dropped lines. With 8 lines and a limit of 10, one more makes 9
    // and needs nothing, but two more would reach the limit, so the first two lines go.
    EXPECT_FALSE(KC::MakeRoom(1));
    EXPECT_EQ(Edited().size(), 8u);
    EXPECT_TRUE(KC::MakeRoom(2));
    EXPECT_EQ(Edited(), (Lines(eight.begin() + 2, eight.end())));
    EXPECT_EQ(CursorNow(), (Position{3, 3}));

    Start(eight, {2, 4});
    TextLines::SetMaxLines(EditBuffers::EditedBuffer, 10);
    EXPECT_TRUE(KC::MakeRoom(3));
    // Here the cursor's own line was among those dropped. With no text left to stay with, it goes
    // to the start of the buffer.
    EXPECT_EQ(CursorNow(), (Position{1, 1}));

    // RETURN at the limit: room first, so the break goes where the cursor's text now is.
    Start(eight, {5, 3});
    TextLines::SetMaxLines(EditBuffers::EditedBuffer, 10);
    KC::InsertLineBreaks(2);
    EXPECT_EQ(Edited(),
              (Lines{"line 3", "line 4", "li", "", "ne 5", "line 6", "line 7", "line 8"}));
    EXPECT_EQ(CursorNow(), (Position{5, 1}));
    ExpectAsRedrawn("room made");

    // A buffer that never had a line table has no limit.
    Start({}, {1, 1});
    EXPECT_FALSE(KC::MakeRoom(5));
}

// --- TAB --------------------------------------------------------------------------------------

TEST_F(KeypadCommandsTest, FixedTabGoesToTheNextStopAndFurtherStopsThatFit) {
    struct TabCase {
        const char* what;
        std::int32_t width;
        std::string line;
        std::int32_t col, n;
        std::int32_t blanks;
    };
    // Stops lie at column 1 plus multiples of the width. From column 5 with width 3 a count of 3
    // goes to 7, 10 and 13, which takes 2 + 3 + 3 = 8 blanks. A stop that would push the line over
    // 256 is left out entirely and not filled in part: with 250 characters there is room for 6,
    // the stops at 253 and 256 need 5, and the next would need 8.
    const std::vector<TabCase> cases = {
        {"at column 5", 3, "abcdefgh", 5, 1, 2},
        {"at column 5, count 3", 3, "abcdefgh", 5, 3, 8},
        {"at a stop", 3, "abcdefgh", 4, 1, 3},
        {"at column 1", 4, "", 1, 1, 4},
        {"first stop does not fit", 3, std::string(255, 'x'), 256, 1, 0},
        {"further stops up to 256", 3, std::string(250, 'x'), 251, 5, 5},
        {"right of the line end", 3, "ab", 10, 1, 3},
        {"width 0 counts as 1", 0, "abcdefgh", 5, 2, 2},
        {"negative width counts as 1", -4, "abcdefgh", 5, 3, 3},
    };
    for (const TabCase& c : cases) {
        Start({c.line}, {1, c.col});
        KC::TabWidth = c.width;
        // TabWidthFixed only works out the number of blanks; the text is changed by InsertTab
        // below.
        EXPECT_EQ(KC::TabWidthFixed(c.n), c.blanks) << c.what;
    }
    // Fixed mode inserts them; align mode with option held does too.
    for (bool fixed : {true, false}) {
        Start({"abcdefgh"}, {1, 5});
        KC::TabWidth = 3;
        KC::TabFixed = fixed;
        // Option is held just when the mode is align, so both passes use the fixed stops and must
        // give the same 8 blanks.
        KC::InsertTab(!fixed, 3);
        EXPECT_EQ(Edited(), (Lines{"abcd        efgh"})) << fixed;
        EXPECT_EQ(CursorNow(), (Position{1, 13})) << fixed;
    }
}

TEST_F(KeypadCommandsTest, AlignTabGoesUnderTheNextWordOfTheLineAbove) {
    struct TabCase {
        const char* what;
        Lines lines;
        Position at;
        std::int32_t blanks;
    };
    // The search goes along the line above from the cursor's column, past the rest of a word and
    // the blanks behind it, to the next word. "target" begins at column 8, so from column 1 it
    // takes 7 blanks. Without a usable line above the fixed stop serves: from column 5 to 7 is 2.
    // In the last row "y" is 10 columns away but 254 characters leave room for 2, so the width is
    // cut to 2, whereas a fixed stop that doesn't fit gives none.
    const std::vector<TabCase> cases = {
        {"next word 7 columns right", {"x      target", ""}, {2, 1}, 7},
        {"from a blank above", {"ab   cd", "abc"}, {2, 3}, 3},
        {"line 1 takes the stop", {"abcdefgh"}, {1, 5}, 2},
        {"a line above of one character", {"x", "abcdefgh"}, {2, 5}, 2},
        {"a line above shorter than the column", {"ab  cd", "abcdefghij"}, {2, 9}, 1},
        {"no word further right above", {"abc def", "abcdefg"}, {2, 6}, 1},
        {"at most 256 in all", {"x         y", std::string(254, 'z')}, {2, 1}, 2},
    };
    for (const TabCase& c : cases) {
        Start(c.lines, c.at);
        EXPECT_EQ(KC::TabWidthAlign(), c.blanks) << c.what;
    }
    Start({"x      target", "ab"}, {2, 3});
    // In align mode the count of 4 has no effect: there is one step, from column 3 to "target" at
    // column 8, which is 5 blanks.
    KC::InsertTab(false, 4);
    EXPECT_EQ(Edited(), (Lines{"x      target", "ab     "}));
    EXPECT_EQ(CursorNow(), (Position{2, 8}));
}

// --- SPECINS and CHNGCASE ---------------------------------------------------------------------

TEST_F(KeypadCommandsTest, SpecialInsertTakesTheCountAsACharacterCode) {
    struct Special {
        std::int32_t n;
        Lines lines;
        bool refused;
    };
    // The low byte of the count is the character: 321 is 256 + 65 and gives "A" just as 65 does.
    // For 0 and 256 that byte is zero, which can't stand in a zero-terminated text and is refused.
    // Code 9 puts in a tab character itself and not the blanks of the TAB key.
    for (const Special& c : std::vector<Special>{{65, {"aAb"}, false},
                                                 {321, {"aAb"}, false},
                                                 {9, {"a\tb"}, false},
                                                 {0, {"ab"}, true},
                                                 {256, {"ab"}, true}}) {
        // Cleared for each row, so that a message from the row before can't pass for a refusal of
        // this one.
        EditView::MessageShown = false;
        Start({"ab"}, {1, 2});
        KC::SpecialInsert(c.n);
        EXPECT_EQ(Edited(), c.lines) << c.n;
        EXPECT_EQ(EditView::MessageShown, c.refused) << c.n;
        if (c.refused) {
            EXPECT_EQ(Str(EditView::MessageText), "Illegal character value for Special Insert.");
        }
    }
}

// The range comes from one of three sources: the select range if there is one, else the search
// string if it stands at the cursor, else n characters in the direction. Only the last moves the
// cursor.
struct CaseChange {
    const char* what;
    Lines lines;
    Position at;
    bool direction;
    std::int32_t n;
    Position anchor;    // {0, 0}: no select range
    const char* search; // the search string
    Lines result;
    Position to;
};

TEST_F(KeypadCommandsTest, ChangeCaseFollowsTheRangesFirstCharacter) {
    // One character settles the case of the whole range: "abC1d" becomes all upper because of its
    // "a", and "Ab cD" all lower because of its "A". A line end uses up one of the count, so 5
    // from (1, 1) covers "aB", the line end and "Cd". Going back, the cursor's own character is
    // included: 2 from column 4 changes columns 4 and 3 and stops at 2. The ends of a select range
    // are ordered by line before column, so (2, 1) comes after (1, 3).
    const std::vector<CaseChange> cases = {
        {"a digit first changes nothing",
         {"1abC"},
         {1, 1},
         Advance,
         4,
         {0, 0},
         "",
         {"1abC"},
         {1, 5}},
        {"lower first: all upper", {"abC1d"}, {1, 1}, Advance, 5, {0, 0}, "", {"ABC1D"}, {1, 6}},
        {"upper first: all lower", {"Ab cD"}, {1, 1}, Advance, 5, {0, 0}, "", {"ab cd"}, {1, 6}},
        {"over a line end", {"aB", "Cd"}, {1, 1}, Advance, 5, {0, 0}, "", {"AB", "CD"}, {2, 3}},
        {"only ASCII letters", {"a\xe9z"}, {1, 1}, Advance, 3, {0, 0}, "", {"A\xe9Z"}, {1, 4}},
        {"backwards ending at the cursor's character",
         {"abcdef"},
         {1, 4},
         Backup,
         2,
         {0, 0},
         "",
         {"abCDef"},
         {1, 2}},
        {"backwards to the buffer's start",
         {"abc"},
         {1, 2},
         Backup,
         5,
         {0, 0},
         "",
         {"ABc"},
         {1, 1}},
        {"select range, cursor after the anchor",
         {"xabc", "Dy"},
         {2, 2},
         Advance,
         1,
         {1, 2},
         "",
         {"xABC", "Dy"},
         {2, 2}},
        {"select range, cursor on a later line left of the anchor",
         {"xabc", "Dy"},
         {2, 1},
         Advance,
         1,
         {1, 3},
         "",
         {"xaBC", "Dy"},
         {2, 1}},
        {"select range, cursor before the anchor",
         {"Hello"},
         {1, 1},
         Advance,
         1,
         {1, 4},
         "",
         {"hello"},
         {1, 1}},
        {"the search string at the cursor",
         {"xxabyy"},
         {1, 3},
         Advance,
         1,
         {0, 0},
         "ab",
         {"xxAByy"},
         {1, 3}},
        {"the search string elsewhere",
         {"xxabyy ab"},
         {1, 3},
         Advance,
         1,
         {0, 0},
         "yy",
         {"xxAbyy ab"},
         {1, 4}},
    };
    for (const CaseChange& c : cases) {
        Start(c.lines, c.at, c.direction);
        Strings::Assign(KC::SearchString, FromCString(c.search));
        // Lines count from 1, so a line of 0 can't be a real anchor and marks the rows without a
        // select range.
        if (c.anchor.line > 0) {
            Editor.anchorLine = c.anchor.line;
            Editor.anchorColumn = c.anchor.col;
            Editor.selectActive = true;
        }
        KC::ChangeCase(c.n);
        EXPECT_EQ(Edited(), c.result) << c.what;
        EXPECT_EQ(CursorNow(), c.to) << c.what;
        ExpectAsRedrawn(c.what);
        // Changing the case uses up the select range. In the rows without one it must not appear
        // either.
        EXPECT_FALSE(Editor.selectActive) << c.what;
        // The row that begins with a digit changes nothing, so there the Undo has nothing to take
        // back and must leave the text as it is.
        EditUndo::Undo();
        EXPECT_EQ(Edited(), c.lines) << c.what << ", undone";
    }
}

// Every insertion a line has no room for is refused aloud: a beep and "Line too long", at each
// refused key; what fits is inserted as before, without a word.
int beeps = 0;
// Takes the place of Tone::StopProc during the next test, so that a beep can be counted instead of
// heard.
void CountBeep() {
    ++beeps;
}

TEST_F(KeypadCommandsTest, InsertionsTheLineHasNoRoomForBeepAndSayLineTooLong) {
    const std::string full(256, 'f');
    // A line may already be longer than the 256 characters that inserting allows. It then takes
    // nothing more, but it must not be cut down either: its length stays 2000.
    const std::string longLine(2000, 'g');
    struct Refusal {
        const char* what;
        std::string line;
        Position at;
        void (*insert)();
        std::int32_t length; // the line's length afterwards
        bool refused;
    };
    // What fits goes in even when the rest is refused. With 250 characters, the largest 32-bit
    // count adds 6; adding that count to a column or length would overflow, so the room has to be
    // worked out first. Five fixed TABs add 5 blanks, up to the stop at column 256, and the
    // remaining ones are refused. The undeleted word is the 8-character "old word" from SetUp, so
    // "ab" grows to 10.
    const std::vector<Refusal> cases = {
        {"a character at column 257", full, {1, 257}, [] { KC::InsertChar('z', 1); }, 256, true},
        {"a character in a full line", full, {1, 10}, [] { KC::InsertChar('z', 1); }, 256, true},
        {"a character on a 2000-character line",
         longLine,
         {1, 300},
         [] { KC::InsertChar('z', 1); },
         2000,
         true},
        {"a count larger than the room",
         std::string(250, 'f'),
         {1, 251},
         [] { KC::InsertChar('y', 2147483647); },
         256,
         true},
        {"the last character that fits",
         std::string(255, 'f'),
         {1, 256},
         [] { KC::InsertChar('y', 1); },
         256,
         false},
        {"a TAB in a full line", full, {1, 257}, [] { KC::InsertTab(false, 1); }, 256, true},
        {"fixed TABs beyond the room",
         std::string(250, 'f'),
         {1, 251},
         [] { KC::InsertTab(true, 5); },
         255,
         true},
        {"a TAB that fits", "ab", {1, 3}, [] { KC::InsertTab(true, 1); }, 3, false},
        {"a special insert in a full line", full, {1, 5}, [] { KC::SpecialInsert(65); }, 256, true},
        {"an undeleted word in a full line", full, {1, 5}, [] { KC::UndeleteWord(1); }, 256, true},
        {"an undeleted word that fits", "ab", {1, 3}, [] { KC::UndeleteWord(1); }, 10, false},
        // The line's head with the undeleted line goes on on a new line: said once.
        {"an undeleted line with its break beyond the room",
         std::string(200, 'a'),
         {1, 101},
         [] {
             KC::Keep(KC::LineDeleteBuffer, KC::LineDeleteBreak, std::string(200, 'b'), true);
             KC::UndeleteLine(1);
         },
         256,
         true},
        {"an undeleted line with its break that fits",
         std::string(200, 'a'),
         {1, 101},
         [] {
             // 100 + 20 characters fit, and the 100 behind the cursor go to the next line with the
             // break. Counted on the same line, they would make 220 instead of the expected 120.
             KC::Keep(KC::LineDeleteBuffer, KC::LineDeleteBreak, std::string(20, 'b'), true);
             KC::UndeleteLine(1);
         },
         120,
         false},
    };
    // The old procedure is kept and put back after the loop, because the other tests share it. The
    // loop therefore uses EXPECT throughout: a failing ASSERT would return at once and leave
    // CountBeep in place.
    const Tone::StopProcedure stop = Tone::StopProc;
    Tone::StopProc = CountBeep;
    for (const Refusal& c : cases) {
        Start({c.line}, c.at);
        // Cleared after Start and right before the insertion, so that the message and the beeps
        // counted can only come from the row's own command.
        EditView::MessageShown = false;
        beeps = 0;
        c.insert();
        EXPECT_EQ(TextLines::LineLength(EditBuffers::EditedBuffer, 1), c.length) << c.what;
        // Exactly one beep for a command, however many characters of its count were turned away.
        EXPECT_EQ(beeps, c.refused ? 1 : 0) << c.what;
        // The message must be showing and have this very text. Another message would count as no
        // refusal, and so fail the rows that expect one.
        EXPECT_EQ(EditView::MessageShown && Str(EditView::MessageText) == "Line too long",
                  c.refused)
            << c.what;
    }
    Tone::StopProc = stop;
}

} // namespace
