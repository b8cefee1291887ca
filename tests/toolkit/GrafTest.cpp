// Graphics ports: both worlds and their rounding, the port tree, focusing and settings, and
// drawing in world coordinates read back from the window's pixels.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostText.h"
#include "tests/toolkit/GrafWindow.h"
#include "toolkit/Graf.h"
#include "toolkit/Wind.h"

namespace {

using GrafWindow::Black;
using GrafWindow::White;

// A port that belongs to no host window: enough for the transforms and the settings that do
// not focus.
struct LoosePort {
    // The port keeps a pointer to this zeroed record, so a LoosePort has to stay where it was
    // built: a copy's port would still point at the first object's window.
    Wind::WindRec window = {};
    Graf::GrafPort port = {};
    LoosePort(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
        port.window = &window;
        port.left = left;
        port.top = top;
        port.right = right;
        port.bottom = bottom;
        // Called last, so that whatever the defaults derive from the rectangle is worked out from
        // its final edges. The tests can then convert points without further set-up.
        Graf::InitPortDefaults(&port);
    }
};

// A world point and the pixel it must land on. The point is in whichever world the conversion
// under test uses; pixel rows count downwards while world y counts upwards.
struct PointCase {
    double x, y;
    std::int32_t px, py;
};

using WorldConversion = void (*)(Graf::GrafPort* port, double x, double y, std::int32_t& px,
                                 std::int32_t& py);

// Runs one conversion over a whole table. Taking the array by reference lets the compiler deduce
// N, and passing the conversion as a function pointer lets both worlds share the same check.
template <std::size_t N>
void ExpectPixels(WorldConversion convert, Graf::GrafPort* port, const PointCase (&cases)[N]) {
    for (const PointCase& c : cases) {
        // No table expects -99, so a conversion that leaves its outputs alone fails here instead
        // of passing on a leftover value.
        std::int32_t px = -99, py = -99;
        convert(port, c.x, c.y, px, py);
        EXPECT_EQ(px, c.px) << c.x << "," << c.y;
        EXPECT_EQ(py, c.py) << c.x << "," << c.y;
    }
}

// --- Both worlds ------------------------------------------------------------------------------

TEST(GrafWorld, CornersLandOnePixelInsideWithYUp) {
    LoosePort p(0, 0, 102, 52);
    // The world runs from left + 1 to right - 1 and from bottom - 1 up to top + 1. A port of 102
    // by 52 therefore has 100 pixels per unit across and 50 up: x = 0.5 gives 1 + 50 = 51, and y =
    // 0.5 gives 51 - 25 = 26.
    const PointCase cases[] = {
        {0, 0, 1, 51}, {1, 1, 101, 1}, {0.5, 0.5, 51, 26}, {0, 1, 1, 1}, {1, 0, 101, 51}};
    ExpectPixels(Graf::WorldToPixel, &p.port, cases);
}

// The second world uses the same inset pixel rectangle as the first but runs from -32767 to 32767
// on both axes. Its middle is 0, which lands on (51, 26), just where 0.5 lands in the default
// world.
TEST(GrafWorld, SecondWorldSpansTheSixteenBitRange) {
    LoosePort p(0, 0, 102, 52);
    const PointCase cases[] = {
        {-32767, -32767, 1, 51}, {32767, 32767, 101, 1}, {0, 0, 51, 26}, {-32767, 32767, 1, 1}};
    ExpectPixels(Graf::World2ToPixel, &p.port, cases);
}

TEST(GrafWorld, HalvesRoundAwayFromZero) {
    // 66 pixels wide: 64 pixels per unit, so x = (v - 1) / 64 maps to exactly v.
    LoosePort p(0, 0, 66, 66);
    // For 2.5 the world x is 1.5 / 64, which maps back to exactly 2.5 and must give 3. The
    // negative halves matter most: adding 0.5 and rounding down would turn -2.5 into -2, and
    // rounding to even would turn 2.5 into 2.
    const struct {
        double v;
        std::int32_t pixel;
    } cases[] = {{2.5, 3}, {-2.5, -3}, {0.5, 1}, {-0.5, -1}, {-0.4, 0}, {0.4, 0}, {1.49, 1}};
    for (const auto& c : cases) {
        std::int32_t px = -99, py = -99;
        Graf::WorldToPixel(&p.port, (c.v - 1) / 64, 0, px, py);
        EXPECT_EQ(px, c.pixel) << c.v;
    }
}

// Converting a double outside the range of int32 to an integer is undefined in C++, so the
// transform has to limit the value first. The limit is 2 to the power 30 on either side, and a NaN
// becomes pixel 0.
TEST(GrafWorld, FarAndUndefinedValuesStayInsideTheIntegerRange) {
    LoosePort p(0, 0, 102, 52);
    std::int32_t px = 0, py = 0;
    Graf::WorldToPixel(&p.port, 1e300, -1e300, px, py);
    EXPECT_EQ(px, 1 << 30);
    // The world y is hugely negative but the pixel is hugely positive, because y is flipped before
    // the limit is applied.
    EXPECT_EQ(py, 1 << 30);
    Graf::WorldToPixel(&p.port, -1e300, NAN, px, py);
    EXPECT_EQ(px, -(1 << 30));
    EXPECT_EQ(py, 0);
}

// A world whose two x values or two y values are equal would mean a division by zero. Such a call
// must change nothing, neither the stored corners nor the transform, so the one valid world set
// first has to survive the calls after it.
TEST(GrafWorld, DegenerateWorldsAreIgnored) {
    LoosePort p(0, 0, 102, 52);
    Graf::SetWorld(&p.port, -1, -2, 3, 4);
    // Equal x values here, equal y values in the next call, and equal x values for the second
    // world after that: each kind of empty span is tried by itself.
    Graf::SetWorld(&p.port, 2, 0, 2, 1);
    Graf::SetWorld(&p.port, 0, 3, 1, 3);
    Graf::SetWorld2(&p.port, 5, 0, 5, 9);
    double x0, y0, x1, y1;
    Graf::GetWorld(&p.port, x0, y0, x1, y1);
    EXPECT_EQ(x0, -1);
    EXPECT_EQ(y0, -2);
    EXPECT_EQ(x1, 3);
    EXPECT_EQ(y1, 4);
    Graf::GetWorld2(&p.port, x0, y0, x1, y1);
    EXPECT_EQ(x0, -32767);
    EXPECT_EQ(x1, 32767);
    std::int32_t px = 0, py = 0;
    // The corners read back could be right while the scale was spoilt, so the upper right corner
    // is converted too. It must still land on the upper right pixel.
    Graf::WorldToPixel(&p.port, 3, 4, px, py);
    EXPECT_EQ(px, 101);
    EXPECT_EQ(py, 1);
}

// The first corner given to SetWorld is the lower left one, whatever its values. With a world from
// (1, 1) to (0, 0) the scale is negative: x = 0 gives 1 + (0 - 1) / (0 - 1) * 100 = 101.
TEST(GrafWorld, ReversedWorldsFlipTheirAxes) {
    LoosePort p(0, 0, 102, 52);
    Graf::SetWorld(&p.port, 1, 1, 0, 0);
    std::int32_t px = 0, py = 0;
    Graf::WorldToPixel(&p.port, 1, 1, px, py);
    EXPECT_EQ(px, 1);
    EXPECT_EQ(py, 51);
    Graf::WorldToPixel(&p.port, 0, 0, px, py);
    EXPECT_EQ(px, 101);
    EXPECT_EQ(py, 1);
}

// Taking one pixel off each side leaves -1 across and 0 up for this port of 1 by 2 pixels.
// PixelSize would then divide by zero, so the transform needs a fallback; the world's origin still
// has to land on left + 1 and bottom - 1.
TEST(GrafWorld, PortsNarrowerThanThreePixelsKeepAFiniteTransform) {
    LoosePort p(10, 0, 11, 2);
    double dx = 0, dy = 0;
    Graf::PixelSize(&p.port, dx, dy);
    EXPECT_TRUE(std::isfinite(dx));
    EXPECT_TRUE(std::isfinite(dy));
    std::int32_t px = 0, py = 0;
    Graf::WorldToPixel(&p.port, 0, 0, px, py);
    EXPECT_EQ(px, 11);
    EXPECT_EQ(py, 1);
}

TEST(GrafWorld, PixelToWorldInvertsTheMappingWithoutRounding) {
    LoosePort p(0, 0, 102, 52);
    // The world is 20 units over 100 pixels and 100 units over 50, so a pixel measures 0.2 by 2.
    // Column 52 is 51 pixels right of the origin, which gives -10 + 51 * 0.2 = 0.2, and row 26 is
    // 25 pixels up, which gives 100 + 25 * 2 = 150.
    Graf::SetWorld(&p.port, -10, 100, 10, 200);
    double x = 0, y = 0;
    Graf::PixelToWorld(&p.port, 1, 51, x, y);
    EXPECT_DOUBLE_EQ(x, -10);
    EXPECT_DOUBLE_EQ(y, 100);
    Graf::PixelToWorld(&p.port, 52, 26, x, y);
    EXPECT_NEAR(x, 0.2, 1e-12);
    EXPECT_NEAR(y, 150, 1e-12);
    double dx = 0, dy = 0;
    Graf::PixelSize(&p.port, dx, dy);
    EXPECT_DOUBLE_EQ(dx, 0.2);
    EXPECT_DOUBLE_EQ(dy, 2);
}

// The corners may come in any order and are sorted after conversion. For (0.25, 0.5) to (0.75,
// 0.2) the rows are 51 - 25 = 26 and 51 - 10 = 41, so the top is 26 although the first y was the
// larger one.
TEST(GrafWorld, WorldRectanglesAreOrderedAndTestedAgainstThePort) {
    LoosePort p(0, 0, 102, 52);
    const struct {
        double x0, y0, x1, y1;
        Host::Rect r;
        bool inside;
    } cases[] = {
        {0, 0, 1, 1, {1, 1, 101, 51}, true},
        {1, 1, 0, 0, {1, 1, 101, 51}, true},
        {0.25, 0.5, 0.75, 0.2, {26, 26, 76, 41}, true},
        {-0.5, 0, 1, 1, {-49, 1, 101, 51}, false},
        {0, 0, 1, 1.5, {1, -24, 101, 51}, false},
    };
    for (const auto& c : cases) {
        std::int32_t l = 0, t = 0, r = 0, b = 0;
        // The result tells whether the rectangle lies within the port. The pixels are filled in
        // either way: x = -0.5 gives 1 - 50 = -49 together with false, so a caller must look at
        // the result before trusting the rectangle.
        EXPECT_EQ(Graf::WorldRectToPixels(&p.port, c.x0, c.y0, c.x1, c.y1, l, t, r, b), c.inside);
        EXPECT_EQ(l, c.r.left);
        EXPECT_EQ(t, c.r.top);
        EXPECT_EQ(r, c.r.right);
        EXPECT_EQ(b, c.r.bottom);
        Host::Rect rect = {};
        Graf::WorldRectToRect(&p.port, c.x0, c.y0, c.x1, c.y1, rect);
        EXPECT_EQ(rect.left, c.r.left);
        EXPECT_EQ(rect.bottom, c.r.bottom);
    }
}

TEST(GrafWorld, PortRectInWorldNeedsOneWindowAndContainment) {
    LoosePort p(0, 0, 102, 52);
    // The copy keeps the window pointer of p, which is what makes the two ports belong to one
    // window. Column 26 is then (26 - 1) / 100 = 0.25 in the world of p, and column 76 is 0.75.
    Graf::GrafPort sub = p.port;
    sub.left = 26;
    sub.right = 76;
    sub.top = 1;
    sub.bottom = 51;
    double x0 = 9, y0 = 9, x1 = 9, y1 = 9;
    Graf::PortRectInWorld(&sub, &p.port, x0, y0, x1, y1);
    EXPECT_NEAR(x0, 0.25, 1e-12);
    EXPECT_NEAR(y0, 0, 1e-12);
    EXPECT_NEAR(x1, 0.75, 1e-12);
    EXPECT_NEAR(y1, 1, 1e-12);

    // One pixel past the right edge of p at 102. The rectangle is no longer contained, and all
    // four outputs are set to 0 rather than left alone.
    sub.right = 103;
    Graf::PortRectInWorld(&sub, &p.port, x0, y0, x1, y1);
    EXPECT_EQ(x0 + y0 + x1 + y1, 0);

    // The same rectangle but another window record, so the two ports have no common pixels to
    // compare and the outputs become 0 again. A null port is treated differently: the 9 put in
    // beforehand stays.
    LoosePort other(0, 0, 102, 52);
    x0 = 9;
    Graf::PortRectInWorld(&other.port, &p.port, x0, y0, x1, y1);
    EXPECT_EQ(x0, 0);
    x0 = 9;
    Graf::PortRectInWorld(nullptr, &p.port, x0, y0, x1, y1);
    EXPECT_EQ(x0, 9);
}

// Kind 5 is the highest the setter takes, so 6 leaves 5 in place. Size 0 is allowed, and -1 leaves
// the 0.
TEST(GrafSettings, MarkerKindAndSizeRejectOutOfRangeValues) {
    LoosePort p(0, 0, 102, 52);
    Graf::SetMarkerKind(&p.port, 5);
    Graf::SetMarkerKind(&p.port, 6);
    Graf::SetMarkerSize(&p.port, 0);
    Graf::SetMarkerSize(&p.port, -1);
    EXPECT_EQ(p.port.markerKind, 5);
    EXPECT_EQ(p.port.markerSize, 0);
}

TEST(GrafSettings, FontNumbersOfNames) {
    EXPECT_EQ(Graf::GetFontNumber("System"), 0);
    EXPECT_EQ(Graf::GetFontNumber(""), 0);
    EXPECT_EQ(Graf::GetFontNumber("Courier New"), 22);
    char name[40] = "x";
    Graf::GetFontName(22, name);
    EXPECT_STREQ(name, "Courier New");
    // The array still holds "Courier New" from the call before, so an unknown number has to
    // overwrite it and not merely return.
    Graf::GetFontName(9999, name);
    EXPECT_STREQ(name, "");
}

TEST(GrafPorts, NilPortsAreIgnored) {
    Host::PortRecord* saved = nullptr;
    EXPECT_FALSE(Graf::Focus(nullptr, saved));
    EXPECT_EQ(Graf::NewSubPort(nullptr, 0, 0, 10, 10, false), nullptr);
    // DisposePort takes the pointer by reference, so that it can clear the caller's variable, and
    // therefore needs a variable here instead of a literal nullptr.
    Graf::GrafPort* none = nullptr;
    Graf::DisposePort(none);
    Graf::DrawLine(nullptr, 0, 0, 1, 1);
    EXPECT_EQ(Graf::TextWidthWorld(nullptr, "abc"), 0);
    EXPECT_EQ(Graf::PortDepth(nullptr), 0);
    // The neutral scale is 1 and not 0, so a size multiplied by it stays as it was.
    EXPECT_EQ(Graf::MarkerScale(nullptr), 1);
    EXPECT_FALSE(Graf::PortsOverlap(nullptr, nullptr));
}

// --- Drawing into a window --------------------------------------------------------------------

class GrafDrawing : public GrafWindow::Fixture {};

// One horizontal line in a world of its own. lastX is one past the last black column, because a
// line leaves out the pixel at its end point.
struct LineCase {
    const char* name;
    double world[4];
    double x0, y0, x1, y1;
    int firstX, lastX, y; // the line covers firstX to lastX - 1 on row y
};

TEST_F(GrafDrawing, HorizontalLinesLandOnTheMappedPixels) {
    // The world from -8 to 8 has 8 pixels per unit. In HalvesBothWays x = -6.0625 gives 1 + 15.5 =
    // 16.5, rounded to 17, and x = 6.0625 gives 113.5, rounded to 114. Drawn rightwards the line
    // covers 17 to 113; ReversedLine leaves out 17 instead and covers 18 to 114.
    const LineCase cases[] = {
        {"DefaultWorld", {0, 0, 1, 1}, 0, 0.5, 1, 0.5, 1, 129, 33},
        {"BottomEdge", {0, 0, 1, 1}, 0, 0, 1, 0, 1, 129, 65},
        {"NegativeWorld", {-8, -4, 8, 4}, -8, -2.0625, 8, -2.0625, 1, 129, 50},
        {"HalvesBothWays", {-8, -4, 8, 4}, -6.0625, 2.0625, 6.0625, 2.0625, 17, 114, 17},
        {"ReversedLine", {-8, -4, 8, 4}, 6.0625, 2.0625, -6.0625, 2.0625, 18, 115, 17},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        Graf::ErasePort(root);
        Graf::SetWorld(root, c.world[0], c.world[1], c.world[2], c.world[3]);
        Graf::DrawLine(root, c.x0, c.y0, c.x1, c.y1);
        // The pixels just outside both ends must be white and those just inside black, which fixes
        // the line's extent exactly. The rows above and below show that it is one pixel thick.
        EXPECT_EQ(Pixel(c.firstX - 1, c.y), White);
        EXPECT_EQ(Pixel(c.firstX, c.y), Black);
        EXPECT_EQ(Pixel(c.lastX - 1, c.y), Black);
        EXPECT_EQ(Pixel(c.lastX, c.y), White);
        EXPECT_EQ(Pixel(c.firstX + 1, c.y - 1), White);
        // The BottomEdge line lies on row 65, the last of the 66, so there is no row below it to
        // read.
        if (c.y + 1 < Height) {
            EXPECT_EQ(Pixel(c.firstX + 1, c.y + 1), White);
        }
    }
}

TEST_F(GrafDrawing, FrameAndPaintFillTheRectangleBetweenTheMappedCorners) {
    // (0.25, 0.25) is pixel (33, 49), (0.75, 0.75) pixel (97, 17); a rectangle leaves out its
    // right and bottom edges.
    Graf::FrameRectWorld(root, 0.75, 0.25, 0.25, 0.75);
    const struct {
        int x, y;
        std::uint32_t colour;
    } frame[] = {{33, 17, Black}, {96, 17, Black}, {33, 48, Black}, {96, 48, Black},
                 {60, 17, Black}, {33, 30, Black}, {60, 30, White}, {97, 30, White},
                 {60, 49, White}, {32, 30, White}, {60, 16, White}};
    for (const auto& p : frame) {
        EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    Graf::ErasePort(root);
    Graf::PaintRectWorld(root, 0.25, 0.25, 0.75, 0.75);
    EXPECT_EQ(Pixel(60, 30), Black);
    EXPECT_EQ(Pixel(33, 17), Black);
    EXPECT_EQ(Pixel(97, 30), White);
    EXPECT_EQ(Pixel(60, 49), White);
}

TEST_F(GrafDrawing, TheInvertingPenModeRestoresThePictureWhenDrawnTwice) {
    // Red covers the right half and the left half stays white, so one line crosses two
    // backgrounds. Inverting turns white into black and red 0xFF0000 into 0x00FFFF; inverting
    // again brings both back.
    Graf::SetForeRGB(root, Graf::Red);
    Graf::PaintRectWorld(root, 0.5, 0, 1, 1);
    Graf::SetForeRGB(root, Graf::Black);
    Graf::SetPenMode(root, 3);
    Graf::DrawLine(root, 0, 0.5, 1, 0.5);
    EXPECT_EQ(Pixel(20, 33), Black);
    EXPECT_EQ(Pixel(100, 33), 0x00FFFFu);
    Graf::DrawLine(root, 0, 0.5, 1, 0.5);
    EXPECT_EQ(Pixel(20, 33), White);
    EXPECT_EQ(Pixel(100, 33), 0xFF0000u);
}

TEST_F(GrafDrawing, PenModesAboveThreeDrawInCopyMode) {
    Graf::SetPenMode(root, 200);
    EXPECT_EQ(root->penMode, 0);
    // Drawn twice on purpose: in the inverting mode the second line would wipe out the first,
    // while in copy mode the pixel stays black.
    Graf::DrawLine(root, 0, 0.5, 1, 0.5);
    Graf::DrawLine(root, 0, 0.5, 1, 0.5);
    EXPECT_EQ(Pixel(20, 33), Black);
}

TEST_F(GrafDrawing, ASubPortClipsToItsPixelRectangle) {
    // The bottom edge is passed before the top one, and the port is expected to sort them into
    // rows 10 to 40.
    Graf::GrafPort* sub = Graf::NewSubPort(root, 20, 40, 70, 10, false);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->top, 10);
    EXPECT_EQ(sub->bottom, 40);
    // The sub-port has 48 pixels per unit, so the line would run from column -27 to 117 if nothing
    // stopped it. The clip leaves columns 20 to 69, and y = 0.5 falls on row 39 - 14 = 25.
    Graf::DrawLine(sub, -1, 0.5, 2, 0.5);
    EXPECT_EQ(Pixel(19, 25), White);
    EXPECT_EQ(Pixel(20, 25), Black);
    EXPECT_EQ(Pixel(69, 25), Black);
    EXPECT_EQ(Pixel(70, 25), White);
    // Back in the root port, the whole client area is drawn again.
    Graf::DrawLine(root, -1, 0.5, 2, 0.5);
    EXPECT_EQ(Pixel(5, 33), Black);
    EXPECT_EQ(Pixel(125, 33), Black);

    // The whole window is painted black first, so that the white left by ErasePort shows exactly
    // which pixels belong to the sub-port. Column 69 and row 39 are its last ones.
    Graf::PaintRectWorld(root, -1, -1, 2, 2);
    Graf::ErasePort(sub);
    EXPECT_EQ(Pixel(19, 25), Black);
    EXPECT_EQ(Pixel(20, 25), White);
    EXPECT_EQ(Pixel(69, 39), White);
    EXPECT_EQ(Pixel(69, 40), Black);
    Graf::DisposePort(sub);
}

TEST_F(GrafDrawing, StandardColoursPaintTheirPixels) {
    ASSERT_TRUE(Graf::InitColors());
    const struct {
        const char* name;
        const Graf::RGBColor* colour;
        std::uint32_t pixel;
    } cases[] = {
        {"Red", &Graf::Red, 0xFF0000},         {"Green", &Graf::Green, 0x00FF00},
        {"Blue", &Graf::Blue, 0x0000FF},       {"Cyan", &Graf::Cyan, 0x00FFFF},
        {"Magenta", &Graf::Magenta, 0xFF00FF}, {"Yellow", &Graf::Yellow, 0xFFFF00},
        {"Black", &Graf::Black, 0x000000},     {"White", &Graf::White, 0xFFFFFF},
        {"Grey", &Graf::Grey, 0x808080},
    };
    for (const auto& c : cases) {
        // The background is set to black so that the window around the painted rectangle is black
        // too. (60, 30) lies inside the rectangle and (10, 30) outside it.
        Graf::SetBackRGB(root, Graf::Black);
        Graf::ErasePort(root);
        Graf::SetForeRGB(root, *c.colour);
        Graf::PaintRectWorld(root, 0.25, 0.25, 0.75, 0.75);
        EXPECT_EQ(Pixel(60, 30), c.pixel) << c.name;
        EXPECT_EQ(Pixel(10, 30), Black) << c.name;
    }
    EXPECT_EQ(Graf::DefaultFore.red, Graf::Black.red);
    EXPECT_EQ(Graf::DefaultBack.blue, Graf::White.blue);
    EXPECT_EQ(Graf::DarkLimit, 78000);
}

TEST_F(GrafDrawing, FocusingTheSamePortAgainKeepsTheHostSettings) {
    Host::PortRecord* saved = nullptr;
    // Makes root the focused port, with its settings applied to the host, before the host's colour
    // is changed directly.
    ASSERT_TRUE(Graf::Focus(root, saved));
    // Changed behind the port's back: a second focus of the same port does not notice ...
    Host::SetForeColorIndex(3);
    Graf::DrawLine(root, 0, 0.25, 1, 0.25);
    EXPECT_EQ(Pixel(60, 49), 0xFF0000u);
    // ... but focusing another port of the window and then this one applies its settings.
    Graf::GrafPort* sub = Graf::NewSubPort(root, 0, 0, 10, 10, false);
    ASSERT_NE(sub, nullptr);
    // Once another port has had the focus, root can no longer be taken for the current one. The
    // next DrawLine must apply its own black again in place of the red set through the host.
    ASSERT_TRUE(Graf::Focus(sub, saved));
    Graf::DrawLine(root, 0, 0.75, 1, 0.75);
    EXPECT_EQ(Pixel(60, 17), Black);
    Graf::DisposePort(sub);
}

TEST_F(GrafDrawing, SettingsStayWithTheirPort) {
    // The sub-port covers the whole window, so both ports map a world point to the same pixel and
    // differ in their settings alone.
    Graf::GrafPort* sub = Graf::NewSubPort(root, 0, 0, Width, Height, false);
    ASSERT_NE(sub, nullptr);
    Graf::SetForeRGB(sub, Graf::Blue);
    // A pen of 3 also covers the row next to the line, so row 18 is blue as well. The line of root
    // stays one pixel thick, which row 48 shows.
    Graf::SetPenSize(sub, 3);
    Graf::DrawLine(root, 0, 0.25, 1, 0.25);
    Graf::DrawLine(sub, 0, 0.75, 1, 0.75);
    EXPECT_EQ(Pixel(60, 49), Black);
    EXPECT_EQ(Pixel(60, 48), White);
    EXPECT_EQ(Pixel(60, 17), 0x0000FFu);
    EXPECT_EQ(Pixel(60, 18), 0x0000FFu);
    // A reset gives the sub-port its parent's settings again and erases it.
    Graf::ResetPort(sub);
    EXPECT_EQ(sub->penSize, 1);
    EXPECT_EQ(Pixel(60, 17), White);
    Graf::DrawLine(sub, 0, 0.75, 1, 0.75);
    EXPECT_EQ(Pixel(60, 17), Black);
    Graf::DisposePort(sub);
}

TEST_F(GrafDrawing, SettingsOutOfRangeAreIgnored) {
    Graf::SetFont(root, -1, 12, 0);
    Graf::SetFont(root, 22, 0, 0);
    Graf::SetFont(root, 22, 32768, 0);
    Graf::SetPenStyle(root, 4);
    EXPECT_EQ(root->size, 12);
    EXPECT_EQ(root->penStyle, 0);
    Graf::SetFont(root, 16, 20, 1);
    Graf::SetPenStyle(root, 2);
    // Inverse text is not kept as a flag of its own: it is stored as text mode 4.
    Graf::SetInverseText(root, true);
    EXPECT_EQ(root->font, 16);
    EXPECT_EQ(root->size, 20);
    EXPECT_EQ(root->face, 1);
    EXPECT_EQ(root->penStyle, 2);
    EXPECT_EQ(root->textMode, 4);
}

// One marker with its kind, its size and the scale of its window, and the ink it must leave around
// the centre pixel.
struct MarkerCase {
    const char* name;
    std::uint8_t kind;
    std::int32_t size;
    std::int32_t scale;
    GrafWindow::Box box;                   // relative to the marker's centre
    std::vector<std::pair<int, int>> ends; // the lines' ends, relative to the centre
};

TEST_F(GrafDrawing, MarkersSpanTheirSize) {
    // Plus, asterisk and diamond reach the full size from the centre; cross and square reach 3
    // pixels for size 4 and shrink to one pixel at size 1. PlusScaled reaches 4 * 2 = 8.
    // UnknownKind carries the empty box, whose right edge lies left of its left edge.
    const MarkerCase cases[] = {
        {"Point", 0, 4, 1, {0, 0, 0, 0}, {{0, 0}}},
        {"Plus", 1, 4, 1, {-4, -4, 4, 4}, {{-4, 0}, {4, 0}, {0, -4}, {0, 4}}},
        {"Asterisk",
         2,
         4,
         1,
         {-4, -4, 4, 4},
         {{-4, 0}, {4, 0}, {-2, -4}, {2, 4}, {-2, 4}, {2, -4}}},
        {"Diamond", 3, 4, 1, {-4, -4, 4, 4}, {{-4, 0}, {0, -4}, {4, 0}, {0, 4}}},
        {"Cross", 4, 4, 1, {-3, -3, 3, 3}, {{-3, -3}, {3, 3}, {-3, 3}, {3, -3}}},
        {"Square", 5, 4, 1, {-3, -3, 3, 3}, {{-3, -3}, {3, -3}, {3, 3}, {-3, 3}}},
        {"PlusScaled", 1, 4, 2, {-8, -8, 8, 8}, {{-8, 0}, {8, 0}, {0, -8}, {0, 8}}},
        {"CrossOfSizeOne", 4, 1, 1, {0, 0, 0, 0}, {{0, 0}}},
        {"SquareOfSizeOne", 5, 1, 1, {0, 0, 0, 0}, {{0, 0}}},
        {"PlusOfSizeZero", 1, 0, 1, {0, 0, 0, 0}, {{0, 0}}},
        {"UnknownKind", 6, 4, 1, {1 << 30, 1 << 30, -1, -1}, {}},
    };
    // (0.5, 0.5) is pixel (65, 33).
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Graf::ErasePort(root);
        // The scale belongs to the window record, so it applies to each port of the window and has
        // to be put back to 1 after the loop.
        root->window->markerScale = c.scale;
        // Set directly: the setter refuses kinds above 5, which the drawing must still ignore.
        root->markerKind = c.kind;
        Graf::SetMarkerSize(root, c.size);
        Graf::DrawMarkerWorld(root, 0.5, 0.5);
        GrafWindow::Box ink = Ink();
        bool empty = c.box.right < c.box.left;
        if (empty) {
            EXPECT_LT(ink.right, ink.left);
            continue;
        }
        EXPECT_EQ(ink.left, 65 + c.box.left);
        EXPECT_EQ(ink.top, 33 + c.box.top);
        EXPECT_EQ(ink.right, 65 + c.box.right);
        EXPECT_EQ(ink.bottom, 33 + c.box.bottom);
        // A plain line leaves out its end pixel, so these points check that a marker inks both
        // ends of its strokes.
        for (auto [dx, dy] : c.ends) {
            EXPECT_EQ(Pixel(65 + dx, 33 + dy), GrafWindow::Black) << dx << ", " << dy;
        }
    }
    root->window->markerScale = 1;
}

TEST_F(GrafDrawing, CirclesKeepAPositiveRadiusWhenTheYAxisIsFlipped) {
    // The radius follows the vertical scale: 0.25 * 64 = 16 pixels, so the circle is about 32
    // wide. By the horizontal scale it would have been 64.
    Graf::FrameCircleWorld(root, 0.5, 0.5, 0.25);
    GrafWindow::Box upward = Ink();
    EXPECT_NEAR(upward.right - upward.left, 32, 1);
    EXPECT_NEAR(upward.bottom - upward.top, 32, 1);
    EXPECT_NEAR((upward.left + upward.right) / 2.0, 65, 1);

    Graf::ErasePort(root);
    // Swapping the y ends makes the vertical scale negative while the centre stays on pixel (65,
    // 33). The radius must be taken without its sign, and the circle must then match the first one
    // edge for edge.
    Graf::SetWorld(root, 0, 1, 1, 0);
    Graf::FrameCircleWorld(root, 0.5, 0.5, 0.25);
    GrafWindow::Box flipped = Ink();
    EXPECT_EQ(flipped.left, upward.left);
    EXPECT_EQ(flipped.top, upward.top);
    EXPECT_EQ(flipped.right, upward.right);
    EXPECT_EQ(flipped.bottom, upward.bottom);

    Graf::ErasePort(root);
    // A radius of zero or less draws nothing at all, for circles and for arcs.
    Graf::FrameCircleWorld(root, 0.5, 0.5, 0);
    Graf::FrameCircleWorld(root, 0.5, 0.5, -0.25);
    Graf::FrameArcWorld(root, 0.5, 0.5, 0, 0, 90);
    GrafWindow::Box none = Ink();
    EXPECT_LT(none.right, none.left);
}

TEST_F(GrafDrawing, ArcsRunFromTheirStartAngleOverTheArcAngle) {
    // Start 0 (up), arc angle 0 - (-90) = 90: the quarter between 12 and 3 o'clock round the
    // centre pixel (65, 33).
    Graf::FrameArcWorld(root, 0.5, 0.5, 0.25, 0, -90);
    GrafWindow::Box ink = Ink();
    ASSERT_GE(ink.right, ink.left);
    // The radius is 16 pixels, so the quarter reaches 65 + 16 = 81 on the right and 33 - 16 = 17
    // at the top. Nothing may lie left of the centre or below it, apart from one pixel of
    // rounding.
    EXPECT_GE(ink.left, 64);
    EXPECT_LE(ink.bottom, 34);
    EXPECT_NEAR(ink.right, 81, 1);
    EXPECT_NEAR(ink.top, 17, 1);
}

TEST_F(GrafDrawing, FrameSubPortOutlinesTheGrownRectangleWithThePortsPen) {
    Graf::GrafPort* sub = Graf::NewSubPort(root, 20, 10, 60, 40, false);
    ASSERT_NE(sub, nullptr);
    // Set after the sub-port was made, so the sub-port still has the black it inherited. A blue
    // frame therefore proves that the pen of root is used.
    Graf::SetForeRGB(root, Graf::Blue);
    Graf::FrameSubPort(sub, root, 2, 3);
    // (18, 7) to (62, 43), right and bottom edges left out.
    const struct {
        int x, y;
        std::uint32_t colour;
    } pixels[] = {{18, 7, 0x0000FF}, {61, 42, 0x0000FF}, {18, 30, 0x0000FF}, {40, 42, 0x0000FF},
                  {17, 30, White},   {19, 30, White},    {62, 30, White},    {40, 43, White}};
    for (const auto& p : pixels) {
        EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
    Graf::DisposePort(sub);
}

TEST_F(GrafDrawing, TextMetricsAreInWorldUnits) {
    EXPECT_EQ(Graf::TextWidthWorld(root, ""), 0);
    Host::PortRecord* saved = nullptr;
    // The host measures text with the font of the focused port, so root must have the focus before
    // the pixel counts are taken for comparison.
    ASSERT_TRUE(Graf::Focus(root, saved));
    std::int32_t pixels = Host::TextWidth("MMMM", 0, 4);
    Host::FontMetrics metrics;
    Host::GetFontMetrics(metrics);
    ASSERT_GT(pixels, 0);
    EXPECT_DOUBLE_EQ(Graf::TextWidthWorld(root, "MMMM"), pixels / 128.0);
    EXPECT_DOUBLE_EQ(Graf::TextHeightWorld(root), metrics.ascent / 64.0);
    // Now 8 pixels make one unit on both axes, and both axes are reversed. Widths and heights must
    // stay positive although the scales are negative.
    Graf::SetWorld(root, 16, 8, 0, 0);
    EXPECT_DOUBLE_EQ(Graf::TextWidthWorld(root, "MMMM"), pixels / 8.0);
    EXPECT_DOUBLE_EQ(Graf::TextHeightWorld(root), metrics.ascent / 8.0);
}

TEST_F(GrafDrawing, StringsStartOnTheBaselineAtThePoint) {
    // The point is pixel (33, 33). Neither letter of "Hi" goes below the baseline, so the ink ends
    // at or just above row 33, and a few columns are allowed for the space before the H.
    Graf::DrawStringWorld(root, 0.25, 0.5, "Hi");
    GrafWindow::Box ink = Ink();
    ASSERT_GE(ink.right, ink.left);
    EXPECT_GE(ink.left, 33);
    EXPECT_LE(ink.left, 36);
    EXPECT_LE(ink.bottom, 33);
    EXPECT_GE(ink.bottom, 30);
}

TEST_F(GrafDrawing, ScrollRectWorldMovesTheBlockToTheNewCorner) {
    // Pixels (1, 49) to (33, 65), moved 32 to the right inside (1, 33, 65, 65).
    Graf::PaintRectWorld(root, 0, 0, 0.25, 0.25);
    // The new corner equals the old one here, so nothing moves. The next call would shift by 128
    // pixels, more than the 64 the block is wide, and must leave the picture alone as well.
    Graf::ScrollRectWorld(root, 0, 0, 0.5, 0.5, 0, 0);
    EXPECT_EQ(Pixel(10, 55), Black);
    Graf::ScrollRectWorld(root, 0, 0, 0.5, 0.5, 1, 0);
    EXPECT_EQ(Pixel(10, 55), Black);
    // A shift of 0.25 * 128 = 32 pixels takes the ink at column 10 to column 42. The columns it
    // leaves are erased, and column 70 lies outside the scrolled rectangle.
    Graf::ScrollRectWorld(root, 0, 0, 0.5, 0.5, 0.25, 0);
    EXPECT_EQ(Pixel(10, 55), White);
    EXPECT_EQ(Pixel(42, 55), Black);
    EXPECT_EQ(Pixel(70, 55), White);
}

// --- The port tree ----------------------------------------------------------------------------

class GrafTree : public GrafWindow::Fixture {};

TEST_F(GrafTree, MovingAPortDragsItsDescendantsAndKeepsTheirWorlds) {
    Graf::GrafPort* a = Graf::NewSubPort(root, 10, 10, 60, 40, false);
    ASSERT_NE(a, nullptr);
    Graf::GrafPort* b = Graf::NewSubPort(a, 20, 15, 30, 25, false);
    ASSERT_NE(b, nullptr);
    Graf::SetWorld(b, -1, -1, 1, 1);
    // Each edge of b moves by as much as the same edge of a: left by 5, top by -5, right by 10 and
    // bottom by 5. So b grows along with a, from (20, 15, 30, 25) to (25, 10, 40, 30).
    Graf::SetPortRect(a, 15, 45, 70, 5);
    EXPECT_EQ(a->left, 15);
    EXPECT_EQ(a->top, 5);
    EXPECT_EQ(a->right, 70);
    EXPECT_EQ(a->bottom, 45);
    EXPECT_EQ(b->left, 25);
    EXPECT_EQ(b->top, 10);
    EXPECT_EQ(b->right, 40);
    EXPECT_EQ(b->bottom, 30);
    double x0, y0, x1, y1;
    Graf::GetWorld(b, x0, y0, x1, y1);
    EXPECT_EQ(x0, -1);
    EXPECT_EQ(y1, 1);
    std::int32_t px = 0, py = 0;
    // The world of b keeps its corners, but its transform must be worked out anew for the new
    // rectangle: the lower left corner is left + 1 = 26 and bottom - 1 = 29. The clip region has
    // to follow too.
    Graf::WorldToPixel(b, -1, -1, px, py);
    EXPECT_EQ(px, 26);
    EXPECT_EQ(py, 29);
    Host::Rect clip;
    Host::RegionBounds(b->clipRegion, clip);
    EXPECT_EQ(clip.left, 25);
    EXPECT_EQ(clip.bottom, 30);
    Graf::DisposePort(a);
    EXPECT_EQ(a, nullptr);
}

TEST_F(GrafTree, SetPortRectWorldGoesThroughTheParentsWorld) {
    Graf::GrafPort* a = Graf::NewSubPortWorld(root, 0, 0, 0.5, 0.5, false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->left, 1);
    EXPECT_EQ(a->top, 33);
    EXPECT_EQ(a->right, 65);
    EXPECT_EQ(a->bottom, 65);
    Graf::SetPortRectWorld(a, 0.5, 0.5, 1, 1);
    EXPECT_EQ(a->left, 65);
    EXPECT_EQ(a->top, 1);
    // An x of 1.5 lies outside the parent, so the whole call is ignored and the port keeps its
    // last rectangle. NewSubPortWorld answers the same mistake with a null pointer.
    Graf::SetPortRectWorld(a, 0.5, 0.5, 1.5, 1);
    EXPECT_EQ(a->left, 65);
    EXPECT_EQ(Graf::NewSubPortWorld(root, -0.5, 0, 0.5, 0.5, false), nullptr);
    Graf::DisposePort(a);
}

TEST_F(GrafTree, DisposingUnlinksThePortFromItsSiblings) {
    Graf::GrafPort* c1 = Graf::NewSubPort(root, 0, 0, 10, 10, false);
    Graf::GrafPort* c2 = Graf::NewSubPort(root, 10, 0, 20, 10, false);
    Graf::GrafPort* c3 = Graf::NewSubPort(root, 20, 0, 30, 10, false);
    ASSERT_TRUE(c1 != nullptr && c2 != nullptr && c3 != nullptr);
    Graf::NewSubPort(c2, 12, 2, 18, 8, false);
    // New children go to the front of the list, so the order is c3, c2, c1. Taking out c2 tests
    // the link in the middle, c3 the head of the list and c1 the last one left.
    EXPECT_EQ(root->firstChild, c3);
    Graf::DisposePort(c2);
    EXPECT_EQ(c2, nullptr);
    EXPECT_EQ(root->firstChild, c3);
    EXPECT_EQ(c3->nextSibling, c1);
    EXPECT_EQ(c1->nextSibling, nullptr);
    Graf::DisposePort(c3);
    EXPECT_EQ(root->firstChild, c1);
    Graf::DisposePort(c1);
    EXPECT_EQ(root->firstChild, nullptr);
}

TEST_F(GrafTree, DisposingTheRootKeepsTheRootAndGivesBackItsSubPorts) {
    Buffer::Handle heap = root->window->heap;
    std::int32_t blockBytes, blockCount, freeBytes, freeCount;
    Buffer::GetZoneInfo(heap, blockBytes, blockCount, freeBytes, freeCount);
    // Used bytes are compared instead of free bytes, because a heap that grows in between adds the
    // same amount to both the total and the free count.
    const std::int32_t usedBefore = blockBytes - freeBytes;
    Graf::GrafPort* a = Graf::NewSubPort(root, 0, 0, 10, 10, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(Graf::NewSubPort(a, 1, 1, 5, 5, true), nullptr);
    ASSERT_NE(Graf::NewSubPort(root, 10, 0, 20, 10, false), nullptr);
    Graf::GrafPort* kept = root;
    Graf::DisposePort(root);
    // Unlike a sub-port, the root survives: the pointer is not cleared, and the port can still be
    // drawn into afterwards.
    EXPECT_EQ(root, kept);
    EXPECT_EQ(root->firstChild, nullptr);
    EXPECT_EQ(std::string(root->tag), "GRAF");
    Buffer::GetZoneInfo(heap, blockBytes, blockCount, freeBytes, freeCount);
    EXPECT_EQ(blockBytes - freeBytes, usedBefore);
    Graf::DrawLine(root, 0, 0.5, 1, 0.5);
    EXPECT_EQ(Pixel(60, 33), Black);
}

TEST_F(GrafTree, ASharedRegionLeavesTheClipAloneAndOutlivesTheSubPort) {
    Host::PortRecord* saved = nullptr;
    ASSERT_TRUE(Graf::Focus(root, saved));
    Graf::GrafPort* shared = Graf::NewSubPort(root, 10, 10, 20, 20, true);
    ASSERT_NE(shared, nullptr);
    // With true as the last argument the sub-port holds the parent's own region handle. Moving or
    // disposing the sub-port must therefore neither resize nor free that region.
    EXPECT_EQ(shared->clipRegion, root->clipRegion);
    Host::Rect clip;
    Host::GetClipRect(clip);
    EXPECT_EQ(clip.right, Width);
    EXPECT_EQ(clip.bottom, Height);
    Graf::SetPortRect(shared, 30, 30, 40, 40);
    Host::GetClipRect(clip);
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.right, Width);
    Graf::DisposePort(shared);
    Host::RegionBounds(root->clipRegion, clip);
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.right, Width);
    EXPECT_EQ(clip.bottom, Height);
    // The shared port draws clipped to its parent's rectangle, not its own.
    shared = Graf::NewSubPort(root, 10, 10, 20, 20, true);
    // The line is mapped through the sub-port, from column 11 - 8 = 3 on row 19 - 4 = 15. Column 5
    // lies left of the sub-port, so it is black only because the wider clip applies.
    Graf::DrawLine(shared, -1, 0.5, 2, 0.5);
    EXPECT_EQ(Pixel(5, 15), Black);
    Graf::DisposePort(shared);
}

TEST_F(GrafTree, SubPortsInheritTheirParentsSettingsAndWorld) {
    Graf::SetWorld(root, -8, -4, 8, 4);
    Graf::SetForeRGB(root, Graf::Green);
    Graf::SetPenSize(root, 2);
    Graf::SetMarkerKind(root, 3);
    Graf::SetRecording(root, 1, "");
    Graf::GrafPort* sub = Graf::NewSubPort(root, 10, 10, 60, 40, false);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->penSize, 2);
    EXPECT_EQ(sub->markerKind, 3);
    EXPECT_EQ(sub->foreColor.green, Graf::Green.green);
    EXPECT_EQ(sub->recordingMode, 1);
    double x0, y0, x1, y1;
    Graf::GetWorld(sub, x0, y0, x1, y1);
    EXPECT_EQ(x0, -8);
    EXPECT_EQ(y1, 4);
    std::int32_t px = 0, py = 0;
    // The world's corners are inherited, not its scale: (-8, -4) lands on the lower left pixel of
    // the sub-port's own rectangle.
    Graf::WorldToPixel(sub, -8, -4, px, py);
    EXPECT_EQ(px, 11);
    EXPECT_EQ(py, 39);
    Graf::SetRecording(root, 0, "");
    EXPECT_EQ(root->recordingMode, 0);
    Graf::DisposePort(sub);
}

TEST_F(GrafTree, APortReportsPictureRecordingOnlyWhileAPictureRecords) {
    for (std::int32_t mode : {2, 3}) {
        Graf::SetRecording(root, mode, "");
        // Both outcomes are accepted, but the two must agree: a mode that stays set without a
        // picture would claim a recording that is not running.
        EXPECT_EQ(root->recordingMode != 0, Graf::CurrentPicture != nullptr) << mode;
        Graf::SetRecording(root, 0, "");
        EXPECT_EQ(root->recordingMode, 0) << mode;
    }
    // Drawing goes on into the window afterwards.
    Graf::DrawLine(root, 0, 0.5, 1, 0.5);
    EXPECT_EQ(Pixel(60, 33), Black);
}

TEST_F(GrafTree, PortsOverlapWhenTheirClipRectanglesMeet) {
    // Right and bottom edges are outside a rectangle. So a and b share the single pixel (29, 29),
    // while c begins at column 30, where a has just ended.
    Graf::GrafPort* a = Graf::NewSubPort(root, 0, 0, 30, 30, false);
    Graf::GrafPort* b = Graf::NewSubPort(root, 29, 29, 40, 40, false);
    Graf::GrafPort* c = Graf::NewSubPort(root, 30, 0, 40, 29, false);
    EXPECT_TRUE(Graf::PortsOverlap(a, b));
    EXPECT_FALSE(Graf::PortsOverlap(a, c));
    EXPECT_TRUE(Graf::PortsOverlap(root, c));
    Graf::DisposePort(a);
    Graf::DisposePort(b);
    Graf::DisposePort(c);
}

TEST_F(GrafTree, WorldPointsConvertThroughFrameCoordinates) {
    std::int32_t gx = 0, gy = 0;
    // The window's bounds start at (20, 20) in the frame. World (0, 0) is pixel (1, 65), which
    // gives (21, 85); the way back takes (85, 53) to pixel (65, 33) and so to (0.5, 0.5).
    Graf::WorldToGlobal(root, 0, 0, gx, gy);
    EXPECT_EQ(gx, 21);
    EXPECT_EQ(gy, 20 + 65);
    double x = -1, y = -1;
    Graf::GlobalToWorld(root, 20 + 65, 20 + 33, x, y);
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, 0.5);
}

} // namespace
