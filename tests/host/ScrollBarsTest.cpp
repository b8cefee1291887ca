// Scroll-bar controls: orientation, range and position, geometry, enabling, the hooks that
// line and page clicks reach, and the redraw of a window's controls.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "host/PortRecord.h"
#include "tests/host/DrawingWindow.h"
#include "tests/host/RingEvents.h"
#include "tests/support/TestSupport.h"

namespace {

using DrawingWindow::White;

// One call of a hook. The control is kept as an HWND so that it can be compared with the handle
// sent in the message, and horizontal records which of the two hooks ran.
struct HookCall {
    HWND control;
    std::int32_t part;
    bool horizontal;
};

// The hooks are plain functions without a context argument, so they report through this shared
// list. SetUp empties it, and so do tests that need a fresh count.
std::vector<HookCall> hookCalls;

void HorizontalHook(Host::WindowHandle control, std::int32_t part) {
    hookCalls.push_back({Host::ToHwnd(control), part, true});
}

void VerticalHook(Host::WindowHandle control, std::int32_t part) {
    hookCalls.push_back({Host::ToHwnd(control), part, false});
}

// Gives each test a window with one vertical and one horizontal bar. The window and its HWND come
// from the base fixture, so the base SetUp has to run before the bars are made.
class ScrollBars : public DrawingWindow::Fixture {
  protected:
    void SetUp() override {
        DrawingWindow::Fixture::SetUp();
        hookCalls.clear();
        // The bars differ just in rectangle, value and range, so the orientation follows from the
        // shape: 16 wide and 134 high gives a vertical bar, 184 wide and 16 high a horizontal one.
        vertical = NewBar({184, 0, 200, 134}, 3, 0, 50);
        horizontal = NewBar({0, 134, 184, 150}, 0, -10, 10);
    }
    void TearDown() override {
        // The hooks outlive a single test, so they are reset here; otherwise a later test that
        // sets none could still reach them.
        Host::InitScrollHooks();
        DrawingWindow::Fixture::TearDown();
    }
    Host::WindowHandle NewBar(const Host::Rect& rect, std::int32_t value, std::int32_t min,
                              std::int32_t max) {
        LengthPrefixedString title;
        Strings::ToLengthPrefixed("", title);
        Host::WindowHandle bar =
            Host::NewScrollBar(window, rect, title, false, value, min, max, 16, 0);
        // This check does not stop the test, since the fatal ASSERT forms cannot be used in a
        // function that returns a value. A failed bar is passed on as null.
        EXPECT_NE(bar, nullptr);
        return bar;
    }
    static RECT InParent(Host::WindowHandle control) {
        RECT r;
        GetWindowRect(Host::ToHwnd(control), &r);
        // GetWindowRect gives screen coordinates. The RECT is passed as two points, its top left
        // and bottom right corners, to turn both into client coordinates of the parent.
        MapWindowPoints(HWND_DESKTOP, GetParent(Host::ToHwnd(control)),
                        reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    Host::WindowHandle vertical = nullptr;
    Host::WindowHandle horizontal = nullptr;
};

TEST_F(ScrollBars, OrientationRangeAndPositionAsMade) {
    struct Case {
        Host::WindowHandle bar;
        bool vertical;
        int min, max, value;
    };
    const Case cases[] = {{vertical, true, 0, 50, 3}, {horizontal, false, -10, 10, 0}};
    for (const Case& c : cases) {
        HWND bar = Host::ToHwnd(c.bar);
        EXPECT_TRUE(IsWindowVisible(bar));
        EXPECT_EQ(GetParent(bar), hwnd);
        // SBS_HORZ is zero, so a horizontal bar can be recognised just by the missing SBS_VERT
        // bit.
        EXPECT_EQ((GetWindowLongPtrA(bar, GWL_STYLE) & SBS_VERT) != 0, c.vertical);
        int low = 0;
        int high = 0;
        GetScrollRange(bar, SB_CTL, &low, &high);
        EXPECT_EQ(low, c.min);
        EXPECT_EQ(high, c.max);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.value);
        EXPECT_EQ(Host::ControlOwnerWindow(c.bar), window);
    }
    LengthPrefixedString title;
    Strings::ToLengthPrefixed("", title);
    // Without an owner window no control is made, and asking for the owner of a null control gives
    // null as well.
    EXPECT_EQ(Host::NewScrollBar(nullptr, {0, 0, 10, 100}, title, true, 0, 0, 1, 16, 0), nullptr);
    EXPECT_EQ(Host::ControlOwnerWindow(nullptr), nullptr);
}

TEST_F(ScrollBars, ValueAndMaximum) {
    // The bar was made with the maximum 50, so the maximum is raised first to bring the value 70
    // into range.
    Host::SetScrollMax(vertical, 80);
    Host::SetScrollValue(vertical, 70);
    int low = 0;
    int high = 0;
    GetScrollRange(Host::ToHwnd(vertical), SB_CTL, &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 80);
    EXPECT_EQ(GetScrollPos(Host::ToHwnd(vertical), SB_CTL), 70);
    Host::SetScrollMax(horizontal, 5); // keeps the minimum -10
    GetScrollRange(Host::ToHwnd(horizontal), SB_CTL, &low, &high);
    EXPECT_EQ(low, -10);
    EXPECT_EQ(high, 5);
}

TEST_F(ScrollBars, MovingKeepsTheSizeAndSizingThePosition) {
    Host::MoveControl(vertical, 150, 10);
    RECT r = InParent(vertical);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 10);
    // The size still comes from the rectangle in SetUp: 200 - 184 = 16 wide and 134 high.
    EXPECT_EQ(r.right - r.left, 16);
    EXPECT_EQ(r.bottom - r.top, 134);
    Host::SizeControl(vertical, 20, 60);
    r = InParent(vertical);
    EXPECT_EQ(r.left, 150);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right - r.left, 20);
    EXPECT_EQ(r.bottom - r.top, 60);
}

TEST_F(ScrollBars, EnablingByHilite) {
    struct Step {
        std::int32_t hilite;
        bool enabled;
    };
    // The steps build on each other. 255 disables and 0 enables, while 1 and 254 leave the state
    // as it was, which is why 1 is expected to be disabled after 255 but enabled after 0.
    const Step steps[] = {{255, false}, {1, false}, {0, true}, {1, true}, {254, true}};
    HWND bar = Host::ToHwnd(vertical);
    ASSERT_TRUE(IsWindowEnabled(bar));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.hilite);
        Host::EnableControl(vertical, s.hilite);
        EXPECT_EQ(IsWindowEnabled(bar) != 0, s.enabled);
    }
}

// Enabling, disabling and a new range of a disabled or empty bar are made with the control's
// redrawing off: it must come back visible, with its state, and showing it at once.
TEST_F(ScrollBars, EnablingAndTheRangeOfADisabledBarShowAtOnce) {
    struct Step {
        const char* what;
        std::int32_t hilite; // -1: set the maximum instead
        std::int32_t max;
        bool enabled;
    };
    // The order matters, as each step starts from the state the last one left. The new range of 80
    // must not enable the disabled bar, and the empty range from 0 to 0 must not disable the
    // enabled one.
    const Step steps[] = {
        {"disabled", 255, 0, false},     {"a range while disabled", -1, 80, false},
        {"enabled", 0, 0, true},         {"an empty range", -1, 0, true},
        {"a range again", -1, 30, true}, {"disabled again", 255, 0, false},
    };
    HWND bar = Host::ToHwnd(vertical);
    Host::SetScrollValue(vertical, 20);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.hilite < 0) {
            Host::SetScrollMax(vertical, s.max);
            int low = 0;
            int high = 0;
            GetScrollRange(bar, SB_CTL, &low, &high);
            EXPECT_EQ(high, s.max);
        } else {
            Host::EnableControl(vertical, s.hilite);
        }
        EXPECT_EQ(IsWindowEnabled(bar) != 0, s.enabled);
        EXPECT_TRUE(IsWindowVisible(bar));
        // No update region may be pending, so the new look cannot be waiting for a later paint
        // message.
        EXPECT_FALSE(GetUpdateRect(bar, nullptr, FALSE));
        // The picture is taken before the forced redraw and compared with one taken after it.
        // Equal pixels mean the bar already showed its current state; with both captures after the
        // redraw, a stale bar would go unnoticed.
        const std::vector<std::uint32_t> shown = TestSupport::CaptureClient(bar).pixels;
        RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_TRUE(shown == TestSupport::CaptureClient(bar).pixels);
    }
}

TEST_F(ScrollBars, TitlesOfControls) {
    LengthPrefixedString title;
    Strings::ToLengthPrefixed("Bar", title);
    Host::SetControlTitle(vertical, title);
    LengthPrefixedString back;
    // The title is read back through the window function, so a control's handle must also work
    // where a window's is expected.
    Host::GetWindowTitle(vertical, back);
    char text[256];
    Strings::FromLengthPrefixed(back, text);
    EXPECT_STREQ(text, "Bar");
}

// Line and page clicks as Windows sends them to the control's parent reach the hooks with
// part 20 to 23 and post no event; other codes and clicks without hooks do not call them.
TEST_F(ScrollBars, LineAndPageClicksReachTheHooks) {
    Host::SetScrollHooks(HorizontalHook, VerticalHook);
    struct Case {
        UINT message;
        WORD code;
        Host::WindowHandle bar;
    };
    const Case cases[] = {
        {WM_VSCROLL, SB_LINEUP, vertical},     {WM_VSCROLL, SB_LINEDOWN, vertical},
        {WM_VSCROLL, SB_PAGEUP, vertical},     {WM_VSCROLL, SB_PAGEDOWN, vertical},
        {WM_HSCROLL, SB_LINELEFT, horizontal}, {WM_HSCROLL, SB_LINERIGHT, horizontal},
        {WM_HSCROLL, SB_PAGELEFT, horizontal}, {WM_HSCROLL, SB_PAGERIGHT, horizontal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        hookCalls.clear();
        // Empties the ring, so that the events read after the message can only have been posted
        // since.
        TakeAll();
        // SendMessage returns after the window has handled the message, so the hook's call can be
        // checked at once. The control's handle travels in lParam, as with a real scroll-bar
        // control.
        SendMessageA(hwnd, c.message, MAKEWPARAM(c.code, 0),
                     reinterpret_cast<LPARAM>(Host::ToHwnd(c.bar)));
        ASSERT_EQ(hookCalls.size(), 1u);
        EXPECT_EQ(hookCalls[0].control, Host::ToHwnd(c.bar));
        // The line and page codes run from 0 to 3 in both directions, so SB_LINEUP gives part 20
        // and SB_PAGERIGHT gives 23.
        EXPECT_EQ(hookCalls[0].part, 20 + c.code);
        EXPECT_EQ(hookCalls[0].horizontal, c.message == WM_HSCROLL);
        for (const Host::HostEventRecord& e : TakeAll()) {
            EXPECT_NE(e.subCode, c.message == WM_HSCROLL ? Host::SubCodeHorizontalScroll
                                                         : Host::SubCodeVerticalScroll);
        }
    }
    hookCalls.clear();
    // The hooks are still set here, so the empty list shows that a thumb position is not passed to
    // them.
    SendMessageA(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7),
                 reinterpret_cast<LPARAM>(Host::ToHwnd(vertical)));
    EXPECT_TRUE(hookCalls.empty());
    // After the reset the same kind of line click that reached the hook above must leave the list
    // empty.
    Host::InitScrollHooks();
    SendMessageA(hwnd, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0),
                 reinterpret_cast<LPARAM>(Host::ToHwnd(vertical)));
    EXPECT_TRUE(hookCalls.empty());
}

TEST_F(ScrollBars, RedrawingDrawsTheLineLeftOfAHorizontalBar) {
    // Moving the left edge to 40 and narrowing the bar to 144 keeps its right edge at 184 and
    // opens a gap from x = 0 to 39. The white paint comes afterwards, so that any colour in the
    // gap stems from RedrawControls.
    Host::MoveControl(horizontal, 40, 134);
    Host::SizeControl(horizontal, 144, 16);
    PaintWhite();
    Host::SetForeColorIndex(3);
    Host::RedrawControls(window);
    // The line must fill the whole gap at the bar's top edge, y = 134. The white pixels checked
    // above and below it show that it is one pixel thick.
    for (int x = 0; x < 40; ++x) {
        ASSERT_EQ(Pixel(x, 134), 0xFF0000u) << x;
    }
    EXPECT_EQ(Pixel(20, 133), White);
    EXPECT_EQ(Pixel(20, 135), White);
    // A null window must be accepted; the test passes here if the call simply returns.
    Host::RedrawControls(nullptr);
}

} // namespace
