// Item drawing read back from the dialog window's pixels at screen factor 1.2: frames, marks,
// texts and their colours, hilites, the default button, edit frames, pane tabs, arrows, key
// labels, which items a value redraw touches, and that drawing never writes into the text it
// shows.
#include <gtest/gtest.h>

#include <windows.h>
// The draw procedure of text items, not the Windows macro.
#undef DrawText

#include <algorithm>
#include <cstring>
#include <string>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialDraw.h"
#include "dialogs/DialEdit.h"
#include "dialogs/DialSupport.h"
#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostText.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "runtime/Strings.h"
#include "tests/dialogs/DialogEngine.h"
#include "tests/support/TestSupport.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/Graf.h"
#include "toolkit/Wind.h"

namespace {

using namespace DialDef;

// The numbers are the item indices given to DefineItem and index the fixture's items array, where
// entry 0 is the window itself. N has to stay equal to the last item, 15 here, because it sizes
// that array and is passed to NewDialog.
enum : std::int16_t {
    Ok = 1,
    Go,
    Switch,
    Radio,
    Check,
    Multi,
    Text,
    Framed,
    Number,
    Edit,
    Drag,
    Pane,
    User,
    List,
    Bool,
    N = Bool
};

// Colours are compared as 0xRRGGBB, the form PixelOf produces, so a captured pixel and a converted
// RGBColor can be tested for equality directly.
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;

// OpenDialog takes DefineItems and SetUpItems as plain functions without arguments, so this
// pointer is how they reach the fixture's record. SetUp has to set it before the dialog is opened.
DialogRecord* defining = nullptr;

// The last four numbers of each item are left, top, width and height before scaling. Text runs
// from 10 to 110 and Framed begins at 120; that empty strip is where the clipping test looks for
// stray ink, so items moved closer together would break it.
void DefineItems() {
    DialogRecord& d = *defining;
    DefineItem(d, Ok, ButtonItem, "ok", false, "OK", 10, 30, 60, 20);
    DefineItem(d, Go, ButtonItem, "go", false, "Go", 90, 30, 60, 20);
    DefineItem(d, Switch, SwitchItem, "switch", false, "Sw", 170, 30, 60, 20);
    DefineItem(d, Radio, RadioButtonItem, "radio", false, "Radio", 10, 60, 100, 20);
    DefineItem(d, Check, CheckBoxItem, "check", false, "Check", 120, 60, 100, 20);
    DefineItem(d, Multi, MultiCheckItem, "multi", false, "", 10, 90, 150, 20);
    DefineItem(d, Text, TextItem, "text", false, "Hello", 10, 120, 100, 20);
    DefineItem(d, Framed, FramedTextItem, "framed", false, "Frame", 120, 120, 100, 20);
    DefineItem(d, Number, FramedNumberItem, "number", false, "I=", 10, 150, 100, 20);
    DefineItem(d, Edit, EditTextItem, "edit", false, "abc", 120, 150, 100, 20);
    DefineItem(d, Drag, DragItem, "drag", false, "", 10, 180, 100, 20);
    DefineItem(d, Pane, PaneItem, "pane", false, "Tab", 120, 180, 60, 20);
    DefineItem(d, User, UserItem, "user", false, "", 230, 180, 20, 20);
    DefineItem(d, List, TrueFalseItem, "list", false, "", 10, 210, 100, 20);
    DefineItem(d, Bool, FramedBoolItem, "bool", false, "On", 120, 210, 100, 20);
}

// The value types fix what the tests may store: Number reads a 32-bit integer and Drag an
// eight-byte double. The label "I=" from DefineItem and the unit given here enclose the number, so
// 42 is shown as "I=  42 mV".
void SetUpItems() {
    DialogRecord& d = *defining;
    SetItemNumber(d, Number, " mV", IntegerFormat, LongIntValue, 6, 4, 0, 0, 100, 1, false, 0);
    SetItemNumber(d, Drag, "", FixedFormat, LongRealValue, 8, 2, 1, 0, 100, 1, false, 0);
}

// Colour components have 16 bits and a pixel has 8 for each, so the high byte is kept. A blue of
// 65535 gives 0x0000FF, and 20000 gives 78, that is 0x00004E.
std::uint32_t PixelOf(const RGBColor& c) {
    return (static_cast<std::uint32_t>(c.red >> 8) << 16) |
           (static_cast<std::uint32_t>(c.green >> 8) << 8) | (c.blue >> 8);
}

// The extent of some ink, starting inside out so that the first pixel found replaces all four
// edges. Right and bottom are inclusive here, while item rectangles exclude them, so a width is
// right - left + 1. Without ink count is 0 and the edges mean nothing.
struct Box {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
    int count = 0;
};

// Gives each test its own open dialog, already drawn once. A test changes item fields, redraws,
// calls Capture and then reads pixels from the stored image. Tests change the items freely because
// the record and items are built anew for the next one.
class ItemDrawing : public testing::Test {
  protected:
    void SetUp() override {
        // A failed assertion in SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(DialogTests::StartDialogEngine());
        // The factors are set before the dialog is made and restored after it is closed, so the
        // dialog keeps one scale for its whole life. A defined width of 100 becomes about 120
        // pixels.
        factors.Set(1.2, 1.0);
        InitDialogRecord(dialog);
        ASSERT_TRUE(NewDialog(dialog, items, false, false, "Drawing", "Drawing", 0, 12, N, 40, 300,
                              300, 260, 1));
        defining = &dialog;
        ASSERT_TRUE(
            Dial::OpenDialog(dialog, 8, DefineItems, SetUpItems, false, true, true, true, false));
        // Ok gets the return key before the default button is looked for. The frame cases rely on
        // the result: Ok has a thick frame outside its rectangle and Go has none.
        SetItemKey(dialog, Ok, 2, '\r', 0, false, false);
        CheckDefaultButton(dialog, Ok);
        hwnd = Host::ToHwnd(Host::WindowHandleOf(dialog.window));
        // Messages left over from opening are handled first, so that a late paint does not fall
        // between a test's drawing and its capture. The full drawing after it gives every test the
        // same starting picture.
        TestSupport::PumpUntilIdle();
        Dial::DrawDialog(&dialog);
    }
    void TearDown() override {
        // The engine's state outlives the fixture, and the drag test writes these two fields. They
        // are cleared before closing so that the next test does not start with an item being
        // dragged.
        Dial::Engine.item = 0;
        Dial::Engine.eventState = 0;
        Dial::CloseDialog(&dialog);
        factors.Restore();
        TestSupport::PumpUntilIdle();
    }

    DialogItem& At(std::int32_t k) { return *items[k]; }
    // A reference into the live item: a test that holds it sees later changes to the rectangle, so
    // code that wants to shrink it has to take a copy.
    const ItemRect& R(std::int32_t k) { return items[k]->rect; }
    void Redraw(std::int16_t k) { Dial::RedrawItem(&dialog, k); }
    // Takes a snapshot that Pixel, Ink and CountColour read. Drawing done afterwards does not show
    // in it, so a capture has to follow every redraw whose result is checked.
    void Capture() { image = TestSupport::CaptureClient(hwnd); }
    std::uint32_t Pixel(int x, int y) const { return image.At(x, y); }
    // The pixels within the rectangle that differ from `back`.
    Box Ink(int left, int top, int right, int bottom, std::uint32_t back = White) const {
        // An empty or reversed rectangle runs no loop and returns count 0. A test expecting no ink
        // would then pass without looking at anything, so the edges given need care.
        Box box;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (image.At(x, y) != back) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x);
                    box.bottom = std::max(box.bottom, y);
                    ++box.count;
                }
            }
        }
        return box;
    }
    Box Ink(const ItemRect& r, std::uint32_t back = White) const {
        return Ink(r.left, r.top, r.right, r.bottom, back);
    }
    // How many pixels of the rectangle have exactly that colour.
    int CountColour(const ItemRect& r, std::uint32_t colour) const {
        // Equality is exact, so the blended shades at the edges of anti-aliased glyphs are not
        // counted here, although Ink does count them.
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                n += image.At(x, y) == colour ? 1 : 0;
            }
        }
        return n;
    }
    // The pixel width of a text in the item's font.
    std::int32_t TextWidthOf(std::int32_t k, const char* text) {
        DialSupport::SavedState save;
        if (!DialSupport::EnterDialog(save, &dialog)) {
            // A width of -1 means the dialog could not be entered.
            return -1;
        }
        // The width depends on the font set in the port, so the item's font is set after entering
        // the dialog and before measuring, as drawing would have it.
        SetPortFont(dialog.port, At(k).font, At(k).size, At(k).style);
        const std::int32_t w = Host::TextWidth(text, 0, static_cast<std::int32_t>(strlen(text)));
        DialSupport::LeaveDialog(save);
        return w;
    }
    // Writes one byte through the item's value pointer, which suits on/off items. Multi needs two
    // bytes and Drag eight, so those tests use memcpy instead.
    void SetByte(std::int32_t k, std::uint8_t v) { *static_cast<std::uint8_t*>(At(k).value) = v; }

    DialogRecord dialog = {};
    // One entry more than there are items, since index 0 holds the window's own item, whose
    // rectangle the grow box test reads.
    DialogItem* items[N + 1] = {};
    HWND hwnd = nullptr;
    TestSupport::Image image;
    DialogTests::ScreenFactors factors;
};

int MidX(const ItemRect& r) {
    return (r.left + r.right) / 2;
}
int MidY(const ItemRect& r) {
    return (r.top + r.bottom) / 2;
}

// --- Frames and marks of each kind ------------------------------------------------------------

TEST_F(ItemDrawing, KindsShowTheirFramesAndMarks) {
    // One pixel stands for one feature. Its place is given by functions because the rectangles are
    // known only once the dialog has been opened and scaled; lambdas without captures convert to
    // these function pointers.
    struct Case {
        const char* what;
        std::int16_t k;
        std::uint8_t value;
        // The pixel that shows the feature, from the item's rectangle.
        int (*x)(const DialogItem&);
        int (*y)(const DialogItem&);
        std::uint32_t colour;
    };
    // Most marks are tested both ways at the same pixel, so a black result cannot come from
    // something else drawn there: top - 3 is black on Ok and white on Go. In the check box, top +
    // 3 lies on one diagonal and bottom - 4 is its mirror image on the other, since bottom itself
    // is one row past the box.
    const Case cases[] = {
        {"button frame", Go, 0, [](const DialogItem& i) { return MidX(i.rect); },
         [](const DialogItem& i) { return i.rect.top; }, Black},
        {"no thick frame on a plain button", Go, 0,
         [](const DialogItem& i) { return MidX(i.rect); },
         [](const DialogItem& i) { return i.rect.top - 3; }, White},
        {"default button's thick frame", Ok, 0, [](const DialogItem& i) { return MidX(i.rect); },
         [](const DialogItem& i) { return i.rect.top - 3; }, Black},
        {"default button's frame is thick", Ok, 0, [](const DialogItem& i) { return MidX(i.rect); },
         [](const DialogItem& i) { return i.rect.top - 4; }, Black},
        {"radio circle", Radio, 0, [](const DialogItem& i) { return i.rect.left + 2; },
         [](const DialogItem& i) { return MidY(i.rect); }, Black},
        {"radio off: empty dot", Radio, 0, [](const DialogItem& i) { return i.rect.left + 8; },
         [](const DialogItem& i) { return MidY(i.rect); }, White},
        {"radio on: filled dot", Radio, 1, [](const DialogItem& i) { return i.rect.left + 8; },
         [](const DialogItem& i) { return MidY(i.rect); }, Black},
        {"check box frame", Check, 0, [](const DialogItem& i) { return i.tail.box.rect.left; },
         [](const DialogItem& i) { return MidY(i.tail.box.rect); }, Black},
        {"unchecked: no cross", Check, 0,
         [](const DialogItem& i) { return i.tail.box.rect.left + 3; },
         [](const DialogItem& i) { return i.tail.box.rect.top + 3; }, White},
        {"checked: cross", Check, 1, [](const DialogItem& i) { return i.tail.box.rect.left + 3; },
         [](const DialogItem& i) { return i.tail.box.rect.top + 3; }, Black},
        {"checked: second diagonal", Check, 1,
         [](const DialogItem& i) { return i.tail.box.rect.left + 3; },
         [](const DialogItem& i) { return i.tail.box.rect.bottom - 4; }, Black},
        {"framed text frame", Framed, 0, [](const DialogItem& i) { return MidX(i.rect); },
         [](const DialogItem& i) { return i.rect.top - 1; }, Black},
        {"framed number frame", Number, 0, [](const DialogItem& i) { return i.rect.left - 1; },
         [](const DialogItem& i) { return MidY(i.rect); }, Black},
        {"edit frame", Edit, 0, [](const DialogItem& i) { return MidX(i.rect); },
         [](const DialogItem& i) { return i.rect.top - 1; }, Black},
        {"edit frame's shadow", Edit, 0, [](const DialogItem& i) { return MidX(i.rect); },
         [](const DialogItem& i) { return i.rect.bottom + 1; }, Black},
        {"pane tab top", Pane, 0, [](const DialogItem& i) { return MidX(i.rect); },
         [](const DialogItem& i) { return i.rect.top; }, Black},
        {"pane tab side", Pane, 0, [](const DialogItem& i) { return i.rect.left; },
         [](const DialogItem& i) { return MidY(i.rect); }, Black},
        {"pane tab's cut corner", Pane, 0, [](const DialogItem& i) { return i.rect.left; },
         [](const DialogItem& i) { return i.rect.top + 1; }, White},
        {"unselected pane: bottom line", Pane, 0, [](const DialogItem& i) { return MidX(i.rect); },
         [](const DialogItem& i) { return i.rect.bottom; }, Black},
        {"selected pane: open bottom", Pane, 1, [](const DialogItem& i) { return MidX(i.rect); },
         [](const DialogItem& i) { return i.rect.bottom; }, White},
        {"switch off: plain background", Switch, 0,
         [](const DialogItem& i) { return i.rect.left + 6; },
         [](const DialogItem& i) { return i.rect.top + 3; }, White},
        // The on-colour of a white switch is its complement.
        {"switch on: on-colour", Switch, 1, [](const DialogItem& i) { return i.rect.left + 6; },
         [](const DialogItem& i) { return i.rect.top + 3; }, Black},
        {"framed bool on: on-colour", Bool, 1, [](const DialogItem& i) { return i.rect.left + 3; },
         [](const DialogItem& i) { return i.rect.top + 3; }, Black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetByte(c.k, c.value);
        // The whole dialog is drawn, as several of the pixels lie outside the item's rectangle,
        // such as the thick frame at top - 4 and the edit shadow at bottom + 1.
        Dial::DrawDialog(&dialog);
        Capture();
        const DialogItem& item = At(c.k);
        EXPECT_EQ(Pixel(c.x(item), c.y(item)), c.colour);
        // Switched off again so that the next case starts with this item off, also when it tests
        // another item.
        SetByte(c.k, 0);
    }
}

TEST_F(ItemDrawing, MulticheckCrossesTheBoxesOfItsBits) {
    // Binary 0101: boxes 0 and 2 are to be crossed, 1 and 3 left empty. One case thus covers a set
    // bit, a clear bit and one of each after them.
    const std::uint16_t set = 0x0005;
    std::memcpy(At(Multi).value, &set, sizeof set);
    Redraw(Multi);
    Capture();
    // This is the rectangle of the first box; box i lies i * pitch pixels to its right, in the
    // same rows.
    const ItemRect& box = At(Multi).tail.box.rect;
    const int pitch = At(Multi).tail.box.pitch;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Pixel(box.left + i * pitch, MidY(box)), Black); // every box framed
        EXPECT_EQ(Pixel(box.left + i * pitch + 3, box.top + 3), (set >> i) & 1 ? Black : White);
    }
}

// --- Texts and their colours ------------------------------------------------------------------

TEST_F(ItemDrawing, TextIsInkedInsideItsRectangleInItsColour) {
    struct Case {
        const char* what;
        std::int16_t k;
        bool active;
        std::uint8_t level;
    };
    const Case cases[] = {
        {"active text", Text, true, 0},
        {"inactive text", Text, false, 0},
        {"a level above the engine's", Text, true, 1},
        {"active button", Go, true, 0},
        {"inactive button", Go, false, 0},
    };
    // Taken from the toolkit's own colour, so the test follows it if the grey changes.
    const std::uint32_t grey = PixelOf(Graf::Grey);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        At(c.k).active = c.active;
        // An item counts as inactive when its level is above the engine's, even if its own flag
        // says active; the third case has active true and level 1.
        At(c.k).level = c.level;
        Redraw(c.k);
        Capture();
        const bool inactive = !c.active || c.level > 0;
        // Drawing stores its decision in the item: with level 1 an active flag that was true comes
        // back false. That is why both fields are put back at the end of the pass.
        EXPECT_EQ(At(c.k).active, !inactive);
        // Inside the frame: only the text's ink.
        ItemRect inner = R(c.k);
        // Three pixels off each side drop the button's frame, which is black in either state and
        // would otherwise spoil the count for inactive items. The rectangle is a copy, so the item
        // keeps its size.
        inner.left += 3;
        inner.top += 3;
        inner.right -= 3;
        inner.bottom -= 3;
        const Box ink = Ink(inner);
        EXPECT_GT(ink.count, 10);
        const int inText = CountColour(inner, inactive ? grey : Black);
        // Transparent text is drawn without a band; anti-aliasing may add shades.
        EXPECT_GT(inText, ink.count / 2);
        // The colour of the other state must be missing altogether, so text drawn twice in both
        // colours would fail here even if the majority test passed.
        EXPECT_EQ(CountColour(inner, inactive ? Black : grey), 0);
        At(c.k).active = true;
        At(c.k).level = 0;
    }
}

TEST_F(ItemDrawing, LongTextIsClippedToTheItem) {
    // Far wider than the item, so the line would run well into the gap on its right if it were not
    // cut.
    Strings::Assign(At(Text).text, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    Redraw(Text);
    Capture();
    const ItemRect& r = R(Text);
    EXPECT_GT(Ink(r).count, 0);
    // The strip ends two pixels before Framed because that item draws its frame one pixel outside
    // its own rectangle; going further would count the neighbour's frame as spilled text.
    EXPECT_EQ(Ink(r.right, r.top, R(Framed).left - 2, r.bottom).count, 0);
}

// A line beyond its item, drawn by the engine, against the same line drawn with the port's clip
// set to the item and put back (the slow way): every pixel of the window the same, also where
// the item passes the window's edge or the port's clip.
TEST_F(ItemDrawing, TextBeyondItsItemIsClippedAsByTheItemAsClip) {
    // Where the item stands against the two outer limits: wholly within both, crossing the right
    // edge of the window, or cut at its middle by the port's clip.
    enum Place { Inside, PastTheWindow, PastThePortClip };
    // The insets place the line as the item sees it, and vInset is the distance from the item's
    // top to the baseline. The start is given apart in x because a centred item works out its own:
    // the centred line has hInset 0, yet starts at 1 as it is wider than the item.
    struct Case {
        const char* what;
        const char* text;
        std::uint8_t alignment;
        std::int16_t hInset, vInset, size;
        Place place;
        std::int32_t x; // where the line starts, from the item's left edge
    };
    const char* wide = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
    // The vertical cases push the baseline or the glyphs over an edge. The item is about 24 pixels
    // high, so a baseline at 30 lies below it and just the tops of the letters show; at size 36
    // with the baseline at 16 the capitals rise above its top.
    const Case cases[] = {
        {"past the right edge", wide, 0, 3, 15, 12, Inside, 3},
        {"before the left edge", "Wide text", 0, -8, 15, 12, Inside, -8},
        {"below the bottom", "Deep", 0, 3, 30, 12, Inside, 3},
        {"above the top", "Tall", 0, 3, 16, 36, Inside, 3},
        {"centred and too wide", wide, 1, 0, 15, 12, Inside, 1},
        {"outside the window", wide, 0, 3, 15, 12, PastTheWindow, 3},
        {"outside the port's clip", wide, 0, 3, 15, 12, PastThePortClip, 3},
    };
    DialogItem& item = At(Text);
    const ItemRect defined = item.rect;
    RECT client;
    GetClientRect(hwnd, &client);
    const auto length = [](const char* text) { return static_cast<std::int32_t>(strlen(text)); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        item.alignment = c.alignment;
        item.hInset = c.hInset;
        item.vInset = c.vInset;
        item.size = c.size;
        item.rect = defined;
        if (c.place == PastTheWindow) {
            // The left 40 pixels of the item are in the window and the other 80 beyond its right
            // edge, so the window cuts the line before the item does.
            item.rect = {client.right - 40, defined.top, client.right + 80, defined.bottom};
        }
        const ItemRect& r = item.rect;
        // Item k drawn with the port's clip cut off at the middle of the item, or as it is.
        auto drawItem = [&](auto&& draw) {
            DialSupport::SavedState save;
            // A failed assertion in a lambda leaves the lambda, not the test, which goes on with
            // the comparisons.
            ASSERT_TRUE(DialSupport::EnterDialog(save, &dialog));
            Host::Rect clip;
            // The clip is read after entering the dialog and put back before leaving it, so a
            // narrowed clip does not last into the next drawing.
            Host::GetClipRect(clip);
            if (c.place == PastThePortClip) {
                Host::ClipRect({clip.left, clip.top, MidX(r), clip.bottom});
            }
            draw();
            Host::ClipRect(clip);
            DialSupport::LeaveDialog(save);
        };
        // The dialog drawn with the item erased only.
        auto drawErased = [&] {
            // With no text the item still paints its background, which gives both ways of drawing
            // the same picture to start from. The dialog is drawn first with the normal clip, then
            // the item once more under the clip of the case.
            Strings::Assign(item.text, "");
            Dial::DrawDialog(&dialog);
            drawItem([] { Dial::DrawItem(Text, true); });
        };
        drawErased();
        Capture();
        const TestSupport::Image erased = image;

        drawItem([&] {
            Host::Rect clip;
            Host::GetClipRect(clip);
            // Font, colour and text mode have to be those the engine uses for this item, since one
            // differing shade anywhere fails the comparison. They are set by hand because DrawItem
            // is not called here.
            SetPortFont(dialog.port, item.font, item.size, item.style);
            Host::SetForeColorIndex(0);
            Host::SetPortTextMode(1);
            // The clip is the item's full rectangle, also in the case where drawItem has just
            // narrowed the clip to the item's middle.
            Host::ClipRect({r.left, r.top, r.right, r.bottom});
            Host::MovePenTo(r.left + c.x, r.top + item.vInset);
            Host::DrawTextAt(c.text, 0, length(c.text));
            Host::ClipRect(clip);
            Host::SetPortTextMode(0);
        });
        Capture();
        const TestSupport::Image slow = image;
        // Without this check two pictures lacking the line would compare as equal, and the case
        // would prove nothing.
        EXPECT_NE(slow.pixels, erased.pixels); // the line shows

        // Removes the line drawn the slow way; otherwise it would still be on the window and hide
        // anything the engine leaves out.
        drawErased();
        Strings::Assign(item.text, {c.text, length(c.text)});
        drawItem([] { Dial::DrawItem(Text, true); });
        Capture();
        // Has to stop the test on failure, because the loop indexes both pictures by the size of
        // one.
        ASSERT_EQ(image.pixels.size(), slow.pixels.size());
        int differing = 0;
        for (size_t i = 0; i < slow.pixels.size(); ++i) {
            differing += image.pixels[i] != slow.pixels[i] ? 1 : 0;
        }
        EXPECT_EQ(differing, 0);
    }
    item.rect = defined;
}

TEST_F(ItemDrawing, LightItemsAndTheCurrentItemOnDarkColours) {
    struct Case {
        const char* what;
        bool light;
        bool current;
        std::uint32_t background;
    };
    const RGBColor dark = {0, 0, 20000}; // 20000 in all: dark enough for white behind the edit
    const std::uint32_t darkPixel = PixelOf(dark);
    // White can come from two sources, the background of the current item or light text. The first
    // case has neither and must show no white at all; the second turns the background white; the
    // third keeps it dark although the item is current, and its white is the text.
    const Case cases[] = {
        {"dark, not current", false, false, darkPixel},
        {"dark, current", false, true, White},
        {"light, current", true, true, darkPixel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        At(Edit).color = dark;
        At(Edit).light = c.light;
        dialog.current = c.current ? Edit : 0;
        Redraw(Edit);
        Capture();
        EXPECT_EQ(Pixel(R(Edit).left + 1, R(Edit).top + 1), c.background);
        // Light text is white.
        EXPECT_EQ(CountColour(R(Edit), White) > 0, c.light || c.current);
    }
}

TEST_F(ItemDrawing, SwitchInOnColourIsNeverInverted) {
    SetByte(Switch, 1);
    // The flag is set directly rather than through HiliteItem, so what is tested is how a redraw
    // treats an item already marked. The pixel read below is black for a plain switch that is on,
    // so an inversion would make it white.
    At(Switch).hilited = true;
    Redraw(Switch);
    Capture();
    const ItemRect& r = R(Switch);
    EXPECT_EQ(Pixel(r.left + 6, r.top + 3), Black);
    // Its text takes the opposite colour: white on the on-colour.
    EXPECT_GT(CountColour({r.left + 3, r.top + 3, r.right - 3, r.bottom - 3}, White), 5);
}

TEST_F(ItemDrawing, HiliteInvertsAndRestores) {
    struct Case {
        std::int16_t k;
        // Chosen to miss both frame and text: for Check and Radio, 80 pixels to the right is past
        // the label. The pixel is white before, so black means inverted.
        int dx, dy; // a background pixel inside the item
    };
    const Case cases[] = {{Go, 6, 3}, {Check, 80, 2}, {Radio, 80, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        const ItemRect& r = R(c.k);
        DialSupport::SavedState save;
        // HiliteItem names just the item and works on the dialog that has been entered, so it
        // needs this pair of calls around it. RedrawItem is given the dialog and is called without
        // them.
        ASSERT_TRUE(DialSupport::EnterDialog(save, &dialog));
        Dial::HiliteItem(c.k, true);
        DialSupport::LeaveDialog(save);
        Capture();
        EXPECT_TRUE(At(c.k).hilited);
        EXPECT_EQ(Pixel(r.left + c.dx, r.top + c.dy), Black);
        // A redraw keeps the hilite.
        Redraw(c.k);
        Capture();
        EXPECT_EQ(Pixel(r.left + c.dx, r.top + c.dy), Black);
        ASSERT_TRUE(DialSupport::EnterDialog(save, &dialog));
        Dial::HiliteItem(c.k, false);
        DialSupport::LeaveDialog(save);
        Capture();
        EXPECT_FALSE(At(c.k).hilited);
        EXPECT_EQ(Pixel(r.left + c.dx, r.top + c.dy), White);
    }
}

TEST_F(ItemDrawing, TheListWhoseMenuIsOpenIsInverted) {
    struct Case {
        std::int16_t open;
        bool front;
        std::uint32_t background;
    };
    // Inversion needs both conditions: the open list is this item and the dialog is in front. The
    // second and third cases each take one of them away.
    const Case cases[] = {{List, true, Black}, {List, false, White}, {Edit, true, White}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open << (c.front ? " front" : " behind"));
        dialog.front = c.front;
        Dial::OpenListItem = c.open;
        Redraw(List);
        // This variable is shared by all dialogs, so it is cleared right after the one redraw that
        // needs it.
        Dial::OpenListItem = 0;
        Capture();
        EXPECT_EQ(Pixel(R(List).right - 3, R(List).top + 2), c.background);
    }
}

TEST_F(ItemDrawing, HiddenItemsAreNotHilited) {
    At(Go).visible = false;
    // Set beforehand so that the test tells clearing from ignoring: a call that merely returned
    // for a hidden item would leave the flag true.
    At(Go).hilited = true;
    DialSupport::SavedState save;
    ASSERT_TRUE(DialSupport::EnterDialog(save, &dialog));
    Dial::HiliteItem(Go, true);
    DialSupport::LeaveDialog(save);
    EXPECT_FALSE(At(Go).hilited);
    // Texts are never hilited.
    ASSERT_TRUE(DialSupport::EnterDialog(save, &dialog));
    Dial::HiliteItem(Text, true);
    DialSupport::LeaveDialog(save);
    EXPECT_FALSE(At(Text).hilited);
}

TEST_F(ItemDrawing, EditFrameIsRedWhileTheItemIsDragged) {
    struct Case {
        std::int16_t current;
        std::uint8_t state;
        std::uint32_t colour;
    };
    // The frame turns red when the engine's item is Drag and its event state is not 0. Each of the
    // other cases changes one of the two and gets the normal black.
    const Case cases[] = {
        {Drag, 1, PixelOf(Graf::Red)},
        {Drag, 0, Black},
        {Edit, 1, Black}, // another item is being dragged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " state " << int{c.state});
        Dial::Engine.item = c.current;
        Dial::Engine.eventState = c.state;
        Redraw(Drag);
        Capture();
        EXPECT_EQ(Pixel(MidX(R(Drag)), R(Drag).top - 1), c.colour);
    }
}

// --- The texts drawn ----------------------------------------------------------------------------

// The application's variable is drawn from a copy: nothing is written into it, and a full
// variable shows its last character.
TEST_F(ItemDrawing, TextVariableIsDrawnWholeAndLeftUntouched) {
    // Five characters and the terminator fill the array exactly, and the length passed below is 5,
    // so there is no spare place in it for the drawing to use.
    char variable[6] = {'W', 'X', 'Y', 'Z', 'Q', '\0'};
    SetItemTextVar(dialog, Text, variable, 5);
    Redraw(Text);
    Capture();
    // The count of 6 takes the terminator into the comparison as well; a plain string comparison
    // would stop before it.
    EXPECT_EQ(std::string(variable, 6), std::string("WXYZQ\0", 6));
    const std::int32_t x0 = R(Text).left + At(Text).hInset;
    // For a line starting at x0, the last letter stands between the widths of the first four and
    // of all five characters. Ink in that strip shows that the fifth was drawn too.
    const std::int32_t four = TextWidthOf(Text, "WXYZ");
    const std::int32_t five = TextWidthOf(Text, "WXYZQ");
    ASSERT_GT(five, four);
    // Ink where the Q stands.
    EXPECT_GT(Ink(x0 + four, R(Text).top, x0 + five, R(Text).bottom).count, 0);
}

TEST_F(ItemDrawing, LengthZeroDrawsNothingAndWritesNothing) {
    // The guard byte lies directly before the text, as char members have no padding between them.
    // A terminator written at index length - 1 would land on it when the length is 0.
    struct Guarded {
        char before;
        char text[6];
    } guarded = {'#', "WXYZQ"};
    At(Text).value = guarded.text;
    At(Text).length = 0;
    Redraw(Text);
    Capture();
    EXPECT_EQ(guarded.before, '#');
    EXPECT_STREQ(guarded.text, "WXYZQ");
    EXPECT_EQ(Ink(R(Text)).count, 0);
}

TEST_F(ItemDrawing, LinesEndAtReturnAndTheLength) {
    struct Case {
        const char* what;
        std::int16_t length;
        bool secondLine;
    };
    // The text has 8 characters: three letters, return, line feed and three letters. A length of
    // 79 leaves it whole, while 5 ends it just behind the line feed, so a second line begins but
    // has nothing in it.
    const Case cases[] = {{"whole text", 79, true}, {"cut after the return", 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Strings::Assign(At(Text).text, "one\r\ntwo");
        At(Text).length = c.length;
        // Made three lines high so that the second line is not cut off by the item's bottom, which
        // would look like a missing line.
        At(Text).rect.bottom = At(Text).rect.top + 3 * At(Text).lineHeight;
        Dial::DrawDialog(&dialog);
        Capture();
        const ItemRect& r = R(Text);
        // vInset leads to the first baseline. None of the letters goes below it, so the two areas
        // can be parted just beneath: the first ends two rows down and the second starts three
        // rows down.
        const std::int32_t firstBaseline = r.top + At(Text).vInset;
        const Box first = Ink(r.left, r.top, r.right, firstBaseline + 2);
        const Box second = Ink(r.left, firstBaseline + 3, r.right, r.bottom);
        EXPECT_GT(first.count, 0);
        EXPECT_EQ(second.count > 0, c.secondLine);
        if (c.secondLine) {
            // One line height apart: the second line's ink ends one line height lower.
            EXPECT_LE(second.bottom, firstBaseline + At(Text).lineHeight + 2);
            EXPECT_GT(second.bottom, firstBaseline + 2);
        }
    }
}

TEST_F(ItemDrawing, AlignmentPlacesTheLine) {
    struct Case {
        std::uint8_t alignment;
        std::int16_t inset;
    };
    const Case cases[] = {{0, 5}, {1, 5}, {2, 5}};
    const std::int32_t width = TextWidthOf(Text, "Hello");
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.alignment});
        DialogItem& item = At(Text);
        item.alignment = c.alignment;
        // Set anew for each case because drawing a centred item overwrites it with the inset it
        // computed.
        item.hInset = c.inset;
        Redraw(Text);
        Capture();
        const ItemRect& r = item.rect;
        // What the text leaves free of the item's width. With an item of 120 and a text of 30 it
        // is 90: the line then starts at 5 when left aligned, at 45 when centred and at 85 when
        // right aligned, which keeps 5 free at the end.
        const std::int32_t space = (r.right - r.left) - width;
        const std::int32_t x = c.alignment == 0   ? c.inset
                               : c.alignment == 1 ? space / 2
                                                  : space - c.inset;
        const Box ink = Ink(r);
        // The first glyph may begin a pixel or so after the pen position, hence the tolerance; at
        // the right end the ink may stop up to 7 pixels short of the last column.
        EXPECT_NEAR(ink.left, r.left + x, 2);
        // The advance width also holds the last glyph's right bearing.
        EXPECT_LE(ink.right, r.left + x + width - 1);
        EXPECT_GT(ink.right, r.left + x + width - 8);
        // A centred item keeps the computed inset.
        EXPECT_EQ(item.hInset, c.alignment == 1 ? space / 2 : c.inset);
    }
}

TEST_F(ItemDrawing, NumbersAndListsShowTheirValueText) {
    std::int32_t number = 42;
    // The item is pointed at a local variable instead of its own storage, and drawing reads the
    // number through that pointer.
    At(Number).value = &number;
    SetByte(List, 1);
    const double drag = 2.5;
    std::memcpy(At(Drag).value, &drag, sizeof drag);
    Dial::DrawDialog(&dialog);
    Capture();
    // Drawing builds these strings in the items' text fields, so they are compared after it. The
    // 42 is padded to four places between label and unit, and 2.5 gets two decimals and leading
    // spaces.
    EXPECT_STREQ(At(Number).text, "I=  42 mV");
    EXPECT_STREQ(At(List).text, "TRUE");
    EXPECT_STREQ(At(Drag).text, "     2.50");
    for (std::int16_t k : {Number, List, Drag}) {
        SCOPED_TRACE(k);
        EXPECT_GT(Ink({R(k).left + 2, R(k).top + 2, R(k).right - 2, R(k).bottom - 2}).count, 10);
    }
}

TEST_F(ItemDrawing, HiddenEditTextShowsStars) {
    DialogItem& item = At(Edit);
    // Six letters, to match the six stars drawn afterwards as plain text. The same ink count and
    // the same left and right ends mean that hidden text is drawn as one star for each letter.
    Strings::Assign(item.text, "secret");
    item.hiddenText = true;
    Redraw(Edit);
    Capture();
    const Box hidden =
        Ink({R(Edit).left + 1, R(Edit).top + 1, R(Edit).right - 1, R(Edit).bottom - 1});
    item.hiddenText = false;
    Strings::Assign(item.text, "******");
    Redraw(Edit);
    Capture();
    const Box stars =
        Ink({R(Edit).left + 1, R(Edit).top + 1, R(Edit).right - 1, R(Edit).bottom - 1});
    EXPECT_STREQ(item.text, "******");
    EXPECT_EQ(hidden.count, stars.count);
    EXPECT_EQ(hidden.left, stars.left);
    EXPECT_EQ(hidden.right, stars.right);
}

// --- Which items a redraw touches -------------------------------------------------------------

TEST_F(ItemDrawing, ValueRedrawLeavesLabelsAlone) {
    SetByte(Check, 1);
    DialSupport::SavedState save;
    ASSERT_TRUE(DialSupport::EnterDialog(save, &dialog));
    // Starting from an empty window, whatever has ink afterwards was drawn by RedrawValues. The
    // button and the plain text therefore stay blank, while the check box and the edit item come
    // back.
    Wind::EraseWind(dialog.port);
    DialSupport::LeaveDialog(save);
    Dial::RedrawValues(&dialog);
    Capture();
    EXPECT_EQ(Ink(R(Go)).count, 0);
    EXPECT_EQ(Ink(R(Text)).count, 0);
    EXPECT_GT(Ink(R(Check)).count, 0);
    EXPECT_GT(Ink(R(Edit)).count, 0);
    // The mark is still set after the redraw and stays until it is cleared by its own call.
    EXPECT_TRUE(dialog.redrawPending);
    Dial::ClearRedrawPending(&dialog);
    EXPECT_FALSE(dialog.redrawPending);
}

TEST_F(ItemDrawing, EraseCoversTheItemAndItsFrame) {
    struct Case {
        std::int16_t k;
        int leading, trailing;
    };
    // How far the erased area must reach outside the item. Ok has its thick frame up to 4 pixels
    // out; Edit has a frame of 1 and a shadow in the row bottom + 1, which an exclusive edge
    // covers with 2.
    const Case cases[] = {{Ok, 4, 4}, {Go, 1, 1}, {Framed, 1, 1}, {Edit, 1, 2}, {Text, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        // Everything is drawn again first, so each case has something to erase and does not profit
        // from the erasing before it.
        Dial::DrawDialog(&dialog);
        Dial::EraseItem(&dialog, c.k);
        Capture();
        const ItemRect& r = R(c.k);
        EXPECT_EQ(
            Ink(r.left - c.leading, r.top - c.leading, r.right + c.trailing, r.bottom + c.trailing)
                .count,
            0);
    }
    // In a colour of its own.
    const RGBColor blue = {0, 0, 65535};
    Dial::EraseItemWithColour(&dialog, Framed, blue);
    Capture();
    EXPECT_EQ(Pixel(MidX(R(Framed)), MidY(R(Framed))), PixelOf(blue));
}

TEST_F(ItemDrawing, SelectedPaneIsDrawnOverTheOthers) {
    At(Pane).group = 0;
    // Selecting changes two places at once, the dialog's current group and the pane's value byte,
    // and draws the result; no redraw is called for here.
    Dial::SelectPane(&dialog, Pane, 2);
    Capture();
    EXPECT_EQ(dialog.currentGroup, 2);
    EXPECT_EQ(*static_cast<std::uint8_t*>(At(Pane).value), 1);
    // The lines that join it to the dialog run along its bottom on both sides.
    const ItemRect& r = R(Pane);
    EXPECT_EQ(Pixel(r.left - 3, r.bottom), Black);
    EXPECT_EQ(Pixel(r.right + 3, r.bottom), Black);
    EXPECT_EQ(Pixel(MidX(r), r.bottom), White);
}

TEST_F(ItemDrawing, GrowBoxIsDrawnAndErasedInTheCorner) {
    const ItemRect& window = R(0);
    // Captured pixels count from the corner of the client area, so the window's own position is
    // taken out and the place is 6 pixels in from the right and bottom edges.
    const int x = window.right - window.left - 6;
    const int y = window.bottom - window.top - 6;
    const int inner = window.right - window.left - 4; // on the second, shorter line
    DialEdit::DrawGrowBox(&dialog, 0, true);
    Capture();
    EXPECT_EQ(Pixel(x, y), Black);
    EXPECT_EQ(Pixel(inner, window.bottom - window.top - 3), Black);
    DialEdit::DrawGrowBox(&dialog, 0, false);
    Capture();
    EXPECT_EQ(Pixel(x, y), White);
    // Only resizable dialogs have one.
    dialog.hasGrowBox = false;
    DialEdit::DrawGrowBox(&dialog, 0, true);
    Capture();
    EXPECT_EQ(Pixel(x, y), White);
    dialog.hasGrowBox = true;
}

// --- Arrows and labels ------------------------------------------------------------------------

TEST_F(ItemDrawing, ArrowsAreSmallInSmallItems) {
    struct Case {
        ItemProc draw;
        int size;
        int width, height; // of the glyph's ink
    };
    // At 16 pixels the small glyph is expected and at 20 the large one. Up is the left arrow
    // turned on its side: 8 by 11 becomes 11 by 8, and 11 by 15 becomes 15 by 11.
    const Case cases[] = {
        {DialDraw::LeftArrow, 16, 8, 11},    {DialDraw::LeftArrow, 20, 11, 15},
        {DialDraw::UpArrow, 16, 11, 8},      {DialDraw::UpArrow, 20, 15, 11},
        {DialDraw::DownTriangle, 16, 11, 6}, {DialDraw::RightTriangle, 20, 8, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.width << "x" << c.height);
        DialogItem& item = At(User);
        item.rect.right = item.rect.left + c.size;
        item.rect.bottom = item.rect.top + c.size;
        item.Draw = c.draw;
        // The glyph is measured by the extent of all ink around the item, so anything left of a
        // larger one before it would make it seem too big. The two extra pixels on each side catch
        // ink outside the item.
        Dial::DrawDialog(&dialog);
        Capture();
        const Box ink =
            Ink(item.rect.left - 2, item.rect.top - 2, item.rect.right + 2, item.rect.bottom + 2);
        EXPECT_EQ(ink.right - ink.left + 1, c.width);
        EXPECT_EQ(ink.bottom - ink.top + 1, c.height);
    }
}

TEST_F(ItemDrawing, NumberedBoxesShowDigitsInsteadOfBoxes) {
    DialogItem& item = At(Multi);
    // Replaces the item's drawing procedure but leaves its box layout alone, so rectangle and
    // pitch still say where each number belongs.
    item.Draw = DialDraw::DrawNumberedBoxes;
    item.tail.box.firstNumber = 8;
    Redraw(Multi);
    Capture();
    const ItemRect& box = item.tail.box.rect;
    const int pitch = item.tail.box.pitch;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int left = box.left + i * pitch;
        // One column is left out on both sides of the cell, so that a neighbour's ink touching the
        // border does not count for this one.
        EXPECT_GT(Ink(left + 1, item.rect.top, left + pitch - 1, item.rect.bottom).count, 0);
    }
    // No box frames.
    EXPECT_EQ(Pixel(box.left, MidY(box)), White);
}

TEST_F(ItemDrawing, LetterEIsFramedAndInkedInItsColours) {
    DialogItem& item = At(User);
    item.rect.right = item.rect.left + 20;
    item.rect.bottom = item.rect.top + 20;
    item.alignment = 1;
    item.Draw = DialDraw::DrawLetterE;
    struct Case {
        bool active;
        std::uint32_t glyph;
    };
    // The frame stays black in both cases; the active flag changes the colour of the letter alone.
    const Case cases[] = {{true, Black}, {false, PixelOf(Graf::Grey)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        item.active = c.active;
        Dial::DrawDialog(&dialog);
        Capture();
        EXPECT_EQ(Pixel(MidX(item.rect), item.rect.top - 1), Black); // the frame
        // The letter's left bar: from (left + 2, top + 2) down.
        EXPECT_EQ(Pixel(item.rect.left + 2, MidY(item.rect)), c.glyph);
        // Near the right edge and a little below the middle, where an E is open between its bars;
        // a filled or inverted item would fail here.
        EXPECT_EQ(Pixel(item.rect.right - 2, MidY(item.rect) + 3), White);
    }
}

TEST_F(ItemDrawing, KeyLabelIsDrawnAndTheItemKeptAsItWas) {
    SetItemKey(dialog, Check, 2, 'C', 0, false, false);
    // Copied after the key has been set, so the comparisons below find only what showing the label
    // leaves changed.
    const DialogItem before = At(Check);
    const ItemRect& r = R(Check);
    const int labelLeft = r.left + 3 + At(Check).tail.box.labelOffset;
    Capture();
    // The pixel is checked before the label is shown as well, so the black one later must come
    // from the label's frame and not from the item.
    EXPECT_EQ(Pixel(labelLeft + 4, r.top), White);
    DialSupport::SavedState save;
    ASSERT_TRUE(DialSupport::EnterDialog(save, &dialog));
    DialDraw::ShowItemKey(Check, true);
    DialSupport::LeaveDialog(save);
    Capture();
    // The label's frame along the item's top.
    EXPECT_EQ(Pixel(labelLeft + 4, r.top), Black);
    const DialogItem& after = At(Check);
    EXPECT_EQ(after.kind, before.kind);
    EXPECT_EQ(after.value, before.value);
    EXPECT_EQ(after.length, before.length);
    EXPECT_STREQ(after.text, before.text);
    EXPECT_EQ(after.font, before.font);
    EXPECT_EQ(after.size, before.size);
    EXPECT_EQ(after.alignment, before.alignment);
    EXPECT_EQ(after.hInset, before.hInset);
    EXPECT_EQ(after.vInset, before.vInset);
    EXPECT_EQ(after.color.red, before.color.red);
    EXPECT_EQ(std::memcmp(&after.rect, &before.rect, sizeof before.rect), 0);
    ASSERT_TRUE(DialSupport::EnterDialog(save, &dialog));
    // Hiding has to bring back the background where the frame was, which the same pixel shows.
    DialDraw::ShowItemKey(Check, false);
    DialSupport::LeaveDialog(save);
    Capture();
    EXPECT_EQ(Pixel(labelLeft + 4, r.top), White);
}

TEST_F(ItemDrawing, FitItemWidthKeepsWithinTheLimit) {
    struct Case {
        const char* text;
        std::int32_t left, limit;
        // A value of 0 just says that the rectangle has to move. It is not compared itself; the
        // right edge is checked against the limit instead.
        std::int32_t wantLeft; // -1: unchanged
    };
    const Case cases[] = {
        {"", 10, 300, -1}, {"ctr-F10 sh-com-X", 10, 300, -1}, {"ctr-F10 sh-com-X", 290, 300, 0}};
    DialSupport::SavedState save;
    ASSERT_TRUE(DialSupport::EnterDialog(save, &dialog));
    // Both the measuring here and FitItemWidth depend on the font set in the port, so the loop
    // runs within one entered dialog.
    SetPortFont(dialog.port, 16, 9, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::int32_t text =
            Host::TextWidth(c.text, 0, static_cast<std::int32_t>(strlen(c.text)));
        // The width expected is the text plus 5, but 19 for texts under 16 pixels. The empty text
        // at 10 thus gives 10 to 29. A text of 80 pixels at 290 needs 85 and would pass the limit
        // of 300, so it is moved left to run from 215 to 300.
        const std::int32_t w = text < 16 ? 19 : text + 5;
        // Starts without any width, so the width checked below is entirely the work of the call.
        ItemRect r = {c.left, 0, c.left, 10};
        DialDraw::FitItemWidth({c.text, static_cast<std::int32_t>(strlen(c.text))}, r, c.limit);
        EXPECT_EQ(r.right - r.left, w);
        EXPECT_LE(r.right, c.limit);
        if (c.wantLeft < 0) {
            EXPECT_EQ(r.left, c.left);
        } else {
            EXPECT_EQ(r.right, c.limit);
        }
    }
    DialSupport::LeaveDialog(save);
}

} // namespace
