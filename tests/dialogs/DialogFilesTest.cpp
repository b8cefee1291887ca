// Dialog layout files on real files at screen factor 1.2: the made-up name, the header and the
// record bytes, the scaled geometry, loading by name after renames and reorders, records of other
// lengths, the held fields of damaged records, the conflict questions and notes, and a failed
// store that keeps the previous file.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialogFiles.h"
#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/FileReplacement.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "tests/dialogs/DialogEngine.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Application.h"

namespace {

using namespace DialDef;

// Item numbers serve both as indexes into `items` and as record positions in the file. Numbering
// starts at 1 because entry 0 is the dialog's own record, whose text is the window title. With `N`
// equal to `Label`, 8, a stored file holds 9 records.
enum : std::int16_t {
    Ok = 1,
    Number, // framed number with a prefix
    Pair,   // drag2
    Check,  // check box
    Secret, // hidden edit text
    List,
    Switch,
    Label,
    N = Label
};

// Static storage starts zeroed, so the first `CloseOrRelease` in `Open` finds a null `itemBuffer`.
// The record outlives each test, which is why `TearDown` has to close it.
DialogRecord dialog;
DialogItem* items[N + 1];
// The second definition swaps "num" and "check" and renames "label".
bool reordered = false;
// How often the define procedure ran.
int defines = 0;

// Runs inside `Dial::OpenDialog`, so `reordered` must be set before the dialog is opened. The last
// four numbers are left, bottom, width and height in layout units: a bottom of 30 and a height of
// 20 put the top at 10, which becomes 12 on the screen at factor 1.2.
void Define() {
    ++defines;
    DefineItem(dialog, Ok, ButtonItem, "ok", true, "OK", 10, 30, 80, 20);
    // Swapping the numbers while the names stay put makes "num" item 4 and "check" item 2, so a
    // loader that matched records by position would give each the other's geometry.
    DefineItem(dialog, reordered ? Check : Number, FramedNumberItem, "num", true, "", 100, 30, 80,
               20);
    DefineItem(dialog, Pair, Drag2Item, "pair", true, "Pair", 10, 60, 80, 20);
    DefineItem(dialog, reordered ? Number : Check, CheckBoxItem, "check", true, "Check", 100, 60,
               80, 20);
    DefineItem(dialog, Secret, EditTextItem, "secret", true, "", 10, 90, 80, 20);
    DefineItem(dialog, List, ListItem, "list", true, "", 100, 90, 80, 20);
    DefineItem(dialog, Switch, SwitchItem, "switch", true, "Switch", 10, 120, 80, 20);
    DefineItem(dialog, Label, TextItem, FromCString(reordered ? "caption" : "label"), true, "Label",
               100, 120, 80, 20);
}

// Reads four bytes, lowest first: 38 01 00 00 in hex gives 312. The cast to an unsigned byte keeps
// a char above 0x7F from spreading its sign into the higher bytes, and the sign of the whole is
// applied at the end.
std::int32_t I32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<std::uint8_t>(b[at + i]);
    }
    return static_cast<std::int32_t>(v);
}

// The two bytes are joined first and narrowed afterwards, so FF FF comes back as -1 and not 65535.
std::int32_t I16(const std::string& b, std::size_t at) {
    return static_cast<std::int16_t>(static_cast<std::uint8_t>(b[at]) |
                                     (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

// Overwrites four bytes in place, lowest first, so the file keeps its size; `at + 3` must lie
// inside the string. Negative numbers are passed as their unsigned bit pattern and read back
// unchanged by `I32`.
void Put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}

// The two-byte partner of `Put32`, with the same demand that both bytes already exist.
void Put16(std::string& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

// The offset of the first byte that differs, -1 when none does.
std::int64_t FirstDifference(const std::string& a, const std::string& b) {
    // Only the common part is compared byte by byte. When one string is the start of the other,
    // the shorter length is the answer: "ab" against "abc" gives 2.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return static_cast<std::int64_t>(i);
        }
    }
    return a.size() == b.size() ? -1 : static_cast<std::int64_t>(n);
}

// The record of item k of a file written with 312-byte records.
std::size_t RecordAt(std::int32_t k) {
    // Record 0 follows the 512-byte header directly, so item 1 starts at 824 and item 2 at 1136.
    // This does not hold for the output of `WithRecordLength`.
    return 512 + 312 * static_cast<std::size_t>(k);
}

// Every record of a stored file lengthened (filled with 0xAA) or cut to the length.
std::string WithRecordLength(const std::string& file, std::int32_t length) {
    // The header is kept except for the record length at offset 8, which has to agree with the new
    // records or the reader would step through them wrongly.
    std::string out = file.substr(0, 512);
    Put32(out, 8, static_cast<std::uint32_t>(length));
    // The bound admits whole records only; a partial one at the end of the input is dropped.
    for (std::size_t at = 512; at + 312 <= file.size(); at += 312) {
        std::string rec = file.substr(at, 312);
        // The filler applies only when the record grows: 400 adds 88 bytes of 0xAA, while 200 just
        // drops the last 112.
        rec.resize(static_cast<std::size_t>(length), static_cast<char>(0xAA));
        out += rec;
    }
    return out;
}

// Each test gets an open dialog and its own folder, which is also the current one. `Store` and
// `Load` therefore work on the same "Layout.dia" that opening with a stored layout finds through
// the dialog's name.
class LayoutFiles : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(DialogTests::StartDialogEngine());
        // Has to precede `Open`, because the definitions are turned into pixels while the dialog
        // opens.
        factors.Set(1.2, 1.0);
        reordered = false;
        // Opening loads the layout file named after the dialog from the current folder.
        ::GetCurrentDirectoryA(sizeof current, current);
        // The switch comes before the first opening, so that layout files are looked for and made
        // in the test's folder and not where the test program was started.
        ASSERT_TRUE(::SetCurrentDirectoryA(folder.Path().c_str()));
        name = folder.File("Layout.dia");
        Open(false);
    }
    // The dialog is closed while its factors still apply. The old current folder is put back
    // before the `folder` member is destroyed, since Windows does not remove a directory that is
    // still a process's current one.
    void TearDown() override {
        DialogTests::CloseOrRelease(dialog);
        ::SetCurrentDirectoryA(current);
        // Undoes the replacement made by the failed-store test; the pointer is global and would
        // otherwise make later stores fail too.
        FileReplacement::FlushFile = savedFlush;
        factors.Restore();
        TestSupport::PumpUntilIdle();
    }

    // Opens the dialog afresh, with its stored layout when loadLayout.
    void Open(bool loadLayout, bool storable = true, std::int32_t version = 3,
              const char* dialogName = "Layout") {
        // The previous dialog must go first: `InitDialogRecord` resets the record, and the window
        // and items it refers to could then no longer be released through it.
        DialogTests::CloseOrRelease(dialog);
        InitDialogRecord(dialog);
        ASSERT_TRUE(NewDialog(dialog, items, true, storable, "Layout", FromCString(dialogName), 0,
                              12, N, 40, 300, 300, 200, version));
        ASSERT_TRUE(
            Dial::OpenDialog(dialog, 8, Define, nullptr, loadLayout, true, true, true, false));
        // These fields are set after `OpenDialog`, so they stand whether or not a layout was
        // loaded, and they replace what a load put there. What the file does to them shows only
        // after a later `Load`.
        Strings::Assign(items[Number]->tail.prefix, "f=");
        Strings::Assign(items[Secret]->text, "hunter2");
        items[Secret]->hiddenText = true;
        TestSupport::PumpUntilIdle();
    }

    // The store may write a made-up name into its argument, so it gets a writable copy with room
    // for 261 characters and `name` stays as the test set it.
    bool Store() {
        char n[261];
        Strings::Assign(n, FromCString(name.c_str()));
        return DialogFiles::StoreDialogFile(dialog, n);
    }
    // With `showErrors` a refusal opens a modal box, so a test that expects one needs a
    // `ModalAnswerer` alive before the call.
    bool Load(bool showErrors) {
        char n[261];
        Strings::Assign(n, FromCString(name.c_str()));
        return DialogFiles::LoadDialogFile(dialog, n, showErrors);
    }
    std::string Bytes() const { return TestSupport::ReadFileContents(name); }

    // Declared first and so destroyed last, after the other members.
    TestSupport::TempFolder folder;
    char current[MAX_PATH] = "";
    std::string name;
    DialogTests::ScreenFactors factors;
    // Taken when the fixture is constructed, before a test body can replace the flusher.
    FileReplacement::FileFlusher savedFlush = FileReplacement::FlushFile;
};

TEST_F(LayoutFiles, AnEmptyNameIsMadeFromTheDialogsNameInTheCurrentFolder) {
    Open(false, true, 3, "My Dlg/1:x");
    char n[261] = "";
    EXPECT_TRUE(DialogFiles::StoreDialogFile(dialog, n));
    // The space became an underscore, the slash and the colon were dropped, and the name was
    // handed back through `n`.
    EXPECT_STREQ(n, "My_Dlg1x.dia");
    EXPECT_TRUE(folder.Exists("My_Dlg1x.dia"));
}

TEST_F(LayoutFiles, TheFileIsTheHeaderAndOneRecordPerItemWithGeometryInLayoutUnits) {
    ASSERT_TRUE(Store());
    const std::string b = Bytes();
    // 512 + 312 * 9 = 3320 bytes, the ninth record being the dialog's own.
    ASSERT_EQ(b.size(), 512u + 312u * (N + 1));
    EXPECT_EQ(I32(b, 0), 3);
    // Offset 4 is the header length, 8 the record length, 12 the layout version passed to
    // `NewDialog` and 16 the processor. The conflict test below changes three of these to provoke
    // its questions.
    EXPECT_EQ(I32(b, 4), 512);
    EXPECT_EQ(I32(b, 8), 312);
    EXPECT_EQ(I16(b, 12), 3);
    EXPECT_EQ(I16(b, 14), 1);
    EXPECT_EQ(b[16], 1);
    EXPECT_EQ(b[17], 0);
    // Unused header bytes are written as zeros, and the loader depends on it: a nonzero byte there
    // makes the file count as damaged.
    EXPECT_EQ(b.substr(18, 6), std::string(6, '\0'));
    EXPECT_EQ(b.substr(64, 448), std::string(448, '\0'));
    // The window was opened at 1.2 times 300 x 200 layout units.
    const std::int32_t w = I32(b, 32) - I32(b, 24);
    const std::int32_t h = I32(b, 36) - I32(b, 28);
    // The bounds at 24, 28, 32 and 36 are left, top, right and bottom. One unit of slack covers
    // the rounding of 360 / 1.2 and 240 / 1.2 at both edges.
    EXPECT_NEAR(w, 300, 1);
    EXPECT_NEAR(h, 200, 1);

    // "ok" was defined at left 10, bottom 30, 80 x 20 and is 12, 12, 96 x 24 on the screen.
    ASSERT_EQ(items[Ok]->rect.left, 12);
    // Within a record the name is at 0, the text at 86 and the rectangle at 216 as left, top,
    // right, bottom. The right edge is 108 / 1.2 = 90 and the bottom 36 / 1.2 = 30.
    const std::size_t ok = RecordAt(Ok);
    EXPECT_EQ(b.substr(ok, 3), std::string("ok\0", 3));
    EXPECT_EQ(b.substr(ok + 86, 3), std::string("OK\0", 3));
    EXPECT_EQ(I32(b, ok + 216), 10);
    EXPECT_EQ(I32(b, ok + 220), 10);
    EXPECT_EQ(I32(b, ok + 224), 90);
    EXPECT_EQ(I32(b, ok + 228), 30);
    EXPECT_EQ(I16(b, ok + 180), 12);
    // Only number and list kinds carry the length; the framed number's prefix is its tail.
    EXPECT_EQ(I16(b, ok + 190), 0);
    EXPECT_EQ(b.substr(RecordAt(Number) + 232, 3), std::string("f=\0", 3));
    EXPECT_NE(I16(b, RecordAt(Number) + 190), 0);
    // The check box's box rectangle is stored divided by the factor as well.
    const ItemRect& box = items[Check]->tail.box.rect;
    // The tail starts at 232 and its meaning depends on the item's kind. Here it opens with a
    // rectangle, so left is at 232 and bottom 12 bytes later.
    EXPECT_NEAR(I32(b, RecordAt(Check) + 232), box.left / 1.2, 1);
    EXPECT_NEAR(I32(b, RecordAt(Check) + 244), box.bottom / 1.2, 1);
}

TEST_F(LayoutFiles, AHiddenTextIsNeverWrittenNorReplaced) {
    ASSERT_TRUE(Store());
    const std::string b = Bytes();
    // The search covers the whole file, so a copy left in some other field or in a tail would be
    // found as well.
    EXPECT_EQ(b.find("hunter2"), std::string::npos);
    EXPECT_EQ(b.substr(RecordAt(Secret) + 86, 80), std::string(80, '\0'));
    // The file's text field for this item is empty, so the load has to skip it; copying it would
    // wipe the text the user typed.
    ASSERT_TRUE(Load(true));
    EXPECT_STREQ(items[Secret]->text, "hunter2");
}

TEST_F(LayoutFiles, AStoredLayoutLoadsBackByteForByteAndOpensWhereItWasLeft) {
    // The edges are multiples of 12 so that they survive the trip: 156 / 1.2 is 130 and returns as
    // 156. A value such as 16 would come back as 15.
    items[Ok]->rect = {60, 36, 156, 60};
    Strings::Assign(items[Label]->text, "Moved");
    items[Label]->alignment = 2;
    items[Switch]->tail.onColor = {0x1111, 0x2222, 0x3333};
    items[List]->tail.list.secondKeyChar = 'p';
    items[List]->tail.list.secondKeyCode = 2;
    ASSERT_TRUE(Store());
    const std::string first = Bytes();

    // The dialog is built anew from `Define`, so the moved geometry and the changed text can only
    // come from the file.
    Open(true);
    EXPECT_EQ(items[Ok]->rect.left, 60);
    EXPECT_EQ(items[Ok]->rect.bottom, 60);
    EXPECT_STREQ(items[Label]->text, "Moved");
    EXPECT_EQ(items[Label]->alignment, 2);
    EXPECT_EQ(items[Switch]->tail.onColor.green, 0x2222);
    EXPECT_EQ(items[List]->tail.list.secondKeyChar, 'p');
    ASSERT_TRUE(Store());
    // Every byte but the check box's pitch, which each store truncates once more (16 pixels
    // at 1.2 are stored as 13, opened as 15).
    std::string again = Bytes();
    ASSERT_EQ(again.size(), first.size());
    // The pitch sits just behind the box rectangle, at 232 + 16. Its two bytes are taken from the
    // first file, which leaves the comparison strict for the others.
    again.replace(RecordAt(Check) + 248, 2, first.substr(RecordAt(Check) + 248, 2));
    EXPECT_EQ(FirstDifference(again, first), -1);
}

// A layout whose window record holds values the window cannot be opened with (an empty title)
// loads with the defined ones in their place: the dialog opens with its title and the rest of
// the layout, and the define procedure runs once.
TEST_F(LayoutFiles, ValuesThatWouldRefuseTheWindowKeepTheirDefinitions) {
    // Moved away from its defined place, so that the check on the left edge can tell the file's
    // layout from the definitions.
    items[Ok]->rect = {60, 36, 156, 60};
    ASSERT_TRUE(Store());
    const std::string stored = Bytes();
    struct Case {
        const char* what;
        std::size_t at;
        std::string bytes;
        const char* title;
    } cases[] = {
        {"an empty title", RecordAt(0) + 86, std::string(80, '\0'), "Layout"},
        {"an empty title, its field's tail not cleared", RecordAt(0) + 86, std::string(1, '\0'),
         "Layout"},
        {"a title of its own", RecordAt(0) + 86, std::string("Mine") + '\0', "Mine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string b = stored;
        // Replaces as many bytes as it inserts, so the file keeps its length. The one-byte case
        // leaves "ayout" behind the terminator: a title must count as empty by its first byte, not
        // by a cleared field.
        b.replace(c.at, c.bytes.size(), c.bytes);
        ASSERT_TRUE(TestSupport::WriteFileContents(name, b));
        // Reset right before the opening, so the count covers this case alone. A second run would
        // mean the dialog was first refused and then defined again.
        defines = 0;
        DialogTests::CloseOrRelease(dialog);
        InitDialogRecord(dialog);
        ASSERT_TRUE(NewDialog(dialog, items, true, true, "Layout", "Layout", 0, 12, N, 40, 300, 300,
                              200, 3));
        ASSERT_TRUE(Dial::OpenDialog(dialog, 8, Define, nullptr, true, true, true, true, false));
        EXPECT_EQ(defines, 1);
        EXPECT_STREQ(items[0]->text, c.title);
        char title[100] = "";
        // The title is read from the real window as well, since the item's text could be right
        // while the window was created with another one.
        GetWindowTextA(Host::ToHwnd(Host::WindowHandleOf(dialog.window)), title, sizeof title);
        EXPECT_STREQ(title, c.title);
        EXPECT_EQ(items[Ok]->rect.left, 60); // the rest of the layout is the file's
        TestSupport::PumpUntilIdle();
    }
}

TEST_F(LayoutFiles, RecordsFindTheirItemsByNameAfterReordersAndRenames) {
    // These numbers follow the first order of definition; the names in the records are what links
    // them to the items after the swap.
    items[Number]->rect = {200, 120, 260, 144}; // "num"
    items[Check]->rect = {24, 180, 120, 204};   // "check"
    items[Label]->rect = {0, 0, 12, 12};        // "label", renamed below
    items[Switch]->rect = {140, 200, 200, 224};
    ASSERT_TRUE(Store());
    // Set after the store and before the opening, so the file has the old order and names while
    // the dialog has the new ones.
    reordered = true;
    Open(true);
    EXPECT_EQ(items[Check]->kind, FramedNumberItem);
    EXPECT_EQ(items[Check]->rect.left, 200); // "num", now item 4
    EXPECT_EQ(items[Number]->rect.left, 24); // "check", now item 2
    EXPECT_EQ(items[Switch]->rect.left, 140);
    // "caption" has no record: its definition, at 1.2.
    EXPECT_EQ(items[Label]->rect.left, 120);
    // 120 * 1.2 = 144. Had the old "label" record been applied because it is also number 8, the
    // bottom would be 12.
    EXPECT_EQ(items[Label]->rect.bottom, 144);
}

// Loaded into a dialog already open, only what the file held is made pixels: an item it has no
// record for keeps its geometry, and a file that ends after its header leaves the window's.
TEST_F(LayoutFiles, LoadingIntoAnOpenDialogScalesOnlyWhatTheFileHeld) {
    items[Number]->rect = {200, 120, 260, 144}; // "num"
    ASSERT_TRUE(Store());
    reordered = true; // "label" becomes "caption", which has no record
    Open(false);
    // A copy taken before the load. These values are already pixels, and scaling them again would
    // move the left edge from 120 to 144.
    const ItemRect caption = items[Label]->rect;
    ASSERT_TRUE(Load(true));
    EXPECT_EQ(items[Check]->rect.left, 200); // "num", now item 4, from the file
    EXPECT_EQ(items[Check]->rect.bottom, 144);
    EXPECT_EQ(items[Label]->rect.left, caption.left);
    EXPECT_EQ(items[Label]->rect.right, caption.right);
    EXPECT_EQ(items[Label]->rect.bottom, caption.bottom);

    const Wind::WindowBounds before = dialog.bounds;
    // The load is refused, yet the header already carries window bounds in layout units. Taking
    // them over would leave the open window with unscaled bounds.
    ASSERT_TRUE(TestSupport::WriteFileContents(name, Bytes().substr(0, 512)));
    EXPECT_FALSE(Load(false));
    EXPECT_EQ(dialog.bounds.left, before.left);
    EXPECT_EQ(dialog.bounds.right, before.right);
    EXPECT_EQ(dialog.bounds.bottom, before.bottom);
}

TEST_F(LayoutFiles, LongerAndShorterRecordsAreReadAsTheHeaderSays) {
    items[Ok]->rect = {60, 36, 156, 60};
    items[Label]->rect = {96, 96, 180, 120};
    ASSERT_TRUE(Store());
    const std::string stored = Bytes();
    // Both lengths exceed 312, so a reader that stepped by its own record size would land in the
    // 0xAA filler from the second record on.
    for (const std::int32_t length : {400, 600}) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(TestSupport::WriteFileContents(name, WithRecordLength(stored, length)));
        Open(true);
        EXPECT_EQ(items[Ok]->rect.left, 60);
        EXPECT_EQ(items[Label]->rect.left, 96);
        EXPECT_STREQ(items[Number]->tail.prefix, "f=");
    }
}

// A record too short for the rectangle and the tail must not take them from the record before.
TEST_F(LayoutFiles, AShortRecordLeavesTheMissingFieldsClearedNotThoseOfThePreviousRecord) {
    items[Ok]->rect = {60, 36, 156, 60};
    ASSERT_TRUE(Store());
    // At 200 bytes a record still has its name, text and unit, but neither the rectangle at 216
    // nor the tail at 232.
    std::string b = WithRecordLength(Bytes(), 200);
    // The previous record's bytes 200..311 would be "f=" and a rectangle.
    ASSERT_TRUE(TestSupport::WriteFileContents(name, b));
    ASSERT_TRUE(Load(true));
    EXPECT_STREQ(items[Pair]->text, "Pair");
    // The item had a nonzero rectangle before the load, so zero shows that the missing field was
    // cleared and not merely left alone.
    EXPECT_EQ(items[Pair]->rect.left, 0);
    EXPECT_EQ(items[Pair]->rect.right, 0);
    EXPECT_EQ(items[Number]->tail.prefix[0], '\0');
}

TEST_F(LayoutFiles, FieldsThatIndexAreHeldWithinTheirRangesAndTextsEndInTheirFields) {
    ASSERT_TRUE(Store());
    std::string b = Bytes();
    const std::size_t n = RecordAt(Number);
    // The three text fields are filled to the last byte with no terminator. The load has to end
    // each inside its field, which leaves 79, 7 and 79 characters.
    b.replace(n + 86, 80, std::string(80, 'T'));
    b.replace(n + 166, 8, std::string(8, 'U'));
    b.replace(n + 232, 80, std::string(80, 'P'));
    b[n + 183] = static_cast<char>(0xFF);
    b[n + 184] = static_cast<char>(200);
    b[n + 186] = static_cast<char>(99);
    b[n + 187] = static_cast<char>(7);
    Put16(b, n + 180, 999);
    Put16(b, n + 190, 5000);
    // As a signed 16-bit number this is -32768, the lowest possible, and it is raised to 0. The
    // 0xFFFF for "pair" is likewise -1 and is raised to 1.
    Put16(b, n + 192, 0x8000);
    Put16(b, RecordAt(Pair) + 190, 0xFFFF);
    b[RecordAt(Pair) + 232 + 38] = static_cast<char>(250);
    ASSERT_TRUE(TestSupport::WriteFileContents(name, b));
    // The load still succeeds: values out of range are moved to the nearest accepted one, unlike
    // the flag and unused bytes that make a record count as damaged further below.
    ASSERT_TRUE(Load(true));
    const DialogItem& num = *items[Number];
    EXPECT_EQ(std::strlen(num.text), 79u);
    EXPECT_EQ(std::strlen(num.unit), 7u);
    EXPECT_EQ(std::strlen(num.tail.prefix), 79u);
    EXPECT_EQ(num.style, 0x7F);
    EXPECT_EQ(num.alignment, 3);
    EXPECT_EQ(num.format, EngineeringFormat);
    EXPECT_EQ(num.zeroText, 2);
    EXPECT_EQ(num.size, 48);
    EXPECT_EQ(num.length, TextSize);
    EXPECT_EQ(num.digits, 0);
    EXPECT_EQ(items[Pair]->length, 1);
    EXPECT_EQ(items[Pair]->tail.drag.state, 3);
    // Nothing is compared here; drawing works from the loaded fields and has to get through with
    // them.
    Dial::DrawDialog(&dialog);
}

TEST_F(LayoutFiles, ADrag2ItemGetsBackItsLengthAndDragTail) {
    items[Pair]->length = 9;
    items[Pair]->tail.drag.step = 0.25;
    items[Pair]->tail.drag.runLimit = 17;
    items[Pair]->tail.drag.inverted = true;
    ASSERT_TRUE(Store());
    // Different values are put in first, so that matching ones afterwards must have been read from
    // the file.
    items[Pair]->length = 3;
    items[Pair]->tail.drag = {};
    ASSERT_TRUE(Load(true));
    EXPECT_EQ(items[Pair]->length, 9);
    EXPECT_EQ(items[Pair]->tail.drag.step, 0.25);
    EXPECT_EQ(items[Pair]->tail.drag.runLimit, 17);
    EXPECT_TRUE(items[Pair]->tail.drag.inverted);
}

TEST_F(LayoutFiles, AMissingFileIsNoErrorUnlessErrorsAreShown) {
    name = folder.File("none.dia");
    const ItemRect before = items[Ok]->rect;
    // Success here means that the definitions stand. The same call on a damaged file returns
    // false.
    EXPECT_TRUE(Load(false));
    EXPECT_EQ(items[Ok]->rect.left, before.left);
    TestSupport::ModalAnswerer ok("OK");
    EXPECT_FALSE(Load(true));
    ASSERT_EQ(ok.Count(), 1);
    // `rfind` with position 0 tests only whether the text starts this way; the reason that follows
    // is left open.
    EXPECT_EQ(ok.Text().rfind("Error loading '" + name + "':   ", 0), 0u) << ok.Text();
}

TEST_F(LayoutFiles, ADialogThatIsNotStorableIsRefusedWithItsNote) {
    Open(false, false);
    TestSupport::ModalAnswerer ok("OK");
    EXPECT_FALSE(Store());
    EXPECT_FALSE(Load(true));
    EXPECT_FALSE(Load(false));
    // Three refused calls but two notes, because the load without `showErrors` says nothing.
    EXPECT_EQ(ok.Texts(), (std::vector<std::string>{"Error: this dialog cannot be stored!\n",
                                                    "Error: dialog not setup to be read!\n"}));
    EXPECT_FALSE(folder.Exists("Layout.dia"));
}

// One changed header field, the button to press and the outcome expected. `word` selects a
// four-byte write; otherwise one byte is changed, which is enough to turn version 3 into 7 because
// its high byte is 0.
struct ConflictCase {
    const char* label;
    std::size_t at;
    std::uint32_t value;
    bool word;
    const char* message;
    const char* press;
    bool loads;
};

TEST_F(LayoutFiles, ConflictsAskOnceAndAbortUnlessLoadIsChosen) {
    items[Ok]->rect = {60, 36, 156, 60};
    ASSERT_TRUE(Store());
    const std::string stored = Bytes();
    const ConflictCase cases[] = {
        {"header length", 4, 500, true,
         "Header Length conflict loading \"Layout.dia\":\" loading aborted.", "Abort", false},
        {"processor", 16, 2, false,
         "Version conflict (wrong CPU) loading \"Layout.dia\":\" loading aborted.", "Abort", false},
        {"version, abort", 12, 7, false, "Version conflict loading \"Layout.dia\":", "Abort",
         false},
        {"version, load", 12, 7, false, "Version conflict loading \"Layout.dia\":", "Load", true},
    };
    for (const ConflictCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::string b = stored;
        if (c.word) {
            Put32(b, c.at, c.value);
        } else {
            b[c.at] = static_cast<char>(c.value);
        }
        ASSERT_TRUE(TestSupport::WriteFileContents(name, b));
        items[Ok]->rect = {1, 1, 2, 2};
        // An accepted load can give the dialog the file's version, so it is set back to keep each
        // case independent of the one before.
        dialog.version = 3;
        TestSupport::ModalAnswerer answer(c.press);
        EXPECT_EQ(Load(true), c.loads);
        ASSERT_EQ(answer.Count(), 1); // no "Error loading" after the question
        EXPECT_EQ(answer.Text(), c.message);
        const auto& buttons = answer.Snapshots().front().buttons;
        EXPECT_EQ(buttons.back(), "Abort");
        EXPECT_EQ(answer.Snapshots().front().defaultButton, "Abort");
        // A message that already announces the abort offers just that button; the plain version
        // question offers Load as well.
        EXPECT_EQ(buttons.size(),
                  std::string(c.message).find("aborted") == std::string::npos ? 2u : 1u);
        // 60 comes from the file; 1 is the marker set above and shows that an aborted load left
        // the item alone.
        EXPECT_EQ(items[Ok]->rect.left, c.loads ? 60 : 1);
    }
}

// A damaged file is refused whole, with the reader's reason, and changes no item; the reason is
// kept for a caller that loads without notes.
TEST_F(LayoutFiles, ACutOrDamagedFileIsRefusedWithItsReasonAndChangesNothing) {
    items[Ok]->rect = {60, 36, 156, 60};
    ASSERT_TRUE(Store());
    const std::string stored = Bytes();
    std::string flipped = stored;
    // Starting at 19 puts the first flip among the header's zero bytes 18 to 23, so this file is
    // refused at its header before its records matter.
    for (std::size_t at = 19; at < flipped.size(); at += 20) {
        flipped[at] = static_cast<char>(~flipped[at]);
    }
    // Each case starts from the intact file and differs from it in one byte, so the refusal can
    // have no other cause.
    auto with = [&](std::size_t at, char value) {
        std::string b = stored;
        b[at] = value;
        return b;
    };
    // Reasons count records from 0, so the third one is "record 2". Half of 3320 bytes is 1660,
    // which is three whole records and 212 bytes of a fourth. A header alone counts as cut short
    // too, since the dialog's own record is missing.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"cut to half its size", stored.substr(0, stored.size() / 2),
         "the file ends inside a record (cut short)"},
        {"cut inside its last record", stored.substr(0, stored.size() - 1),
         "the file ends inside a record (cut short)"},
        {"only the header", stored.substr(0, 512), "the file ends inside a record (cut short)"},
        {"every 20th byte flipped", flipped, "damaged header"},
        {"a header byte that is always 0", with(300, 'x'), "damaged header"},
        {"a flag of the third record", with(RecordAt(2) + 83, 7), "damaged record 2"},
        {"an unused byte of the last record", with(RecordAt(N) + 205, 1), "damaged record 8"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(TestSupport::WriteFileContents(name, c.bytes));
        items[Ok]->rect = {1, 1, 2, 2};
        TestSupport::ModalAnswerer ok("OK");
        EXPECT_FALSE(Load(true));
        ASSERT_EQ(ok.Count(), 1);
        EXPECT_EQ(ok.Text().rfind("Error loading '" + name + "':   " + c.reason + "\n", 0), 0u)
            << ok.Text();
        EXPECT_EQ(items[Ok]->rect.left, 1) << "an item was changed";
        // Loaded again without notes, so that the reason read next belongs to the silent refusal.
        EXPECT_FALSE(Load(false));
        char reason[200] = "";
        DialogFiles::LastRefusal(reason);
        EXPECT_STREQ(reason, c.reason);
    }
    ASSERT_TRUE(TestSupport::WriteFileContents(name, stored));
    EXPECT_TRUE(Load(true));
    // Starts as "x" so that the empty result must have been written by the call. A load that
    // succeeds clears the reason of the refusal before it.
    char reason[200] = "x";
    DialogFiles::LastRefusal(reason);
    EXPECT_STREQ(reason, "");
}

// Bounds that lie beyond the frame bring the window back inside it, whole.
TEST_F(LayoutFiles, AWindowOutsideTheFrameIsBroughtInsideIt) {
    ASSERT_TRUE(Store());
    const Host::Rect frame = Host::ScreenRect;
    // The window is about 360 pixels wide at factor 1.2, so a narrower frame could not hold it
    // whole.
    ASSERT_GT(frame.right - frame.left, 400);
    const std::string stored = Bytes();
    const struct {
        const char* what;
        std::int32_t left, top;
    } cases[] = {{"far right and below", 30000, 30000}, {"far left and above", -30000, -30000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string b = stored;
        // Both edges are moved by the same amount, so the stored size stays the same and only the
        // position is out of reach.
        const std::int32_t width = I32(b, 32) - I32(b, 24);
        const std::int32_t height = I32(b, 36) - I32(b, 28);
        Put32(b, 24, static_cast<std::uint32_t>(c.left));
        Put32(b, 28, static_cast<std::uint32_t>(c.top));
        Put32(b, 32, static_cast<std::uint32_t>(c.left + width));
        Put32(b, 36, static_cast<std::uint32_t>(c.top + height));
        ASSERT_TRUE(TestSupport::WriteFileContents(name, b));
        ASSERT_TRUE(Load(true));
        RECT placed;
        ASSERT_TRUE(GetWindowRect(Host::ToHwnd(Host::WindowHandleOf(dialog.window)), &placed));
        RECT inside;
        // The parent's rectangle is in screen coordinates like that of the window, so the two
        // compare directly.
        ASSERT_TRUE(
            GetWindowRect(GetParent(Host::ToHwnd(Host::WindowHandleOf(dialog.window))), &inside));
        EXPECT_GE(placed.left, inside.left);
        EXPECT_GE(placed.top, inside.top);
        EXPECT_LE(placed.right, inside.right);
        EXPECT_LE(placed.bottom, inside.bottom);
        // The stored width is 300 layout units. More than 300 pixels shows that it was scaled and
        // that the window was moved, not clipped.
        EXPECT_GT(placed.right - placed.left, 300) << "the window was not kept whole";
    }
}

TEST_F(LayoutFiles, ALayoutVersionOfZeroTakesAnyFileVersionWithoutAsking) {
    ASSERT_TRUE(Store());
    std::string b = Bytes();
    Put16(b, 12, 9);
    ASSERT_TRUE(TestSupport::WriteFileContents(name, b));
    // The file now says 9. With the dialog's version at 3 this would raise the conflict question;
    // no answerer is set up here because none may appear.
    dialog.version = 0;
    EXPECT_TRUE(Load(true));
    // The dialog takes over the version it found in the file.
    EXPECT_EQ(dialog.version, 9);
}

TEST_F(LayoutFiles, AFailedStoreKeepsThePreviousFileAndSaysWhy) {
    ASSERT_TRUE(Store());
    const std::string good = Bytes();
    // Changed after the first store, so a file that had been replaced would differ from `good`.
    items[Ok]->rect = {60, 36, 156, 60};
    // A lambda without captures converts to the plain function pointer this slot needs. Its
    // negative result makes the store fail at the flush, before the old file is replaced.
    FileReplacement::FlushFile = [](const char*) -> std::int32_t { return -112; };
    TestSupport::ModalAnswerer ok("OK");
    EXPECT_FALSE(Store());
    ASSERT_EQ(ok.Count(), 1);
    EXPECT_EQ(ok.Text().rfind("Error storing '" + name + "':   ", 0), 0u) << ok.Text();
    EXPECT_EQ(FirstDifference(Bytes(), good), -1) << "the previous file was changed";
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(folder.File("*.tmp").c_str(), &found);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE) << "a temporary file was left behind";
    // A search handle exists only if a file was found, which is the failing case; it is closed so
    // that the open search does not hold on to the folder.
    if (h != INVALID_HANDLE_VALUE) {
        FindClose(h);
    }
}

} // namespace
