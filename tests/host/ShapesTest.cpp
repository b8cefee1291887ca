// Shapes in the current port: clipping, ovals and arcs, polygons, scrolled rectangles, bit
// copies, regions.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "host/HostEntry.h"
#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/PortRecord.h"
#include "tests/host/DrawingWindow.h"

namespace {

using DrawingWindow::BitmapPixel;
using DrawingWindow::Black;
using DrawingWindow::White;

// Adds nothing to the fixture; it gives these tests a suite name and BitCopies a base.
class Shapes : public DrawingWindow::Fixture {};

TEST_F(Shapes, DrawingStaysInsideTheClipRectangle) {
    Host::ClipRect({50, 10, 100, 120});
    Host::Rect clip;
    Host::GetClipRect(clip);
    EXPECT_EQ(clip.left, 50);
    EXPECT_EQ(clip.right, 100);
    Host::MovePenTo(0, 30);
    // The line runs across the whole window, so the clip has to cut it at both ends. The right
    // edge is exclusive: with 50 to 100, x = 50 and x = 99 are inked and x = 100 is not.
    Host::DrawLineTo(Width, 30);
    EXPECT_EQ(Pixel(49, 30), White);
    EXPECT_EQ(Pixel(50, 30), Black);
    EXPECT_EQ(Pixel(99, 30), Black);
    EXPECT_EQ(Pixel(100, 30), White);
    // This rectangle shares no pixel with the first clip. Ink at (19, 19) therefore shows that the
    // new clip replaces the old one; an intersection of the two would be empty and nothing would
    // be painted.
    Host::SetClipRect({0, 0, 20, 20});
    Host::PaintRectangle({0, 0, Width, Height});
    EXPECT_EQ(Pixel(19, 19), Black);
    EXPECT_EQ(Pixel(20, 5), White);
}

TEST_F(Shapes, APortStartsClippedToItsRectangle) {
    window->portRect = {0, 0, 60, 60};
    // The port is left and selected again after its rectangle changed, because the clip under test
    // is the one a port gets when it becomes current.
    Host::SetPort(nullptr);
    Host::SetPort(window);
    Host::PaintRectangle({0, 0, Width, Height});
    EXPECT_EQ(Pixel(59, 59), Black);
    EXPECT_EQ(Pixel(60, 30), White);
    EXPECT_EQ(Pixel(30, 60), White);
}

TEST_F(Shapes, AnOvalOutlineLeavesItsInsideAndCorners) {
    // The oval is 100 wide and 60 high around (70, 50). The checks at its ends lie a pixel or two
    // inside the bounds, where the outline passes; (22, 22) is inside the bounding rectangle but
    // well outside the curve.
    Host::FrameOval({20, 20, 120, 80});
    EXPECT_TRUE(InkNear(70, 21));  // top
    EXPECT_TRUE(InkNear(21, 50));  // left
    EXPECT_TRUE(InkNear(70, 78));  // bottom
    EXPECT_FALSE(InkNear(70, 50)); // inside
    EXPECT_FALSE(InkNear(22, 22)); // corner
}

// The arc from 90 degrees counterclockwise to 0 is the quarter between 3 and 12 o'clock.
TEST_F(Shapes, AnArcRunsCounterclockwiseFromTheSecondAngle) {
    // The two angles are passed on in this order; the flags name the quarters of the circle in
    // which ink is expected.
    struct Case {
        std::int32_t a1;
        std::int32_t a2;
        bool topRight, topLeft, bottomLeft, bottomRight;
    };
    // The rows count degrees clockwise from 12 o'clock: 0 is the top, 90 the right, 180 the
    // bottom. The arc starts at a2 and runs counterclockwise to a1, so {180, 0} goes from the top
    // through both left quarters to the bottom. Swapping the angles gives the rest of the circle,
    // as the first two rows show.
    const Case cases[] = {
        {0, 90, true, false, false, false},
        {90, 0, false, true, true, true},
        {180, 0, false, true, true, false},
    };
    // The circle of radius 50 around (60, 70); its 45-degree points.
    const int offset = 35;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a1) + " " + std::to_string(c.a2));
        // Without this the arc of the row before would still be there and fill quarters that
        // should be empty.
        PaintWhite();
        Host::FrameArc({10, 20, 110, 120}, c.a1, c.a2);
        EXPECT_EQ(InkNear(60 + offset, 70 - offset), c.topRight);
        EXPECT_EQ(InkNear(60 - offset, 70 - offset), c.topLeft);
        EXPECT_EQ(InkNear(60 - offset, 70 + offset), c.bottomLeft);
        EXPECT_EQ(InkNear(60 + offset, 70 + offset), c.bottomRight);
        // An arc is only the curve: no lines join its ends to the centre.
        EXPECT_FALSE(InkNear(60, 70));
    }
}

// One scroll and the bounds expected of the region it reports. These are bounds only, so they can
// be larger than the area that was really uncovered.
struct ScrollCase {
    std::int32_t dx;
    std::int32_t dy;
    Host::Rect uncovered;
};

// A black square at (30, 30) in a white rectangle (20, 20, 120, 100), scrolled, on a blue back
// colour: the square moves, the uncovered strips turn blue, nothing outside changes.
TEST_F(Shapes, ScrollingMovesThePixelsAndErasesWhatIsUncovered) {
    const Host::Rect area = {20, 20, 120, 100};
    // A move along one axis uncovers one strip: dy = -5 leaves rows 95 to 99. The move by (-15, 5)
    // uncovers a strip at the right and one at the top, whose common bounds are the whole area. A
    // move by 200 exceeds the width of 100, so everything is uncovered.
    const ScrollCase cases[] = {
        {10, 0, {20, 20, 30, 100}},
        {0, -5, {20, 95, 120, 100}},
        {-15, 5, {20, 20, 120, 100}},
        {200, 0, {20, 20, 120, 100}},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " " + std::to_string(c.dy));
        PaintWhite();
        Host::PaintRectangle({30, 30, 40, 40});
        // This colour reads back as 0x0000FF, which differs from both the black square and the
        // white ground, so erased pixels can be told from moved ones.
        Host::SetBackColorIndex(6);
        Host::RegionRecord* region = Host::NewRegion();
        Host::ScrollRect(area, c.dx, c.dy, region);
        Host::Rect got;
        // The bounds are copied out before the region is disposed of; the checks below use only
        // the copy.
        Host::RegionBounds(region, got);
        Host::DisposeRegion(region);
        EXPECT_EQ(got.left, c.uncovered.left);
        EXPECT_EQ(got.top, c.uncovered.top);
        EXPECT_EQ(got.right, c.uncovered.right);
        EXPECT_EQ(got.bottom, c.uncovered.bottom);
        TestSupport::Image image = TestSupport::CaptureClient(hwnd);
        // (35, 35) is the middle of the square before the move. After (-15, 5) the square would
        // span x = 15 to 24, and the point checked, (20, 40), is in the first column still inside
        // the area. With dx = 200 the square has left the area and there is nothing to find.
        if (c.dx < 100) {
            EXPECT_EQ(image.At(35 + c.dx, 35 + c.dy), Black);
        }
        for (int y = area.top; y < area.bottom; y += 3) {
            for (int x = area.left; x < area.right; x += 3) {
                // A positive move uncovers the side it comes from, a negative one the opposite
                // side, and a pixel in either strip counts. For dx = -15 these are the columns
                // from 120 - 15 = 105 on; for dx = 200 the test x < 220 holds for the whole area.
                bool strip =
                    (c.dx > 0 && x < area.left + c.dx) || (c.dx < 0 && x >= area.right + c.dx) ||
                    (c.dy > 0 && y < area.top + c.dy) || (c.dy < 0 && y >= area.bottom + c.dy);
                if (strip) {
                    ASSERT_EQ(image.At(x, y), 0x0000FFu) << x << "," << y;
                } else {
                    ASSERT_NE(image.At(x, y), 0x0000FFu) << x << "," << y;
                }
            }
        }
        // One pixel just beyond each side. Right and bottom are exclusive, so x = 120 and y = 100
        // are already outside.
        EXPECT_EQ(image.At(area.left - 1, 35), White);
        EXPECT_EQ(image.At(area.right, 35), White);
        EXPECT_EQ(image.At(60, area.top - 1), White);
        EXPECT_EQ(image.At(60, area.bottom), White);
    }
}

TEST_F(Shapes, ScrollingWithoutARegionAndOutsideWindows) {
    Host::PaintRectangle({30, 30, 40, 40});
    // The region is optional: with a null one the pixels still move, here from rows 30 to 39 down
    // to rows 40 to 49.
    Host::ScrollRect({20, 20, 120, 100}, 0, 10, nullptr);
    EXPECT_EQ(Pixel(35, 45), Black);

    Host::PortRecord* bitmap = nullptr;
    ASSERT_EQ(Host::NewOffscreenPort(window, bitmap, {0, 0, 50, 50}), 0);
    Host::SetPort(bitmap);
    Host::SetForeColorIndex(0);
    Host::PaintRectangle({10, 10, 20, 20});
    Host::RegionRecord* region = Host::NewRegion();
    // Known bounds are stored first, so that the checks can tell a region left alone from one that
    // was emptied or replaced.
    Host::RectToRegion(region, {1, 2, 3, 4});
    // In a port that is not a window the call does nothing. Had it scrolled, the square at 10 to
    // 19 would have moved to 20 to 29 and (25, 25) would be black.
    Host::ScrollRect({0, 0, 50, 50}, 10, 10, region);
    Host::Rect got;
    Host::RegionBounds(region, got);
    EXPECT_EQ(got.left, 1);
    EXPECT_EQ(got.bottom, 4);
    EXPECT_EQ(BitmapPixel(bitmap, 15, 15), Black);
    EXPECT_EQ(BitmapPixel(bitmap, 25, 25), White);
    Host::DisposeRegion(region);
    Host::DisposeOffscreenPort(bitmap);
}

// Source: black left of x = 20, white right of it. Destination: black above y = 20, white
// below. Results at (source, destination) = (black, black), (black, white), (white, black),
// (white, white); 'B' black, 'W' white.
struct CopyCase {
    std::int32_t mode;
    const char* results;
};

// Mode 0 copies the source, 1 is black where either is black, 2 where exactly one is, and 3 keeps
// the destination's black only where the source is white. Modes 4 to 7 do the same with the source
// inverted: mode 4 gives "WWBB", the opposite of mode 0.
const CopyCase CopyCases[] = {
    {0, "BBWW"}, {1, "BBBW"}, {2, "WBBW"}, {3, "WWBW"},
    {4, "WWBB"}, {5, "BWBB"}, {6, "BWWB"}, {7, "BWWW"},
};

// Holds a source and a destination bitmap of 40 x 40 for the copies. The source stays the same
// through a test, while the destination has to be redrawn with ResetDestination before a copy is
// judged.
class BitCopies : public Shapes {
  protected:
    void SetUp() override {
        // The base comes first because the offscreen ports are made from its window.
        Shapes::SetUp();
        ASSERT_EQ(Host::NewOffscreenPort(window, source, {0, 0, 40, 40}), 0);
        ASSERT_EQ(Host::NewOffscreenPort(window, destination, {0, 0, 40, 40}), 0);
        Host::SetPort(source);
        Host::SetForeColorIndex(0);
        // Only the left half is drawn. The white right half is how a new port starts, and the
        // expected copies depend on it.
        Host::PaintRectangle({0, 0, 20, 40});
    }
    void TearDown() override {
        // No port may stay current while the bitmaps are disposed of; the base goes last, in the
        // reverse order of SetUp.
        Host::SetPort(nullptr);
        Host::DisposeOffscreenPort(source);
        Host::DisposeOffscreenPort(destination);
        Shapes::TearDown();
    }
    // Draws the top half black on white and leaves the destination as the current port. A test
    // that needs no current port has to clear it afterwards.
    void ResetDestination() {
        Host::SetPort(destination);
        Host::SetForeColorIndex(0);
        Host::SetBackColorIndex(7);
        Host::EraseRectangle({0, 0, 40, 40});
        Host::PaintRectangle({0, 0, 40, 20});
    }
    Host::PortRecord* source = nullptr;
    Host::PortRecord* destination = nullptr;
};

TEST_F(BitCopies, EachModeCombinesSourceAndDestination) {
    // One point in each quarter, in the order of the letters in CopyCase: (10, 30) is black in the
    // source, where x < 20, and white in the destination, where y >= 20.
    const POINT samples[4] = {{10, 10}, {10, 30}, {30, 10}, {30, 30}};
    for (const CopyCase& c : CopyCases) {
        SCOPED_TRACE(c.mode);
        // Each copy changes the destination, so every mode has to start from the same picture.
        ResetDestination();
        Host::CopyBits(source, destination, {0, 0, 40, 40}, {0, 0, 40, 40}, c.mode);
        std::string got;
        for (const POINT& p : samples) {
            std::uint32_t pixel = BitmapPixel(destination, p.x, p.y);
            // Any colour other than black and white becomes '?', which no expected string
            // contains.
            got += pixel == Black ? 'B' : (pixel == White ? 'W' : '?');
        }
        EXPECT_EQ(got, c.results);
    }
}

TEST_F(BitCopies, TheBlockHasTheDestinationsSizeFromTheSourceCorner) {
    ResetDestination();
    // A one-pixel source rectangle in the white half still gives a 10 x 10 white block.
    Host::CopyBits(source, destination, {25, 0, 26, 1}, {5, 5, 15, 15}, 0);
    // The block lies in the black top half, so its limits show as white against black: (5, 5) and
    // (14, 14) are its corners, and the three black points lie directly outside it.
    EXPECT_EQ(BitmapPixel(destination, 5, 5), White);
    EXPECT_EQ(BitmapPixel(destination, 14, 14), White);
    EXPECT_EQ(BitmapPixel(destination, 15, 14), Black);
    EXPECT_EQ(BitmapPixel(destination, 14, 15), Black);
    EXPECT_EQ(BitmapPixel(destination, 4, 5), Black);
}

TEST_F(BitCopies, MissingPortsOrUnknownModesCopyNothing) {
    ResetDestination();
    Host::CopyBits(nullptr, destination, {0, 0, 40, 40}, {0, 0, 40, 40}, 0);
    Host::CopyBits(source, nullptr, {0, 0, 40, 40}, {0, 0, 40, 40}, 0);
    // 8 and -1 are the first values outside the known modes 0 to 7. The source is taken from the
    // white half and the target is black, so a mode treated as a plain copy would turn (10, 10)
    // white.
    Host::CopyBits(source, destination, {20, 0, 40, 40}, {0, 0, 20, 20}, 8);
    Host::CopyBits(source, destination, {20, 0, 40, 40}, {0, 0, 20, 20}, -1);
    EXPECT_EQ(BitmapPixel(destination, 10, 10), Black);
    EXPECT_EQ(BitmapPixel(destination, 10, 30), White);
}

TEST_F(BitCopies, AWindowThatIsNotCurrentLendsItsContext) {
    Host::SetPort(window);
    Host::SetForeColorIndex(3);
    Host::PaintRectangle({0, 0, 10, 10});
    Host::SetPort(nullptr);
    ResetDestination();
    // ResetDestination made the destination current; it is cleared again so that neither side of
    // the copy is the current port.
    Host::SetPort(nullptr);
    Host::CopyBits(window, destination, {0, 0, 10, 10}, {0, 20, 10, 30}, 0);
    EXPECT_EQ(BitmapPixel(destination, 5, 25), 0xFF0000u);
    // The window's record holds no context once the copy is done: what was needed for it does not
    // stay behind.
    EXPECT_EQ(window->dc, nullptr);
    // And back into the window.
    Host::CopyBits(source, window, {0, 0, 40, 40}, {100, 100, 140, 140}, 0);
    EXPECT_EQ(Pixel(110, 110), Black);
    EXPECT_EQ(Pixel(130, 110), White);
}

TEST(Regions, HoldOneRectangle) {
    Host::RegionRecord* region = Host::NewRegion();
    ASSERT_NE(region, nullptr);
    // Filled with ones so that the zeros below must come from the call: a new region reports an
    // empty rectangle at the origin.
    Host::Rect got = {1, 1, 1, 1};
    Host::RegionBounds(region, got);
    EXPECT_EQ(got.left, 0);
    EXPECT_EQ(got.right, 0);
    Host::RectToRegion(region, {3, 4, 5, 6});
    Host::RegionBounds(region, got);
    EXPECT_EQ(got.left, 3);
    EXPECT_EQ(got.top, 4);
    EXPECT_EQ(got.right, 5);
    EXPECT_EQ(got.bottom, 6);
    Host::DisposeRegion(region);
    // Disposing of a null region is allowed and does nothing that the test would notice.
    Host::DisposeRegion(nullptr);
}

} // namespace

namespace {

// Two rectangles and what is expected of them. aEmpty speaks of the first only; intersection is
// all zeros where they do not overlap.
struct RectangleCase {
    Host::Rect a;
    Host::Rect b;
    bool aEmpty;
    bool overlaps;
    Host::Rect intersection;
};

// An empty rectangle overlaps nothing, even when it lies inside the other, and a bottom above the
// top counts as empty too. Rectangles that only touch, as at x = 10, share no pixel. In the fourth
// row the larger left and top, -5 and 0, and the smaller right and bottom, 0 and 5, make the
// result.
const RectangleCase RectangleCases[] = {
    {{0, 0, 10, 10}, {5, 5, 20, 20}, false, true, {5, 5, 10, 10}},
    {{10, 10, 10, 20}, {0, 0, 30, 30}, true, false, {0, 0, 0, 0}},
    {{0, 0, 10, 10}, {10, 0, 20, 10}, false, false, {0, 0, 0, 0}},
    {{-5, -5, 5, 5}, {-10, 0, 0, 10}, false, true, {-5, 0, 0, 5}},
    {{0, 5, 10, 4}, {0, 0, 10, 10}, true, false, {0, 0, 0, 0}},
};

TEST(Rectangles, EmptinessAndIntersection) {
    for (const RectangleCase& c : RectangleCases) {
        SCOPED_TRACE(c.a.left * 1000 + c.b.left);
        EXPECT_EQ(Host::IsEmptyRectangle(c.a), c.aEmpty);
        // The starting values differ from every expected result, so the rows without overlap also
        // show that the output is set to zeros when the call returns false.
        Host::Rect got = {1, 2, 3, 4};
        EXPECT_EQ(Host::IntersectRectangles(c.a, c.b, got), c.overlaps);
        EXPECT_TRUE(Host::EqualRectangles(got, c.intersection));
    }
}

TEST(Rectangles, PointsOnTheRightAndBottomEdgesAreOutside) {
    const Host::Rect r = {10, 20, 30, 40};
    // The first two points are the outermost ones inside, since right and bottom are exclusive.
    // Each of the other four misses by a single edge.
    const struct {
        Host::Point point;
        bool inside;
    } cases[] = {{{10, 20}, true},  {{29, 39}, true}, {{30, 25}, false},
                 {{15, 40}, false}, {{9, 25}, false}, {{15, 19}, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(Host::PointInRect(c.point, r), c.inside) << c.point.x << ", " << c.point.y;
    }
}

TEST(Rectangles, OffsetMovesAndEqualComparesEveryEdge) {
    Host::Rect r = {1, 2, 3, 4};
    Host::OffsetRectangle(r, 10, -20);
    EXPECT_TRUE(Host::EqualRectangles(r, {11, -18, 13, -16}));
    // Differs in the bottom edge alone, and the next one in the left edge alone.
    EXPECT_FALSE(Host::EqualRectangles(r, {11, -18, 13, -15}));
    EXPECT_FALSE(Host::EqualRectangles(r, {12, -18, 13, -16}));
}

// Black ink on white: which of the centre (20, 20) and the corner (1, 1) of the shape's square
// (0, 0, 40, 40) are black afterwards; the square starts white, or black when `onBlack`.
struct FillCase {
    const char* name;
    bool onBlack;
    // A plain function pointer is enough because the lambdas capture nothing; they draw into
    // whichever port is current.
    void (*draw)();
    bool centre;
    bool corner;
};

// For the round shapes the corner (1, 1) lies outside the curve and must keep its colour while the
// centre changes. Mode 3 stands for the modes that neither paint nor erase, so the black square
// stays as it was.
const FillCase FillCases[] = {
    {"painted oval", false,
     [] {
         Host::PaintOval({0, 0, 40, 40});
     },
     true, false},
    {"mode 4 paints", false,
     [] {
         Host::FillRectByMode({0, 0, 40, 40}, 4);
     },
     true, true},
    {"mode 5 erases", true,
     [] {
         Host::FillRectByMode({0, 0, 40, 40}, 5);
     },
     false, false},
    {"other modes nothing", true,
     [] {
         Host::FillRectByMode({0, 0, 40, 40}, 3);
     },
     true, true},
    {"inverted rectangle", false,
     [] {
         Host::InvertRectangle({0, 0, 40, 40});
     },
     true, true},
    {"inverted round rectangle", true,
     [] {
         Host::InvertRoundRectangle({0, 0, 40, 40}, 20, 20);
     },
     false, true},
    {"erased round rectangle", true,
     [] {
         Host::EraseRoundRectangle({0, 0, 40, 40}, 20, 20);
     },
     false, true},
};

TEST_F(Shapes, FillsInversionsAndErasesOfRoundShapes) {
    for (const FillCase& c : FillCases) {
        SCOPED_TRACE(c.name);
        PaintWhite();
        if (c.onBlack) {
            Host::PaintRectangle({0, 0, 40, 40});
        }
        c.draw();
        EXPECT_EQ(Pixel(20, 20) == Black, c.centre);
        EXPECT_EQ(Pixel(1, 1) == Black, c.corner);
    }
}

// Runs the polygon calls as on Win32s (platform 0) or on Windows NT (2).
class Polygons : public DrawingWindow::Fixture {
  protected:
    void TearDown() override {
        // Runs after each test, whether or not the test disposed of its polygon; one of them
        // leaves that to this call.
        Host::DisposePolygon();
        Host::PlatformId = savedPlatform;
        DrawingWindow::Fixture::TearDown();
    }
    // Read when the fixture object is made, before a test body can change the platform. GoogleTest
    // makes a new object for each test.
    const std::int32_t savedPlatform = Host::PlatformId;
};

// The triangle (20, 20), (100, 20), (20, 100) closed on its first point.
void TraceTriangle() {
    Host::PolygonMoveTo(20, 20);
    Host::PolygonLineTo(100, 20);
    Host::PolygonLineTo(20, 100);
    // Returning to the start matters on platform 0, where the last kept point is not painted as a
    // corner.
    Host::PolygonLineTo(20, 20);
}

TEST_F(Polygons, APaintedPolygonIsFilledAndOutlinedOnEachPlatform) {
    for (std::int32_t platform : {0, 2}) {
        SCOPED_TRACE(platform == 0 ? "Win32s" : "Windows NT");
        Host::PlatformId = platform;
        PaintWhite();
        ASSERT_TRUE(Host::OpenPolygon());
        TraceTriangle();
        Host::ClosePolygon();
        // Nothing shows before the polygon is painted.
        EXPECT_FALSE(InkNear(60, 20));
        Host::PaintPolygon();
        Host::DisposePolygon();
        // The slanted edge is the line x + y = 120. (40, 40) adds up to 80 and is inside; (90, 90)
        // adds up to 180 and is beyond it.
        EXPECT_EQ(Pixel(40, 40), Black); // inside
        EXPECT_TRUE(InkNear(60, 20));    // top edge
        EXPECT_TRUE(InkNear(20, 60));    // left edge
        EXPECT_FALSE(InkNear(90, 90));   // beyond the slanted edge
        EXPECT_FALSE(InkNear(120, 120));
    }
}

// On Win32s the first 16 points are kept; the 17th and later go to the device at once.
TEST_F(Polygons, OnWin32sPointsBeyondSixteenAreDrawnDirectly) {
    Host::PlatformId = 0;
    ASSERT_TRUE(Host::OpenPolygon());
    TraceTriangle();
    // The triangle used four points; twelve more on its last corner fill the buffer without
    // changing its shape.
    for (int i = 0; i < 12; ++i) {
        Host::PolygonLineTo(20, 20); // kept: 16 points in all
    }
    Host::PolygonMoveTo(150, 10);
    Host::PolygonLineTo(150, 140);
    // Checked while the polygon is still open: the line from the 17th and 18th points is there,
    // while the kept triangle does not show yet.
    EXPECT_EQ(Pixel(150, 70), Black);
    EXPECT_FALSE(InkNear(40, 40));
    Host::ClosePolygon();
    Host::PaintPolygon();
    EXPECT_EQ(Pixel(40, 40), Black);
    Host::DisposePolygon();
    // Without the buffer the pen draws at once again.
    PaintWhite();
    Host::PolygonMoveTo(10, 130);
    Host::PolygonLineTo(100, 130);
    EXPECT_EQ(Pixel(50, 130), Black);
}

// The last kept point only closes the figure: two points paint nothing.
TEST_F(Polygons, TheLastKeptPointIsNotPainted) {
    Host::PlatformId = 0;
    ASSERT_TRUE(Host::OpenPolygon());
    Host::PolygonMoveTo(20, 20);
    Host::PolygonLineTo(100, 20);
    // With the last of the two points left out a single one remains, which makes no line.
    Host::PaintPolygon();
    EXPECT_FALSE(InkNear(60, 20));
}

} // namespace
