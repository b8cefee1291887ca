// Window messages become host events: keys against characters, a raw key's character, mouse
// buttons and their modifiers, window events, the frame's messages and the next-window cycle.
#include <gtest/gtest.h>

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/HostEntry.h"
#include "host/HostEvents.h"
#include "host/HostMenus.h"
#include "host/HostSystem.h"
#include "host/HostWindows.h"
#include "host/PortRecord.h"
#include "runtime/Strings.h"
#include "tests/host/RingEvents.h"
#include "tests/support/TestSupport.h"

namespace {

using Host::HostEventRecord;
using TestSupport::PumpUntilIdle;

// Events of one kind, in order, after the pending messages are dispatched.
std::vector<HostEventRecord> Pumped(std::int32_t what) {
    // Each call empties the whole ring and throws away the events of other kinds, so a test that
    // needs two kinds from one batch has to call TakeAll itself. The filter also keeps the timer's
    // null events out of the counts.
    PumpUntilIdle();
    std::vector<HostEventRecord> all = TakeAll();
    std::vector<HostEventRecord> kept;
    for (const HostEventRecord& e : all) {
        if (e.what == what) {
            kept.push_back(e);
        }
    }
    return kept;
}

// InFront makes the new window the front one, while nullptr puts it behind the windows that exist
// already. The 8 is the kind given to ordinary windows here; the test for kind 16 passes its own
// value in the same place.
Host::WindowRecord* NewWindow(const Host::Rect& rect, Host::WindowRecord* behind = Host::InFront,
                              bool visible = true) {
    LengthPrefixedString title;
    Strings::ToLengthPrefixed("Events", title);
    return Host::NewDocWindow(nullptr, rect, title, visible, 8, behind, true, 0);
}

HWND HwndOf(Host::WindowRecord* w) {
    return Host::ToHwnd(Host::WindowHandleOf(w));
}

// One document window in front, with the keyboard focus, and an empty ring.
class EventInput : public testing::Test {
  protected:
    // Creating a window leaves messages and events behind, so they are pumped and taken first;
    // otherwise the exact counts in the tests would include them. The rectangle puts the client
    // area's left edge at 40 and its top at 30 in the frame, and the mouse tests add these
    // offsets.
    void SetUp() override {
        window = NewWindow({40, 30, 340, 230});
        ASSERT_NE(window, nullptr);
        hwnd = HwndOf(window);
        PumpUntilIdle();
        TakeAll();
    }
    // The window goes first, so that events caused by its disposal are taken too and the ring,
    // which outlives the fixture, is empty for the next test.
    void TearDown() override {
        Host::DisposeWindow(window);
        PumpUntilIdle();
        TakeAll();
    }
    Host::WindowRecord* window = nullptr;
    HWND hwnd = nullptr;
};

// A key held through SendInput for the length of a scope.
class HeldKey {
  public:
    // SendInput changes the key state that Windows keeps, which a posted key message does not.
    // Messages whose meaning depends on the held key must therefore be dispatched before the
    // destructor runs.
    explicit HeldKey(WORD key) : key_(key) { TestSupport::PressKeyWithSendInput(key_, true); }
    ~HeldKey() { TestSupport::PressKeyWithSendInput(key_, false); }
    // A copy would release the key a second time, while the first holder still counts on it.
    HeldKey(const HeldKey&) = delete;
    HeldKey& operator=(const HeldKey&) = delete;

  private:
    WORD key_;
};

struct KeyCase {
    const char* name;
    UINT key;
    // The extended-key bit is what tells the cursor block from the keypad: both send VK_UP, for
    // instance, when Num Lock is off.
    bool extended;
    bool control; // Ctrl held through SendInput
    std::int32_t subCode;
    // A virtual key code when subCode is SubCodeRawKey, a character code when it is
    // SubCodeCharacter.
    std::intptr_t message;
};

// Control characters are the low five bits of the character: C is 0x43 and gives 3, [ is 0x5B and
// gives 27, ] is 0x5D and gives 29. Windows has no such character for Ctrl+1, and Ctrl+Return is
// expected raw although Windows can translate it to a line feed. VK_OEM_4 and VK_OEM_6 are the
// bracket keys on a US layout.
const KeyCase KeyCases[] = {
    {"keypad 8 with Num Lock off", VK_UP, false, false, Host::SubCodeRawKey, VK_NUMPAD8},
    {"cursor block Up", VK_UP, true, false, Host::SubCodeRawKey, VK_UP},
    {"keypad Delete", VK_DELETE, false, false, Host::SubCodeRawKey, VK_DECIMAL},
    {"cursor block Delete", VK_DELETE, true, false, Host::SubCodeRawKey, VK_DELETE},
    {"keypad Clear", VK_CLEAR, false, false, Host::SubCodeRawKey, VK_NUMPAD5},
    {"keypad 5 with Num Lock on", VK_NUMPAD5, false, false, Host::SubCodeRawKey, VK_NUMPAD5},
    {"keypad Enter", VK_RETURN, true, false, Host::SubCodeRawKey, VK_RETURN},
    {"main Return", VK_RETURN, false, false, Host::SubCodeCharacter, 13},
    {"F1", VK_F1, false, false, Host::SubCodeRawKey, VK_F1},
    {"letter a", 'A', false, false, Host::SubCodeCharacter, 'a'},
    {"Ctrl+C", 'C', false, true, Host::SubCodeCharacter, 3},
    {"Ctrl+1", '1', false, true, Host::SubCodeRawKey, '1'},
    {"Ctrl+F5", VK_F5, false, true, Host::SubCodeRawKey, VK_F5},
    {"Ctrl+[", VK_OEM_4, false, true, Host::SubCodeCharacter, 27},
    {"Ctrl+]", VK_OEM_6, false, true, Host::SubCodeCharacter, 29},
    {"Ctrl+Return", VK_RETURN, false, true, Host::SubCodeRawKey, VK_RETURN},
};

TEST_F(EventInput, RawKeysAgainstCharacters) {
    for (const KeyCase& c : KeyCases) {
        SCOPED_TRACE(c.name);
        std::vector<HostEventRecord> keys;
        {
            // The pointer lets the key be held only in some cases and still released at the end of
            // this block, after Pumped has dispatched the messages that need it.
            std::unique_ptr<HeldKey> control;
            if (c.control) {
                control = std::make_unique<HeldKey>(VK_CONTROL);
                // Drops what pressing Ctrl itself has queued, so that only the tested key is
                // counted.
                TakeAll();
            }
            TestSupport::SendKeyDown(hwnd, c.key, c.extended);
            TestSupport::SendKeyUp(hwnd, c.key, c.extended);
            keys = Pumped(Host::EventKindKeyDown);
        }
        // Clears what the release of Ctrl may have left before the next case starts.
        TakeAll();
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].subCode, c.subCode);
        EXPECT_EQ(keys[0].message, c.message);
        EXPECT_EQ(keys[0].window, window);
        EXPECT_EQ((keys[0].modifiers & Host::ModifierControl) != 0, c.control);
    }
}

TEST_F(EventInput, F10ArrivesAsASystemKey) {
    // Windows delivers F10 as WM_SYSKEYDOWN because the key activates the menu bar, so the plain
    // key path never sees it. The last argument is a repeat count of 1.
    PostMessageA(hwnd, WM_SYSKEYDOWN, VK_F10, 1);
    std::vector<HostEventRecord> keys = Pumped(Host::EventKindKeyDown);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].subCode, Host::SubCodeRawKey);
    EXPECT_EQ(keys[0].message, VK_F10);
}

TEST_F(EventInput, CharactersAreSignExtended) {
    TestSupport::SendChar(hwnd, static_cast<char>(0xE9));
    std::vector<HostEventRecord> keys = Pumped(Host::EventKindKeyDown);
    ASSERT_EQ(keys.size(), 1u);
    // 0xE9 is 233 unsigned; as a signed byte it is 233 - 256 = -23, and the event keeps that sign
    // when the value is widened.
    EXPECT_EQ(keys[0].message, -23);
}

TEST_F(EventInput, ARawKeyMakesNoCharacterAndTheCharactersAfterItAreKept) {
    // Keypad keys that Windows would also turn into characters, with and without another
    // event built before that character would arrive.
    for (UINT key : {VK_DIVIDE, VK_NUMPAD5, VK_F5}) {
        SCOPED_TRACE(key);
        // TranslateMessage would make '/' from VK_DIVIDE and '5' from VK_NUMPAD5, while VK_F5
        // makes no character at all. Each round sends two such keys, so a leaked character would
        // raise the count above four, and a character dropped by mistake would lower it.
        TestSupport::SendKeyDown(hwnd, key);
        TestSupport::SendChar(hwnd, 'x');
        TestSupport::SendKeyDown(hwnd, key);
        // Puts an unrelated event between the second raw key and its possible character. Pumped
        // filters the mouse event out, so the expected order is raw key, x, raw key, y.
        TestSupport::SendMouseUp(hwnd, 5, 5);
        TestSupport::SendChar(hwnd, 'y');
        std::vector<HostEventRecord> keys = Pumped(Host::EventKindKeyDown);
        ASSERT_EQ(keys.size(), 4u);
        EXPECT_EQ(keys[0].subCode, Host::SubCodeRawKey);
        EXPECT_EQ(keys[0].message, static_cast<std::int32_t>(key));
        EXPECT_EQ(keys[1].subCode, Host::SubCodeCharacter);
        EXPECT_EQ(keys[1].message, 'x');
        EXPECT_EQ(keys[2].subCode, Host::SubCodeRawKey);
        EXPECT_EQ(keys[3].message, 'y');
    }
}

// The middle and right buttons are reported with a modifier of their own, Shift and Windows, even
// though the message flags name no such key. The left button gets a modifier only from MK_SHIFT or
// MK_CONTROL.
TEST_F(EventInput, MouseButtonsAndTheirModifiers) {
    struct Case {
        UINT message;
        WPARAM flags;
        std::int32_t subCode;
        std::int32_t modifiers;
    };
    const Case cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, 1, 0},
        {WM_MBUTTONDOWN, MK_MBUTTON, 2, Host::ModifierShift},
        {WM_RBUTTONDOWN, MK_RBUTTON, 3, Host::ModifierWindows},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, 1, Host::ModifierShift},
        {WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 1, Host::ModifierControl},
    };
    for (const Case& c : cases) {
        PostMessageA(hwnd, c.message, c.flags, MAKELPARAM(10, 20));
        // In the Windows numbering the up message of each button is its down message plus one, for
        // example 0x201 and 0x202 for the left button. Its flags are 0, so the up event must carry
        // no modifiers, whatever the down event had.
        PostMessageA(hwnd, c.message + 1, 0, MAKELPARAM(12, 21));
        PumpUntilIdle();
        std::vector<HostEventRecord> all = TakeAll();
        // Pumped keeps a single kind and would lose the other half of the pair, so both kinds are
        // picked out of one batch here.
        std::vector<HostEventRecord> mouse;
        for (const HostEventRecord& e : all) {
            if (e.what == Host::EventKindMouseDown || e.what == Host::EventKindMouseUp) {
                mouse.push_back(e);
            }
        }
        ASSERT_EQ(mouse.size(), 2u);
        EXPECT_EQ(mouse[0].what, Host::EventKindMouseDown);
        EXPECT_EQ(mouse[0].subCode, c.subCode);
        EXPECT_EQ(mouse[0].modifiers, c.modifiers) << "button " << c.subCode;
        EXPECT_EQ(mouse[1].what, Host::EventKindMouseUp);
        EXPECT_EQ(mouse[1].modifiers, 0);
    }
}

TEST_F(EventInput, MousePointsAreInFrameClientCoordinates) {
    // Down and up are pumped separately so that ButtonDown can be seen in both states; both events
    // stay in the ring until TakeAll.
    TestSupport::SendMouseDown(hwnd, 10, 20);
    PumpUntilIdle();
    EXPECT_TRUE(Host::ButtonDown);
    TestSupport::SendMouseUp(hwnd, 11, 22);
    PumpUntilIdle();
    EXPECT_FALSE(Host::ButtonDown);
    std::vector<HostEventRecord> all = TakeAll();
    std::vector<HostEventRecord> mouse;
    for (const HostEventRecord& e : all) {
        if (e.what == Host::EventKindMouseDown || e.what == Host::EventKindMouseUp) {
            mouse.push_back(e);
        }
    }
    ASSERT_EQ(mouse.size(), 2u);
    // The window's client area starts at (40, 30) in the frame, so (10, 20) becomes (50, 50) and
    // (11, 22) becomes (51, 52).
    EXPECT_EQ(mouse[0].x, 50);
    EXPECT_EQ(mouse[0].y, 50);
    EXPECT_EQ(mouse[1].x, 51);
    EXPECT_EQ(mouse[1].y, 52);
    // SendMessage runs the window procedure before it returns, so MousePosition can be read
    // without pumping: 7 + 40 = 47 and 8 + 30 = 38.
    SendMessageA(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(7, 8));
    EXPECT_EQ(Host::MousePosition.x, 47);
    EXPECT_EQ(Host::MousePosition.y, 38);
}

TEST_F(EventInput, WindowEvents) {
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    std::vector<HostEventRecord> events = Pumped(Host::EventKindWindow);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].subCode, Host::SubCodeCloseRequest);
    // The default handling of WM_CLOSE would destroy the window; here it only becomes a request
    // and the window lives on.
    EXPECT_TRUE(IsWindow(hwnd));

    {
        HeldKey control(VK_CONTROL);
        TakeAll();
        TestSupport::SendKeyDown(hwnd, VK_F4);
        // Taken while Ctrl is still down, because F4 is a close request only together with it.
        events = Pumped(Host::EventKindWindow);
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].subCode, Host::SubCodeCloseRequest);

    // A move by the user is reported; the host's own move is not.
    SetWindowPos(hwnd, nullptr, 60, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos places the outer frame, but the event reports the client origin in the parent's
    // coordinates. It has to be read before MoveWindowTo moves the window again, since the one
    // expected event belongs to the first move.
    POINT client = {0, 0};
    MapWindowPoints(hwnd, GetParent(hwnd), &client, 1);
    Host::MoveWindowTo(window, 80, 90, false);
    events = Pumped(Host::EventKindWindow);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].subCode, Host::SubCodeMoved);
    EXPECT_EQ(events[0].x, client.x);
    EXPECT_EQ(events[0].y, client.y);

    // Without SWP_NOMOVE the origin would change as well, and a moved event could join the resized
    // one. The size given is that of the outer frame, while the event carries the client size.
    SetWindowPos(hwnd, nullptr, 0, 0, 250, 180, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    events = Pumped(Host::EventKindWindow);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].subCode, Host::SubCodeResized);
    RECT r;
    GetClientRect(hwnd, &r);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    EXPECT_EQ(events[0].x, r.right);
    EXPECT_EQ(events[0].y, r.bottom);
}

TEST_F(EventInput, PaintsThatAreNotDrawnLeaveOneUpdateEventPerWindow) {
    // No event loop has been reset in this executable: every paint is queued.
    Host::WindowRecord* other = NewWindow({360, 30, 460, 130}, nullptr);
    PumpUntilIdle();
    TakeAll();
    // UpdateWindow sends WM_PAINT at once, but only to a window with an update region, so each
    // round invalidates first. Two paints of the first window and one of the other must leave two
    // events, in the order of the first paint of each.
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    InvalidateRect(HwndOf(other), nullptr, FALSE);
    UpdateWindow(HwndOf(other));
    std::vector<HostEventRecord> updates = Pumped(Host::EventKindUpdate);
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].window, window);
    // An update event names its window twice, in the window field and again in message.
    EXPECT_EQ(updates[0].message, reinterpret_cast<std::intptr_t>(window));
    EXPECT_EQ(updates[1].window, other);
    Host::DisposeWindow(other);
}

TEST_F(EventInput, DisposingAWindowCancelsItsEvents) {
    Host::WindowRecord* other = NewWindow({360, 30, 460, 130}, nullptr);
    PumpUntilIdle();
    TakeAll();
    PostMessageA(HwndOf(other), WM_CLOSE, 0, 0);
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    // Both requests must already be events in the ring when the window is disposed of; a message
    // still pending would not test the cancelling of stored events.
    PumpUntilIdle();
    Host::DisposeWindow(other);
    std::vector<HostEventRecord> all = TakeAll();
    int closes = 0;
    for (const HostEventRecord& e : all) {
        // The record is gone by now; only its old address is compared.
        EXPECT_NE(e.window, other);
        closes += e.what == Host::EventKindWindow && e.subCode == Host::SubCodeCloseRequest;
    }
    EXPECT_EQ(closes, 1);
}

// A click on the minimise box of a window behind the front one once selected it, and the
// selection restored the window that Windows had just minimised.
TEST_F(EventInput, AMouseActivationSelectsAWindowUnlessItIsOnTheMinimiseBox) {
    Host::WindowRecord* front = NewWindow({360, 30, 460, 130}, nullptr);
    Host::SelectWindow(front);
    PumpUntilIdle();
    TakeAll();
    // The case of interest is a click on a window that is behind, so the test stops if the first
    // window is still in front.
    ASSERT_NE(Host::GetFrontWindow(), window);
    const struct {
        WORD hit;
        bool selects;
    } cases[] = {{HTCAPTION, true}, {HTCLIENT, true}, {HTCLOSE, true}, {HTMINBUTTON, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hit);
        // WM_MOUSEACTIVATE carries the top-level window in its first parameter, and in the second
        // the hit-test code in the low word and the mouse message in the high word.
        SendMessageA(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(GetParent(hwnd)),
                     MAKELPARAM(c.hit, WM_LBUTTONDOWN));
        int selects = 0;
        for (const HostEventRecord& e : Pumped(Host::EventKindWindow)) {
            // Counts just the matching selections, because an activation may bring other window
            // events with it.
            selects += e.subCode == Host::SubCodeSelectWindow && e.window == window;
        }
        EXPECT_EQ(selects, c.selects ? 1 : 0);
    }
    Host::DisposeWindow(front);
}

TEST_F(EventInput, NextWindowCyclesThroughTheVisibleWindows) {
    // The stacking order is now first window, second, hidden, third, from front to back, as each
    // new one goes to the back.
    Host::WindowRecord* second = NewWindow({60, 60, 200, 200}, nullptr);
    Host::WindowRecord* hidden = NewWindow({70, 70, 210, 210}, nullptr, false);
    Host::WindowRecord* third = NewWindow({80, 80, 220, 220}, nullptr);
    PumpUntilIdle();
    TakeAll();
    std::vector<Host::WindowRecord*> selected;
    // Each step brings the rearmost visible window to the front. From first, second, third it
    // selects third, then second, then first again; the hidden window is passed over.
    for (int i = 0; i < 3; ++i) {
        // The front window is looked up afresh each time, since the step before has changed it.
        PostMessageA(HwndOf(Host::GetFrontWindow()), WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
        for (const HostEventRecord& e : Pumped(Host::EventKindWindow)) {
            if (e.subCode == Host::SubCodeSelectWindow) {
                selected.push_back(e.window);
                EXPECT_EQ(Host::GetFrontWindow(), e.window);
            }
        }
    }
    ASSERT_EQ(selected.size(), 3u);
    EXPECT_EQ(selected[0], third);
    EXPECT_EQ(selected[1], second);
    EXPECT_EQ(selected[2], window);

    // Ctrl+F6 goes the same way.
    std::vector<HostEventRecord> events;
    {
        HeldKey control(VK_CONTROL);
        TestSupport::SendKeyDown(HwndOf(Host::GetFrontWindow()), VK_F6);
        events = Pumped(Host::EventKindWindow);
    }
    std::vector<Host::WindowRecord*> cycled;
    for (const HostEventRecord& e : events) {
        if (e.subCode == Host::SubCodeSelectWindow) {
            cycled.push_back(e.window);
        }
    }
    // After three steps the order is back where it began, so a fourth selects third once more.
    EXPECT_EQ(cycled, std::vector<Host::WindowRecord*>{third});
    Host::DisposeWindow(second);
    Host::DisposeWindow(hidden);
    Host::DisposeWindow(third);
}

Host::WindowHandle hookedBar = nullptr;
std::int32_t hookedPart = 0;

// The hook has no object to record into, so its last call is kept in the two variables above.
void VerticalHook(Host::WindowHandle bar, std::int32_t part) {
    hookedBar = bar;
    hookedPart = part;
}

TEST_F(EventInput, ScrollMessagesGoToTheHooksOrBecomeEvents) {
    HWND bar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 0, 16, 100,
                               hwnd, nullptr, GetModuleHandleA(nullptr), nullptr);
    auto barLParam = reinterpret_cast<LPARAM>(bar);
    // The first hook is the horizontal one and the second the vertical one. With only the vertical
    // set, one message of each direction shows both routes.
    Host::SetScrollHooks(nullptr, VerticalHook);
    SendMessageA(hwnd, WM_VSCROLL, SB_PAGEDOWN, barLParam);
    EXPECT_EQ(hookedBar, Host::FromHwnd(bar));
    EXPECT_EQ(hookedPart, 23);
    // Of these two only the final thumb position makes an event; tracking leaves none. The high
    // word holds the thumb position, 40.
    SendMessageA(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 40), barLParam);
    SendMessageA(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), barLParam);
    SendMessageA(hwnd, WM_HSCROLL, SB_LINEUP, barLParam); // no horizontal hook: an event
    // The hooks outlive the test, so they are taken out before an assertion can end it early.
    Host::SetScrollHooks(nullptr, nullptr);
    std::vector<HostEventRecord> events = Pumped(Host::EventKindWindow);
    DestroyWindow(bar);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].subCode, Host::SubCodeVerticalScroll);
    EXPECT_EQ(events[0].message, barLParam);
    // The low 16 bits hold the scroll part, 129 for the thumb, and the high 16 bits its position.
    EXPECT_EQ(events[0].modifiers & 0xFFFF, 129);
    EXPECT_EQ(events[0].modifiers >> 16, 40);
    EXPECT_EQ(events[1].subCode, Host::SubCodeHorizontalScroll);
    EXPECT_EQ(events[1].modifiers & 0xFFFF, 20);
}

// The wheel scrolls the document window under the pointer, else the one with the focus that
// Windows sent it to; whole notches make one event each turn, fractions add up for the same
// window and direction and are dropped at a turn the other way or over another window.
TEST_F(EventInput, WheelTurnsBecomeNotchesForTheWindowUnderThePointer) {
    Host::WindowRecord* other = NewWindow({360, 30, 560, 230}, Host::InFront);
    ASSERT_NE(other, nullptr);
    PumpUntilIdle();
    TakeAll();
    auto screenPoint = [](Host::WindowRecord* w) {
        POINT p = {20, 30};
        ClientToScreen(HwndOf(w), &p);
        return p;
    };
    const POINT overWindow = screenPoint(window);
    const POINT overOther = screenPoint(other);
    // A point where no document window lies, so the turn falls back to the window with the focus.
    const POINT nowhere = {-3000, -3000};
    struct Turn {
        POINT at;
        short delta;
        Host::WindowRecord* scrolled; // NIL: no event
        std::intptr_t notches;
    };
    // One notch is 120. At nowhere -60 and -60 add up to -1 for the focus window; the next 60 over
    // it is lost when the pointer moves to the other window, where 60 and 60 then make 1. The -60
    // after that is dropped by the turn back, so 120 gives a full notch and not a remaining 60.
    // Last, three turns of 40 make 1.
    const Turn turns[] = {
        {overWindow, -120, window, -1}, {overOther, 240, other, 2},   {nowhere, -60, nullptr, 0},
        {nowhere, -60, window, -1},     {overWindow, 60, nullptr, 0}, {overOther, 60, nullptr, 0},
        {overOther, 60, other, 1},      {overOther, -60, nullptr, 0}, {overOther, 120, other, 1},
        {overWindow, 40, nullptr, 0},   {overWindow, 40, nullptr, 0}, {overWindow, 40, window, 1},
    };
    int n = 0;
    for (const Turn& t : turns) {
        SCOPED_TRACE(n++);
        // Windows sends the wheel to the focus window, here always the first one.
        SendMessageA(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(t.delta)),
                     MAKELPARAM(static_cast<WORD>(t.at.x), static_cast<WORD>(t.at.y)));
        std::vector<HostEventRecord> events = Pumped(Host::EventKindWindow);
        if (t.scrolled == nullptr) {
            EXPECT_TRUE(events.empty());
            continue;
        }
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].subCode, Host::SubCodeMouseWheel);
        EXPECT_EQ(events[0].window, t.scrolled);
        EXPECT_EQ(events[0].message, t.notches);
        // The message has screen coordinates, the event the frame's client coordinates, whichever
        // window is scrolled.
        POINT frameClient = t.at;
        ScreenToClient(TestSupport::Frame(), &frameClient);
        EXPECT_EQ(events[0].x, frameClient.x);
        EXPECT_EQ(events[0].y, frameClient.y);
    }
    Host::DisposeWindow(other);
}

TEST_F(EventInput, AFrontWindowOfKind16StaysInFront) {
    LengthPrefixedString title;
    Strings::ToLengthPrefixed("Modal", title);
    Host::WindowRecord* modal =
        Host::NewDocWindow(nullptr, {100, 100, 200, 200}, title, true, 16, Host::InFront, true, 0);
    PumpUntilIdle();
    // GW_CHILD gives the frame's child at the top of the stacking order.
    HWND top = GetWindow(TestSupport::Frame(), GW_CHILD);
    EXPECT_EQ(top, HwndOf(modal));
    // A direct request to Windows for the top place must not get past the window of kind 16.
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetWindow(TestSupport::Frame(), GW_CHILD), HwndOf(modal));
    Host::SelectWindow(window); // the host's own selection is let through
    EXPECT_EQ(GetWindow(TestSupport::Frame(), GW_CHILD), hwnd);
    Host::DisposeWindow(modal);
}

TEST_F(EventInput, NullEventsCarryThePointerAndTheFrontWindow) {
    // A timer message to the frame is what makes a null event; the ring takes it because the
    // fixture has emptied it.
    SendMessageA(TestSupport::Frame(), WM_TIMER, 1, 0);
    std::vector<HostEventRecord> nulls = Pumped(Host::EventKindNull);
    ASSERT_FALSE(nulls.empty());
    EXPECT_EQ(nulls[0].window, window);
    POINT p;
    // Read after the event was built, so the pointer has to stay still in between.
    GetCursorPos(&p);
    ScreenToClient(TestSupport::Frame(), &p);
    EXPECT_EQ(nulls.back().x, p.x);
    EXPECT_EQ(nulls.back().y, p.y);
}

TEST_F(EventInput, FrameCommandsAreMenuCommands) {
    // The command number is 3 * 256 + 7 = 775. Its high byte and low byte are moved into separate
    // 16-bit halves, which gives 3 * 65536 + 7 = 196615.
    PostMessageA(TestSupport::Frame(), WM_COMMAND, MAKEWPARAM(3 * 256 + 7, 1), 0);
    std::vector<HostEventRecord> events = Pumped(Host::EventKindWindow);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].subCode, Host::SubCodeMenuCommand);
    EXPECT_EQ(events[0].message, 3 * 65536 + 7);
    EXPECT_EQ(events[0].window, nullptr);
}

bool endSessionCalled = false;

TEST_F(EventInput, EndOfSessionCallsTheHook) {
    // Sent first with no hook installed, which must pass without a call through a null hook.
    SendMessageA(TestSupport::Frame(), WM_QUERYENDSESSION, 0, 0);
    Host::SetEndSessionHook([] { endSessionCalled = true; });
    SendMessageA(TestSupport::Frame(), WM_QUERYENDSESSION, 0, 0);
    Host::SetEndSessionHook(nullptr);
    EXPECT_TRUE(endSessionCalled);
}

void CloseFrame() {
    SendMessageA(TestSupport::Frame(), WM_CLOSE, 0, 0);
}

TEST_F(EventInput, ClosingTheFrameHaltsOrSendsTheQuitCommand) {
    // With QuitCommand at 0 closing the frame halts the program, but leaves the frame itself
    // standing for the tests that follow.
    EXPECT_TRUE(TestSupport::RunUntilHalt(CloseFrame));
    EXPECT_TRUE(IsWindow(TestSupport::Frame()));

    Host::QuitCommand = 2 * 256 + 9;
    EXPECT_FALSE(TestSupport::RunUntilHalt(CloseFrame));
    // Reset before the assertions, so that a failure here does not change how closing works in
    // later tests.
    Host::QuitCommand = 0;
    std::vector<HostEventRecord> events = Pumped(Host::EventKindWindow);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].subCode, Host::SubCodeMenuCommand);
    EXPECT_EQ(events[0].message, 2 * 65536 + 9);
}

// A drop of the given paths, as the shell hands it to the frame.
HDROP MakeDrop(const std::vector<std::string>& paths) {
    // Each name takes its length plus a terminating zero, and one more zero ends the list. Two
    // names of 8 characters need 2 * 9 + 1 = 19 bytes after the header.
    size_t size = sizeof(DROPFILES) + 1;
    for (const std::string& p : paths) {
        size += p.size() + 1;
    }
    // GHND clears the memory. That supplies the final zero and leaves fWide false, which marks the
    // names as single-byte text.
    HGLOBAL memory = GlobalAlloc(GHND, size);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    char* names = reinterpret_cast<char*>(drop + 1);
    for (const std::string& p : paths) {
        std::memcpy(names, p.c_str(), p.size() + 1);
        names += p.size() + 1;
    }
    GlobalUnlock(memory);
    // By the shell's convention the receiver of WM_DROPFILES releases the memory with DragFinish,
    // so it is not freed here.
    return static_cast<HDROP>(memory);
}

TEST_F(EventInput, ADroppedFileIsAppendedToTheCommandLine) {
    char saved[1024];
    // The command line is shared by the whole program, so it is put back at the end.
    std::memcpy(saved, Host::CommandLineBuffer, sizeof saved);

    Strings::Assign(Host::CommandLineBuffer, "Kestrin.exe");
    SendMessageA(TestSupport::Frame(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop({"C:\\data\\one.txt"})), 0);
    EXPECT_STREQ(Host::CommandLineBuffer, "Kestrin.exe, \"C:\\data\\one.txt\"");

    // With an empty command line the quoted path stands alone, without the comma and space that
    // separate it from earlier text.
    Host::CommandLineBuffer[0] = '\0';
    SendMessageA(TestSupport::Frame(), WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop({"C:\\two.txt"})), 0);
    EXPECT_STREQ(Host::CommandLineBuffer, "\"C:\\two.txt\"");

    {
        // The answerer must exist before the message is sent, because SendMessage does not return
        // until the message box is closed.
        TestSupport::ModalAnswerer answer("OK");
        SendMessageA(TestSupport::Frame(), WM_DROPFILES,
                     reinterpret_cast<WPARAM>(MakeDrop({"C:\\a.txt", "C:\\b.txt"})), 0);
        EXPECT_EQ(answer.Text(), "One file at a time, please.");
    }
    // A drop of two files is refused as a whole: neither path is added.
    EXPECT_STREQ(Host::CommandLineBuffer, "\"C:\\two.txt\"");

    std::memcpy(Host::CommandLineBuffer, saved, sizeof saved);
}

} // namespace
