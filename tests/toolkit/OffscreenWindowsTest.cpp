// Offscreen ports: the bitmap behind a sub-port, copies onto the parent, and the graphics heap.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "host/HostPorts.h"
#include "host/PortRecord.h"
#include "runtime/Buffer.h"
#include "tests/toolkit/GrafWindow.h"
#include "toolkit/Graf.h"
#include "toolkit/GraphicsHeap.h"
#include "toolkit/OffscreenWindows.h"
#include "toolkit/Wind.h"

namespace {

using GrafWindow::Black;
using GrafWindow::White;

// A COLORREF keeps red in its low byte, so the parts are swapped into 0xRRGGBB to match the
// constants: yellow, 0x00FFFF as a COLORREF, becomes 0xFFFF00. A point outside the bitmap makes
// GetPixel return CLR_INVALID, which comes out as white.
std::uint32_t BitmapPixel(const Graf::GrafPort* port, int x, int y) {
    COLORREF c = GetPixel(port->offscreenPort->dc, x, y);
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

class Offscreen : public GrafWindow::Fixture {
  protected:
    void SetUp() override {
        GrafWindow::Fixture::SetUp();
        // Covers x 10 to 60 and y 10 to 40 of the window, so bitmaps behind it are 50 by 30 and
        // bitmap pixel (20, 15) is window pixel (30, 25).
        area = Graf::NewSubPort(root, 10, 10, 60, 40, false);
        ASSERT_NE(area, nullptr);
    }
    void TearDown() override {
        // The sub-port goes before the base fixture takes down the root port it was made from.
        Graf::DisposePort(area);
        GrafWindow::Fixture::TearDown();
    }
    Graf::GrafPort* area = nullptr;
};

TEST_F(Offscreen, ANewPortCoversTheParentsClipAndHasItsBackColour) {
    // Set before the offscreen port is made, because the new bitmap is filled with the parent's
    // back colour at that time.
    Graf::SetBackRGB(area, Graf::Yellow);
    Graf::GrafPort* off = OffscreenWindows::NewOffscreenWindow(area);
    ASSERT_NE(off, nullptr);
    EXPECT_TRUE(off->offscreen);
    EXPECT_EQ(off->parent, area);
    EXPECT_EQ(OffscreenWindows::OffscreenParent(off), area);
    EXPECT_EQ(off->left, 0);
    EXPECT_EQ(off->top, 0);
    EXPECT_EQ(off->right, 50);
    EXPECT_EQ(off->bottom, 30);
    EXPECT_EQ(BitmapPixel(off, 0, 0), 0xFFFF00u);
    EXPECT_EQ(BitmapPixel(off, 49, 29), 0xFFFF00u);
    std::int32_t px = 0, py = 0;
    // World y runs upwards, so (1, 0) is the lower right corner, the last pixel of the 50 by 30
    // bitmap.
    Graf::WorldToPixel(off, 1, 0, px, py);
    EXPECT_EQ(px, 49);
    EXPECT_EQ(py, 29);
}

TEST_F(Offscreen, DrawingGoesIntoTheBitmapUntilCopiedToTheParent) {
    Graf::GrafPort* off = OffscreenWindows::NewOffscreenWindow(area);
    ASSERT_NE(off, nullptr);
    // The offscreen port's world (0, 0.5) to (1, 0.5) is its row 15, the window's row 25.
    Graf::DrawLine(off, 0, 0.5, 1, 0.5);
    EXPECT_EQ(BitmapPixel(off, 20, 15), Black);
    EXPECT_EQ(Pixel(30, 25), White);
    OffscreenWindows::CopyToParent(off);
    EXPECT_EQ(Pixel(30, 25), Black);
    // The row above the line and the column just left of the area stay white, so the copy is
    // neither shifted nor too wide.
    EXPECT_EQ(Pixel(30, 24), White);
    EXPECT_EQ(Pixel(9, 25), White);
}

TEST_F(Offscreen, TransferModesCombineWithTheParent) {
    Graf::GrafPort* off = OffscreenWindows::NewOffscreenWindow(area);
    ASSERT_NE(off, nullptr);
    Graf::DrawLine(off, 0, 0.5, 1, 0.5);
    // White bitmap with a black row, onto a parent painted red.
    const struct {
        std::uint8_t mode;
        std::uint32_t onRow, offRow;
    } cases[] = {
        {0, Black, White},       {1, 0xFF0000, White}, {2, Black, 0xFF0000},
        {3, 0x00FFFF, 0xFF0000}, {9, Black, White},
    };
    for (const auto& c : cases) {
        // Painted again on each round, since modes 1 to 3 combine with what is already there. The
        // rectangle goes beyond the world's 0 to 1 so that the whole root port is covered.
        Graf::SetForeRGB(root, Graf::Red);
        Graf::PaintRectWorld(root, -1, -1, 2, 2);
        OffscreenWindows::SetTransferMode(off, c.mode);
        OffscreenWindows::CopyToParent(off);
        EXPECT_EQ(Pixel(30, 25), c.onRow) << int(c.mode);
        EXPECT_EQ(Pixel(30, 20), c.offRow) << int(c.mode);
        EXPECT_EQ(Pixel(5, 5), 0xFF0000u) << int(c.mode);
    }
}

TEST_F(Offscreen, CopiesOfOtherPortsDrawNothing) {
    // Gives the window some content, so that a copy made by mistake could show up in the
    // comparison.
    Graf::DrawLine(area, 0, 0.5, 1, 0.5);
    Graf::GrafPort* other = Graf::NewSubPort(root, 70, 10, 120, 40, false);
    ASSERT_NE(other, nullptr);
    TestSupport::Image before = TestSupport::CaptureClient(hwnd);
    OffscreenWindows::CopyToParent(area);
    OffscreenWindows::CopyPort(area, area, 0);
    OffscreenWindows::CopyPort(area, nullptr, 0);
    TestSupport::Image after = TestSupport::CaptureClient(hwnd);
    EXPECT_EQ(before.pixels, after.pixels);
    // Between two window ports the copy is a plain block copy of the clip rectangles.
    OffscreenWindows::CopyPort(area, other, 0);
    // Nothing was drawn into the other port, so the black pixel can only be the line from row 15
    // of the area.
    EXPECT_EQ(Pixel(90, 25), Black);
    Graf::DisposePort(other);
}

// A copy once took the clip of whichever port of the window was focused last.
TEST_F(Offscreen, CopiesClipToTheDestinationWhicheverPortWasFocusedLast) {
    Graf::GrafPort* off = OffscreenWindows::NewOffscreenWindow(area);
    ASSERT_NE(off, nullptr);
    Graf::GrafPort* other = Graf::NewSubPort(root, 70, 10, 120, 40, false);
    ASSERT_NE(other, nullptr);
    const struct {
        const char* name;
        void (*copy)(Graf::GrafPort* off, Graf::GrafPort* area);
    } cases[] = {
        {"CopyToParent",
         [](Graf::GrafPort* o, Graf::GrafPort*) { OffscreenWindows::CopyToParent(o); }},
        {"CopyPort",
         [](Graf::GrafPort* o, Graf::GrafPort* a) { OffscreenWindows::CopyPort(o, a, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Graf::ErasePort(root);
        // Makes the other port the last one focused in the window. Drawing into the offscreen port
        // does not change that, so a copy relying on the leftover clip, x 70 to 120, would miss
        // pixel 30.
        Graf::DrawLine(other, 0, 0.5, 1, 0.5);
        Graf::DrawLine(off, 0, 0.5, 1, 0.5);
        c.copy(off, area);
        EXPECT_EQ(Pixel(30, 25), Black);
        EXPECT_EQ(Pixel(30, 24), White);
        // Lies between the two ports, right of the area's edge at 60, and must not be reached by
        // the copy.
        EXPECT_EQ(Pixel(65, 25), White);
    }
    Graf::DisposePort(other);
}

TEST_F(Offscreen, MovingKeepsTheBitmap) {
    Graf::GrafPort* off = OffscreenWindows::NewOffscreenWindow(area);
    ASSERT_NE(off, nullptr);
    Graf::DrawLine(off, 0, 0.5, 1, 0.5);
    // Only the port's rectangle within the bitmap changes. The bitmap keeps its 50 by 30 size and
    // the line drawn before.
    Graf::SetPortRect(off, 5, 5, 25, 15);
    EXPECT_EQ(off->left, 5);
    EXPECT_EQ(off->right, 25);
    Host::Rect bitmap;
    Host::GetPortBounds(off->offscreenPort, bitmap);
    EXPECT_EQ(bitmap.right, 50);
    EXPECT_EQ(bitmap.bottom, 30);
    EXPECT_EQ(BitmapPixel(off, 20, 15), Black);
    std::int32_t px = 0, py = 0;
    Graf::WorldToPixel(off, 0, 0, px, py);
    // World (0, 0) is the lower left, one pixel inside the new rectangle: 5 + 1 = 6 across and 15
    // - 1 = 14 down.
    EXPECT_EQ(px, 6);
    EXPECT_EQ(py, 14);
}

TEST_F(Offscreen, FocusingSavesAndRestoresTheCurrentHostPort) {
    Graf::GrafPort* off = OffscreenWindows::NewOffscreenWindow(area);
    ASSERT_NE(off, nullptr);
    Host::PortRecord* before = nullptr;
    Host::GetPort(before);
    Host::PortRecord* saved = nullptr;
    // Focus stores the previous host port in saved, and Unfocus makes it current again and clears
    // the variable, so each Focus needs its matching Unfocus.
    ASSERT_TRUE(Graf::Focus(off, saved));
    EXPECT_EQ(saved, before);
    Host::PortRecord* current = nullptr;
    Host::GetPort(current);
    EXPECT_EQ(current, off->offscreenPort);
    Graf::Unfocus(off, saved);
    EXPECT_EQ(saved, nullptr);
    Host::GetPort(current);
    EXPECT_EQ(current, before);
    // Focusing an offscreen port leaves the window's settings cache alone.
    Graf::GrafPort* cached = root->window->focusedPort;
    Graf::Focus(off, saved);
    EXPECT_EQ(root->window->focusedPort, cached);
    Graf::Unfocus(off, saved);
}

TEST_F(Offscreen, PicturesAreNotRecordedFromOffscreenPorts) {
    Graf::GrafPort* off = OffscreenWindows::NewOffscreenWindow(area);
    ASSERT_NE(off, nullptr);
    // Modes 2 and 3 are turned down for an offscreen port and leave 0, while mode 1 is accepted.
    // The unknown mode 7 comes last to show that it resets an active mode.
    Graf::SetRecording(off, 2, "offscreen.wmf");
    EXPECT_EQ(off->recordingMode, 0);
    Graf::SetRecording(off, 3, "");
    EXPECT_EQ(off->recordingMode, 0);
    Graf::SetRecording(off, 1, "");
    EXPECT_EQ(off->recordingMode, 1);
    Graf::SetRecording(off, 7, "");
    EXPECT_EQ(off->recordingMode, 0);
}

TEST(OffscreenPorts, NilAndRegionlessPortsGiveNone) {
    EXPECT_EQ(OffscreenWindows::NewOffscreenWindow(nullptr), nullptr);
    Wind::WindRec window = {};
    Graf::GrafPort port = {};
    port.window = &window;
    EXPECT_EQ(OffscreenWindows::NewOffscreenWindow(&port), nullptr);
    // Any non-null value will do: it shows that a failed focus clears the variable. The pointer is
    // only compared, never followed.
    Host::PortRecord* saved = reinterpret_cast<Host::PortRecord*>(&port);
    EXPECT_FALSE(OffscreenWindows::FocusOffscreen(nullptr, saved));
    EXPECT_EQ(saved, nullptr);
    // An offscreen port whose bitmap is gone cannot be focused.
    port.offscreen = true;
    EXPECT_FALSE(Graf::Focus(&port, saved));
}

// In a process of its own: the heap's path holds a Text buffer.
TALQUIN_PROBE(GraphicsHeapOfAnotherKind) {
    Buffer::Init();
    Wind::Init();
    Buffer::Create("/Shell", Buffer::Directory);
    // Takes the heap's path with a buffer of the wrong kind before anything opens the heap. Exit
    // code 2 separates a failed preparation from a failed expectation.
    if (Buffer::Create("/Shell/Graphics.Heap", Buffer::Text) == nullptr) {
        return 2;
    }
    TestSupport::ProbeOutput(GraphicsHeap::OpenGraphicsHeap() == nullptr ? "heap NIL" : "heap");
    TestSupport::ProbeOutput(Graf::InitColors() ? "colours TRUE" : "colours FALSE");
    // No host port is current here: the colours keep the host table's values.
    TestSupport::ProbeOutput("red " + std::to_string(Graf::Red.red) + " " +
                             std::to_string(Graf::Red.green));
    Wind::WindowBounds bounds = {10, 10, 100, 100, 22, 12};
    TestSupport::ProbeOutput(Wind::OpenWind(0, bounds, 8, "No heap", true, true, true) == nullptr
                                 ? "window NIL"
                                 : "window");
    return 0;
}

TEST(GraphicsHeap, ABufferOfAnotherKindAtItsPathGivesNoHeap) {
    TestSupport::ProbeResult result = TestSupport::RunProbe("GraphicsHeapOfAnotherKind");
    // One line for each ProbeOutput call, in order: without the heap the colours cannot be set up
    // and no window opens, but the probe still ends normally.
    EXPECT_EQ(result.output, "heap NIL\ncolours FALSE\nred 65535 0\nwindow NIL\n");
    EXPECT_EQ(result.exitCode, 0u);
}

TEST(GraphicsHeap, IsMadeOnceAsAHeapBuffer) {
    GrafWindow::EnsureShellDirectory();
    Buffer::Handle heap = GraphicsHeap::OpenGraphicsHeap();
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(Buffer::GetKind(heap), Buffer::Heap);
    // A second call returns the same handle, so the heap is shared and not made anew.
    EXPECT_EQ(GraphicsHeap::OpenGraphicsHeap(), heap);
    EXPECT_EQ(Buffer::Find("/Shell/Graphics.Heap"), heap);
}

} // namespace
