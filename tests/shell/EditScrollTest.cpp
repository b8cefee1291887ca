// The editor's scroll bars: made with every editor window, following the view (range, scale,
// value, enabling), driven by the scroll messages Windows sends for clicks and thumb drags
// (the hooks for arrows and pages, the terminal's scroll events for the thumb), and placed
// along the window's edges after a resize.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditScroll.h"
#include "shell/EditView.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellGlobals.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/TestSupport.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

using EditBuffers::Editor;
using ShellFixture::Lines;

constexpr std::int32_t Rows = 40;

Lines Numbered(std::int32_t count) {
    Lines lines;
    for (std::int32_t n = 1; n <= count; ++n) {
        lines.push_back("line " + std::to_string(n));
    }
    return lines;
}

HWND Hwnd(Host::WindowHandle control) {
    return Host::ToHwnd(control);
}

struct BarState {
    bool enabled;
    int max;
    int value;
};

// The bar's control as Windows has it, without looking first.
BarState RawStateOf(Host::WindowHandle bar) {
    int low = 0;
    int high = 0;
    GetScrollRange(Hwnd(bar), SB_CTL, &low, &high);
    return {IsWindowEnabled(Hwnd(bar)) != 0, high, GetScrollPos(Hwnd(bar), SB_CTL)};
}

bool operator==(const BarState& a, const BarState& b) {
    return a.enabled == b.enabled && a.max == b.max && a.value == b.value;
}

// The bar as anything that looks sees it: reading it is a look.
BarState StateOf(Host::WindowHandle bar) {
    Host::DrawPending();
    int low = 0;
    int high = 0;
    GetScrollRange(Hwnd(bar), SB_CTL, &low, &high);
    return {IsWindowEnabled(Hwnd(bar)) != 0, high, GetScrollPos(Hwnd(bar), SB_CTL)};
}

// The control's rectangle in its parent's client coordinates.
RECT Placed(Host::WindowHandle control) {
    RECT r;
    GetWindowRect(Hwnd(control), &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(Hwnd(control)), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class EditScroll : public ShellFixture::ShellEditorTest {
  protected:
    void SetUp() override {
        ShellEditorTest::SetUp();
        KeypadEditor::ShowUpdates = true;
        ::EditScroll::InstallScrollHooks();
    }
    void TearDown() override {
        Host::InitScrollHooks();
        ShellEditorTest::TearDown();
    }

    // A buffer of `count` lines edited in a window of its own, made as the editor makes buffer
    // windows and sized to 40 rows.
    void Open(std::int32_t count) {
        buffer = Make("Scroll", Numbered(count));
        Wind::WindowBounds bounds = {40, 10, 600, 300, 22, 12};
        ASSERT_TRUE(EditBuffers::OpenWindow(buffer, bounds, 8, false, true, true));
        EditBuffers::EditBuffer(buffer, true, false, true);
        term = ShellGlobals::EditorTerminal;
        ASSERT_NE(term, ShellGlobals::ShellTerminal);
        ASSERT_GT(term->lineHeight, 0);
        Resize(560, 3 + ::EditScroll::BarWidth + Rows * term->lineHeight + term->lineHeight / 2);
        ASSERT_EQ(Editor.screenRows, Rows);
        hwnd = Host::ToHwnd(Host::WindowHandleOf(term->hostWindow));
        // The window's first updates are read here, so that none reaches the bars later.
        ReadEvents();
    }
    // The window's client area becomes width x height, as a user's resize is carried out.
    void Resize(std::int32_t width, std::int32_t height) {
        Wind::WindowBounds bounds;
        Wind::GetWindBounds(ShellGlobals::EditorWindow, bounds);
        bounds.right = bounds.left + width;
        bounds.bottom = bounds.top + height;
        Wind::SetWindBounds(ShellGlobals::EditorWindow, bounds);
    }
    // Windows' scroll message for a bar of the editor window, as the bar sends it.
    void Scroll(bool vertical, WORD code, WORD position = 0) {
        Host::WindowHandle bar = vertical ? term->vScrollBar : term->hScrollBar;
        SendMessageA(hwnd, vertical ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position),
                     reinterpret_cast<LPARAM>(Hwnd(bar)));
    }
    // Reads the terminal's events until none is left; the codes delivered.
    std::vector<int> ReadEvents() {
        TestSupport::PumpUntilIdle();
        std::vector<int> codes;
        for (int reads = 0; reads < 50; ++reads) {
            std::uint8_t code = 0;
            char ch = 0;
            std::uint8_t modifiers = 0;
            if (!ANSITerm::ReadKey(term, code, ch, modifiers)) {
                break;
            }
            codes.push_back(code);
        }
        return codes;
    }
    // Windows' wheel message as the focus window (the edited one) gets it, with the pointer at
    // a screen point; then the events read through the terminal.
    void Wheel(short delta, POINT at) {
        SendMessageA(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)),
                     MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
        ReadEvents();
    }
    // The middle of a window's client area on the screen.
    static POINT Middle(HWND window) {
        RECT r;
        GetClientRect(window, &r);
        POINT p = {r.right / 2, r.bottom / 2};
        ClientToScreen(window, &p);
        return p;
    }
    // A thumb released at `position`, then the end of scrolling, read through the terminal.
    void ReleaseThumb(bool vertical, WORD position) {
        Scroll(vertical, SB_THUMBPOSITION, position);
        Scroll(vertical, SB_ENDSCROLL);
        ReadEvents();
    }
    // A click on the bar's point (x, y) in its own client pixels, pressed and released.
    static void Click(Host::WindowHandle bar, int x, int y) {
        TestSupport::SendMouseDown(Hwnd(bar), x, y);
        TestSupport::SendMouseUp(Hwnd(bar), x, y);
        TestSupport::PumpUntilIdle();
    }

    Buffer::Handle buffer = nullptr;
    ANSITerm::TermRec* term = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(EditScroll, EveryEditorWindowHasBothBars) {
    Open(10);
    for (ANSITerm::TermRec* t : {ShellGlobals::ShellTerminal, term}) {
        ASSERT_NE(t->vScrollBar, nullptr);
        ASSERT_NE(t->hScrollBar, nullptr);
        for (Host::WindowHandle bar : {t->vScrollBar, t->hScrollBar}) {
            EXPECT_NE(GetWindowLongPtrA(Hwnd(bar), GWL_STYLE) & WS_VISIBLE, 0);
            EXPECT_EQ(Host::ControlOwnerWindow(bar), t->hostWindow);
        }
        EXPECT_NE(GetWindowLongPtrA(Hwnd(t->vScrollBar), GWL_STYLE) & SBS_VERT, 0);
        EXPECT_EQ(GetWindowLongPtrA(Hwnd(t->hScrollBar), GWL_STYLE) & SBS_VERT, 0);
    }
}

// The vertical bar counts lines up to a range of 255, beyond it steps of 256 / range lines;
// it is disabled while every line fits.
TEST_F(EditScroll, TheVerticalBarFollowsTheTopLine) {
    struct Case {
        std::int32_t lines, top;
        BarState bar;
        double scale;
    };
    const Case cases[] = {
        {30, 1, {false, 0, 0}, 1.0},
        {40, 1, {false, 0, 0}, 1.0},
        {100, 1, {true, 60, 0}, 1.0},
        {100, 61, {true, 60, 60}, 1.0},
        {295, 256, {true, 255, 255}, 1.0},
        {1000, 480, {true, 255, 127}, 256.0 / 960},
        {1000, 961, {true, 255, 255}, 256.0 / 960},
        {1000, 1, {true, 255, 0}, 256.0 / 960},
    };
    Open(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines * 10000 + c.top);
        TextLines::DeleteLines(buffer, 1, TextLines::LineCount(buffer));
        for (const std::string& line : Numbered(c.lines)) {
            TextLines::AppendLine(buffer, ShellFixture::Text(line));
        }
        EditView::ScrollTo(c.top);
        EditView::RedrawAll();
        BarState bar = StateOf(term->vScrollBar);
        EXPECT_EQ(bar.enabled, c.bar.enabled);
        if (c.bar.enabled) {
            EXPECT_EQ(bar.max, c.bar.max);
            EXPECT_EQ(bar.value, c.bar.value);
            EXPECT_DOUBLE_EQ(term->scrollScale, c.scale);
        }
    }
}

// A jump far beyond the bar's former range shows at once: the range is set before the value,
// which Windows pins to the range it has.
TEST_F(EditScroll, AFirstUpdateBeyondTheOldRangeShowsTheValue) {
    Open(1000);
    Host::SetScrollMax(term->vScrollBar, 0);
    EditView::ScrollTo(480);
    BarState bar = StateOf(term->vScrollBar);
    EXPECT_EQ(bar.max, 255);
    EXPECT_EQ(bar.value, 127);
}

TEST_F(EditScroll, TheHorizontalBarFollowsTheLeftColumn) {
    Open(100);
    BarState bar = StateOf(term->hScrollBar);
    EXPECT_TRUE(bar.enabled);
    EXPECT_EQ(bar.max, term->columns);
    EXPECT_EQ(bar.value, 0);
    EditView::GotoLineCol(1, term->columns + 10);
    EXPECT_EQ(StateOf(term->hScrollBar).value, Editor.leftColumn);
    EXPECT_GT(Editor.leftColumn, 0);
    // 254 columns or more (wider than a window can be made here): disabled.
    term->columns = 254;
    ::EditScroll::UpdateScrollBars(term, true);
    EXPECT_FALSE(StateOf(term->hScrollBar).enabled);
    ANSITerm::LayoutTerminal(term);
}

// The thumb released at 127 of 255 on 1000 lines in 40 rows shows line 480 at the top; the
// buffer cut to 100 lines gives a range of 60 lines, where 9 shows line 10.
TEST_F(EditScroll, AReleasedThumbScrollsTheView) {
    Open(1000);
    EditView::GotoLineCol(5, 3);
    ReleaseThumb(true, 127);
    EXPECT_EQ(Editor.topLine, 480);
    EXPECT_EQ(Editor.cursorLine, 5);
    EXPECT_EQ(Editor.cursorColumn, 3);
    EXPECT_TRUE(EditView::ViewScrolled);
    EXPECT_FALSE(::EditScroll::Tracking);
    EXPECT_EQ(StateOf(term->vScrollBar).value, 127);

    TextLines::DeleteLines(buffer, 101, 1000);
    EditView::ScrollTo(1);
    EditView::RedrawAll();
    EXPECT_EQ(StateOf(term->vScrollBar).max, 60);
    EXPECT_DOUBLE_EQ(term->scrollScale, 1.0);
    ReleaseThumb(true, 9);
    EXPECT_EQ(Editor.topLine, 10);
    EXPECT_EQ(StateOf(term->vScrollBar).value, 9);

    ReleaseThumb(false, 7);
    EXPECT_EQ(Editor.leftColumn, 7);
    EXPECT_EQ(StateOf(term->hScrollBar).value, 7);
}

// While the released thumb is handled only the value follows; the range is set at the end of
// scrolling.
TEST_F(EditScroll, TheRangeWaitsForTheEndOfScrolling) {
    Open(100);
    Host::SetScrollMax(term->vScrollBar, 30);
    Scroll(true, SB_THUMBPOSITION, 20);
    ReadEvents();
    EXPECT_EQ(Editor.topLine, 21);
    EXPECT_EQ(StateOf(term->vScrollBar).max, 30);
    EXPECT_EQ(StateOf(term->vScrollBar).value, 20);
    Scroll(true, SB_ENDSCROLL);
    ReadEvents();
    EXPECT_EQ(StateOf(term->vScrollBar).max, 60);
}

// A scroll event of another window's bar is not the terminal's: it changes nothing.
TEST_F(EditScroll, ScrollEventsOfOtherBarsAreLeftAlone) {
    Open(100);
    ANSITerm::TermRec* shell = ShellGlobals::ShellTerminal;
    HWND shellHwnd = Host::ToHwnd(Host::WindowHandleOf(shell->hostWindow));
    SendMessageA(shellHwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 30),
                 reinterpret_cast<LPARAM>(Hwnd(shell->vScrollBar)));
    // The horizontal bar's handle in a vertical event is not the vertical bar either.
    SendMessageA(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 30),
                 reinterpret_cast<LPARAM>(Hwnd(term->hScrollBar)));
    ReadEvents();
    EXPECT_EQ(Editor.topLine, 1);
    EXPECT_EQ(Editor.leftColumn, 0);
    EXPECT_FALSE(EditView::ViewScrolled);
}

// Arrow and page clicks reach the hooks while the mouse is held: the vertical bar scrolls the
// view by a line or a page less the margin, the horizontal one by a column or half the width,
// never left of column 0.
TEST_F(EditScroll, ArrowsAndPagesScrollTheView) {
    Open(200);
    const std::int32_t page = Rows - Editor.lineMargin;
    const std::int32_t half = term->columns / 2;
    struct Case {
        bool vertical;
        WORD code;
        std::int32_t from, to;
    };
    const Case cases[] = {
        {true, SB_LINEDOWN, 10, 11},
        {true, SB_LINEUP, 10, 9},
        {true, SB_LINEUP, 1, 1},
        {true, SB_PAGEDOWN, 10, 10 + page},
        {true, SB_PAGEUP, 100, 100 - page},
        {true, SB_LINEDOWN, 161, 161},
        {false, SB_LINELEFT, 0, 0},
        {false, SB_LINERIGHT, 0, 1},
        {false, SB_LINELEFT, 5, 4},
        {false, SB_PAGERIGHT, 0, half},
        {false, SB_PAGELEFT, 3, 0},
        {false, SB_PAGELEFT, half + 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vertical) + " " + std::to_string(c.code) + " from " +
                     std::to_string(c.from));
        if (c.vertical) {
            EditView::ScrollTo(c.from);
        } else {
            Editor.leftColumn = c.from;
            EditView::RedrawAll();
        }
        Scroll(c.vertical, c.code);
        EXPECT_EQ(c.vertical ? Editor.topLine : Editor.leftColumn, c.to);
        BarState bar = StateOf(c.vertical ? term->vScrollBar : term->hScrollBar);
        EXPECT_EQ(bar.value, c.vertical ? c.to - 1 : c.to);
    }
}

// Clicks on the bar itself, as the control tracks them: the down arrow and the page area
// below the thumb.
TEST_F(EditScroll, ClicksOnTheVerticalBar) {
    Open(200);
    const RECT r = Placed(term->vScrollBar);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    Click(term->vScrollBar, w / 2, h - w / 2);
    EXPECT_EQ(Editor.topLine, 2);
    Click(term->vScrollBar, w / 2, h - 2 * w);
    EXPECT_EQ(Editor.topLine, 2 + Rows - Editor.lineMargin);
    // The end of scrolling comes through the terminal and gives the bar its state.
    ReadEvents();
    EXPECT_EQ(StateOf(term->vScrollBar).value, Editor.topLine - 1);
}

// While the thumb is dragged the view follows it (Windows' thumb tracking reaches the hook);
// the range stays until the end of scrolling, and the release changes nothing more.
TEST_F(EditScroll, TheViewFollowsADraggedThumb) {
    Open(1000);
    EditView::GotoLineCol(5, 3);
    for (WORD position : {20, 127, 60}) {
        Scroll(true, SB_THUMBTRACK, position);
        EXPECT_EQ(Editor.topLine, static_cast<std::int32_t>((position + 1) * 960 / 256.0));
        EXPECT_EQ(StateOf(term->vScrollBar).max, 255);
        EXPECT_FALSE(::EditScroll::Tracking);
    }
    EXPECT_EQ(Editor.cursorLine, 5);
    EXPECT_TRUE(EditView::ViewScrolled);
    const std::int32_t top = Editor.topLine;
    ReleaseThumb(true, 60);
    EXPECT_EQ(Editor.topLine, top);
    Scroll(false, SB_THUMBTRACK, 9);
    EXPECT_EQ(Editor.leftColumn, 9);
    EXPECT_EQ(StateOf(term->hScrollBar).value, 9);
}

// A window activated before its buffer is made the edited one shows its own buffer's place on
// its bars, not the edited buffer's.
TEST_F(EditScroll, AnActivatedWindowShowsItsOwnBuffersPlace) {
    Open(1000);
    EditView::ScrollTo(480);
    ASSERT_EQ(StateOf(term->vScrollBar).value, 127);
    Buffer::Handle other = Make("Other", Numbered(100));
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(other, true));
    EditBuffers::EditState state;
    EditBuffers::GetEditState(other, state);
    ASSERT_NE(state.terminal, term);
    EditBuffers::EditBuffer(other, true, false, true);
    EditView::ScrollTo(20);
    EditBuffers::EditBuffer(buffer, false, false, true);
    ASSERT_EQ(ShellGlobals::EditorTerminal, term);
    EditBuffers::ActivateBufferWindow(state.hostWindow, true);
    const BarState bar = StateOf(state.terminal->vScrollBar);
    EditBuffers::GetEditState(other, state);
    ASSERT_EQ(state.position.topLine, 20);
    EXPECT_EQ(bar.value, 19);
    EXPECT_EQ(bar.max, 100 - state.position.screenRows);
    EXPECT_EQ(StateOf(term->vScrollBar).value, 127);
    EditBuffers::CloseBufferWindow(other);
}

// The controls are set only when something can look, and then show exactly what an update
// after every view change gives: bars and pixels are compared with that slow way after each
// step and its look.
TEST_F(EditScroll, HeldBarsShowWhatEveryUpdateWouldHaveShown) {
    struct Seen {
        BarState vertical, horizontal;
        std::vector<std::uint32_t> pixels;
    };
    using Step = void (*)(ANSITerm::TermRec*);
    const Step steps[] = {
        [](ANSITerm::TermRec*) { EditView::GotoLineCol(300, 1); },
        [](ANSITerm::TermRec*) {
            for (std::int32_t line = 301; line < 340; ++line) {
                EditView::GotoLineCol(line, 1);
            }
        },
        [](ANSITerm::TermRec*) { EditView::ScrollTo(20); },
        [](ANSITerm::TermRec* t) { EditView::GotoLineCol(30, t->columns + 12); },
        [](ANSITerm::TermRec*) {
            std::uint8_t code = TerminalInput::KeyCharacter;
            char ch = '\r';
            std::uint8_t modifiers = 0;
            for (int k = 0; k < 30; ++k) {
                KeypadEditor::EditorKey(code, ch, modifiers);
            }
        },
        [](ANSITerm::TermRec*) { EditView::ScrollByKey(TerminalInput::KeyPageDown); },
        [](ANSITerm::TermRec*) {
            TextLines::DeleteLines(EditBuffers::EditedBuffer, 50, 990);
            EditView::GotoLineCol(1, 1);
        },
    };
    std::vector<Seen> seen[2];
    int width = 1;
    for (bool hold : {true, false}) {
        ::EditScroll::HoldBars = hold;
        Open(300);
        // No blinking caret in the pixels compared.
        ANSITerm::DisableCaret(term);
        EditView::GotoLineCol(1, 1);
        TestSupport::PumpUntilIdle();
        for (Step step : steps) {
            const BarState before = RawStateOf(term->vScrollBar);
            step(term);
            if (hold) {
                // Nothing has looked yet: the control is as it was.
                EXPECT_TRUE(RawStateOf(term->vScrollBar) == before);
            }
            TestSupport::PumpUntilIdle();
            // The text's pixels, left of the vertical bar and above the horizontal one: the
            // controls' own are compared by their state.
            TestSupport::Image image = TestSupport::CaptureClient(hwnd);
            const RECT v = Placed(term->vScrollBar);
            const RECT h = Placed(term->hScrollBar);
            width = v.left;
            std::vector<std::uint32_t> text;
            for (int y = 0; y < h.top; ++y) {
                for (int x = 0; x < v.left; ++x) {
                    text.push_back(image.At(x, y));
                }
            }
            seen[hold].push_back(
                {RawStateOf(term->vScrollBar), RawStateOf(term->hScrollBar), text});
        }
        EditBuffers::EditBuffer(ShellGlobals::CommandBuffer, false, false, false);
        EditBuffers::CloseBufferWindow(buffer);
        Buffer::Delete(buffer);
        buffer = nullptr;
    }
    ::EditScroll::HoldBars = true;
    ASSERT_EQ(seen[0].size(), seen[1].size());
    for (std::size_t i = 0; i < seen[0].size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(seen[0][i].vertical == seen[1][i].vertical);
        EXPECT_TRUE(seen[0][i].horizontal == seen[1][i].horizontal);
        EXPECT_TRUE(seen[0][i].pixels == seen[1][i].pixels)
            << TestSupport::DifferingPixels(seen[0][i].pixels, seen[1][i].pixels, width);
    }
}

// The hooks act on the editor terminal only; a bar of another window clears their cache.
TEST_F(EditScroll, HooksLeaveOtherWindowsAlone) {
    Open(200);
    Scroll(true, SB_LINEDOWN);
    ASSERT_EQ(::EditScroll::ScrollTerminal, term);
    ANSITerm::TermRec* shell = ShellGlobals::ShellTerminal;
    ::EditScroll::VScrollHook(shell->vScrollBar, 21);
    ::EditScroll::HScrollHook(shell->hScrollBar, 21);
    EXPECT_EQ(::EditScroll::ScrollTerminal, nullptr);
    EXPECT_EQ(Editor.topLine, 2);
    EXPECT_EQ(Editor.leftColumn, 0);
}

TEST_F(EditScroll, TheHorizontalBarTakesAQuarterLeftOfTheVerticalOne) {
    const std::int32_t width = ::EditScroll::BarWidth;
    ::EditScroll::BarWidth = 16;
    struct Case {
        Host::Rect rect;
        std::int32_t left;
    };
    const Case cases[] = {
        {{0, 0, 516, 426}, 377},  // a quarter of 502
        {{10, 0, 526, 426}, 387}, // from the rectangle's left
        {{0, 0, 200, 100}, 126},  // at least 60
        {{0, 0, 50, 100}, 0},     // at most all of it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(::EditScroll::HScrollBarLeft(c.rect), c.left) << c.rect.right;
    }
    ::EditScroll::BarWidth = width;
}

// After a resize the bars lie along the right and bottom edges, one pixel over the client
// area's top, right and bottom, and the status band ends where the horizontal bar begins.
TEST_F(EditScroll, BarsFollowAResize) {
    Open(100);
    const std::int32_t w = ::EditScroll::BarWidth;
    for (const std::int32_t width : {560, 300, 180}) {
        SCOPED_TRACE(width);
        Resize(width, 250);
        RECT client;
        GetClientRect(hwnd, &client);
        ASSERT_EQ(client.right, width);
        const std::int32_t W = client.right;
        const std::int32_t H = client.bottom;
        const std::int32_t left = ::EditScroll::HScrollBarLeft({0, 0, W, H});
        const RECT v = Placed(term->vScrollBar);
        EXPECT_EQ(v.left, W - w + 1);
        EXPECT_EQ(v.top, -1);
        EXPECT_EQ(v.right, W + 1);
        EXPECT_EQ(v.bottom, H - w + 2);
        const RECT hr = Placed(term->hScrollBar);
        EXPECT_EQ(hr.left, left);
        EXPECT_EQ(hr.top, H - w + 1);
        EXPECT_EQ(hr.right, W - w + 2);
        EXPECT_EQ(hr.bottom, H + 1);
        if (left >= 120) {
            ANSITerm::OpenStatusLine(term);
            EXPECT_EQ(term->bandRect.right, left);
            ANSITerm::CloseStatusLine(term);
        }
    }
}

// A notch of the wheel scrolls three lines, down when turned towards the user, bounded as the
// arrows are; fractions of a notch add up until a turn the other way. The cursor stays.
TEST_F(EditScroll, TheWheelScrollsThreeLinesANotch) {
    Open(200);
    EditView::GotoLineCol(5, 3);
    const POINT over = Middle(hwnd);
    struct Case {
        std::int32_t from;
        std::vector<short> deltas;
        std::int32_t to;
    };
    const Case cases[] = {
        {10, {-120}, 13},    {10, {120}, 7},        {2, {120}, 1},   {160, {-120}, 161},
        {10, {-360}, 19},    {10, {-60}, 10},       {10, {-60}, 13}, // with the half notch before
        {10, {-60, 120}, 7}, {10, {40, 40, 40}, 7},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        EditView::ScrollTo(c.from);
        ASSERT_EQ(Editor.topLine, c.from);
        EditView::ViewScrolled = false;
        for (short delta : c.deltas) {
            Wheel(delta, over);
        }
        EXPECT_EQ(Editor.topLine, c.to);
        EXPECT_EQ(StateOf(term->vScrollBar).value, c.to - 1);
        EXPECT_EQ(EditView::ViewScrolled, c.to != c.from);
        EXPECT_EQ(Editor.cursorLine, 5);
        EXPECT_EQ(Editor.cursorColumn, 3);
    }
}

// The wheel scrolls the editor window under the pointer, edited or not: the edited buffer,
// its place and the buffer menu stay as they were. With the pointer over no window, the focus
// window (the edited one) scrolls.
TEST_F(EditScroll, TheWheelScrollsTheWindowUnderThePointer) {
    Open(200);
    EditView::GotoLineCol(5, 3);
    Buffer::Handle other = Make("Other", Numbered(100));
    ASSERT_TRUE(EditBuffers::ShowBufferWindow(other, true));
    EditBuffers::EditState state;
    EditBuffers::GetEditState(other, state);
    EditBuffers::EditBuffer(buffer, true, false, false);
    ASSERT_EQ(ShellGlobals::EditorTerminal, term);
    ReadEvents();
    // A point of the other window that no window covers.
    const HWND otherHwnd = Host::ToHwnd(Host::WindowHandleOf(state.hostWindow));
    RECT r;
    GetWindowRect(otherHwnd, &r);
    POINT over = {0, 0};
    bool found = false;
    for (LONG y = r.bottom - 30; y > r.top && !found; y -= 20) {
        for (LONG x = r.right - 30; x > r.left && !found; x -= 20) {
            POINT p = {x, y};
            found = WindowFromPoint(p) == otherHwnd;
            over = p;
        }
    }
    ASSERT_TRUE(found) << "the other window is covered";
    const double recent = EditBuffers::RecentTimes[EditBuffers::FirstRecentItem];
    const Buffer::Handle last = EditBuffers::LastBuffer;

    Wheel(-240, over);
    EditBuffers::GetEditState(other, state);
    EXPECT_EQ(state.position.topLine, 7);
    EXPECT_EQ(state.position.cursorLine, 1);
    EXPECT_EQ(StateOf(state.terminal->vScrollBar).value, 6);
    EXPECT_EQ(EditBuffers::EditedBuffer, buffer);
    EXPECT_EQ(ShellGlobals::EditorTerminal, term);
    EXPECT_EQ(Editor.topLine, 1);
    EXPECT_EQ(Editor.cursorLine, 5);
    EXPECT_EQ(Editor.cursorColumn, 3);
    EXPECT_EQ(EditBuffers::LastBuffer, last);
    EXPECT_EQ(EditBuffers::RecentTimes[EditBuffers::FirstRecentItem], recent);

    Wheel(-120, {-3000, -3000});
    EXPECT_EQ(Editor.topLine, 4);
    EditBuffers::GetEditState(other, state);
    EXPECT_EQ(state.position.topLine, 7);
    EditBuffers::CloseBufferWindow(other);
}

} // namespace
