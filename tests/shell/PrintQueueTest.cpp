// Printing onto the real PDF queue, read back as a user would look at the pages: the number of
// pages, each page's lines in order, where the first line and the ink stand, wrapping, form
// feeds, a range, the Notebook, the job's title, jobs cancelled in their abort dialog and the
// jobs after them, a job that cannot start, and a program that finds no printer.
#include <gtest/gtest.h>

#include <algorithm>

#include <windows.h>

#include <winspool.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/HostEntry.h"
#include "host/HostPrinting.h"
#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "shell/Print.h"
#include "shell/ShellGlobals.h"
#include "tests/shell/PrintQueue.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Settings.h"

namespace {

using ShellFixture::Lines;
using ShellFixture::ShellEditorTest;
using Pages = std::vector<Lines>;

constexpr std::int32_t Font = Print::DefaultPrintFont;
constexpr std::int32_t Size = 12;

// The page in device pixels, the area within the margins and the print font's line height, as
// the printer's context gives them.
struct Geometry {
    int width = 0;
    int height = 0;
    int dpi = 0;
    int lineHeight = 0;
    int charWidth = 0;
    RECT area = {};
    int LinesPerPage() const { return (area.bottom - area.top) / lineHeight - 1; }
    double Pixels(double points) const { return points * dpi / 72.0; }
};

Geometry Measure() {
    Geometry g;
    HDC dc = reinterpret_cast<HDC>(Host::GetPrinterDC());
    g.width = GetDeviceCaps(dc, HORZRES);
    g.height = GetDeviceCaps(dc, VERTRES);
    g.dpi = GetDeviceCaps(dc, LOGPIXELSY);
    HFONT font = CreateFontA(-(Size * g.dpi / 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, 0, 0, 0, 0, "Courier New");
    HGDIOBJ held = SelectObject(dc, font);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, held);
    DeleteObject(font);
    g.lineHeight = metrics.tmAscent + metrics.tmDescent;
    g.charWidth = metrics.tmAveCharWidth;
    const Settings::PrefRecord& p = Settings::Prefs;
    g.area = {static_cast<LONG>(g.width * p.pageMarginLeft),
              static_cast<LONG>(g.height * p.pageMarginTop),
              g.width - static_cast<LONG>(g.width * p.pageMarginRight),
              g.height - static_cast<LONG>(g.height * p.pageMarginBottom)};
    return g;
}

class PrintQueueTest : public ShellEditorTest {
  protected:
    void SetUp() override {
        ShellEditorTest::SetUp();
        saved = Settings::Prefs;
        // The print settings' own defaults.
        Settings::Prefs.printTextSize = 0;
        Print::CheckPrintSettings();
        Print::Init();
        ASSERT_TRUE(Host::EnsurePrinterDC()) << "no printer: scripts/test starts the PDF queue";
        ASSERT_FALSE(PrintQueue::OutputFolder().empty()) << "cups-pdf's output folder unknown";
        ASSERT_TRUE(Print::PreparePrinter());
    }
    void TearDown() override {
        Settings::Prefs = saved;
        ShellEditorTest::TearDown();
    }

    // The PDF of the job that `print` sends; "" when none came out.
    // `seconds`: how long to wait for it.
    template <typename Job>
    std::string Printed(Job print, int seconds = 60) {
        std::vector<std::string> before = PrintQueue::Pdfs();
        print();
        EXPECT_FALSE(Host::PrintJobRunning());
        EXPECT_TRUE(IsWindowEnabled(TestSupport::Frame())) << "the frame takes no input";
        return PrintQueue::NewPdf(before, seconds);
    }
    std::string PrintedBuffer(Buffer::Handle buffer, int seconds = 60) {
        return Printed([&] { Print::PrintBuffer(buffer, Font, Size); }, seconds);
    }

    Settings::PrefRecord saved = {};
};

std::string Numbered(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "Line %03d of the buffer", n);
    return text;
}

TEST_F(PrintQueueTest, ABufferComesOutPageByPageWithinTheMargins) {
    Lines lines;
    for (int n = 1; n <= 150; ++n) {
        lines.push_back(Numbered(n));
    }
    const std::string pdf = PrintedBuffer(Make("Pages", lines));
    ASSERT_FALSE(pdf.empty()) << "no PDF came out";
    const Geometry g = Measure();
    const int perPage = g.LinesPerPage();
    ASSERT_GT(perPage, 0);
    const int pages = (150 + perPage - 1) / perPage;
    EXPECT_EQ(PrintQueue::Info(pdf, "Pages"), std::to_string(pages));
    EXPECT_EQ(PrintQueue::Info(pdf, "Title"), "Vantel Document");

    Pages expected(static_cast<std::size_t>(pages));
    for (int n = 1; n <= 150; ++n) {
        expected[static_cast<std::size_t>((n - 1) / perPage)].push_back(Numbered(n));
    }
    EXPECT_EQ(PrintQueue::PageTexts(pdf), expected);

    // The first line's first word stands at the left margin, within the first line below the
    // top margin (its baseline one line height below it).
    std::vector<PrintQueue::Word> words = PrintQueue::Words(pdf, 1);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words[0].text, "Line");
    EXPECT_NEAR(g.Pixels(words[0].xMin), g.area.left, 3.0);
    EXPECT_GE(g.Pixels(words[0].yMin), g.area.top - 2.0);
    EXPECT_LE(g.Pixels(words[0].yMax), g.area.top + g.lineHeight + 2.0);
    // The second line one line height further down.
    for (const PrintQueue::Word& word : words) {
        if (word.text == "002") {
            EXPECT_NEAR(g.Pixels(word.yMin - words[0].yMin), g.lineHeight, 2.0);
        }
    }

    // The rendered page's ink lies within the margins, and reaches down to the last line.
    constexpr int Dpi = 75;
    const PrintQueue::Ink ink = PrintQueue::InkBox(pdf, 1, Dpi);
    ASSERT_GE(ink.left, 0) << "the first page shows no ink";
    const double scale = static_cast<double>(Dpi) / g.dpi;
    EXPECT_GE(ink.left, g.area.left * scale - 2);
    EXPECT_GE(ink.top, g.area.top * scale - 2);
    EXPECT_LE(ink.right, g.area.right * scale + 2);
    EXPECT_LE(ink.bottom, g.area.bottom * scale + 2);
    EXPECT_GE(ink.bottom, (g.area.top + perPage * g.lineHeight) * scale - g.lineHeight * scale);
}

// A Windows-1252 text as UTF-8, as pdftotext writes it.
std::string Utf8(const std::string& text) {
    wchar_t wide[256] = {};
    int n = MultiByteToWideChar(1252, 0, text.data(), static_cast<int>(text.size()), wide, 256);
    char utf8[1024] = {};
    int m = WideCharToMultiByte(CP_UTF8, 0, wide, n, utf8, sizeof utf8, nullptr, nullptr);
    return std::string(utf8, static_cast<std::size_t>(m));
}

TEST_F(PrintQueueTest, PrintedCharactersReadBackAsTyped) {
    // Every printable ASCII character, then the letters of Windows-1252 beyond ASCII, sixteen
    // to a line.
    std::string typed;
    for (int c = 33; c <= 126; ++c) {
        typed += static_cast<char>(c);
    }
    typed += "\x83\x8A\x8C\x8E\x9A\x9C\x9E\x9F\xAA\xB5\xBA";
    for (int c = 0xC0; c <= 0xFF; ++c) {
        if (c != 0xD7 && c != 0xF7) {
            typed += static_cast<char>(c);
        }
    }
    Lines lines;
    Lines expected;
    for (std::size_t at = 0; at < typed.size(); at += 16) {
        lines.push_back(typed.substr(at, 16));
        expected.push_back(Utf8(lines.back()));
    }
    const std::string pdf = PrintedBuffer(Make("Characters", lines));
    ASSERT_FALSE(pdf.empty()) << "no PDF came out";
    EXPECT_EQ(PrintQueue::PageTexts(pdf), (Pages{expected}));
}

struct JobCase {
    const char* name;
    Lines lines;
    std::int32_t line1, column1, line2, column2; // 0: the whole buffer
    Pages pages;
};

TEST_F(PrintQueueTest, FormFeedsAndRangesComeOutAsLaidOut) {
    const JobCase cases[] = {
        {"a form feed line ends the page, one before text begins the next with the text",
         {"alpha", "\f", "beta", "\fgamma delta"},
         0,
         0,
         0,
         0,
         {{"alpha"}, {"beta"}, {"gamma delta"}}},
        {"a range from the third column of line 2 up to the fifth column of line 4",
         {"first line", "second line", "third line", "fourth line", "fifth line"},
         2,
         3,
         4,
         5,
         {{"cond line", "third line", "four"}}},
    };
    for (const JobCase& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer::Handle buffer = Make("Job", c.lines);
        ASSERT_TRUE(Print::PreparePrinter());
        const std::string pdf = c.line1 == 0 ? PrintedBuffer(buffer) : Printed([&] {
            Print::PrintRange(buffer, c.line1, c.column1, c.line2, c.column2, Font, Size);
        });
        ASSERT_FALSE(pdf.empty()) << "no PDF came out";
        EXPECT_EQ(PrintQueue::PageTexts(pdf), c.pages);
        Buffer::Delete(buffer);
    }
}

// Thirty words, far wider than the page (and within the 256 characters of a line).
std::string LongLine() {
    std::string text;
    for (int n = 1; n <= 30; ++n) {
        char word[16];
        std::snprintf(word, sizeof word, "word%02d ", n);
        text += word;
    }
    text.pop_back();
    return text;
}

TEST_F(PrintQueueTest, LongLinesAreWrappedAtBlanksOrCutAtThePageEdge) {
    const Geometry g = Measure();
    const std::size_t fits = static_cast<std::size_t>((g.area.right - g.area.left) / g.charWidth);
    Buffer::Handle buffer = Make("Long", {LongLine(), "after"});

    Settings::Prefs.textWrapping = 1;
    std::string pdf = PrintedBuffer(buffer);
    ASSERT_FALSE(pdf.empty());
    Pages pages = PrintQueue::PageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    Lines wrapped = pages[0];
    ASSERT_GE(wrapped.size(), 3u);
    EXPECT_EQ(wrapped.back(), "after");
    wrapped.pop_back();
    std::string joined;
    for (const std::string& piece : wrapped) {
        EXPECT_LE(piece.size(), fits) << piece;
        // Each piece ends with a whole word: the next piece begins a word.
        EXPECT_EQ(piece.substr(0, 4), "word") << piece;
        joined += (joined.empty() ? "" : " ") + piece;
    }
    EXPECT_EQ(joined, LongLine());

    Settings::Prefs.textWrapping = 0;
    ASSERT_TRUE(Print::PreparePrinter());
    pdf = PrintedBuffer(buffer);
    ASSERT_FALSE(pdf.empty());
    pages = PrintQueue::PageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 2u) << "the long line took more than one line";
    EXPECT_EQ(pages[0][0].substr(0, 13), "word01 word02");
    EXPECT_LT(pages[0][0].size(), LongLine().size()) << "not cut at the page's edge";
    EXPECT_EQ(pages[0][1], "after");
}

TEST_F(PrintQueueTest, TheNotebookComesOutAsItsLines) {
    Buffer::Handle list = ShellGlobals::ListBuffer;
    ASSERT_NE(list, nullptr);
    // Lines that fit the page's width: what earlier tests left there may be wrapped.
    TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
    TextLines::AppendLine(list, FromCString("The first line of the Notebook"));
    TextLines::AppendLine(list, FromCString("A line of the Notebook for the printer"));
    Lines expected;
    for (const std::string& line : ShellFixture::LinesOf(list)) {
        std::size_t first = line.find_first_not_of(' ');
        if (first != std::string::npos) {
            expected.push_back(line.substr(first, line.find_last_not_of(' ') - first + 1));
        }
    }
    const std::string pdf = PrintedBuffer(list);
    ASSERT_FALSE(pdf.empty());
    Lines printed;
    for (const Lines& page : PrintQueue::PageTexts(pdf)) {
        printed.insert(printed.end(), page.begin(), page.end());
    }
    EXPECT_EQ(printed, expected);
}

// Presses the abort dialog's Cancel at the first message pump of the job (inside the start of
// the document) or, with `cancelWhileRunning`, at the first one after the job has started.
bool cancelWhileRunning = false;
VOID CALLBACK PressCancel(HWND, UINT, UINT_PTR timer, DWORD) {
    auto* box = reinterpret_cast<HWND>(Host::AbortDialogWindow());
    if (box != nullptr && (!cancelWhileRunning || Host::PrintJobRunning())) {
        KillTimer(nullptr, timer);
        SendMessageA(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0);
    }
}

// The host's job calls as a program makes them: a drawn first page, the second started, Cancel
// pressed, the next page refused, the document ended.
void CancelledHostJob() {
    std::int32_t scale = 0;
    ASSERT_TRUE(Host::StartPrintJob(scale));
    HDC dc = reinterpret_cast<HDC>(Host::GetPrinterDC());
    TextOutA(dc, 300, 300, "cancelled page", 14);
    ASSERT_TRUE(Host::NextPrintPage());
    TextOutA(dc, 300, 300, "cancelled page", 14);
    SendMessageA(GetDlgItem(reinterpret_cast<HWND>(Host::AbortDialogWindow()), IDCANCEL), BM_CLICK,
                 0, 0);
    EXPECT_FALSE(Host::NextPrintPage());
    Host::EndPrintJob();
}

TEST_F(PrintQueueTest, NothingOfACancelledJobComesOutAndTheNextJobPrintsWhole) {
    Lines lines;
    for (int n = 1; n <= 400; ++n) {
        lines.push_back(Numbered(n));
    }
    struct Case {
        const char* name;
        bool throughPrint;
        bool whileRunning;
    };
    const Case cases[] = {{"Print, before the first page", true, false},
                          {"Print, with pages drawn", true, true},
                          {"the host's job calls", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Buffer::Handle buffer = Make("Cancelled", lines);
        cancelWhileRunning = c.whileRunning;
        UINT_PTR timer = c.throughPrint ? SetTimer(nullptr, 0, 1, PressCancel) : 0;
        const std::vector<std::string> before = PrintQueue::Pdfs();
        if (c.throughPrint) {
            Print::PrintBuffer(buffer, Font, Size);
        } else {
            CancelledHostJob();
        }
        if (timer != 0) {
            KillTimer(nullptr, timer);
        }
        EXPECT_FALSE(Host::PrintJobRunning());
        EXPECT_TRUE(Host::PrintCancelled());
        EXPECT_EQ(Host::AbortDialogWindow(), nullptr);
        // The next job prints whole, without a word. The queue prints its jobs in turn, so once
        // the next one is out, anything of the cancelled one would be out before it.
        ASSERT_TRUE(Print::PreparePrinter());
        TestSupport::ModalAnswerer answerer("OK");
        const std::string next = PrintedBuffer(Make("After", {"printed after the cancel"}));
        EXPECT_EQ(answerer.Text(), "");
        ASSERT_FALSE(next.empty()) << "no job after the cancel";
        EXPECT_EQ(PrintQueue::PageTexts(next), (Pages{{"printed after the cancel"}}));
        for (const std::string& pdf : PrintQueue::Pdfs()) {
            if (pdf != next && std::find(before.begin(), before.end(), pdf) == before.end()) {
                ADD_FAILURE() << "the cancelled job came out with "
                              << PrintQueue::Info(pdf, "Pages") << " pages";
            }
        }
    }
}

TEST_F(PrintQueueTest, AJobThatCannotStartSaysSo) {
    // A document begun on the printer's context by someone else: the context starts no other.
    HDC dc = reinterpret_cast<HDC>(Host::GetPrinterDC());
    DOCINFOA other = {};
    other.cbSize = sizeof other;
    other.lpszDocName = "Other";
    ASSERT_GT(StartDocA(dc, &other), 0);
    const std::vector<std::string> before = PrintQueue::Pdfs();
    {
        TestSupport::ModalAnswerer answerer("OK");
        Print::PrintBuffer(Make("Refused", {"not printed"}), Font, Size);
        EXPECT_EQ(answerer.Text(), "The print job could not be started.\n");
    }
    EXPECT_FALSE(Host::PrintJobRunning());
    EXPECT_TRUE(IsWindowEnabled(TestSupport::Frame()));
    AbortDoc(dc);
    // A fresh context for the tests after this one.
    Host::ReleasePrinting();
    Host::InitPrinting();
    ASSERT_TRUE(Host::EnsurePrinterDC());
    EXPECT_EQ(PrintQueue::NewPdf(before, 5), "");
}

// A program that finds no printer installed: the probe deletes the default printer from its
// Wine prefix's list (Wine lists it again from CUPS when the next program starts).
void TryToPrint() {
    char name[256] = "";
    DWORD size = sizeof name;
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSA access = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (GetDefaultPrinterA(name, &size) && OpenPrinterA(name, &printer, &access)) {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
    Print::Init();
    {
        TestSupport::ModalAnswerer answerer("OK");
        bool prepared = Print::PreparePrinter();
        TestSupport::ProbeOutput(std::string("prepared ") + (prepared ? "yes" : "no"));
        TestSupport::ProbeOutput("note " + answerer.Text());
        Buffer::Handle buffer = Buffer::Create(FromCString("/NoPrinter"), Buffer::Text);
        TextLines::AppendLine(buffer, FromCString("nothing"));
        Print::PrintBuffer(buffer, Font, Size);
        TestSupport::ProbeOutput(std::string("running ") +
                                 (Host::PrintJobRunning() ? "yes" : "no"));
    }
    // "Set Margins" has no page to measure its margins on: its OK is refused with a message,
    // Cancel closes it.
    TestSupport::ModalAnswerer margins({TestSupport::PressButton("OK"),
                                        TestSupport::PressButton("OK", {}, {}, true),
                                        TestSupport::PressButton("Cancel", {}, {}, true)});
    bool confirmed = Print::MarginsDialog();
    TestSupport::ProbeOutput(std::string("margins ") + (confirmed ? "yes" : "no") + " after " +
                             std::to_string(margins.Count()) + " answers");
    if (margins.Texts().size() > 1) {
        TestSupport::ProbeOutput("margins note " + margins.Texts()[1]);
    }
}

TALQUIN_PROBE(PrintWithoutPrinter) {
    TestApp::UseFiles = false;
    TestApp::MainProc = TryToPrint;
    return Host::RunWinMain(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
}

TEST(PrintWithoutQueue, ReportsThatThePrinterFailedAndGoesOn) {
    TestSupport::ProbeResult result = TestSupport::RunProbe("PrintWithoutPrinter");
    EXPECT_EQ(result.exitCode, 0u);
    EXPECT_NE(result.output.find("prepared no"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("note Printer initialization failed."), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("running no"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("margins no after 3 answers"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("margins note Printer initialization failed: without a printer "
                                 "the margins cannot be checked against its page."),
              std::string::npos)
        << result.output;
}

} // namespace
