// The trace procedures fed mutated arguments: the x start and range, the count and the
// samples' bytes of each element type, into a window port. Nothing may crash, and a stored
// trace must fit its port: at most one pair per pixel column, its pixels within the clamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/Buffer.h"
#include "tests/fuzz/Fuzz.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Graf.h"
#include "toolkit/Traces.h"
#include "toolkit/Wind.h"

namespace {

// An input: x0 and xRange (8 bytes each), the count (4), the element type and the flags (one
// byte each), then the samples' bytes.
constexpr std::int32_t CountAt = 16;
// One byte selects the sample type. The test takes it modulo 4, so a mutated value still names one
// of the four types.
constexpr std::int32_t TypeAt = 20;
constexpr std::int32_t FlagsAt = 21;
// 22 is no multiple of 4 or 8, so wider samples lie unaligned in the string and have to be copied
// out before use.
constexpr std::int32_t SamplesAt = 22;

// A field that does not lie wholly inside the string reads as zero, so a shortened input still
// decodes. The count occupies bytes 16 to 19: a string of 19 bytes gives 0, one of 20 gives the
// stored count.
template <typename T>
T Read(const std::string& s, std::int32_t at) {
    T v{};
    if (at >= 0 && static_cast<std::size_t>(at) + sizeof v <= s.size()) {
        std::memcpy(&v, s.data() + at, sizeof v);
    }
    return v;
}

// Packs a seed in the machine's byte order, which Read expects. The type byte is not checked
// against T, so the caller must pair them: 0 float, 1 double, 2 std::int16_t, 3 std::int32_t.
// Fifty doubles make 22 + 400 = 422 bytes.
template <typename T>
std::string Input(double x0, double xRange, const std::vector<T>& samples, std::uint8_t type,
                  std::uint8_t flags) {
    std::string s(SamplesAt, '\0');
    const std::int32_t count = static_cast<std::int32_t>(samples.size());
    std::memcpy(s.data(), &x0, 8);
    std::memcpy(s.data() + 8, &xRange, 8);
    std::memcpy(s.data() + CountAt, &count, 4);
    s[TypeAt] = static_cast<char>(type);
    s[FlagsAt] = static_cast<char>(flags);
    s.append(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(T));
    return s;
}

// The procedures of one element type.
template <typename T>
struct Procs {
    void (*trace)(Graf::GrafPort*, double, double, const T*, std::int32_t, bool, bool, bool);
    void (*steps)(Graf::GrafPort*, double, double, const T*, std::int32_t, bool);
    void (*xy)(Graf::GrafPort*, const T*, const T*, std::int32_t, bool);
    void (*segments)(Graf::GrafPort*, const T*, std::int32_t, bool);
    void (*markers)(Graf::GrafPort*, const T*, const T*, std::int32_t, bool);
};

// The initializers must follow the field order of Procs. The xy and markers pointers share one
// signature, so swapping those two would compile and draw with the wrong procedure.
template <typename T>
Procs<T> ProcsOf() {
    if constexpr (std::is_same_v<T, float>) {
        return {Traces::DrawRealTrace, Traces::DrawRealSteps, Traces::DrawRealXY,
                Traces::DrawRealSegments, Traces::DrawRealMarkers};
    } else if constexpr (std::is_same_v<T, double>) {
        return {Traces::DrawLongRealTrace, Traces::DrawLongRealSteps, Traces::DrawLongRealXY,
                Traces::DrawLongRealSegments, Traces::DrawLongRealMarkers};
    } else if constexpr (std::is_same_v<T, std::int16_t>) {
        return {Traces::DrawShortTrace, Traces::DrawShortSteps, Traces::DrawShortXY,
                Traces::DrawShortSegments, Traces::DrawShortMarkers};
    } else {
        return {Traces::DrawLongTrace, Traces::DrawLongSteps, Traces::DrawLongXY,
                Traces::DrawLongSegments, Traces::DrawLongMarkers};
    }
}

class TracesFuzz : public testing::Test {
  protected:
    void SetUp() override {
        Wind::Init();
        Traces::Init();
        if (Buffer::Find("/Shell") == nullptr) {
            Buffer::Create("/Shell", Buffer::Directory);
        }
        Wind::WindowBounds bounds = {20, 20, 220, 120, 22, 12};
        port = Wind::OpenWind(0, bounds, 8, "Traces", true, true, true);
        // A fatal check, so that SetWorld below is not reached with a null port.
        ASSERT_NE(port, nullptr);
        TestSupport::PumpUntilIdle();
        Graf::SetWorld(port, 0, -1, 1, 1);
    }
    void TearDown() override {
        Wind::CloseWind(port);
        TestSupport::PumpUntilIdle();
    }

    // Draws the input's samples (as many as it holds, at most its count) with the kind its
    // flags choose; a stored trace's fault, "" when none.
    template <typename T>
    std::string Draw(const std::string& in, std::int32_t kind) {
        const double x0 = Read<double>(in, 0);
        const double xRange = Read<double>(in, 8);
        std::int32_t count = Read<std::int32_t>(in, CountAt);
        const std::uint8_t flags = Read<std::uint8_t>(in, FlagsAt);
        const std::int32_t held =
            in.size() > SamplesAt ? static_cast<std::int32_t>((in.size() - SamplesAt) / sizeof(T))
                                  : 0;
        // The count is cut to the samples present, but a zero or negative count goes through
        // unchanged. The 2400 bytes of the float seed read as doubles hold 300 samples, so its
        // count of 600 becomes 300.
        count = std::min(count, held);
        // At least one element, so that the procedures get a real address even when the input
        // holds no samples.
        std::vector<T> samples(static_cast<std::size_t>(std::max(held, 1)));
        if (held > 0) {
            std::memcpy(samples.data(), in.data() + SamplesAt,
                        static_cast<std::size_t>(held) * sizeof(T));
        }
        const T* v = samples.data();
        port->traceCount = 0; // what a trace of this input leaves, not of the one before
        Graf::SetMarkerKind(port, static_cast<std::uint8_t>(flags % 6));
        // The flags byte is reused as a signed step: 3 stays 3, while 200 becomes -56.
        Traces::SetMarkerStep(port, static_cast<std::int8_t>(flags));
        const Procs<T> p = ProcsOf<T>();
        switch (kind) {
        case 0:
            p.trace(port, x0, xRange, v, count, (flags & 1) != 0, (flags & 2) != 0, false);
            break;
        case 1:
            p.steps(port, x0, xRange, v, count, false);
            break;
        case 2:
            // The first half of the samples serves as x and the second as y. A count of 50 gives
            // 25 points, with y starting at sample 25; an odd last sample is left out.
            p.xy(port, v, v + count / 2, count / 2, false);
            break;
        case 3:
            // Four samples go to a segment, so the seed of eight longs draws two.
            p.segments(port, v, count / 4, false);
            break;
        default:
            p.markers(port, v, v + count / 2, count / 2, false);
            break;
        }
        // Redrawing and erasing run on whatever the drawing left, even if it stored nothing. The
        // checks below read the count after both.
        Traces::RedrawTrace(port);
        Traces::EraseTrace(port);
        // Both edges belong to the port, hence the 1: edges 20 and 220 would make 201 columns.
        const std::int32_t width = port->right - port->left + 1;
        if (port->traceCount < 0 || port->traceCount > width) {
            return "stored " + std::to_string(port->traceCount) + " columns in " +
                   std::to_string(width);
        }
        // NaN, an infinity or a zero range gives no extent to spread samples over. A negative
        // range is accepted, as in the seed that runs from 0.9 back to 0.4.
        if (port->traceCount > 0 && !(std::isfinite(x0) && std::isfinite(xRange) && xRange != 0)) {
            return "stored a trace without an extent";
        }
        return "";
    }

    Graf::GrafPort* port = nullptr;
};

TEST_F(TracesFuzz, NoArgumentsCrashOrOverfillTheStore) {
    std::vector<float> reals(600);
    std::vector<double> longReals(50);
    std::vector<std::int16_t> shorts(3000);
    std::vector<std::int32_t> longs(8);
    for (std::size_t i = 0; i < reals.size(); ++i) {
        reals[i] = static_cast<float>(std::sin(0.05 * static_cast<double>(i)));
    }
    for (std::size_t i = 0; i < longReals.size(); ++i) {
        longReals[i] = std::cos(0.3 * static_cast<double>(i));
    }
    for (std::size_t i = 0; i < shorts.size(); ++i) {
        shorts[i] = static_cast<std::int16_t>(20000 * std::sin(0.01 * static_cast<double>(i)));
    }
    for (std::size_t i = 0; i < longs.size(); ++i) {
        // The cast comes before the subtraction, which keeps it signed: the values run from -16000
        // to 12000.
        longs[i] = static_cast<std::int32_t>(i * 4000) - 16000;
    }
    const std::vector<std::string> goods = {
        Input(0.1, 0.8, reals, 0, 3),
        Input(0.9, -0.5, longReals, 1, 1),
        Input(-20000.0, 60000.0, shorts, 2, 2),
        Input(-30000.0, 50000.0, longs, 3, 3),
    };
    Fuzz::Hints hints;
    hints.words = {CountAt};
    // Besides the type and the flags, these are the two highest bytes of x0 and of xRange on a
    // little-endian machine. They hold the sign and the exponent, where a change can give huge
    // values, infinities or NaN.
    hints.bytes = {TypeAt, FlagsAt, 6, 7, 14, 15};
    // Ends of the header's fields, then the header with four sample bytes: one float, one long,
    // two shorts, or half a double, which counts as no sample.
    hints.lengths = {0, 8, 16, 20, SamplesAt, SamplesAt + 4};
    hints.values = {0, 1, 2, 3, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 511, 512, 513};
    Fuzz::Run("trace procedures", goods, hints, [&](const std::string& input, std::int32_t index) {
        Fuzz::Verdict verdict;
        // The kind follows the run's index and not the input, so successive inputs go through the
        // five procedures in turn.
        const std::int32_t kind = index % 5;
        switch (Read<std::uint8_t>(input, TypeAt) % 4) {
        case 0:
            verdict.fault = Draw<float>(input, kind);
            break;
        case 1:
            verdict.fault = Draw<double>(input, kind);
            break;
        case 2:
            verdict.fault = Draw<std::int16_t>(input, kind);
            break;
        default:
            verdict.fault = Draw<std::int32_t>(input, kind);
            break;
        }
        // An input that leaves no stored trace is merely not accepted; it is a fault only when
        // Draw returns a text.
        verdict.accepted = port->traceCount > 0;
        return verdict;
    });
}

} // namespace
