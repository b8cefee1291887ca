// The colour picker: its grid read back from the screen for each screen size, its keys, clicks
// and Cancel sent to the open grid from a timer inside its loop, the host's chooser answered,
// and the translation between indexes and colours.
#include <gtest/gtest.h>

#include "tests/dialogs/ItemDialog.h"

#include <colordlg.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/ColorPicker.h"
#include "dialogs/Dial.h"
#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "tests/support/TestSupport.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Graf.h"

namespace {

using namespace ItemDialog;
using Host::RGBColor;

// Packs a colour as 0x00RRGGBB, the layout the captured image is compared in. Each channel keeps
// its high byte only: {0xFF00, 0x8000, 0x12FF} gives 0x00FF8012.
std::uint32_t PixelOf(const RGBColor& c) {
    return (static_cast<std::uint32_t>(c.red >> 8) << 16) |
           (static_cast<std::uint32_t>(c.green >> 8) << 8) | (c.blue >> 8);
}

// Exact in all 16 bits of each channel, so two colours that PixelOf packs alike can still differ
// here.
bool Same(const RGBColor& a, const RGBColor& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// While FixedColorSwitch is on, the answer is expected to come from the fixed table, so a test
// sets the switch before it asks for a start or an expected colour.
RGBColor ColourOf(std::int32_t index) {
    RGBColor c;
    ColorPicker::IndexToColor(index, c);
    return c;
}

// --- The open grid, driven from a timer -------------------------------------------------------

// The picker's dialog while its loop runs (the engine's current dialog between events).
DialDef::DialogRecord* OpenPicker() {
    // The name is compared because the caller's dialog is the engine's current one before the grid
    // opens and again after it closes; null then keeps a step from reaching the wrong window.
    DialDef::DialogRecord* d = Dial::Engine.dialog;
    return d != nullptr && d->open && std::strcmp(d->name, "ColorPicker") == 0 ? d : nullptr;
}

HWND PickerHwnd(DialDef::DialogRecord* d) {
    return Host::ToHwnd(Host::WindowHandleOf(d->window));
}

// The grid's unit square in the picker's client pixels.
struct Square {
    int left, bottom, right, top; // bottom > top on the screen
};
// World (0, 0) is the square's bottom left and (1, 1) its top right. The corners are read from the
// open dialog's port on each call, so the picker must still be open.
Square UnitSquare(DialDef::DialogRecord* d) {
    Square s = {};
    Graf::WorldToPixel(d->port, 0, 0, s.left, s.bottom);
    Graf::WorldToPixel(d->port, 1, 1, s.right, s.top);
    return s;
}

// The client pixel at (fx, fy) of the unit square, both from 0 to 1.
POINT At(const Square& s, double fx, double fy) {
    // Pixel rows grow downwards, so fy is taken off the bottom edge. With left 10, bottom 300 and
    // a side of 273, (0.5, 0.5) gives 146.5 and 163.5, cut to (146, 163). A fraction outside 0 to
    // 1 lands beside the square: fy -0.02 gives row 305.
    return {static_cast<LONG>(s.left + fx * (s.right - s.left)),
            static_cast<LONG>(s.bottom - fy * (s.bottom - s.top))};
}

// One action on the open grid.
using Step = std::function<void(DialDef::DialogRecord* picker, HWND hwnd)>;

Step Key(UINT vk) {
    return [vk](DialDef::DialogRecord*, HWND hwnd) {
        // The last argument is true for the arrow keys alone; their codes are consecutive (left,
        // up, right, down), which is what lets a range test pick them out.
        TestSupport::SendKeyDown(hwnd, vk, vk >= VK_LEFT && vk <= VK_DOWN);
        TestSupport::SendKeyUp(hwnd, vk, vk >= VK_LEFT && vk <= VK_DOWN);
    };
}

// A click at (fx, fy) of the unit square.
Step ClickGrid(double fx, double fy) {
    // The fractions are stored and turned into pixels only when the step runs, because the list of
    // steps is built before the picker has a window.
    return [fx, fy](DialDef::DialogRecord* d, HWND hwnd) {
        const POINT p = At(UnitSquare(d), fx, fy);
        TestSupport::SendMouseDown(hwnd, p.x, p.y);
        TestSupport::SendMouseUp(hwnd, p.x, p.y);
    };
}

Step ClickItem(std::int16_t k) {
    return [k](DialDef::DialogRecord* d, HWND hwnd) {
        // An item's rectangle is already in client pixels, unlike the grid, so its centre needs no
        // conversion through the port.
        const DialDef::ItemRect& r = DialDef::Item(*d, k)->rect;
        TestSupport::SendMouseDown(hwnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        TestSupport::SendMouseUp(hwnd, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
}

// What the grid showed before the first step.
struct Shown {
    // Held as a copy because the tests look at it after the picker's window has closed.
    TestSupport::Image image;
    Square square = {};
    std::string title;
};

// What Run and Tick share. A timer callback takes no captures, so the state lives in a global that
// Run resets before each grid.
struct GridRun {
    std::vector<Step> steps;
    // The step to act next; equal to steps.size() once each has acted.
    std::size_t next = 0;
    Shown shown;
    bool looked = false;
    std::vector<std::size_t> redrawsBefore; // redraw calls seen when each step acted
    DWORD started = 0;
};
GridRun grid;

// Each redraw: the colour then, and whether the caller's dialog was current.
std::vector<RGBColor> redrawn;
// Points at the colour variable handed to the picker, which is how Redraw sees a value the picker
// has just written. It must be set before the picker is called, since Redraw follows it unchecked.
RGBColor* edited = nullptr;
DialDef::DialogRecord* caller = nullptr;
// Once false it stays false until the next SetUp; clearing redrawn between the cases of a test
// does not reset it.
bool callerCurrentAtEveryRedraw = true;

void Redraw() {
    redrawn.push_back(*edited);
    callerCurrentAtEveryRedraw = callerCurrentAtEveryRedraw && Dial::Engine.dialog == caller;
}

// Runs inside the picker's own event loop and acts at most one step per tick, so the loop can take
// the messages of one step before the next is sent.
void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    DialDef::DialogRecord* d = OpenPicker();
    if (d == nullptr) {
        // The unsigned difference stays right when the tick counter wraps. After 5 seconds without
        // a picker the timer ends itself.
        if (GetTickCount() - grid.started > 5000) {
            KillTimer(nullptr, id);
        }
        return;
    }
    const HWND hwnd = PickerHwnd(d);
    // Taken in the same tick as the first step but ahead of it, so the image shows the grid as it
    // opened even if that step closes it.
    if (!grid.looked) {
        grid.looked = true;
        grid.shown.image = TestSupport::CaptureClient(hwnd);
        grid.shown.square = UnitSquare(d);
        char title[64] = "";
        GetWindowTextA(hwnd, title, sizeof title);
        grid.shown.title = title;
    }
    if (grid.next < grid.steps.size()) {
        // Counted before the step acts: entry 1 less entry 0 is the number of redraws between the
        // first step and the second.
        grid.redrawsBefore.push_back(redrawn.size());
        // The index moves on before the step's body runs, so a tick arriving from inside a step
        // would take the following step and not repeat this one.
        grid.steps[grid.next++](d, hwnd);
    } else if (GetTickCount() - grid.started > 8000) {
        Key(VK_ESCAPE)(d, hwnd); // a test whose steps left the grid open still ends
    }
}

// Opens a dialog to act as the picker's caller and keeps the global colour switch. TearDown puts
// the switch back even when an ASSERT has left the test early.
class Picker : public testing::Test {
  protected:
    void SetUp() override {
        SetUpEngine();
        ASSERT_TRUE(Open(a, "Alpha", 'A', 40));
        Settle(a, true);
        MakeCurrent(a);
        redrawn.clear();
        callerCurrentAtEveryRedraw = true;
        caller = &a.dialog;
        savedSwitch = ColorPicker::FixedColorSwitch;
    }
    void TearDown() override {
        ColorPicker::FixedColorSwitch = savedSwitch;
        Close(a);
        RestoreEngine();
    }
    // The grid of `colours` opened for `colour` and answered by the steps, one every 100 ms.
    void Run(RGBColor& colour, std::int32_t colours, std::vector<Step> steps) {
        // Clears the steps, the image and the counts of the previous case; with an old `looked` no
        // new image would be taken.
        grid = {};
        grid.steps = std::move(steps);
        grid.started = GetTickCount();
        edited = &colour;
        // With no window and no id the system chooses the id, and the ticks are dispatched by
        // whichever message loop runs on this thread, here the picker's.
        const UINT_PTR timer = SetTimer(nullptr, 0, 100, Tick);
        // Returns only when the grid has closed, so the steps must end with something that closes
        // it; otherwise Tick sends ESC after 8 seconds.
        ColorPicker::PickFromGrid(&a.dialog, colour, 0, 0, Redraw, nullptr, colours);
        // Stopped before Drain, which dispatches the messages still waiting, so that no new ticks
        // are raised there.
        KillTimer(nullptr, timer);
        Drain();
        EXPECT_TRUE(grid.looked) << "the grid never showed";
        EXPECT_EQ(grid.next, grid.steps.size()) << "the grid closed before its last step";
        EXPECT_EQ(Dial::Engine.dialog, &a.dialog) << "the caller's dialog is current again";
        EXPECT_TRUE(a.dialog.open);
    }

    TestDialog a;
    bool savedSwitch = false;
};

// --- The grid ---------------------------------------------------------------------------------

TEST_F(Picker, TheGridShowsOneCellPerColourInColumnsAndRows) {
    const struct {
        const char* name;
        std::int32_t colours;
        bool fixed;
        int columns, rows; // the first row at the bottom
    } cases[] = {
        {"a 4-bit screen: 16 in 4 x 4", 16, true, 4, 4},
        {"a 1-bit screen: 2 in 2 x 1", 2, false, 2, 1},
        {"the palette: 216 in 15 x 15", 216, false, 15, 15},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        // Set before ColourOf and Run, as the start colour, the grid and the expected pixels must
        // come from the same table.
        ColorPicker::FixedColorSwitch = cs.fixed;
        RGBColor colour = ColourOf(1);
        Run(colour, cs.colours, {Key(VK_ESCAPE)});
        // Without a look there is no image to read pixels from.
        ASSERT_TRUE(grid.looked);
        const Shown& s = grid.shown;
        EXPECT_EQ(s.title, "Color Picker");
        for (int row = 0; row < cs.rows; ++row) {
            for (int column = 0; column < cs.columns; ++column) {
                // Indexes run along a row from the left, then upwards. In the palette, column 3 of
                // row 14 is 3 + 14 * 15 = 213; column 6 would be 216, which has no colour, so
                // white is expected there and in the cells after it.
                const int index = column + row * cs.columns;
                // The half puts the sample in the middle of the cell, away from its edges.
                const POINT p = At(s.square, (column + 0.5) / cs.columns, (row + 0.5) / cs.rows);
                const std::uint32_t expected =
                    index < cs.colours ? PixelOf(ColourOf(index)) : 0x00FFFFFFu;
                EXPECT_EQ(s.image.At(p.x, p.y), expected)
                    << "row " << row << ", column " << column << " at " << p.x << "," << p.y;
            }
        }
        EXPECT_TRUE(Same(colour, ColourOf(1))) << "ESC cancelled";
    }
}

TEST_F(Picker, ArrowKeysMoveAndWrapAndReturnAccepts) {
    // Up and down move by one row of columns. In 4 x 4, 13 + 4 = 17 passes the top and wraps to 1.
    // With 15 columns, 205 + 15 = 220 has no cell, so the move goes on to 10, and down from 10
    // skips the same gap back to 205.
    const struct {
        const char* name;
        std::int32_t colours;
        bool fixed;
        std::int32_t from;
        UINT key;
        std::int32_t to;
    } cases[] = {
        {"left from 0 to the last index", 16, true, 0, VK_LEFT, 15},
        {"right from the last index to 0", 16, true, 15, VK_RIGHT, 0},
        {"up a row", 16, true, 5, VK_UP, 9},
        {"up from the top row to the bottom of the column", 16, true, 13, VK_UP, 1},
        {"down from the bottom row to the top of the column", 16, true, 2, VK_DOWN, 14},
        {"216: up from a column without a cell in the last row", 216, false, 205, VK_UP, 10},
        {"216: up from the last row", 216, false, 213, VK_UP, 3},
        {"216: down to the last row", 216, false, 4, VK_DOWN, 214},
        {"216: down to the row below the last", 216, false, 10, VK_DOWN, 205},
        {"2: right from 1 to 0", 2, true, 1, VK_RIGHT, 0},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        ColorPicker::FixedColorSwitch = cs.fixed;
        // The start index reaches the picker only as its colour; the picker has to find the cell
        // from that.
        RGBColor colour = ColourOf(cs.from);
        redrawn.clear();
        Run(colour, cs.colours, {Key(cs.key), Key(VK_RETURN)});
        EXPECT_TRUE(Same(colour, ColourOf(cs.to)))
            << "index " << ColorPicker::ColorToIndex(colour) << " chosen";
        // back() on an empty vector is undefined, so the test stops here if nothing was redrawn.
        ASSERT_FALSE(redrawn.empty());
        EXPECT_TRUE(Same(redrawn.back(), ColourOf(cs.to)));
        EXPECT_TRUE(callerCurrentAtEveryRedraw);
    }
}

TEST_F(Picker, CancelPutsTheColourBackAndRedrawsOnceMore) {
    const struct {
        const char* name;
        Step cancel;
    } cases[] = {
        {"ESC", Key(VK_ESCAPE)},
        {"the Cancel button", ClickItem(2)},
    };
    ColorPicker::FixedColorSwitch = true;
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        RGBColor colour = ColourOf(6);
        redrawn.clear();
        // The right arrow moves from 6 to 7 and redraws; the cancel then restores 6 and redraws
        // again, so the last two entries must be colours 7 and 6.
        Run(colour, 16, {Key(VK_RIGHT), cs.cancel});
        EXPECT_TRUE(Same(colour, ColourOf(6)));
        ASSERT_GE(redrawn.size(), 2u);
        EXPECT_TRUE(Same(redrawn[redrawn.size() - 2], ColourOf(7))) << "the move showed";
        EXPECT_TRUE(Same(redrawn.back(), ColourOf(6))) << "the caller's item drawn again";
    }
}

TEST_F(Picker, AClickPicksTheCellUnderItAndNothingBesideTheCells) {
    // 216 colours: the last row (the top one) holds 6 cells; the cells, 18 pixels wide when
    // the square is 273, leave a strip at its right edge.
    const struct {
        const char* name;
        double fx, fy;
        std::int32_t picked; // -1 nothing
    } cases[] = {
        {"a cell of the first row", 3.5 / 15, 0.5 / 15, 3},
        {"a cell of the last row", 3.5 / 15, 14.5 / 15, 213},
        {"an empty cell of the last row", 10.5 / 15, 14.5 / 15, -1},
        {"the square's right edge", 1.0, 0.5 / 15, -1},
        {"the strip right of the last column", 0.997, 7.5 / 15, -1},
        {"below the square, above the buttons", 0.5, -0.02, -1},
    };
    ColorPicker::FixedColorSwitch = false;
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        RGBColor colour = ColourOf(100);
        redrawn.clear();
        // Return accepts whatever is selected, so a click that picks nothing must leave index 100.
        // It also gives the second entry in redrawsBefore.
        Run(colour, 216, {ClickGrid(cs.fx, cs.fy), Key(VK_RETURN)});
        const RGBColor expected = ColourOf(cs.picked < 0 ? 100 : cs.picked);
        EXPECT_TRUE(Same(colour, expected))
            << "index " << ColorPicker::ColorToIndex(colour) << " chosen";
        ASSERT_EQ(grid.redrawsBefore.size(), 2u);
        // Only redraws between the click and Return count; one caused by accepting would come
        // after entry 1 was taken.
        EXPECT_EQ(grid.redrawsBefore[1] > grid.redrawsBefore[0], cs.picked >= 0)
            << "a redraw follows a pick only";
    }
}

// --- The host's chooser -----------------------------------------------------------------------

TEST_F(Picker, DeepScreensUseTheHostChooserAndLeaveTheCallersDialogAlone) {
    // Below 9 bits per pixel the grid opens in place of the host's chooser, and there would be no
    // box to answer.
    if (Host::ScreenBitsPerPixel(0) < 9) {
        GTEST_SKIP() << "the screen shows the grid";
    }
    // The chooser works in 8 bits per channel, which come back as the high byte: 255 typed gives
    // 0xFF00. The start colour has zero low bytes too. Cancel must keep it and still redraw once.
    const struct {
        const char* name;
        TestSupport::BoxAnswer answer;
        RGBColor after;
        std::size_t redraws;
    } cases[] = {
        {"OK with red typed",
         {{{COLOR_RED, "255"}, {COLOR_GREEN, "0"}, {COLOR_BLUE, "0"}},
          {},
          {},
          TestSupport::BoxAnswer::Button,
          "OK"},
         {0xFF00, 0, 0},
         1},
        {"Cancel", TestSupport::PressButton("Cancel"), {0x1200, 0x3400, 0x5600}, 1},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        RGBColor colour = {0x1200, 0x3400, 0x5600};
        // Set by hand because this test does not go through Run; Redraw would otherwise read the
        // variable of an earlier case.
        edited = &colour;
        redrawn.clear();
        {
            // Must exist before PickColor, which does not return until the chooser has been
            // answered.
            TestSupport::ModalAnswerer answerer(std::vector<TestSupport::BoxAnswer>{cs.answer});
            ColorPicker::PickColor(&a.dialog, colour, 0, 0, 0, Redraw, nullptr);
            EXPECT_EQ(answerer.Count(), 1);
        }
        EXPECT_TRUE(Same(colour, cs.after))
            << colour.red << "," << colour.green << "," << colour.blue;
        EXPECT_EQ(redrawn.size(), cs.redraws);
        EXPECT_TRUE(callerCurrentAtEveryRedraw);
        EXPECT_TRUE(a.dialog.open) << "closing the picker closed no other dialog";
        EXPECT_EQ(Dial::Engine.dialog, &a.dialog);
    }
}

// --- Indexes and colours ----------------------------------------------------------------------

TEST(FixedColours, EachColourOfTheTableMapsToItsOwnIndex) {
    // Going from index to colour and back proves the 16 entries distinct: two equal colours would
    // map to one index and fail for the other.
    for (std::int32_t i = 0; i < 16; ++i) {
        RGBColor c;
        ColorPicker::FixedColor(i, c);
        const bool saved = ColorPicker::FixedColorSwitch;
        ColorPicker::FixedColorSwitch = true;
        EXPECT_EQ(ColorPicker::ColorToIndex(c), i);
        RGBColor back;
        ColorPicker::IndexToColor(i, back);
        EXPECT_TRUE(Same(back, c));
        ColorPicker::FixedColorSwitch = saved;
    }
}

TEST(FixedColours, ColoursBetweenMapToTheNearestByThresholds) {
    // The thresholds are strict: 16384 still counts as off, 16385 as on. In most cases red adds 1,
    // green 2, blue 4 and a bright channel 8, so {40000, 0, 60000} is 1 + 4 + 8 = 13. The greys go
    // by level: 40000 gives 7, 50000 gives 8 and 60000 gives 15.
    const struct {
        RGBColor colour;
        std::int32_t index;
    } cases[] = {
        {{40000, 40000, 40000}, 7}, {{50000, 50000, 50000}, 8}, {{60000, 60000, 60000}, 15},
        {{16384, 16384, 16384}, 0}, {{16385, 0, 0}, 1},         {{57345, 0, 0}, 9},
        {{0, 57345, 0}, 10},        {{0, 0, 20000}, 4},         {{20000, 20000, 0}, 3},
        {{40000, 0, 60000}, 13},
    };
    const bool saved = ColorPicker::FixedColorSwitch;
    ColorPicker::FixedColorSwitch = true;
    for (const auto& cs : cases) {
        EXPECT_EQ(ColorPicker::ColorToIndex(cs.colour), cs.index)
            << cs.colour.red << "," << cs.colour.green << "," << cs.colour.blue;
    }
    // Starts as something other than black, to show that an index past the table writes black and
    // does not leave the colour untouched.
    RGBColor outside = {1, 1, 1};
    ColorPicker::IndexToColor(16, outside);
    EXPECT_TRUE(Same(outside, RGBColor{0, 0, 0}));
    ColorPicker::IndexToColor(-1, outside);
    EXPECT_TRUE(Same(outside, RGBColor{0, 0, 0}));
    ColorPicker::FixedColorSwitch = saved;
}

TEST(FixedColours, TheMarkerFileSwitchesTheTableOn) {
    const bool saved = ColorPicker::FixedColorSwitch;
    // A marker left in the working directory by an earlier run would turn the switch on; the
    // result is ignored because the file is usually absent.
    std::remove("Win32Col.On");
    ColorPicker::CheckColorSwitch();
    EXPECT_FALSE(ColorPicker::UseFixedColors());
    const RGBColor grey = {40000, 40000, 40000};
    // With the switch off the index must be the host's own for the same grey, which becomes 7 once
    // the marker is there.
    EXPECT_EQ(ColorPicker::ColorToIndex(grey), static_cast<std::int32_t>(Host::RGBToIndex(grey)));
    // The file is left empty: its presence alone turns the table on.
    std::FILE* f = std::fopen("Win32Col.On", "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    ColorPicker::CheckColorSwitch();
    EXPECT_TRUE(ColorPicker::UseFixedColors());
    EXPECT_EQ(ColorPicker::ColorToIndex(grey), 7);
    // Removing the marker and checking again shows that the check also turns the switch off, and
    // leaves no file behind for later runs.
    std::remove("Win32Col.On");
    ColorPicker::CheckColorSwitch();
    EXPECT_FALSE(ColorPicker::UseFixedColors());
    ColorPicker::FixedColorSwitch = saved;
}

} // namespace
