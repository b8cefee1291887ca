// The editor view: the top line and left column chosen for the cursor, the terminal's rows
// after every way the view scrolls compared with a full redraw, the status line's texts,
// deletions and insertions with the screen kept in step, prompts and the editor's keys.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/HostWindows.h"
#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellGlobals.h"
#include "tests/support/TestSupport.h"
#include "tests/toolkit/GrafWindow.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/LineEdit.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

using EditBuffers::Editor;
using GrafWindow::White;

// Line n's text: its length varies from line to line so that rows can be told apart.
std::string LineText(std::int32_t n) {
    std::string text = std::to_string(n);
    std::int32_t length = (n * 7) % 23 + 3;
    while (static_cast<std::int32_t>(text.size()) < length) {
        text += static_cast<char>('a' + (n + static_cast<std::int32_t>(text.size())) % 26);
    }
    return text;
}

class EditView : public testing::Test {
  protected:
    void SetUp() override {
        Wind::Init();
        GrafWindow::EnsureShellDirectory();
        ASSERT_TRUE(ANSITerm::StartUp());
        ::EditView::Init();
        KeypadEditor::EditorMacro.state = KeypadEditor::MacroIdle;
        KeypadEditor::EditorMacro.position = 1;
        KeypadEditor::EditorMacro.length = 1;
        KeypadEditor::ShowUpdates = true;
        ::EditView::MessageShown = false;
        ::EditView::ShowPositionFlag = false;
    }
    void TearDown() override {
        ShellGlobals::EditorTerminal = nullptr;
        EditBuffers::EditedBuffer = nullptr;
        ANSITerm::DisposeTerminal(term);
        Wind::CloseWind(port);
        TestSupport::PumpUntilIdle();
        Host::CancelEvents();
        if (buffer != nullptr) {
            Buffer::Delete(buffer);
        }
    }
    // A window whose terminal has that many rows and columns (about), showing `lines` lines.
    // Ten rows and 30 columns at least unless `anySize`.
    void Open(std::int32_t lines, std::int32_t width = 560, std::int32_t height = 300,
              std::int32_t margin = 2, bool anySize = false) {
        Wind::WindowBounds bounds = {20, 20, 20 + width, 20 + height, 22, fontSize};
        port = Wind::OpenWind(0, bounds, 8, "Editor", true, true, true);
        ASSERT_NE(port, nullptr);
        hwnd = GrafWindow::HwndOf(port);
        TestSupport::PumpUntilIdle();
        Host::CancelEvents();
        term = ANSITerm::NewTerminal(true, port);
        ASSERT_NE(term, nullptr);
        ANSITerm::DisableCaret(term);
        // Updates are taken by the terminal and change nothing, so that every pixel compared
        // comes from the view's own drawing.
        ANSITerm::SetTermProcs(
            term, [](ANSITerm::TermRec*) {}, nullptr, 0);
        Host::SetWindowOwnerValue(term->hostWindow, reinterpret_cast<std::uintptr_t>(term));
        ShellGlobals::EditorTerminal = term;
        buffer = Buffer::Create("/EditViewText", Buffer::Text);
        ASSERT_NE(buffer, nullptr);
        TextLines::DeleteLines(buffer, 1, TextLines::LineCount(buffer));
        for (std::int32_t n = 1; n <= lines; ++n) {
            std::string text = LineText(n);
            TextLines::AppendLine(
                buffer, ConstCharArray(text.c_str(), static_cast<std::int32_t>(text.size())));
        }
        EditBuffers::EditedBuffer = buffer;
        Editor = {};
        EditBuffers::ResetPosition();
        Editor.lineMargin = margin;
        EditBuffers::LayOutEditorTerminal();
        ASSERT_GE(Editor.screenRows, anySize ? 3 : 10);
        ASSERT_GE(Editor.screenWidth, anySize ? 10 : 30);
        ::EditView::RedrawAll();
        TestSupport::PumpUntilIdle();
        Host::CancelEvents();
    }
    std::vector<std::uint32_t> Screen() const { return TestSupport::CaptureClient(hwnd).pixels; }
    // The screen as it stands must be what a full redraw gives.
    void ExpectAsRedrawn(const char* what) {
        std::vector<std::uint32_t> before = Screen();
        ::EditView::RedrawAll();
        std::vector<std::uint32_t> after = Screen();
        EXPECT_TRUE(before == after) << what << ": " << Difference(before, after);
    }
    // Where two screens differ, as the box around the differing pixels.
    std::string Difference(const std::vector<std::uint32_t>& a,
                           const std::vector<std::uint32_t>& b) const {
        return TestSupport::DifferingPixels(a, b, TestSupport::CaptureClient(hwnd).width);
    }
    Host::Rect Cell(std::int32_t row, std::int32_t column) const {
        std::int32_t x = term->leftEdge + (column - 1) * term->charWidth;
        std::int32_t y = term->topEdge + (row - 1) * term->lineHeight;
        return {x, y, x + term->charWidth, y + term->lineHeight};
    }
    // Non-white pixels of a cell (1-based row and column).
    int CellInk(const TestSupport::Image& image, std::int32_t row, std::int32_t column) const {
        Host::Rect r = Cell(row, column);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                n += image.At(x, y) != White ? 1 : 0;
            }
        }
        return n;
    }
    // The number of leading cells with ink in a row (the row's text has no blanks).
    std::int32_t InkedLength(const TestSupport::Image& image, std::int32_t row) const {
        std::int32_t n = 0;
        while (n < term->columns && CellInk(image, row, n + 1) > 0) {
            ++n;
        }
        return n;
    }
    // Every row shows the line it should: its text's length in inked cells, nothing after.
    // Without a status band the status line has the terminal's last row to itself: it once lay
    // over the last row of text.
    void ExpectRowsShowTheBuffer() {
        TestSupport::Image image = TestSupport::CaptureClient(hwnd);
        std::int32_t count = TextLines::LineCount(buffer);
        std::int32_t rows = Editor.screenRows;
        EXPECT_EQ(rows, ANSITerm::HasStatusBand(term) ? term->rows : term->rows - 1);
        for (std::int32_t row = 1; row <= rows; ++row) {
            std::int32_t line = Editor.topLine + row - 1;
            std::int32_t length = line <= count ? TextLines::LineLength(buffer, line) : 0;
            length = std::max(0, std::min(length - Editor.leftColumn, Editor.screenWidth));
            EXPECT_EQ(InkedLength(image, row), length) << "row " << row << ", line " << line;
        }
    }
    std::string Line(std::int32_t n) const {
        char text[257] = "";
        TextLines::GetLine(buffer, n, CharArray(text, 255));
        return text;
    }

    // The status line's pixels must be those of the text written there directly.
    void ExpectStatusShows(const std::string& text, bool inverse) {
        std::vector<std::uint32_t> shown = Screen();
        ANSITerm::ClearStatusLine(term);
        ANSITerm::OpenStatusLine(term);
        ANSITerm::SetTextMode(term, inverse ? 1 : 0);
        ANSITerm::WriteTerm(term, FromCString(text.c_str()));
        ANSITerm::CloseStatusLine(term);
        std::vector<std::uint32_t> expected = Screen();
        EXPECT_TRUE(shown == expected) << "\"" << text << "\": " << Difference(shown, expected);
    }
    // Cursor moves and scrolls of every kind, each compared with a full redraw.
    void ScrollPaths();
    // Closes the window and forgets the buffer, for the next case of a table.
    void Close() {
        TearDown();
        port = nullptr;
        term = nullptr;
        buffer = nullptr;
    }

    std::int16_t fontSize = 12;
    Graf::GrafPort* port = nullptr;
    ANSITerm::TermRec* term = nullptr;
    HWND hwnd = nullptr;
    Buffer::Handle buffer = nullptr;
};

TEST(EditViewTop, MoveCursorChoosesTheTopLineByTheFirstRuleThatApplies) {
    // No terminal: the view's state alone.
    ::EditView::Init();
    ShellGlobals::EditorTerminal = nullptr;
    Buffer::Handle buffer = Buffer::Create("/EditViewRules", Buffer::Text);
    ASSERT_NE(buffer, nullptr);
    for (int n = 0; n < 500; ++n) {
        TextLines::AppendLine(buffer, "x");
    }
    EditBuffers::EditedBuffer = buffer;
    struct Case {
        std::int32_t count;
        std::int32_t top;
        std::int32_t line;
        std::int32_t expectedTop;
    };
    const Case cases[] = {
        {500, 1, 100, 74},    // beyond the view: the line ends up margin + 1 rows from the bottom
        {500, 74, 99, 74},    // inside the view and the margins: unchanged
        {500, 74, 76, 73},    // within the top margin: line - margin
        {500, 74, 2, 1},      // within the margin of the buffer's start
        {500, 200, 499, 471}, // within the margin of the buffer's end: count - rows + 1
        {20, 1, 18, 1},       // fewer lines than rows
    };
    for (const Case& c : cases) {
        TextLines::DeleteLines(buffer, 1, TextLines::LineCount(buffer));
        for (int n = 0; n < c.count; ++n) {
            TextLines::AppendLine(buffer, "x");
        }
        Editor = {};
        Editor.screenRows = 30;
        Editor.screenWidth = 80;
        Editor.topLine = c.top;
        Editor.cursorLine = 1;
        ::EditView::MoveCursor(c.line, 5, 3);
        EXPECT_EQ(Editor.topLine, c.expectedTop) << c.top << " to " << c.line;
        EXPECT_EQ(Editor.cursorLine, c.line);
        EXPECT_EQ(Editor.desiredColumn, 5);
    }
    // Horizontally: column 200 of 80 columns, then back to the left column.
    ::EditView::MoveCursor(1, 200, 3);
    EXPECT_EQ(Editor.leftColumn, 120);
    ::EditView::MoveCursor(1, 120, 3);
    EXPECT_EQ(Editor.leftColumn, 119);
    ::EditView::MoveCursor(1, 0, 3);
    EXPECT_EQ(Editor.cursorColumn, 1);
    EXPECT_EQ(Editor.leftColumn, 0);
    Buffer::Delete(buffer);
    EditBuffers::EditedBuffer = nullptr;
}

TEST_F(EditView, EveryScrollPathLeavesTheScreenAsARedrawShowsIt) {
    // The status line in its band or over the last row, empty, with the position or a message.
    struct Status {
        const char* what;
        std::int16_t fontSize;
        bool position;
        bool message;
    };
    const Status statuses[] = {
        {"band, empty", 12, false, false},         {"band, position", 12, true, false},
        {"band, message", 12, false, true},        {"large band, empty", 18, false, false},
        {"large band, position", 18, true, false}, {"large band, message", 18, false, true},
    };
    for (const Status& status : statuses) {
        SCOPED_TRACE(status.what);
        fontSize = status.fontSize;
        Open(200, 560, 420);
        ASSERT_TRUE(ANSITerm::HasStatusBand(term));
        ::EditView::ShowPositionFlag = status.position;
        if (status.message) {
            ::EditView::ShowMessage("A message");
        }
        ScrollPaths();
        ::EditView::MessageShown = false;
        ::EditView::ShowPositionFlag = false;
        Close();
    }
}

void EditView::ScrollPaths() {
    const std::int32_t rows = Editor.screenRows;
    ExpectRowsShowTheBuffer();
    struct Step {
        const char* what;
        void (*move)(std::int32_t rows);
    };
    const Step steps[] = {
        {"down within the margin", [](std::int32_t r) { ::EditView::GotoLineCol(r - 2, 1); }},
        {"down beyond the margin", [](std::int32_t r) { ::EditView::GotoLineCol(r, 1); }},
        {"down three beyond", [](std::int32_t r) { ::EditView::GotoLineCol(r + 3, 1); }},
        {"up within the margin",
         [](std::int32_t) { ::EditView::GotoLineCol(Editor.topLine + 1, 1); }},
        {"up beyond the margin",
         [](std::int32_t) { ::EditView::GotoLineCol(Editor.topLine - 2, 1); }},
        {"jump far down", [](std::int32_t) { ::EditView::GotoLineCol(150, 1); }},
        {"jump far up", [](std::int32_t) { ::EditView::GotoLineCol(20, 1); }},
        {"to the end", [](std::int32_t) { ::EditView::GotoLineCol(200, 1); }},
        {"scroll one up", [](std::int32_t) { ::EditView::ScrollTo(Editor.topLine - 1); }},
        {"scroll one down", [](std::int32_t) { ::EditView::ScrollTo(Editor.topLine + 1); }},
        {"scroll many up", [](std::int32_t) { ::EditView::ScrollTo(Editor.topLine - 40); }},
        {"scroll by keys",
         [](std::int32_t) {
             ::EditView::ScrollByKey(TerminalInput::KeyPageDown);
             ::EditView::ScrollByKey(TerminalInput::KeyDown);
             ::EditView::ScrollByKey(TerminalInput::KeyUp);
         }},
        {"right of the view", [](std::int32_t) { ::EditView::GotoLineCol(Editor.cursorLine, 40); }},
        {"back to the left", [](std::int32_t) { ::EditView::GotoLineCol(Editor.cursorLine, 1); }},
        {"nudged", [](std::int32_t) { ::EditView::NudgeCursor(); }},
    };
    for (const Step& step : steps) {
        step.move(rows);
        ExpectAsRedrawn(step.what);
        ExpectRowsShowTheBuffer();
    }
    // Nudged at the buffer's end, the last screen stays.
    EXPECT_EQ(Editor.cursorLine, 200);
    EXPECT_EQ(Editor.topLine, 200 - rows + 1);
}

TEST_F(EditView, ScrollToLimitsTheTopLineAndLeavesTheCursor) {
    Open(100);
    ::EditView::GotoLineCol(10, 3);
    const std::int32_t rows = Editor.screenRows;
    struct Case {
        std::int32_t top;
        std::int32_t expected;
    };
    const Case cases[] = {{5, 5}, {6, 6}, {0, 1}, {1000, 100 - rows + 1}, {99 - rows, 99 - rows}};
    for (const Case& c : cases) {
        ::EditView::ScrollTo(c.top);
        EXPECT_EQ(Editor.topLine, c.expected);
        EXPECT_TRUE(::EditView::ViewScrolled);
        EXPECT_EQ(Editor.cursorLine, 10);
        ExpectAsRedrawn("after ScrollTo");
    }
    ::EditView::GotoLineCol(10, 3);
    EXPECT_FALSE(::EditView::ViewScrolled);
    ExpectAsRedrawn("cursor back in view");
}

// With the view scrolled away from the cursor no caret shows: the cursor line below the view
// once put the caret in the last row.
TEST_F(EditView, NoCaretShowsWhileTheCursorLineIsOutOfView) {
    Open(100);
    ANSITerm::CaretShape = 2;
    ::EditView::GotoLineCol(10, 3);
    ANSITerm::DrawCaret(term);
    ASSERT_TRUE(term->caretDrawn);
    ANSITerm::HideCaret(term);
    struct Case {
        const char* what;
        std::int32_t top;
    };
    const Case cases[] = {
        {"view below the cursor", 50}, {"view just below", 11}, {"view above the cursor", 1}};
    ::EditView::GotoLineCol(Editor.screenRows + 20, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.top == 1) {
            ::EditView::GotoLineCol(Editor.screenRows + 20, 3);
        } else {
            ::EditView::GotoLineCol(10, 3);
        }
        ::EditView::ScrollTo(c.top);
        ASSERT_TRUE(Editor.cursorLine < Editor.topLine ||
                    Editor.cursorLine >= Editor.topLine + Editor.screenRows);
        std::vector<std::uint32_t> before = Screen();
        ANSITerm::DrawCaret(term);
        EXPECT_FALSE(term->caretDrawn);
        std::vector<std::uint32_t> after = Screen();
        EXPECT_TRUE(before == after) << Difference(before, after);
    }
}

TEST_F(EditView, DrawRangeDrawsFromItsStartUpToItsEndInTheView) {
    Open(60);
    ::EditView::ScrollTo(10);
    struct Case {
        std::int32_t line1, col1, line2, col2;
        // Inked cells expected per row 1 to 4 (first cell, one past the last).
        std::int32_t first[4];
        std::int32_t last[4];
    };
    auto length = [](std::int32_t line) {
        return static_cast<std::int32_t>(LineText(line).size());
    };
    const Case cases[] = {
        // Within the view: from line 11 column 4 up to line 13 column 2.
        {11, 4, 13, 2, {0, 4, 1, 1}, {0, length(11) + 1, length(12) + 1, 2}},
        // Starting above the view: from the top line's first column.
        {3, 5, 11, 3, {1, 1, 0, 0}, {length(10) + 1, 3, 0, 0}},
        // Ending above or starting below the view: nothing.
        {2, 1, 9, 30, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {200, 1, 300, 1, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ANSITerm::ClearScreen(term);
        ::EditView::DrawRange(c.line1, c.col1, c.line2, c.col2);
        TestSupport::Image image = TestSupport::CaptureClient(hwnd);
        for (std::int32_t row = 1; row <= 4; ++row) {
            std::int32_t first = 0;
            std::int32_t last = 0;
            for (std::int32_t column = 1; column <= Editor.screenWidth; ++column) {
                if (CellInk(image, row, column) > 0) {
                    first = first == 0 ? column : first;
                    last = column + 1;
                }
            }
            EXPECT_EQ(first, c.first[row - 1]) << c.line1 << "," << c.col1 << " row " << row;
            EXPECT_EQ(last, c.last[row - 1]) << c.line1 << "," << c.col1 << " row " << row;
        }
    }
}

TEST_F(EditView, LongLinesAreCutWithABarAndScrollHorizontally) {
    Open(5);
    std::string longLine(100, 'w');
    TextLines::SetLine(buffer, 2, ConstCharArray(longLine.c_str(), 100));
    ::EditView::RedrawAll();
    const std::int32_t width = Editor.screenWidth;
    TestSupport::Image image = TestSupport::CaptureClient(hwnd);
    // The last column shows '|', narrower than the 'w' before it.
    EXPECT_GT(CellInk(image, 2, width), 0);
    EXPECT_LT(CellInk(image, 2, width), CellInk(image, 2, width - 1));
    ::EditView::GotoLineCol(2, 90);
    EXPECT_EQ(Editor.leftColumn, 90 - width);
    ExpectAsRedrawn("scrolled right");
    ExpectRowsShowTheBuffer();
    image = TestSupport::CaptureClient(hwnd);
    EXPECT_LT(CellInk(image, 2, width), CellInk(image, 2, width - 1));
    // With its end in view the line is not cut.
    ::EditView::GotoLineCol(2, 100);
    EXPECT_EQ(Editor.leftColumn, 100 - width);
    ExpectAsRedrawn("scrolled to the end");
    image = TestSupport::CaptureClient(hwnd);
    EXPECT_EQ(CellInk(image, 2, width), CellInk(image, 2, width - 1));
    EXPECT_EQ(InkedLength(image, 2), width);
}

TEST_F(EditView, TheSelectionIsDrawnInverseAndFollowsTheCursor) {
    Open(50);
    Editor.selectActive = true;
    Editor.anchorLine = 3;
    Editor.anchorColumn = 2;
    ::EditView::GotoLineCol(5, 4);
    ExpectAsRedrawn("selection grown down");
    TestSupport::Image image = TestSupport::CaptureClient(hwnd);
    const int full = term->charWidth * term->lineHeight;
    EXPECT_LT(CellInk(image, 3, 1), full / 2); // before the anchor
    EXPECT_GT(CellInk(image, 3, 2), full / 2); // the anchor's character, inverse
    EXPECT_GT(CellInk(image, 4, 1), full / 2);
    EXPECT_GT(CellInk(image, 5, 3), full / 2);
    EXPECT_LT(CellInk(image, 5, 4), full / 2); // the cursor's character is outside the range
    ::EditView::GotoLineCol(4, 1);
    ExpectAsRedrawn("selection shrunk");
    ::EditView::GotoLineCol(40, 1);
    ExpectAsRedrawn("selection scrolled");
    ::EditView::GotoLineCol(2, 1);
    ExpectAsRedrawn("selection above the anchor");
}

// At every size the font dialog offers (a window takes at most 48), the status line is the band
// along the bottom strip, in the window's font up to 14 points and at 12 above: every row
// above it shows text.
TEST_F(EditView, StatusLineTexts) {
    for (std::int16_t size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) {
        SCOPED_TRACE(size);
        fontSize = size;
        Open(30, size < 36 ? 560 : 760, size < 36 ? 360 : 560, 2, true);
        const std::int32_t width = Editor.screenWidth;
        ::EditView::ShowPositionFlag = true;
        ::EditView::GotoLineCol(12, 5);
        ExpectStatusShows("line: 12;  column: 5", false);
        ExpectAsRedrawn("position shown");
        ASSERT_TRUE(ANSITerm::HasStatusBand(term));
        ExpectRowsShowTheBuffer();
        // The band's text: ink in the client area's bottom 14 rows, left of the scroll bar, and
        // none on the row of pixels above the band.
        const TestSupport::Image image = TestSupport::CaptureClient(hwnd);
        auto inkOf = [&](int top, int bottom) {
            int ink = 0;
            for (int y = top; y < bottom; ++y) {
                for (int x = 2; x < 200; ++x) {
                    ink += (image.At(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
                }
            }
            return ink;
        };
        EXPECT_GT(inkOf(image.height - 14, image.height), 30);
        EXPECT_EQ(inkOf(image.height - 15, image.height - 14), 0);
        // A message wider than the screen: width - 1 characters, the last one '|'.
        std::string message(100, 'm');
        ::EditView::ShowMessage(ConstCharArray(message.c_str(), 100));
        EXPECT_TRUE(::EditView::MessageShown);
        EXPECT_EQ(std::string(::EditView::MessageText), message);
        ExpectStatusShows(std::string(static_cast<std::size_t>(width - 2), 'm') + "|", true);
        ExpectAsRedrawn("message shown");
        // A message that fits is shown whole; the position waits until it is cleared.
        const std::string stop = "Stop learning a macro.";
        ::EditView::ShowMessage(FromCString(stop.c_str()));
        ::EditView::GotoLineCol(3, 2);
        ExpectStatusShows(static_cast<std::int32_t>(stop.size()) <= width
                              ? stop
                              : stop.substr(0, static_cast<std::size_t>(width - 2)) + "|",
                          true);
        ::EditView::ClearMessage();
        EXPECT_FALSE(::EditView::MessageShown);
        ExpectStatusShows("line: 3;  column: 2", false);
        ExpectAsRedrawn("message cleared");
        ::EditView::ShowPositionFlag = false;
        Close();
    }
}

TEST_F(EditView, DeleteToJoinsTheLinesAndAdjustsTheAnchor) {
    Open(40);
    struct Case {
        const char* what;
        std::int32_t cursorLine, cursorCol, toLine, toCol;
        std::int32_t anchorLine, anchorCol;
        std::int32_t expectAnchorLine, expectAnchorCol;
    };
    const Case cases[] = {
        {"anchor before", 5, 3, 7, 2, 4, 1, 4, 1},
        {"anchor inside", 5, 3, 7, 2, 6, 1, 5, 3},
        {"anchor on the end line", 7, 2, 5, 3, 7, 5, 5, 6},
        {"anchor below", 5, 3, 7, 2, 9, 4, 7, 4},
        {"within one line", 5, 2, 5, 4, 5, 6, 5, 4},
    };
    for (const Case& c : cases) {
        TextLines::DeleteLines(buffer, 1, TextLines::LineCount(buffer));
        for (std::int32_t n = 1; n <= 40; ++n) {
            std::string text = LineText(n);
            TextLines::AppendLine(
                buffer, ConstCharArray(text.c_str(), static_cast<std::int32_t>(text.size())));
        }
        Editor.topLine = 1;
        Editor.leftColumn = 0;
        Editor.selectActive = true;
        Editor.anchorLine = c.anchorLine;
        Editor.anchorColumn = c.anchorCol;
        Editor.cursorLine = c.cursorLine;
        Editor.cursorColumn = c.cursorCol;
        ::EditView::RedrawAll();
        std::int32_t sl = std::min(c.cursorLine, c.toLine);
        std::int32_t el = std::max(c.cursorLine, c.toLine);
        std::int32_t sc = c.cursorLine < c.toLine ? c.cursorCol : c.toCol;
        std::int32_t ec = c.cursorLine < c.toLine ? c.toCol : c.cursorCol;
        if (sl == el) {
            sc = std::min(c.cursorCol, c.toCol);
            ec = std::max(c.cursorCol, c.toCol);
        }
        std::string expected = LineText(sl).substr(0, sc - 1) + LineText(el).substr(ec - 1);
        ::EditView::DeleteTo(c.toLine, c.toCol);
        EXPECT_EQ(Line(sl), expected) << c.what;
        EXPECT_EQ(TextLines::LineCount(buffer), 40 - (el - sl)) << c.what;
        EXPECT_EQ(Line(sl + 1), LineText(el + 1)) << c.what;
        EXPECT_EQ(Editor.cursorLine, sl) << c.what;
        EXPECT_EQ(Editor.cursorColumn, sc) << c.what;
        EXPECT_EQ(Editor.desiredColumn, sc) << c.what;
        EXPECT_EQ(Editor.anchorLine, c.expectAnchorLine) << c.what;
        EXPECT_EQ(Editor.anchorColumn, c.expectAnchorCol) << c.what;
        ExpectAsRedrawn(c.what);
    }
}

TEST_F(EditView, DeleteToKeepsTheScreenFullAndInStep) {
    struct Case {
        const char* what;
        std::int32_t lines;
        std::int32_t top; // 0: the last screen
        std::int32_t row; // of the cursor
        std::int32_t removed;
    };
    const Case cases[] = {
        {"near the top", 100, 20, 2, 3},     {"in the middle", 100, 20, 8, 4},
        {"near the bottom", 100, 20, -2, 3}, {"near the end of the buffer", 100, 0, 4, 5},
        {"the last lines", 100, 0, -6, 5},   {"past the bottom of the view", 100, 20, -3, 8},
        {"a short buffer", 8, 1, 2, 3},      {"within the line", 100, 20, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.lines);
        const std::int32_t rows = Editor.screenRows;
        std::int32_t top = c.top == 0 ? c.lines - rows + 1 : c.top;
        top = std::max(top, 1);
        std::int32_t row = c.row > 0 ? c.row : rows + c.row;
        Editor.topLine = top;
        Editor.lineMargin = 1;
        Editor.cursorLine = top + row - 1;
        Editor.cursorColumn = 2;
        ::EditView::RedrawAll();
        std::int32_t lines = TextLines::LineCount(buffer);
        ::EditView::DeleteTo(Editor.cursorLine + c.removed, 1);
        EXPECT_EQ(TextLines::LineCount(buffer), lines - c.removed);
        ExpectAsRedrawn(c.what);
        ExpectRowsShowTheBuffer();
        if (c.top == 0) {
            // Lines above the view were pulled down: no empty rows at the bottom.
            EXPECT_EQ(Editor.topLine, std::max(TextLines::LineCount(buffer) - rows + 1, 1));
        }
        Close();
    }
}

TEST_F(EditView, DeleteToKeepsTextThatWouldNotFitOneLine) {
    Open(5);
    std::string a(200, 'a');
    std::string b(200, 'b');
    TextLines::SetLine(buffer, 2, ConstCharArray(a.c_str(), 200));
    TextLines::SetLine(buffer, 3, ConstCharArray(b.c_str(), 200));
    Editor.cursorLine = 2;
    Editor.cursorColumn = 201;
    ::EditView::DeleteTo(3, 1);
    EXPECT_EQ(TextLines::LineCount(buffer), 5);
    std::string joined = Line(2) + Line(3);
    EXPECT_EQ(joined, a + b);
    EXPECT_EQ(TextLines::LineLength(buffer, 2), EditBuffers::LineSize);
    EXPECT_EQ(Line(4), LineText(4));
    ExpectAsRedrawn("joined and split");
}

TEST_F(EditView, MoveAfterInsertKeepsTheScreenInStep) {
    struct Case {
        const char* what;
        std::int32_t lines;
        std::int32_t top;
        std::int32_t row;
        std::int32_t added;
    };
    const Case cases[] = {
        {"empty rows at the bottom", 5, 1, 2, 3},
        {"more lines than empty rows", 8, 1, 6, 5},
        {"a full screen, above the middle", 100, 10, 2, 3},
        {"a full screen, below the middle", 100, 10, -3, 2},
        {"a full screen, many lines", 100, 10, -2, 30},
        {"at the top row", 100, 10, 1, 2},
        {"within the line", 100, 10, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.lines);
        const std::int32_t rows = Editor.screenRows;
        std::int32_t row = c.row > 0 ? c.row : rows + c.row;
        Editor.topLine = c.top;
        Editor.lineMargin = 1;
        Editor.cursorLine = c.top + row - 1;
        Editor.cursorColumn = 3;
        Editor.anchorLine = Editor.cursorLine;
        Editor.anchorColumn = 5;
        ::EditView::RedrawAll();
        // Insert `added` line breaks and "xy" at the cursor, as a command does.
        std::int32_t line = Editor.cursorLine;
        std::string text = Line(line);
        std::string head = text.substr(0, 2);
        std::string tail = text.substr(2);
        TextLines::InsertLines(buffer, line + 1, c.added);
        TextLines::SetLine(buffer, line,
                           ConstCharArray(head.c_str(), static_cast<std::int32_t>(head.size())));
        std::string last = (c.added == 0 ? head : "") + "xy" + tail;
        TextLines::SetLine(buffer, line + c.added,
                           ConstCharArray(last.c_str(), static_cast<std::int32_t>(last.size())));
        std::int32_t column = c.added == 0 ? 5 : 3;
        ::EditView::MoveAfterInsert(line + c.added, column);
        EXPECT_EQ(Editor.cursorLine, line + c.added);
        EXPECT_EQ(Editor.desiredColumn, column);
        // The anchor right of the cursor moved with the text after it.
        EXPECT_EQ(Editor.anchorLine, line + c.added);
        EXPECT_EQ(Editor.anchorColumn, 5 + column - 3);
        ExpectAsRedrawn(c.what);
        ExpectRowsShowTheBuffer();
        Close();
    }
}

// Line breaks typed at the end of the text, as typing does: the split line keeps its row and
// the new line goes into a blank row, or the view scrolls; with a select range every row moved
// is drawn again.
TEST_F(EditView, LineBreaksAtTheEndOfTheTextLeaveTheScreenAsARedrawShowsIt) {
    for (const bool select : {false, true}) {
        SCOPED_TRACE(select ? "with a select range" : "without");
        Open(3);
        const std::int32_t rows = Editor.screenRows;
        Editor.lineMargin = 1;
        Editor.cursorLine = 3;
        Editor.cursorColumn = static_cast<std::int32_t>(Line(3).size()) + 1;
        Editor.anchorLine = 1;
        Editor.anchorColumn = 2;
        Editor.selectActive = select;
        ::EditView::RedrawAll();
        for (std::int32_t n = 0; n < rows + 2; ++n) {
            const std::int32_t line = Editor.cursorLine;
            std::string text = Line(line);
            std::string head = text.substr(0, 4);
            std::string tail = n % 2 == 0 ? std::string() : text.substr(4);
            if (n % 2 == 1) {
                // Every other break splits a line, its tail going onto the new one.
                Editor.cursorColumn = 5;
                TextLines::SetLine(
                    buffer, line,
                    ConstCharArray(head.c_str(), static_cast<std::int32_t>(head.size())));
            }
            TextLines::InsertLines(buffer, line + 1, 1);
            TextLines::SetLine(
                buffer, line + 1,
                ConstCharArray(tail.c_str(), static_cast<std::int32_t>(tail.size())));
            ::EditView::MoveAfterInsert(line + 1, 1);
            std::string typed = "abcdef" + tail;
            TextLines::SetLine(
                buffer, line + 1,
                ConstCharArray(typed.c_str(), static_cast<std::int32_t>(typed.size())));
            ::EditView::MoveAfterInsert(line + 1, 7);
            ExpectAsRedrawn(("break " + std::to_string(n)).c_str());
        }
        EXPECT_GT(Editor.topLine, 1);
        ExpectRowsShowTheBuffer();
        Editor.selectActive = false;
        Close();
    }
}

TEST_F(EditView, MoveAfterInsertWithTheCursorScrolledOutOfViewRedrawsTheLinesThatMoved) {
    struct Case {
        const char* what;
        std::int32_t cursor; // line of the cursor with the view's top line at 10
        std::int32_t added;
    };
    const Case cases[] = {
        {"just above the view", 9, 1},
        {"far above the view", 3, 2},
        {"below the view", 60, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(100);
        Editor.lineMargin = 1;
        Editor.cursorLine = c.cursor;
        Editor.cursorColumn = 3;
        ::EditView::RedrawAll();
        ::EditView::ScrollTo(10);
        ASSERT_EQ(Editor.topLine, 10);
        // A line break at the cursor, then `added` - 1 empty lines.
        std::string text = Line(c.cursor);
        std::string head = text.substr(0, 2);
        std::string tail = text.substr(2);
        TextLines::InsertLines(buffer, c.cursor + 1, c.added);
        TextLines::SetLine(buffer, c.cursor,
                           ConstCharArray(head.c_str(), static_cast<std::int32_t>(head.size())));
        TextLines::SetLine(buffer, c.cursor + c.added,
                           ConstCharArray(tail.c_str(), static_cast<std::int32_t>(tail.size())));
        ::EditView::MoveAfterInsert(c.cursor + c.added, 1);
        EXPECT_EQ(Editor.cursorLine, c.cursor + c.added);
        ExpectAsRedrawn(c.what);
        ExpectRowsShowTheBuffer();
        Close();
    }
}

TEST_F(EditView, MoveAfterInsertMovesTheAnchorWithTheTextAfterTheCursor) {
    Open(30);
    struct Case {
        const char* what;
        std::int32_t anchorLine, anchorCol;
        std::int32_t expectLine, expectCol;
    };
    // Two lines inserted at line 5 column 3, ending at line 7 column 4.
    const Case cases[] = {
        {"on a later line", 9, 2, 11, 2},   {"right of the cursor", 5, 6, 7, 7},
        {"at the cursor", 5, 3, 5, 3},      {"left of the cursor", 5, 1, 5, 1},
        {"on an earlier line", 2, 8, 2, 8},
    };
    for (const Case& c : cases) {
        Editor.cursorLine = 5;
        Editor.cursorColumn = 3;
        Editor.anchorLine = c.anchorLine;
        Editor.anchorColumn = c.anchorCol;
        TextLines::InsertLines(buffer, 6, 2);
        ::EditView::MoveAfterInsert(7, 4);
        EXPECT_EQ(Editor.anchorLine, c.expectLine) << c.what;
        EXPECT_EQ(Editor.anchorColumn, c.expectCol) << c.what;
        EXPECT_EQ(Editor.cursorLine, 7) << c.what;
        EXPECT_EQ(Editor.cursorColumn, 4) << c.what;
        TextLines::DeleteLines(buffer, 6, 2);
        ::EditView::RedrawAll();
    }
}

TEST_F(EditView, QuietExecutionDrawsNothingButMovesTheCursor) {
    Open(100);
    std::vector<std::uint32_t> before = Screen();
    KeypadEditor::EditorMacro.state = KeypadEditor::MacroExecuting;
    KeypadEditor::ShowUpdates = false;
    EXPECT_TRUE(::EditView::Quiet());
    const std::int32_t margin = Editor.lineMargin;
    ::EditView::GotoLineCol(60, 4);
    EXPECT_EQ(Editor.topLine, 60 - Editor.screenRows + margin + 1);
    ::EditView::DeleteTo(62, 1);
    EXPECT_EQ(TextLines::LineCount(buffer), 98);
    // A deletion back to a line above the view places the view on the cursor all the same.
    ::EditView::DeleteTo(10, 1);
    EXPECT_EQ(TextLines::LineCount(buffer), 48);
    EXPECT_EQ(Editor.cursorLine, 10);
    EXPECT_EQ(Editor.topLine, 10 - margin);
    ::EditView::ShowMessage("quiet");
    EXPECT_TRUE(::EditView::MessageShown);
    EXPECT_TRUE(Screen() == before);
    KeypadEditor::ShowUpdates = true;
    EXPECT_FALSE(::EditView::Quiet());
    ::EditView::RedrawAll();
    ExpectRowsShowTheBuffer();
    KeypadEditor::EditorMacro.state = KeypadEditor::MacroIdle;
}

TEST_F(EditView, ReadEditorKeyReplaysAndLearnsTheMacro) {
    Open(5);
    KeypadEditor::EditorMacroRec& macro = KeypadEditor::EditorMacro;
    macro.keys[0] = {TerminalInput::shift, TerminalInput::KeyCharacter, 'a'};
    macro.keys[1] = {0, TerminalInput::KeyDown, '\0'};
    macro.state = KeypadEditor::MacroExecuting;
    macro.position = 1;
    macro.length = 3;
    std::uint8_t code = 0;
    char ch = '\0';
    std::uint8_t modifiers = 0;
    ::EditView::ReadEditorKey(code, ch, modifiers);
    EXPECT_EQ(code, TerminalInput::KeyCharacter);
    EXPECT_EQ(ch, 'a');
    EXPECT_EQ(modifiers, TerminalInput::shift);
    ::EditView::ReadEditorKey(code, ch, modifiers);
    EXPECT_EQ(code, TerminalInput::KeyDown);
    EXPECT_EQ(macro.position, 3);
    ::EditView::ReadEditorKey(code, ch, modifiers);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(macro.state, KeypadEditor::MacroIdle);

    // Learning: keys from the terminal are recorded, mouse clicks are not.
    macro.state = KeypadEditor::MacroLearning;
    macro.position = 1;
    TestSupport::SendChar(hwnd, 'q');
    TestSupport::SendMouseDown(hwnd, 30, 30);
    TestSupport::SendMouseUp(hwnd, 30, 30);
    TestSupport::SendChar(hwnd, 'r');
    std::string typed;
    std::vector<std::uint8_t> codes;
    for (int i = 0; i < 200 && typed.size() < 2; ++i) {
        ::EditView::ReadEditorKey(code, ch, modifiers);
        if (code > TerminalInput::KeyConsumed) {
            codes.push_back(code);
        }
        if (code == TerminalInput::KeyCharacter) {
            typed += ch;
        }
    }
    EXPECT_EQ(typed, "qr");
    EXPECT_NE(std::find(codes.begin(), codes.end(), TerminalInput::KeyMouse), codes.end());
    EXPECT_EQ(macro.position, 3);
    EXPECT_EQ(macro.keys[0].ch, 'q');
    EXPECT_EQ(macro.keys[1].ch, 'r');
    // A full macro records nothing more.
    macro.position = KeypadEditor::MacroKeyLimit + 1;
    TestSupport::SendChar(hwnd, 's');
    code = 0;
    for (int i = 0; i < 200 && code != TerminalInput::KeyCharacter; ++i) {
        ::EditView::ReadEditorKey(code, ch, modifiers);
    }
    EXPECT_EQ(ch, 's');
    EXPECT_EQ(macro.position, KeypadEditor::MacroKeyLimit + 1);
    macro.state = KeypadEditor::MacroIdle;
}

TEST_F(EditView, PromptEndsWithReturnOrAMouseClickReadAgain) {
    Open(5);
    char answer[64] = "ab";
    std::uint8_t code = 0;
    char ch = '\0';
    std::uint8_t modifiers = 0;
    TestSupport::SendChar(hwnd, 'c');
    TestSupport::SendChar(hwnd, '\b');
    TestSupport::SendChar(hwnd, 'd');
    TestSupport::SendChar(hwnd, '\r');
    EXPECT_TRUE(::EditView::Prompt("Find: ", answer, code, ch, modifiers));
    EXPECT_EQ(code, TerminalInput::KeyCharacter);
    EXPECT_EQ(ch, '\r');
    // The offered answer is selected: the first character typed replaces it.
    EXPECT_EQ(std::string(answer), "d");
    EXPECT_EQ(LineEdit::FieldWidth, 79);
    ExpectAsRedrawn("after the prompt");

    // A click ends it: FALSE, the answer unchanged, and the click is the next key read.
    TestSupport::SendChar(hwnd, 'z');
    TestSupport::SendMouseDown(hwnd, 40, 40);
    TestSupport::SendMouseUp(hwnd, 40, 40);
    EXPECT_FALSE(::EditView::Prompt("Find: ", answer, code, ch, modifiers));
    EXPECT_EQ(code, TerminalInput::KeyMouse);
    EXPECT_EQ(std::string(answer), "d");
    std::uint8_t again = 0;
    ::EditView::ReadEditorKey(again, ch, modifiers);
    EXPECT_EQ(again, TerminalInput::KeyMouse);
    TestSupport::PumpUntilIdle();
    Host::CancelEvents();
}

} // namespace
