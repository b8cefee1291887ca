// Cursor kinds and their host shapes, frame timings on a fake clock, the mouse in world
// coordinates.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <vector>

#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "host/HostSystem.h"
#include "host/PortRecord.h"
#include "runtime/Clock.h"
#include "tests/support/TestSupport.h"
#include "tests/toolkit/GrafWindow.h"
#include "toolkit/Cursor.h"
#include "toolkit/Graf.h"
#include "toolkit/OffscreenWindows.h"
#include "toolkit/TerminalInput.h"

namespace {

// The clock runs on a tick count that only the test moves.
class CursorClock : public testing::Test {
  protected:
    // Static because Host::ReadTicks takes a plain function, which has no fixture object to read
    // from. The value outlives a test, so SetUp seeds it again.
    static inline std::uint32_t ticks = 0;
    static std::uint32_t FakeTicks() { return ticks; }

    // The real tick source has to be read before FakeTicks replaces it, both to seed the count and
    // to give it back. Help mode goes off before the reset, so a test starts from the plain arrow
    // with shape 0.
    void SetUp() override {
        Cursor::Init();
        saved = Host::ReadTicks;
        ticks = saved(); // no step back, which the clock would take for a wrap
        Host::ReadTicks = FakeTicks;
        Cursor::SetHelpMode(false);
        Cursor::ResetCursors();
    }
    void TearDown() override {
        Host::ReadTicks = saved;
        Clock::Start(); // the fake count ran ahead of the real one
        Cursor::SetHelpMode(false);
        Cursor::ResetCursors();
    }
    // Moves the count without sleeping. The shape does not follow by itself: a frame changes at
    // the next Cursor call that looks at the clock.
    static void Wait(std::uint32_t ms) { ticks += ms; }
    static std::int32_t Shape() { return Host::WantedCursorId; }

    Host::TickSource saved = nullptr;
};

// Control held through SendInput for the life of the guard.
struct ControlHeld {
    // The destructor lets the key go however the test body ends, so a failed assertion can't leave
    // Control down for later tests. Where the guard is declared decides which calls see the key
    // held.
    ControlHeld() { TestSupport::PressKeyWithSendInput(VK_CONTROL, true); }
    ~ControlHeld() { TestSupport::PressKeyWithSendInput(VK_CONTROL, false); }
};

// Shapes run from 19 to 25. The waits of 999 and 2 put one call just short of the second and one
// just past it, so the frame at 19 is still there after 999 ms and is 20 after 1001. The next
// frame's time counts from the call that advanced, which is why the same two waits work again on
// the next pass.
TEST_F(CursorClock, BusyAShowsSevenFramesOfASecondAndTheLastForATenth) {
    Cursor::AnimateBusy();
    EXPECT_EQ(Cursor::CursorKind(), Cursor::BusyAKind);
    EXPECT_EQ(Shape(), 19);
    for (std::int32_t shape = 20; shape <= 25; ++shape) {
        Wait(999);
        Cursor::AnimateBusy();
        EXPECT_EQ(Shape(), shape - 1) << "within the second";
        Wait(2);
        Cursor::AnimateBusy();
        EXPECT_EQ(Shape(), shape);
    }
    // Shape 25 is the short frame: it stands at 99 ms and gives way to 19 at 101 ms, where the
    // others need more than a second.
    Wait(99);
    Cursor::AnimateBusy();
    EXPECT_EQ(Shape(), 25);
    Wait(2);
    Cursor::AnimateBusy();
    EXPECT_EQ(Shape(), 19);
    Wait(999);
    Cursor::AnimateBusy();
    EXPECT_EQ(Shape(), 19) << "the first frame has its second again";
    Wait(2);
    Cursor::AnimateBusy();
    EXPECT_EQ(Shape(), 20);
}

TEST_F(CursorClock, BusyARestartsAtItsFirstFrameFromAnotherKind) {
    Cursor::BusyA();
    Wait(1001);
    Cursor::BusyA();
    ASSERT_EQ(Shape(), 20);
    // No time passes between the two kinds, so the drop from 20 back to 19 comes from the change
    // of kind and not from the clock.
    Cursor::IBeam();
    Cursor::BusyA();
    EXPECT_EQ(Shape(), 19);
    EXPECT_EQ(Cursor::CursorKind(), Cursor::BusyAKind);
}

TEST_F(CursorClock, BusyBCyclesThroughEightFramesAndKeepsItsFrameAcrossOtherKinds) {
    Cursor::BusyB();
    EXPECT_EQ(Cursor::CursorKind(), Cursor::BusyBKind);
    std::vector<std::int32_t> shapes = {Shape()};
    // Eight advances after the first shape make nine entries. The frames are 11 to 18, and 18
    // wraps to 11, so the ninth entry is 12 again.
    for (int i = 0; i < 8; ++i) {
        Wait(999);
        Cursor::AnimateBusy();
        EXPECT_EQ(Shape(), shapes.back()) << "within the second";
        Wait(2);
        Cursor::AnimateBusy();
        shapes.push_back(Shape());
    }
    // The frame time of the reset has passed, so the first call already advances.
    const std::vector<std::int32_t> expected = {12, 13, 14, 15, 16, 17, 18, 11, 12};
    EXPECT_EQ(shapes, expected);

    // No wait since the last advance, so coming back from the arrow neither restarts the cycle nor
    // moves it on.
    Cursor::Arrow();
    Cursor::BusyB();
    EXPECT_EQ(Shape(), 12) << "shown at its current frame within the second";
    EXPECT_EQ(Cursor::CursorKind(), Cursor::BusyBKind);
    // The frame's time keeps running across a change of kind: 1001 ms after the last advance, a
    // single BusyB call goes from 12 to 13 although the arrow came between.
    Wait(1001);
    Cursor::Arrow();
    Cursor::BusyB();
    EXPECT_EQ(Shape(), 13);
}

TEST_F(CursorClock, ControlAnimatedAdvancesEveryHalfSecondOnlyWhileControlIsHeld) {
    Cursor::CtrlAnimated();
    EXPECT_EQ(Cursor::CursorKind(), Cursor::CtrlKind);
    EXPECT_EQ(Shape(), 7);
    Wait(2000);
    Cursor::CtrlAnimated();
    EXPECT_EQ(Shape(), 7) << "Control is up";

    // Declared after the check with Control up. The 2000 ms already waited count as elapsed, so
    // the first call with the key down moves at once from 7 to 8.
    ControlHeld control;
    std::vector<std::int32_t> shapes;
    for (int i = 0; i < 5; ++i) {
        Cursor::CtrlAnimated();
        shapes.push_back(Shape());
        Wait(499);
        Cursor::CtrlAnimated();
        EXPECT_EQ(Shape(), shapes.back()) << "within the half second";
        // Together with the 499 above this makes 501 ms, so the call at the top of the next pass
        // advances. Shape 10 wraps to 7.
        Wait(2);
    }
    const std::vector<std::int32_t> expected = {8, 9, 10, 7, 8};
    EXPECT_EQ(shapes, expected);
}

TEST_F(CursorClock, HelpModeChangesTheArrowNotTheIBeam) {
    Cursor::IBeam();
    ASSERT_EQ(Shape(), 2);
    Cursor::SetHelpMode(true);
    // Help mode leaves the I-beam's shape at 2. It alters the arrow's shape, 6 instead of 0, while
    // the kind stays ArrowKind.
    EXPECT_EQ(Shape(), 2);
    EXPECT_EQ(Cursor::CursorKind(), Cursor::IBeamKind);
    Cursor::Arrow();
    EXPECT_EQ(Shape(), 6);
    EXPECT_EQ(Cursor::CursorKind(), Cursor::ArrowKind);
    Cursor::SetHelpMode(false);
    EXPECT_EQ(Shape(), 0) << "the arrow showing follows at once";
    Cursor::SetHelpMode(true);
    EXPECT_EQ(Shape(), 6);
}

TEST_F(CursorClock, SetCursorKindShowsTheKindAndAnyOtherValueTheArrow) {
    struct Case {
        std::int32_t kind;
        std::int32_t shown;
        std::int32_t shape;
    };
    // Kinds 0 to 4 are accepted; 5, 7 and -1 fall back to the arrow with kind 0. Kind 2 shows 12
    // because the first call after a reset already advances.
    const Case cases[] = {{0, 0, 0}, {1, 1, 19}, {2, 2, 12}, {3, 3, 2},
                          {4, 4, 7}, {5, 0, 0},  {7, 0, 0},  {-1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Cursor::ResetCursors();
        // Start from a kind other than the one asked for, so a call that did nothing would fail.
        // The I-beam case therefore starts from the arrow.
        Cursor::IBeam();
        if (c.kind == Cursor::IBeamKind) {
            Cursor::Arrow();
        }
        Cursor::SetCursorKind(c.kind);
        EXPECT_EQ(Cursor::CursorKind(), c.shown);
        EXPECT_EQ(Shape(), c.shape);
    }
}

TEST_F(CursorClock, ResetCursorsStartsEveryFrameAgainWithTheArrow) {
    Cursor::BusyB();
    Wait(1001);
    Cursor::BusyB();
    ASSERT_EQ(Shape(), 13);
    Cursor::ResetCursors();
    EXPECT_EQ(Cursor::CursorKind(), Cursor::ArrowKind);
    EXPECT_EQ(Shape(), 0);
    // Called without a wait: had the reset kept the old frame and its time, the shape would still
    // be 13.
    Cursor::BusyB();
    EXPECT_EQ(Shape(), 12) << "frame 4000 again, and its time 0 has passed";
}

// A sub-port at pixels (10, 10) to (50, 40) with the world 0 to 38 across and 0 to 28 up: its
// corners one pixel inside, one world unit a pixel.
class CursorWorld : public GrafWindow::Fixture {
  protected:
    void SetUp() override {
        GrafWindow::Fixture::SetUp();
        Cursor::Init();
        sub = Graf::NewSubPort(root, 10, 10, 50, 40, false);
        ASSERT_NE(sub, nullptr);
        // The world's y runs upward, so pixel (11, 39) is world (0, 0) and pixel (49, 11) is (38,
        // 28).
        Graf::SetWorld(sub, 0, 0, 38, 28);
        savedEvent = TerminalInput::HostEvent;
        savedMouse = Host::MousePosition;
    }
    void TearDown() override {
        TerminalInput::HostEvent = savedEvent;
        Host::MousePosition = savedMouse;
        // One test sets this flag directly, so it is cleared here to keep later tests from seeing
        // a pressed button.
        Host::ButtonDown = false;
        // The sub-port was made on the base fixture's root, so it goes before the base tears down.
        Graf::DisposePort(sub);
        GrafWindow::Fixture::TearDown();
    }
    // The last host event: of the kind, at the point, with the modifier word.
    static void LastEvent(std::int32_t what, Host::Point p, std::int32_t modifiers = 0) {
        // Clearing the whole record first keeps fields of an earlier event out of this one. The
        // point must already be global, as Global returns it.
        TerminalInput::HostEvent = {};
        TerminalInput::HostEvent.what = what;
        TerminalInput::HostEvent.x = p.x;
        TerminalInput::HostEvent.y = p.y;
        TerminalInput::HostEvent.modifiers = modifiers;
    }
    // A point of the window in frame-client coordinates.
    Host::Point Global(std::int32_t x, std::int32_t y) const {
        Host::PortRecord* saved = nullptr;
        Host::GetPort(saved);
        // LocalToGlobal works in the current port, so the root's port is made current for the
        // conversion. The earlier port is put back even when it is null, which the tests on port
        // restoring rely on.
        Host::SetPort(root->hostPort);
        Host::Point p = {x, y};
        Host::LocalToGlobal(p);
        Host::SetPort(saved);
        return p;
    }

    Graf::GrafPort* sub = nullptr;
    Host::HostEventRecord savedEvent = {};
    Host::Point savedMouse = {0, 0};
};

// A window pixel, the result expected from the call, and the world point expected whether or not
// the pixel is inside.
struct PointCase {
    std::int32_t x, y;
    bool inside;
    double wx, wy;
};

// World x is pixel x - 11 and world y is 39 - pixel y: (30, 20) gives (19, 19) and (60, 60) gives
// (49, -21). Pixels on the port's own edges, x 10 or 50 and y 10 or 40, count as outside; one
// pixel further in counts as inside.
const PointCase PointCases[] = {
    {30, 20, true, 19, 19},  {11, 39, true, 0, 0},     {49, 11, true, 38, 28},
    {10, 20, false, -1, 19}, {50, 20, false, 39, 19},  {30, 10, false, 19, 29},
    {30, 40, false, 19, -1}, {60, 60, false, 49, -21},
};

TEST_F(CursorWorld, TheMouseNowInTheWorldAndStrictlyInside) {
    Host::PortRecord* current = nullptr;
    // With no current port beforehand, a port left set by the call would show up as non-null
    // below.
    Host::SetPort(nullptr);
    for (const PointCase& c : PointCases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Host::MousePosition = Global(c.x, c.y);
        double x = 0;
        double y = 0;
        // A start value no result can equal, so the check for 0 proves that the call wrote it.
        std::int32_t modifiers = -1;
        EXPECT_EQ(Cursor::GetMouseWorld(sub, x, y, modifiers), c.inside);
        EXPECT_DOUBLE_EQ(x, c.wx);
        EXPECT_DOUBLE_EQ(y, c.wy);
        EXPECT_EQ(modifiers, 0) << "the button is up";
        Host::GetPort(current);
        EXPECT_EQ(current, nullptr) << "the current port is restored";
    }
}

TEST_F(CursorWorld, AnOffscreenPortReadsTheMouseInItsParent) {
    // The offscreen port is made from the sub-port, so the expected values are the sub-port's own:
    // pixel (30, 20) is again (19, 19).
    Graf::GrafPort* off = OffscreenWindows::NewOffscreenWindow(sub);
    ASSERT_NE(off, nullptr);
    Host::MousePosition = Global(30, 20);
    double x = 0;
    double y = 0;
    std::int32_t modifiers = 0;
    EXPECT_TRUE(Cursor::GetMouseWorld(off, x, y, modifiers));
    EXPECT_DOUBLE_EQ(x, 19);
    EXPECT_DOUBLE_EQ(y, 19);
    LastEvent(Host::EventKindMouseDown, Global(10, 20));
    EXPECT_FALSE(Cursor::GetEventMouseWorld(off, x, y, modifiers)) << "the parent's left edge";
    EXPECT_DOUBLE_EQ(x, -1);
}

// The button goes up by a mouse-up message that the wait itself takes.
TEST_F(CursorWorld, WaitMouseUpTakesMessagesUntilTheButtonIsUp) {
    TestSupport::SendMouseDown(hwnd, 30, 20);
    TestSupport::PumpUntilIdle();
    ASSERT_TRUE(Host::ButtonDown);
    EXPECT_TRUE(Cursor::Button());
    // Not pumped here, so the flag is still set when the wait begins. A wait that just polled the
    // flag without taking messages would not end.
    TestSupport::SendMouseUp(hwnd, 30, 20);
    Cursor::WaitMouseUp();
    EXPECT_FALSE(Host::ButtonDown);
    EXPECT_FALSE(Cursor::Button());
    Host::CancelEvents();
}

TEST_F(CursorWorld, TheMouseModifiersWhileTheButtonIsDown) {
    Host::MousePosition = Global(30, 20);
    Host::ButtonDown = true;
    // Caps Lock may be on at the machine running the test, so its bit is read first and added to
    // the expected values.
    const std::int32_t caps = Host::KeyIsDown(VK_CAPITAL) ? 4 : 0;
    double x = 0;
    double y = 0;
    std::int32_t modifiers = 0;
    ASSERT_TRUE(Cursor::GetMouseWorld(sub, x, y, modifiers));
    // The value 1 stands for a press with no modifier and is not a bit added to the others: with
    // Shift the result is 2, not 3.
    EXPECT_EQ(modifiers, caps != 0 ? caps : 1);
    TestSupport::PressKeyWithSendInput(VK_SHIFT, true);
    Cursor::GetMouseWorld(sub, x, y, modifiers);
    // Released before the next call, or the Control case would also carry Shift and give 18
    // instead of 16.
    TestSupport::PressKeyWithSendInput(VK_SHIFT, false);
    EXPECT_EQ(modifiers, 2 | caps);
    TestSupport::PressKeyWithSendInput(VK_CONTROL, true);
    Cursor::GetMouseWorld(sub, x, y, modifiers);
    TestSupport::PressKeyWithSendInput(VK_CONTROL, false);
    EXPECT_EQ(modifiers, 16 | caps);
}

TEST_F(CursorWorld, TheLastMouseDownInTheWorld) {
    Host::SetPort(nullptr);
    for (const PointCase& c : PointCases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // The point comes from the event record; the current mouse position is not set here and
        // plays no part.
        LastEvent(Host::EventKindMouseDown, Global(c.x, c.y));
        double x = 0;
        double y = 0;
        std::int32_t modifiers = 0;
        EXPECT_EQ(Cursor::GetEventMouseWorld(sub, x, y, modifiers), c.inside);
        EXPECT_DOUBLE_EQ(x, c.wx);
        EXPECT_DOUBLE_EQ(y, c.wy);
        Host::PortRecord* current = nullptr;
        Host::GetPort(current);
        EXPECT_EQ(current, nullptr) << "the current port is restored";
    }
}

TEST_F(CursorWorld, TheLastMouseDownsModifierWord) {
    struct Case {
        std::int32_t word;
        std::int32_t modifiers;
    };
    // The modifiers come from the event's own word, not from the keys held now. An empty word
    // gives 1, and combined keys add up: Alt 32, Shift 2 and Control 16 make 50, without the 1.
    const Case cases[] = {
        {0, 1},
        {Host::ModifierAlt, 32},
        {Host::ModifierShift, 2},
        {Host::ModifierCapsLock, 4},
        {Host::ModifierWindows, 8},
        {Host::ModifierControl, 16},
        {Host::ModifierAlt | Host::ModifierShift | Host::ModifierControl, 50},
    };
    const Host::Point p = Global(30, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        LastEvent(Host::EventKindMouseDown, p, c.word);
        double x = 0;
        double y = 0;
        std::int32_t modifiers = 0;
        EXPECT_TRUE(Cursor::GetEventMouseWorld(sub, x, y, modifiers));
        EXPECT_EQ(modifiers, c.modifiers);
    }
}

TEST_F(CursorWorld, AKeyEventHasNoMousePoint) {
    LastEvent(Host::EventKindKeyDown, Global(30, 20), Host::ModifierShift);
    // Marker values that show whether the call writes the point. A mouse point outside the port
    // also returns false but still fills in x and y; a key event leaves them alone.
    double x = 123;
    double y = 456;
    std::int32_t modifiers = -1;
    EXPECT_FALSE(Cursor::GetEventMouseWorld(sub, x, y, modifiers));
    // Zero even though the event carries Shift: the modifiers are cleared, not left at -1 and not
    // taken from the word.
    EXPECT_EQ(modifiers, 0);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 456);
}

} // namespace
