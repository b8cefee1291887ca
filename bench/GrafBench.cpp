// A hundred thousand line segments in world coordinates through a graphics port, against the
// same segments in pixels drawn with MoveToEx and LineTo on the same device context.
#include <windows.h>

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
#include "toolkit/Wind.h"

namespace {

constexpr int Count = 100000;
constexpr int Rounds = 5;

struct Segment {
    double x0, y0, x1, y1;
    std::int32_t px0, py0, px1, py1;
};

// A fan of segments over the whole world, with their pixels as the port maps them.
std::vector<Segment> MakeSegments(Graf::GrafPort* port) {
    std::vector<Segment> segments(Count);
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0;
    };
    for (Segment& s : segments) {
        s.x0 = next() * 2 - 1;
        s.y0 = next() * 2 - 1;
        s.x1 = next() * 2 - 1;
        s.y1 = next() * 2 - 1;
        Graf::WorldToPixel(port, s.x0, s.y0, s.px0, s.py0);
        Graf::WorldToPixel(port, s.x1, s.y1, s.px1, s.py1);
    }
    return segments;
}

} // namespace

int main() {
    StartBenchHost();
    Wind::Init();
    Buffer::Create("/Shell", Buffer::Directory);

    Wind::WindowBounds bounds = {20, 20, 420, 320, 22, 12};
    Graf::GrafPort* port = Wind::OpenWind(0, bounds, 8, "Lines", true, true, true);
    if (port == nullptr) {
        std::printf("no window\n");
        return 1;
    }
    Host::DrainMessages();
    Graf::SetWorld(port, -1, -1, 1, 1);
    std::vector<Segment> segments = MakeSegments(port);

    // Both draw into the port's device context, current with the port's pen selected.
    Host::PortRecord* saved = nullptr;
    Graf::Focus(port, saved);
    Host::ApplyPen();
    HDC dc = port->hostPort->dc;

    double bareBest = 1e30;
    double grafBest = 1e30;
    for (int round = 0; round < Rounds; ++round) {
        double b = Timed([&] {
            for (const Segment& s : segments) {
                MoveToEx(dc, s.px0, s.py0, nullptr);
                LineTo(dc, s.px1, s.py1);
            }
            GdiFlush();
        });
        double g = Timed([&] {
            for (const Segment& s : segments) {
                Graf::DrawLine(port, s.x0, s.y0, s.x1, s.y1);
            }
            GdiFlush();
        });
        bareBest = b < bareBest ? b : bareBest;
        grafBest = g < grafBest ? g : grafBest;
    }
    std::printf("MoveToEx and LineTo: %.0f segments/s\n", Count / bareBest);
    std::printf("Graf.DrawLine in world coordinates: %.0f segments/s\n", Count / grafBest);
    std::printf("ratio: %.2f\n", grafBest / bareBest);

    Wind::CloseWind(port);
    Host::ShutDownHost();
    return 0;
}
