// Paging through a 100,000-line Text buffer in a 25-row editor window: the cursor down through
// every line (the view scrolling one line at a time) and page by page. The baseline draws, on
// the same device context, what each step shows: for a line step a ScrollDC of the grid by one
// row and a TextOut of the new row, for a page step a TextOut of every row. The same again with
// a buffer ten times smaller shows that the cost per line does not grow with the buffer.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/BenchTimer.h"
#include "host/HostPorts.h"
#include "host/HostText.h"
#include "host/HostWindows.h"
#include "host/PortRecord.h"
#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Graf.h"
#include "toolkit/Wind.h"

namespace {

constexpr int Rows = 25;
constexpr int Columns = 80;
constexpr int Rounds = 3;

std::string LineText(int n) {
    std::string text = std::to_string(n) + ": ";
    int length = 20 + (n * 13) % 60;
    while (static_cast<int>(text.size()) < length) {
        text += static_cast<char>('!' + (n + static_cast<int>(text.size()) * 7) % 90);
    }
    return text;
}

Buffer::Handle MakeBuffer(const char* path, int lines) {
    Buffer::Handle buffer = Buffer::Create(FromCString(path), Buffer::Text);
    for (int n = 1; n <= lines; ++n) {
        std::string text = LineText(n);
        TextLines::AppendLine(buffer,
                              ConstCharArray(text.c_str(), static_cast<std::int32_t>(text.size())));
    }
    return buffer;
}

void StartAtTop(Buffer::Handle buffer) {
    EditBuffers::EditedBuffer = buffer;
    EditBuffers::Editor.cursorLine = 1;
    EditBuffers::Editor.cursorColumn = 1;
    EditBuffers::Editor.desiredColumn = 1;
    EditBuffers::Editor.topLine = 1;
    EditBuffers::Editor.leftColumn = 0;
    EditBuffers::Editor.selectActive = false;
    EditView::RedrawAll();
    Host::DrawPending();
}

struct Figures {
    double lineView = 1e30;
    double lineBase = 1e30;
    double pageView = 1e30;
    double pageBase = 1e30;
};

Figures Measure(Buffer::Handle buffer, ANSITerm::TermRec* term, HDC dc) {
    const int count = TextLines::LineCount(buffer);
    const int pages = count / Rows;
    std::vector<std::string> texts(static_cast<std::size_t>(count) + 1);
    for (int n = 1; n <= count; ++n) {
        texts[static_cast<std::size_t>(n)] = LineText(n);
    }
    RECT grid = {term->textRect.left, term->textRect.top, term->textRect.right,
                 term->textRect.bottom};
    const int margin = EditBuffers::Editor.lineMargin;
    Figures f;
    for (int round = 0; round < Rounds; ++round) {
        StartAtTop(buffer);
        double t = Timed([&] {
            for (int line = 2; line <= count; ++line) {
                EditView::GotoLineCol(line, 1);
            }
            Host::DrawPending();
            GdiFlush();
        });
        f.lineView = std::min(f.lineView, t);
        // The port's text alignment updates the current position, which TextOut would draw at
        // instead of the row: the baseline draws at its rows' tops.
        const UINT align = SetTextAlign(dc, TA_TOP | TA_NOUPDATECP);
        // The view scrolls once the cursor passes the bottom margin, up to the last screen.
        const int scrolls = count - Rows;
        const int bottomRow = Rows - 1 - margin;
        t = Timed([&] {
            for (int step = 0; step < scrolls; ++step) {
                ScrollDC(dc, 0, -term->lineHeight, &grid, &grid, nullptr, nullptr);
                const std::string& text = texts[static_cast<std::size_t>(step + Rows + 1)];
                TextOutA(dc, term->leftEdge, term->topEdge + bottomRow * term->lineHeight,
                         text.c_str(), static_cast<int>(text.size()));
            }
            GdiFlush();
        });
        f.lineBase = std::min(f.lineBase, t);

        SetTextAlign(dc, align);
        StartAtTop(buffer);
        t = Timed([&] {
            for (int page = 1; page < pages; ++page) {
                EditView::GotoLineCol(EditBuffers::Editor.cursorLine + Rows, 1);
            }
            Host::DrawPending();
            GdiFlush();
        });
        f.pageView = std::min(f.pageView, t);
        SetTextAlign(dc, TA_TOP | TA_NOUPDATECP);
        t = Timed([&] {
            for (int page = 1; page < pages; ++page) {
                for (int row = 0; row < Rows; ++row) {
                    const std::string& text = texts[static_cast<std::size_t>(page * Rows + row)];
                    TextOutA(dc, term->leftEdge, term->topEdge + row * term->lineHeight,
                             text.c_str(), static_cast<int>(text.size()));
                }
            }
            GdiFlush();
        });
        f.pageBase = std::min(f.pageBase, t);
        SetTextAlign(dc, align);
    }
    return f;
}

} // namespace

int main() {
    StartBenchHost();
    EditView::Init();
    Graf::GrafPort* port = nullptr;
    ANSITerm::TermRec* term = OpenEditorBenchTerminal(Columns, Rows, "Editor", port);
    if (term == nullptr) {
        return 1;
    }
    ShellGlobals::EditorTerminal = term;
    EditBuffers::Editor = {};
    EditBuffers::Editor.lineMargin = 1;
    EditBuffers::LayOutEditorTerminal();
    if (EditBuffers::Editor.screenRows != Rows || EditBuffers::Editor.screenWidth < Columns) {
        std::printf("the grid is %d x %d\n", EditBuffers::Editor.screenRows,
                    EditBuffers::Editor.screenWidth);
        return 1;
    }
    Host::PortRecord* saved = nullptr;
    Graf::Focus(port, saved);
    Host::RealizeFont();
    HDC dc = port->hostPort->dc;

    struct Size {
        const char* path;
        int lines;
    };
    const Size sizes[] = {{"/BenchLarge", 100000}, {"/BenchSmall", 10000}};
    double worst = 0;
    for (const Size& size : sizes) {
        Buffer::Handle buffer = MakeBuffer(size.path, size.lines);
        Figures f = Measure(buffer, term, dc);
        const double lines = size.lines;
        std::printf("%d lines, line by line: TextOut %.2f us/line, editor view %.2f us/line, "
                    "ratio %.2f\n",
                    size.lines, f.lineBase / lines * 1e6, f.lineView / lines * 1e6,
                    f.lineView / f.lineBase);
        std::printf("%d lines, page by page: TextOut %.2f us/line, editor view %.2f us/line, "
                    "ratio %.2f\n",
                    size.lines, f.pageBase / lines * 1e6, f.pageView / lines * 1e6,
                    f.pageView / f.pageBase);
        worst = std::max({worst, f.lineView / f.lineBase, f.pageView / f.pageBase});
    }
    std::printf("ratio: %.2f\n", worst);
    return 0;
}
