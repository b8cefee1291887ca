// Dialog and item records and the definition of items: new dialogs and their item buffer,
// items by kind, values normalised by type, numbers, keys, lists, groups and bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialDraw.h"
#include "dialogs/DialEdit.h"
#include "host/HostEvents.h"
#include "runtime/Buffer.h"
#include "tests/runtime/GuardedArray.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Application.h"

namespace {

using namespace DialDef;

// Items are numbered 0 to N, with item 0 as the template for the others, so a pointer array needs
// N + 1 slots for a full dialog. The fixture's array has N + 2, which leaves slot 7 free for the
// sentinel.
constexpr std::int32_t N = 6;

// A dialog of N items with one spare pointer past the items, aimed at a sentinel record that
// no definition procedure may touch.
class Definition : public testing::Test {
  protected:
    // The buffer system has to be up first, because NewDialog registers the item block there by
    // name. The record is initialised here too, so a test may call NewDialog on it directly
    // instead of going through Make.
    void SetUp() override {
        Buffer::Init();
        InitDialogRecord(dialog);
    }
    // Runs after refused definitions as well, where items and itemBuffer may still be null, hence
    // both tests. The menus go first: their handles are read out of the item records, and those
    // must still exist when the loop reaches them. The buffer has to go because a name left behind
    // would make the next NewDialog with that name fail.
    void TearDown() override {
        for (std::int32_t k = 1; k <= dialog.itemCount && dialog.items != nullptr; k++) {
            Host::DisposeMenu(dialog.items[k]->tail.list.menu);
        }
        if (dialog.itemBuffer != nullptr) {
            Buffer::Delete(dialog.itemBuffer);
        }
    }
    // Defines the dialog with left 10, bottom 100, width 200 and height 40, so its bounds are 10,
    // 60, 210, 100. ItemArray is given N as its highest index, which keeps slot N + 1 outside what
    // NewDialog may fill. A caller may ask for fewer items than N, and the later pointers then lie
    // beyond the dialog though still inside the array.
    bool Make(ConstCharArray name = "Probe", std::int32_t n = N) {
        bool made = NewDialog(dialog, ItemArray(items, N), false, true, "Probe title", name, 22, 12,
                              n, 10, 100, 200, 40, 3);
        // The sentinel is filled and hooked in on each call, after NewDialog has set the pointers.
        // A procedure that trusts an item number of N + 1 then follows a valid pointer and leaves
        // a visible trace instead of crashing.
        std::memset(&sentinel, 0x5A, sizeof sentinel);
        items[N + 1] = &sentinel;
        return made;
    }
    // Builds a second record with the same byte pattern and compares all bytes, so a change to any
    // field shows up, not only to those a test thinks of. The result means something only after
    // Make, which fills the sentinel.
    bool SentinelIntact() const {
        DialogItem clean;
        std::memset(&clean, 0x5A, sizeof clean);
        return std::memcmp(&clean, &sentinel, sizeof clean) == 0;
    }
    DialogItem& At(std::int32_t k) { return *items[k]; }
    // Places the item by its bottom edge: left 20, bottom 80, width 100, height h. With the
    // default height of 20 the rectangle is 20, 60, 120, 80. Several tests count on the bottom
    // staying at 80 while h varies.
    void Define(std::int32_t k, std::uint8_t kind, std::int32_t h = 20) {
        DefineItem(dialog, k, kind, "item", true, "Label", 20, 80, 100, h);
    }

    DialogRecord dialog = {};
    // Zeroed, so that slots which NewDialog has not filled are null. Slot N + 1 belongs to the
    // sentinel once Make has run.
    DialogItem* items[N + 2] = {};
    DialogItem sentinel;
};

// --- Dialog records and their item buffer ------------------------------------------------

TEST_F(Definition, NewDialogSetsUpTheRecordAndItemsAsCopiesOfTheTemplate) {
    ASSERT_TRUE(Make());
    EXPECT_EQ(dialog.itemCount, N);
    EXPECT_EQ(dialog.version, 3);
    EXPECT_FALSE(dialog.configurable);
    EXPECT_TRUE(dialog.storable);
    EXPECT_TRUE(dialog.closed);
    EXPECT_TRUE(dialog.keysOn);
    EXPECT_FALSE(dialog.open);
    EXPECT_EQ(dialog.items, items);
    EXPECT_EQ(Buffer::Find("ProbeDialBuffer"), dialog.itemBuffer);
    EXPECT_EQ(Buffer::GetKind(dialog.itemBuffer), Buffer::Block);
    EXPECT_EQ(std::string(dialog.name), "Probe");
    EXPECT_EQ(std::string(At(0).text), "Probe title");
    EXPECT_EQ(dialog.bounds.left, 10);
    EXPECT_EQ(dialog.bounds.top, 60);
    // Left 10 plus width 200. The vertical position given is the bottom edge, so top is 100 - 40 =
    // 60.
    EXPECT_EQ(dialog.bounds.right, 210);
    EXPECT_EQ(dialog.bounds.bottom, 100);
    for (std::int32_t k = 1; k <= N; k++) {
        // The records lie next to each other in one block, and the pointer array is only a way
        // into it. Deleting the one buffer therefore gives back all the items.
        EXPECT_EQ(items[k], items[0] + k) << k;
        // Copied before the title was set.
        EXPECT_EQ(std::string(At(k).text), "") << k;
        // Each value is the item's own: a copy of the template's pointer would make every
        // item write into item 0.
        EXPECT_EQ(At(k).value, static_cast<void*>(At(k).inlineValue)) << k;
        EXPECT_EQ(At(k).font, 22) << k;
        EXPECT_FALSE(At(k).visible) << k;
    }
}

// Item 0 is what later definitions start from, so a change to any of these defaults reaches every
// item defined afterwards. The line height of 15 comes from size 12, as 12 * 1.3 = 15.6 with the
// fraction dropped.
TEST_F(Definition, TemplateItemTakesTheDefaults) {
    ASSERT_TRUE(Make());
    const DialogItem& item = At(0);
    EXPECT_EQ(item.kind, NotKnownItem);
    EXPECT_TRUE(item.enabled);
    EXPECT_TRUE(item.active);
    EXPECT_TRUE(item.frontOnly);
    EXPECT_EQ(item.format, FixedFormat);
    EXPECT_EQ(item.length, 3);
    EXPECT_EQ(item.digits, 1);
    EXPECT_EQ(item.size, 12);
    EXPECT_EQ(item.lineHeight, 15);
    EXPECT_EQ(item.scale, 1.0);
    EXPECT_EQ(item.value, static_cast<const void*>(item.inlineValue));
    EXPECT_EQ(item.Tracking, Dial::IdleProc);
    EXPECT_EQ(item.color.red, Graf::White.red);
    EXPECT_EQ(item.color.blue, Graf::White.blue);
}

// With bottom 100 and height -40 the top would come out as 100 + 40 = 140, below the bottom. The
// two are exchanged, so the stored rectangle keeps top <= bottom.
TEST_F(Definition, ReversedHeightExchangesTopAndBottom) {
    ASSERT_TRUE(NewDialog(dialog, ItemArray(items, N), false, false, "T", "Probe", 0, 12, 2, 0, 100,
                          50, -40, 0));
    EXPECT_EQ(dialog.bounds.top, 100);
    EXPECT_EQ(dialog.bounds.bottom, 140);
}

TEST_F(Definition, EmptyNameTakesTheTitle) {
    ASSERT_TRUE(NewDialog(dialog, ItemArray(items, N), false, false, "Settings", "", 0, 12, 1, 0,
                          100, 50, 40, 0));
    EXPECT_EQ(std::string(dialog.name), "Settings");
    // The title stands in for the dialog's name only. The buffer name is still built from the name
    // argument, so nothing precedes the fixed ending.
    EXPECT_NE(Buffer::Find("DialBuffer"), nullptr);
}

// The second name has 23 characters and the ending DialBuffer has 10, which makes 33. The result
// is cut to 31, so it is the ending that loses letters and not the dialog's name.
TEST_F(Definition, BufferNameReplacesSlashesAndBlanksAndIsCut) {
    struct Case {
        const char* name;
        const char* buffer;
    };
    const Case cases[] = {
        {"a/b c", "a_b_cDialBuffer"},
        {"A very long dialog name", "A_very_long_dialog_nameDialBuff"},
    };
    for (const Case& c : cases) {
        DialogRecord d = {};
        InitDialogRecord(d);
        DialogItem* pointers[3] = {};
        ASSERT_TRUE(
            NewDialog(d, pointers, false, false, "T",
                      ConstCharArray(c.name, static_cast<std::int32_t>(std::strlen(c.name))), 0, 12,
                      2, 0, 100, 50, 40, 0))
            << c.name;
        char name[Buffer::NameLength + 1] = {};
        Buffer::GetName(d.itemBuffer, name);
        EXPECT_EQ(std::string(name), c.buffer) << c.name;
        // TearDown knows only the fixture's own dialog, so the buffers made in this loop must be
        // deleted here.
        Buffer::Delete(d.itemBuffer);
    }
}

// The first dialog holds the buffer xDialBuffer, and the second asks for the same name through its
// own record. The refusal must leave that second record without items, since it would otherwise
// point into a block it does not own.
TEST_F(Definition, NewDialogRefusesAnExistingBufferWithAnAlert) {
    ASSERT_TRUE(Make("x"));
    DialogRecord second = {};
    InitDialogRecord(second);
    DialogItem* pointers[3] = {};
    // The answerer has to exist before the call that raises the alert. The alert is modal, so
    // NewDialog does not return until it has been answered.
    TestSupport::ModalAnswerer answerer("OK");
    EXPECT_FALSE(NewDialog(second, pointers, false, false, "T", "x", 0, 12, 2, 0, 100, 50, 40, 0));
    ASSERT_TRUE(answerer.Answered());
    EXPECT_NE(answerer.Text().find("Dialog buffer \"xDialBuffer\" already exists!"),
              std::string::npos)
        << answerer.Text();
    EXPECT_EQ(second.items, nullptr);
}

// The open flag alone is enough for the refusal; no window is needed. The check comes before the
// buffer is made, so no BusyDialBuffer is left behind, and TearDown finds a record that still has
// no items.
TEST_F(Definition, NewDialogRefusesAnOpenDialogWithAnAlert) {
    dialog.open = true;
    TestSupport::ModalAnswerer answerer("OK");
    EXPECT_FALSE(NewDialog(dialog, ItemArray(items, N), false, false, "T", "Busy", 0, 12, 2, 0, 100,
                           50, 40, 0));
    ASSERT_TRUE(answerer.Answered());
    EXPECT_NE(answerer.Text().find("Cannot initialize \"Busy\": already open!"), std::string::npos)
        << answerer.Text();
    EXPECT_EQ(Buffer::Find("BusyDialBuffer"), nullptr);
}

// Three pointers hold items 0 to 2, so 2 is the largest count that fits and 3 is the first to be
// refused. The last slot must still hold the marker afterwards, which shows that the count is
// checked before that pointer is stored. The marker is only compared as an address.
TEST_F(Definition, NewDialogRefusesAnItemArrayTooSmallOrANegativeCount) {
    DialogItem* pointers[3] = {};
    DialogItem* marker = &sentinel;
    const std::int32_t counts[] = {3, 7, -1};
    for (std::int32_t n : counts) {
        pointers[0] = pointers[1] = pointers[2] = marker;
        EXPECT_FALSE(
            NewDialog(dialog, pointers, false, false, "T", "Small", 0, 12, n, 0, 100, 50, 40, 0))
            << n;
        EXPECT_EQ(Buffer::Find("SmallDialBuffer"), nullptr) << n;
        EXPECT_EQ(pointers[2], marker) << n;
    }
}

TEST(DialogRecords, InitialisedRecordHasTheDefaultSlots) {
    DialogRecord d = {};
    // The record is filled with ones first, so that each default checked below must have been
    // written by InitDialogRecord and is not just left over from the zeroed declaration.
    std::memset(&d, 0xFF, sizeof d);
    InitDialogRecord(d);
    KeyCode code = 5;
    char ch = 'a';
    ModifierSet mods = 2;
    // The event slots are called without a test for null, so they must hold callable procedures
    // from the start. The default ones pass the key code, character and modifiers through
    // unchanged, which is why the values are compared after all three calls.
    d.BeforeEvent(code, ch, mods);
    d.UnhandledEvent(code, ch, mods);
    d.AfterEvent(code, ch, mods);
    EXPECT_EQ(code, 5);
    EXPECT_EQ(ch, 'a');
    EXPECT_EQ(mods, 2);
    // The default filter answers false while the other three answer true, so a dialog that
    // installs nothing may close and its queries and item actions go through.
    EXPECT_FALSE(d.ItemFilter(3));
    EXPECT_TRUE(d.CanClose(0));
    EXPECT_TRUE(d.Query(0));
    EXPECT_TRUE(d.ItemAction(1));
    EXPECT_TRUE(d.closed);
    EXPECT_TRUE(d.keysOn);
    EXPECT_FALSE(d.open);
    EXPECT_FALSE(d.redrawPending);
    EXPECT_EQ(d.items, nullptr);
    EXPECT_EQ(d.name[0], '\0');
    EXPECT_EQ(std::memcmp(d.tag, "\0\0\0\0\0\0\0\0", 8), 0);
}

// 12 * 13 / 10 is 15.6 and gives 15; 9 gives 11.7 and so 11. Rounding to the nearest would give 16
// and 12 and change the line spacing of these dialogs.
TEST(DialogRecords, LineHeightIsThirteenTenthsRoundedDown) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {{12, 15}, {9, 11}, {10, 13}, {0, 0}};
    for (auto [size, height] : cases) {
        EXPECT_EQ(LineHeight(size), height) << size;
    }
}

// --- Items by kind ------------------------------------------------------------------------

TEST_F(Definition, DefineItemSetsTheFieldsOfEachKind) {
    // The expected fields for each kind. TrueFalseItem and HighLowItem bring their own length and
    // digits, 6 with 5 and 5 with 4, ListItem takes a length of 79, and the other rows keep the
    // template's 3 and 1.
    struct Case {
        std::uint8_t kind;
        bool enabled;
        std::uint8_t alignment;
        std::int16_t length;
        std::int16_t digits;
    };
    const Case cases[] = {
        {ButtonItem, true, 1, 3, 1},      {SwitchItem, true, 1, 3, 1},
        {RadioButtonItem, true, 0, 3, 1}, {CheckBoxItem, true, 0, 3, 1},
        {MultiCheckItem, true, 0, 3, 1},  {TextItem, false, 0, 3, 1},
        {FramedTextItem, false, 0, 3, 1}, {FramedNumberItem, false, 0, 3, 1},
        {FramedBoolItem, false, 1, 3, 1}, {DragItem, true, 0, 3, 1},
        {TrueFalseItem, true, 1, 6, 5},   {HighLowItem, true, 1, 5, 4},
        {Drag2Item, true, 1, 3, 1},       {EditTextItem, true, 0, 3, 1},
        {ListItem, true, 1, 79, 1},       {ArrayItem, true, 0, 3, 1},
        {OffscreenItem, false, 0, 3, 1},  {GraphicsWindowItem, false, 0, 3, 1},
        {UserItem, true, 0, 3, 1},        {PaneItem, true, 1, 3, 1},
    };
    ASSERT_TRUE(Make());
    for (const Case& c : cases) {
        // The same item is redefined for each row, so nothing may remain from the kind before.
        // Drag2Item follows HighLowItem in the table and must be back at length 3 and digits 1,
        // and ArrayItem must lose the 79 of the list.
        DefineItem(dialog, 1, c.kind, "name", true, "text", 20, 80, 100, 20);
        const DialogItem& item = At(1);
        EXPECT_EQ(item.kind, c.kind);
        EXPECT_TRUE(item.visible) << int{c.kind};
        EXPECT_TRUE(item.macroItem) << int{c.kind};
        EXPECT_EQ(item.enabled, c.enabled) << int{c.kind};
        EXPECT_EQ(item.alignment, c.alignment) << int{c.kind};
        EXPECT_EQ(item.length, c.length) << int{c.kind};
        EXPECT_EQ(item.digits, c.digits) << int{c.kind};
        EXPECT_EQ(item.rect.left, 20) << int{c.kind};
        EXPECT_EQ(item.rect.top, 60) << int{c.kind};
        EXPECT_EQ(item.rect.right, 120) << int{c.kind};
        EXPECT_EQ(item.rect.bottom, 80) << int{c.kind};
        EXPECT_EQ(std::string(item.name), "name") << int{c.kind};
        EXPECT_EQ(std::string(item.text), "text") << int{c.kind};
    }
    EXPECT_TRUE(SentinelIntact());
}

TEST_F(Definition, KindSpecificTails) {
    ASSERT_TRUE(Make());
    Define(1, SwitchItem);
    // The complement is worked out in int after promotion, so it must be cast back to 16 bits
    // before it can equal the stored colour.
    EXPECT_EQ(At(1).tail.onColor.red, static_cast<std::uint16_t>(~Graf::White.red));
    Define(2, FramedNumberItem);
    EXPECT_EQ(std::string(At(2).tail.prefix), "Label");
    Define(3, DragItem);
    EXPECT_EQ(At(3).tail.drag.pixelsPerStep, 2);
    EXPECT_EQ(At(3).tail.drag.runLimit, 50);
    EXPECT_EQ(At(3).tail.drag.reversal, 0.25);
    Define(4, PaneItem);
    // A new pane has an inner rectangle of no height until SetPaneInner is called. That call takes
    // left, width and height: 5 and 300 give a right edge of 305. The top equals the pane's own
    // bottom, 80, and height 50 puts the inner bottom at 130.
    EXPECT_EQ(At(4).tail.inner.top, At(4).tail.inner.bottom);
    SetPaneInner(dialog, 4, 5, 300, 50);
    EXPECT_EQ(At(4).tail.inner.left, 5);
    EXPECT_EQ(At(4).tail.inner.right, 305);
    EXPECT_EQ(At(4).tail.inner.top, 80);
    EXPECT_EQ(At(4).tail.inner.bottom, 130);
    // Only panes have an inner rectangle.
    SetPaneInner(dialog, 3, 5, 300, 50);
    EXPECT_EQ(At(3).tail.inner.right, 0);
}

// A kind arrives as a plain byte, so a caller can pass a code that has no meaning. Such codes are
// stored as NotKnownItem, and 255, the largest value a byte can hold, is tried as well.
TEST_F(Definition, UnknownKindCodesBecomeNotKnown) {
    ASSERT_TRUE(Make());
    Define(1, 21);
    EXPECT_EQ(At(1).kind, NotKnownItem);
    Define(2, 255);
    EXPECT_EQ(At(2).kind, NotKnownItem);
}

TEST_F(Definition, CheckBoxPitchAndBoxFollowTheHeight) {
    struct Case {
        std::int32_t height;
        std::int16_t pitch;
        std::int32_t boxSize;
    };
    // The pitch moves in steps, not in proportion: 9 up to height 12, 11 for 13 and 14, and 14
    // from 15 on, with the box size stepping at the same heights. The rows sit on both sides of
    // each step.
    const Case cases[] = {{12, 9, 6}, {13, 11, 8}, {14, 11, 8}, {15, 14, 12}, {20, 14, 12}};
    ASSERT_TRUE(Make());
    for (const Case& c : cases) {
        for (std::uint8_t kind : {CheckBoxItem, MultiCheckItem}) {
            Define(1, kind, c.height);
            const auto& box = At(1).tail.box;
            // The item's top is 80 - height and its bottom is 80, so this is the middle line in
            // whole pixels. For height 13 it is (67 + 80) / 2 = 73, and the box of 8 runs from 69
            // to 77. Its left edge, 23, is the item's left of 20 plus the inset of 3.
            std::int32_t mid = (80 - c.height + 80) / 2;
            EXPECT_EQ(box.pitch, c.pitch) << c.height;
            EXPECT_EQ(box.labelOffset, c.pitch + 1) << c.height;
            EXPECT_EQ(box.rect.left, 23) << c.height;
            EXPECT_EQ(box.rect.right - box.rect.left, c.boxSize) << c.height;
            EXPECT_EQ(box.rect.top, mid - c.boxSize / 2) << c.height;
            EXPECT_EQ(box.rect.bottom, mid + c.boxSize / 2) << c.height;
            EXPECT_EQ(At(1).hInset, 3) << c.height;
        }
    }
}

// Whether an item gets light text is decided when it is defined, from the sum of the template's
// three colour parts. A sum of 78000 still counts as dark and 78001 does not. The colour must
// therefore be set before Define, and changing it later does not alter items already there.
TEST_F(Definition, ItemsOnADarkTemplateGetLightText) {
    ASSERT_TRUE(Make());
    At(0).color = {26000, 26000, 26000}; // 78000 in all: dark
    Define(1, TextItem);
    EXPECT_TRUE(At(1).light);
    At(0).color = {26000, 26000, 26001};
    Define(2, TextItem);
    EXPECT_FALSE(At(2).light);
}

TEST_F(Definition, DefineItemExSetsTheLookAndMovesACentredTextOffTheEdge) {
    struct Case {
        std::int32_t hInset, vInset;
        std::uint8_t alignment;
        std::int16_t wantH;
    };
    // In the first row an inset of 0 with alignment 1 is raised to 3. Alignment 0 keeps its 0, the
    // third row with both insets 0 stays as given, and an inset the caller chose, such as 7, is
    // never replaced.
    const Case cases[] = {{0, 5, 1, 3}, {0, 5, 0, 0}, {0, 0, 2, 0}, {7, 5, 2, 7}};
    ASSERT_TRUE(Make());
    for (const Case& c : cases) {
        DefineItemEx(dialog, 1, TextItem, "n", false, "t", 0, 50, 40, 20, c.hInset, c.vInset, 4, 9,
                     1, c.alignment, true, 1, 2, 3);
        EXPECT_EQ(At(1).hInset, c.wantH) << c.hInset << " " << int{c.alignment};
        EXPECT_EQ(At(1).vInset, c.vInset);
        EXPECT_EQ(At(1).alignment, c.alignment);
    }
    // These values are the same in every row, so looking at the item once after the last
    // definition is enough. Size 9 gives the line height 11, from 11.7 rounded down.
    EXPECT_EQ(At(1).font, 4);
    EXPECT_EQ(At(1).size, 9);
    EXPECT_EQ(At(1).lineHeight, 11);
    EXPECT_EQ(At(1).style, 1);
    EXPECT_TRUE(At(1).light);
    EXPECT_EQ(At(1).color.green, 2);
}

TEST_F(Definition, LongNamesAndTextsAreCutTo79Characters) {
    ASSERT_TRUE(Make());
    std::string longText(200, 'x');
    // The length is handed over explicitly, so the procedure sees all 200 characters and has to do
    // the cutting itself.
    ConstCharArray text(longText.c_str(), static_cast<std::int32_t>(longText.size()));
    DefineItem(dialog, 1, EditTextItem, text, false, text, 0, 50, 40, 20);
    EXPECT_EQ(std::string(At(1).name), std::string(79, 'x'));
    EXPECT_EQ(std::string(At(1).text), std::string(79, 'x'));
}

// Whatever the application passes, nothing is written outside items 1..N.
TEST_F(Definition, ProceduresIgnoreItemNumbersOutsideTheDialog) {
    // Only items 1 to 3 belong to this dialog, although the array behind it has more slots. Both
    // slot 4 and slot N + 1 lead to the sentinel, so a procedure that checks against the array and
    // not against itemCount is caught as well.
    ASSERT_TRUE(Make("Bounded", 3));
    items[4] = &sentinel; // the pointer after item 3 in the application's array
    DialogItem before = At(0);
    // Number 0 is the template, which these calls must not change, hence the copy taken before the
    // loop. Numbers 4 and N + 1 lead to the sentinel, while -1 and 32767 have no slot in the array
    // at all and must be refused before any pointer is read.
    for (std::int32_t k : {0, 4, N + 1, -1, 32767}) {
        Define(k, ButtonItem);
        DefineItemEx(dialog, k, TextItem, "n", false, "t", 0, 5, 5, 5, 1, 1, 1, 1, 0, 0, false, 0,
                     0, 0);
        SetItemNumber(dialog, k, "V", 2, 0, 5, 2, 1, 0, 1, 1, false, 0);
        SetItemKey(dialog, k, 2, 'q', 0, true, true);
        SetItemTextVar(dialog, k, nullptr, 0);
        SetItemProcs(dialog, k, nullptr, nullptr, nullptr);
        WriteBack(dialog, k);
        NewItemList(dialog, k, 0, "L");
        AppendListEntry(dialog, k, "entry");
    }
    // A group range is treated differently from a single number: a last item past the end is cut
    // to the dialog, not refused. Here 1 to 1000 becomes 1 to 3, so item 3 is in group 5 while the
    // sentinel stays as it was.
    SetItemGroup(dialog, 5, 1, 1000);
    EXPECT_TRUE(SentinelIntact());
    EXPECT_EQ(std::memcmp(&before, &At(0), sizeof before), 0);
    EXPECT_EQ(At(3).group, 5);
    EXPECT_EQ(dialog.highestKey, 0);
}

// DefineItem once copied item 0 without looking whether the dialog held one.
TEST_F(Definition, DefiningWithoutATemplateItemChangesNothing) {
    DialogItem record;
    std::memset(&record, 0x5A, sizeof record);
    DialogItem* pointers[2] = {nullptr, &record};
    struct Case {
        const char* name;
        DialogItem** items;
    } cases[] = {{"no item 0", pointers}, {"no items", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogRecord bare;
        InitDialogRecord(bare);
        // With a count of 1, item 1 is a valid number. Only the missing template can then stop the
        // definition, which is the condition under test.
        bare.itemCount = 1;
        bare.items = c.items;
        DefineItem(bare, 1, ButtonItem, "item", true, "Label", 20, 80, 100, 20);
        DefineItemEx(bare, 1, TextItem, "n", false, "t", 0, 5, 5, 5, 1, 1, 1, 1, 0, 0, false, 0, 0,
                     0);
        DialogItem clean;
        std::memset(&clean, 0x5A, sizeof clean);
        EXPECT_EQ(std::memcmp(&clean, &record, sizeof clean), 0);
    }
}

// Both ends of the range are included: 2 to 4 marks three items. A negative first item refuses the
// whole call, so none of the items 0 to 6 gets group 7. Giving item 0 a group does not pass it on
// to items that already exist.
TEST_F(Definition, ItemGroupsCoverTheRangeWithinTheDialog) {
    ASSERT_TRUE(Make());
    SetItemGroup(dialog, 2, 2, 4);
    SetItemGroup(dialog, 7, -1, 6); // refused: no negative first item
    SetItemGroup(dialog, 3, 0, 0);  // the template item too
    const std::int16_t want[] = {3, 0, 2, 2, 2, 0, 0};
    for (std::int32_t k = 0; k <= N; k++) {
        EXPECT_EQ(At(k).group, want[k]) << k;
    }
}

// --- Values, numbers and procedures ------------------------------------------------------

TEST_F(Definition, SetItemNumberKeepsTheLengthWithinTheItemText) {
    struct Case {
        std::int32_t length;
        std::int16_t want;
    };
    // Below 79 the stored length is one more than asked for, so 10 gives 11 and 78 gives 79. The
    // values 79 and 80 are kept, 500 is held at 80, and zero or negative lengths end at 1, so the
    // stored length stays between 1 and 80.
    const Case cases[] = {{10, 11}, {78, 79}, {79, 79}, {80, 80}, {500, 80}, {0, 1}, {-9, 1}};
    ASSERT_TRUE(Make());
    Define(1, FramedNumberItem);
    for (const Case& c : cases) {
        // After the unit, format and type come the length, digits, step, minimum, maximum, scale,
        // the flag for the initial rate, and zeroText. The unit is kept to seven characters, so
        // the third exclamation mark is lost.
        SetItemNumber(dialog, 1, "volts!!!", HexFormat, LongIntValue, c.length, 3, 1, 0, 1, 0,
                      false, 2);
        EXPECT_EQ(At(1).length, c.want) << c.length;
    }
    EXPECT_EQ(std::string(At(1).unit), "volts!!");
    EXPECT_EQ(At(1).format, HexFormat);
    EXPECT_EQ(At(1).valueType, LongIntValue);
    EXPECT_EQ(At(1).digits, 3);
    EXPECT_EQ(At(1).zeroText, 2);
    EXPECT_EQ(At(1).scale, 1.0); // a scale of 0 is not taken
    // Limits are for drag and array items only.
    EXPECT_EQ(At(1).maximum, 0.0);
}

// The flag near the end of the call sets the initial rate to 0.1, and a second call without it
// must put the rate back to 0. Array items share the limits with drag items but not the step, so
// 0.5 is dropped for item 2.
TEST_F(Definition, DragItemsTakeLimitsStepAndRate) {
    ASSERT_TRUE(Make());
    Define(1, DragItem);
    SetItemNumber(dialog, 1, "", FixedFormat, LongRealValue, 8, 2, 0.5, -1, 9, 1000, true, 0);
    EXPECT_EQ(At(1).minimum, -1.0);
    EXPECT_EQ(At(1).maximum, 9.0);
    EXPECT_EQ(At(1).tail.drag.step, 0.5);
    EXPECT_EQ(At(1).tail.drag.initialRate, 0.1);
    EXPECT_EQ(At(1).scale, 1000.0);
    SetItemNumber(dialog, 1, "", FixedFormat, LongRealValue, 8, 2, 0.5, -1, 9, 1000, false, 0);
    EXPECT_EQ(At(1).tail.drag.initialRate, 0.0);
    Define(2, ArrayItem);
    SetItemNumber(dialog, 2, "", FixedFormat, LongRealValue, 8, 2, 0.5, -3, 3, 1, true, 0);
    EXPECT_EQ(At(2).maximum, 3.0);
    EXPECT_EQ(At(2).tail.drag.step, 0.0);
}

TEST_F(Definition, TextVariablesAndValuePointers) {
    ASSERT_TRUE(Make());
    // One place more than the length handed over, which leaves room for the closing NUL after 20
    // characters.
    char name[21] = "";
    Define(1, EditTextItem);
    SetItemTextVar(dialog, 1, name, 20);
    EXPECT_EQ(At(1).value, static_cast<void*>(name));
    EXPECT_EQ(At(1).length, 20);
    SetItemTextVar(dialog, 1, name, 0); // no room for a character: refused
    EXPECT_EQ(At(1).length, 20);
    // A null variable gives the item its own text back and restores the length of 79. The zero
    // length does no harm here, whereas the call above with a real variable and no room was
    // refused.
    SetItemTextVar(dialog, 1, nullptr, 0);
    EXPECT_EQ(At(1).value, static_cast<void*>(At(1).text));
    EXPECT_EQ(At(1).length, 79);
    // Only text kinds take a text variable.
    Define(2, ButtonItem);
    SetItemTextVar(dialog, 2, name, 20);
    EXPECT_EQ(At(2).value, static_cast<void*>(At(2).inlineValue));

    double level = 0;
    SetItemProcs(dialog, 2, &level, nullptr, nullptr);
    EXPECT_EQ(At(2).value, static_cast<void*>(&level));
    // A null value pointer does not leave the item without storage: it goes back to the item's
    // own. For a button that is inlineValue, for an edit text item its text, so the right place
    // depends on the kind.
    SetItemProcs(dialog, 2, nullptr, nullptr, nullptr);
    EXPECT_EQ(At(2).value, static_cast<void*>(At(2).inlineValue));
    SetItemProcs(dialog, 1, nullptr, nullptr, nullptr);
    EXPECT_EQ(At(1).value, static_cast<void*>(At(1).text));
}

TEST_F(Definition, KeysAndTheDefaultButton) {
    ASSERT_TRUE(Make());
    Define(1, ButtonItem);
    Define(3, TextItem);
    At(1).Draw = DialDraw::DrawButton;
    // The letter is stored in upper case. As any modifier is accepted, the mask is stored as 0 and
    // the shift given here is dropped; the call for item 1 below sets no such flag and keeps its
    // command mask.
    SetItemKey(dialog, 3, TerminalInput::KeyCharacter, 'q', TerminalInput::shift, true, false);
    EXPECT_EQ(At(3).keyChar, 'Q');
    EXPECT_EQ(At(3).modifierMask, 0);
    EXPECT_TRUE(At(3).anyModifier);
    EXPECT_FALSE(At(3).frontOnly);
    EXPECT_EQ(dialog.highestKey, 3);
    SetItemKey(dialog, 1, TerminalInput::KeyCharacter, '\r', TerminalInput::command, false, true);
    // The highest key item is a running maximum, so giving a key to item 1 after item 3 must not
    // lower it.
    EXPECT_EQ(dialog.highestKey, 3);
    EXPECT_EQ(At(1).modifierMask, TerminalInput::command);
    EXPECT_EQ(At(1).Draw, DialDraw::DrawDefaultButton);
    // Another key on item 2 with the button's own draw procedure stays a plain button.
    Define(2, ButtonItem);
    At(2).Draw = DialDraw::DrawButton;
    SetItemKey(dialog, 2, TerminalInput::KeyCharacter, '\r', 0, false, true);
    EXPECT_EQ(At(2).Draw, DialDraw::DrawButton);
}

// A list has two keys, and both letters are stored in upper case. The modifiers are dropped as for
// single keys when any modifier will do. Unlike SetItemKey, this call leaves highestKey alone,
// even for item 4.
TEST_F(Definition, ListKeysLeaveTheHighestKeyItem) {
    ASSERT_TRUE(Make());
    Define(4, ListItem);
    SetListKeys(dialog, 4, TerminalInput::KeyCharacter, 'n', TerminalInput::KeyCharacter, 'p',
                TerminalInput::control, true, true);
    EXPECT_EQ(At(4).keyChar, 'N');
    EXPECT_EQ(At(4).tail.list.secondKeyChar, 'P');
    EXPECT_EQ(At(4).modifierMask, 0);
    EXPECT_EQ(dialog.highestKey, 0);
    Define(5, ButtonItem); // not a list
    SetListKeys(dialog, 5, 2, 'n', 2, 'p', 0, false, true);
    EXPECT_EQ(At(5).keyCode, 0);
}

// One value before and after normalising, held as the raw first eight bytes of the item's own
// storage. Bytes beyond the value's type are zero on both sides, so comparing all eight also
// catches a write that is wider than the type.
struct WriteBackCase {
    const char* what;
    std::uint8_t kind;
    std::uint8_t type;
    double minimum, maximum;
    std::int16_t digits;
    std::uint8_t before[8];
    std::uint8_t after[8];
};

// Builds a case from typed numbers, so that byte patterns need not be written by hand. T must fit
// in eight bytes, as both copies go into the fixed arrays, and digits is set to 1 because these
// kinds do not count boxes.
template <typename T>
WriteBackCase Numbers(const char* what, std::uint8_t kind, std::uint8_t type, double lo, double hi,
                      T in, T out) {
    WriteBackCase c = {what, kind, type, lo, hi, 1, {}, {}};
    std::memcpy(c.before, &in, sizeof in);
    std::memcpy(c.after, &out, sizeof out);
    return c;
}

TEST_F(Definition, WriteBackNormalisesValuesByKindAndType) {
    // Booleans holding 7, 2 or 3 become 0, while 1 is kept. For multi check items digits is the
    // number of boxes: 4 keeps the low four bits, 20 is held at 16 and -3 at none. Drag values are
    // brought within their limits, and a limit of 2.5 on a whole number is rounded to 3. The byte
    // 200 becomes 100, the upper limit, so it is read as unsigned. The two-byte rows written by
    // hand put the low byte first.
    const WriteBackCase cases[] = {
        {"button 7", ButtonItem, BooleanValue, 0, 0, 1, {7}, {0}},
        {"checkbox 1", CheckBoxItem, BooleanValue, 0, 0, 1, {1}, {1}},
        {"pane 2", PaneItem, BooleanValue, 0, 0, 1, {2}, {0}},
        {"multicheck 4 boxes", MultiCheckItem, Set16Value, 0, 0, 4, {0xFF, 0xFF}, {0x0F, 0}},
        {"multicheck 16 boxes", MultiCheckItem, Set16Value, 0, 0, 20, {0xFF, 0xFF}, {0xFF, 0xFF}},
        {"multicheck no boxes", MultiCheckItem, Set16Value, 0, 0, -3, {0xFF, 0xFF}, {0, 0}},
        Numbers<double>("drag above", DragItem, LongRealValue, 0, 100, 150.0, 100.0),
        Numbers<float>("drag real below", DragItem, RealValue, -1, 1, -2.0f, -1.0f),
        Numbers<std::int32_t>("drag longint", DragItem, LongIntValue, 0, 10, 7, 7),
        Numbers<std::int16_t>("drag integer", DragItem, IntegerValue, -5, 5, -300, -5),
        Numbers<std::int16_t>("framed number no limits", FramedNumberItem, IntegerValue, 0, 0, -300,
                              -300),
        Numbers<std::int32_t>("drag rounds a half limit", DragItem, LongIntValue, 0, 2.5, 9, 3),
        Numbers<std::uint16_t>("drag set untouched", DragItem, Set16Value, 0, 1, 0x1234, 0x1234),
        {"drag boolean", DragItem, BooleanValue, 0, 1, 1, {3}, {0}},
        {"drag byte", DragItem, ByteValue, 0, 100, 1, {200}, {100}},
    };
    ASSERT_TRUE(Make());
    for (const WriteBackCase& c : cases) {
        Define(1, c.kind);
        // These fields are set after Define, since a definition starts again from the template and
        // would wipe them. The value itself goes into inlineValue, where a fresh item's value
        // pointer leads.
        At(1).valueType = c.type;
        At(1).minimum = c.minimum;
        At(1).maximum = c.maximum;
        At(1).digits = c.digits;
        std::memcpy(At(1).inlineValue, c.before, 8);
        WriteBack(dialog, 1);
        EXPECT_EQ(std::memcmp(At(1).inlineValue, c.after, 8), 0) << c.what;
    }
    EXPECT_EQ(At(1).digits, 1);
}

// A list's value is an index from 0, so three entries allow 0 to 2 and 7 is brought down to 2. The
// second list has no menu and no entries, and its index becomes 0 instead of -1.
TEST_F(Definition, ListIndexIsHeldBelowTheEntryCount) {
    ASSERT_TRUE(Make());
    Define(1, ListItem);
    NewItemList(dialog, 1, 0, "Mode");
    for (const char* entry : {"One", "Two", "Three"}) {
        AppendListEntry(dialog, 1,
                        ConstCharArray(entry, static_cast<std::int32_t>(std::strlen(entry))));
    }
    Define(2, ListItem);
    At(1).inlineValue[0] = 7;
    At(2).inlineValue[0] = 7;
    WriteBackAll(dialog);
    EXPECT_EQ(At(1).inlineValue[0], 2);
    EXPECT_EQ(At(2).inlineValue[0], 0);
}

// --- Pop-up list entries -----------------------------------------------------------------

TEST_F(Definition, ListEntriesWithSeparatorsUnitsAndEnabling) {
    ASSERT_TRUE(Make());
    Define(1, ListItem);
    // The title is stored as the item's unit and is added to the end of each entry when it is read
    // back. That is why the table below expects Unit after every text.
    NewItemList(dialog, 1, 3, "Unit");
    ASSERT_NE(At(1).tail.list.menu, nullptr);
    EXPECT_EQ(At(1).tail.list.menuId, 32767);
    EXPECT_EQ(At(1).tail.list.linkedItem, 3);
    EXPECT_EQ(std::string(At(1).unit), "Unit");
    AppendListEntry(dialog, 1, "  Alpha");
    AppendListEntry(dialog, 1, "-");
    AppendListEntry(dialog, 1, "B");
    AppendListEntry(dialog, 1, "");
    EXPECT_EQ(At(1).tail.list.entryCount, 4);

    struct Case {
        std::int32_t n;
        bool exists;
        const char* text;
        bool enabled;
    };
    // Entries are numbered from 1, unlike the list's value. Leading blanks are dropped from the
    // first entry, the dash reads back as the bare unit, and the one-character entry B starts
    // disabled like the two around it. Numbers 0 and 5 do not exist, yet the destination is still
    // cleared, so a caller never keeps old text.
    const Case cases[] = {
        {0, false, "", false},     {1, true, "AlphaUnit", true}, {2, true, "Unit", false},
        {3, true, "BUnit", false}, {4, true, "Unit", false},     {5, false, "", false},
    };
    for (const Case& c : cases) {
        char text[80] = "stale";
        GetListEntry(dialog, 1, c.n, text);
        EXPECT_EQ(IsListEntry(dialog, 1, c.n), c.exists) << c.n;
        EXPECT_EQ(std::string(text), c.text) << c.n;
        EXPECT_EQ(IsListEntryEnabled(dialog, 1, c.n), c.enabled) << c.n;
    }
    EnableListEntry(dialog, 1, 1, false);
    EXPECT_FALSE(IsListEntryEnabled(dialog, 1, 1));
    EnableListEntry(dialog, 1, 1, true);
    EXPECT_TRUE(IsListEntryEnabled(dialog, 1, 1));
    SetListEntry(dialog, 1, 3, "Gamma");
    char text[80];
    GetListEntry(dialog, 1, 3, text);
    EXPECT_EQ(std::string(text), "GammaUnit");
    // Setting a new text also settles anew whether the entry can be chosen.
    SetListEntry(dialog, 1, 3, "");
    EXPECT_FALSE(IsListEntryEnabled(dialog, 1, 3));
}

TEST_F(Definition, ListEntryTextsAreCutToTheLengthAndTheDestination) {
    ASSERT_TRUE(Make());
    Define(1, TrueFalseItem); // length 6: entries cut at index 5
    NewItemList(dialog, 1, 99, "");
    EXPECT_EQ(At(1).tail.list.linkedItem, 0); // 99 is no item
    AppendListEntry(dialog, 1, "FALSEHOOD");
    char text[80];
    GetListEntry(dialog, 1, 1, text);
    EXPECT_EQ(std::string(text), "FALSE");
    // The number is the highest index of the array, so 3 means four places: three characters and
    // the closing NUL. The guards show whether anything was written around it.
    GuardedArray small(3, "");
    GetListEntry(dialog, 1, 1, small.View());
    EXPECT_EQ(small.Text(), "FAL");
    EXPECT_TRUE(small.GuardsIntact());
    // Items without a menu have no entries.
    Define(2, ListItem);
    AppendListEntry(dialog, 2, "x");
    EXPECT_FALSE(IsListEntry(dialog, 2, 1));
}

// --- Typed numbers, key names and copies ---------------------------------------------------

TEST(CheckNumber, ParsesScalesAndClampsWithoutMessages) {
    struct Case {
        const char* text;
        double min, max, scale;
        std::uint8_t format;
        bool ok;
        double result;
    };
    // A typed number is divided by the scale before the limits are applied: 12 with scale 1000 is
    // 0.012 and lies within 0 to 1. Values outside the limits are moved to the nearest one and
    // still count as accepted. Refused text leaves the result at -7, so a caller's value survives
    // bad input.
    const Case cases[] = {
        {"12", 0, 1, 1000, FixedFormat, true, 0.012},
        {"1x", 0, 100, 1, FixedFormat, false, -7},
        {"200", 0, 100, 1, FixedFormat, true, 100},
        {"-5", 0, 100, 1, IntegerFormat, true, 0},
        {"FF", 0, 1000, 1, HexFormat, true, 255},
        {"1.5", 0, 10, 1, IntegerFormat, true, 1}, // integers end at their last digit
        {"2.5e1", 0, 100, 1, ScientificFormat, true, 25},
        {"", 0, 100, 1, FixedFormat, false, -7},
    };
    // Alive for the whole loop, so that an alert raised by any case would be answered and counted
    // instead of stopping the test. The count must still be 0 at the end, even though two texts
    // are refused.
    TestSupport::ModalAnswerer answerer("OK");
    for (const Case& c : cases) {
        double result = -7;
        ConstCharArray text(c.text, static_cast<std::int32_t>(std::strlen(c.text)));
        EXPECT_EQ(CheckNumber(text, c.min, c.max, c.scale, result, c.format, false), c.ok)
            << c.text;
        EXPECT_DOUBLE_EQ(result, c.result) << c.text;
    }
    EXPECT_EQ(answerer.Count(), 0);
}

TEST(CheckNumber, StrictRangeIsRefusedWithTheLimitsInTheAlert) {
    struct Case {
        std::uint8_t format;
        const char* message;
    };
    const Case cases[] = {
        {IntegerFormat, "Number must be >= 0 and <= 100 !"},
        // The maximum does not fit the five-character field: written whole, never as stars.
        {FixedFormat, "Number must be >=  0.00 and <= 100.00 !"},
        {ScientificFormat, "Number must be >=  0.00 and <= 100.00 !"},
    };
    // A fresh answerer for each format makes sure that the text examined belongs to this alert. In
    // strict mode 200 is refused and not moved to 100, so the result keeps its old value.
    for (const Case& c : cases) {
        TestSupport::ModalAnswerer answerer("OK");
        double result = -7;
        EXPECT_FALSE(CheckNumber("200", 0, 100, 1, result, c.format, true));
        EXPECT_EQ(result, -7);
        ASSERT_TRUE(answerer.Answered());
        EXPECT_NE(answerer.Text().find(c.message), std::string::npos) << answerer.Text();
    }
}

TEST(KeyName, NamesModifiersAndKeys) {
    using namespace TerminalInput;
    struct Case {
        std::uint8_t code;
        char ch;
        ModifierSet mods;
        bool ok;
        const char* name;
    };
    // Shift is left out when the letter is already a capital. The control character 1 reads as
    // ctr-A whether or not the modifier is set, but 27 and 13 have names of their own. As a key
    // code, 27 means F3, and codes up to 39 follow on to F15. A code without a name gives false
    // and an empty text, without even the modifier's prefix.
    const Case cases[] = {
        {KeyCharacter, 'A', shift | command, true, "com-A"},
        {KeyCharacter, 'a', shift, true, "sh-a"},
        {KeyCharacter, 1, 0, true, "ctr-A"},
        {KeyCharacter, 1, control, true, "ctr-A"},
        {KeyCharacter, 27, 0, true, "esc"},
        {KeyCharacter, 13, option, true, "op-return"},
        {KeyCharacter, ' ', caps, true, "cap-space"},
        {KeyCharacter, 0, command, true, "com-"},
        {27, 0, 0, true, "F3"},
        {39, 0, 0, true, "F15"},
        {12, 0, 0, true, "nu 5"},
        {3, 0, shift, true, "sh-up"},
        {17, 0, 0, true, "enter"},
        {21, 0, 0, true, "clear"},
        {24, 0, 0, true, "nu *"},
        {43, 0, 0, true, "p-down"},
        {47, 0, 0, true, "delete"},
        {1, 0, command, false, ""},
        {48, 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        char name[32] = "stale";
        EXPECT_EQ(KeyName(c.code, c.ch, c.mods, name), c.ok) << c.name;
        EXPECT_EQ(std::string(name), c.name);
    }
}

TEST(KeyName, StaysInsideASmallDestination) {
    GuardedArray name(4, "");
    // The full name needs more than four characters, so it is cut in the middle of the second
    // prefix. The closing NUL still has its place at index 4.
    KeyName(44, 0, TerminalInput::shift | TerminalInput::command, name.View());
    EXPECT_EQ(name.Text(), "sh-c");
    EXPECT_TRUE(name.GuardsIntact());
}

TEST(CopyString, CopiesWithinEveryLimit) {
    struct Case {
        const char* src;
        std::int32_t srcHigh;
        std::int32_t dstHigh;
        std::int32_t limitA, limitB;
        const char* want;
    };
    // The shortest of the bounds decides. A limit counts the closing NUL, so 3 leaves two
    // characters, while the two array sizes are highest indexes: a destination of 3 holds three
    // characters and a source of 1 supplies two. Negative limits act like 0.
    const Case cases[] = {
        {"hello", 5, 20, 80, 80, "hello"},
        {"hello", 5, 20, 3, 80, "he"},
        {"hello", 5, 20, 80, 4, "hel"},
        {"hello", 5, 3, 80, 80, "hel"}, // the destination's size wins
        {"hello", 1, 20, 80, 80, "he"}, // no more than the source array
        {"hello", 5, 20, 0, 80, ""},    // a limit of 0 still leaves a NUL in place
        {"hello", 5, 20, -5, 80, ""},
    };
    for (const Case& c : cases) {
        GuardedArray dst(c.dstHigh, "");
        CopyString(c.src, c.srcHigh, dst.View(), c.limitA, c.limitB);
        EXPECT_EQ(dst.Text(), c.want) << c.want;
        EXPECT_TRUE(dst.Terminated()) << c.want;
        EXPECT_TRUE(dst.GuardsIntact()) << c.want;
    }
}

// --- A dialog with its window --------------------------------------------------------------

// The dialog record given a window of its own, as opening leaves it.
class WindowedDefinition : public Definition {
  protected:
    // The order matters. The base sets up the buffers before the directory is looked for, and Make
    // must run before open is set, because NewDialog refuses an open dialog. The directory is
    // created only if it is not there yet, and the pump lets the new window's events run out
    // before the test begins.
    void SetUp() override {
        Definition::SetUp();
        Wind::Init();
        if (Buffer::Find("/Shell") == nullptr) {
            Buffer::Create("/Shell", Buffer::Directory);
        }
        savedFactor = Application::ScreenFactor;
        ASSERT_TRUE(Make("Windowed"));
        Wind::WindowBounds bounds = {40, 60, 280, 180, 0, 12};
        dialog.port = Wind::OpenWind(0, bounds, 8, "Windowed", true, true, true);
        ASSERT_NE(dialog.port, nullptr);
        dialog.window = Wind::WindHost(dialog.port);
        dialog.open = true;
        TestSupport::PumpUntilIdle();
    }
    // ScreenFactor is shared by the whole program, so a test that changed it must not pass it on
    // to the next. The window is closed and its events are pumped out before the base deletes the
    // item buffer, so nothing still on its way can meet freed items.
    void TearDown() override {
        Application::ScreenFactor = savedFactor;
        Wind::CloseWind(dialog.port);
        TestSupport::PumpUntilIdle();
        Host::CancelEvents();
        Definition::TearDown();
    }
    // Asks the window where it is now instead of relying on the bounds it was opened with, which
    // the host may have adjusted.
    Wind::WindowBounds WindowNow() {
        Wind::WindowBounds b = {};
        Wind::GetWindBounds(dialog.port, b);
        return b;
    }
    double savedFactor = 1.0;
};

TEST_F(WindowedDefinition, StoreDialogBoundsReadsTheWindow) {
    Wind::WindowBounds window = WindowNow();
    StoreDialogBounds(&dialog);
    EXPECT_EQ(dialog.bounds.left, window.left);
    EXPECT_EQ(dialog.bounds.top, window.top);
    EXPECT_EQ(dialog.bounds.right, window.right);
    EXPECT_EQ(dialog.bounds.bottom, window.bottom);
    // Item 0 is the content rectangle in the window's own coordinates.
    EXPECT_EQ(At(0).rect.left, 0);
    EXPECT_EQ(At(0).rect.top, 0);
    EXPECT_EQ(At(0).rect.right, window.right - window.left);
    EXPECT_EQ(At(0).rect.bottom, window.bottom - window.top);

    // While iconised the window's place goes to the icon bounds.
    Wind::WindowBounds before = dialog.bounds;
    dialog.iconised = true;
    StoreDialogBounds(&dialog);
    EXPECT_EQ(dialog.iconBounds.left, window.left);
    EXPECT_EQ(dialog.bounds.right, before.right);
}

// The dialog's own bounds stay in pixels: had they been left divided by the screen factor, a
// later restore or placement would move and shrink the window.
TEST_F(WindowedDefinition, GetDialogBoundsGivesLayoutUnitsAndKeepsThePixels) {
    // The factors cover no scaling, a fraction that needs rounding, and a plain doubling.
    struct Case {
        double factor;
    };
    const Case cases[] = {{1.0}, {1.2}, {2.0}};
    for (const Case& c : cases) {
        Application::ScreenFactor = c.factor;
        // Read after the factor is set and before the call under test, so the comparison holds for
        // the window as that call finds it.
        Wind::WindowBounds window = WindowNow();
        std::int32_t x = -1, y = -1, w = -1, h = -1;
        GetDialogBounds(dialog, x, y, w, h);
        EXPECT_EQ(dialog.bounds.left, window.left) << c.factor;
        EXPECT_EQ(dialog.bounds.top, window.top) << c.factor;
        EXPECT_EQ(dialog.bounds.right, window.right) << c.factor;
        EXPECT_EQ(dialog.bounds.bottom, window.bottom) << c.factor;
        // The band at the top is not scaled: it is taken off before the division and added again
        // after it. With a band of 20, a top of 120 and factor 2, the result is 100 / 2 + 20 = 70,
        // not 60. Left, width and height are simply divided and rounded.
        std::int32_t band = DialEdit::ContentOffset();
        EXPECT_EQ(x, static_cast<std::int32_t>(std::lround(window.left / c.factor))) << c.factor;
        EXPECT_EQ(y, static_cast<std::int32_t>(std::lround((window.top - band) / c.factor)) + band)
            << c.factor;
        EXPECT_EQ(w,
                  static_cast<std::int32_t>(std::lround((window.right - window.left) / c.factor)))
            << c.factor;
        EXPECT_EQ(h,
                  static_cast<std::int32_t>(std::lround((window.bottom - window.top) / c.factor)))
            << c.factor;
    }
}

// Without an open dialog there is no window to ask, so both the stored bounds and the caller's
// variables stay untouched. The starting value of -1 makes that visible.
TEST_F(WindowedDefinition, ClosedDialogsKeepTheirBounds) {
    dialog.open = false;
    Wind::WindowBounds before = dialog.bounds;
    std::int32_t x = -1, y = -1, w = -1, h = -1;
    GetDialogBounds(dialog, x, y, w, h);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(std::memcmp(&before, &dialog.bounds, sizeof before), 0);
}

// Once the dialog has a port, initialising an item takes the colour from the window behind it. The
// second call uses a number outside the dialog, which must not reach the sentinel.
TEST_F(WindowedDefinition, ItemsTakeTheWindowsBackColour) {
    dialog.port->window->backColor = {100, 200, 300};
    InitItem(dialog, 0, 0, 12);
    EXPECT_EQ(At(0).color.blue, 300);
    InitItem(dialog, N + 1, 0, 12); // no such item
    EXPECT_TRUE(SentinelIntact());
}

TEST_F(WindowedDefinition, ItemPortsForDrawingAreas) {
    struct Case {
        std::uint8_t kind;
        bool light;
        bool offscreen;
    };
    const Case cases[] = {
        {GraphicsWindowItem, false, false},
        {GraphicsWindowItem, true, false},
        {OffscreenItem, false, true},
    };
    for (const Case& c : cases) {
        DefineItem(dialog, 1, c.kind, "area", false, "", 10, 60, 50, 40);
        // Set after DefineItem, which works the flag out from the template's colour and would
        // overwrite it. InitItemPort reads it to choose the background: black behind light text,
        // white otherwise.
        At(1).light = c.light;
        InitItemPort(dialog, 1);
        Graf::GrafPort* port = At(1).tail.itemPort;
        ASSERT_NE(port, nullptr) << int{c.kind};
        EXPECT_EQ(port->parent, dialog.port);
        // The port takes the item's rectangle in the parent's coordinates. Bottom 60 with height
        // 40 gives top 20, and left 10 with width 50 gives right 60.
        EXPECT_EQ(port->left, 10);
        EXPECT_EQ(port->top, 20);
        EXPECT_EQ(port->right, 60);
        EXPECT_EQ(port->bottom, 60);
        const Graf::RGBColor& back = c.light ? Graf::Black : Graf::White;
        EXPECT_EQ(port->backColor.red, back.red) << int{c.kind};
        EXPECT_EQ(At(1).tail.offscreenPort != nullptr, c.offscreen) << int{c.kind};
        EXPECT_TRUE(At(1).visible);
        // Made again, the old ports are given back first.
        InitItemPort(dialog, 1);
        EXPECT_NE(At(1).tail.itemPort, nullptr);
    }
    // A kind that is not a drawing area gets no port, so code that uses itemPort has to expect
    // null.
    Define(2, UserItem);
    InitItemPort(dialog, 2);
    EXPECT_EQ(At(2).tail.itemPort, nullptr);
}

// The flag is read from the window and not from the dialog record, and it must go both ways: the
// second call has to clear what the first one set.
TEST_F(WindowedDefinition, ZoomBoundsSetTheWindowsZoomedFlag) {
    SetZoomBounds(dialog, 0, 0, 10, 10, true, true);
    EXPECT_TRUE(dialog.port->window->zoomed);
    SetZoomBounds(dialog, 0, 0, 10, 10, false, false);
    EXPECT_FALSE(dialog.port->window->zoomed);
}

} // namespace
