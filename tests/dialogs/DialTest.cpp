// Opening, showing and closing dialogs: the layout at the screen factor, the open-dialog list
// and ID characters, show, hide, iconise and restore, closing, re-opening, refusing records
// that were not set up, the order of set-up, close requests and the dialog bracket.
#include <gtest/gtest.h>

#include <windows.h>
// The draw procedure of text items, not the Windows macro.
#undef DrawText

#include <cstring>
#include <string>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialDraw.h"
#include "dialogs/DialSupport.h"
#include "host/HostMenus.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "tests/dialogs/DialogEngine.h"
#include "tests/support/TestSupport.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/Wind.h"

namespace {

using namespace DialDef;

// Items 1..20 are of kinds 1..20, item 21 of kind 0.
constexpr std::int32_t N = 21;

// The dialog the define and set-up procedures work on, and how often they ran.
DialogRecord* defining = nullptr;
// Both counters are reset in SetUp. Tests that need to prove a procedure did not run also zero
// them just before the call they check.
int defineCalls = 0;
int setUpCalls = 0;

// Item k of kind k (21: kind 0) in a column of rows 24 pixels apart, 100 x 20 each; the check
// box 13 high (pitch 11), the text with insets 5 and 10.
void DefineEveryKind() {
    // The procedure takes no arguments, so it reaches its dialog through defining, which must be
    // set before anything calls it.
    ++defineCalls;
    for (std::int32_t k = 1; k <= N; ++k) {
        const auto kind = static_cast<std::uint8_t>(k == N ? 0 : k);
        // Odd items sit at x 120 and even ones at x 10. y is the bottom edge: item 1 gets x 120, y
        // 30 and height 20, so its rectangle at factor 1 is 120, 10, 220, 30.
        const std::int32_t x = 10 + (k % 2) * 110;
        const std::int32_t y = 30 + (k / 2) * 24;
        DefineItem(*defining, k, kind, "item", true, "Label", x, y, 100, k == 4 ? 13 : 20);
    }
    // Defines the text item a second time, over what the loop gave it, because the layout test
    // needs insets that are not zero to see them scaled, such as 5 and 10 becoming 6 and 12 at
    // factor 1.2.
    DefineItemEx(*defining, TextItem, TextItem, "text", true, "Text", 10, 102, 100, 20, 5, 10, 0,
                 12, 0, 0, false, 65535, 65535, 65535);
}

// Runs as the set-up procedure, after the items are defined. The order test relies on this: the
// number format and the unit given here must survive opening.
void SetUpNumbers() {
    ++setUpCalls;
    SetItemNumber(*defining, FramedNumberItem, "mV", IntegerFormat, LongIntValue, 10, 0, 0, 0, 100,
                  1, false, 0);
}

// Gives each test a started engine, a screen factor of 1 and three dialog records. The records
// live in the fixture, so the pointers that the open-dialog list holds to them stay valid until
// TearDown has closed them.
class Dialogs : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(DialogTests::StartDialogEngine());
        factors.Set(Application::ScreenFactor, 1.0);
        defineCalls = 0;
        setUpCalls = 0;
    }
    void TearDown() override {
        // All three records are handled whether or not the test opened them. TearDown also runs
        // after a failed ASSERT in the test body, so no dialog stays in the global list for the
        // next test.
        for (Probe* p : {&a, &b, &c}) {
            DialogTests::CloseOrRelease(p->dialog);
        }
        factors.Restore();
        TestSupport::PumpUntilIdle();
    }

    struct Probe {
        DialogRecord dialog = {};
        // Slot 0 belongs to the window itself, with its title as text and its content rectangle as
        // rect. The items proper use 1 to N, hence the extra element.
        DialogItem* items[N + 1] = {};
        DialogItem& At(std::int32_t k) { return *items[k]; }
        // Looked up from the record on every call, so a test that needs the handle after closing
        // must copy it beforehand.
        HWND Hwnd() const { return Host::ToHwnd(Host::WindowHandleOf(dialog.window)); }
    };

    // A dialog at x 40, bottom 300, 200 x 150, with every item kind.
    bool Make(Probe& p, ConstCharArray name) {
        // The record is cleared first, so the same probe can be made again after it was closed.
        // With x 40, bottom 300, width 200 and height 150 the unscaled client area is 40, 150,
        // 240, 300. The name serves as the title too.
        InitDialogRecord(p.dialog);
        return NewDialog(p.dialog, p.items, false, false, name, name, 0, 12, N, 40, 300, 200, 150,
                         1);
    }
    bool Open(Probe& p, bool visible = true) {
        // Must come before OpenDialog, which calls DefineEveryKind and SetUpNumbers while it runs.
        defining = &p.dialog;
        // The two visible arguments change together, and the last argument, false here, is the one
        // that makes a dialog modal.
        return Dial::OpenDialog(p.dialog, 8, DefineEveryKind, SetUpNumbers, false, true, visible,
                                visible, false);
    }
    // When Make fails, Open is not tried.
    bool MakeAndOpen(Probe& p, ConstCharArray name) { return Make(p, name) && Open(p); }

    Probe a, b, c;
    DialogTests::ScreenFactors factors;
};

void ExpectRect(const ItemRect& r, std::int32_t left, std::int32_t top, std::int32_t right,
                std::int32_t bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

Host::Rect ClientInFrame(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    // Two points are the two corners of the rectangle, moved in one call from the window's client
    // coordinates to those of its parent. With a null parent the result would be in screen
    // coordinates.
    MapWindowPoints(hwnd, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right, r.bottom};
}

// --- The layout at the screen factor ----------------------------------------------------------

TEST_F(Dialogs, LayoutIsScaledByTheScreenFactor) {
    struct Case {
        double factor;
        ItemRect button; // item 1: 20, 30 - 20 .. 120, 30
        ItemRect window; // the client area in frame-client pixels
        std::int16_t textH, textV;
        std::int16_t pitch, labelOffset; // the check box, 13 high
        std::int32_t iconWidth;
    };
    // Halves round up in the rectangles: at 1.25 the button's top 10 becomes 12.5 and then 13. The
    // window's bottom is not simply scaled: at 1.2 it is 355, 5 less than 300 * 1.2 = 360, and at
    // 1.25 it is 370, 5 less than 375. At 1.0 and 1.005 there is no such shift. The top follows
    // from the bottom and the scaled height, as in 355 - 180 = 175.
    const Case cases[] = {
        // Wine's 96 pixels per inch.
        {1.2, {144, 12, 264, 36}, {48, 175, 288, 355}, 6, 12, 13, 14, 163},
        {1.0, {120, 10, 220, 30}, {40, 150, 240, 300}, 5, 10, 11, 12, 136},
        // Within 0.01 of 1 the items stay; the window is still scaled.
        {1.005, {120, 10, 220, 30}, {40, 151, 241, 302}, 5, 10, 11, 12, 137},
        {1.25, {150, 13, 275, 38}, {50, 182, 300, 370}, 6, 13, 13, 15, 170},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.factor);
        // The factor has to be set before the dialog is made and opened, because the layout is
        // scaled once on the way to the open window.
        Application::ScreenFactor = cs.factor;
        ASSERT_TRUE(MakeAndOpen(a, "Layout"));
        ExpectRect(a.At(1).rect, cs.button.left, cs.button.top, cs.button.right, cs.button.bottom);
        const Host::Rect client = ClientInFrame(a.Hwnd());
        EXPECT_EQ(client.left, cs.window.left);
        EXPECT_EQ(client.top, cs.window.top);
        EXPECT_EQ(client.right, cs.window.right);
        EXPECT_EQ(client.bottom, cs.window.bottom);
        // The record's bounds must agree with the real window, since PlaceDialog later moves the
        // window to them.
        EXPECT_EQ(a.dialog.bounds.left, cs.window.left);
        EXPECT_EQ(a.dialog.bounds.bottom, cs.window.bottom);
        // Item 0 is the content rectangle in the window's own pixels.
        ExpectRect(a.At(0).rect, 0, 0, cs.window.right - cs.window.left,
                   cs.window.bottom - cs.window.top);
        EXPECT_EQ(a.At(TextItem).hInset, cs.textH);
        EXPECT_EQ(a.At(TextItem).vInset, cs.textV);
        EXPECT_EQ(a.At(CheckBoxItem).tail.box.pitch, cs.pitch);
        EXPECT_EQ(a.At(CheckBoxItem).tail.box.labelOffset, cs.labelOffset);
        // The icon's width is scaled, 136 * 1.2 = 163.2 giving 163, while its height stays 1 at
        // every factor in the table.
        EXPECT_EQ(a.dialog.iconBounds.right - a.dialog.iconBounds.left, cs.iconWidth);
        EXPECT_EQ(a.dialog.iconBounds.bottom - a.dialog.iconBounds.top, 1);
        // Closing lets the next pass make the same record again, with a new factor.
        Dial::CloseDialog(&a.dialog);
    }
}

TEST_F(Dialogs, ResizeScalesHeightAndWidthFromTheSameCorner) {
    Application::ScreenFactor = 1.25;
    ASSERT_TRUE(MakeAndOpen(a, "Resize"));
    const Host::Rect before = ClientInFrame(a.Hwnd());
    // Height comes first, then width, both in unscaled units: 100 * 1.25 = 125 pixels high and 200
    // * 1.25 = 250 wide. The top left corner must stay where it was.
    Dial::ResizeDialog(&a.dialog, 100, 200);
    const Host::Rect after = ClientInFrame(a.Hwnd());
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right - after.left, 250);
    EXPECT_EQ(after.bottom - after.top, 125);
    EXPECT_TRUE(a.dialog.shown);
    EXPECT_TRUE(IsWindowVisible(a.Hwnd()));
}

// --- Item set-up by kind ----------------------------------------------------------------------

TEST_F(Dialogs, ItemsAreSetUpByKind) {
    Application::ScreenFactor = 1.0;
    ASSERT_TRUE(MakeAndOpen(a, "Kinds"));
    struct Case {
        std::int32_t k;
        ItemProc draw;
        std::uint8_t valueType; // 255: as defined (0)
        // True where the value is the item's own text. Otherwise the value is the storage inside
        // the item, so an item has somewhere to keep its value before SetItemProcs gives it a
        // variable.
        bool ownTextValue;
        std::int16_t length;
    };
    // The expected state after opening, not after defining. The framed number owes its
    // LongIntValue to SetUpNumbers. The lengths 6 and 5 of the two fixed lists are one more than
    // the letters in FALSE and HIGH.
    const Case cases[] = {
        {ButtonItem, DialDraw::DrawButton, BooleanValue, false, 79},
        {SwitchItem, DialDraw::DrawButton, BooleanValue, false, 79},
        {RadioButtonItem, DialDraw::DrawRadioButton, BooleanValue, false, 3},
        {CheckBoxItem, DialDraw::DrawCheckbox, BooleanValue, false, 3},
        {MultiCheckItem, DialDraw::DrawMulticheck, Set16Value, false, 79},
        {TextItem, DialDraw::DrawText, StringValue, true, 79},
        {FramedTextItem, DialDraw::DrawFramedText, StringValue, true, 79},
        {FramedNumberItem, DialDraw::DrawFramedNumber, LongIntValue, false, 11},
        {FramedBoolItem, DialDraw::DrawFramedText, BooleanValue, false, 3},
        {DragItem, DialDraw::DrawDrag, LongRealValue, false, 3},
        {TrueFalseItem, DialDraw::DrawList, ByteValue, false, 6},
        {HighLowItem, DialDraw::DrawList, ByteValue, false, 5},
        {Drag2Item, DialDraw::DrawButton, BooleanValue, false, 79},
        {EditTextItem, DialDraw::DrawEditText, StringValue, true, 79},
        {ListItem, DialDraw::DrawList, ByteValue, false, 79},
        {ArrayItem, DialDraw::DrawArray, LongRealValue, false, 3},
        {OffscreenItem, DialDraw::DrawPortItem, LongRealValue, false, 3},
        {GraphicsWindowItem, DialDraw::DrawPortItem, LongRealValue, false, 3},
        {UserItem, NoItemSlot, LongRealValue, false, 3},
        {PaneItem, DialDraw::DrawPane, BooleanValue, false, 79},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.k);
        DialogItem& item = a.At(cs.k);
        EXPECT_EQ(item.Draw, cs.draw);
        EXPECT_EQ(item.valueType, cs.valueType);
        // Both sides are cast to void* because the two arms of the choice have different types.
        EXPECT_EQ(item.value, cs.ownTextValue ? static_cast<void*>(item.text)
                                              : static_cast<void*>(item.inlineValue));
        EXPECT_EQ(item.length, cs.length);
        EXPECT_TRUE(item.visible);
        EXPECT_EQ(item.Tracking, Dial::IdleProc);
        EXPECT_GE(item.hInset, 1);
    }
    // One digit for each of the 16 members that a Set16Value can hold.
    EXPECT_EQ(a.At(MultiCheckItem).digits, 16);
    EXPECT_EQ(a.At(ButtonItem).tail.textPointer, a.At(ButtonItem).text);
    // The two fixed lists.
    char entry[80];
    // List entries count from 1, and each call overwrites the same buffer.
    GetListEntry(a.dialog, TrueFalseItem, 1, entry);
    EXPECT_STREQ(entry, "FALSE");
    GetListEntry(a.dialog, TrueFalseItem, 2, entry);
    EXPECT_STREQ(entry, "TRUE");
    GetListEntry(a.dialog, HighLowItem, 2, entry);
    EXPECT_STREQ(entry, "HIGH");
    EXPECT_EQ(a.At(HighLowItem).tail.list.entryCount, 2);
    // Port items get their ports; the array item becomes the current item.
    EXPECT_NE(a.At(OffscreenItem).tail.itemPort, nullptr);
    EXPECT_NE(a.At(GraphicsWindowItem).tail.itemPort, nullptr);
    EXPECT_EQ(a.dialog.current, ArrayItem);
    // An unknown kind is put out of use.
    EXPECT_FALSE(a.At(N).visible);
    EXPECT_FALSE(a.At(N).enabled);
    EXPECT_FALSE(a.At(N).active);
}

TEST_F(Dialogs, TextInsetsCentreOneLineUnlessRightAligned) {
    Application::ScreenFactor = 1.0;
    ASSERT_TRUE(Make(a, "Insets"));
    // The definitions below are a lambda without captures, as OpenDialog takes a plain function,
    // so they too find the dialog through this variable.
    defining = &a.dialog;
    ASSERT_TRUE(Dial::OpenDialog(
        a.dialog, 8,
        [] {
            DefineItem(*defining, 1, TextItem, "left", false, "L", 10, 40, 100, 30);
            // The zero insets ask for computed ones. The horizontal inset then depends on the
            // alignment, the 2 on the next line, while the vertical one does not.
            DefineItemEx(*defining, 2, TextItem, "right", false, "R", 10, 80, 100, 30, 0, 0, 0, 12,
                         0, 2, false, 65535, 65535, 65535);
        },
        nullptr, false, true, true, true, false));
    Host::FontMetrics metrics;
    // The font measurement takes an item number but no dialog, so the engine's current dialog has
    // to be the right one first.
    Dial::Engine.dialog = &a.dialog;
    DialSupport::ItemFontMetrics(1, metrics);
    ASSERT_GT(metrics.ascent, 0);
    EXPECT_EQ(a.At(1).hInset, 3);
    // This is the distance from the item's top to the baseline when one line is centred. With an
    // ascent of 12 and a descent of 3 in a height of 30 it is (30 + 12 - 3) / 2 = 19.
    EXPECT_EQ(a.At(1).vInset, (30 + metrics.ascent - metrics.descent) / 2);
    // A right-aligned item keeps a horizontal inset of 0, where the left-aligned one gets 3.
    EXPECT_EQ(a.At(2).hInset, 0);
    EXPECT_EQ(a.At(2).vInset, (30 + metrics.ascent - metrics.descent) / 2);
}

// --- The order of set-up ----------------------------------------------------------------------

int actions = 0;
void CountAction() {
    ++actions;
}

TEST_F(Dialogs, OpeningReplacesWhatWasSetBeforeAndKeepsWhatSetUpDid) {
    Application::ScreenFactor = 1.0;
    ASSERT_TRUE(Make(a, "Order"));
    defining = &a.dialog;
    // Called by hand so that the items exist before opening and can be given a variable, an action
    // and a group that opening must then discard.
    DefineEveryKind();
    std::int32_t early = 0;
    SetItemProcs(a.dialog, ButtonItem, &early, CountAction, nullptr);
    SetItemGroup(a.dialog, 2, CheckBoxItem, CheckBoxItem);
    ASSERT_TRUE(Open(a));
    // One call by hand above and one by OpenDialog. The second definition is what replaces the
    // early settings.
    EXPECT_EQ(defineCalls, 2);
    EXPECT_EQ(setUpCalls, 1);
    // Set before opening: replaced.
    EXPECT_EQ(a.At(ButtonItem).value, a.At(ButtonItem).inlineValue);
    EXPECT_EQ(a.At(ButtonItem).Action, NoSlot);
    EXPECT_EQ(a.At(CheckBoxItem).group, 0);
    // Set in the set-up procedure: kept.
    EXPECT_EQ(a.At(FramedNumberItem).valueType, LongIntValue);
    EXPECT_STREQ(a.At(FramedNumberItem).unit, "mV");
    // Set after opening: kept, and the dialog procedures with them.
    std::int32_t late = 0;
    SetItemProcs(a.dialog, ButtonItem, &late, CountAction, nullptr);
    // The key is given in lower case and stored in upper case, as the check for 'R' below shows.
    SetItemKey(a.dialog, RadioButtonItem, 2, 'r', 0, true, false);
    // The last two arguments are the first and last item of a range, here a single item. Group 2
    // is not the group on show, so the check box is no longer shown.
    SetItemGroup(a.dialog, 2, CheckBoxItem, CheckBoxItem);
    Dial::SetDialogProcs(a.dialog, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, 'o');
    EXPECT_EQ(a.At(ButtonItem).value, &late);
    EXPECT_EQ(a.At(ButtonItem).Action, CountAction);
    EXPECT_EQ(a.At(RadioButtonItem).keyChar, 'R');
    EXPECT_EQ(a.At(CheckBoxItem).group, 2);
    EXPECT_FALSE(Dial::IsItemShown(&a.dialog, CheckBoxItem));
    EXPECT_EQ(a.dialog.idChar, 'o');
    // NIL slots take their defaults.
    EXPECT_EQ(a.dialog.CanClose, AnswerTrue);
    // With these defaults a dialog without procedures of its own agrees to be closed and filters
    // out no item.
    EXPECT_EQ(a.dialog.ItemFilter, AnswerFalse);
}

// --- Re-opening and refusing ------------------------------------------------------------------

TEST_F(Dialogs, ReopeningAnOpenDialogLeavesItExactlyAsItIs) {
    // A factor other than 1 is needed to notice a second scaling: the button's left edge is 144
    // after one pass and would be about 173 after two.
    Application::ScreenFactor = 1.2;
    ASSERT_TRUE(MakeAndOpen(a, "Again"));
    std::int32_t variable = 0;
    SetItemProcs(a.dialog, ButtonItem, &variable, CountAction, nullptr);
    SetItemGroup(a.dialog, 1, DragItem, DragItem);
    std::strcpy(a.At(EditTextItem).text, "typed");
    Graf::GrafPort* itemPort = a.At(GraphicsWindowItem).tail.itemPort;
    const ItemRect rect = a.At(1).rect;
    Graf::GrafPort* port = a.dialog.port;
    const HWND hwnd = a.Hwnd();
    // Zeroed after the first opening, so the zeros checked below belong to the second call alone.
    defineCalls = setUpCalls = 0;

    EXPECT_TRUE(Open(a));
    EXPECT_EQ(defineCalls, 0);
    EXPECT_EQ(setUpCalls, 0);
    EXPECT_EQ(a.At(ButtonItem).value, &variable);
    EXPECT_EQ(a.At(ButtonItem).Action, CountAction);
    EXPECT_EQ(a.At(DragItem).group, 1);
    EXPECT_STREQ(a.At(EditTextItem).text, "typed");
    EXPECT_EQ(a.At(GraphicsWindowItem).tail.itemPort, itemPort);
    ExpectRect(a.At(1).rect, rect.left, rect.top, rect.right, rect.bottom); // not scaled twice
    EXPECT_EQ(a.dialog.port, port);
    EXPECT_EQ(a.Hwnd(), hwnd);
    // EmptyDialog is the fixed head of the open-dialog list. Its next is the newest dialog, and a
    // null next ends the list. A dialog linked twice would point to itself here.
    EXPECT_EQ(Dial::EmptyDialog.next, &a.dialog);
    EXPECT_EQ(a.dialog.next, nullptr); // linked once
}

TEST_F(Dialogs, RecordsWithoutItemsAreRefused) {
    // Never set up.
    InitDialogRecord(a.dialog);
    defining = &a.dialog;
    // The refusal comes before the define procedure is called, as there are no items for it to
    // write to.
    EXPECT_FALSE(Dial::OpenDialog(a.dialog, 8, DefineEveryKind, SetUpNumbers, false, true, true,
                                  true, false));
    EXPECT_EQ(defineCalls, 0);
    EXPECT_FALSE(a.dialog.open);
    // Closed since it was set up and opened.
    ASSERT_TRUE(MakeAndOpen(b, "Closed"));
    Dial::CloseDialog(&b.dialog);
    defineCalls = 0;
    defining = &b.dialog;
    // Closing takes the items away from the record, so it must go through NewDialog again before
    // it can be opened. The procedures alone cannot bring it back.
    EXPECT_FALSE(Dial::OpenDialog(b.dialog, 8, DefineEveryKind, SetUpNumbers, false, true, true,
                                  true, false));
    EXPECT_EQ(defineCalls, 0);
    EXPECT_FALSE(b.dialog.open);
    EXPECT_EQ(Dial::EmptyDialog.next, nullptr);
}

TEST_F(Dialogs, AWindowThatCannotBeMadeLeavesTheDialogClosedAndDefined) {
    ASSERT_TRUE(Make(a, "NoWindow"));
    std::strcpy(a.At(0).text, ""); // a window needs a title
    // Remembered to show that a failed opening does not take the foreground from another window.
    const HWND front = GetForegroundWindow();
    EXPECT_FALSE(Open(a));
    EXPECT_FALSE(a.dialog.open);
    EXPECT_TRUE(a.dialog.closed);
    EXPECT_EQ(a.dialog.port, nullptr);
    // The items and their buffer outlive the failure, unlike after CloseDialog, which releases
    // both. The buffer is found under the dialog's name followed by DialBuffer.
    EXPECT_EQ(a.At(ButtonItem).kind, ButtonItem);
    EXPECT_NE(Buffer::Find("NoWindowDialBuffer"), nullptr);
    EXPECT_EQ(Dial::EmptyDialog.next, nullptr);
    EXPECT_EQ(GetForegroundWindow(), front);
}

// --- The open-dialog list and ID characters ---------------------------------------------------

TEST_F(Dialogs, OpenDialogsAreListedNewestFirstWithTheirIdCharacters) {
    Application::ScreenFactor = 1.2;
    ASSERT_TRUE(MakeAndOpen(a, "A"));
    ASSERT_TRUE(MakeAndOpen(b, "B"));
    ASSERT_TRUE(MakeAndOpen(c, "C"));
    const struct {
        Probe* p;
        char id;
    } ids[] = {{&a, 'a'}, {&b, 'B'}, {&c, 'A'}}; // c takes a's letter in the other case
    for (const auto& i : ids) {
        Dial::SetDialogProcs(i.p->dialog, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, nullptr, i.id);
    }
    DialogRecord* order[] = {&c.dialog, &b.dialog, &a.dialog};
    // The walk starts from the head so that the newest dialog's previous link is checked as well;
    // it must point to EmptyDialog and not be null.
    DialogRecord* prev = &Dial::EmptyDialog;
    DialogRecord* d = Dial::EmptyDialog.next;
    for (DialogRecord* want : order) {
        // Fatal on a mismatch, because d may be null and is dereferenced right after.
        ASSERT_EQ(d, want);
        EXPECT_EQ(d->previous, prev);
        EXPECT_EQ(DialSupport::DialogOfWindow(d->window), d);
        // Eight bytes are compared: the four letters, the three written zeros and the zero that
        // ends the literal.
        EXPECT_EQ(std::memcmp(d->tag, "DIAL\0\0\0", 8), 0);
        prev = d;
        d = d->next;
    }
    EXPECT_EQ(d, nullptr);
    // Both keep the taken letter.
    EXPECT_EQ(a.dialog.idChar, 'a');
    EXPECT_EQ(c.dialog.idChar, 'A');
    EXPECT_EQ(Dial::Engine.dialog, &c.dialog);

    // Closing the head makes the next one the head and the current dialog; closing inside
    // the list links its neighbours.
    Dial::CloseDialog(&c.dialog);
    EXPECT_EQ(Dial::EmptyDialog.next, &b.dialog);
    EXPECT_EQ(b.dialog.previous, &Dial::EmptyDialog);
    EXPECT_EQ(Dial::Engine.dialog, &b.dialog);
    // Re-opened dialogs go to the head again, so the order is c, b, a and closing b is a removal
    // from the middle.
    ASSERT_TRUE(MakeAndOpen(c, "C"));
    Dial::CloseDialog(&b.dialog);
    EXPECT_EQ(c.dialog.next, &a.dialog);
    EXPECT_EQ(a.dialog.previous, &c.dialog);
}

TEST_F(Dialogs, AWindowWhoseOwnerIsNotItsDialogIsNoDialogWindow) {
    ASSERT_TRUE(MakeAndOpen(a, "Owner"));
    ASSERT_TRUE(MakeAndOpen(b, "Other"));
    EXPECT_EQ(DialSupport::DialogOfWindow(nullptr), nullptr);
    // The owner value holds the address of the dialog record, and the lookup accepts it only if
    // that record names the same window. Here the window of b points to a, whose window is another
    // one, so the answer is null.
    Host::SetWindowOwnerValue(b.dialog.window, reinterpret_cast<std::uintptr_t>(&a.dialog));
    EXPECT_EQ(DialSupport::DialogOfWindow(b.dialog.window), nullptr);
    // Put back so that b is whole again when TearDown closes it.
    Host::SetWindowOwnerValue(b.dialog.window, reinterpret_cast<std::uintptr_t>(&b.dialog));
    EXPECT_EQ(DialSupport::DialogOfWindow(b.dialog.window), &b.dialog);
}

// --- Show, hide, iconise, restore -------------------------------------------------------------

TEST_F(Dialogs, ShowHideIconiseAndRestore) {
    Application::ScreenFactor = 1.2;
    ASSERT_TRUE(MakeAndOpen(a, "Shown"));
    const Host::Rect placed = ClientInFrame(a.Hwnd());
    struct Step {
        const char* name;
        // Takes functions that return nothing. SelectDialog returns a result, so the table wraps
        // it in lambdas.
        void (*op)(DialogRecord*);
        bool shown, frameShown, iconised, visible, iconic;
    };
    // The rows are one sequence, each starting from the state the row before it left, so they
    // cannot be reordered freely. While iconised, shown stays true and frameShown turns false, and
    // Windows still reports a minimised window as visible.
    const Step steps[] = {
        {"hide", Dial::HideDialog, false, false, false, false, false},
        {"show", Dial::ShowDialog, true, true, false, true, false},
        {"iconise", Dial::IconiseDialog, true, false, true, true, true},
        {"restore", Dial::RestoreIconised, true, true, false, true, false},
        {"hide", Dial::HideDialog, false, false, false, false, false},
        {"select", [](DialogRecord* d) { Dial::SelectDialog(d); }, true, true, false, true, false},
        {"iconise", Dial::IconiseDialog, true, false, true, true, true},
        {"select restores", [](DialogRecord* d) { Dial::SelectDialog(d); }, true, true, false, true,
         false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.op(&a.dialog);
        // Lets the window messages caused by the step arrive before the flags and the window are
        // compared.
        TestSupport::PumpUntilIdle();
        EXPECT_EQ(a.dialog.shown, s.shown);
        EXPECT_EQ(a.dialog.frameShown, s.frameShown);
        EXPECT_EQ(a.dialog.iconised, s.iconised);
        EXPECT_EQ(IsWindowVisible(a.Hwnd()) != FALSE, s.visible);
        EXPECT_EQ(IsIconic(a.Hwnd()) != FALSE, s.iconic);
        // A minimised window does not have its placed client area. In the other states, hidden
        // included, the window must be exactly where it was opened.
        if (!s.iconic) {
            const Host::Rect now = ClientInFrame(a.Hwnd());
            EXPECT_EQ(now.left, placed.left);
            EXPECT_EQ(now.top, placed.top);
            EXPECT_EQ(now.right, placed.right);
            EXPECT_EQ(now.bottom, placed.bottom);
        }
    }
    EXPECT_TRUE(a.dialog.front);
    EXPECT_FALSE(a.dialog.closed);
}

TEST_F(Dialogs, ShowingAClosedDialogOnlyClearsItsFlags) {
    InitDialogRecord(a.dialog);
    // The flags are set by hand on a record that was never opened, so there is something for
    // ShowDialog to clear.
    a.dialog.shown = true;
    a.dialog.frameShown = true;
    Dial::ShowDialog(&a.dialog);
    EXPECT_FALSE(a.dialog.shown);
    EXPECT_FALSE(a.dialog.frameShown);
    // Selecting a closed dialog reports success although nothing is shown, while a null dialog
    // gives false.
    EXPECT_TRUE(Dial::SelectDialog(&a.dialog));
    EXPECT_FALSE(a.dialog.shown);
    EXPECT_FALSE(Dial::SelectDialog(nullptr));
}

TEST_F(Dialogs, AModalDialogInFrontKeepsTheFront) {
    ASSERT_TRUE(MakeAndOpen(a, "Plain"));
    ASSERT_TRUE(Make(b, "Modal"));
    defining = &b.dialog;
    ASSERT_TRUE(
        Dial::OpenDialog(b.dialog, 8, DefineEveryKind, nullptr, false, true, true, true, true));
    TestSupport::PumpUntilIdle();
    ASSERT_TRUE(Dial::ModalInFront());
    // The call succeeds even though a does not reach the front: it is placed just below the modal
    // dialog instead.
    EXPECT_TRUE(Dial::SelectDialog(&a.dialog));
    TestSupport::PumpUntilIdle();
    DialogRecord* front = nullptr;
    EXPECT_TRUE(Dial::FrontDialog(front));
    EXPECT_EQ(front, &b.dialog);
    // GW_HWNDNEXT gives the window next below in the z-order.
    EXPECT_EQ(GetWindow(b.Hwnd(), GW_HWNDNEXT), a.Hwnd()); // directly behind
    EXPECT_TRUE(a.dialog.shown);
}

// --- Closing ----------------------------------------------------------------------------------

int deactivations = 0;
void CountDeactivate() {
    ++deactivations;
}

TEST_F(Dialogs, ClosingReleasesItemsBufferAndWindow) {
    ASSERT_TRUE(MakeAndOpen(a, "Gone dialog"));
    ASSERT_NE(Buffer::Find("Gone_dialogDialBuffer"), nullptr);
    Dial::SetDialogProcs(a.dialog, nullptr, nullptr, nullptr, CountDeactivate, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, nullptr, 'g');
    // Set by hand so that closing has an active dialog to deactivate, whatever the desktop did
    // with the window's activation.
    a.dialog.activated = true;
    deactivations = 0;
    const HWND hwnd = a.Hwnd();
    Host::MenuRecord* list = a.At(TrueFalseItem).tail.list.menu;
    ASSERT_NE(list, nullptr);

    Dial::CloseDialog(&a.dialog);
    EXPECT_EQ(deactivations, 1);
    EXPECT_EQ(Buffer::Find("Gone_dialogDialBuffer"), nullptr);
    // Closing also clears the caller's array, so no pointer to a released item is left in it. Slot
    // 0 is included.
    for (DialogItem* item : a.items) {
        EXPECT_EQ(item, nullptr);
    }
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_FALSE(a.dialog.open);
    EXPECT_TRUE(a.dialog.closed);
    EXPECT_EQ(a.dialog.tag[0], '\0');
    EXPECT_EQ(a.dialog.items, nullptr);
    EXPECT_EQ(a.dialog.itemBuffer, nullptr);
    EXPECT_EQ(a.dialog.Deactivate, NoSlot);
    EXPECT_EQ(a.dialog.idChar, '\0');
    EXPECT_EQ(Dial::EmptyDialog.next, nullptr);
    // With no dialog left, the current dialog is the list head and not null.
    EXPECT_EQ(Dial::Engine.dialog, &Dial::EmptyDialog);
    // A second close does nothing; the record can be set up again.
    Dial::CloseDialog(&a.dialog);
    EXPECT_EQ(deactivations, 1);
    EXPECT_TRUE(MakeAndOpen(a, "Gone dialog"));
}

TEST_F(Dialogs, WalkingTheOpenDialogsClosesThemAll) {
    ASSERT_TRUE(MakeAndOpen(a, "W1"));
    ASSERT_TRUE(MakeAndOpen(b, "W2"));
    ASSERT_TRUE(MakeAndOpen(c, "W3"));
    ASSERT_EQ(Dial::Engine.dialog, &c.dialog);
    // The callback unlinks the very dialog it is given, so the walk cannot depend on that record's
    // links after the call.
    DialSupport::ForEachDialog(Dial::CloseDialog);
    EXPECT_EQ(Dial::EmptyDialog.next, nullptr);
    // Each was closed inside its bracket: no closed record is left current.
    EXPECT_EQ(Dial::Engine.dialog, &Dial::EmptyDialog);
    EXPECT_FALSE(a.dialog.open);
    EXPECT_FALSE(b.dialog.open);
    EXPECT_FALSE(c.dialog.open);
    EXPECT_EQ(Buffer::Find("W2DialBuffer"), nullptr);
}

bool refuseClose = false;
int hits = 0;
// Starts at a number that is no item, so the 0 expected later must have been written by a hit.
std::int16_t lastHit = -9;
bool CanClose(std::int16_t) {
    return !refuseClose;
}
void RecordHit(DialogRecord*, std::int16_t item) {
    ++hits;
    lastHit = item;
}

TEST_F(Dialogs, CloseRequestsAskCanClose) {
    ASSERT_TRUE(MakeAndOpen(a, "Ask"));
    Dial::SetDialogProcs(a.dialog, nullptr, nullptr, nullptr, CountDeactivate, nullptr, nullptr,
                         nullptr, nullptr, CanClose, nullptr, nullptr, '\0');
    // ItemHit is one global procedure shared by all dialogs, so it is saved here and put back at
    // the end of the test.
    Dial::ItemHitProc savedHit = Dial::ItemHit;
    Dial::ItemHit = RecordHit;
    for (bool refuse : {true, false}) {
        SCOPED_TRACE(refuse);
        refuseClose = refuse;
        hits = 0;
        deactivations = 0;
        // Both flags are set afresh in each pass, because an accepted request clears them.
        a.dialog.activated = true;
        a.dialog.front = true;
        // An accepted request deactivates the dialog and reports a hit on item 0, but leaves the
        // window open. A refused one changes neither the flags nor the counts.
        EXPECT_EQ(Dial::CloseRequest(&a.dialog), !refuse);
        EXPECT_TRUE(a.dialog.open); // the window stays either way
        EXPECT_EQ(a.dialog.activated, refuse);
        EXPECT_EQ(a.dialog.front, refuse);
        EXPECT_EQ(hits, refuse ? 0 : 1);
        EXPECT_EQ(deactivations, refuse ? 0 : 1);
    }
    EXPECT_EQ(lastHit, 0);
    Dial::ItemHit = savedHit;
}

// --- The dialog bracket -----------------------------------------------------------------------

bool queryAnswer = true;
DialogRecord* queried = nullptr;
bool Query(std::int16_t) {
    // Notes which dialog is current at the moment of asking, which shows that the question was put
    // inside that dialog's bracket.
    queried = Dial::Engine.dialog;
    return queryAnswer;
}

TEST_F(Dialogs, TheBracketMakesTheDialogCurrentAndPutsTheEngineBack) {
    ASSERT_TRUE(MakeAndOpen(a, "Outer"));
    ASSERT_TRUE(MakeAndOpen(b, "Inner"));
    // Distinct values in the engine make it visible if LeaveDialog fails to put one of the checked
    // fields back.
    Dial::Engine = {&a.dialog, 4, 2, 'x', 1, 3};
    Dial::OpenListItem = 7;
    DialSupport::SavedState save;
    ASSERT_TRUE(DialSupport::EnterDialog(save, &b.dialog));
    EXPECT_EQ(Dial::Engine.dialog, &b.dialog);
    // Stands for the work done inside a bracket, which may change the engine and the open list
    // item freely.
    Dial::Engine.item = 9;
    Dial::Engine.eventState = 0;
    Dial::OpenListItem = 0;
    DialSupport::LeaveDialog(save);
    EXPECT_EQ(Dial::Engine.dialog, &a.dialog);
    EXPECT_EQ(Dial::Engine.item, 4);
    EXPECT_EQ(Dial::Engine.keyChar, 'x');
    EXPECT_EQ(Dial::Engine.eventState, 3);
    EXPECT_EQ(Dial::OpenListItem, 7);

    // A closed dialog is not entered and changes nothing.
    InitDialogRecord(c.dialog);
    // Entering reports false for a closed or null dialog, and a caller that gets false has no
    // bracket to leave.
    EXPECT_FALSE(DialSupport::EnterDialog(save, &c.dialog));
    EXPECT_FALSE(DialSupport::EnterDialog(save, nullptr));
    EXPECT_EQ(Dial::Engine.dialog, &a.dialog);

    // Every open dialog is asked inside its bracket; the first refusal stops the walk.
    Dial::SetDialogProcs(b.dialog, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, Query, nullptr, '\0');
    queryAnswer = false;
    // The sense is reversed here: Query answering false means that the dialog refuses, so the
    // result is true. The current dialog is a again afterwards, though b was asked.
    EXPECT_TRUE(Dial::AnyDialogRefuses(1));
    EXPECT_EQ(queried, &b.dialog);
    queryAnswer = true;
    EXPECT_FALSE(Dial::AnyDialogRefuses(1));
    EXPECT_EQ(Dial::Engine.dialog, &a.dialog);
}

bool allowAction = true;
bool ItemAction(std::int16_t) {
    return allowAction;
}

TEST_F(Dialogs, ItemActionsRunOnlyWhenTheDialogAllowsThem) {
    ASSERT_TRUE(MakeAndOpen(a, "Actions"));
    Dial::SetDialogProcs(a.dialog, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, ItemAction, '\0');
    for (bool allow : {true, false}) {
        allowAction = allow;
        actions = 0;
        // No dialog is passed. The action is put to the current one, which is a because it was
        // opened last.
        DialSupport::DoItemAction(ButtonItem, CountAction);
        EXPECT_EQ(actions, allow ? 1 : 0);
    }
    Dial::CloseDialog(&a.dialog);
    actions = 0;
    // Allowed again, so that the missing dialog is the only thing that can keep the action from
    // running.
    allowAction = true;
    DialSupport::DoItemAction(ButtonItem, CountAction); // no current dialog
    EXPECT_EQ(actions, 0);
}

} // namespace

namespace {

TEST_F(Dialogs, VisibilityOfPointsAndItems) {
    Application::ScreenFactor = 1.0;
    ASSERT_TRUE(MakeAndOpen(a, "Seen"));
    TestSupport::PumpUntilIdle();
    const Host::Rect client = ClientInFrame(a.Hwnd());
    struct Case {
        Host::Point global;
        bool inside;
    };
    // At factor 1 the client area is 40, 150, 240, 300, so the points are 45,155 and 238,298
    // inside, 35,155 to the left and 45,330 below.
    const Case points[] = {
        {{client.left + 5, client.top + 5}, true},
        {{client.right - 2, client.bottom - 2}, true},
        {{client.left - 5, client.top + 5}, false},
        {{client.left + 5, client.bottom + 30}, false},
    };
    for (const Case& p : points) {
        SCOPED_TRACE(testing::Message() << p.global.x << "," << p.global.y);
        Host::Point local = {-1, -1};
        EXPECT_EQ(Dial::IsPointInDialog(&a.dialog, p.global, local), p.inside);
        // The local point is filled in for points outside too: 5 pixels left of the client area
        // gives x -5.
        EXPECT_EQ(local.x, p.global.x - client.left);
        EXPECT_EQ(local.y, p.global.y - client.top);
    }
    EXPECT_TRUE(Dial::IsItemVisible(&a.dialog, 0));
    EXPECT_TRUE(Dial::IsItemVisible(&a.dialog, ButtonItem));
    EXPECT_FALSE(Dial::IsItemVisible(&a.dialog, N)); // put out of use at set-up
    // Moving the button to a group that is not on show is enough to make it invisible, though the
    // item itself stays in use.
    SetItemGroup(a.dialog, 3, ButtonItem, ButtonItem);
    EXPECT_FALSE(Dial::IsItemVisible(&a.dialog, ButtonItem));
    Dial::HideDialog(&a.dialog);
    Host::Point local;
    EXPECT_FALSE(Dial::IsPointInDialog(&a.dialog, {client.left + 5, client.top + 5}, local));
    // Once the dialog is hidden even item 0 counts as invisible, and a point that was inside
    // before no longer is.
    EXPECT_FALSE(Dial::IsItemVisible(&a.dialog, 0));
}

} // namespace

namespace {

std::string TitleOf(HWND hwnd) {
    // Starts empty, so a window without a title gives an empty string. Titles of 256 characters or
    // more are cut off.
    char text[256] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

TEST_F(Dialogs, TheTitleShowsTheNameWhileIconised) {
    ASSERT_TRUE(Make(a, "Short name"));
    // Make uses one text for name and title. The title is changed before opening so that the two
    // differ when the window is created.
    std::strcpy(a.At(0).text, "Long title");
    ASSERT_TRUE(Open(a));
    EXPECT_EQ(TitleOf(a.Hwnd()), "Long title");
    Dial::IconiseDialog(&a.dialog);
    EXPECT_EQ(TitleOf(a.Hwnd()), "Short name");
    Dial::RestoreIconised(&a.dialog);
    EXPECT_EQ(TitleOf(a.Hwnd()), "Long title");
}

TEST_F(Dialogs, PlacingMovesTheWindowToTheStoredBounds) {
    Application::ScreenFactor = 1.0;
    ASSERT_TRUE(MakeAndOpen(a, "Placed"));
    a.dialog.bounds.left = 60;
    a.dialog.bounds.top = 120;
    a.dialog.bounds.right = 320;
    a.dialog.bounds.bottom = 260;
    Dial::PlaceDialog(&a.dialog);
    TestSupport::PumpUntilIdle();
    const Host::Rect client = ClientInFrame(a.Hwnd());
    EXPECT_EQ(client.left, 60);
    EXPECT_EQ(client.top, 120);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 260);
    // The content rectangle follows the new size in the window's own pixels: 320 - 60 = 260 wide
    // and 260 - 120 = 140 high.
    ExpectRect(a.At(0).rect, 0, 0, 260, 140);
    // Only the flag is set, without IconiseDialog. PlaceDialog must bring the window into line
    // with it and minimise it.
    a.dialog.iconised = true;
    Dial::PlaceDialog(&a.dialog);
    TestSupport::PumpUntilIdle();
    EXPECT_TRUE(IsIconic(a.Hwnd()));
}

} // namespace
