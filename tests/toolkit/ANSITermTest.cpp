// Terminal windows: output at the cursor, scrolling inside the region, erasing, the status line
// and the caret, read back from the window's own pixels and the terminal's state.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/HostEntry.h"
#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostWindows.h"
#include "runtime/Buffer.h"
#include "tests/support/TestSupport.h"
#include "tests/toolkit/GrafWindow.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Graf.h"
#include "toolkit/Wind.h"

namespace {

using ANSITerm::TermRec;
using GrafWindow::HwndOf;
using GrafWindow::White;

// The pixels of one rectangle of a window, row by row.
using Pixels = std::vector<std::uint32_t>;

// Tests the terminal by driving it in a real window and comparing captured pixels and record
// fields with what is expected. The Terminal fixture opens the window and measures cells, and its
// Glyph gives reference pixels by drawing a text alone. Scrolling adds rows of known letters, and
// JumpScrolling runs one script with the jump setting off and on and compares the images taken at
// each look. Open has to run before term, port or hwnd is used; tests that loop over cases open a
// window and call TearDown in each turn. The TerminalHeap tests at the end do without the fixture
// and set up the heap themselves.
class Terminal : public testing::Test {
  protected:
    // The directory comes before StartUp because the terminal heap lives under it, at
    // /Shell/ANSITerm.Heap. CaretShape is global, so it is put to the full-cell caret for each
    // test.
    void SetUp() override {
        Wind::Init();
        GrafWindow::EnsureShellDirectory();
        ASSERT_TRUE(ANSITerm::StartUp());
        ANSITerm::CaretShape = 2;
    }
    // The terminal goes before the window it draws in. Tests that loop call this themselves and
    // the framework calls it once more at the end, hence the reset of term. Pumping and cancelling
    // events afterwards keeps leftovers of the closed window from the next test.
    void TearDown() override {
        ANSITerm::DisposeTerminal(term);
        term = nullptr;
        Wind::CloseWind(port);
        TestSupport::PumpUntilIdle();
        Host::CancelEvents();
        ANSITerm::CaretShape = 2;
    }
    // A window of that client size with a terminal in it, cleared, caret off.
    void Open(bool wholeWindow, std::int32_t width = 320, std::int32_t height = 200) {
        // The edges are absolute, so the default size gives 20, 20, 340, 220 and a client area of
        // 320 by 200.
        Wind::WindowBounds bounds = {20, 20, 20 + width, 20 + height, 22, 12};
        port = Wind::OpenWind(0, bounds, 8, "Terminal", true, true, true);
        ASSERT_NE(port, nullptr);
        hwnd = HwndOf(port);
        // Opening a window produces messages and events of its own; they are used up here so that
        // the test starts with a quiet queue.
        TestSupport::PumpUntilIdle();
        Host::CancelEvents();
        Graf::ErasePort(port);
        term = ANSITerm::NewTerminal(wholeWindow, port);
        ASSERT_NE(term, nullptr);
        // The caret is turned off because its inverted pixels would count as ink.
        ANSITerm::DisableCaret(term);
        ANSITerm::ClearScreen(term);
        ASSERT_GT(term->lineHeight, 0);
        ASSERT_GT(term->charWidth, 0);
        // The least grid the tests below rely on: Scrolling uses row 5 as its blank reference, and
        // several tests address fixed columns.
        ASSERT_GE(term->rows, 6);
        ASSERT_GE(term->columns, 10);
    }
    // Cells count from 0 here, as in the record.
    Host::Rect Cell(std::int32_t row, std::int32_t column) const {
        // The right and bottom edges are exclusive. With leftEdge 5, topEdge 3 and cells of 7 by
        // 13 pixels, cell (1, 2) is 19, 16, 26, 29.
        std::int32_t x = term->leftEdge + column * term->charWidth;
        std::int32_t y = term->topEdge + row * term->lineHeight;
        return {x, y, x + term->charWidth, y + term->lineHeight};
    }
    Pixels Read(const Host::Rect& r) const {
        // The capture calls Host::DrawPending first, so output held back by jump scrolling is
        // drawn before it is read. Text still in the line buffer isn't, see the flush test below.
        TestSupport::Image image = TestSupport::CaptureClient(hwnd);
        Pixels pixels;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                pixels.push_back(image.At(x, y));
            }
        }
        return pixels;
    }
    Pixels CellPixels(std::int32_t row, std::int32_t column) const {
        return Read(Cell(row, column));
    }
    // Counts the pixels that aren't exactly White, so a blank cell gives 0 and a solid dark one
    // its full area.
    static int Ink(const Pixels& pixels) {
        int n = 0;
        for (std::uint32_t p : pixels) {
            n += p != White ? 1 : 0;
        }
        return n;
    }
    int CellInk(std::int32_t row, std::int32_t column) const {
        return Ink(CellPixels(row, column));
    }
    // Writes the text at a 1-based line and column and draws it.
    void WriteAt(std::int32_t line, std::int32_t column, const char* text) {
        ANSITerm::SetCursor(term, line, column);
        ANSITerm::WriteTerm(term, ConstCharArray(text, static_cast<std::int32_t>(strlen(text))));
        // WriteTerm just fills the line buffer; without the flush the text would not be on the
        // window yet.
        ANSITerm::FlushTerminal(term);
    }
    // The pixels of a glyph drawn alone in a scratch cell, which is erased again.
    Pixels Glyph(const char* text) {
        // The last line serves as scratch space and is erased completely afterwards, so whatever
        // stood there is lost. The cursor ends up on that line too, which is why callers take
        // their glyphs first or set the cursor again.
        std::int32_t line = term->rows;
        WriteAt(line, 1, text);
        Pixels pixels = CellPixels(line - 1, 0);
        ANSITerm::SetCursor(term, line, 1);
        ANSITerm::EraseLine(term);
        return pixels;
    }

    Graf::GrafPort* port = nullptr;
    // Null while no terminal is open, also after a test has disposed it itself.
    TermRec* term = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(Terminal, ANewTerminalIsLaidOutInItsPortFromItsOwnFontMetrics) {
    Open(false);
    EXPECT_EQ(std::string(term->tag), "ANSI");
    EXPECT_EQ(term->grafPort, port);
    EXPECT_EQ(term->hostWindow, Wind::WindHost(port));
    EXPECT_EQ(term->scrollScale, 1.0);
    EXPECT_TRUE(term->applicationKeypad);
    EXPECT_EQ(term->mouseRow, 1);
    EXPECT_EQ(term->mouseColumn, 1);
    EXPECT_EQ(term->lineHeight, term->metrics.ascent + term->metrics.descent);
    EXPECT_EQ(term->leftEdge, port->left + 5);
    EXPECT_EQ(term->topEdge, port->top + 3);
    EXPECT_EQ(term->rightEdge, port->right - 2);
    // Whole rows only: a port 200 high with lines of 13 pixels holds (200 - 3) / 13 = 15 rows.
    EXPECT_EQ(term->rows, (port->bottom - 3 - port->top) / term->lineHeight);
    // The margins take 5 pixels on the left, 2 on the right and 1 more: a port 320 wide with cells
    // of 7 pixels holds 312 / 7 = 44 columns.
    EXPECT_EQ(term->columns, (port->right - 2 - port->left - 5 - 1) / term->charWidth);
    EXPECT_EQ(term->regionTop, 1);
    EXPECT_EQ(term->regionBottom, term->rows);
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    ANSITerm::GetSize(term, rows, columns);
    EXPECT_EQ(rows, term->rows);
    EXPECT_EQ(columns, term->columns);
}

TEST_F(Terminal, AWholeWindowTerminalLeavesTheScrollBarStripsFree) {
    Open(true);
    // A bar 17 pixels wide would put the right edge at 301 and the bottom edge at 183. The width
    // comes from the host and isn't fixed here, because it can differ between systems.
    const std::int32_t bar = Host::ScrollBarWidth();
    EXPECT_EQ(term->rightEdge, 320 - 2 - bar);
    EXPECT_EQ(term->bottomEdge, 200 - bar);
    EXPECT_EQ(term->rows, (200 - bar - 3) / term->lineHeight);
}

TEST_F(Terminal, ColumnsStopAt255) {
    // Wide enough to reach the limit: at 2 pixels a character, (600 - 8) / 2 = 296 columns would
    // fit.
    Open(false, 600, 120);
    Graf::SetFont(port, 22, 2, 0);
    // The font was changed behind the terminal's back, so the layout is run by hand to measure the
    // characters again.
    ANSITerm::LayoutTerminal(term);
    ASSERT_LE(term->charWidth, 2);
    EXPECT_EQ(term->columns, 255);
}

TEST_F(Terminal, NothingIsDrawnBeforeTheFlushAndTheColumnAdvancesByTheText) {
    Open(false);
    ANSITerm::SetCursor(term, 2, 3);
    ANSITerm::WriteTerm(term, "AB");
    // Reading the cell draws pending output, yet it stays blank: the text is still in the line
    // buffer, which only a flush or a full buffer empties in this test file's cases.
    EXPECT_EQ(CellInk(1, 2), 0);
    ANSITerm::FlushTerminal(term);
    EXPECT_GT(CellInk(1, 2), 0);
    EXPECT_GT(CellInk(1, 3), 0);
    EXPECT_EQ(CellInk(1, 1), 0);
    EXPECT_EQ(CellInk(1, 4), 0);
    EXPECT_EQ(CellInk(0, 2), 0);
    std::int32_t line = 0;
    std::int32_t column = 0;
    ANSITerm::GetCursor(term, line, column);
    EXPECT_EQ(line, 2);
    // Column 3 plus two characters.
    EXPECT_EQ(column, 5);
}

TEST_F(Terminal, AFullLineBufferIsDrawnWhenTheNextCharacterArrives) {
    Open(false);
    std::string text(300, 'X');
    ANSITerm::SetCursor(term, 1, 1);
    ANSITerm::WriteTerm(term, ConstCharArray(text.c_str(), 300));
    // The buffer takes 256 characters. The 257th forces them out and starts the buffer again,
    // which leaves 44 waiting. The column has moved by the 256 that were drawn, not by the 44.
    EXPECT_EQ(term->count, 300 - 256);
    EXPECT_EQ(term->column, 256);
    EXPECT_GT(CellInk(0, 0), 0);
    // The drawn run is cut at the last column, though the column number goes on past it.
    EXPECT_GT(CellInk(0, term->columns - 1), 0);
}

TEST_F(Terminal, ControlCharactersAreKeptAsStandIns) {
    Open(false);
    struct Case {
        const char* written;
        const char* shown;
    };
    const Case cases[] = {{"\t", "_"}, {"\x07", "\x08"}, {"\x1B", "\x08"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.written[0]));
        ANSITerm::SetCursor(term, 1, 1);
        ANSITerm::WriteTerm(term, ConstCharArray(c.written, 1));
        EXPECT_EQ(term->lineBuffer[0], c.shown[0]);
        ANSITerm::FlushTerminal(term);
        Pixels written = CellPixels(0, 0);
        EXPECT_EQ(written, Glyph(c.shown));
    }
}

TEST_F(Terminal, CharactersLeftOfColumnZeroAreSkipped) {
    Open(false);
    // Taken before the cursor is set, since Glyph moves it.
    Pixels b = Glyph("B");
    ANSITerm::SetCursor(term, 1, 0);
    EXPECT_EQ(term->column, -1);
    // The cursor is at column -1, so "A" falls outside and "B" lands in column 0. Both advance the
    // cursor: -1 + 2 = 1.
    ANSITerm::WriteTerm(term, "AB");
    ANSITerm::FlushTerminal(term);
    EXPECT_EQ(CellPixels(0, 0), b);
    EXPECT_EQ(CellInk(0, 1), 0);
    EXPECT_EQ(term->column, 1);
}

TEST_F(Terminal, TheCursorIsClampedUpwardOnly) {
    Open(false);
    struct Case {
        std::int32_t line, column, row, col;
    };
    // Too large a position stops at the region's last row and the last column. Zero isn't raised
    // to 1, so it gives row and column -1.
    const Case cases[] = {
        {1, 1, 0, 0}, {1000, 1000, term->regionBottom - 1, term->columns - 1}, {0, 0, -1, -1}};
    for (const Case& c : cases) {
        ANSITerm::SetCursor(term, c.line, c.column);
        EXPECT_EQ(term->row, c.row);
        EXPECT_EQ(term->column, c.col);
    }
    // From row 2 and column 2, moving by 5 stops at 0. Moving down and right by 500 has no such
    // stop, so both end at exactly 500.
    ANSITerm::SetCursor(term, 3, 3);
    ANSITerm::CursorUp(term, 5);
    ANSITerm::CursorLeft(term, 5);
    EXPECT_EQ(term->row, 0);
    EXPECT_EQ(term->column, 0);
    ANSITerm::CursorDown(term, 500);
    ANSITerm::CursorRight(term, 500);
    EXPECT_EQ(term->row, 500);
    EXPECT_EQ(term->column, 500);
}

TEST_F(Terminal, ARegionIsSetOnlyForTopAboveBottom) {
    Open(false);
    ANSITerm::SetRegion(term, 1, 4);
    EXPECT_EQ(term->regionBottom, 4);
    // Bottom above top, top equal to bottom and a top of 0 are each refused, so the region 1 to 4
    // stays in force. The checks that follow cover the three calls together.
    ANSITerm::SetRegion(term, 3, 2);
    ANSITerm::SetRegion(term, 2, 2);
    ANSITerm::SetRegion(term, 0, 3);
    EXPECT_EQ(term->regionTop, 1);
    EXPECT_EQ(term->regionBottom, 4);
    EXPECT_EQ(term->textRect.bottom, term->topEdge + 4 * term->lineHeight);
    // A bottom past the grid is cut to its last row, so 32767 serves as a way to ask for the full
    // height.
    ANSITerm::SetRegion(term, 1, 32767);
    EXPECT_EQ(term->regionBottom, term->rows);
}

// Rows 0 to 3 hold "A" to "D" in their first cell, laid out in the whole grid.
class Scrolling : public Terminal {
  protected:
    // The reference glyphs come first, because Glyph uses and erases the last line; the letters
    // are written once that is done.
    void Fill() {
        Open(false);
        for (int i = 0; i < 4; ++i) {
            const char text[2] = {static_cast<char>('A' + i), '\0'};
            glyphs[i] = Glyph(text);
        }
        // In a grid of just six rows this is Glyph's scratch line, which has been erased by now,
        // so it is blank in that case too.
        blank = CellPixels(5, 0);
        ASSERT_EQ(Ink(blank), 0);
        for (int i = 0; i < 4; ++i) {
            const char text[2] = {static_cast<char>('A' + i), '\0'};
            WriteAt(i + 1, 1, text);
        }
    }
    // Each row's first cell: a letter index 0 to 3, or -1 for blank.
    void Expect(std::initializer_list<int> rows) {
        int row = 0;
        for (int letter : rows) {
            SCOPED_TRACE(row);
            EXPECT_EQ(CellPixels(row, 0), letter < 0 ? blank : glyphs[letter]);
            ++row;
        }
    }
    Pixels glyphs[4];
    Pixels blank;
};

TEST_F(Scrolling, ALineFeedOnTheRegionsLastLineScrollsOnlyTheRegion) {
    Fill();
    ANSITerm::SetRegion(term, 1, 3);
    ANSITerm::SetCursor(term, 2, 1);
    // Row 1 isn't the region's last, so this moves the cursor to row 2 and leaves the text where
    // it is.
    ANSITerm::LineFeed(term);
    EXPECT_EQ(term->row, 2);
    Expect({0, 1, 2, 3});
    // Now the cursor is on the region's last row, so rows 0 to 2 scroll up: "A" leaves, "B" and
    // "C" move up and row 2 becomes blank. "D" in row 3 lies outside the region and stays.
    ANSITerm::NewLine(term);
    EXPECT_EQ(term->row, 2);
    EXPECT_EQ(term->column, 0);
    Expect({1, 2, -1, 3});
}

TEST_F(Scrolling, AReverseLineFeedOnTheFirstRowScrollsDown) {
    Fill();
    ANSITerm::SetRegion(term, 1, 3);
    ANSITerm::SetCursor(term, 2, 1);
    ANSITerm::ReverseLineFeed(term);
    EXPECT_EQ(term->row, 0);
    // The first call moved the cursor from row 1 to row 0. This one can't move further and scrolls
    // the region down, which pushes "C" out of it while "D" stays.
    ANSITerm::ReverseLineFeed(term);
    EXPECT_EQ(term->row, 0);
    Expect({-1, 0, 1, 3});
}

TEST_F(Scrolling, LinesAreInsertedAndDeletedFromTheCursorsLine) {
    struct Case {
        const char* name;
        void (*proc)(TermRec*, std::int32_t);
        std::int32_t n;
        std::initializer_list<int> rows;
    };
    // The cursor is on row 1, so "A" stays put in each case. Inserting 2 gives A, blank, blank, B,
    // C. The count 1 << 30, multiplied by a line height of 2 or more, would exceed 32 bits, so it
    // has to be limited before it is turned into pixels.
    const Case cases[] = {
        {"insert 1", ANSITerm::InsertLines, 1, {0, -1, 1, 2, 3}},
        {"insert 2", ANSITerm::InsertLines, 2, {0, -1, -1, 1, 2}},
        {"delete 1", ANSITerm::DeleteLines, 1, {0, 2, 3, -1}},
        {"insert 0", ANSITerm::InsertLines, 0, {0, 1, 2, 3}},
        {"delete far too many", ANSITerm::DeleteLines, 1 << 30, {0, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the untouched letters, so it gets a window of its own that is closed at
        // the end of the turn.
        Fill();
        ANSITerm::SetCursor(term, 2, 3);
        c.proc(term, c.n);
        Expect(c.rows);
        TearDown();
    }
}

TEST_F(Scrolling, CharactersAreInsertedAndDeletedFromTheCursor) {
    struct Case {
        const char* name;
        void (*proc)(TermRec*, std::int32_t);
        std::int32_t n;
        std::initializer_list<int> cells; // the first four cells of row 0
    };
    // Row 0 holds "ABCD" and the cursor is on "B". Deleting 2 removes "B" and "C", "D" moves to
    // column 1 and blanks follow.
    const Case cases[] = {
        {"insert 1", ANSITerm::InsertChars, 1, {0, -1, 1, 2}},
        {"delete 1", ANSITerm::DeleteChars, 1, {0, 2, 3, -1}},
        {"delete 2", ANSITerm::DeleteChars, 2, {0, 3, -1, -1}},
        {"insert 0", ANSITerm::InsertChars, 0, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill();
        WriteAt(1, 1, "ABCD");
        ANSITerm::SetCursor(term, 1, 2);
        c.proc(term, c.n);
        int column = 0;
        for (int letter : c.cells) {
            SCOPED_TRACE(column);
            EXPECT_EQ(CellPixels(0, column), letter < 0 ? blank : glyphs[letter]);
            ++column;
        }
        TearDown();
    }
}

TEST_F(Terminal, ErasingClearsTheCellsItNamesAndNoOthers) {
    struct Case {
        const char* name;
        // A function object, so that EraseChars with its bound count can stand in the same table
        // as the functions that take just the terminal.
        std::function<void(TermRec*)> erase;
        // Whether cell (row, column) of the 4 x 6 block is erased; the cursor is at (1, 2).
        std::function<bool(int, int)> erased;
        // Erasing the whole line takes the cursor to column 0; the other operations leave it at 2.
        std::int32_t columnAfter;
    };
    const Case cases[] = {
        {"chars", [](TermRec* t) { ANSITerm::EraseChars(t, 2); },
         [](int r, int c) { return r == 1 && (c == 2 || c == 3); }, 2},
        {"to end of line", ANSITerm::EraseToEndOfLine,
         [](int r, int c) { return r == 1 && c >= 2; }, 2},
        {"to start of line", ANSITerm::EraseToStartOfLine,
         [](int r, int c) { return r == 1 && c <= 2; }, 2},
        {"line", ANSITerm::EraseLine, [](int r, int) { return r == 1; }, 0},
        {"to end of screen", ANSITerm::EraseToEndOfScreen,
         [](int r, int c) { return r > 1 || (r == 1 && c >= 2); }, 2},
        {"to start of screen", ANSITerm::EraseToStartOfScreen,
         [](int r, int c) { return r < 1 || (r == 1 && c <= 2); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(false);
        for (int line = 1; line <= 4; ++line) {
            WriteAt(line, 1, "XXXXXX");
        }
        ANSITerm::SetCursor(term, 2, 3);
        c.erase(term);
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 6; ++col) {
                SCOPED_TRACE(testing::Message() << "cell " << r << "," << col);
                // Compares both ways: a named cell has to be empty, and a cell outside the named
                // range has to keep its ink.
                EXPECT_EQ(CellInk(r, col) == 0, c.erased(r, col));
            }
        }
        EXPECT_EQ(term->column, c.columnAfter);
        TearDown();
    }
}

TEST_F(Terminal, ErasingToTheEndOfTheScreenReachesTheRegionsLastLine) {
    Open(false);
    for (int line = 1; line <= 5; ++line) {
        WriteAt(line, 1, "XX");
    }
    // The region ends at row 3, and the cursor is at cell (2, 1). Row 2 keeps its first cell, row
    // 3 goes completely and row 4 is beyond the region.
    ANSITerm::SetRegion(term, 1, 4);
    ANSITerm::SetCursor(term, 3, 2);
    ANSITerm::EraseToEndOfScreen(term);
    EXPECT_GT(CellInk(2, 0), 0);
    EXPECT_EQ(CellInk(2, 1), 0);
    EXPECT_EQ(CellInk(3, 0), 0);
    // Below the region nothing changes.
    EXPECT_GT(CellInk(4, 0), 0);
}

TEST_F(Terminal, InverseModeDrawsLightOnDarkAndErasesDark) {
    Open(false);
    ANSITerm::SetTextMode(term, 1);
    WriteAt(1, 1, "A");
    ANSITerm::SetCursor(term, 2, 1);
    ANSITerm::EraseChars(term, 1);
    ANSITerm::SetTextMode(term, 0);
    int cellPixels = term->lineHeight * term->charWidth;
    // In inverse mode the background counts as ink and the glyph's strokes don't, so the count
    // lies between half the cell and the whole of it. The erased cell has no strokes and is solid.
    EXPECT_GT(CellInk(0, 0), cellPixels / 2);
    EXPECT_LT(CellInk(0, 0), cellPixels);
    EXPECT_EQ(CellInk(1, 0), cellPixels);
    EXPECT_EQ(term->textMode, 0);
}

TEST_F(Terminal, TheStatusLineIsTheLastRowOfAPlainTerminal) {
    Open(false);
    WriteAt(1, 1, "X");
    // A position away from the start, to show that closing the status line brings the cursor back
    // to it.
    ANSITerm::SetCursor(term, 3, 4);
    ANSITerm::OpenStatusLine(term);
    EXPECT_EQ(term->row, term->rows - 1);
    ANSITerm::WriteTerm(term, "S");
    ANSITerm::CloseStatusLine(term);
    EXPECT_EQ(term->row, 2);
    EXPECT_EQ(term->column, 3);
    EXPECT_EQ(term->savedTopEdge, -1);
    // The letter stands in the first cell of the last row, and the text in row 0 hasn't been
    // disturbed.
    EXPECT_GT(CellInk(term->rows - 1, 0), 0);
    EXPECT_GT(CellInk(0, 0), 0);
}

TEST_F(Terminal, TheStatusBandOfAWholeWindowLiesInTheBottomStrip) {
    Open(true);
    const std::int32_t top = term->topEdge;
    // The strip below the grid that is as high as a scroll bar. Just its left 120 pixels are read,
    // where the status text begins.
    const Host::Rect strip = {0, term->bottomEdge, 120, 200};
    ASSERT_EQ(Ink(Read(strip)), 0);
    ANSITerm::SetCursor(term, 2, 2);
    ANSITerm::OpenStatusLine(term);
    // The band starts 3 pixels below the strip's top edge: with a bar of 17 the strip begins at
    // 183 and the band at 186.
    EXPECT_EQ(term->topEdge, 200 - (Host::ScrollBarWidth() - 3));
    ANSITerm::WriteTerm(term, "Status");
    ANSITerm::CloseStatusLine(term);
    EXPECT_GT(Ink(Read(strip)), 0);
    // The grid itself has to stay blank, which shows that the status text went to the strip alone.
    EXPECT_EQ(Ink(Read({0, 0, 320, term->bottomEdge})), 0);
    EXPECT_EQ(term->topEdge, top);
    EXPECT_EQ(term->row, 1);
    EXPECT_EQ(term->column, 1);

    // Text after closing goes to the grid again, and clearing the band empties it.
    WriteAt(1, 1, "G");
    EXPECT_GT(CellInk(0, 0), 0);
    ANSITerm::ClearStatusLine(term);
    EXPECT_EQ(Ink(Read(strip)), 0);
}

TEST_F(Terminal, TheCaretInvertsItsShapeAndHidingRestoresThePixels) {
    Open(false);
    struct Case {
        std::int32_t shape;
        const char* drawn;
    };
    const Case cases[] = {{2, "the cell"}, {1, "a bar left of the cell"}, {0, "nothing"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        ANSITerm::CaretShape = c.shape;
        // After two characters the cursor stands at column 2, so the caret belongs to cell (0, 2).
        WriteAt(1, 1, "AB");
        const Host::Rect cell = Cell(0, 2);
        // The caret's cell and the pixel column left of it, which the letter B ends in.
        const Host::Rect around = {cell.left - 1, cell.top, cell.right, cell.bottom};
        const Pixels before = Read(around);
        const Pixels letter = CellPixels(0, 0);
        ANSITerm::EnableCaret(term);
        // Holds for shape 0 as well: the caret counts as drawn though no pixel changes.
        EXPECT_TRUE(term->caretDrawn);
        const Pixels shown = Read(around);
        const int width = around.right - around.left;
        for (int y = 0; y < term->lineHeight; ++y) {
            for (int x = 0; x < width; ++x) {
                // x 0 is the extra column to the left of the cell. The full caret inverts
                // everything from x 1 on; the bar inverts x 0 except in the lowest pixel row.
                bool inverted =
                    (c.shape == 2 && x > 0) || (c.shape == 1 && x == 0 && y < term->lineHeight - 1);
                std::size_t i = static_cast<std::size_t>(y * width + x);
                // Inverting is an exclusive-or of the 24 colour bits, so doing it twice restores
                // the pixels. That is what hiding the caret depends on.
                ASSERT_EQ(shown[i], inverted ? before[i] ^ 0xFFFFFFu : before[i])
                    << "pixel " << x << "," << y;
            }
        }
        ANSITerm::DisableCaret(term);
        EXPECT_FALSE(term->caretDrawn);
        EXPECT_EQ(Read(around), before);
        EXPECT_EQ(CellPixels(0, 0), letter);
    }
}

TEST_F(Terminal, WritingOverADrawnCaretRemovesItFirst) {
    Open(false);
    Pixels c = Glyph("C");
    ANSITerm::SetCursor(term, 1, 1);
    ANSITerm::EnableCaret(term);
    ASSERT_TRUE(term->caretDrawn);
    // Because the caret is an inversion, it has to be taken away before the cell is overwritten.
    // Inverting the cell afterwards would leave a negative of the letter.
    ANSITerm::WriteTerm(term, "C");
    ANSITerm::FlushTerminal(term);
    EXPECT_FALSE(term->caretDrawn);
    EXPECT_EQ(CellPixels(0, 0), c);
}

TEST_F(Terminal, BlinkingTogglesTheCaretAndAnErasedCaretIsNotDrawnAgain) {
    Open(false);
    ANSITerm::SetCursor(term, 1, 1);
    ANSITerm::EnableCaret(term);
    int cellPixels = term->lineHeight * term->charWidth;
    // On a blank cell the full caret turns each pixel dark.
    ASSERT_EQ(CellInk(0, 0), cellPixels);
    ANSITerm::ToggleCaretNow(term);
    EXPECT_FALSE(term->caretDrawn);
    EXPECT_EQ(CellInk(0, 0), 0);
    ANSITerm::ToggleCaretNow(term);
    EXPECT_EQ(CellInk(0, 0), cellPixels);
    // An erase covers the caret: it counts as not drawn, and hiding leaves the cell blank.
    ANSITerm::EraseLine(term);
    EXPECT_FALSE(term->caretDrawn);
    // Had caretDrawn stayed true after the erase, hiding would invert the blank cell and leave a
    // dark block.
    ANSITerm::HideCaret(term);
    EXPECT_EQ(CellInk(0, 0), 0);
    // Outside the grid nothing is drawn.
    ANSITerm::SetCursor(term, 0, 1);
    ANSITerm::ShowCaret(term);
    EXPECT_FALSE(term->caretDrawn);
}

TEST_F(Terminal, ClearingAfterAResizeLaysTheTerminalOutAgain) {
    Open(false);
    std::int32_t rows = term->rows;
    // Same width, but 300 instead of 200 pixels high: lines of 13 pixels would give 22 rows
    // instead of 15.
    Wind::WindowBounds bigger = {20, 20, 340, 320, 22, 12};
    Wind::SetWindBounds(port, bigger);
    // Set by hand here; ClearScreen sees the flag, runs the layout and clears it.
    term->needsLayout = true;
    ANSITerm::ClearScreen(term);
    EXPECT_FALSE(term->needsLayout);
    EXPECT_GT(term->rows, rows);
    EXPECT_EQ(term->regionBottom, term->rows);
}

TEST_F(Terminal, ARegionBelowTheWindowHasNoRowsAndDrawsNothing) {
    Open(false);
    // Top is above bottom, so the region is accepted, but both lie past the last row and no row
    // remains. The calls below must each cope with an empty region and leave the window blank.
    ANSITerm::SetRegion(term, 40, 50);
    std::int32_t rows = -1;
    std::int32_t columns = -1;
    ANSITerm::GetSize(term, rows, columns);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(term->regionBottom, 0);
    EXPECT_EQ(term->textRect.bottom, term->textRect.top);
    ANSITerm::SetCursor(term, 1, 1);
    ANSITerm::WriteTerm(term, "XXXX");
    ANSITerm::NewLine(term);
    ANSITerm::InsertLines(term, 2);
    ANSITerm::EraseToEndOfScreen(term);
    ANSITerm::EnableCaret(term);
    EXPECT_FALSE(term->caretDrawn);
    EXPECT_EQ(Ink(Read({0, 0, port->right, port->bottom})), 0);
}

TEST_F(Terminal, DrawingThroughTheWindowsPortsIsNotClippedToTheTerminal) {
    struct Case {
        const char* name;
        std::function<void(TermRec*)> clip;
    };
    const Case cases[] = {
        {"clear after a layout",
         [](TermRec* t) {
             t->needsLayout = true;
             ANSITerm::ClearScreen(t);
         }},
        {"status band closed",
         [](TermRec* t) {
             ANSITerm::OpenStatusLine(t);
             ANSITerm::WriteTerm(t, "Status");
             ANSITerm::CloseStatusLine(t);
         }},
        {"status band open",
         [](TermRec* t) {
             ANSITerm::OpenStatusLine(t);
             ANSITerm::WriteTerm(t, "Status");
             ANSITerm::FlushTerminal(t);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(true);
        // A second port over the same window area, to show that the clipping doesn't reach drawing
        // through other ports either.
        Graf::GrafPort* sub = Graf::NewSubPort(port, 0, 0, 320, 200, false);
        ASSERT_NE(sub, nullptr);
        for (Graf::GrafPort* through : {port, sub}) {
            SCOPED_TRACE(through == port ? "the terminal's port" : "a sub-port");
            c.clip(term);
            // The top-left corner lies outside the text rectangle and the band.
            Graf::PaintRectWorld(through, 0, 0, 1, 1);
            EXPECT_NE(Read({1, 1, 2, 2})[0], White);
            // Wiped so that the second port starts on white; otherwise its check would pass on the
            // first port's paint.
            Graf::ErasePort(port);
        }
        // Disposed while the window it belongs to is still open.
        Graf::DisposePort(sub);
        TearDown();
    }
}

TEST_F(Terminal, TheStatusBandClipsTheTerminalsTextWhileOpen) {
    Open(true);
    const std::int32_t bar = Host::ScrollBarWidth();
    ANSITerm::OpenStatusLine(term);
    // Text long enough to run past the band's right end, drawn after another port's drawing.
    Graf::PaintRectWorld(port, 0, 0, 0.01, 0.01);
    const std::string text(80, 'X');
    ANSITerm::WriteTerm(term, ConstCharArray(text.c_str(), 80));
    ANSITerm::FlushTerminal(term);
    EXPECT_GT(Ink(Read({0, 200 - 14, 320 - (bar - 1), 200})), 0);
    // With a bar of 17 the band ends at 304. 80 characters of 7 pixels would be 560 wide, so
    // without clipping they would reach the corner to the right of it.
    EXPECT_EQ(Ink(Read({320 - (bar - 1), 200 - 14, 320, 200})), 0);
    ANSITerm::CloseStatusLine(term);
}

// Output drawn with jump scrolling and drawn the slow way (every line feed scrolled at once)
// must look the same wherever it can be looked at.
class JumpScrolling : public Terminal {
  protected:
    using Images = std::vector<TestSupport::Image>;
    using Script = void (JumpScrolling::*)();

    // JumpScroll is global and Run changes it, so it is switched on again for the tests that
    // follow.
    void TearDown() override {
        Terminal::TearDown();
        ANSITerm::JumpScroll = true;
    }
    // The window's pixels at every look of the script, run in a fresh terminal.
    Images Run(bool jump, bool wholeWindow, Script script) {
        // Chosen before the terminal is opened, so its very first output already follows the
        // setting.
        ANSITerm::JumpScroll = jump;
        Open(wholeWindow);
        sub = Graf::NewSubPort(port, 40, 30, 120, 90, false);
        looks.clear();
        (this->*script)();
        // The images are taken out before the window goes, and the sub-port is disposed while its
        // window still exists.
        Images images = std::move(looks);
        Graf::DisposePort(sub);
        TearDown();
        return images;
    }
    void Compare(bool wholeWindow, Script script) {
        // The run without jump scrolling is the reference. Numbers and sizes of the images are
        // checked first, since At does no range check.
        const Images slow = Run(false, wholeWindow, script);
        const Images fast = Run(true, wholeWindow, script);
        ASSERT_EQ(fast.size(), slow.size());
        for (std::size_t i = 0; i < slow.size(); ++i) {
            ASSERT_EQ(fast[i].width, slow[i].width);
            ASSERT_EQ(fast[i].height, slow[i].height);
            int differ = 0;
            int x = -1;
            int y = -1;
            for (int py = 0; py < slow[i].height; ++py) {
                for (int px = 0; px < slow[i].width; ++px) {
                    // The counter is reached only when the pixels differ, and it is 0 only at the
                    // first difference, so x and y keep the first place in row order.
                    if (fast[i].At(px, py) != slow[i].At(px, py) && differ++ == 0) {
                        x = px;
                        y = py;
                    }
                }
            }
            EXPECT_EQ(differ, 0) << "look " << i << ": first at " << x << "," << y;
        }
    }

    // Each look draws whatever is held, so a script puts looks only where the held state may end.
    void Look() { looks.push_back(TestSupport::CaptureClient(hwnd)); }
    void Write(const std::string& text) {
        ANSITerm::WriteTerm(term, ConstCharArray(text.c_str(), static_cast<int>(text.size())));
    }
    // Lines of varying length, each told apart by its tag and number.
    void Lines(int n, char tag) {
        for (int i = 0; i < n; ++i) {
            std::string text = std::string(1, tag) + std::to_string(i) + ':';
            text += std::string(static_cast<std::size_t>((i * 7) % 23),
                                static_cast<char>('A' + i % 26));
            Write(text);
            ANSITerm::NewLine(term);
        }
    }

  public:
    void Output() {
        Look();
        // Three times the grid's height, so most of these lines scroll off again before the look.
        Lines(3 * term->rows, 'a');
        Look();
        Lines(4, 'b');
        Look();
        // Inverse text, and line feeds that uncover strips in the inverse erase colour.
        ANSITerm::SetTextMode(term, 1);
        Write("inverse");
        ANSITerm::NewLine(term);
        Write("more");
        ANSITerm::SetTextMode(term, 0);
        Write(" normal");
        ANSITerm::NewLine(term);
        ANSITerm::SetTextMode(term, 2);
        ANSITerm::NewLine(term);
        ANSITerm::NewLine(term);
        ANSITerm::SetTextMode(term, 0);
        Lines(2, 'c');
        Look();
        ANSITerm::SetTextMode(term, 1);
        // Enough lines to replace the region's whole content with inverse text.
        Lines(term->rows + 2, 'i');
        ANSITerm::SetTextMode(term, 0);
        Look();
        // Characters left of column 0.
        ANSITerm::SetCursor(term, term->regionBottom, -2);
        // Column -2 counted from 1 is -3, so "A", "B" and "C" are skipped and "D" is the first
        // letter to show.
        Write("ABCDEFGH");
        ANSITerm::NewLine(term);
        Lines(1, 'd');
        Look();
        // 256-character flushes, wider than the text rectangle.
        Write(std::string(300, 'W'));
        ANSITerm::NewLine(term);
        // Exactly one full buffer: no further character pushes it out, so the line feed has to.
        Write(std::string(256, 'V'));
        ANSITerm::NewLine(term);
        Lines(2, 'e');
        Look();
        // Cursor moves between line feeds.
        ANSITerm::CursorUp(term, 2);
        Write("up");
        ANSITerm::CursorRight(term, 3);
        Write("right");
        ANSITerm::CursorDown(term, 1);
        Write("down");
        ANSITerm::NewLine(term);
        Lines(1, 'f');
        Look();
        // A region smaller than the grid, with text below it and above the first row.
        const std::int32_t rows = term->rows;
        // Leaves two rows of the grid below the region.
        ANSITerm::SetRegion(term, 1, rows - 2);
        ANSITerm::SetCursor(term, rows - 2, 1);
        Lines(2, 'g');
        // Moving down isn't limited to the region, so the next text is written on a row that
        // doesn't scroll.
        ANSITerm::CursorDown(term, 1);
        Write("below the region");
        ANSITerm::NewLine(term);
        Write("still below");
        ANSITerm::CursorUp(term, 1);
        Lines(rows, 'h');
        ANSITerm::SetCursor(term, 0, 1);
        Write("above");
        ANSITerm::SetCursor(term, rows - 2, 1);
        Lines(2, 'j');
        Look();
        // Back to the full height; the look after it shows whether changing the region alone
        // alters the picture.
        ANSITerm::SetRegion(term, 1, 32767);
        Look();
    }

    // Every other operation draws what was held before it draws itself.
    void Operations() {
        const std::int32_t bottom = term->regionBottom;
        struct Step {
            void (*proc)(TermRec*, std::int32_t);
            std::int32_t n;
        };
        // These take a count; the erasing functions further down take just the terminal and have a
        // table of their own.
        const Step counted[] = {{ANSITerm::InsertLines, 2},
                                {ANSITerm::DeleteLines, 1},
                                {ANSITerm::InsertChars, 2},
                                {ANSITerm::DeleteChars, 3},
                                {ANSITerm::EraseChars, 4}};
        for (const Step& step : counted) {
            // More lines than the region has, then two more, so that scrolled output is
            // outstanding when the step runs.
            Lines(bottom + 1, 'k');
            Lines(2, 'l');
            ANSITerm::SetCursor(term, bottom - 3, 2);
            step.proc(term, step.n);
            Look();
        }
        void (*const erases[])(TermRec*) = {
            ANSITerm::EraseToEndOfLine,   ANSITerm::EraseToStartOfLine,   ANSITerm::EraseLine,
            ANSITerm::EraseToEndOfScreen, ANSITerm::EraseToStartOfScreen, ANSITerm::ClearScreen};
        for (auto erase : erases) {
            Lines(3, 'm');
            ANSITerm::SetCursor(term, bottom - 1, 3);
            erase(term);
            Look();
        }
        Lines(bottom + 2, 'n');
        ANSITerm::SetCursor(term, 1, 1);
        // Scrolls down from row 0 right after a run of upward scrolls. If the held scrolls were
        // drawn later, the two directions would be applied in the wrong order.
        ANSITerm::ReverseLineFeed(term);
        Write("top");
        ANSITerm::SetCursor(term, bottom, 1);
        Lines(2, 'o');
        Look();
        // The status line, opened and cleared.
        Lines(3, 'p');
        ANSITerm::OpenStatusLine(term);
        // Written while output in the grid may still be held, so the two must not end up in each
        // other's area.
        Write("status");
        ANSITerm::CloseStatusLine(term);
        Lines(2, 'q');
        Look();
        Lines(2, 'r');
        ANSITerm::ClearStatusLine(term);
        Lines(2, 's');
        Look();
        // The caret, drawn and blinking.
        Lines(2, 't');
        ANSITerm::EnableCaret(term);
        Look();
        // Output continues with the caret switched on, so the caret must not be scrolled along as
        // part of the text.
        Lines(2, 'u');
        Look();
        ANSITerm::ToggleCaretNow(term);
        Lines(2, 'v');
        ANSITerm::DisableCaret(term);
        Look();
        // A layout.
        Lines(3, 'w');
        ANSITerm::LayoutTerminal(term);
        Lines(2, 'x');
        Look();
    }

    // Whatever else can see the window.
    void Observers() {
        // Drawing through a sub-port and through the terminal's own port.
        Lines(term->rows + 3, 'a');
        // No look comes between the lines and this paint. Held output that was drawn after it
        // would cover or fail to move the painted area, and the picture would differ from the slow
        // run.
        Graf::PaintRectWorld(sub, 0.1, 0.1, 0.5, 0.9);
        Lines(2, 'b');
        Graf::PaintRectWorld(port, 0.6, 0.3, 0.7, 0.5);
        Lines(2, 'c');
        Look();
        // A host bit copy out of the window: it reads the pixels.
        Lines(3, 'd');
        Host::Rect from = Cell(0, 0);
        from.right = from.left + 5 * term->charWidth;
        Host::Rect to = from;
        // Shifted by 8 columns while 5 are copied, so source and target don't overlap.
        Host::OffsetRectangle(to, 8 * term->charWidth, 0);
        Host::CopyBits(term->hostWindow, term->hostWindow, from, to, Host::CopySource);
        Look();
        // The event loop's read.
        Lines(3, 'e');
        std::uint8_t code = 0;
        char ch = '\0';
        std::uint8_t modifiers = 0;
        // The values it returns aren't used; the call is here for its effect on held output.
        ANSITerm::ReadKey(term, code, ch, modifiers);
        Look();
        // Disposing the terminal.
        Lines(3, 'f');
        ANSITerm::DisposeTerminal(term);
        // Cleared so that TearDown doesn't dispose the record again. The window is still open for
        // the last look.
        term = nullptr;
        Look();
    }

  protected:
    // Made by Run for one script and disposed before the window closes.
    Graf::GrafPort* sub = nullptr;
    Images looks;
};

TEST_F(JumpScrolling, OutputLooksAsWhenEveryLineFeedIsDrawnAtOnce) {
    for (bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole window" : "port");
        Compare(whole, &JumpScrolling::Output);
    }
}

TEST_F(JumpScrolling, EveryOtherOperationSeesTheHeldOutputDrawn) {
    // Both layouts are run because they differ in the status line: the last grid row in a port,
    // the bottom strip in a whole window.
    for (bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole window" : "port");
        Compare(whole, &JumpScrolling::Operations);
    }
}

TEST_F(JumpScrolling, WhateverElseLooksAtTheWindowSeesTheHeldOutputDrawn) {
    for (bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole window" : "port");
        Compare(whole, &JumpScrolling::Observers);
    }
}

TEST_F(JumpScrolling, NothingReachesTheWindowUntilItIsLookedAt) {
    Open(false);
    const Pixels hash = Glyph("#");
    const Pixels percent = Glyph("%");
    const Host::Rect first = Cell(0, 0);
    auto raw = [&] {
        // Straight from the window's device, past the harness's capture.
        HDC dc = GetDC(hwnd);
        Pixels pixels;
        for (int y = first.top; y < first.bottom; ++y) {
            for (int x = first.left; x < first.right; ++x) {
                // GetPixel has blue in the high byte where the capture has red. The comparison
                // therefore suits colours whose red and blue are equal, such as black and white.
                pixels.push_back(GetPixel(dc, x, y) & 0xFFFFFFu);
            }
        }
        ReleaseDC(hwnd, dc);
        return pixels;
    };
    ANSITerm::SetCursor(term, 1, 1);
    // Fills the grid with "#" first, so there is a known picture on the window that the "%" lines
    // would replace.
    for (int i = 0; i < term->rows; ++i) {
        ANSITerm::WriteTerm(term, "#");
        ANSITerm::NewLine(term);
    }
    for (int i = 0; i < 3 * term->rows; ++i) {
        ANSITerm::WriteTerm(term, "%");
        ANSITerm::NewLine(term);
    }
    // The order of the three checks matters: the device still shows "#", the capture then draws
    // what is held, and after that the device itself shows "%".
    EXPECT_EQ(raw(), hash);
    EXPECT_EQ(CellPixels(0, 0), percent);
    EXPECT_EQ(raw(), percent);
}

TEST_F(JumpScrolling, AHaltOrAClosedWindowLeavesNothingHeld) {
    Open(false);
    const Pixels hash = Glyph("#");
    // A halt between held line feeds and the next look: the look still draws them.
    static TermRec* halting = nullptr;
    // RunUntilHalt takes a plain function pointer, so the lambda can't capture and the terminal is
    // passed through a static.
    halting = term;
    EXPECT_TRUE(TestSupport::RunUntilHalt([] {
        for (int i = 0; i < 30; ++i) {
            ANSITerm::WriteTerm(halting, "#");
            ANSITerm::NewLine(halting);
        }
        Host::Halt();
    }));
    EXPECT_EQ(CellPixels(0, 0), hash);
    // A window closed while its terminal holds output: nothing is drawn into it afterwards,
    // and the next terminal holds and draws its own.
    for (int i = 0; i < 30; ++i) {
        ANSITerm::WriteTerm(term, "%");
        ANSITerm::NewLine(term);
    }
    // Discards the held "%" lines, so the capture after it still finds the "#" drawn before.
    Host::DropPending(term->hostWindow);
    EXPECT_EQ(CellPixels(0, 0), hash);
    ANSITerm::DisposeTerminal(term);
    term = nullptr;
    Wind::CloseWind(port);
    Open(false);
    for (int i = 0; i < 30; ++i) {
        ANSITerm::WriteTerm(term, "#");
        ANSITerm::NewLine(term);
    }
    // This time the window closes before its terminal is disposed, the reverse of the order above,
    // and with output outstanding.
    Wind::CloseWind(port);
    ANSITerm::DisposeTerminal(term);
    term = nullptr;
    Open(false);
    for (int i = 0; i < 30; ++i) {
        ANSITerm::WriteTerm(term, "#");
        ANSITerm::NewLine(term);
    }
    // The third terminal shows its own lines, so nothing held for the closed window has got in its
    // way.
    EXPECT_EQ(CellPixels(0, 0), hash);
}

TEST(TerminalHeap, StartUpFailsWhenTheHeapPathHoldsAnotherKind) {
    Wind::Init();
    GrafWindow::EnsureShellDirectory();
    ASSERT_TRUE(ANSITerm::StartUp());
    Buffer::Handle heap = Buffer::Find("/Shell/ANSITerm.Heap");
    ASSERT_NE(heap, nullptr);
    // The heap is replaced by a plain block of the same name, so StartUp finds the path taken by
    // something that isn't a heap.
    Buffer::Delete(heap);
    Buffer::Handle block = Buffer::Create("/Shell/ANSITerm.Heap", Buffer::Block);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(ANSITerm::StartUp());

    Wind::WindowBounds bounds = {20, 20, 220, 120, 22, 12};
    Graf::GrafPort* port = Wind::OpenWind(0, bounds, 8, "Heap", true, true, true);
    ASSERT_NE(port, nullptr);
    // Without a heap there is no room for a record, so a valid port isn't enough.
    EXPECT_EQ(ANSITerm::NewTerminal(false, port), nullptr);
    // Frees the path again, which lets StartUp succeed and leaves a usable heap for later tests.
    Buffer::Delete(block);
    EXPECT_TRUE(ANSITerm::StartUp());
    // The heap is in order now, so the missing port alone accounts for the null result.
    EXPECT_EQ(ANSITerm::NewTerminal(false, nullptr), nullptr);
    Wind::CloseWind(port);
}

TEST(TerminalHeap, ADisposedRecordIsNoLongerATerminalAndIsGivenBackOnce) {
    Wind::Init();
    GrafWindow::EnsureShellDirectory();
    ASSERT_TRUE(ANSITerm::StartUp());
    Wind::WindowBounds bounds = {20, 20, 220, 120, 22, 12};
    Graf::GrafPort* port = Wind::OpenWind(0, bounds, 8, "Heap", true, true, true);
    ASSERT_NE(port, nullptr);
    Buffer::Handle heap = Buffer::Find("/Shell/ANSITerm.Heap");
    std::int32_t blockBytes = 0, blockCount = 0, freeBefore = 0, freeCount = 0;
    Buffer::GetZoneInfo(heap, blockBytes, blockCount, freeBefore, freeCount);

    TermRec* first = ANSITerm::NewTerminal(false, port);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ANSITerm::IsTerminal(first));
    ANSITerm::DisposeTerminal(first);
    // The pointer is passed on after the disposal on purpose: IsTerminal has to turn down a record
    // that has been given back.
    EXPECT_FALSE(ANSITerm::IsTerminal(first));
    std::int32_t freeAfter = 0;
    Buffer::GetZoneInfo(heap, blockBytes, blockCount, freeAfter, freeCount);
    // A second disposal of the same record must not give its bytes back again.
    ANSITerm::DisposeTerminal(first);
    std::int32_t freeAgain = 0;
    Buffer::GetZoneInfo(heap, blockBytes, blockCount, freeAgain, freeCount);
    // Free space after the second disposal has to equal that after the first; a larger figure
    // would mean the same bytes were counted twice.
    EXPECT_EQ(freeAgain, freeAfter);
    Wind::CloseWind(port);
}

} // namespace
