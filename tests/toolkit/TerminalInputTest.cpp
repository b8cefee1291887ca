// Terminal input: the key translation in both keypad modes, clicks and their sequences, the
// mouse held down, window codes, the foreground switch and modifier sets, read through real
// window messages.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/HostEvents.h"
#include "host/HostSystem.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Strings.h"
#include "tests/support/TestSupport.h"
#include "tests/toolkit/GrafWindow.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

using namespace TerminalInput;
using ANSITerm::TermRec;
using Host::HostEventRecord;

// --- The key translation on its own ---------------------------------------------------------

HostEventRecord Key(std::intptr_t message, std::int32_t subCode, bool control = false) {
    // Zeroing the record keeps every field the helper does not set at 0, so a case depends only on
    // the message, the sub-code and the control bit.
    HostEventRecord e = {};
    e.what = Host::EventKindKeyDown;
    e.message = message;
    e.subCode = subCode;
    e.modifiers = control ? Host::ModifierControl : 0;
    return e;
}

// One row of the table below. The name is printed when the row fails, which is the only way to
// tell the rows of the loop apart.
struct TranslationCase {
    const char* name;
    HostEventRecord event;
    bool application;
    KeyCode code;
    char ch; // checked for KeyCharacter only
};

// The sub-code decides how the number is read: 0x71 as a raw key is F2, while the same value as a
// character is the letter 'q'. Both rows are in the table.
constexpr std::int32_t Raw = Host::SubCodeRawKey;
constexpr std::int32_t Char = Host::SubCodeCharacter;

// Raw numbers are Windows virtual-key codes. Function keys count from 0x70, so F15 is 0x7E - 0x70
// = 14 and gives KeyF1 + 14; F1 itself gives KeyHelp, and KeyF1 is reached with Ctrl+1. Control
// also splits characters 8 and 127: 8 is Backspace without it and a plain character with it, 127
// the reverse. The high character is signed: 0xE9 is 233, and 233 - 256 = -23.
const TranslationCase TranslationCases[] = {
    {"Ctrl+1", Key('1', Raw, true), false, KeyF1, 0},
    {"Ctrl+9", Key('9', Raw, true), false, KeyF1 + 8, 0},
    {"F1", Key(0x70, Raw), false, KeyHelp, 0},
    {"Ctrl+slash", Key(0xBF, Raw, true), false, KeyHelp, 0},
    {"F2", Key(0x71, Raw), false, KeyF1 + 1, 0},
    {"F15", Key(0x7E, Raw), false, KeyF1 + 14, 0},
    {"Ctrl+F5", Key(0x74, Raw, true), false, KeyF1 + 4, 0},
    {"Delete", Key(0x2E, Raw), false, KeyDelete, 0},
    {"Ctrl+Delete", Key(0x2E, Raw, true), false, KeyDelete, 0},
    {"Home", Key(0x24, Raw), false, KeyHome, 0},
    {"End", Key(0x23, Raw), false, KeyEnd, 0},
    {"Page Up", Key(0x21, Raw), false, KeyPageUp, 0},
    {"Page Down", Key(0x22, Raw), false, KeyPageDown, 0},
    {"Left", Key(0x25, Raw), false, KeyLeft, 0},
    {"Up", Key(0x26, Raw), false, KeyUp, 0},
    {"Right", Key(0x27, Raw), false, KeyRight, 0},
    {"Down", Key(0x28, Raw), false, KeyDown, 0},
    {"Insert", Key(0x2D, Raw), false, KeyInsert, 0},
    {"keypad multiply", Key(0x6A, Raw), true, KeyPadMultiply, 0},
    {"keypad divide", Key(0x6F, Raw), false, KeyPadDivide, 0},
    {"Ctrl+Break", Key(0x03, Raw, true), false, KeyCharacter, 27},
    {"keypad 5, numeric", Key(0x65, Raw), false, KeyCharacter, '5'},
    {"keypad 5, application", Key(0x65, Raw), true, KeyPad0 + 5, 0},
    {"keypad 0, application", Key(0x60, Raw), true, KeyPad0, 0},
    {"keypad Enter, numeric", Key(0x0D, Raw), false, KeyCharacter, '\r'},
    {"keypad Enter, application", Key(0x0D, Raw), true, KeyPadEnter, 0},
    {"keypad plus, numeric", Key(0x6B, Raw), false, KeyCharacter, '+'},
    {"keypad plus, application", Key(0x6B, Raw), true, KeyPadPlus, 0},
    {"keypad minus, application", Key(0x6D, Raw), true, KeyPadMinus, 0},
    {"keypad point, numeric", Key(0x6E, Raw), false, KeyCharacter, '.'},
    {"keypad point, application", Key(0x6E, Raw), true, KeyPadPoint, 0},
    {"Return character", Key(13, Char), true, KeyCharacter, '\r'},
    {"Backspace character", Key(8, Char), false, KeyBackspace, 0},
    {"Ctrl+H", Key(8, Char, true), false, KeyCharacter, 8},
    {"Ctrl+Backspace", Key(127, Char, true), false, KeyBackspace, 0},
    {"character 127", Key(127, Char), false, KeyCharacter, 127},
    {"character 28", Key(28, Char), false, KeyLeft, 0},
    {"character 29", Key(29, Char), false, KeyRight, 0},
    {"character 30", Key(30, Char), false, KeyUp, 0},
    {"character 31", Key(31, Char), false, KeyDown, 0},
    {"letter", Key('q', Char), false, KeyCharacter, 'q'},
    {"high character", Key(-23, Char), false, KeyCharacter, static_cast<char>(0xE9)},
    {"unlisted raw key", Key(9, Raw, true), false, KeyCharacter, 9},
};

TEST(TerminalInputKeys, TranslationInBothKeypadModes) {
    for (const TranslationCase& c : TranslationCases) {
        KeyCode code = 0;
        char ch = '\0';
        TranslateKey(c.event, c.application, code, ch);
        EXPECT_EQ(code, c.code) << c.name;
        // In the other rows ch is only a filler 0, so what TranslateKey leaves there is not pinned
        // down.
        if (c.code == KeyCharacter) {
            EXPECT_EQ(ch, c.ch) << c.name;
        }
    }
}

// The trace names are padded to a common width of 18 characters, with the colon inside the
// padding. Codes without a trace name give an empty string, not a null pointer.
TEST(TerminalInputKeys, TraceNamesAndModifierNames) {
    EXPECT_STREQ(TraceName(KeyCharacter), "KeyCharacter  :   ");
    EXPECT_STREQ(TraceName(KeyMouseStillDown), "KeyMouseStillDown:");
    EXPECT_STREQ(TraceName(KeyWindowClose), "KeyWindowClose:   ");
    EXPECT_STREQ(TraceName(KeyOSEvent), "KeyOSEvent    :   ");
    EXPECT_STREQ(TraceName(KeyMenuCommand), "");
    EXPECT_STREQ(TraceName(KeyF1), "");
    // The buffer has to hold a terminated string before the names are added. Each name brings its
    // own leading space, the first one too, so this set takes 21 characters and the terminator.
    char text[48] = "";
    AppendModifierNames(command | caps | control, text);
    EXPECT_STREQ(text, " command caps control");
}

// --- Reading through real window messages ---------------------------------------------------

struct Delivered {
    KeyCode code;
    char ch;
    ModifierSet modifiers;
    // Null for keys and menu commands; clicks and window codes carry the window they happened in.
    Host::WindowRecord* eventWindow;
};

// A document window in front with a terminal record of 16-pixel rows and 8-pixel columns.
class TerminalRead : public testing::Test {
  protected:
    void SetUp() override {
        // The tests rely on the zeros: without an update or resize procedure, window changes come
        // back as codes instead of being handled by a call.
        std::memset(&term, 0, sizeof term);
        // Four bytes without a terminator; the second terminal record further down gets the same
        // tag.
        std::memcpy(term.tag, "ANSI", 4);
        term.lineHeight = 16;
        term.charWidth = 8;
        term.rows = 10;
        term.columns = 30;
        // The cell grid starts at pixel (5, 3), and cells count from 1. A pixel x is in column (x
        // - 5) / 8 + 1 and a pixel y in row (y - 3) / 16 + 1.
        term.leftEdge = 5;
        term.topEdge = 3;
        term.applicationKeypad = true;
        LengthPrefixedString title;
        Strings::ToLengthPrefixed("Terminal", title);
        // The last argument ties the record to the window by address, so the record must outlive
        // the window. As a fixture member it does: TearDown disposes of the window first.
        window = Host::NewDocWindow(nullptr, {50, 40, 330, 220}, title, true, 8, Host::InFront,
                                    true, reinterpret_cast<std::uintptr_t>(&term));
        ASSERT_NE(window, nullptr);
        term.hostWindow = window;
        hwnd = Host::ToHwnd(Host::WindowHandleOf(window));
        // Creating the window produces events of its own. They are read off here, and the input
        // state is cleared after that, so that a test can count exactly the events it causes.
        ReadFor(150);
        ClearInputState();
        // This is a global, and the key test below leaves it false, so each test sets it again.
        ANSITerm::KeypadAllowed = true;
    }
    void TearDown() override {
        // A test may stop at a failed assertion with the button still down. The release is posted
        // and read while the window still exists, so the held state does not reach the next test.
        PostMessageA(hwnd, WM_LBUTTONUP, 0, 0);
        ReadFor(100);
        Host::DisposeWindow(window);
        ClearInputState();
    }

    // Every event delivered within `ms` milliseconds (each read waits at most one timer tick).
    std::vector<Delivered> ReadFor(DWORD ms) {
        std::vector<Delivered> seen;
        const DWORD start = GetTickCount();
        // The unsigned difference stays right when the tick count wraps to 0. The loop runs for
        // the full time even after an event has come, so a test that expects one event also
        // notices a second one.
        while (GetTickCount() - start < ms) {
            Delivered d = {};
            if (ANSITerm::ReadKey(&term, d.code, d.ch, d.modifiers)) {
                // EventWindow takes no argument and speaks for the event just read, so it is asked
                // before the next read.
                d.eventWindow = ANSITerm::EventWindow();
                seen.push_back(d);
            }
        }
        return seen;
    }

    // The codes delivered, leaving out focus and activation codes that window creation makes.
    std::vector<KeyCode> CodesFor(DWORD ms) {
        std::vector<KeyCode> codes;
        for (const Delivered& d : ReadFor(ms)) {
            codes.push_back(d.code);
        }
        return codes;
    }

    // Nothing is read here. Several clicks can be lined up before a read, which keeps them close
    // together in time.
    void Click(int x, int y) {
        TestSupport::SendMouseDown(hwnd, x, y);
        TestSupport::SendMouseUp(hwnd, x, y);
    }

    TermRec term;
    Host::WindowRecord* window = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(TerminalRead, KeysThroughTheWindow) {
    struct Case {
        UINT key;
        // The extended bit separates keys that share a virtual-key code: VK_UP with it is the
        // arrow key, without it the keypad's 8; VK_RETURN with it is the keypad's Enter, without
        // it the main Return key. Main Return stays a character even in application mode.
        bool extended;
        bool application;
        KeyCode code;
        char ch;
    };
    const Case cases[] = {
        {VK_UP, true, true, KeyUp, 0},
        {VK_UP, false, true, KeyPad0 + 8, 0},
        {VK_UP, false, false, KeyCharacter, '8'},
        {VK_RETURN, true, true, KeyPadEnter, 0},
        {VK_RETURN, false, true, KeyCharacter, '\r'},
        {VK_F10, false, true, KeyF1 + 9, 0},
    };
    for (const Case& c : cases) {
        term.applicationKeypad = c.application;
        // A null event ends the dropped-character state of the case before.
        SendMessageA(TestSupport::Frame(), WM_TIMER, 1, 0);
        // Windows reports F10 as a system key, so it needs its own message; the 1 is the repeat
        // count.
        if (c.key == VK_F10) {
            PostMessageA(hwnd, WM_SYSKEYDOWN, VK_F10, 1);
        } else {
            TestSupport::SendKeyDown(hwnd, c.key, c.extended);
        }
        std::vector<Delivered> seen = ReadFor(120);
        // A key press can give both a raw key and a character message. Exactly one event may come
        // out, or the key would be typed twice.
        ASSERT_EQ(seen.size(), 1u) << "key " << c.key;
        EXPECT_EQ(seen[0].code, c.code) << "key " << c.key;
        EXPECT_EQ(seen[0].ch, c.ch) << "key " << c.key;
        EXPECT_EQ(seen[0].eventWindow, nullptr);
    }
    // Without permission for application mode, the terminal's flag has no effect.
    ANSITerm::KeypadAllowed = false;
    term.applicationKeypad = true;
    // The same key gave KeyPad0 + 8 in the table above, with the same terminal flag but with
    // permission.
    TestSupport::SendKeyDown(hwnd, VK_UP, false);
    std::vector<Delivered> seen = ReadFor(120);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, KeyCharacter);
    EXPECT_EQ(seen[0].ch, '8');
}

// The distance is the signed sum of both differences, not a sum of absolute values: from (10, 10)
// to (13, 7) it is 3 - 3 = 0, which continues the sequence, while 4 + 3 = 7 ends it. A sequence
// has at most three clicks.
TEST_F(TerminalRead, ClickSequencesAndTheDistanceRule) {
    Click(10, 10);
    Click(13, 7); // +3 and -3: the differences add up to 0
    Click(13, 7);
    Click(13, 7); // the deadline was set to 0: a new sequence
    EXPECT_EQ(CodesFor(200),
              (std::vector<KeyCode>{KeyMouse, KeyDoubleMouse, KeyTripleMouse, KeyMouse}));

    ClearInputState();
    Click(40, 40);
    Click(44, 43); // 4 right and 3 down: 7 apart
    Click(48, 46); // 4 right and 3 down again
    EXPECT_EQ(CodesFor(200), (std::vector<KeyCode>{KeyMouse, KeyMouse, KeyMouse}));

    // A window code between the clicks breaks the sequence.
    ClearInputState();
    Click(60, 60);
    // Both clicks are on the same pixel, so only the code between them can keep the second from
    // being a double click. The close request is merely reported; the window stays open and takes
    // the next click.
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    Click(60, 60);
    EXPECT_EQ(CodesFor(200), (std::vector<KeyCode>{KeyMouse, KeyWindowClose, KeyMouse}));
}

TEST_F(TerminalRead, TheSecondClickNeedsTheDeadline) {
    Click(10, 10);
    // The first click has to be read before the deadline is changed, so that handling it cannot
    // set the deadline again afterwards.
    EXPECT_EQ(CodesFor(100), (std::vector<KeyCode>{KeyMouse}));
    term.clickDeadline = 0; // as if the double-click time had passed
    Click(10, 10);
    EXPECT_EQ(CodesFor(100), (std::vector<KeyCode>{KeyMouse}));
}

TEST_F(TerminalRead, MouseCellAndModifiers) {
    // The point is (31, 35): column (31 - 5) / 8 + 1 = 4 and row (35 - 3) / 16 + 1 = 3, with
    // integer division.
    PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL,
                 MAKELPARAM(5 + 8 * 3 + 2, 3 + 16 * 2));
    PostMessageA(hwnd, WM_LBUTTONUP, 0, 0);
    PostMessageA(hwnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 20));
    PostMessageA(hwnd, WM_RBUTTONUP, 0, 0);
    std::vector<Delivered> seen = ReadFor(200);
    // Four messages were posted but two codes come out: a button release is not delivered as a
    // code. The right button arrives as an ordinary click with the option modifier.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].code, KeyMouse);
    EXPECT_EQ(seen[0].modifiers, control);
    EXPECT_EQ(seen[0].eventWindow, window);
    EXPECT_EQ(seen[1].modifiers, option);
    // The second click moved the cell; check the first one by clicking it again.
    PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5 + 8 * 3 + 2, 3 + 16 * 2));
    PostMessageA(hwnd, WM_LBUTTONUP, 0, 0);
    ReadFor(100);
    std::int32_t row = 0;
    std::int32_t column = 0;
    ANSITerm::GetMouseCell(&term, row, column);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 4); // block caret: no half-cell offset
    ANSITerm::CaretShape = 1;
    // With this caret shape half a cell is added before dividing: x is 33, and (33 - 5 + 4) / 8 +
    // 1 = 5. Without the offset, 28 / 8 + 1 would give column 4.
    PointToCell(&term, 5 + 8 * 3 + 4, 3);
    EXPECT_EQ(term.mouseColumn, 5);
    // The shape is a global, so the 1 must not stay behind for later tests.
    ANSITerm::CaretShape = 2;
}

TEST_F(TerminalRead, TheMouseHeldDown) {
    // While the button is held, the codes follow the real cursor and not the coordinates in the
    // messages. SetCursorPos wants screen coordinates, hence the conversion.
    auto pointTo = [this](int x, int y) {
        POINT p = {x, y};
        ClientToScreen(hwnd, &p);
        SetCursorPos(p.x, p.y);
    };
    // Held over the first row: a still-down code on every null event.
    pointTo(20, 8);
    PostMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 8));
    std::vector<KeyCode> codes = CodesFor(400);
    // The number of null events in 400 ms depends on the timer, so only a lower bound is checked:
    // the click and at least two repeats.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes[0], KeyMouse);
    for (size_t i = 1; i < codes.size(); ++i) {
        EXPECT_EQ(codes[i], KeyMouseStillDown);
    }
    // Moved to a middle row: one code for the new cell, then nothing while it stays there.
    pointTo(20, 3 + 16 * 4 + 5);
    // y is 72, and (72 - 3) / 16 + 1 is row 5 of 10, so neither edge row is involved. The single
    // code is for the change of cell.
    codes = CodesFor(400);
    EXPECT_EQ(codes, (std::vector<KeyCode>{KeyMouseStillDown}));
    // Released: nothing more.
    PostMessageA(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(20, 8));
    // The cursor goes back to the first row, where a held button would repeat on every null event.
    // Silence there shows that the release was taken in.
    pointTo(20, 8);
    EXPECT_TRUE(CodesFor(200).empty());
}

// Serves as both update and resize procedure, since the two have the same signature.
void CountCall(TermRec* term) {
    ++term->columns; // the fixture's column count stands in for a call counter
}

TEST_F(TerminalRead, WindowCodes) {
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    std::vector<Delivered> seen = ReadFor(120);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, KeyWindowClose);
    EXPECT_EQ(seen[0].eventWindow, window);

    InvalidateRect(hwnd, nullptr, FALSE);
    seen = ReadFor(120);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, KeyUpdate);
    // 1 marks an update of the window that belongs to the terminal being read; another window's
    // update carries 0, as a later test checks.
    EXPECT_EQ(seen[0].ch, 1);
    EXPECT_TRUE(term.needsLayout);

    // With an update procedure the update is handled here.
    term.updateProc = CountCall;
    term.columns = 0;
    InvalidateRect(hwnd, nullptr, FALSE);
    seen = ReadFor(120);
    ASSERT_EQ(seen.size(), 1u);
    // A handled event still ends the read with a code, so the caller learns that something
    // happened but has nothing left to do.
    EXPECT_EQ(seen[0].code, KeyConsumed);
    EXPECT_EQ(term.columns, 1);

    // The update procedure is taken out first. A resize can also cause a repaint, and that would
    // raise the same counter.
    term.updateProc = nullptr;
    term.resizeProc = CountCall;
    SetWindowPos(hwnd, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    seen = ReadFor(150);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].code, KeyConsumed);
    // The count goes on from the 1 left by the update, so 2 means exactly one resize call.
    EXPECT_EQ(term.columns, 2);

    SetWindowPos(hwnd, nullptr, 70, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    seen = ReadFor(120);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, KeyMoved);

    // The command goes to the frame and not to the terminal's window, so the code comes without an
    // event window.
    PostMessageA(TestSupport::Frame(), WM_COMMAND, 2 * 256 + 3, 0);
    seen = ReadFor(120);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].code, KeyMenuCommand);
    EXPECT_EQ(seen[0].eventWindow, nullptr);
}

// A minimised terminal window is not laid out: its resize procedure (the editor's selects the
// window) would bring it back from its icon. Restored, it is laid out again.
TEST_F(TerminalRead, AMinimisedWindowIsLaidOutOnlyWhenRestored) {
    term.resizeProc = CountCall;
    term.columns = 0;
    ShowWindow(hwnd, SW_MINIMIZE);
    // The events are read only to have them handled; the test looks at the counter and the window
    // state.
    ReadFor(150);
    EXPECT_TRUE(IsIconic(hwnd));
    EXPECT_EQ(term.columns, 0);

    ShowWindow(hwnd, SW_RESTORE);
    ReadFor(150);
    EXPECT_FALSE(IsIconic(hwnd));
    // Restoring may bring more than one size change, so the number of calls is left open.
    EXPECT_GE(term.columns, 1);
    term.resizeProc = nullptr;
}

TEST_F(TerminalRead, SelectingAWindowSetsTheWindowSelectedFlag) {
    // This window is not opened in front, so that the next-window command has something to switch
    // to. It has no terminal (the last argument is 0), yet its selection is reported through the
    // fixture's terminal.
    Host::WindowRecord* other = Host::NewDocWindow(
        nullptr, {350, 40, 450, 140}, LengthPrefixedString{}, true, 8, nullptr, true, 0);
    ReadFor(100);
    SelectSetting = true;
    // Cleared only after the creation events have been read, so that a true value later must come
    // from the switch.
    WindowSelected = false;
    PostMessageA(hwnd, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
    std::vector<Delivered> seen = ReadFor(150);
    bool selected = false;
    // The switch can produce other codes as well, so the expected one is searched for, not taken
    // from a fixed position.
    for (const Delivered& d : seen) {
        if (d.code == KeyWindow) {
            selected = true;
            EXPECT_EQ(d.eventWindow, other);
        }
    }
    EXPECT_TRUE(selected);
    EXPECT_TRUE(WindowSelected);
    Host::DisposeWindow(other);
}

// Events are read for one terminal while another window changes: the changed window's own port
// and terminal follow it.
TEST_F(TerminalRead, AResizedWindowsOwnPortFollowsIt) {
    Wind::Init();
    GrafWindow::EnsureShellDirectory();
    Wind::WindowBounds bounds = {350, 40, 550, 140, 22, 12};
    Graf::GrafPort* plot = Wind::OpenWind(0, bounds, 8, "Plot", false, true, true);
    ASSERT_NE(plot, nullptr);
    ReadFor(100);
    HWND other = GrafWindow::HwndOf(plot);
    RECT outer;
    GetWindowRect(other, &outer);
    // SetWindowPos takes the outer size, borders included. Adding 40 and 20 to it enlarges the
    // inside by the same amounts: 200 + 40 = 240 and 100 + 20 = 120.
    SetWindowPos(other, nullptr, 0, 0, outer.right - outer.left + 40, outer.bottom - outer.top + 20,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    bool resized = false;
    for (const Delivered& d : ReadFor(150)) {
        resized = resized || (d.code == KeyResized && d.eventWindow == Wind::WindHost(plot));
    }
    EXPECT_TRUE(resized);
    EXPECT_EQ(plot->right, 240);
    EXPECT_EQ(plot->bottom, 120);
    Wind::CloseWind(plot);
    ReadFor(50);
}

TEST_F(TerminalRead, AnUpdateOfAnotherTerminalsWindowLaysThatTerminalOut) {
    // The window keeps the address of this local record, so it has to be disposed of before the
    // test returns.
    TermRec other;
    std::memset(&other, 0, sizeof other);
    std::memcpy(other.tag, "ANSI", 4);
    Host::WindowRecord* otherWindow =
        Host::NewDocWindow(nullptr, {350, 40, 450, 140}, LengthPrefixedString{}, true, 8, nullptr,
                           true, reinterpret_cast<std::uintptr_t>(&other));
    ASSERT_NE(otherWindow, nullptr);
    other.hostWindow = otherWindow;
    ReadFor(100);
    // The window's creation may already have set the flag, so it is cleared after those events are
    // read.
    other.needsLayout = false;
    InvalidateRect(Host::ToHwnd(Host::WindowHandleOf(otherWindow)), nullptr, FALSE);
    bool updated = false;
    for (const Delivered& d : ReadFor(120)) {
        updated = updated || (d.code == KeyUpdate && d.ch == 0 && d.eventWindow == otherWindow);
    }
    EXPECT_TRUE(updated);
    // The read was made for the fixture's terminal, so the flag shows that the other record was
    // found through its own window.
    EXPECT_TRUE(other.needsLayout);
    Host::DisposeWindow(otherWindow);
}

TEST_F(TerminalRead, TheForegroundAndBackgroundSwitch) {
    SendMessageA(TestSupport::Frame(), WM_ACTIVATE, WA_INACTIVE, 0);
    std::vector<Delivered> seen = ReadFor(120);
    // Activation codes may follow the switch, so only the first code is pinned: its character is 0
    // for going to the background and 1 for coming back.
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].code, KeyOSEvent);
    EXPECT_EQ(seen[0].ch, 0);
    EXPECT_TRUE(Application::InBackground);

    // Besides testing the way back, this leaves the application in the foreground for the tests
    // that follow.
    SendMessageA(TestSupport::Frame(), WM_ACTIVATE, WA_ACTIVE, 0);
    seen = ReadFor(120);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].code, KeyOSEvent);
    EXPECT_EQ(seen[0].ch, 1);
    EXPECT_FALSE(Application::InBackground);
}

TEST_F(TerminalRead, APushedBackEventIsDeliveredAgain) {
    TestSupport::SendChar(hwnd, 'k');
    std::vector<Delivered> seen = ReadFor(100);
    ASSERT_EQ(seen.size(), 1u);
    // The call names no key: it gives back the last event read, so a read has to come before it.
    ANSITerm::PushBackKey(&term);
    EXPECT_TRUE(ANSITerm::KeyAvailable());
    Delivered d = {};
    // A single read without a waiting loop: the pushed-back event must be there at once.
    ASSERT_TRUE(ANSITerm::ReadKey(&term, d.code, d.ch, d.modifiers));
    EXPECT_EQ(d.code, KeyCharacter);
    EXPECT_EQ(d.ch, 'k');
}

TEST_F(TerminalRead, ANilTerminalReadsNothing) {
    // Every output starts as something other than zero, so the zeros below prove that ReadKey
    // clears them even when it returns false.
    Delivered d = {KeyMouse, 'x', 1, nullptr};
    EXPECT_FALSE(ANSITerm::ReadKey(nullptr, d.code, d.ch, d.modifiers));
    EXPECT_EQ(d.code, 0);
    EXPECT_EQ(d.ch, 0);
    EXPECT_EQ(d.modifiers, 0);
}

TEST(TerminalInputModifiers, HeldKeysAsAModifierSet) {
    // The test presses real keys, so it first makes sure that neither is already held down.
    EXPECT_EQ(GetModifiers() & (control | shift), 0);
    TestSupport::PressKeyWithSendInput(VK_CONTROL, true);
    TestSupport::PressKeyWithSendInput(VK_SHIFT, true);
    // The set is taken while both keys are down and checked only after they are released. The mask
    // includes command, which must be absent, and leaves out caps, which the test does not
    // control.
    ModifierSet held = GetModifiers();
    TestSupport::PressKeyWithSendInput(VK_SHIFT, false);
    TestSupport::PressKeyWithSendInput(VK_CONTROL, false);
    EXPECT_EQ(held & (control | shift | command), control | shift);
}

} // namespace
