// An 80 x 25 terminal filled with text a thousand times (every line written, then a new line,
// which scrolls once the grid is full), against the same lines drawn with TextOut on the same
// device context. The pixel move of one line feed alone (ScrollDC of the grid) is timed too:
// it bounds what the terminal can reach.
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
    Wind::Init();
    Buffer::Create("/Shell", Buffer::Directory);
    if (!ANSITerm::StartUp()) {
        std::printf("no terminal heap\n");
        return 1;
    }

    Wind::WindowBounds bounds = {10, 10, 410, 310, 22, 12};
    Graf::GrafPort* port = Wind::OpenWind(0, bounds, 8, "Terminal", true, true, true);
    ANSITerm::TermRec* term = port != nullptr ? ANSITerm::NewTerminal(false, port) : nullptr;
    if (term == nullptr) {
        std::printf("no window\n");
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

    double bareBest = 1e30;
    double scrollBest = 1e30;
    double termBest = 1e30;
    RECT grid = {term->textRect.left, term->textRect.top, term->textRect.right,
                 term->textRect.bottom};
    for (int round = 0; round < Rounds; ++round) {
        double b = Timed([&] {
            for (int fill = 0; fill < Fills; ++fill) {
                for (int row = 0; row < Rows; ++row) {
                    TextOutA(dc, term->leftEdge, term->topEdge + row * term->lineHeight,
                             lines[row].c_str(), Columns);
                }
            }
            GdiFlush();
        });
        double s = Timed([&] {
            for (int fill = 0; fill < Fills; ++fill) {
                for (int row = 0; row < Rows; ++row) {
                    ScrollDC(dc, 0, -term->lineHeight, &grid, &grid, nullptr, nullptr);
                }
            }
            GdiFlush();
        });
        ANSITerm::ClearScreen(term);
        double t = Timed([&] {
            for (int fill = 0; fill < Fills; ++fill) {
                for (int row = 0; row < Rows; ++row) {
                    ANSITerm::WriteTerm(term, ConstCharArray(lines[row].c_str(), Columns));
                    ANSITerm::NewLine(term);
                }
            }
            GdiFlush();
        });
        bareBest = b < bareBest ? b : bareBest;
        scrollBest = s < scrollBest ? s : scrollBest;
        termBest = t < termBest ? t : termBest;
    }
    const double count = static_cast<double>(Fills) * Rows;
    std::printf("TextOut: %.0f lines/s\n", count / bareBest);
    std::printf("ScrollDC of the grid alone: %.0f lines/s\n", count / scrollBest);
    std::printf("ANSITerm.WriteTerm and NewLine: %.0f lines/s\n", count / termBest);
    std::printf("ratio: %.2f\n", termBest / bareBest);

    ANSITerm::DisposeTerminal(term);
    Wind::CloseWind(port);
    Host::ShutDownHost();
    return 0;
}
