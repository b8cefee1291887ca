// Trace plotting read back from a window's pixels: dense columns from the lowest to the highest
// sample, joined; skipping and clipping at the port's edges; both x directions; sparse traces;
// markers every n columns; redraw and erase; the four sample types; the kinds drawn directly;
// and arguments without an extent or outside the numbers.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "tests/toolkit/GrafWindow.h"
#include "toolkit/Graf.h"
#include "toolkit/Traces.h"

namespace {

using GrafWindow::Black;
using GrafWindow::White;

constexpr int NoInk = -1;

// The world 0..128 across and 0..64 up: world x is pixel x - 1, world y is pixel 65 - y.
class TracesTest : public GrafWindow::Fixture {
  protected:
    void SetUp() override {
        GrafWindow::Fixture::SetUp();
        Traces::Init();
        Graf::SetWorld(root, 0, 0, 128, 64);
        Graf::SetWorld2(root, 0, 0, 128, 64);
        Graf::SetForeRGB(root, Graf::Black);
        Graf::SetPenSize(root, 1);
    }
    static int PixelY(double y) { return 65 - static_cast<int>(y); }

    // The top and bottom ink rows of each pixel column.
    struct Column {
        int top = NoInk;
        int bottom = NoInk;
    };
    std::vector<Column> Columns() const {
        TestSupport::Image image = TestSupport::CaptureClient(hwnd);
        std::vector<Column> columns(static_cast<std::size_t>(image.width));
        for (int x = 0; x < image.width; ++x) {
            for (int y = 0; y < image.height; ++y) {
                if (image.At(x, y) != White) {
                    Column& c = columns[static_cast<std::size_t>(x)];
                    if (c.top == NoInk) {
                        c.top = y;
                    }
                    c.bottom = y;
                }
            }
        }
        return columns;
    }
    std::vector<int> InkedColumns() const {
        std::vector<int> inked;
        const std::vector<Column> columns = Columns();
        for (std::size_t x = 0; x < columns.size(); ++x) {
            if (columns[x].top != NoInk) {
                inked.push_back(static_cast<int>(x));
            }
        }
        return inked;
    }
    std::vector<std::uint32_t> Pixels() const { return TestSupport::CaptureClient(hwnd).pixels; }
};

// Eight samples to a column (d = 1/8 pixel, exact in binary): column k holds samples 8k to
// 8k + 7, which reach from 20 + k % 7 up to 40 + k % 5 and all pass 30, so that neighbouring
// columns overlap and the joining leaves them as they are.
std::vector<float> OverlappingColumns(int columns) {
    std::vector<float> samples;
    for (int k = 0; k < columns; ++k) {
        const float lo = static_cast<float>(20 + k % 7);
        const float hi = static_cast<float>(40 + k % 5);
        const float inner[8] = {30, lo, 33, 31, hi, 29, 30, 35};
        samples.insert(samples.end(), inner, inner + 8);
    }
    return samples;
}

TEST_F(TracesTest, DenseColumnsReachFromTheLowestToTheHighestSample) {
    const std::vector<float> samples = OverlappingColumns(100);
    Traces::DrawRealTrace(root, 10, 100, samples.data(), 800, true, false, false);
    const std::vector<Column> columns = Columns();
    for (int k = 0; k < 100; ++k) {
        SCOPED_TRACE(k);
        const Column& c = columns[static_cast<std::size_t>(11 + k)];
        EXPECT_EQ(c.top, PixelY(40 + k % 5));
        EXPECT_EQ(c.bottom, PixelY(20 + k % 7));
    }
    EXPECT_EQ(columns[10].top, NoInk);
    EXPECT_EQ(columns[111].top, NoInk);
    EXPECT_EQ(root->traceCount, 100);
    EXPECT_EQ(root->traceStartX, 11);
}

// From 512 samples to a column on, each column takes the next n samples as one block.
TEST_F(TracesTest, BlockColumnsTakeTheirSamplesInRuns) {
    constexpr int PerColumn = 1024; // d = 1/1024, exact in binary
    constexpr int Count = 100 * PerColumn;
    std::vector<double> samples(Count, 30.0);
    for (int k = 0; k < 100; ++k) {
        samples[static_cast<std::size_t>(k * PerColumn + k * 7)] = 45.0 + k % 3;
        samples[static_cast<std::size_t>(k * PerColumn + PerColumn - 1 - k)] = 12.0 + k % 4;
    }
    Traces::DrawLongRealTrace(root, 10, 100, samples.data(), Count, true, false, false);
    const std::vector<Column> columns = Columns();
    for (int k = 0; k < 100; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(columns[static_cast<std::size_t>(11 + k)].top, PixelY(45 + k % 3));
        EXPECT_EQ(columns[static_cast<std::size_t>(11 + k)].bottom, PixelY(12 + k % 4));
    }
    EXPECT_EQ(root->traceCount, 100);
}

// Columns that do not overlap are stretched to touch the one before, so the trace is one line.
TEST_F(TracesTest, ColumnsAreJoinedToTheirPredecessor) {
    struct Case {
        float first, second; // the values of the two columns, four samples each
        int top, bottom;     // the second column's ink
    };
    const Case cases[] = {
        {10, 40, PixelY(40), PixelY(10) - 1}, // a rise: down to just above the first column
        {40, 10, PixelY(40) + 1, PixelY(10)}, // a fall: up to just below it
        {20, 20, PixelY(20), PixelY(20)},     // level: as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        Graf::ErasePort(root);
        const float samples[8] = {c.first,  c.first,  c.first,  c.first,
                                  c.second, c.second, c.second, c.second};
        Traces::DrawRealTrace(root, 50, 2, samples, 8, true, false, false);
        const std::vector<Column> columns = Columns();
        EXPECT_EQ(columns[51].top, PixelY(c.first));
        EXPECT_EQ(columns[52].top, c.top);
        EXPECT_EQ(columns[52].bottom, c.bottom);
    }
}

TEST_F(TracesTest, MarkersStandOnEveryStepthColumn) {
    const std::vector<float> samples = OverlappingColumns(100);
    Graf::SetMarkerKind(root, 0);
    struct Case {
        std::int32_t step;
        std::vector<int> columns;
    };
    const Case cases[] = {
        {16, {11, 27, 43, 59, 75, 91, 107}},
        {40, {11, 51, 91}},
        {0, {}},
        {-3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Graf::ErasePort(root);
        Traces::SetMarkerStep(root, c.step);
        Traces::DrawRealTrace(root, 10, 100, samples.data(), 800, false, true, false);
        EXPECT_EQ(InkedColumns(), c.columns);
    }
    // A marker sits in the middle of its column: (40 + 20) / 2 for column 0.
    Traces::SetMarkerStep(root, 16);
    Graf::ErasePort(root);
    Traces::DrawRealTrace(root, 10, 100, samples.data(), 800, false, true, false);
    EXPECT_EQ(Pixel(11, (PixelY(40) + PixelY(20)) / 2), Black);
}

TEST_F(TracesTest, SamplesBeyondTheNearEdgeAreSkipped) {
    // 8 samples a column from x = -40: the first 320 lie left of the port.
    const std::vector<float> samples = OverlappingColumns(100);
    Traces::DrawRealTrace(root, -40, 100, samples.data(), 800, true, false, false);
    const std::vector<int> inked = InkedColumns();
    ASSERT_FALSE(inked.empty());
    EXPECT_EQ(inked.front(), 0);
    EXPECT_EQ(inked.back(), 60);
    EXPECT_EQ(root->traceStartX, 0);
    // Pixel 0 is world x -1: its column holds the samples of the array's column 39.
    const std::vector<Column> columns = Columns();
    EXPECT_EQ(columns[0].top, PixelY(40 + 39 % 5));
    EXPECT_EQ(columns[0].bottom, PixelY(20 + 39 % 7));
}

TEST_F(TracesTest, AFirstSampleBeyondTheFarEdgeDrawsNothingAndLeavesNoTrace) {
    const std::vector<float> samples = OverlappingColumns(10);
    Traces::DrawRealTrace(root, 10, 10, samples.data(), 80, true, false, false);
    ASSERT_GT(root->traceCount, 0);
    Graf::ErasePort(root);
    Traces::DrawRealTrace(root, 140, 10, samples.data(), 80, true, false, false);
    EXPECT_TRUE(InkedColumns().empty());
    EXPECT_EQ(root->traceCount, 0);
    Traces::RedrawTrace(root);
    EXPECT_TRUE(InkedColumns().empty());
}

// A negative x range runs from x0 to the left: the first samples are drawn rightmost.
TEST_F(TracesTest, ANegativeRangeDrawsFromRightToLeft) {
    const std::vector<float> samples = OverlappingColumns(50);
    Traces::DrawRealTrace(root, 100, -50, samples.data(), 400, true, false, false);
    const std::vector<Column> columns = Columns();
    EXPECT_EQ(root->traceFlags[1], 0);
    // Column k of the array is at pixel 101 - k, the first one at x0's pixel.
    for (int k = 0; k < 50; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(columns[static_cast<std::size_t>(101 - k)].top, PixelY(40 + k % 5));
        EXPECT_EQ(columns[static_cast<std::size_t>(101 - k)].bottom, PixelY(20 + k % 7));
    }
    EXPECT_EQ(columns[102].top, NoInk);
    EXPECT_EQ(columns[51].top, NoInk);
    // Past the right edge going left: the samples right of the port are skipped.
    Graf::ErasePort(root);
    Traces::DrawRealTrace(root, 160, -50, samples.data(), 400, true, false, false);
    const std::vector<int> inked = InkedColumns();
    ASSERT_FALSE(inked.empty());
    EXPECT_EQ(inked.back(), 129);
    EXPECT_EQ(inked.front(), 112);
}

TEST_F(TracesTest, SamplesAPixelApartDrawASparsePolyline) {
    const float two[2] = {10, 30};
    Traces::DrawRealTrace(root, 10, 40, two, 2, true, false, false);
    EXPECT_EQ(root->traceFlags[0], 1);
    EXPECT_EQ(root->traceCount, 1);
    const std::vector<int> inked = InkedColumns();
    ASSERT_FALSE(inked.empty());
    EXPECT_EQ(inked.front(), 11);
    EXPECT_EQ(inked.back(), 30); // the line's end pixel is not drawn
    EXPECT_EQ(Pixel(11, PixelY(10)), Black);

    // Clipped at the far edge: the first point beyond it is the last one kept.
    std::vector<float> many(100, 20.0f);
    Graf::ErasePort(root);
    Traces::DrawRealTrace(root, 0, 400, many.data(), 100, true, false, false);
    EXPECT_EQ(root->traceCount, 33);
    EXPECT_EQ(InkedColumns().back(), 129);

    // Markers on every point.
    Graf::ErasePort(root);
    Graf::SetMarkerKind(root, 0);
    const float three[3] = {10, 20, 30};
    Traces::DrawRealTrace(root, 10, 60, three, 3, false, true, false);
    EXPECT_EQ(InkedColumns(), (std::vector<int>{11, 31, 51}));
}

TEST_F(TracesTest, RedrawAfterEraseGivesTheSamePixels) {
    const std::vector<float> samples = OverlappingColumns(100);
    Graf::SetMarkerKind(root, 1);
    Graf::SetMarkerSize(root, 2);
    Traces::DrawRealTrace(root, 10, 100, samples.data(), 800, true, true, false);
    const std::vector<std::uint32_t> drawn = Pixels();
    Traces::EraseTrace(root);
    EXPECT_TRUE(InkedColumns().empty());
    Traces::RedrawTrace(root);
    const std::vector<std::uint32_t> again = Pixels();
    EXPECT_EQ(drawn, again) << TestSupport::DifferingPixels(drawn, again, Width);
    // Erasing leaves the fore colour as it was.
    Graf::ErasePort(root);
    Graf::DrawLine(root, 0, 10, 100, 10);
    EXPECT_EQ(Pixel(50, PixelY(10)), Black);
}

TEST_F(TracesTest, PixelsBeyondTheClampAreHeldThere) {
    const float samples[4] = {1e9f, -1e9f, std::numeric_limits<float>::quiet_NaN(), 20};
    Traces::DrawRealTrace(root, 10, 40, samples, 4, true, false, false);
    ASSERT_EQ(root->traceCount, 3);
    const std::int16_t* store = static_cast<const std::int16_t*>(root->traceStore);
    EXPECT_EQ(store[1], -32766); // far up
    EXPECT_EQ(store[3], 32766);  // far down
    EXPECT_EQ(store[5], 0);      // NaN
    EXPECT_EQ(store[7], PixelY(20));
}

// No extent or no place: nothing drawn, no stored trace, and no division by zero or
// conversion of an infinity on the way.
TEST_F(TracesTest, RangesWithoutExtentOrOutsideTheNumbersDrawNothing) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x0, xRange;
    };
    const Case cases[] = {{10, 0},    {10, -0.0}, {NaN, 10},  {10, NaN},      {Inf, 10},
                          {-Inf, 10}, {10, Inf},  {10, -Inf}, {1e300, 1e300}, {-1e300, 1e-300}};
    const std::vector<float> samples = OverlappingColumns(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << " " << c.xRange);
        Graf::ErasePort(root);
        Traces::DrawRealTrace(root, 10, 10, samples.data(), 80, true, false, false);
        ASSERT_GT(root->traceCount, 0);
        Graf::ErasePort(root);
        Traces::DrawRealTrace(root, c.x0, c.xRange, samples.data(), 80, true, true, false);
        Traces::RedrawTrace(root);
        EXPECT_TRUE(InkedColumns().empty());
        EXPECT_EQ(root->traceCount, 0);
        Traces::DrawRealSteps(root, c.x0, c.xRange, samples.data(), 80, false);
    }
    // A range within one pixel is one column.
    Graf::ErasePort(root);
    Traces::DrawRealTrace(root, 10, 1e-300, samples.data(), 80, true, false, false);
    EXPECT_EQ(InkedColumns(), std::vector<int>{11});
    EXPECT_EQ(root->traceCount, 1);
}

// The same samples of each type, through the world or the second world, draw the same pixels.
TEST_F(TracesTest, EveryElementTypeDrawsTheSameTrace) {
    const std::vector<float> reals = OverlappingColumns(100);
    const std::vector<double> longReals(reals.begin(), reals.end());
    const std::vector<std::int16_t> shorts(reals.begin(), reals.end());
    const std::vector<std::int32_t> longs(reals.begin(), reals.end());
    Traces::DrawRealTrace(root, 10, 100, reals.data(), 800, true, false, false);
    const std::vector<std::uint32_t> expected = Pixels();
    const std::function<void()> draws[] = {
        [&] {
            Traces::DrawLongRealTrace(root, 10, 100, longReals.data(), 800, true, false, false);
        },
        [&] { Traces::DrawShortTrace(root, 10, 100, shorts.data(), 800, true, false, false); },
        [&] { Traces::DrawLongTrace(root, 10, 100, longs.data(), 800, true, false, false); },
    };
    int type = 0;
    for (const auto& draw : draws) {
        SCOPED_TRACE(type++);
        Graf::ErasePort(root);
        draw();
        const std::vector<std::uint32_t> got = Pixels();
        EXPECT_EQ(got, expected) << TestSupport::DifferingPixels(got, expected, Width);
    }
    // The integer types use the second world: moved, it moves their trace only.
    Graf::SetWorld2(root, -10, 0, 118, 64);
    Graf::ErasePort(root);
    Traces::DrawShortTrace(root, 10, 100, shorts.data(), 800, true, false, false);
    EXPECT_EQ(InkedColumns().front(), 21);
}

TEST_F(TracesTest, StepsPolylinesSegmentsAndMarkersDrawDirectly) {
    const double steps[3] = {10, 30, 20};
    Traces::DrawLongRealSteps(root, 10, 30, steps, 3, false);
    EXPECT_EQ(Pixel(15, PixelY(10)), Black); // the first step
    EXPECT_EQ(Pixel(21, PixelY(20)), Black); // the rise at the second sample
    EXPECT_EQ(Pixel(25, PixelY(30)), Black); // the second step
    EXPECT_EQ(Pixel(31, PixelY(25)), Black); // the fall to the last sample
    EXPECT_EQ(Pixel(35, PixelY(20)), White); // the last sample has no step
    EXPECT_EQ(Pixel(15, PixelY(30)), White);

    Graf::ErasePort(root);
    const std::int16_t xs[3] = {10, 40, 40};
    const std::int16_t ys[3] = {10, 10, 40};
    Traces::DrawShortXY(root, xs, ys, 3, false);
    EXPECT_EQ(Pixel(25, PixelY(10)), Black);
    EXPECT_EQ(Pixel(41, PixelY(25)), Black);
    EXPECT_EQ(Pixel(25, PixelY(25)), White);

    Graf::ErasePort(root);
    const float segments[8] = {10, 10, 30, 10, 50, 20, 50, 40};
    Traces::DrawRealSegments(root, segments, 2, false);
    EXPECT_EQ(Pixel(20, PixelY(10)), Black);
    EXPECT_EQ(Pixel(51, PixelY(30)), Black);
    EXPECT_EQ(Pixel(40, PixelY(15)), White); // no line joins the two segments

    Graf::ErasePort(root);
    Graf::SetMarkerKind(root, 0);
    const std::int32_t mx[3] = {5, 60, 100};
    const std::int32_t my[3] = {5, 30, 60};
    Traces::DrawLongMarkers(root, mx, my, 3, false);
    EXPECT_EQ(InkedColumns(), (std::vector<int>{6, 61, 101}));
    EXPECT_EQ(Pixel(61, PixelY(30)), Black);

    // Too few values or NIL arrays draw nothing.
    Graf::ErasePort(root);
    Traces::DrawLongRealSteps(root, 10, 30, steps, 1, false);
    Traces::DrawShortXY(root, nullptr, ys, 3, false);
    Traces::DrawRealSegments(root, segments, 0, false);
    Traces::DrawLongMarkers(root, mx, nullptr, 3, false);
    Traces::DrawRealTrace(root, 10, 100, nullptr, 800, true, false, false);
    Traces::DrawRealTrace(nullptr, 10, 100, segments, 8, true, false, false);
    EXPECT_TRUE(InkedColumns().empty());
}

} // namespace
