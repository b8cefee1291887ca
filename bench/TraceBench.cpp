// A million REAL samples plotted into 800 columns of a window as a dense trace, appended in
// blocks of 1,000 as they would arrive, against a plain loop on the same device context that
// finds each column's lowest and highest sample of the block and draws them with Polyline.
// A second pattern draws the whole array in one call against one such loop over all of it.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/BenchTimer.h"
#include "host/HostEntry.h"
#include "host/HostPorts.h"
#include "host/PortRecord.h"
#include "runtime/Buffer.h"
#include "toolkit/Graf.h"
#include "toolkit/Traces.h"
#include "toolkit/Wind.h"

namespace {

constexpr int Count = 1000000;
constexpr int Columns = 800;
constexpr int Block = 1000;
constexpr int Rounds = 5;

std::vector<float> MakeSamples() {
    std::vector<float> samples(Count);
    std::uint32_t seed = 777;
    for (int i = 0; i < Count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double noise = static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0 - 0.5;
        samples[static_cast<std::size_t>(i)] =
            static_cast<float>(0.7 * std::sin(i * 6.283185307 / 50000) + 0.2 * noise);
    }
    return samples;
}

// The plain loop: for samples first..last - 1, each column's lowest and highest sample as pixel
// rows, drawn as one polyline that goes down and up each column in turn.
void PlainColumns(HDC dc, const std::vector<float>& samples, int first, int last, double yoff,
                  double yscale, std::vector<POINT>& points) {
    points.clear();
    const int firstColumn = static_cast<int>(static_cast<std::int64_t>(first) * Columns / Count);
    for (int c = firstColumn; c < Columns; ++c) {
        const int from =
            std::max(first, static_cast<int>(static_cast<std::int64_t>(c) * Count / Columns));
        const int to =
            std::min(last, static_cast<int>(static_cast<std::int64_t>(c + 1) * Count / Columns));
        if (from >= to) {
            break;
        }
        float lo = samples[static_cast<std::size_t>(from)];
        float hi = lo;
        for (int i = from + 1; i < to; ++i) {
            const float v = samples[static_cast<std::size_t>(i)];
            lo = v < lo ? v : lo;
            hi = v > hi ? v : hi;
        }
        const LONG x = 1 + c;
        points.push_back({x, static_cast<LONG>(std::lround((lo + yoff) * yscale))});
        points.push_back({x, static_cast<LONG>(std::lround((hi + yoff) * yscale))});
    }
    if (points.size() >= 2) {
        Polyline(dc, points.data(), static_cast<int>(points.size()));
    }
}

struct Result {
    double plain = 1e30;
    double traces = 1e30;
};

} // namespace

int main() {
    StartBenchHost();
    Wind::Init();
    Traces::Init();
    Buffer::Create("/Shell", Buffer::Directory);

    // The world 0..1 lies one pixel inside the client area: 800 columns from pixel 1.
    Wind::WindowBounds bounds = {10, 10, 10 + Columns + 2, 310, 22, 12};
    Graf::GrafPort* port = Wind::OpenWind(0, bounds, 8, "Traces", true, true, true);
    if (port == nullptr || port->right - port->left != Columns + 2) {
        std::printf("no window of %d columns\n", Columns + 2);
        return 1;
    }
    Host::DrainMessages();
    Graf::SetWorld(port, 0, -1, 1, 1);
    const std::vector<float> samples = MakeSamples();
    const double step = 1.0 / Count;

    Host::PortRecord* saved = nullptr;
    Graf::Focus(port, saved);
    Host::ApplyPen();
    HDC dc = port->hostPort->dc;
    std::vector<POINT> points;
    points.reserve(2 * Columns + 4);

    Result blocks;
    Result whole;
    for (int round = 0; round < Rounds; ++round) {
        Graf::ErasePort(port);
        const double p = Timed([&] {
            for (int first = 0; first < Count; first += Block) {
                PlainColumns(dc, samples, first, first + Block, port->yoff, port->yscale, points);
            }
            GdiFlush();
        });
        Graf::ErasePort(port);
        const double t = Timed([&] {
            for (int first = 0; first < Count; first += Block) {
                Traces::DrawRealTrace(port, first * step, Block * step, samples.data() + first,
                                      Block, true, false, false);
            }
            GdiFlush();
        });
        blocks.plain = std::min(blocks.plain, p);
        blocks.traces = std::min(blocks.traces, t);

        Graf::ErasePort(port);
        const double wp = Timed([&] {
            PlainColumns(dc, samples, 0, Count, port->yoff, port->yscale, points);
            GdiFlush();
        });
        Graf::ErasePort(port);
        const double wt = Timed([&] {
            Traces::DrawRealTrace(port, 0, 1, samples.data(), Count, true, false, false);
            GdiFlush();
        });
        whole.plain = std::min(whole.plain, wp);
        whole.traces = std::min(whole.traces, wt);
    }
    const double wholeRatio = whole.traces / whole.plain;
    const double blockRatio = blocks.traces / blocks.plain;
    std::printf("whole array: plain loop and Polyline %.2f ms, Traces.DrawRealTrace %.2f ms, "
                "ratio %.2f\n",
                whole.plain * 1e3, whole.traces * 1e3, wholeRatio);
    std::printf("blocks of %d: plain loop and Polyline %.2f ms, Traces.DrawRealTrace %.2f ms, "
                "ratio %.2f\n",
                Block, blocks.plain * 1e3, blocks.traces * 1e3, blockRatio);
    std::printf("ratio: %.2f\n", std::max(wholeRatio, blockRatio));

    Wind::CloseWind(port);
    Host::ShutDownHost();
    return 0;
}
