// The current port: pens and their modes, styles and state, colours, offscreen ports.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/PortRecord.h"
#include "tests/host/DrawingWindow.h"

namespace {

using DrawingWindow::Black;
using DrawingWindow::White;

// Draws through the current port into a real window or an offscreen bitmap and reads back pixels,
// port fields and the shared pen handle. SetPort gives the window a device context and takes it
// away again when another port replaces it; the pen is made when a line needs it and kept while
// penValid holds. Pen, colour and pattern settings belong to the port that is current when they
// are set. The PortColours tests need no port but depend on Host::Palette, which decides whether a
// colour value is an RGB value or an index.
class Ports : public DrawingWindow::Fixture {};

TEST_F(Ports, ALineCoversItsStartButNotItsEnd) {
    Host::MovePenTo(10, 20);
    Host::DrawLineTo(60, 20);
    EXPECT_EQ(Pixel(9, 20), White);
    // The line runs from x = 10 up to 59; its end point at 60 stays white, so that joined lines do
    // not draw their common point twice.
    for (int x = 10; x < 60; ++x) {
        ASSERT_EQ(Pixel(x, 20), Black) << x;
    }
    EXPECT_EQ(Pixel(60, 20), White);
}

TEST_F(Ports, RelativeMovesStartAtThePen) {
    Host::MovePenTo(10, 30);
    Host::DrawLineBy(20, 0);
    Host::MovePenBy(0, 10);
    // The pen has gone from (10, 30) to (30, 30) and down to (30, 40). This line runs left to x =
    // 25 and, without its end point, covers 30 down to 26.
    Host::DrawLineBy(-5, 0);
    EXPECT_EQ(Pixel(29, 30), Black);
    EXPECT_EQ(Pixel(30, 30), White);
    EXPECT_EQ(Pixel(30, 40), Black);
    EXPECT_EQ(Pixel(26, 40), Black);
    EXPECT_EQ(Pixel(25, 40), White);
    Host::PenState state;
    Host::GetPenState(state);
    EXPECT_EQ(state.x, 25);
    EXPECT_EQ(state.y, 40);
}

TEST_F(Ports, PenStateRoundTripsAndMovesThePen) {
    // The values are x, y, width, height, mode and style, all different, so that swapped fields
    // would be noticed.
    Host::SetPenState({15, 25, 3, 4, 6, 2});
    Host::PenState state;
    Host::GetPenState(state);
    EXPECT_EQ(state.x, 15);
    EXPECT_EQ(state.y, 25);
    EXPECT_EQ(state.width, 3);
    EXPECT_EQ(state.height, 4);
    EXPECT_EQ(state.mode, 6);
    EXPECT_EQ(state.style, 2);
    // Setting the state only marks the old pen as out of date; no line has been drawn yet that
    // would need a new one.
    EXPECT_FALSE(window->penValid);
}

// Mode 6 drawn twice gives the pixels back, whether or not the port's pen was already in use
// in copy mode when the mode changed.
TEST_F(Ports, XorModeTwiceRestoresThePixels) {
    for (bool penInUse : {false, true}) {
        SCOPED_TRACE(penInUse ? "pen in use" : "fresh port");
        // Leaving the window and coming back drops its context and pen, so each pass starts
        // without a pen made by the one before.
        Host::SetPort(nullptr);
        Host::SetPort(window);
        Host::SetForeColorIndex(3);
        Host::PaintRectangle({40, 40, 80, 80}); // something under the line besides white
        Host::SetForeColorIndex(6);
        // Drawing a line makes the pen in copy mode. Changing the mode afterwards must still take
        // effect on this existing pen.
        if (penInUse) {
            Host::MovePenTo(0, 5);
            Host::DrawLineTo(5, 5);
        }
        TestSupport::Image before = TestSupport::CaptureClient(hwnd);
        Host::SetPenMode(6);
        Host::MovePenTo(20, 60);
        Host::DrawLineTo(120, 60);
        TestSupport::Image once = TestSupport::CaptureClient(hwnd);
        // One point lies over white and one over the red square, so the line must show on both
        // backgrounds.
        EXPECT_NE(once.At(30, 60), before.At(30, 60));
        EXPECT_NE(once.At(60, 60), before.At(60, 60));
        Host::MovePenTo(20, 60);
        Host::DrawLineTo(120, 60);
        TestSupport::Image twice = TestSupport::CaptureClient(hwnd);
        EXPECT_EQ(twice.pixels, before.pixels);
        // Back to copy mode, so that the next pass does not begin with XOR still set.
        Host::SetPenMode(0);
    }
}

TEST_F(Ports, AnUnknownPenStyleChangesNeitherStyleNorPen) {
    for (std::int32_t style : {0, 2}) {
        Host::SetPenStyle(style);
        Host::MovePenTo(0, 0);
        Host::DrawLineTo(1, 0); // the pen of this style is made
        // The handle is kept to show later that the very same pen is still in use.
        HPEN made = Host::CurrentPen;
        // Both values lie outside the known styles, one above and one below. They must leave the
        // style alone and not mark the pen as out of date either.
        Host::SetPenStyle(4);
        Host::SetPenStyle(-1);
        Host::PenState state;
        Host::GetPenState(state);
        EXPECT_EQ(state.style, style);
        EXPECT_TRUE(window->penValid);
        Host::DrawLineTo(2, 0);
        EXPECT_EQ(Host::CurrentPen, made);
    }
    // Still solid: every pixel of a line drawn now is set.
    Host::SetPenStyle(0);
    Host::SetPenStyle(4);
    Host::MovePenTo(10, 90);
    Host::DrawLineTo(110, 90);
    // Checks every pixel, since a broken style would show only as gaps in the line.
    for (int x = 10; x < 110; ++x) {
        ASSERT_EQ(Pixel(x, 90), Black) << x;
    }
}

TEST_F(Ports, ADashedPenLeavesGaps) {
    Host::SetPenStyle(1);
    Host::MovePenTo(10, 90);
    Host::DrawLineTo(190, 90);
    int white = 0;
    for (int x = 10; x < 190; ++x) {
        white += Pixel(x, 90) == White ? 1 : 0;
    }
    // Only the existence of gaps is checked, because GDI decides how long the dashes are. The line
    // must begin with a dash, though.
    EXPECT_GT(white, 0);
    EXPECT_EQ(Pixel(10, 90), Black);
}

TEST_F(Ports, SettingTheCurrentPortAgainKeepsItsContextAndObjects) {
    Host::MovePenTo(0, 0);
    // The line forces a pen to be made, so that there is a handle to compare.
    Host::DrawLineTo(1, 0);
    HDC dc = window->dc;
    HPEN pen = Host::CurrentPen;
    ASSERT_NE(dc, nullptr);
    Host::SetPort(window);
    EXPECT_EQ(window->dc, dc);
    EXPECT_EQ(Host::CurrentPen, pen);
    EXPECT_TRUE(window->penValid);
    // With no current port, the window gives up its context and the shared pen handle is cleared.
    Host::SetPort(nullptr);
    EXPECT_EQ(window->dc, nullptr);
    EXPECT_EQ(Host::CurrentPen, nullptr);
}

struct IndexedColour {
    std::int32_t index;
    // Written as 0xRRGGBB, so index 3 is red and index 6 is blue.
    std::uint32_t pixel;
};

// Indexes 3, 5 and 6 are what two of the colours 1, 2 and 4 have in common: yellow 0xFFFF00 and
// magenta 0xFF00FF share red 0xFF0000. Index 0 is black and 7 is white.
const IndexedColour IndexedColours[] = {
    {0, 0x000000}, {1, 0xFFFF00}, {2, 0xFF00FF}, {3, 0xFF0000},
    {4, 0x00FFFF}, {5, 0x00FF00}, {6, 0x0000FF}, {7, 0xFFFFFF},
};

TEST_F(Ports, ColoursByIndexAsDrawn) {
    for (const IndexedColour& c : IndexedColours) {
        SCOPED_TRACE(c.index);
        Host::SetForeColorIndex(c.index);
        Host::PaintRectangle({10, 10, 20, 20});
        EXPECT_EQ(Pixel(15, 15), c.pixel);
        Host::SetBackColorIndex(c.index);
        Host::EraseRectangle({30, 10, 40, 20});
        EXPECT_EQ(Pixel(35, 15), c.pixel);
    }
    Host::SetForeColorIndex(3);
    Host::SetForeColorIndex(8); // ignored
    Host::PaintRectangle({10, 10, 20, 20});
    EXPECT_EQ(Pixel(15, 15), 0xFF0000u);
}

TEST_F(Ports, ColoursKeepTheHighBytes) {
    // Components have 16 bits, of which only the high byte survives: 0x56FF reads back as 0x5600
    // and 0x0080 as 0.
    Host::SetForeColorRGB({0x1234, 0x56FF, 0x9A00});
    Host::SetBackColorRGB({0xFFFF, 0x0080, 0x7F7F});
    Host::RGBColor fore;
    Host::RGBColor back;
    Host::GetForeColorRGB(fore);
    Host::GetBackColorRGB(back);
    EXPECT_EQ(fore.red, 0x1200);
    EXPECT_EQ(fore.green, 0x5600);
    EXPECT_EQ(fore.blue, 0x9A00);
    EXPECT_EQ(back.red, 0xFF00);
    EXPECT_EQ(back.green, 0x0000);
    EXPECT_EQ(back.blue, 0x7F00);
    Host::PaintRectangle({10, 10, 20, 20});
    EXPECT_EQ(Pixel(15, 15), 0x12569Au);
}

struct FillCase {
    std::int32_t pattern;
    std::uint32_t pixel;
};

TEST_F(Ports, ErasingFollowsTheFillPattern) {
    // Foreground is blue and background yellow. Pattern 4 erases with the foreground, 5 and 0 with
    // the background, and 6 with a gray that depends on neither.
    const FillCase cases[] = {{6, 0x808080}, {4, 0x0000FF}, {5, 0xFFFF00}, {0, 0xFFFF00}};
    Host::SetForeColorIndex(6);
    Host::SetBackColorIndex(1);
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        Host::SetFillPattern(c.pattern);
        Host::EraseRectangle({50, 50, 70, 70});
        // The first and last pixels inside are filled, while (70, 70) is outside, as the right and
        // bottom sides do not belong to the rectangle.
        EXPECT_EQ(Pixel(50, 50), c.pixel);
        EXPECT_EQ(Pixel(69, 69), c.pixel);
        EXPECT_EQ(Pixel(70, 70), White);
    }
}

TEST(PortColours, ValuesWithoutThePalette) {
    // With a palette the values would be cube indexes, which the next test covers.
    if (Host::Palette != nullptr) {
        GTEST_SKIP() << "this screen has a palette";
    }
    // The value holds red in the lowest byte: the high bytes FF, 80 and 00 give 0x000080FF.
    EXPECT_EQ(Host::RGBToIndex({65535, 32768, 0}), 0x000080FFu);
    Host::RGBColor rgb;
    Host::IndexToRGB(0x00332211, rgb);
    EXPECT_EQ(rgb.red, 0x1100);
    EXPECT_EQ(rgb.green, 0x2200);
    EXPECT_EQ(rgb.blue, 0x3300);
    EXPECT_GT(Host::ScreenColorCount(), 216);
}

// The palette as a screen of 256 colours would use it: colours are cube indexes.
TEST(PortColours, IndexesOfTheColourCube) {
    // The palette is shared by the whole process, so the screen's own has to be put back at the
    // end.
    HPALETTE saved = Host::Palette;
    Host::Palette = Host::MakeColorCube();
    ASSERT_NE(Host::Palette, nullptr);
    struct Case {
        Host::RGBColor rgb;
        std::uint32_t index;
        Host::RGBColor entry;
    };
    // Each component is rounded to one of six levels 51 apart, and the index is 36 * red + 6 *
    // green + blue. For 255, 128 and 0 the levels are 5, 3 and 0, which gives 180 + 18 = 198. The
    // entry returns a level in the high byte: 153 is 0x99.
    const Case cases[] = {
        {{65535, 32768, 0}, 198, {0xFF00, 0x9900, 0}}, // green 128 is nearer 153 than 102
        {{0, 0, 0}, 0, {0, 0, 0}},
        {{0, 0, 6400}, 0, {0, 0, 0}},      // blue 25: nearer 0 than 51
        {{0, 0, 6656}, 1, {0, 0, 0x3300}}, // blue 26: nearer 51
        {{65535, 65535, 65535}, 215, {0xFF00, 0xFF00, 0xFF00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(Host::RGBToIndex(c.rgb), c.index);
        Host::RGBColor rgb;
        Host::IndexToRGB(c.index, rgb);
        EXPECT_EQ(rgb.red, c.entry.red);
        EXPECT_EQ(rgb.green, c.entry.green);
        EXPECT_EQ(rgb.blue, c.entry.blue);
    }
    // Starts from values other than zero, so the black result must have been written by the call.
    Host::RGBColor rgb = {1, 1, 1};
    Host::IndexToRGB(216, rgb); // past the cube
    EXPECT_EQ(rgb.red, 0);
    EXPECT_EQ(rgb.blue, 0);
    EXPECT_EQ(Host::ScreenColorCount(), 216);
    // The cube has to be deleted before the old handle overwrites the only reference to it.
    DeleteObject(Host::Palette);
    Host::Palette = saved;
}

TEST(PortColours, InvertAndBlack) {
    Host::RGBColor rgb = {0, 0xFFFF, 0x1234};
    // Inverting complements all 16 bits of a component, so 0x1234 becomes 0xEDCB.
    Host::InvertRGB(rgb);
    EXPECT_EQ(rgb.red, 0xFFFF);
    EXPECT_EQ(rgb.green, 0);
    EXPECT_EQ(rgb.blue, 0xEDCB);
    Host::SetRGBBlack(rgb);
    EXPECT_EQ(rgb.red, 0);
    EXPECT_EQ(rgb.green, 0);
    EXPECT_EQ(rgb.blue, 0);
}

// The fixture's window has its client area at (20, 20) of the frame's.
TEST_F(Ports, PointsBetweenFrameAndWindow) {
    struct Case {
        Host::Point global;
        Host::Point local;
    };
    // Local is global minus (20, 20). The last case lies left of and above the client area and
    // must give negative values, not ones cut off at 0.
    const Case cases[] = {{{20, 20}, {0, 0}}, {{75, 31}, {55, 11}}, {{5, 0}, {-15, -20}}};
    for (const Case& c : cases) {
        Host::Point p = c.global;
        Host::GlobalToLocal(p);
        EXPECT_EQ(p.x, c.local.x);
        EXPECT_EQ(p.y, c.local.y);
        Host::LocalToGlobal(p);
        EXPECT_EQ(p.x, c.global.x);
        EXPECT_EQ(p.y, c.global.y);
    }
    Host::PortRecord* bitmap = nullptr;
    ASSERT_EQ(Host::NewOffscreenPort(window, bitmap, {0, 0, 10, 10}), 0);
    // While an offscreen port is current there is no window to convert for, so both directions
    // leave the point as it is.
    Host::SetPort(bitmap);
    Host::Point p = {75, 31};
    Host::GlobalToLocal(p);
    EXPECT_EQ(p.x, 75);
    Host::LocalToGlobal(p);
    EXPECT_EQ(p.y, 31);
    Host::DisposeOffscreenPort(bitmap);
}

TEST_F(Ports, OffscreenPortsReportTheirOwnBounds) {
    // The second rectangle does not start at the origin: its port must report 0, 0, 100, 50,
    // keeping the size but not the position.
    const Host::Rect rects[] = {{0, 0, 40, 30}, {10, 20, 110, 70}};
    std::vector<Host::PortRecord*> made;
    for (const Host::Rect& r : rects) {
        Host::PortRecord* port = nullptr;
        ASSERT_EQ(Host::NewOffscreenPort(window, port, r), 0);
        ASSERT_NE(port, nullptr);
        made.push_back(port);
    }
    for (size_t i = 0; i < made.size(); ++i) {
        Host::Rect bounds;
        Host::GetPortBounds(made[i], bounds);
        EXPECT_EQ(bounds.left, 0);
        EXPECT_EQ(bounds.top, 0);
        EXPECT_EQ(bounds.right, rects[i].right - rects[i].left);
        EXPECT_EQ(bounds.bottom, rects[i].bottom - rects[i].top);
    }
    // The window's own bounds are its client area, whatever it clips to.
    Host::ClipRect({5, 5, 50, 50});
    Host::Rect bounds;
    Host::GetPortBounds(window, bounds);
    EXPECT_EQ(bounds.right, Width);
    EXPECT_EQ(bounds.bottom, Height);
    for (Host::PortRecord* port : made) {
        Host::DisposeOffscreenPort(port);
    }
}

TEST_F(Ports, AnOffscreenPortStartsWhiteAndTakesDrawing) {
    // The window draws in red at this moment, yet the new bitmap must come out white.
    Host::SetForeColorIndex(3);
    Host::PortRecord* port = nullptr;
    ASSERT_EQ(Host::NewOffscreenPort(window, port, {0, 0, 30, 20}), 0);
    EXPECT_EQ(DrawingWindow::BitmapPixel(port, 0, 0), White);
    EXPECT_EQ(DrawingWindow::BitmapPixel(port, 29, 19), White);
    Host::SetPort(port);
    Host::SetForeColorIndex(6);
    Host::MovePenTo(0, 10);
    // The end point x = 30 is just past the bitmap's last column, so the line fills the whole row.
    Host::DrawLineTo(30, 10);
    EXPECT_EQ(DrawingWindow::BitmapPixel(port, 15, 10), 0x0000FFu);
    EXPECT_EQ(DrawingWindow::BitmapPixel(port, 15, 11), White);
    Host::DisposeOffscreenPort(port);
    // Starts from the old pointer value, so that null can only have come from GetPort. Disposing
    // the current offscreen port leaves no port current.
    Host::PortRecord* current = port;
    Host::GetPort(current);
    EXPECT_EQ(current, nullptr);
    // The window's drawing is untouched by the bitmap's.
    EXPECT_EQ(Pixel(15, 10), White);
}

TEST_F(Ports, OffscreenPortFailures) {
    struct Case {
        const char* name;
        Host::PortRecord* base;
        Host::Rect rect;
    };
    const Case cases[] = {
        {"no base", nullptr, {0, 0, 10, 10}},
        {"empty", window, {0, 0, 0, 10}},
        {"inverted", window, {20, 20, 10, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts out non-null, so the check below proves that a failed call clears the argument.
        Host::PortRecord* port = window;
        EXPECT_EQ(Host::NewOffscreenPort(c.base, port, c.rect), -1);
        EXPECT_EQ(port, nullptr);
    }
    // A null port is accepted and ignored.
    Host::DisposeOffscreenPort(nullptr);
    // A window port is not an offscreen one: it stays current and drawable.
    Host::DisposeOffscreenPort(window);
    Host::PortRecord* current = nullptr;
    Host::GetPort(current);
    EXPECT_EQ(current, window);
    Host::PaintRectangle({0, 0, 5, 5});
    EXPECT_EQ(Pixel(2, 2), Black);
}

TEST_F(Ports, AWindowBaseThatIsNotCurrentLendsItsContext) {
    // The window now has no context of its own, so one must be obtained for making the bitmap. It
    // is gone again afterwards, as the null dc below shows.
    Host::SetPort(nullptr);
    Host::PortRecord* port = nullptr;
    ASSERT_EQ(Host::NewOffscreenPort(window, port, {0, 0, 8, 8}), 0);
    EXPECT_EQ(window->dc, nullptr);
    EXPECT_EQ(port->window, nullptr);
    EXPECT_EQ(port->kind, Host::PortOffscreen);
    Host::DisposeOffscreenPort(port);
}

} // namespace
