// The dialog layout reader fed mutated good layout files through real files: whatever it takes,
// every item keeps what the file does not hold (its kind, value, procedures, name), every field
// that indexes stays in its range and every text ends inside its field, and the dialog draws;
// whatever it refuses, it says why in one note, and a file cut inside its records is never taken.
// Every good layout, one without a title too, opens the dialog, and no layout taken leaves it
// without a title.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialogFiles.h"
#include "runtime/Strings.h"
#include "tests/dialogs/DialogEngine.h"
#include "tests/fuzz/Fuzz.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Application.h"

namespace {

using namespace DialDef;

// The values index items and also place the records in the stored file: record k starts at 512 +
// 312 * k, with record 0 belonging to the window itself. Adding an item therefore changes the file
// size the test expects and the range of its loops.
enum : std::int16_t {
    Ok = 1,
    Switch,
    Check,
    Multi,
    Label,
    Number,
    Drag,
    List,
    Edit,
    Pair,
    TrueFalse,
    User,
    ItemCount = User
};

DialogRecord dialog;
// One slot more than ItemCount, since slot 0 holds the window's own item, whose text is the title.
DialogItem* items[ItemCount + 1];

// Run by Dial::OpenDialog as a callback. The names must differ from each other, because the layout
// with reversed records relies on a record being matched to its item by name and not by position.
void Define() {
    DefineItem(dialog, Ok, ButtonItem, "ok", true, "OK", 10, 30, 80, 20);
    DefineItem(dialog, Switch, SwitchItem, "switch", true, "Switch", 100, 30, 80, 20);
    DefineItem(dialog, Check, CheckBoxItem, "check", true, "Check", 10, 60, 80, 20);
    DefineItem(dialog, Multi, MultiCheckItem, "multi", true, "", 100, 60, 120, 20);
    DefineItem(dialog, Label, TextItem, "label", true, "Label", 10, 90, 80, 20);
    DefineItem(dialog, Number, FramedNumberItem, "number", true, "", 100, 90, 80, 20);
    DefineItem(dialog, Drag, DragItem, "drag", true, "", 10, 120, 80, 20);
    DefineItem(dialog, List, ListItem, "list", true, "", 100, 120, 80, 20);
    DefineItem(dialog, Edit, EditTextItem, "edit", true, "", 10, 150, 80, 20);
    DefineItem(dialog, Pair, Drag2Item, "pair", true, "Pair", 100, 150, 80, 20);
    DefineItem(dialog, TrueFalse, TrueFalseItem, "truefalse", true, "", 10, 180, 80, 20);
    DefineItem(dialog, User, UserItem, "user", true, "", 100, 180, 80, 20);
}

// The second callback of Dial::OpenDialog. It gives the list its entries and the two number items
// different value types and formats, so that Kept has distinct value types, limits and a menu to
// compare.
void SetUpItems() {
    NewItemList(dialog, List, 0, "");
    AppendListEntry(dialog, List, "one");
    AppendListEntry(dialog, List, "two");
    SetItemNumber(dialog, Number, "V", FixedFormat, LongRealValue, 8, 2, 1, -10, 10, 1, false, 0);
    SetItemNumber(dialog, Drag, "", IntegerFormat, IntegerValue, 5, 0, 1, -100, 100, 1, false, 0);
}

// What an item holds that no record may change.
struct Kept {
    std::uint8_t kind, valueType;
    bool hiddenText, macroItem;
    void* value;
    double minimum, maximum;
    ActionProc action;
    ItemProc draw;
    // A copy of the characters, not a pointer: a pointer would lead back to the live item and
    // compare equal after any change.
    char name[TextSize];
    char* textPointer;
    Host::MenuRecord* menu;
    std::int32_t tipIndex;
    std::int16_t group;

    explicit Kept(const DialogItem& i)
        : kind(i.kind), valueType(i.valueType), hiddenText(i.hiddenText), macroItem(i.macroItem),
          value(i.value), minimum(i.minimum), maximum(i.maximum), action(i.Action), draw(i.Draw),
          name(), textPointer(i.tail.textPointer), menu(i.tail.list.menu), tipIndex(i.tipIndex),
          group(i.group) {
        // Copies the whole field, so Same also notices a change in the bytes behind the
        // terminator.
        std::memcpy(name, i.name, sizeof name);
    }
    // Pointers are compared by address: a replaced menu or value variable is noticed, a change
    // inside what they point to is not.
    bool Same(const DialogItem& i) const {
        return kind == i.kind && valueType == i.valueType && hiddenText == i.hiddenText &&
               macroItem == i.macroItem && value == i.value && minimum == i.minimum &&
               maximum == i.maximum && action == i.Action && draw == i.Draw &&
               std::memcmp(name, i.name, sizeof name) == 0 && textPointer == i.tail.textPointer &&
               menu == i.tail.list.menu && tipIndex == i.tipIndex && group == i.group;
    }
};

bool Ends(const char* text, std::size_t size) {
    // The search stops at size, so an unterminated field is reported without reading past it.
    return std::memchr(text, '\0', size) != nullptr;
}

// "" when the item's fields are within their ranges.
std::string RangeFault(const DialogItem& i) {
    if (!Ends(i.text, TextSize) || !Ends(i.unit, UnitSize) || !Ends(i.tail.prefix, TextSize)) {
        return "a text runs past its field";
    }
    if (i.alignment > 3 || i.format > EngineeringFormat || i.zeroText > 2 || i.style > 0x7F) {
        return "alignment, format, zero text or style out of range";
    }
    // A length of 1 to TextSize and 0 to 20 digits pass. This message carries the numbers because
    // either of two fields can be the cause.
    if (i.length < 1 || i.length > TextSize || i.digits < 0 || i.digits > 20) {
        return "length " + std::to_string(i.length) + " or digits " + std::to_string(i.digits);
    }
    if (i.size < 5 || i.size > 48 || i.font < 0 || i.tail.drag.state > 3) {
        return "size, font or drag state out of range";
    }
    return "";
}

// The header and at least one record, every record whole, as the header's record length says.
bool WholeRecords(const std::string& file) {
    // Guards the read of bytes 8 to 11 below and keeps the subtraction of 512 from wrapping
    // around.
    if (file.size() < 512) {
        return false;
    }
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i) {
        // Little-endian, put together from the highest byte down: 38 01 00 00 gives 0, 0, 1 and
        // then 0x138 = 312.
        length = (length << 8) | static_cast<std::uint8_t>(file[8 + i]);
    }
    const std::size_t records = file.size() - 512;
    // The test for zero comes first because the remainder divides by length. With length 312, the
    // good file's 4056 record bytes are 13 records and pass; a file cut to 1000 bytes leaves 488,
    // remainder 176, and fails.
    return length > 0 && records >= length && records % length == 0;
}

class DialogFileFuzz : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(DialogTests::StartDialogEngine());
        factors.Set(1.2, Application::FontFactor);
        // Opening with its layout loads "Fuzz.dia" from the current folder.
        ::GetCurrentDirectoryA(sizeof current, current);
        // The layout is looked for by a relative name, so the folder must be current before any
        // Open(true).
        ASSERT_TRUE(::SetCurrentDirectoryA(folder.Path().c_str()));
        Open(false);
    }
    // The former folder is made current again before the fixture's members are destroyed, as
    // Windows does not remove a folder that is a process's current one.
    void TearDown() override {
        DialogTests::CloseOrRelease(dialog);
        ::SetCurrentDirectoryA(current);
        factors.Restore();
        TestSupport::PumpUntilIdle();
    }
    // Opens the dialog afresh, with the layout of "Fuzz.dia" when loadLayout.
    void Open(bool loadLayout) {
        // Open is called repeatedly on the same global record, so the former dialog has to go
        // before InitDialogRecord overwrites its state. On the very first call the record is still
        // all zero.
        DialogTests::CloseOrRelease(dialog);
        InitDialogRecord(dialog);
        ASSERT_TRUE(NewDialog(dialog, items, true, true, "Fuzz", "Fuzz", 0, 12, ItemCount, 300, 250,
                              240, 220, 0));
        ASSERT_TRUE(
            Dial::OpenDialog(dialog, 8, Define, SetUpItems, loadLayout, true, true, true, false));
        // Set after opening, so these two values hold whatever a loaded layout brought, and the
        // file stored by the test contains them.
        Strings::Assign(items[Number]->tail.prefix, "U=");
        items[List]->tail.list.secondKeyChar = 'p';
        TestSupport::PumpUntilIdle();
    }
    char current[MAX_PATH] = "";
    TestSupport::TempFolder folder;
    DialogTests::ScreenFactors factors;
};

// Every record lengthened or cut to the length, the header saying so.
std::string WithRecordLength(const std::string& file, std::uint32_t length) {
    std::string out = file.substr(0, 512);
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first, as WholeRecords reads it: 400 = 0x190 is written as 90 01 00 00.
        out[8 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
    }
    // Takes whole records of 312 bytes only, so the input must be a file in the stored form, not
    // one already resized.
    for (std::size_t at = 512; at + 312 <= file.size(); at += 312) {
        std::string rec = file.substr(at, 312);
        // A longer record ends in filler that is not zero: at 400, 88 bytes of 'x' follow the 312
        // real ones. A reader that took them for fields would show it.
        rec.resize(length, 'x');
        out += rec;
    }
    return out;
}

TEST_F(DialogFileFuzz, LoadedLayoutsKeepEveryItemWholeAndRefusalsSayWhy) {
    const std::string name = folder.File("Fuzz.dia");
    char fileName[261];
    Strings::Assign(fileName, FromCString(name.c_str()));
    ASSERT_TRUE(DialogFiles::StoreDialogFile(dialog, fileName));
    const std::string good = TestSupport::ReadFileContents(name);
    // Every offset below rests on this size, 512 + 312 * 13 = 4568. If the format grows, the
    // offsets of the title and the hints must be checked again.
    ASSERT_EQ(good.size(), 512u + 312u * (ItemCount + 1));
    // Reversed record order: every record found by its name.
    std::string reversed = good.substr(0, 512 + 312);
    // Header and window record stay in front; the items follow from 12 down to 1. Record 12 starts
    // at 4256 and ends exactly at 4568.
    for (std::int32_t k = ItemCount; k >= 1; --k) {
        reversed += good.substr(512 + 312 * static_cast<std::size_t>(k), 312);
    }
    // The window's record without a title: the defined one is kept.
    std::string untitled = good;
    // The title is the 80-byte text field at offset 86 of record 0; here all of it is zero.
    untitled.replace(512 + 86, 80, std::string(80, '\0'));
    std::string untitledTail = good;
    // Only the first byte is zero, so "uzz" stays behind the terminator: an empty title must be
    // recognised by its first character.
    untitledTail[512 + 86] = '\0';
    const std::vector<std::string> goods = {
        good,        WithRecordLength(good, 400), WithRecordLength(good, 600), reversed, untitled,
        untitledTail};
    // Each good layout opens the dialog.
    for (std::size_t i = 0; i < goods.size(); ++i) {
        SCOPED_TRACE("good layout " + std::to_string(i));
        ASSERT_TRUE(TestSupport::WriteFileContents(name, goods[i]));
        Open(true);
        EXPECT_TRUE(dialog.open);
        // For the two untitled layouts this shows that the title given to NewDialog survived the
        // load.
        EXPECT_STREQ(items[0]->text, "Fuzz");
    }
    // Back to the defined state, so that the direct loads below do not start from the last good
    // layout.
    Open(false);
    // The damaged files met in use are refused: one cut to half its size, one with every 20th
    // byte flipped.
    std::string flipped = good;
    for (std::size_t at = 19; at < flipped.size(); at += 20) {
        flipped[at] = static_cast<char>(~flipped[at]);
    }
    // Half of the file is 2284 bytes: the header, five whole records and 212 bytes of a sixth. The
    // flips start at byte 19 and leave the record length at 8 to 11 intact, so that file must be
    // refused for its contents.
    for (const std::string& damaged : {good.substr(0, good.size() / 2), flipped}) {
        ASSERT_TRUE(TestSupport::WriteFileContents(name, damaged));
        TestSupport::ModalAnswerer ok("OK");
        Strings::Assign(fileName, FromCString(name.c_str()));
        EXPECT_FALSE(DialogFiles::LoadDialogFile(dialog, fileName, true));
        EXPECT_EQ(ok.Count(), 1);
    }

    Fuzz::Hints hints;
    hints.words = {0, 4, 8, 24, 28, 32, 36};
    hints.bytes = {12, 13, 16, 17};
    for (std::int32_t k = 0; k <= ItemCount; ++k) {
        // Offsets for records of 312 bytes. In the lengthened layouts they fall on other fields or
        // filler, and the mutator skips bytes that lie behind the end of an input.
        const std::int32_t at = 512 + 312 * k;
        hints.words.push_back(at + 216);
        hints.words.push_back(at + 232);
        // 165 is the last byte of the text field (86 + 79), where a changed byte can take away the
        // terminator of a full text.
        for (const std::int32_t field : {0, 79, 80, 81, 165, 173, 180, 181, 183, 184, 186, 187, 190,
                                         191, 192, 193, 196, 270}) {
            hints.bytes.push_back(at + field);
        }
    }
    // Lengths around the end of the header (512) and of the first record (512 + 312 = 824); the
    // mutator moves each by up to one byte more.
    hints.lengths = {0, 100, 511, 512, 513, 823, 824, 1000};
    hints.values = {0, 1, 312, 400, 512, 513, 600, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};

    std::vector<DialogItem> defined;
    for (std::int32_t k = 0; k <= ItemCount; ++k) {
        defined.push_back(*items[k]);
    }
    const Wind::WindowBounds bounds = dialog.bounds;
    TestSupport::BoxAnswer byDefault;
    byDefault.ending = TestSupport::BoxAnswer::Return;

    Fuzz::Run("dialog layout reader", goods, hints, [&](const std::string& input, std::int32_t) {
        Fuzz::Verdict verdict;
        // Each input starts from the same items, bounds and version. Without this an accepted
        // layout would leak into the next check, and a stretch repeated with FUZZ_FROM could give
        // other results than the full run.
        for (std::int32_t k = 0; k <= ItemCount; ++k) {
            *items[k] = defined[static_cast<std::size_t>(k)];
        }
        dialog.bounds = bounds;
        dialog.version = 0;
        if (!TestSupport::WriteFileContents(name, input)) {
            verdict.fault = "the file could not be written";
            return verdict;
        }
        // Taken after the reset and before the load, so a difference can only come from the load.
        std::vector<Kept> kept;
        for (std::int32_t k = 0; k <= ItemCount; ++k) {
            kept.emplace_back(*items[k]);
        }
        std::vector<std::string> notes;
        {
            // The answerer lives just for this load, and its texts are copied out before it goes.
            TestSupport::ModalAnswerer answerer(std::vector<TestSupport::BoxAnswer>{byDefault});
            Strings::Assign(fileName, FromCString(name.c_str()));
            verdict.accepted = DialogFiles::LoadDialogFile(dialog, fileName, true);
            notes = answerer.Texts();
        }
        // Faulty when both are true or both false in meaning: taken although a note appeared, or
        // refused without one. Past this point a refusal has at least one note, which the next
        // check reads with front().
        if (verdict.accepted != notes.empty()) {
            verdict.fault = verdict.accepted
                                ? "accepted with a note: " + notes.front()
                                : "refused with " + std::to_string(notes.size()) + " notes";
            return verdict;
        }
        if (!verdict.accepted && notes.front().find("loading") == std::string::npos) {
            verdict.fault = "an unclear refusal: " + notes.front();
            return verdict;
        }
        if (verdict.accepted && !WholeRecords(input)) {
            verdict.fault = "a file that ends inside a record taken";
            return verdict;
        }
        if (verdict.accepted && items[0]->text[0] == '\0') {
            verdict.fault = "an empty title taken: the dialog would not open";
            return verdict;
        }
        // Stops at the first fault, so the message names the first item affected. Refused files
        // are checked too: a refusal must not leave an item damaged. Item 0 is compared with its
        // snapshot but not held to the ranges.
        for (std::int32_t k = 0; k <= ItemCount && verdict.fault.empty(); ++k) {
            if (!kept[static_cast<std::size_t>(k)].Same(*items[k])) {
                verdict.fault = "item " + std::to_string(k) + " changed outside its record";
            } else if (k > 0) {
                const std::string fault = RangeFault(*items[k]);
                if (!fault.empty()) {
                    verdict.fault = "item " + std::to_string(k) + ": " + fault;
                }
            }
        }
        // Drawing comes last, once the fields that index are known to be in range; a bad one is
        // then reported by item rather than met as a crash while drawing.
        if (verdict.fault.empty()) {
            Dial::DrawDialog(&dialog);
            if (!dialog.open || dialog.items != items || dialog.itemCount != ItemCount) {
                verdict.fault = "the dialog record was damaged";
            }
        }
        return verdict;
    });
}

} // namespace
