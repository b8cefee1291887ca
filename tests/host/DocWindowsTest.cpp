// Document windows: the front window through creation, hiding, minimising, disposing and
// selecting; host-made geometry; zooming; titles; update regions; placing the frame.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "host/PortRecord.h"
#include "runtime/Strings.h"
#include "tests/host/DrawingWindow.h"
#include "tests/host/RingEvents.h"
#include "tests/support/TestSupport.h"

namespace {

using DrawingWindow::HwndOf;
using DrawingWindow::NewWindow;
using Host::WindowRecord;
using TestSupport::PumpUntilIdle;

// Window events of one sub-code for one window, after the pending messages are dispatched.
int CountWindowEvents(const std::vector<Host::HostEventRecord>& events, WindowRecord* window,
                      std::int32_t subCode) {
    int n = 0;
    for (const Host::HostEventRecord& e : events) {
        // The window is matched by address and its record is not read.
        if (e.what == Host::EventKindWindow && e.window == window && e.subCode == subCode) {
            ++n;
        }
    }
    return n;
}

// The events after the pending messages are dispatched, null events left out.
std::vector<Host::HostEventRecord> Pumped() {
    // Dispatching comes first, so that events the window procedures post while handling messages
    // are already in the list when it is taken.
    PumpUntilIdle();
    std::vector<Host::HostEventRecord> kept;
    for (const Host::HostEventRecord& e : TakeAll()) {
        // With null events gone, an empty result means that nothing happened, which several tests
        // assert directly.
        if (e.what != Host::EventKindNull) {
            kept.push_back(e);
        }
    }
    return kept;
}

// Where a window's client area lies in the frame's client area, and its size.
struct ClientPlace {
    LONG x;
    LONG y;
    LONG width;
    LONG height;
};

// The numbers compare directly with the rectangle given to Make: {40, 30, 240, 180} gives x 40, y
// 30, width 200, height 150.
ClientPlace PlaceOf(const WindowRecord* w) {
    POINT origin = {0, 0};
    // The client origin (0, 0) is mapped into the frame's client coordinates, so captions and
    // borders do not enter into the result.
    MapWindowPoints(HwndOf(w), TestSupport::Frame(), &origin, 1);
    RECT client;
    GetClientRect(HwndOf(w), &client);
    // GetClientRect sets left and top to 0, so right and bottom are the width and height.
    return {origin.x, origin.y, client.right, client.bottom};
}

// Windows made in a test and disposed at its end, whatever it left in front.
class DocWindows : public testing::Test {
  protected:
    // A null behind puts the window at the bottom, InFront at the top. EXPECT_NE lets the test run
    // on after a failed creation, and the null then goes on the list too.
    WindowRecord* Make(const Host::Rect& rect, WindowRecord* behind = Host::InFront,
                       bool visible = true) {
        WindowRecord* w = NewWindow(rect, behind, visible);
        EXPECT_NE(w, nullptr);
        made.push_back(w);
        return w;
    }
    // A test that disposes a window itself must do it here. The window leaves the list first, so
    // TearDown does not dispose it a second time.
    void Dispose(WindowRecord* w) {
        std::erase(made, w);
        Host::DisposeWindow(w);
    }
    // Events left by earlier tests are dropped, or they would be counted in this one.
    void SetUp() override { TakeAll(); }
    // Also called between the cases of one test: a window is disposed only once.
    void TearDown() override {
        for (WindowRecord* w : made) {
            Host::DisposeWindow(w);
        }
        // Clearing the list is what makes a second call harmless: after a test that called
        // TearDown in its loop, the framework's own call finds no windows.
        made.clear();
        // The disposals cause messages and events of their own; they are used up here so that the
        // next case starts from nothing.
        Pumped();
    }
    std::vector<WindowRecord*> made;
};

// The position decides, not the visible argument: false is passed with InFront, and the window
// must still be shown and become the front one. GW_HWNDPREV is the sibling directly above.
TEST_F(DocWindows, AnInvisibleWindowMadeInFrontIsShownAndSelected) {
    WindowRecord* back = Make({10, 10, 110, 90});
    WindowRecord* w = Make({30, 30, 130, 110}, Host::InFront, false);
    EXPECT_TRUE(IsWindowVisible(HwndOf(w)));
    EXPECT_EQ(Host::GetFrontWindow(), w);
    EXPECT_EQ(GetWindow(HwndOf(back), GW_HWNDPREV), HwndOf(w));
}

// The middle window is made last but placed directly behind the front one, so the order from the
// top must be front, middle, bottom. Showing it later must change neither that order nor the front
// window.
TEST_F(DocWindows, WindowsMadeBehindKeepTheFrontWindow) {
    WindowRecord* front = Make({10, 10, 110, 90});
    WindowRecord* bottom = Make({20, 20, 120, 100}, nullptr);
    WindowRecord* middle = Make({30, 30, 130, 110}, front, false);
    EXPECT_EQ(Host::GetFrontWindow(), front);
    EXPECT_FALSE(IsWindowVisible(HwndOf(middle)));
    EXPECT_EQ(GetWindow(HwndOf(front), GW_HWNDNEXT), HwndOf(middle));
    EXPECT_EQ(GetWindow(HwndOf(middle), GW_HWNDNEXT), HwndOf(bottom));
    Host::ShowWindowBehind(middle);
    EXPECT_TRUE(IsWindowVisible(HwndOf(middle)));
    EXPECT_EQ(Host::GetFrontWindow(), front);
    EXPECT_EQ(GetWindow(HwndOf(front), GW_HWNDNEXT), HwndOf(middle));
}

// The rectangle describes the client area in the frame's coordinates, not the outer window: 240 -
// 40 = 200 wide and 180 - 30 = 150 high. The port rectangle carries the same size as its right and
// bottom.
TEST_F(DocWindows, TheClientAreaIsTheRectangleGiven) {
    WindowRecord* w = Make({40, 30, 240, 180});
    ClientPlace place = PlaceOf(w);
    EXPECT_EQ(place.x, 40);
    EXPECT_EQ(place.y, 30);
    EXPECT_EQ(place.width, 200);
    EXPECT_EQ(place.height, 150);
    EXPECT_EQ(w->portRect.right, 200);
    EXPECT_EQ(w->portRect.bottom, 150);
}

enum class Leave { Hide, Minimize, Dispose, SendBehind, Close };

struct LeaveCase {
    const char* name;
    Leave how;
    bool another; // a second visible window below the front one
};

// In the rows with false the hidden window is the only other one left, so no front window may
// remain.
const LeaveCase LeaveCases[] = {
    {"hide", Leave::Hide, true},
    {"hide the only one", Leave::Hide, false},
    {"minimise", Leave::Minimize, true},
    {"minimise the only one", Leave::Minimize, false},
    {"dispose", Leave::Dispose, true},
    {"dispose the only one", Leave::Dispose, false},
    {"send behind", Leave::SendBehind, true},
    {"close", Leave::Close, true},
};

// The expected front window is below, which is null in the rows without a second visible window;
// one comparison therefore covers both outcomes.
TEST_F(DocWindows, LeavingTheFrontSelectsTheNextVisibleWindow) {
    for (const LeaveCase& c : LeaveCases) {
        SCOPED_TRACE(c.name);
        WindowRecord* below = c.another ? Make({10, 10, 110, 90}) : nullptr;
        WindowRecord* hidden = Make({15, 15, 115, 95}, Host::InFront);
        Host::HideWindow(hidden); // invisible windows are passed over
        WindowRecord* front = Make({20, 20, 120, 100});
        // ASSERT leaves the whole test at the first bad case. The windows of that case are still
        // on the list, and the framework's TearDown disposes them.
        ASSERT_EQ(Host::GetFrontWindow(), front);
        switch (c.how) {
        case Leave::Hide:
            Host::HideWindow(front);
            EXPECT_FALSE(IsWindowVisible(HwndOf(front)));
            break;
        case Leave::Minimize:
            Host::MinimizeWindow(front);
            EXPECT_TRUE(IsIconic(HwndOf(front)));
            break;
        case Leave::Dispose:
            Dispose(front);
            break;
        case Leave::Close:
            // Taken off the list before closing, as Dispose does, so that TearDown leaves this
            // window alone.
            std::erase(made, front);
            Host::CloseDocWindow(front);
            break;
        case Leave::SendBehind:
            Host::SendWindowBehind(front, nullptr);
            // A null second argument means the very bottom; GW_HWNDLAST gives the lowest sibling,
            // which must be the window itself.
            EXPECT_EQ(GetWindow(HwndOf(front), GW_HWNDLAST), HwndOf(front));
            break;
        }
        EXPECT_EQ(Host::GetFrontWindow(), below);
        if (below != nullptr) {
            // The host's idea of the front window has to agree with Windows: the new front window
            // must be the frame's topmost child and hold the keyboard focus.
            EXPECT_EQ(GetWindow(TestSupport::Frame(), GW_CHILD), HwndOf(below));
            EXPECT_EQ(GetFocus(), HwndOf(below));
        }
        // Each case needs an empty frame, since a window left from the last one could be selected
        // in place of below.
        TearDown();
    }
}

// Neither hiding a window further down nor moving it while hidden may touch the selection.
// SendWindowBehind still reorders the hidden window, placing it directly below the one named.
TEST_F(DocWindows, HidingAWindowBehindKeepsTheFrontWindow) {
    WindowRecord* back = Make({10, 10, 110, 90});
    WindowRecord* front = Make({20, 20, 120, 100});
    Host::HideWindow(back);
    EXPECT_EQ(Host::GetFrontWindow(), front);
    Host::SendWindowBehind(back, front);
    EXPECT_EQ(Host::GetFrontWindow(), front);
    EXPECT_EQ(GetWindow(HwndOf(front), GW_HWNDNEXT), HwndOf(back));
}

TEST_F(DocWindows, DisposingTheCurrentPortLeavesIt) {
    WindowRecord* w = Make({10, 10, 110, 90});
    Host::SetPort(w);
    Dispose(w);
    // The variable starts as the disposed window's address, so the null found afterwards must have
    // been written by GetPort. The address is compared but not followed.
    Host::PortRecord* current = w;
    Host::GetPort(current);
    EXPECT_EQ(current, nullptr);
    EXPECT_EQ(Host::GetFrontWindow(), nullptr);
}

// The old front window is restored first and reports that one resize; the selected window
// reports no move or resize.
TEST_F(DocWindows, SelectingRestoresAMaximisedFrontWindowFirst) {
    // Made first and at the bottom, so the window made next in front is the one that gets zoomed.
    WindowRecord* other = Make({10, 10, 110, 90}, nullptr);
    WindowRecord* front = Make({20, 20, 120, 100});
    // The argument 1 maximises and 2 restores, as ZoomAndRestore shows.
    Host::ZoomWindow(front, 1);
    ASSERT_TRUE(IsZoomed(HwndOf(front)));
    // The events of creating and maximising are dropped here; what is counted below comes from
    // SelectWindow alone.
    Pumped();
    Host::SelectWindow(other);
    std::vector<Host::HostEventRecord> events = Pumped();
    EXPECT_FALSE(IsZoomed(HwndOf(front)));
    EXPECT_EQ(Host::GetFrontWindow(), other);
    EXPECT_EQ(CountWindowEvents(events, front, Host::SubCodeResized), 1);
    EXPECT_EQ(CountWindowEvents(events, other, Host::SubCodeResized), 0);
    EXPECT_EQ(CountWindowEvents(events, other, Host::SubCodeMoved), 0);
    EXPECT_EQ(GetWindow(TestSupport::Frame(), GW_CHILD), HwndOf(other));
}

// The creation events are taken first, so the empty list at the end proves that neither call
// posted anything, not even a select event for the window already in front.
TEST_F(DocWindows, SelectingNilOrTheFrontWindowDoesNothing) {
    WindowRecord* w = Make({10, 10, 110, 90});
    Pumped();
    Host::SelectWindow(nullptr);
    Host::SelectWindow(w);
    EXPECT_EQ(Host::GetFrontWindow(), w);
    EXPECT_TRUE(Pumped().empty());
}

TEST_F(DocWindows, HostMadeMovesAndSizesPostNoEventsButAUsersDo) {
    WindowRecord* w = Make({10, 10, 110, 90});
    Pumped();
    // Both calls work on the client area: the move sets its origin in the frame, the size its
    // width and height, as the four place checks confirm.
    Host::MoveWindowTo(w, 50, 40, false);
    Host::SizeWindowClient(w, 150, 120, true);
    std::vector<Host::HostEventRecord> events = Pumped();
    EXPECT_EQ(CountWindowEvents(events, w, Host::SubCodeMoved), 0);
    EXPECT_EQ(CountWindowEvents(events, w, Host::SubCodeResized), 0);
    ClientPlace place = PlaceOf(w);
    EXPECT_EQ(place.x, 50);
    EXPECT_EQ(place.y, 40);
    EXPECT_EQ(place.width, 150);
    EXPECT_EQ(place.height, 120);

    // Calling Windows directly stands in for a user's drag, since it goes round the host's own
    // functions. Position and size both change in this one call, so one event of each kind is due.
    // The 200 x 160 is the outer size here, borders included.
    SetWindowPos(HwndOf(w), nullptr, 70, 60, 200, 160, SWP_NOZORDER | SWP_NOACTIVATE);
    events = Pumped();
    EXPECT_EQ(CountWindowEvents(events, w, Host::SubCodeMoved), 1);
    EXPECT_EQ(CountWindowEvents(events, w, Host::SubCodeResized), 1);
}

// A click on a window behind selects it, except on its minimise box: selected, the window
// would come back from its icon at once.
TEST_F(DocWindows, AClickOnTheMinimiseBoxOfAWindowBehindDoesNotSelectIt) {
    // The hit code is the part of the window under the mouse, and selections is the number of
    // select events expected for the window behind.
    struct Case {
        const char* name;
        WORD hit;
        int selections;
    };
    const Case cases[] = {
        {"caption", HTCAPTION, 1}, {"client", HTCLIENT, 1}, {"minimise box", HTMINBUTTON, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowRecord* back = Make({10, 10, 110, 90});
        // The second window covers the first one's place in front, so back is really behind when
        // it is clicked.
        Make({30, 30, 130, 110});
        Pumped();
        // WM_MOUSEACTIVATE is sent straight to the window procedure, with no real mouse. Its
        // lParam holds the hit code in the low word and the mouse message in the high word.
        SendMessageA(HwndOf(back), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(TestSupport::Frame()),
                     MAKELPARAM(c.hit, WM_LBUTTONDOWN));
        // The procedure's answer is judged by the select event it posts, not by a change of the
        // front window.
        EXPECT_EQ(CountWindowEvents(Pumped(), back, Host::SubCodeSelectWindow), c.selections);
        TearDown();
    }
}

// Moving and sizing a nil window once crashed.
TEST_F(DocWindows, EveryWindowOperationIgnoresANilWindow) {
    // This window is the witness: after all the calls with null it must still be in front, at the
    // same place and size, and without a single event.
    WindowRecord* w = Make({10, 10, 110, 90});
    Pumped();
    const ClientPlace before = PlaceOf(w);
    LengthPrefixedString title;
    Strings::ToLengthPrefixed("Nil", title);
    Host::MoveWindowTo(nullptr, 50, 40, false);
    Host::SizeWindowClient(nullptr, 150, 120, true);
    Host::HideWindow(nullptr);
    Host::MinimizeWindow(nullptr);
    Host::ShowWindowBehind(nullptr);
    // Here the window to be moved is null but the one to go behind is real, so the second argument
    // alone must not set anything going.
    Host::SendWindowBehind(nullptr, w);
    Host::ZoomWindow(nullptr, 1);
    Host::SetWindowTitle(nullptr, title);
    Host::SetWindowOwnerValue(nullptr, 7);
    // Reading a null window's value gives 0, not the 7 just passed to the setter.
    EXPECT_EQ(Host::GetWindowOwnerValue(nullptr), 0u);
    Host::DisposeWindow(nullptr);
    EXPECT_EQ(Host::GetFrontWindow(), w);
    const ClientPlace after = PlaceOf(w);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    EXPECT_TRUE(Pumped().empty());
}

// Zooming also selects: the window is made at the bottom, yet it is in front after the first zoom.
// Restoring brings back the client size from before, 220 - 20 = 200 by 170 - 20 = 150.
TEST_F(DocWindows, ZoomAndRestore) {
    WindowRecord* back = Make({10, 10, 110, 90});
    WindowRecord* w = Make({20, 20, 220, 170}, nullptr);
    Pumped();
    Host::ZoomWindow(w, 1);
    EXPECT_TRUE(IsZoomed(HwndOf(w)));
    EXPECT_EQ(Host::GetFrontWindow(), w);
    Host::ZoomWindow(w, 2);

    EXPECT_FALSE(IsZoomed(HwndOf(w)));
    ClientPlace place = PlaceOf(w);
    EXPECT_EQ(place.width, 200);
    EXPECT_EQ(place.height, 150);
    // The list covers both zooms, since nothing was taken between them. Zooming counts as a
    // host-made change, so neither window reports a resize.
    std::vector<Host::HostEventRecord> events = Pumped();
    EXPECT_EQ(CountWindowEvents(events, w, Host::SubCodeResized), 0);
    EXPECT_EQ(CountWindowEvents(events, back, Host::SubCodeResized), 0);
}

TEST_F(DocWindows, AMinimisedFrontWindowIsRestoredWithAResizeEvent) {
    // No window exists yet in this test, so the call has to cope with a null front window.
    Host::RestoreFrontIfIconic(); // no front window: nothing
    WindowRecord* w = Make({20, 20, 220, 170});
    Pumped();
    Host::RestoreFrontIfIconic(); // not minimised: nothing
    EXPECT_EQ(CountWindowEvents(Pumped(), w, Host::SubCodeResized), 0);
    // This goes round MinimizeWindow, which would select the next window. The iconic window
    // therefore stays the front one, the state that RestoreFrontIfIconic deals with.
    ShowWindow(HwndOf(w), SW_SHOWMINNOACTIVE); // as the user's minimise box does
    Pumped();
    ASSERT_TRUE(IsIconic(HwndOf(w)));
    ASSERT_EQ(Host::GetFrontWindow(), w);
    Host::RestoreFrontIfIconic();
    EXPECT_FALSE(IsIconic(HwndOf(w)));
    // The flag must be down again once the restore is over.
    EXPECT_FALSE(Host::HostMoveFlag);
    // Unlike a zoom, this restore does report its resize, exactly once.
    EXPECT_EQ(CountWindowEvents(Pumped(), w, Host::SubCodeResized), 1);
}

TEST_F(DocWindows, TitlesRoundTripUpTo255Characters) {
    WindowRecord* w = Make({20, 20, 120, 100});
    // The lengths are the empty title, the shortest, an ordinary one and the longest that a
    // one-byte length can hold.
    for (std::size_t length : {0u, 1u, 40u, 255u}) {
        SCOPED_TRACE(length);
        std::string text(length, 'x');
        // Different first and last letters show a title shifted or cut at either end. With a
        // single character both would fall on the same place, so it stays 'x'.
        if (length > 1) {
            text[0] = 'A';
            text[length - 1] = 'Z';
        }
        LengthPrefixedString title;
        // The length is passed along with the text, so the empty string is an ordinary case here.
        Strings::ToLengthPrefixed({text.c_str(), static_cast<std::int32_t>(text.size())}, title);
        Host::SetWindowTitle(w, title);
        // The buffer is larger than the longest title and its terminator, 256 bytes, so a cut seen
        // here cannot come from GetWindowTextA.
        char shown[300] = "";
        GetWindowTextA(HwndOf(w), shown, sizeof shown);
        EXPECT_EQ(std::string(shown), text);
        LengthPrefixedString back;
        Host::GetWindowTitle(Host::WindowHandleOf(w), back);
        // 255 characters and the terminating zero fill this exactly.
        char read[256];
        Strings::FromLengthPrefixed(back, read);
        EXPECT_EQ(std::string(read), text);
    }
    // A longer text set by Windows comes back cut to 255 characters.
    std::string longer(300, 'y');
    // SetWindowTextA goes round the host's string type and its limit, so the window really holds
    // 300 characters and the cut has to happen in GetWindowTitle.
    SetWindowTextA(HwndOf(w), longer.c_str());
    LengthPrefixedString back;
    Host::GetWindowTitle(Host::WindowHandleOf(w), back);
    char read[256];
    Strings::FromLengthPrefixed(back, read);
    EXPECT_EQ(std::string(read), std::string(255, 'y'));
}

TEST_F(DocWindows, UpdateRegionsOfTheCurrentPort) {
    WindowRecord* w = Make({20, 20, 220, 170});
    // The paint that follows creation is served first; otherwise the whole client area could still
    // be waiting and hide the rectangles tested here.
    Pumped();
    Host::SetPort(w);
    RECT update;
    Host::InvalidatePortRect({10, 10, 50, 40});
    // FALSE asks for no erasing, so the query itself leaves the update region as it is and can be
    // repeated.
    ASSERT_TRUE(GetUpdateRect(HwndOf(w), &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.bottom, 40);
    // Columns 10 to 30 are taken out of 10 to 50 over the full height of the region, so what
    // remains is a rectangle again and starts at 30.
    Host::ValidatePortRect({10, 10, 30, 40});
    ASSERT_TRUE(GetUpdateRect(HwndOf(w), &update, FALSE));
    EXPECT_EQ(update.left, 30);
    // This is the whole 200 x 150 client area, so nothing may be left to update.
    Host::ValidatePortRect({0, 0, 200, 150});
    EXPECT_FALSE(GetUpdateRect(HwndOf(w), &update, FALSE));
    Host::SetPort(nullptr);
    Host::InvalidatePortRect({10, 10, 50, 40}); // no current port: nothing
    EXPECT_FALSE(GetUpdateRect(HwndOf(w), &update, FALSE));
}

// The drawing procedure takes no argument and returns nothing, so it reports its call through this
// variable. The test clears it before use.
bool heldDrawn = false;
void DrawHeldForTest() {
    heldDrawn = true;
}
// There is nothing to release in this test, but HoldDrawing is given a drop procedure beside the
// drawing one.
void DropHeldForTest() {}

// A paint dispatched by a loop that is not the program's own (a file dialog's modal wait)
// draws what the window holds before it returns.
TEST_F(DocWindows, APaintDrawsWhatTheWindowHolds) {
    WindowRecord* w = Make({20, 20, 220, 170});
    Pumped();
    heldDrawn = false;
    Host::HoldDrawing(w, DrawHeldForTest, DropHeldForTest);
    InvalidateRect(HwndOf(w), nullptr, FALSE);
    // UpdateWindow sends WM_PAINT straight to the window procedure while an update region exists,
    // so no message loop of the program takes part. By the time it returns, the held drawing must
    // be done.
    UpdateWindow(HwndOf(w));
    EXPECT_TRUE(heldDrawn);
    // What is held is dropped before TearDown disposes the window.
    Host::DropPending(w);
}

TEST_F(DocWindows, OwnerValuesArePointerSized) {
    WindowRecord* w = Make({20, 20, 120, 100});
    // The value needs every byte of a pointer. Kept in 32 bits, the 64-bit one would lose its
    // upper half 0x12345678; widened again from a signed 32-bit value, its lower half would come
    // back as 0xFFFFFFFF9ABCDEF0.
    const std::uintptr_t value = sizeof(std::uintptr_t) == 8
                                     ? static_cast<std::uintptr_t>(0x123456789ABCDEF0ull)
                                     : static_cast<std::uintptr_t>(0x9ABCDEF0u);
    Host::SetWindowOwnerValue(w, value);
    EXPECT_EQ(Host::GetWindowOwnerValue(w), value);
}

// The frame at a rectangle: a proper one as given, any other the screen inset by fortieths.
class FramePlacement : public testing::Test {
  protected:
    void SetUp() override {
        // The frame is shared with the other tests, so its place and state are noted here and put
        // back in TearDown.
        GetWindowRect(TestSupport::Frame(), &saved);
        wasMaximized = IsZoomed(TestSupport::Frame()) != 0;
    }
    void TearDown() override {
        // The order matters: the frame is made normal first, so that the saved rectangle is
        // applied to an ordinary window, and the maximised state comes last, on top of it.
        Host::SetFrameMaximized(false);
        Host::SetFrameRect({saved.left, saved.top, saved.right, saved.bottom});
        if (wasMaximized) {
            Host::SetFrameMaximized(true);
        }
        PumpUntilIdle();
        TakeAll();
    }
    RECT saved = {};
    bool wasMaximized = false;
};

TEST_F(FramePlacement, SetFrameRect) {
    const std::int32_t w = GetSystemMetrics(SM_CXSCREEN);
    const std::int32_t h = GetSystemMetrics(SM_CYSCREEN);
    // The divisions drop the remainder. The height gives up three fortieths, one above and two
    // below, while the width gives up one on each side.
    const Host::Rect inset = {w / 40, h / 40, w - w / 40, h / 40 + h - 3 * (h / 40)};
    struct Case {
        const char* name;
        Host::Rect given;
        Host::Rect placed;
    };
    // No width means left equals right, and inverted means left lies beyond right; both count as
    // improper although their heights are good.
    const Case cases[] = {
        {"proper", {30, 40, 630, 520}, {30, 40, 630, 520}},
        {"empty", {0, 0, 0, 0}, inset},
        {"no width", {100, 100, 100, 400}, inset},
        {"inverted", {300, 300, 100, 400}, inset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host::SetFrameRect(c.given);
        Host::Rect got;
        Host::GetFrameRect(got);
        EXPECT_EQ(got.left, c.placed.left);
        EXPECT_EQ(got.top, c.placed.top);
        EXPECT_EQ(got.right, c.placed.right);
        EXPECT_EQ(got.bottom, c.placed.bottom);
        // ScreenRect follows the frame at each placement and holds its outer size, not its
        // position: the proper case gives 630 - 30 = 600 and 520 - 40 = 480.
        EXPECT_EQ(Host::ScreenRect.right, c.placed.right - c.placed.left);
        EXPECT_EQ(Host::ScreenRect.bottom, c.placed.bottom - c.placed.top);
    }
    // A 1024 x 768 screen, worked through: (25, 19), 974 x 711.
    if (w == 1024 && h == 768) {
        Host::SetFrameRect({0, 0, 0, 0});
        Host::Rect got;
        Host::GetFrameRect(got);
        // Written as plain numbers, these do not depend on the formula above: 1024 / 40 gives 25
        // and 768 / 40 gives 19, so the width is 1024 - 2 * 25 and the height 768 - 3 * 19.
        EXPECT_EQ(got.left, 25);
        EXPECT_EQ(got.top, 19);
        EXPECT_EQ(got.right - got.left, 974);
        EXPECT_EQ(got.bottom - got.top, 711);
    }
}

// A rectangle on a monitor no longer there comes back whole onto the nearest one.
TEST_F(FramePlacement, ARectangleOnNoMonitorIsBroughtOntoTheNearest) {
    const std::int32_t w = GetSystemMetrics(SM_CXSCREEN);
    const std::int32_t h = GetSystemMetrics(SM_CYSCREEN);
    // Both rectangles are 600 x 480 and lie wholly outside the primary screen, one past its right
    // edge, the other past its left and bottom edges.
    const struct {
        const char* name;
        Host::Rect given;
    } cases[] = {{"right of the screen", {w + 200, 40, w + 800, 520}},
                 {"below and left", {-3000, h + 500, -2400, h + 980}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Host::SetFrameRect(c.given);
        Host::Rect got;
        Host::GetFrameRect(got);
        // The bounds are those of the primary screen, so it has to be the nearest monitor and at
        // least 600 x 480. Together with the size checks they show that the rectangle was moved,
        // not shrunk.
        EXPECT_GE(got.left, 0);
        EXPECT_GE(got.top, 0);
        EXPECT_LE(got.right, w);
        EXPECT_LE(got.bottom, h);
        EXPECT_EQ(got.right - got.left, 600);
        EXPECT_EQ(got.bottom - got.top, 480);
    }
}

// Maximised, the frame's placement is still its normal rectangle, with the state beside it.
TEST_F(FramePlacement, ThePlacementOfAMaximisedFrameIsItsNormalRectangle) {
    Host::SetFrameRect({30, 40, 630, 520});
    Host::SetFrameMaximized(true);
    Host::Rect normal;
    // Each call must write the state: it starts false before the call that expects true, and still
    // holds true before the one that expects false.
    bool maximized = false;
    Host::GetFramePlacement(normal, maximized);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(normal.left, 30);
    EXPECT_EQ(normal.top, 40);
    EXPECT_EQ(normal.right, 630);
    EXPECT_EQ(normal.bottom, 520);
    Host::SetFrameMaximized(false);
    Host::GetFramePlacement(normal, maximized);
    EXPECT_FALSE(maximized);
    EXPECT_EQ(normal.right, 630);
}

TEST_F(FramePlacement, MaximisedAndBack) {
    Host::SetFrameRect({30, 40, 630, 520});
    Host::SetFrameMaximized(true);
    EXPECT_TRUE(IsZoomed(TestSupport::Frame()));
    RECT r;
    GetWindowRect(TestSupport::Frame(), &r);
    // While maximised, ScreenRect takes the width of the enlarged frame; afterwards it goes back
    // to 630 - 30 = 600.
    EXPECT_EQ(Host::ScreenRect.right, r.right - r.left);
    Host::SetFrameMaximized(false);
    EXPECT_FALSE(IsZoomed(TestSupport::Frame()));
    Host::Rect got;
    Host::GetFrameRect(got);
    EXPECT_EQ(got.left, 30);
    EXPECT_EQ(got.right, 630);
    EXPECT_EQ(Host::ScreenRect.right, 600);
}

} // namespace
