// An 80 x 25 terminal filled with text a thousand times (every line written, then a new line,
// which scrolls once the grid is full), against the same lines drawn with TextOut on the same
// device context. The terminal is looked at (what every event wait, pixel read or other drawing
// does first) after every screen, every ten screens, every hundred screens, and once at the end.
// Two figures stand beside them: the pixel move of one line feed alone (ScrollDC of the grid), what
// each line cost when every line feed moved the grid, and the host's own text call for one line
// (Host::DrawTextAt), what each line costs that is drawn at all.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/BenchTimer.h"
#include "host/HostEntry.h"
#include "host/HostPorts.h"
#include "host/HostText.h"
#include "host/PortRecord.h"
#include "runtime/Buffer.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Graf.h"
#include "toolkit/Wind.h"

namespace {

constexpr int Rows = 25;
constexpr int Columns = 80;
constexpr int Fills = 1000;
constexpr int Rounds = 3;

std::vector<std::string> MakeLines() {
    std::vector<std::string> lines(Rows);
    for (int row = 0; row < Rows; ++row) {
        for (int column = 0; column < Columns; ++column) {
            lines[row] += static_cast<char>('!' + (row * 7 + column) % 90);
        }
    }
    return lines;
}

} // namespace

int main() {
    StartBenchHost();
    Wind::WindowBounds bounds = {10, 10, 410, 310, 22, 12};
    Graf::GrafPort* port = nullptr;
    ANSITerm::TermRec* term = OpenBenchTerminal(bounds, "Terminal", false, port);
    if (term == nullptr) {
        return 1;
    }
    // The window is made just large enough for 80 x 25 cells of its font.
    bounds.right = bounds.left + Columns * term->charWidth + 5 + 2 + 2;
    bounds.bottom = bounds.top + Rows * term->lineHeight + 3 + 1;
    Wind::SetWindBounds(port, bounds);
    Host::DrainMessages();
    term->needsLayout = true;
    ANSITerm::ClearScreen(term);
    ANSITerm::DisableCaret(term);
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    ANSITerm::GetSize(term, rows, columns);
    if (rows != Rows || columns < Columns) {
        std::printf("the grid is %d x %d\n", rows, columns);
        return 1;
    }
    const std::vector<std::string> lines = MakeLines();

    Host::PortRecord* saved = nullptr;
    Graf::Focus(port, saved);
    Host::RealizeFont();
    HDC dc = port->hostPort->dc;

    // Lines between looks.
    const int looks[] = {Rows, 10 * Rows, 100 * Rows, Fills * Rows};
    constexpr int Patterns = 4;
    const char* names[Patterns] = {"every screen", "every ten screens", "every hundred screens",
                                   "at the end"};
    double bareBest = 1e30;
    double scrollBest = 1e30;
    double hostBest = 1e30;
    double termBest[Patterns] = {1e30, 1e30, 1e30, 1e30};
    RECT grid = {term->textRect.left, term->textRect.top, term->textRect.right,
                 term->textRect.bottom};
    for (int round = 0; round < Rounds; ++round) {
        // The port's alignment moves the current position, at which a bare TextOut would then
        // draw: its rows are drawn top-aligned at their own place.
        const UINT align = SetTextAlign(dc, TA_TOP | TA_NOUPDATECP);
        double b = Timed([&] {
            for (int fill = 0; fill < Fills; ++fill) {
                for (int row = 0; row < Rows; ++row) {
                    TextOutA(dc, term->leftEdge, term->topEdge + row * term->lineHeight,
                             lines[row].c_str(), Columns);
                }
            }
            GdiFlush();
        });
        SetTextAlign(dc, align);
        double s = Timed([&] {
            for (int fill = 0; fill < Fills; ++fill) {
                for (int row = 0; row < Rows; ++row) {
                    ScrollDC(dc, 0, -term->lineHeight, &grid, &grid, nullptr, nullptr);
                }
            }
            GdiFlush();
        });
        double h = Timed([&] {
            for (int fill = 0; fill < Fills; ++fill) {
                for (int row = 0; row < Rows; ++row) {
                    Host::MovePenTo(term->leftEdge,
                                    term->topEdge + row * term->lineHeight + term->metrics.ascent);
                    Host::DrawTextAt(lines[row].c_str(), 0, Columns);
                }
            }
            GdiFlush();
        });
        bareBest = b < bareBest ? b : bareBest;
        scrollBest = s < scrollBest ? s : scrollBest;
        hostBest = h < hostBest ? h : hostBest;
        for (int pattern = 0; pattern < Patterns; ++pattern) {
            ANSITerm::ClearScreen(term);
            double t = Timed([&] {
                int written = 0;
                for (int fill = 0; fill < Fills; ++fill) {
                    for (int row = 0; row < Rows; ++row) {
                        ANSITerm::WriteTerm(term, ConstCharArray(lines[row].c_str(), Columns));
                        ANSITerm::NewLine(term);
                        if (++written % looks[pattern] == 0) {
                            Host::DrawPending();
                        }
                    }
                }
                GdiFlush();
            });
            termBest[pattern] = t < termBest[pattern] ? t : termBest[pattern];
        }
    }
    const double count = static_cast<double>(Fills) * Rows;
    std::printf("TextOut: %.0f lines/s\n", count / bareBest);
    std::printf("ScrollDC of the grid alone: %.0f lines/s\n", count / scrollBest);
    std::printf("Host::DrawTextAt alone: %.0f lines/s\n", count / hostBest);
    double worst = 0;
    for (int pattern = 0; pattern < Patterns; ++pattern) {
        const double ratio = termBest[pattern] / bareBest;
        std::printf("ANSITerm.WriteTerm and NewLine, looked at %s: %.0f lines/s, ratio %.2f\n",
                    names[pattern], count / termBest[pattern], ratio);
        worst = ratio > worst ? ratio : worst;
    }
    std::printf("ratio: %.2f\n", worst);

    ANSITerm::DisposeTerminal(term);
    Wind::CloseWind(port);
    Host::ShutDownHost();
    return 0;
}
