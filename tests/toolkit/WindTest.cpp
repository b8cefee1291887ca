// Windows with a root port: opening and closing, bounds read and applied, clamping, zooming,
// the front window and titles.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostWindows.h"
#include "tests/toolkit/GrafWindow.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/Graf.h"
#include "toolkit/GraphicsHeap.h"
#include "toolkit/Wind.h"

namespace {

using GrafWindow::HwndOf;

// The client area of a window in frame-client coordinates, as Windows has it.
Host::Rect ClientInFrame(HWND hwnd) {
    // A RECT is laid out as two POINTs, so both corners are mapped in one call, from the window's
    // own client coordinates to those of its parent.
    RECT r;
    GetClientRect(hwnd, &r);
    MapWindowPoints(hwnd, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

// Compares the four edges only. Font and size are left out, so a test that cares about them checks
// them itself.
void ExpectBounds(const Wind::WindowBounds& b, const Host::Rect& r) {
    EXPECT_EQ(b.left, r.left);
    EXPECT_EQ(b.top, r.top);
    EXPECT_EQ(b.right, r.right);
    EXPECT_EQ(b.bottom, r.bottom);
}

// The buffer starts as an empty string, so a window that gives no text yields "". A title of more
// than 255 characters comes back cut.
std::string TitleOf(HWND hwnd) {
    char text[256] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// Holds the one window a test works on. TearDown closes whatever is in the port variable, so a
// test that opens a second window has to close that one itself.
class Windows : public testing::Test {
  protected:
    void SetUp() override {
        Wind::Init();
        GrafWindow::EnsureShellDirectory();
    }
    // Runs after a failed ASSERT as well, and with a null port when a test has closed its window
    // or opening failed. The pump comes before CancelEvents so that messages caused by the closing
    // are handled first and the events they leave behind do not reach the next test.
    void TearDown() override {
        Wind::CloseWind(port);
        TestSupport::PumpUntilIdle();
        Host::CancelEvents();
    }
    // The bounds are read and written: after the call they hold the rectangle the window really
    // got. The port variable is overwritten without closing what it held, so a test that opens
    // twice calls CloseWind in between.
    Graf::GrafPort* Open(Wind::WindowBounds& bounds, ConstCharArray title = "Wind") {
        port = Wind::OpenWind(0, bounds, 8, title, true, true, true);
        TestSupport::PumpUntilIdle();
        return port;
    }
    Graf::GrafPort* port = nullptr;
};

// The bounds are in the frame's coordinates and the port's in its own: 30 to 230 across and 40 to
// 140 down become a port of (0, 0, 200, 100).
TEST_F(Windows, OpenWritesBackTheClientAreaAndMakesTheRootPort) {
    Wind::WindowBounds bounds = {30, 40, 230, 140, 22, 12};
    ASSERT_NE(Open(bounds), nullptr);
    HWND hwnd = HwndOf(port);
    ExpectBounds(bounds, ClientInFrame(hwnd));
    EXPECT_EQ(bounds.right - bounds.left, 200);
    EXPECT_EQ(port->left, 0);
    EXPECT_EQ(port->top, 0);
    EXPECT_EQ(port->right, 200);
    EXPECT_EQ(port->bottom, 100);
    EXPECT_EQ(std::string(port->tag), "GRAF");
    EXPECT_EQ(std::string(port->window->tag), "WIND");
    EXPECT_EQ(port->window->rootPort, port);
    EXPECT_EQ(port->parent, nullptr);
    EXPECT_EQ(port->window->markerScale, 1);
    EXPECT_GT(Wind::WindDepth(port), 0);
    // The host window carries the address of its toolkit record. The terminal test below swaps
    // this value for a terminal's address.
    EXPECT_EQ(Host::GetWindowOwnerValue(Wind::WindHost(port)),
              reinterpret_cast<std::uintptr_t>(port->window));
    EXPECT_EQ(TitleOf(hwnd), "Wind");
}

// Both corners are exchanged in the second call. The expected edges come from what the first
// opening wrote back, not from the literals, so the test holds whatever position the first window
// was given.
TEST_F(Windows, ReversedBoundsOpenTheSameWindowAsOrderedOnes) {
    Wind::WindowBounds ordered = {30, 40, 230, 140, 22, 12};
    ASSERT_NE(Open(ordered), nullptr);
    Wind::CloseWind(port);
    Wind::WindowBounds reversed = {230, 140, 30, 40, 22, 12};
    ASSERT_NE(Open(reversed), nullptr);
    ExpectBounds(reversed, {ordered.left, ordered.top, ordered.right, ordered.bottom});
    EXPECT_EQ(port->right, 200);
    EXPECT_EQ(port->bottom, 100);
}

// Opening is refused and must give back what it took from the heap. The bytes in use are compared,
// not the free bytes, because a heap that grew by a block would have more of both.
TEST_F(Windows, AnEmptyTitleFailsAndKeepsNothing) {
    Buffer::Handle heap = GraphicsHeap::OpenGraphicsHeap();
    ASSERT_NE(heap, nullptr);
    std::int32_t blockBytes, blockCount, freeBytes, freeCount;
    Buffer::GetZoneInfo(heap, blockBytes, blockCount, freeBytes, freeCount);
    const std::int32_t usedBefore = blockBytes - freeBytes;
    Wind::WindowBounds bounds = {30, 40, 230, 140, 22, 12};
    EXPECT_EQ(Open(bounds, ""), nullptr);
    Buffer::GetZoneInfo(heap, blockBytes, blockCount, freeBytes, freeCount);
    EXPECT_EQ(blockBytes - freeBytes, usedBefore);
}

// The window grows from 200 x 100 to 300 x 200 pixels. Both world coordinate systems must keep
// their numbers while their mapping to pixels follows the new size.
TEST_F(Windows, SetBoundsAppliesTheRectangleAndKeepsTheWorlds) {
    Wind::WindowBounds bounds = {30, 40, 230, 140, 22, 12};
    ASSERT_NE(Open(bounds), nullptr);
    Graf::SetWorld(port, -8, -4, 8, 4);
    Graf::SetWorld2(port, 0, 0, 1000, 100);
    Wind::WindowBounds wanted = {50, 60, 350, 260, 16, 14};
    Wind::SetWindBounds(port, wanted);
    HWND hwnd = HwndOf(port);
    ExpectBounds(wanted, ClientInFrame(hwnd));
    EXPECT_EQ(wanted.right - wanted.left, 300);
    EXPECT_EQ(wanted.bottom - wanted.top, 200);
    EXPECT_EQ(port->right, 300);
    EXPECT_EQ(port->bottom, 200);
    EXPECT_EQ(port->font, 16);
    EXPECT_EQ(port->size, 14);
    double x0, y0, x1, y1;
    Graf::GetWorld(port, x0, y0, x1, y1);
    EXPECT_EQ(x0, -8);
    EXPECT_EQ(y1, 4);
    Graf::GetWorld2(port, x0, y0, x1, y1);
    EXPECT_EQ(x1, 1000);
    std::int32_t px = 0, py = 0;
    // The world runs from -8 to 8 across and from -4 to 4 up, so (8, -4) is the lower right
    // corner: the last pixel of a 300 x 200 port is (299, 199).
    Graf::WorldToPixel(port, 8, -4, px, py);
    EXPECT_EQ(px, 299);
    EXPECT_EQ(py, 199);
    Host::Rect clip;
    Host::RegionBounds(port->clipRegion, clip);
    EXPECT_EQ(clip.right, 300);
    EXPECT_EQ(clip.bottom, 200);

    // Read back: the same rectangle, font and size.
    Wind::WindowBounds read = {};
    Wind::GetWindBounds(port, read);
    ExpectBounds(read, {wanted.left, wanted.top, wanted.right, wanted.bottom});
    EXPECT_EQ(read.font, 16);
    EXPECT_EQ(read.size, 14);
}

// Reversed edges are put in order in the caller's variable too: {250, 160, 50, 60} comes back as
// {50, 60, 250, 160}. The second rectangle counts as empty because left and right are both 70,
// although it is 220 high.
TEST_F(Windows, ReversedAndEmptyBoundsWhenApplied) {
    Wind::WindowBounds bounds = {30, 40, 230, 140, 22, 12};
    ASSERT_NE(Open(bounds), nullptr);
    HWND hwnd = HwndOf(port);
    Wind::WindowBounds reversed = {250, 160, 50, 60, 22, 12};
    Wind::SetWindBounds(port, reversed);
    ExpectBounds(reversed, {50, 60, 250, 160});
    ExpectBounds(reversed, ClientInFrame(hwnd));

    // An empty rectangle moves nothing; the bounds receive the window's actual rectangle.
    Wind::WindowBounds empty = {70, 80, 70, 300, 22, 12};
    Wind::SetWindBounds(port, empty);
    ExpectBounds(empty, {50, 60, 250, 160});
    ExpectBounds(empty, ClientInFrame(hwnd));
}

// SetWindowPos stands in for the user's drag. The outer size grows by 40 and 20, and the borders
// keep their width, so the client area grows by the same amounts, from 200 x 100 to 240 x 120.
TEST_F(Windows, GetBoundsFollowsAResizeByTheUser) {
    Wind::WindowBounds bounds = {30, 40, 230, 140, 22, 12};
    ASSERT_NE(Open(bounds), nullptr);
    HWND hwnd = HwndOf(port);
    RECT outer;
    GetWindowRect(hwnd, &outer);
    SetWindowPos(hwnd, nullptr, 0, 0, outer.right - outer.left + 40, outer.bottom - outer.top + 20,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Wind::WindowBounds read = {};
    Wind::GetWindBounds(port, read);
    EXPECT_EQ(port->right, 240);
    EXPECT_EQ(port->bottom, 120);
    ExpectBounds(read, ClientInFrame(hwnd));
    std::int32_t px = 0, py = 0;
    // No world was set here, and (1, 0) lands on the last pixel, (239, 119), which shows that
    // reading the bounds has also renewed the port's mapping.
    Graf::WorldToPixel(port, 1, 0, px, py);
    EXPECT_EQ(px, 239);
    EXPECT_EQ(py, 119);
}

// The six distinct values 1 to 6 would show a write to the variable. Applying them to the sub-port
// must not move the window either, so its client area is compared with the bounds from the
// opening.
TEST_F(Windows, BoundsOfSubPortsAreLeftAlone) {
    Wind::WindowBounds bounds = {30, 40, 230, 140, 22, 12};
    ASSERT_NE(Open(bounds), nullptr);
    Graf::GrafPort* sub = Graf::NewSubPort(port, 10, 10, 50, 50, false);
    ASSERT_NE(sub, nullptr);
    Wind::WindowBounds other = {1, 2, 3, 4, 5, 6};
    Wind::GetWindBounds(sub, other);
    EXPECT_EQ(other.left, 1);
    EXPECT_EQ(other.size, 6);
    Wind::SetWindBounds(sub, other);
    ExpectBounds(bounds, ClientInFrame(HwndOf(port)));

    // Closing a sub-port leaves the window open and the variable as it was.
    Graf::GrafPort* kept = sub;
    Wind::CloseWind(sub);
    EXPECT_EQ(sub, kept);
    EXPECT_TRUE(IsWindow(HwndOf(port)));
    EXPECT_EQ(std::string(port->window->tag), "WIND");
    Graf::DisposePort(sub);
}

// The heap handle and the window handle are fetched first, because both are reached through the
// port, which is null after closing. Usage is taken with the sub-port in place and must be lower
// afterwards. The last call checks that closing a null port is accepted.
TEST_F(Windows, CloseDestroysTheWindowAndClearsTheVariable) {
    Wind::WindowBounds bounds = {30, 40, 230, 140, 22, 12};
    ASSERT_NE(Open(bounds), nullptr);
    ASSERT_NE(Graf::NewSubPort(port, 10, 10, 50, 50, false), nullptr);
    HWND hwnd = HwndOf(port);
    Buffer::Handle heap = port->window->heap;
    std::int32_t blockBytes, blockCount, freeBytes, freeCount;
    Buffer::GetZoneInfo(heap, blockBytes, blockCount, freeBytes, freeCount);
    const std::int32_t usedOpen = blockBytes - freeBytes;
    Wind::CloseWind(port);
    EXPECT_EQ(port, nullptr);
    EXPECT_FALSE(IsWindow(hwnd));
    Buffer::GetZoneInfo(heap, blockBytes, blockCount, freeBytes, freeCount);
    EXPECT_LT(blockBytes - freeBytes, usedOpen);
    Wind::CloseWind(port);
}

// One row of the table: the bounds handed in, the bounds expected back, and a name that is printed
// when a check fails.
struct ClampCase {
    const char* name;
    Wind::WindowBounds in;
    Wind::WindowBounds out;
};

// The frame's client area is (0, 0, 800, 600) in every case.
const ClampCase ClampCases[] = {
    {"Inside", {100, 100, 300, 200, 22, 12}, {100, 100, 300, 200, 22, 12}},
    {"SizeBelowSix", {100, 100, 300, 200, 22, 3}, {100, 100, 300, 200, 22, 6}},
    {"SizeAboveFortyEight", {100, 100, 300, 200, 22, 60}, {100, 100, 300, 200, 22, 48}},
    {"TopUnderTheTitleBar", {100, 10, 300, 200, 22, 12}, {100, 26, 300, 200, 22, 12}},
    {"TopAtTheTitleBarHeight", {100, 23, 300, 200, 22, 12}, {100, 23, 300, 200, 22, 12}},
    {"LeftAndBottomOutside", {-50, 100, 300, 700, 22, 12}, {1, 100, 300, 599, 22, 12}},
    {"WhollyToTheRight", {900, 100, 1000, 200, 22, 12}, {779, 100, 799, 200, 22, 12}},
    {"WhollyBelow", {100, 700, 300, 800, 22, 12}, {100, 589, 300, 599, 22, 12}},
    {"TooSmall", {100, 100, 105, 102, 22, 12}, {100, 100, 120, 110, 22, 12}},
};

// In the 800 x 600 frame the edges are held to 1 and 799 across and to 599 at the bottom. A window
// wholly to the right keeps a width of 20, so its left edge becomes 799 - 20 = 779; one wholly
// below keeps a height of 10, so its top becomes 599 - 10 = 589. A top of 10 moves to 26, while
// 23, the title bar's height, is left as it is.
TEST(WindowClamping, KeepsTheWindowInsideTheFrame) {
    // The screen rectangle is shared by the whole program, so it is put back at the end. The loop
    // uses EXPECT and not ASSERT, which would leave the function before that.
    const Host::Rect saved = Host::ScreenRect;
    Host::ScreenRect = {0, 0, 800, 600};
    for (const ClampCase& c : ClampCases) {
        // Both functions have to give the same results for the whole table.
        for (auto clamp : {Wind::ClampWindBounds, Wind::ClampBounds}) {
            Wind::WindowBounds b = c.in;
            clamp(b);
            EXPECT_EQ(b.left, c.out.left) << c.name;
            EXPECT_EQ(b.top, c.out.top) << c.name;
            EXPECT_EQ(b.right, c.out.right) << c.name;
            EXPECT_EQ(b.bottom, c.out.bottom) << c.name;
            EXPECT_EQ(b.size, c.out.size) << c.name;
            EXPECT_EQ(b.font, c.out.font) << c.name;
        }
    }
    Host::ScreenRect = saved;
    EXPECT_EQ(Wind::TitleBarHeight(), 23);
}

TEST_F(Windows, MaximiseAndRestore) {
    Wind::WindowBounds bounds = {30, 40, 230, 140, 22, 12};
    ASSERT_NE(Open(bounds), nullptr);
    HWND hwnd = HwndOf(port);
    Wind::MaximizeWind(port);
    TestSupport::PumpUntilIdle();
    EXPECT_TRUE(IsZoomed(hwnd));
    RECT frame;
    GetClientRect(GetParent(hwnd), &frame);
    Host::Rect rect = {};
    // The rectangle receives the zoomed client size, but the port still says 200 until
    // GetWindBounds is called.
    Wind::ZoomWind(port, rect, true);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(rect.right, client.right);
    EXPECT_EQ(rect.bottom, client.bottom);
    EXPECT_GT(rect.right, 200);
    // The port follows only when its bounds are read.
    EXPECT_EQ(port->right, 200);
    Wind::WindowBounds read = {};
    Wind::GetWindBounds(port, read);
    EXPECT_EQ(port->right, client.right);

    Wind::RestoreWindSize(port);
    TestSupport::PumpUntilIdle();
    EXPECT_FALSE(IsZoomed(hwnd));
    Wind::GetWindBounds(port, read);
    ExpectBounds(read, {30, 40, 230, 140});
    EXPECT_EQ(port->right, 200);
}

TEST_F(Windows, TheFrontWindowIsNotInFrontWhileTheProgramIsInTheBackground) {
    Wind::WindowBounds bounds = {30, 40, 230, 140, 22, 12};
    ASSERT_NE(Open(bounds), nullptr);
    Wind::WindowBounds second = {60, 70, 260, 170, 22, 12};
    // The first flag is false here and the new window does not take the front, as the next checks
    // show.
    Graf::GrafPort* behind = Wind::OpenWind(0, second, 8, "Behind", false, true, true);
    ASSERT_NE(behind, nullptr);
    EXPECT_TRUE(Wind::IsFrontWind(port));
    EXPECT_FALSE(Wind::IsFrontWind(behind));
    const bool saved = Application::InBackground;
    // The flag is set by hand and not by a real switch of programs, so it must be restored before
    // the checks that expect a front window.
    Application::InBackground = true;
    EXPECT_FALSE(Wind::IsFrontWind(port));
    Application::InBackground = saved;

    Wind::SelectWind(behind);
    EXPECT_TRUE(Wind::IsFrontWind(behind));
    EXPECT_FALSE(Wind::IsFrontWind(port));
    // Hiding the front window hands the front to the other one without a call to SelectWind.
    Wind::HideWind(behind);
    EXPECT_FALSE(IsWindowVisible(HwndOf(behind)));
    EXPECT_TRUE(Wind::IsFrontWind(port));
    Wind::ShowWind(behind);
    EXPECT_TRUE(IsWindowVisible(HwndOf(behind)));
    EXPECT_FALSE(Wind::IsFrontWind(nullptr));
    Wind::CloseWind(behind);
}

// The two windows lie side by side, 30 to 230 and 260 to 360, so neither covers the other and an
// update region in one cannot come from the other.
TEST_F(Windows, ZoomInvalidatesAndValidateClearsTheUpdateRegion) {
    Wind::WindowBounds bounds = {30, 40, 230, 140, 22, 12};
    ASSERT_NE(Open(bounds), nullptr);
    HWND hwnd = HwndOf(port);
    Wind::WindowBounds second = {260, 40, 360, 140, 22, 12};
    Graf::GrafPort* other = Wind::OpenWind(0, second, 8, "Other", false, true, true);
    ASSERT_NE(other, nullptr);
    // The pump lets the paint messages of both openings run. Without it the first window could
    // still have an update region, and the later check would prove nothing.
    TestSupport::PumpUntilIdle();
    RECT update;
    ASSERT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
    // Whichever port is current, the zoomed window's own update region grows.
    Host::SetPort(Wind::WindHost(other));
    Host::Rect rect = {};
    Wind::ZoomWind(port, rect, false);
    EXPECT_FALSE(GetUpdateRect(HwndOf(other), &update, FALSE));
    Wind::CloseWind(other);
    ASSERT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
    EXPECT_EQ(update.right, rect.right);
    EXPECT_EQ(update.bottom, rect.bottom);
    Host::SetPort(Wind::WindHost(port));
    Wind::ValidateWind(port);
    EXPECT_FALSE(GetUpdateRect(hwnd, &update, FALSE));
}

// The resize procedure gets the terminal as its single argument, so the count is kept outside it.
// The test sets it to zero before its first resize.
int resizes = 0;

void CountResize(ANSITerm::TermRec*) {
    ++resizes;
}

TEST_F(Windows, ATerminalWindowIsToldOfItsNewSize) {
    Wind::WindowBounds bounds = {30, 40, 230, 140, 22, 12};
    ASSERT_NE(Open(bounds), nullptr);
    // A terminal made by hand, without NewTerminal. The zero fill matters: IsTerminal compares
    // eight bytes, so the four after "ANSI" must be zero.
    ANSITerm::TermRec term = {};
    std::memcpy(term.tag, "ANSI", 4);
    term.hostWindow = Wind::WindHost(port);
    term.grafPort = port;
    term.resizeProc = CountResize;
    Host::WindowRecord* window = Wind::WindHost(port);
    const std::uintptr_t record = Host::GetWindowOwnerValue(window);
    // The window now names the terminal as its owner. The old value is put back at the end, before
    // TearDown closes the window and after the last use of the local record.
    Host::SetWindowOwnerValue(window, reinterpret_cast<std::uintptr_t>(&term));
    resizes = 0;

    Wind::WindowBounds wanted = {40, 50, 280, 170, 22, 12};
    Wind::SetWindBounds(port, wanted);
    EXPECT_EQ(resizes, 1);
    // The same rectangle again changes nothing and tells nobody.
    Wind::SetWindBounds(port, wanted);
    EXPECT_EQ(resizes, 1);

    // Maximising lays the terminal out and clears it in its back colour.
    Graf::SetBackRGB(port, Graf::Green);
    Wind::MaximizeWind(port);
    EXPECT_EQ(resizes, 2);
    EXPECT_FALSE(term.needsLayout);
    // ReadPixel gives blue in the low byte and green in the next, so 0x00FF00 is the green back
    // colour.
    EXPECT_EQ(TestSupport::ReadPixel(HwndOf(port), 5, 5), 0x00FF00u);
    Wind::RestoreWindSize(port);
    EXPECT_EQ(resizes, 3);
    Host::SetWindowOwnerValue(window, record);
}

// An empty title is ignored and does not clear the caption.
TEST_F(Windows, AnEmptyTitleLeavesTheOldOne) {
    Wind::WindowBounds bounds = {30, 40, 230, 140, 22, 12};
    ASSERT_NE(Open(bounds), nullptr);
    HWND hwnd = HwndOf(port);
    Wind::SetWindTitle(port, "Renamed");
    EXPECT_EQ(TitleOf(hwnd), "Renamed");
    Wind::SetWindTitle(port, "");
    EXPECT_EQ(TitleOf(hwnd), "Renamed");
}

TEST_F(Windows, EraseWindFillsTheClientAreaWithTheBackColour) {
    Wind::WindowBounds bounds = {30, 40, 230, 140, 22, 12};
    ASSERT_NE(Open(bounds), nullptr);
    Graf::SetBackRGB(port, Graf::Blue);
    Wind::EraseWind(port);
    HWND hwnd = HwndOf(port);
    EXPECT_EQ(TestSupport::ReadPixel(hwnd, 0, 0), 0x0000FFu);
    // (199, 99) is the last pixel of the 200 x 100 client area, so both ends of the fill are
    // checked.
    EXPECT_EQ(TestSupport::ReadPixel(hwnd, 199, 99), 0x0000FFu);
}

} // namespace
