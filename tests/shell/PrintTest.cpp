// The page layout of printing on a port of known size: lines per page, form feeds, wrapping at
// blanks and inside long words, ranges, the page that fits no line; and the print settings'
// checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/HostText.h"
#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "shell/Print.h"
#include "tests/shell/ShellFixture.h"
#include "toolkit/Graf.h"
#include "toolkit/Settings.h"
#include "toolkit/Wind.h"

namespace {

using ShellFixture::Lines;
using ShellFixture::ShellEditorTest;

// A fixed-pitch print font, so that widths count characters.
constexpr std::int32_t Font = Print::DefaultPrintFont;
constexpr std::int32_t Size = 12;

// The start position goes into PrintPageInPort by reference and comes back as nextLine and
// nextColumn, so one case can begin where an earlier one ended. Lines and columns count from 1.
// The 99s used as last line and column lie beyond the test buffers and so limit nothing.
struct PageCase {
    const char* name;
    Lines lines;
    std::int32_t widthInChars; // the page's usable width
    std::int32_t linesPerPage;
    bool wrapping;
    std::int32_t line; // where the page begins
    std::int32_t column;
    std::int32_t lastLine;
    std::int32_t lastColumn;
    bool laidOut;          // PrintPage's result
    std::int32_t nextLine; // where the next page begins
    std::int32_t nextColumn;
};

// Page sizes in the cases are counts of characters and lines. They become pixels through the
// metrics that SetUp measures in the window, so the expected positions hold whatever size the font
// has on this machine.
class PrintLayoutTest : public ShellEditorTest {
  protected:
    void SetUp() override {
        ShellEditorTest::SetUp();
        saved = Settings::Prefs;
        Wind::WindowBounds bounds = {10, 10, 300, 200, 22, 12};
        window = Wind::OpenWind(0, bounds, 8, FromCString("Print layout"), false, true, false);
        ASSERT_NE(window, nullptr);
        // The line height and character width of the print font in this window's port.
        Graf::SetFont(window, Font, Size, 0);
        // The metrics calls name no port and measure in the focused one, so the focus is taken
        // just for them and given back with the record that Focus filled in.
        Host::PortRecord* held = nullptr;
        ASSERT_TRUE(Graf::Focus(window, held));
        Host::FontMetrics metrics = {};
        Host::GetFontMetrics(metrics);
        lineHeight = metrics.ascent + metrics.descent;
        charWidth = Host::CharWidth('m');
        Graf::Unfocus(window, held);
        ASSERT_GT(lineHeight, 0);
        // If ten characters did not measure ten times one, chars * charWidth would not be a page
        // of that many characters and the wrapping cases would break elsewhere.
        ASSERT_EQ(Host::TextWidth("mmmmmmmmmm", 0, 10), 10 * charWidth) << "not fixed-pitch";
    }
    void TearDown() override {
        if (port != nullptr) {
            Graf::DisposePort(port);
        }
        Wind::CloseWind(window);
        Settings::Prefs = saved;
        ShellEditorTest::TearDown();
    }

    // A sub-port as wide as the characters (and a few pixels) and high enough for the lines
    // plus the one that the layout keeps free.
    Graf::GrafPort* PagePort(std::int32_t chars, std::int32_t lines) {
        // Called once per case: the page of the case before is disposed of here, the last one by
        // TearDown.
        if (port != nullptr) {
            Graf::DisposePort(port);
        }
        // For 20 characters and 3 lines the port is about 20.5 characters wide and 4.5 lines high:
        // a 21st character does not fit, and of the four whole lines one stays free. For 0 lines
        // the single whole line is the free one, so the page takes none.
        port = Graf::NewSubPort(window, 0, 0, chars * charWidth + charWidth / 2,
                                (lines + 1) * lineHeight + lineHeight / 2, false);
        return port;
    }

    Settings::PrefRecord saved = {};
    Graf::GrafPort* window = nullptr;
    Graf::GrafPort* port = nullptr;
    std::int32_t lineHeight = 0;
    std::int32_t charWidth = 0;
};

TEST_F(PrintLayoutTest, EachPageBeginsWhereTheLastEnded) {
    // A std::string, so that ff + "xyz" joins into one line. Its text begins in column 2, where
    // that case expects the next page.
    const std::string ff = "\f";
    const PageCase cases[] = {
        {"short lines fill the page",
         {"a", "b", "c", "d", "e"},
         20,
         3,
         true,
         1,
         1,
         99,
         99,
         true,
         4,
         1},
        {"the rest fits", {"a", "b", "c", "d", "e"}, 20, 3, true, 4, 1, 99, 99, true, 6, 1},
        {"an empty line takes a line", {"a", "", "c", "d"}, 20, 3, true, 1, 1, 99, 99, true, 4, 1},
        {"a lone form feed ends the page and is skipped",
         {"a", "b", ff, "d"},
         20,
         10,
         true,
         1,
         1,
         99,
         99,
         true,
         4,
         1},
        {"text after a form feed begins the next page",
         {"a", "b", ff + "xyz", "d"},
         20,
         10,
         true,
         1,
         1,
         99,
         99,
         true,
         3,
         2},
        {"a form feed at the page's start gives an empty page",
         {"a", ff, ff, "b"},
         20,
         10,
         true,
         3,
         1,
         99,
         99,
         true,
         4,
         1},
        {"wrapped after the last blank that fits",
         {"aaaa bbbb cccc dddd", "x"},
         10,
         1,
         true,
         1,
         1,
         99,
         99,
         true,
         1,
         11},
        {"the wrapped rest that fits is one piece",
         {"aaaa bbbb cccc dddd", "x"},
         10,
         1,
         true,
         1,
         11,
         99,
         99,
         true,
         2,
         1},
        {"two pieces fill a page of two lines",
         {"aaaa bbbb cccc dddd", "x"},
         10,
         2,
         true,
         1,
         1,
         99,
         99,
         true,
         2,
         1},
        {"a word longer than the page breaks where it fits",
         {"abcdefghijklmnopqrstuvwxyz"},
         10,
         1,
         true,
         1,
         1,
         99,
         99,
         true,
         1,
         11},
        {"without wrapping a long line is one line",
         {"aaaa bbbb cccc dddd", "x"},
         10,
         1,
         false,
         1,
         1,
         99,
         99,
         true,
         2,
         1},
        {"from column 10 the line begins at its tenth character",
         {"123456789abcdef"},
         3,
         1,
         true,
         1,
         10,
         99,
         99,
         true,
         1,
         13},
        {"the last line is cut before the last column",
         {"aaaa", "bbbb cccc dddd"},
         5,
         2,
         true,
         1,
         1,
         2,
         6,
         true,
         3,
         1},
        {"lines 5 to 3 print nothing",
         {"a", "b", "c", "d", "e"},
         20,
         3,
         true,
         5,
         1,
         3,
         99,
         false,
         5,
         1},
        {"past the buffer's end", {"a", "b"}, 20, 3, true, 3, 1, 99, 99, false, 3, 1},
        {"a page of no line", {"a", "b"}, 20, 0, true, 1, 1, 99, 99, false, 1, 1},
        {"an empty buffer", {}, 20, 3, true, 1, 1, 99, 99, false, 1, 1},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer::Handle buffer = Make("Layout", c.lines);
        // Wrapping is a setting and no argument of the call, so it must be set before the page is
        // laid out.
        Settings::Prefs.textWrapping = c.wrapping ? 1 : 0;
        Graf::GrafPort* page = PagePort(c.widthInChars, c.linesPerPage);
        ASSERT_NE(page, nullptr);
        // Copies, since the call moves them. Where nothing is laid out they must come back
        // unchanged, as 5 and 1 for the range from 5 to 3.
        std::int32_t line = c.line;
        std::int32_t column = c.column;
        EXPECT_EQ(Print::PrintPageInPort(page, buffer, line, column, c.lastLine, c.lastColumn, Font,
                                         Size),
                  c.laidOut);
        EXPECT_EQ(line, c.nextLine);
        EXPECT_EQ(column, c.nextColumn);
        Buffer::Delete(buffer);
    }
}

TEST_F(PrintLayoutTest, NilPortOrBufferLaysOutNothing) {
    Buffer::Handle buffer = Make("Layout", {"a"});
    std::int32_t line = 1;
    std::int32_t column = 1;
    EXPECT_FALSE(Print::PrintPageInPort(nullptr, buffer, line, column, 9, 9, Font, Size));
    EXPECT_FALSE(Print::PrintPageInPort(PagePort(20, 3), nullptr, line, column, 9, 9, Font, Size));
    // Without a job record there is no page port to print on.
    Print::Init();
    // With a job record these two checks are left out, so the result does not depend on whether
    // Init could get one.
    if (Print::CurrentJob == nullptr) {
        EXPECT_FALSE(Print::PrintPage(buffer, 0, 0, 1000, 1000, line, column, 9, 9, Font, Size));
        EXPECT_EQ(Print::PrintPort(), nullptr);
    }
    EXPECT_EQ(line, 1);
}

struct SettingsCase {
    std::int32_t size;
    std::int32_t sizeAfter;
    bool defaults; // every print setting reset
};

// Sizes 0 and -3 count as unset and bring back the defaults of the settings checked here; 1 and 2
// are raised to 4 while the other settings stay.
TEST_F(PrintLayoutTest, CheckPrintSettingsResetsUnsetSettingsAndRaisesSmallSizes) {
    const SettingsCase cases[] = {{0, 12, true}, {-3, 12, true}, {1, 4, false},
                                  {2, 4, false}, {4, 4, false},  {5, 5, false}};
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.size);
        Settings::Prefs.printTextSize = c.size;
        // These values differ from the defaults and the four margins from one another, so a
        // setting that is reset, kept or mixed up by mistake shows.
        Settings::Prefs.printFont = 3;
        Settings::Prefs.pageMarginTop = 0.3;
        Settings::Prefs.pageMarginBottom = 0.31;
        Settings::Prefs.pageMarginLeft = 0.32;
        Settings::Prefs.pageMarginRight = 0.33;
        Settings::Prefs.textWrapping = 0;
        Print::CheckPrintSettings();
        const Settings::PrefRecord& p = Settings::Prefs;
        EXPECT_EQ(p.printTextSize, c.sizeAfter);
        EXPECT_EQ(p.printFont, c.defaults ? 22 : 3);
        // Compared without tolerance: the margins are stored values and not results of arithmetic,
        // so they come back exactly.
        EXPECT_EQ(p.pageMarginTop, c.defaults ? 0.08 : 0.3);
        EXPECT_EQ(p.pageMarginBottom, c.defaults ? 0.08 : 0.31);
        EXPECT_EQ(p.pageMarginLeft, c.defaults ? 0.125 : 0.32);
        EXPECT_EQ(p.pageMarginRight, c.defaults ? 0.1 : 0.33);
        EXPECT_EQ(p.textWrapping, c.defaults ? 1 : 0);
    }
}

} // namespace
