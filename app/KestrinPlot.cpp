// Kestrin's plot window: a picture in world coordinates with a dense trace of 100,000 samples
// and a sparse one with markers, which Trace > Run streams in again from the idle time.
#include "app/KestrinPlot.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "app/KestrinLog.h"
#include "runtime/Clock.h"
#include "toolkit/Graf.h"
#include "toolkit/Traces.h"
#include "toolkit/Wind.h"

namespace KestrinPlot {

namespace {

constexpr double Pi = std::numbers::pi;
constexpr std::int32_t DenseCount = 100000;
constexpr std::int32_t SparseCount = 25;
// A run streams this many samples a second.
constexpr double SamplesPerSecond = 10000;

Graf::GrafPort* port = nullptr;

// A sine with a little noise over one period, and a cosine at a few points of it.
std::vector<float> dense;
std::vector<float> sparse;
// Samples of the dense trace drawn so far; a run starts it again at 0.
std::int32_t shown = DenseCount;
bool running = false;
double runStart = 0;

void MakeSamples() {
    dense.resize(DenseCount);
    std::uint32_t seed = 2024;
    for (std::int32_t i = 0; i < DenseCount; ++i) {
        seed = seed * 1103515245u + 12345u;
        const double noise = (static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0 - 0.5) * 0.1;
        dense[static_cast<std::size_t>(i)] =
            static_cast<float>(std::sin(2 * Pi * i / DenseCount) + noise);
    }
    sparse.resize(SparseCount);
    for (std::int32_t i = 0; i < SparseCount; ++i) {
        sparse[static_cast<std::size_t>(i)] =
            static_cast<float>(std::cos(2 * Pi * i / SparseCount));
    }
}

// Samples first to last - 1 of the dense trace, each at its own place in the period.
void DrawDense(std::int32_t first, std::int32_t last) {
    if (last - first < 2) {
        return;
    }
    const double step = 2 * Pi / DenseCount;
    Graf::SetForeRGB(port, Graf::Blue);
    Traces::DrawRealTrace(port, first * step, (last - first) * step, dense.data() + first,
                          last - first, true, false, false);
}

void DrawSparse() {
    Graf::SetForeRGB(port, Graf::Red);
    Graf::SetMarkerKind(port, 5);
    Graf::SetMarkerSize(port, 2);
    Traces::DrawRealTrace(port, 0, 2 * Pi, sparse.data(), SparseCount, true, true, false);
}

} // namespace

void Draw() {
    Graf::SetWorld(port, -0.6, -1.5, 2 * Pi + 0.3, 1.5);
    Graf::SetBackRGB(port, Graf::White);
    Graf::ErasePort(port);

    // A yellow band of the upper half-period and a green bar at the cosine's trough.
    Graf::SetForeRGB(port, Graf::Yellow);
    Graf::PaintRectWorld(port, 0, 0, Pi, 1.2);
    Graf::SetForeRGB(port, Graf::Green);
    Graf::PaintRectWorld(port, Pi - 0.25, -1, Pi + 0.25, -0.6);

    Graf::SetForeRGB(port, Graf::Black);
    Graf::SetPenSize(port, 1);
    Graf::DrawLine(port, -0.5, 0, 2 * Pi + 0.2, 0);
    Graf::DrawLine(port, 0, -1.4, 0, 1.4);
    for (int k = 1; k <= 6; ++k) {
        Graf::DrawLine(port, k, -0.05, k, 0.05);
    }
    Graf::DrawStringWorld(port, 0.1, 1.25, "sin x, cos x");

    Graf::SetPenSize(port, 2);
    DrawDense(0, shown);
    DrawSparse();
    Graf::SetPenSize(port, 1);

    Graf::SetForeRGB(port, Graf::Magenta);
    Graf::FrameCircleWorld(port, Pi / 2, 1, 0.15);
}

void Open() {
    MakeSamples();
    Wind::WindowBounds bounds = {556, 20, 796, 340, 22, 12};
    port = Wind::OpenWind(0, bounds, 8, "Kestrin Plot", false, true, true);
    if (port != nullptr) {
        Draw();
    }
}

void Close() {
    running = false;
    Wind::CloseWind(port);
}

void Select() {
    Wind::SelectWind(port);
}

void Show() {
    Select();
    KestrinLog::Line("Plot shown");
}

void Hide() {
    Wind::HideWind(port);
    KestrinLog::Line("Plot hidden");
}

bool IsPlot(Host::WindowRecord* window) {
    return port != nullptr && window == Wind::WindHost(port);
}

void Run() {
    if (port == nullptr) {
        return;
    }
    shown = 0;
    running = true;
    runStart = Clock::Now();
    Wind::SelectWind(port);
    Draw();
    KestrinLog::Line("Trace running");
}

void Idle() {
    if (!running) {
        return;
    }
    const double due = (Clock::Now() - runStart) * SamplesPerSecond;
    const std::int32_t next = due >= DenseCount ? DenseCount : static_cast<std::int32_t>(due);
    if (next - shown < 2) {
        return;
    }
    // From the last sample drawn, so that the new columns join the old ones.
    Graf::SetPenSize(port, 2);
    DrawDense(shown > 0 ? shown - 1 : 0, next);
    Graf::SetPenSize(port, 1);
    shown = next;
    if (shown == DenseCount) {
        running = false;
        KestrinLog::Line("Trace complete");
    }
}

} // namespace KestrinPlot
