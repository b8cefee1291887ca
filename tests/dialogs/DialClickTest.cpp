// Clicks through real mouse input: the hit test and its order, button tracking, double clicks
// and the click deadline, number dragging at its rates and limits, and moving and resizing
// items by mouse in a configurable dialog.
#include <gtest/gtest.h>

#include "tests/dialogs/ItemDialog.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "host/HostSystem.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Clock.h"
#include "tests/support/TestSupport.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Graf.h"
#include "toolkit/TerminalInput.h"

namespace {

using namespace DialDef;
using ItemDialog::Log;
using Lines = std::vector<std::string>;

enum : std::int16_t {
    Button = 1,
    Over, // overlaps Button's right half
    Check,
    Long,   // drag, LONGINT, step 1, -1000..1000
    Half,   // drag, LONGREAL, step 0.5, 0..10
    Handle, // drag2: drags the item the case links to
    Hidden, // check box of group 1, which is not shown
    Frame,  // framed text round Inner
    Inner,  // check box inside Frame
    Count = Inner
};

// The values behind the items; the drag2 handle links to one of them per case.
struct Values {
    bool button = false;
    bool over = false;
    bool check = false;
    std::int32_t longValue = 10;
    double half = 1.0;
    bool hidden = false;
    bool inner = false;
};

DialogRecord dialog;
DialogItem* items[Count + 1];
Values values;
HWND hwnd = nullptr;

DialogItem& At(std::int32_t k) {
    return *items[k];
}

// The engine's item is the one clicked: the handle while it drags another.
void LogAction() {
    Log.push_back("Action " + std::to_string(Dial::Engine.item));
}
bool LogItemAction(std::int16_t k) {
    Log.push_back("ItemAction " + std::to_string(k));
    return true;
}
void LogDraw(std::int16_t k) {
    Log.push_back("Draw " + std::to_string(k));
}
void LogResize(std::int16_t k) {
    Log.push_back("Resize " + std::to_string(k));
}
void LogUnhandled(KeyCode& code, char&, ModifierSet&) {
    Log.push_back("Unhandled " + std::to_string(code));
}

void Define() {
    DefineItem(dialog, Button, ButtonItem, "button", true, "OK", 10, 30, 80, 20);
    DefineItem(dialog, Over, ButtonItem, "over", true, "Over", 50, 40, 80, 20);
    DefineItem(dialog, Check, CheckBoxItem, "check", true, "Check", 150, 30, 80, 20);
    DefineItem(dialog, Long, DragItem, "long", true, "", 10, 70, 80, 20);
    DefineItem(dialog, Half, DragItem, "half", true, "", 100, 70, 80, 20);
    DefineItem(dialog, Handle, Drag2Item, "handle", true, "Drag", 190, 70, 80, 20);
    DefineItem(dialog, Hidden, CheckBoxItem, "hidden", true, "Hidden", 150, 100, 80, 20);
    DefineItem(dialog, Frame, FramedTextItem, "frame", true, "", 10, 190, 120, 70);
    DefineItem(dialog, Inner, CheckBoxItem, "inner", true, "Inner", 20, 160, 80, 20);
}

void SetUpItems() {
    SetItemNumber(dialog, Long, "", IntegerFormat, LongIntValue, 6, 0, 1, -1000, 1000, 1, false, 0);
    SetItemNumber(dialog, Half, "", FixedFormat, LongRealValue, 6, 1, 0.5, 0, 10, 1, false, 0);
}

// Every item's Tracking slot: one step of the test's script per round of a drag.
void StepOnTracking(std::int16_t);

bool OpenMouseDialog(bool configurable) {
    InitDialogRecord(dialog);
    if (!NewDialog(dialog, items, configurable, false, "Mouse", "Mouse", 0, 12, Count, 40, 260, 300,
                   220, 1)) {
        return false;
    }
    if (!Dial::OpenDialog(dialog, 8, Define, SetUpItems, false, true, true, true, false)) {
        return false;
    }
    values = {};
    void* variables[Count + 1] = {nullptr,           &values.button, &values.over, &values.check,
                                  &values.longValue, &values.half,   nullptr,      &values.hidden,
                                  nullptr,           &values.inner};
    for (std::int32_t k = 1; k <= Count; ++k) {
        if (variables[k] != nullptr) {
            SetItemProcs(dialog, k, variables[k], LogAction, nullptr);
        }
        At(k).Draw = LogDraw;
        At(k).Tracking = StepOnTracking;
    }
    SetItemGroup(dialog, 1, Hidden, Hidden);
    Dial::SetDialogProcs(dialog, nullptr, LogResize, nullptr, nullptr, nullptr, LogUnhandled,
                         nullptr, nullptr, nullptr, nullptr, LogItemAction, 'M');
    hwnd = Host::ToHwnd(Host::WindowHandleOf(dialog.window));
    return true;
}

// --- Real mouse input -------------------------------------------------------------------------

void Send(DWORD flags, LONG dx = 0, LONG dy = 0) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

POINT Screen(int x, int y) {
    POINT p = {x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

POINT Centre(std::int16_t k) {
    const ItemRect& r = At(k).rect;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The pointer to that point of the dialog, as the host has seen it.
void PointTo(POINT client) {
    const POINT p = Screen(client.x, client.y);
    SetCursorPos(p.x, p.y);
    TestSupport::PumpUntilIdle(20);
}

// The pointer moved by (dx, dy), waited for until the host has taken the move.
void MoveBy(int dx, int dy) {
    POINT target = {};
    GetCursorPos(&target);
    target = {target.x + dx, target.y + dy};
    SetCursorPos(target.x, target.y);
    ScreenToClient(TestSupport::Frame(), &target);
    const DWORD start = GetTickCount();
    while ((Host::MousePosition.x != target.x || Host::MousePosition.y != target.y) &&
           GetTickCount() - start < 1000) {
        MSG msg;
        if (PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
            DispatchMessageA(&msg);
        } else {
            Sleep(1);
        }
    }
    EXPECT_EQ(Host::MousePosition.x, target.x) << "the move did not arrive";
    EXPECT_EQ(Host::MousePosition.y, target.y) << "the move did not arrive";
}

// What the test does from inside a tracking loop, one step per call: a move, then the release.
struct Script {
    std::vector<POINT> moves;
    std::size_t next = 0;
    bool released = false;
    std::function<double()> watch; // read once per call
    std::vector<double> seen;
};
Script script;

void Step() {
    if (script.watch) {
        script.seen.push_back(script.watch());
    }
    if (script.next < script.moves.size()) {
        MoveBy(script.moves[script.next].x, script.moves[script.next].y);
        ++script.next;
    } else if (!script.released) {
        script.released = true;
        Send(MOUSEEVENTF_LEFTUP);
    }
}

void StepOnTracking(std::int16_t) {
    Step();
}

// The tracking loops call the filter with wait FALSE, the event loop with TRUE.
void StepOnFilter(ANSITerm::TermRec*, DialogRecord*, KeyCode&, char&, ModifierSet&, bool wait) {
    if (!wait) {
        Step();
    }
}

// Events read until the script has released the button and the loop ended (at most 10 s).
void RunScript() {
    const DWORD start = GetTickCount();
    while (!script.released && GetTickCount() - start < 10000) {
        EventLoop::DoEvent(true);
    }
    EXPECT_TRUE(script.released) << "the tracking loop never ran the script";
    ItemDialog::Drain();
}

// Presses the left button on item k and lets the script move and release it.
void PressAndRun(std::int16_t k, std::vector<POINT> moves) {
    script = {};
    script.moves = std::move(moves);
    PointTo(Centre(k));
    Send(MOUSEEVENTF_LEFTDOWN);
    RunScript();
}

class DialClick : public testing::Test {
  protected:
    void SetUp() override {
        ItemDialog::SetUpEngine();
        Open(true);
    }
    void Open(bool configurable) {
        Dial::CloseDialog(&dialog);
        ASSERT_TRUE(OpenMouseDialog(configurable));
        EventLoop::CurrentWindow = dialog.terminal;
        EventLoop::CurrentDialog = &dialog;
        SetForegroundWindow(TestSupport::Frame());
        SetFocus(hwnd);
        const DWORD start = GetTickCount();
        while (!dialog.activated && GetTickCount() - start < 3000) {
            EventLoop::DoEvent(true);
        }
        ItemDialog::Drain();
        dialog.front = true;
        Log.clear();
    }
    void TearDown() override {
        Send(MOUSEEVENTF_LEFTUP);
        Send(MOUSEEVENTF_RIGHTUP);
        TestSupport::PressKeyWithSendInput(VK_CONTROL, false);
        TestSupport::PressKeyWithSendInput(VK_SHIFT, false);
        CapsLock(false);
        script = {};
        Dial::CloseDialog(&dialog);
        ItemDialog::RestoreEngine();
    }
    static void CapsLock(bool on) {
        if (((GetKeyState(VK_CAPITAL) & 1) != 0) != on) {
            TestSupport::PressKeyWithSendInput(VK_CAPITAL, true);
            TestSupport::PressKeyWithSendInput(VK_CAPITAL, false);
        }
    }
    // The drag2 handle drags item y vertically and item x horizontally.
    static void Link(std::int16_t x, std::int16_t y) {
        At(Handle).tail.linkedHorizontal = x;
        At(Handle).tail.linkedVertical = y;
    }
    static bool Seen(const std::string& entry) {
        for (const std::string& e : Log) {
            if (e == entry) {
                return true;
            }
        }
        return false;
    }
    static int Occurrences(const std::string& entry) {
        int n = 0;
        for (const std::string& e : Log) {
            n += e == entry ? 1 : 0;
        }
        return n;
    }
};

// --- Number dragging --------------------------------------------------------------------------

// One drag through the handle: the moves sent one per round (x right, y down in pixels) and the
// value of the dragged item after each round that saw one.
struct DragCase {
    const char* name;
    std::uint8_t type;
    double step, min, max;
    bool relative;
    double start;
    std::vector<POINT> moves;
    std::vector<double> after; // one per move
};

double ReadValue(std::int16_t k) {
    const DialogItem& item = At(k);
    switch (item.valueType) {
    case LongRealValue:
        return *static_cast<const double*>(item.value);
    case RealValue:
        return *static_cast<const float*>(item.value);
    case LongIntValue:
        return *static_cast<const std::int32_t*>(item.value);
    case IntegerValue:
        return *static_cast<const std::int16_t*>(item.value);
    default:
        return *static_cast<const std::uint8_t*>(item.value);
    }
}

void WriteValue(std::int16_t k, double v) {
    DialogItem& item = At(k);
    switch (item.valueType) {
    case LongRealValue:
        *static_cast<double*>(item.value) = v;
        break;
    case RealValue:
        *static_cast<float*>(item.value) = static_cast<float>(v);
        break;
    case LongIntValue:
        *static_cast<std::int32_t*>(item.value) = static_cast<std::int32_t>(v);
        break;
    case IntegerValue:
        *static_cast<std::int16_t*>(item.value) = static_cast<std::int16_t>(v);
        break;
    default:
        *static_cast<std::uint8_t*>(item.value) = static_cast<std::uint8_t>(v);
        break;
    }
}

TEST_F(DialClick, DraggedValuesFollowTheRateStepAndLimits) {
    const DragCase cases[] = {
        {"2 pixels a step", LongIntValue, 1, -1000, 1000, false, 10, {{0, -10}, {0, 4}}, {15, 13}},
        {"stops at the maximum",
         LongRealValue,
         0.5,
         0,
         10,
         false,
         9,
         {{0, -10}, {0, -10}, {0, 2}},
         {10, 10, 9.5}},
        {"stops at the minimum", LongRealValue, 0.5, 0, 10, false, 1, {{0, 10}}, {0}},
        {"multiples of the step", LongRealValue, 0.5, 0, 10, false, 1.2, {{0, -2}}, {1.5}},
        // The run limit is 50 steps: the 52 steps up bring back the tenth on the next round.
        {"a tenth of the value, finer after a reversal, back after a run",
         LongRealValue,
         1,
         -1e6,
         1e6,
         true,
         100,
         {{0, -10}, {0, 2}, {0, -2}, {0, -104}, {0, -2}},
         {150, 135, 138, 317, 349}},
        {"at least one step", LongRealValue, 1, -1e6, 1e6, true, 2, {{0, -2}}, {3}},
        {"byte stops at 255", ByteValue, 1, 0, 1000, false, 250, {{0, -40}}, {255}},
        {"INTEGER stops at 32767", IntegerValue, 1, -1e6, 1e6, false, 32760, {{0, -40}}, {32767}},
        {"INTEGER stops at -32768", IntegerValue, 1, -1e6, 1e6, false, -32760, {{0, 40}}, {-32768}},
        {"LONGINT stops at its range",
         LongIntValue,
         1,
         -1e12,
         1e12,
         false,
         2147483640,
         {{0, -40}},
         {2147483647}},
        {"REAL", RealValue, 0.25, -5, 5, false, 0, {{0, -6}}, {0.75}},
        {"REAL stops at the float range",
         RealValue,
         1,
         -1e300,
         1e300,
         true,
         0x1p127, // a float exactly
         {{0, -40}},
         {FLT_MAX}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's number, dragged vertically by the handle.
        SetItemNumber(dialog, Long, "", FixedFormat, c.type, 8, 2, c.step, c.min, c.max, 1,
                      c.relative, 0);
        At(Long).tail.drag.state = 0;
        WriteValue(Long, c.start);
        Link(0, Long);
        script = {};
        script.moves = c.moves;
        script.watch = [] { return ReadValue(Long); };
        PointTo(Centre(Handle));
        Send(MOUSEEVENTF_LEFTDOWN);
        RunScript();
        // The first call sees the start; each later one the move sent the round before.
        // Rounds go on until the release has been taken.
        ASSERT_GE(script.seen.size(), c.moves.size() + 1);
        EXPECT_EQ(script.seen[0], c.start);
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_DOUBLE_EQ(script.seen[i + 1], c.after[i]) << "after move " << i + 1;
        }
        EXPECT_DOUBLE_EQ(ReadValue(Long), c.after.back());
        EXPECT_EQ(At(Long).tail.drag.state, 1); // a finished drag leaves it started
    }
}

TEST_F(DialClick, ABooleanDragValueTurnsOnlyOnMoreThanOneStepInARound) {
    static bool flag = false;
    const struct {
        const char* name;
        bool start;
        std::vector<POINT> moves;
        bool after;
    } cases[] = {
        {"4 pixels up in one round", false, {{0, -4}}, true},
        {"2 pixels a round", false, {{0, -2}, {0, -2}, {0, -2}}, false},
        {"4 pixels down", true, {{0, 4}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetItemNumber(dialog, Long, "", IntegerFormat, BooleanValue, 6, 0, 1, 0, 1, 1, false, 0);
        flag = c.start;
        At(Long).value = &flag;
        Link(0, Long);
        PressAndRun(Handle, c.moves);
        EXPECT_EQ(flag, c.after);
    }
}

TEST_F(DialClick, TheHandleDragsOneItemUpAndTheOtherRight) {
    Link(Half, Long);
    values.half = 2;
    values.longValue = 0;
    PressAndRun(Handle, {{6, -4}, {-2, 2}});
    EXPECT_EQ(values.longValue, 1); // up 4, down 2: two steps up, one down
    EXPECT_EQ(values.half, 3.0);    // right 6, left 2: three steps right, one left
    EXPECT_EQ(Occurrences("M ItemHit 4"), 1);
    EXPECT_EQ(Occurrences("M ItemHit 5"), 1);
}

// A drag reports each step to the Action and ends with one ItemHit; while it lasts the item is
// drawn in the highlight colour as the current item, and afterwards in its own colour again.
TEST_F(DialClick, ADragReportsEachStepAndHitsOnceAtTheEnd) {
    static Graf::RGBColor during = {};
    static bool light = false;
    Link(0, Long);
    script = {};
    script.moves = {{0, -4}, {0, -4}};
    script.watch = [] {
        during = At(Long).color;
        light = At(Long).light;
        return 0.0;
    };
    const Graf::RGBColor own = At(Long).color;
    PointTo(Centre(Handle));
    Send(MOUSEEVENTF_LEFTDOWN);
    RunScript();
    EXPECT_EQ(values.longValue, 14);
    EXPECT_EQ(during.red, Graf::HighlightColor.red);
    EXPECT_EQ(during.green, Graf::HighlightColor.green);
    EXPECT_EQ(during.blue, Graf::HighlightColor.blue);
    const bool dark = static_cast<std::int32_t>(Graf::HighlightColor.red) +
                          Graf::HighlightColor.green + Graf::HighlightColor.blue <=
                      Graf::DarkLimit;
    EXPECT_EQ(light, dark);
    EXPECT_EQ(At(Long).color.red, own.red);
    EXPECT_EQ(At(Long).color.blue, own.blue);
    EXPECT_FALSE(At(Long).light);
    // Each step and the end run the Action with the handle as the engine's item.
    const Lines step = {"ItemAction 4", "Action 6", "Draw 4"};
    Lines expected = {"Draw 4"}; // drawn highlighted as it starts
    for (int i = 0; i < 2; ++i) {
        expected.insert(expected.end(), step.begin(), step.end());
    }
    expected.insert(expected.end(), {"ItemAction 4", "Action 6", "M ItemHit 4", "Draw 4", "Draw 6",
                                     "M AfterItem 6"});
    EXPECT_EQ(Log, expected);
    EXPECT_EQ(Dial::EventState(), 0);
}

// A drag item is dragged once the double-click time has passed with the button held; the
// pointer comes back to where it was pressed.
TEST_F(DialClick, ADragItemHeldDownIsDraggedAfterTheDoubleClickTime) {
    const POINT pressed = Centre(Long);
    PressAndRun(Long, {{0, -10}});
    EXPECT_EQ(values.longValue, 15);
    EXPECT_EQ(Occurrences("M ItemHit 4"), 1);
    EXPECT_EQ(Occurrences("M AfterItem 4"), 1);
    POINT now = {};
    GetCursorPos(&now);
    const POINT start = Screen(pressed.x, pressed.y);
    EXPECT_EQ(now.x, start.x);
    EXPECT_EQ(now.y, start.y);
}

// A quick click whose button is up before the engine reads it is not taken by a drag item; one
// that acts at once is dragged all the same (and ends at once, without a move).
TEST_F(DialClick, AQuickClickOnADragItemIsNotTakenUnlessItActsAtOnce) {
    const POINT c = Centre(Long);
    for (bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "acts at once" : "tracked");
        At(Long).actAtOnce = atOnce;
        PointTo(c);
        Sleep(Host::DoubleClickTime() + 50); // not a double click with the one before
        Log.clear();
        TestSupport::SendMouseDown(hwnd, c.x, c.y);
        TestSupport::SendMouseUp(hwnd, c.x, c.y);
        TestSupport::PumpUntilIdle(); // both taken: the button is up again
        ItemDialog::Drain();
        EXPECT_EQ(Seen("M ItemHit 4"), atOnce);
        EXPECT_FALSE(Seen("Unhandled 48")); // the click was taken either way
        EXPECT_EQ(values.longValue, 10);
    }
}

// --- Button tracking --------------------------------------------------------------------------

TEST_F(DialClick, APressedButtonCountsOnlyWhenReleasedInside) {
    const int away = At(Button).rect.bottom - At(Button).rect.top + 40;
    const struct {
        const char* name;
        std::vector<POINT> moves;
        bool after;
    } cases[] = {
        {"released inside", {}, true},
        {"released outside", {{0, away}}, false},
        {"out and back in", {{0, away}, {0, -away}}, true},
    };
    const POINT c = Centre(Button);
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        const std::uint32_t unpressed = TestSupport::ReadPixel(hwnd, c.x, c.y);
        values.button = false;
        Log.clear();
        script = {};
        script.moves = cs.moves;
        script.watch = [] { return At(Button).hilited ? 1.0 : 0.0; };
        Dial::EventFilter = StepOnFilter;
        PointTo(c);
        Send(MOUSEEVENTF_LEFTDOWN);
        RunScript();
        Dial::EventFilter = nullptr;
        EXPECT_EQ(values.button, cs.after);
        EXPECT_EQ(script.seen.front(), 1.0); // pressed while the pointer was on it
        EXPECT_EQ(Seen("M ItemHit 1"), cs.after);
        EXPECT_FALSE(At(Button).hilited);
        if (!cs.after) {
            // Inverted as it was pressed and back again (a change redraws it).
            EXPECT_EQ(TestSupport::ReadPixel(hwnd, c.x, c.y), unpressed);
        }
    }
}

// --- Double clicks ----------------------------------------------------------------------------

TEST_F(DialClick, ASecondClickWithinTheHostsTimeIsADoubleClick) {
    static std::vector<int> codes;
    codes.clear();
    At(Check).Action = [] {
        KeyCode code = 0;
        char ch = '\0';
        ModifierSet modifiers = 0;
        Dial::CurrentKey(code, ch, modifiers);
        codes.push_back(code);
    };
    const ItemRect& r = At(Check).rect;
    const int y = (r.top + r.bottom) / 2;
    // Far enough apart that the terminal sees two single clicks; the engine's deadline decides.
    const auto click = [&](int x) {
        TestSupport::SendMouseDown(hwnd, x, y);
        TestSupport::SendMouseUp(hwnd, x, y);
        ItemDialog::Drain();
    };
    click(r.left + 20);
    click(r.left + 40);
    Sleep(Host::DoubleClickTime() + 100);
    click(r.left + 20);
    EXPECT_EQ(codes, (std::vector<int>{TerminalInput::KeyMouse, TerminalInput::KeyDoubleMouse,
                                       TerminalInput::KeyMouse}));
}

TEST(ClickDeadline, IsComparedAcrossTheTickWrap) {
    const std::uint32_t window = Host::DoubleClickTime();
    const struct {
        std::uint32_t deadline;
        std::uint32_t time;
        bool before;
    } cases[] = {
        {100000, 99999, true},
        {100000, 100000, true},
        {100000, 100001, false},
        {100000, 100000 - window, true},
        {100000, 100000 - window - 1, false},
        {100, 0xFFFFFF00u, true},         // the deadline wrapped past 2^32
        {0xFFFFFFF0u, 5, false},          // the time wrapped past the deadline
        {0, 0x90000000u, false},          // the reset deadline, late in the counter's run
        {0x10000000u, 0x90000000u, false} // half a counter's run away
    };
    const std::uint32_t saved = Dial::ClickDeadline;
    for (const auto& c : cases) {
        Dial::ClickDeadline = c.deadline;
        EXPECT_EQ(Dial::BeforeClickDeadline(c.time), c.before) << c.deadline << " " << c.time;
    }
    Dial::ClickDeadline = saved;
}

// With the tick counter about to wrap, the deadline lies past 2^32: the wait still lasts until
// it and takes a second click that comes meanwhile.
TEST_F(DialClick, TheWaitForASecondClickLastsAcrossTheTickWrap) {
    static DWORD realStart = 0;
    realStart = GetTickCount();
    const Host::TickSource saved = Host::ReadTicks;
    Host::ReadTicks = []() -> std::uint32_t {
        return 0xFFFFFF80u + static_cast<std::uint32_t>(GetTickCount() - realStart);
    };
    Dial::Engine.dialog = &dialog;
    Dial::ClickDeadline = Host::TickCount() + Host::DoubleClickTime();
    static HWND target = nullptr;
    target = hwnd;
    const UINT_PTR timer = SetTimer(nullptr, 0, 150, [](HWND, UINT, UINT_PTR id, DWORD) {
        KillTimer(nullptr, id);
        PostMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        PostMessageA(target, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    });
    ModifierSet modifiers = 0;
    const bool second = Dial::WaitSecondClick(modifiers);
    KillTimer(nullptr, timer);
    Host::ReadTicks = saved;
    Clock::Start(); // the clock saw the counter wrap
    Dial::Engine.dialog = &Dial::EmptyDialog;
    EXPECT_TRUE(second);
}

// --- Layout clicks ----------------------------------------------------------------------------

struct Modifiers {
    bool control = false;
    bool shift = false;
};

void Hold(const Modifiers& m, bool down) {
    if (m.control) {
        TestSupport::PressKeyWithSendInput(VK_CONTROL, down);
    }
    if (m.shift) {
        TestSupport::PressKeyWithSendInput(VK_SHIFT, down);
    }
}

// A press with the right button (option) or the left one at a point, the moves and the release
// all sent before the engine reads the press, then the events read.
void PressMoveRelease(POINT at, bool option, const Modifiers& m, std::vector<POINT> moves) {
    // A press soon after the last one near it would be a double click, which is never a
    // layout click.
    Sleep(Host::DoubleClickTime() + 50);
    // Moving the pointer brings the display's own key state back, which has no key held: the
    // keys are pressed once it is there.
    PointTo(at);
    Hold(m, true);
    Send(option ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    for (const POINT& d : moves) {
        POINT p = {};
        GetCursorPos(&p);
        SetCursorPos(p.x + d.x, p.y + d.y);
    }
    Send(option ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 300) {
        EventLoop::DoEvent(true);
    }
    ItemDialog::Drain();
    Hold(m, false);
}

bool Inside(const ItemRect& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

ItemRect Moved(const ItemRect& r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

void ExpectRect(const ItemRect& actual, const ItemRect& expected) {
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

TEST_F(DialClick, OptionClicksWithCapsLockMoveAndResizeItems) {
    const ItemRect check = At(Check).rect;
    const ItemRect content = At(0).rect;
    const int w = check.right - check.left;
    const int h = check.bottom - check.top;
    const POINT middle = Centre(Check);
    const POINT grip = {check.right - 3, check.bottom - 3};
    const struct {
        const char* name;
        POINT at;
        std::vector<POINT> moves;
        ItemRect after;
    } cases[] = {
        {"moved", middle, {{7, 5}}, Moved(check, 7, 5)},
        {"moved in steps", middle, {{3, 0}, {3, 2}}, Moved(check, 6, 2)},
        // The pointer stays inside the dialog; the item would pass its edges.
        {"held within the window", middle, {{8 - middle.x, 4 - middle.y}}, {0, 0, w, h}},
        {"held within the window's bottom right",
         middle,
         {{content.right - 4 - middle.x, content.bottom - 4 - middle.y}},
         {content.right - w, content.bottom - h, content.right, content.bottom}},
        {"resized from the grip",
         grip,
         {{10, 6}},
         {check.left, check.top, check.right + 10, check.bottom + 6}},
        {"resized to one pixel at least",
         grip,
         {{8 - grip.x, 4 - grip.y}},
         {check.left, check.top, check.left + 1, check.top + 1}},
    };
    CapsLock(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        At(Check).rect = check;
        At(Check).tail.box.rect = check; // only its movement is compared
        Log.clear();
        PressMoveRelease(c.at, true, {}, c.moves);
        ExpectRect(At(Check).rect, c.after);
        EXPECT_FALSE(values.check);
        EXPECT_EQ(Occurrences("Resize 3"), 1);
        // A move carries the check box's own box along.
        if (c.at.x == middle.x) {
            EXPECT_EQ(At(Check).tail.box.rect.left, c.after.left);
            EXPECT_EQ(At(Check).tail.box.rect.top, c.after.top);
        }
        EXPECT_TRUE(Seen("Draw 1")); // the whole dialog drawn again
    }
}

// Moving a frame with its contents moves each item inside it once, by the same amount.
TEST_F(DialClick, OptionControlMovesAnItemWithItsContents) {
    const ItemRect frame = At(Frame).rect;
    const ItemRect inner = At(Inner).rect;
    const ItemRect check = At(Check).rect;
    CapsLock(true);
    for (const POINT d : {POINT{1, 0}, POINT{5, 3}}) {
        Log.clear();
        const ItemRect frameBefore = At(Frame).rect;
        const ItemRect innerBefore = At(Inner).rect;
        // Inside the frame, below its check box.
        PressMoveRelease({frameBefore.left + 3, frameBefore.bottom - 4}, true, {.control = true},
                         {d});
        ExpectRect(At(Frame).rect, Moved(frameBefore, d.x, d.y));
        ExpectRect(At(Inner).rect, Moved(innerBefore, d.x, d.y));
        EXPECT_EQ(Occurrences("Resize 8"), 1);
        EXPECT_EQ(Occurrences("Resize 9"), 1);
        EXPECT_EQ(Occurrences("Resize 3"), 0);
    }
    ExpectRect(At(Frame).rect, Moved(frame, 6, 3));
    ExpectRect(At(Inner).rect, Moved(inner, 6, 3));
    ExpectRect(At(Check).rect, check);
}

// A window procedure that closes the dialog while its button is held ends the tracking loops at
// once; the dialog that becomes current is not touched.
TEST_F(DialClick, TrackingLoopsEndWhenTheDialogCloses) {
    ItemDialog::TestDialog other;
    ASSERT_TRUE(ItemDialog::Open(other, "Other", 'O', 400));
    const struct {
        const char* name;
        std::int16_t k;
        bool option;
        std::function<void(POINT)> track;
    } cases[] = {
        {"a pressed button", Button, false,
         [](POINT) { EXPECT_FALSE(Dial::TrackClick(Button, false)); }},
        {"a layout move", Check, true,
         [](POINT at) {
             Host::Point p = {at.x, at.y};
             Dial::MoveItemByMouse(Check, p, false);
         }},
    };
    static bool released = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!dialog.open) {
            ASSERT_TRUE(OpenMouseDialog(true));
        }
        released = false;
        const POINT at = Centre(c.k);
        PointTo(at);
        Send(c.option ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
        const DWORD start = GetTickCount();
        while (!Host::ButtonDown && GetTickCount() - start < 1000) {
            Host::PumpOneMessage();
        }
        ASSERT_TRUE(Host::ButtonDown);
        const UINT_PTR closer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            Dial::CloseDialog(&dialog);
        });
        // Ends the wait should the loop outlast the dialog.
        const UINT_PTR releaser = SetTimer(nullptr, 0, 3000, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            released = true;
            Send(MOUSEEVENTF_LEFTUP);
            Send(MOUSEEVENTF_RIGHTUP);
        });
        Dial::Engine.dialog = &dialog;
        c.track(at);
        KillTimer(nullptr, closer);
        KillTimer(nullptr, releaser);
        EXPECT_FALSE(dialog.open);
        EXPECT_FALSE(released) << "the loop waited for the release";
        EXPECT_FALSE(other.At(c.k).hilited);
        Send(c.option ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
        TestSupport::PumpUntilIdle(20);
    }
    ItemDialog::Close(other);
    Open(true); // the event loop reads the closed dialog's terminal no more
}

// Plain clicks find the lowest-numbered item under the point, layout clicks the topmost.
TEST_F(DialClick, OverlappingItemsAreFoundInTheLayoutOrder) {
    const ItemRect a = At(Button).rect;
    const ItemRect b = At(Over).rect;
    const POINT both = {(std::max(a.left, b.left) + std::min(a.right, b.right)) / 2,
                        (std::max(a.top, b.top) + std::min(a.bottom, b.bottom)) / 2};
    ASSERT_TRUE(Inside(a, both) && Inside(b, both));
    PressMoveRelease(both, false, {}, {});
    EXPECT_TRUE(values.button);
    EXPECT_FALSE(values.over);

    CapsLock(true);
    PressMoveRelease(both, true, {.control = true}, {{4, 4}});
    ExpectRect(At(Over).rect, Moved(b, 4, 4));
    ExpectRect(At(Button).rect, a);
}

// Which clicks do what with the modifiers and caps lock: layout clicks need both caps lock and
// a configurable dialog; a click nothing takes reaches the UnhandledEvent slot.
TEST_F(DialClick, LayoutClicksNeedCapsLockAndAConfigurableDialog) {
    const struct {
        const char* name;
        bool configurable;
        bool caps;
        bool option;
        Modifiers held;
        std::int16_t k;
        bool taken;
        bool toggled; // the check box's value changed
        bool moved;
    } cases[] = {
        {"option without caps lock is a plain click",
         true,
         false,
         true,
         {},
         Check,
         true,
         true,
         false},
        {"control without caps lock is a plain click",
         true,
         false,
         false,
         {.control = true},
         Check,
         true,
         true,
         false},
        {"option with caps lock moves", true, true, true, {}, Check, true, false, true},
        {"control with caps lock configures",
         true,
         true,
         false,
         {.control = true},
         Check,
         true,
         false,
         false},
        {"not configurable: option does nothing",
         false,
         true,
         true,
         {},
         Check,
         false,
         false,
         false},
        {"not configurable: control does nothing",
         false,
         true,
         false,
         {.control = true},
         Check,
         false,
         false,
         false},
        {"a hidden item takes no control click",
         true,
         true,
         false,
         {.control = true},
         Hidden,
         false,
         false,
         false},
        {"shift and control reach a hidden item",
         true,
         true,
         false,
         {.control = true, .shift = true},
         Hidden,
         true,
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.configurable);
        CapsLock(c.caps);
        const ItemRect before = At(c.k).rect;
        const bool* value = c.k == Check ? &values.check : &values.hidden;
        PressMoveRelease(Centre(c.k), c.option, c.held, {{3, 3}});
        EXPECT_EQ(Seen("Unhandled 48"), !c.taken);
        EXPECT_EQ(*value, c.toggled);
        EXPECT_EQ(At(c.k).rect.left != before.left, c.moved);
        EXPECT_FALSE(At(c.k).hilited);
    }
}

} // namespace
