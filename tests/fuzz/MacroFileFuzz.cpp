// The macro-file reader fed mutated good macro files through real files: lines repeated, cut,
// renumbered and lengthened, versions changed, bytes flipped; each file read into a slot array
// between guard bytes, with every question and note answered by its default button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/MacroDefs.h"
#include "dialogs/Macros.h"
#include "tests/dialogs/DialogEngine.h"
#include "tests/fuzz/Fuzz.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Application.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Menus.h"

namespace {

using DialDef::MacroEntry;
using Macros::MacroSlot;

// Loads damaged macro files into a byte array and judges what the load left there and which notes
// it showed. GoodFiles records steps from two open dialogs and a menu and saves them with
// MacroDefs::SaveMacroFile. Fuzz::Run mutates the bytes of those files, MutateLines then damages
// their lines, and the result goes through a real file into MacroDefs::LoadMacroFile. SlotsFault
// inspects the array after refusals as well as accepted loads, and KnownMessage checks the last
// note of a refusal. The fixture has to open both dialogs and define the menu first, because steps
// are made from them and saving and loading are given FindDialogByID.
constexpr std::int32_t Version = 3;
constexpr std::int32_t GuardSize = 256;
// Not zero, so a name or comment field that was never written has no terminator; SlotsFault tells
// untouched slots by this.
constexpr std::uint8_t GuardByte = 0xA5;
// 32 bytes of name and 96 of comment; the steps start right behind them.
constexpr std::int32_t HeaderSize = 128; // name and comment

// Items count from 1, so the item array has ItemCount + 1 places and place 0 is not an item.
enum : std::int16_t { Check = 1, Number, Edit, ItemCount = Edit };

// A dialog with a check box, an integer and a text, all for macros.
struct FuzzDialog {
    DialDef::DialogRecord dialog = {};
    DialDef::DialogItem* items[ItemCount + 1] = {};
    bool check = false;
    std::int16_t number = 0;
    // Holds 39 characters and the terminator; OpenDialog passes 39 as the limit.
    char edit[40] = "";
};

// Define and SetUpItems take no arguments, so they find their dialog here. OpenDialog must set it
// before calling Dial::OpenDialog.
FuzzDialog* defining = nullptr;

void Define() {
    using namespace DialDef;
    DialogRecord& d = defining->dialog;
    DefineItem(d, Check, CheckBoxItem, "check", true, "Check", 10, 30, 80, 20);
    DefineItem(d, Number, DragItem, "number", true, "", 100, 30, 80, 20);
    DefineItem(d, Edit, EditTextItem, "edit", true, "", 10, 60, 160, 20);
}

void SetUpItems() {
    // -1000 and 1000 are also the ends of the span from which RandomStep draws the number.
    DialDef::SetItemNumber(defining->dialog, Number, "", DialDef::IntegerFormat,
                           DialDef::IntegerValue, 5, 0, 1, -1000, 1000, 1, false, 0);
}

// Stands in as the items' procedure, since a changed value needs no reaction here.
void Nothing() {}

// Returns false as soon as one stage fails and cleans nothing up; TearDown closes or releases the
// dialog in either case.
bool OpenDialog(FuzzDialog& f, const char* name, char id, int x) {
    using namespace DialDef;
    InitDialogRecord(f.dialog);
    if (!NewDialog(f.dialog, f.items, false, false, FromCString(name), FromCString(name), 0, 12,
                   ItemCount, x, 200, 200, 100, 1)) {
        return false;
    }
    defining = &f;
    if (!Dial::OpenDialog(f.dialog, 8, Define, SetUpItems, false, true, true, true, false)) {
        return false;
    }
    SetItemProcs(f.dialog, Check, &f.check, Nothing, nullptr);
    SetItemProcs(f.dialog, Number, &f.number, Nothing, nullptr);
    SetItemProcs(f.dialog, Edit, f.edit, Nothing, nullptr);
    SetItemTextVar(f.dialog, Edit, f.edit, sizeof f.edit - 1);
    Dial::SetDialogProcs(f.dialog, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, id);
    return true;
}

// Either end character closes a line and is dropped. A last line without an end is kept, a text
// that stops at an end gets no extra line after it, and an empty text gives no lines.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            if (c == '\n' && !lines.empty() && line.empty() && lines.back() == "\r") {
                continue;
            }
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// Puts the end after the last line too, so a file cut in mid-line still comes out with a closed
// last line.
std::string JoinLines(const std::vector<std::string>& lines, const char* end) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + end;
    }
    return text;
}

// Mutations that keep the file's line structure in view: the kinds of damage a file edited by
// hand or cut short shows.
std::string MutateLines(const std::string& input, Fuzz::Mutator& m) {
    std::vector<std::string> lines = SplitLines(input);
    // Without a line there is nothing for any() to index: Below(0) gives 0, which would already be
    // outside.
    if (lines.empty()) {
        return input;
    }
    const auto any = [&] { return m.Below(static_cast<std::uint32_t>(lines.size())); };
    // 0, 1 or 2 rounds. With 0 the lines stay as they are, but the line ends may still change
    // below.
    const std::uint32_t rounds = m.Below(3);
    // Dropping the only line in the first round would leave the second with none to pick, hence
    // the second condition.
    for (std::uint32_t r = 0; r < rounds && !lines.empty(); ++r) {
        switch (m.Below(8)) {
        case 0: { // a block repeated further down (an index that comes again)
            const std::uint32_t from = any();
            const std::uint32_t n = 1 + m.Below(4);
            std::vector<std::string> copy;
            for (std::uint32_t i = from; i < from + n && i < lines.size(); ++i) {
                copy.push_back(lines[i]);
            }
            lines.insert(lines.begin() + any(), copy.begin(), copy.end());
            break;
        }
        case 1: // a line dropped
            lines.erase(lines.begin() + any());
            break;
        case 2: { // an index written otherwise
            static const char* const indexes[] = {"  0", "  1", "  2", "  4", " 99", " -1",
                                                  "1 2", "x 1", "+ 3", "999", "  9"};
            std::string& line = lines[any()];
            // Three characters are overwritten so that the rest of the line keeps its column; a
            // shorter line stays unchanged.
            if (line.size() >= 3) {
                line.replace(0, 3, indexes[m.Below(sizeof indexes / sizeof indexes[0])]);
            }
            break;
        }
        case 3: { // a line longer than the reader's buffer
            std::string& line = lines[any()];
            // Adds 200 to 599 copies of one small letter.
            line += std::string(200 + m.Below(400), static_cast<char>('a' + m.Below(26)));
            break;
        }
        case 4: { // another version, or text after it
            // The last two numbers are the lowest 32-bit value and one far beyond the 32-bit
            // range.
            static const char* const versions[] = {
                "MACRO-FILE          4", "MACRO-FILE 3x",
                "MACRO-FILE 3 ; note",   "MACRO-FILE",
                "MACRO-FILE-2147483648", "MACRO-FILE 99999999999"};
            lines[0] = versions[m.Below(sizeof versions / sizeof versions[0])];
            break;
        }
        case 5: // empty or short lines between
            lines.insert(lines.begin() + any(), std::string(m.Below(6), ' '));
            break;
        case 6: { // a line cut
            std::string& line = lines[any()];
            // The + 1 lets the full length come up as well and gives an empty line the one
            // possible length, 0.
            line.resize(m.Below(static_cast<std::uint32_t>(line.size()) + 1));
            break;
        }
        default: { // two lines swapped
            std::swap(lines[any()], lines[any()]);
            break;
        }
        }
    }
    static const char* const ends[] = {"\r\n", "\n", "\r"};
    // One kind of end for the whole file, chosen afresh even when no line was changed.
    return JoinLines(lines, ends[m.Below(3)]);
}

// The slot array's shapes: the player's, one holding fewer steps than asked, and an odd size.
struct Shape {
    std::int32_t count;
    // Steps the loader is asked for per slot; may be more than slotSize has room for.
    std::int32_t steps;
    // Bytes from one slot's start to the next.
    std::int32_t slotSize;
};
const Shape Shapes[] = {
    {4, Macros::StepCount, static_cast<std::int32_t>(sizeof(MacroSlot))},
    {3, Macros::StepCount, HeaderSize + 5 * static_cast<std::int32_t>(sizeof(MacroEntry))},
    {2, 7, HeaderSize + 7 * static_cast<std::int32_t>(sizeof(MacroEntry)) + 3},
    {1, 200, static_cast<std::int32_t>(sizeof(MacroSlot))},
};

// What must hold of slots after any load: names and comments end within their fields, a macro
// is named "empty" exactly when its first step ends it, nothing outside the array changed.
std::string SlotsFault(const std::vector<std::uint8_t>& memory, const Shape& shape, bool loaded) {
    // Walks both guards at once, the front one from the first byte and the back one from the last.
    for (std::int32_t i = 0; i < GuardSize; ++i) {
        if (memory[static_cast<std::size_t>(i)] != GuardByte ||
            memory[memory.size() - 1 - static_cast<std::size_t>(i)] != GuardByte) {
            return "a byte outside the slots changed";
        }
    }
    // The division drops spare bytes: the shape with 7 entries and 3 bytes more has room for 7.
    const std::int32_t room =
        (shape.slotSize - HeaderSize) / static_cast<std::int32_t>(sizeof(MacroEntry));
    for (std::int32_t k = 0; k < shape.count; ++k) {
        const std::uint8_t* slot = memory.data() + GuardSize + k * shape.slotSize;
        const char* name = reinterpret_cast<const char*>(slot);
        const char* comment = name + 32;
        if (std::memchr(name, 0, 32) == nullptr || std::memchr(comment, 0, 96) == nullptr) {
            // A missing terminator is excused only if the load was refused and the slot still
            // begins with the guard byte; after an accepted load every slot must have been
            // written.
            if (loaded || slot[0] != GuardByte) {
                return "a name or comment without its end in slot " + std::to_string(k + 1);
            }
            continue; // a load refused before the slots were cleared
        }
        MacroEntry first;
        // Copied rather than read in place, since a slot size with 3 odd bytes can put the second
        // slot's entries at unaligned addresses.
        std::memcpy(&first, slot + HeaderSize, sizeof first);
        // Items -1 and -2 are the key and menu steps that RandomStep makes, so only 0 and values
        // below -2 count as no step. A slot that has steps and is still named "empty" passes.
        const bool empty = room == 0 || first.item == 0 || first.item < -2;
        if (empty && std::strcmp(name, "empty") != 0) {
            return "an empty macro not named \"empty\" in slot " + std::to_string(k + 1);
        }
        // Looks no further than the steps asked for or the slot's room, whichever is less: room 5
        // stops it at 5 however many were asked.
        for (std::int32_t i = 0; i < std::min(room, shape.steps); ++i) {
            MacroEntry step;
            std::memcpy(&step, slot + HeaderSize + i * static_cast<std::int32_t>(sizeof step),
                        sizeof step);
            // Ends the macro; entries behind it are not looked at.
            if (step.item == 0) {
                break;
            }
            // With three items, -2 to 3 pass, 0 having left the loop already.
            if (step.item < -2 || step.item > ItemCount) {
                return "a step on no item in slot " + std::to_string(k + 1);
            }
        }
    }
    return "";
}

bool KnownMessage(const std::string& text) {
    for (const char* start :
         {"Error reading '", "Not a macro file: \"",
          "Version conflict in Macro file: ", "Error converting macro index!"}) {
        // Searching backwards from position 0 can match only at the start, so whatever follows the
        // fixed words may vary.
        if (text.rfind(start, 0) == 0) {
            return true;
        }
    }
    return false;
}

// Keeps both dialogs and the menu alive for the whole run, so all inputs are loaded against the
// same ones.
class MacroFileFuzz : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(DialogTests::StartDialogEngine());
        EventLoop::StartChain();
        // Saved before the change so that TearDown can put it back for later tests.
        savedScreen = Application::ScreenFactor;
        Application::ScreenFactor = 1.0;
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        Menus::DefineMenu(fileMenu, "File");
        Menus::AddMenuEntry(fileMenu, "Open");
        ASSERT_TRUE(OpenDialog(upper, "Upper", 'A', 20));
        ASSERT_TRUE(OpenDialog(lower, "Lower", 'k', 260));
    }
    void TearDown() override {
        DialogTests::CloseOrRelease(lower.dialog);
        DialogTests::CloseOrRelease(upper.dialog);
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        Application::ScreenFactor = savedScreen;
        EventLoop::StartChain();
    }

    // Files saved from macros of random steps on both dialogs and the menu.
    std::vector<std::string> GoodFiles() {
        // Seeded from the run's seed, so a repeated run starts from the same good files.
        Fuzz::Mutator values(Fuzz::RunSeed() + 3);
        std::vector<std::string> goods;
        for (int variant = 0; variant < 4; ++variant) {
            std::vector<MacroSlot> slots(4);
            for (std::size_t k = 0; k < slots.size(); ++k) {
                MacroSlot& s = slots[k];
                std::strcpy(s.name, values.Below(3) == 0 ? "empty" : "macro");
                if (values.Below(2) == 0) {
                    std::strcpy(s.comment, "a comment; with a semicolon");
                }
                // A third of the macros get no step, the others 1 to StepCount; at StepCount no
                // free entry is left behind the last step.
                const std::uint32_t n =
                    values.Below(3) == 0 ? 0 : 1 + values.Below(Macros::StepCount);
                for (std::uint32_t i = 0; i < n; ++i) {
                    s.steps[i] = RandomStep(values);
                }
            }
            const std::string name = folder.File("good.mac");
            // Each variant reuses the file and is read back before the next overwrites it. One
            // that cannot be saved is left out, and the test demands at least one.
            if (MacroDefs::SaveMacroFile(FromCString(name.c_str()), Version, slots.data(), 4,
                                         Macros::StepCount, sizeof(MacroSlot),
                                         MacroDefs::FindDialogByID)) {
                goods.push_back(TestSupport::ReadFileContents(name));
            }
        }
        return goods;
    }

    // Gives the upper dialog's variables new values first, so steps on the same item need not be
    // alike. A quarter are key steps, a quarter menu steps and half item steps.
    MacroEntry RandomStep(Fuzz::Mutator& values) {
        upper.check = values.Below(2) != 0;
        // Made signed before the subtraction: 0 to 2000 becomes -1000 to 1000, where unsigned
        // arithmetic would wrap below zero.
        upper.number =
            static_cast<std::int16_t>(static_cast<std::int32_t>(values.Below(2001)) - 1000);
        std::strcpy(upper.edit, values.Below(2) != 0 ? "text" : "it's \"quoted\"");
        MacroEntry step{};
        switch (values.Below(4)) {
        case 0:
            Dial::Engine.keyCode = static_cast<std::uint8_t>(3 + values.Below(45));
            Dial::Engine.keyChar = 0;
            Dial::Engine.keyModifiers = static_cast<std::uint8_t>(values.Below(32));
            Dial::MakeItemEvent(&lower.dialog, -1, step, false);
            break;
        // The menu step is taken from the last menu choice, so that is set to "Open" in the File
        // menu beforehand.
        case 1:
            Menus::LastMenu = fileMenu;
            Menus::LastItem = 1;
            Dial::MakeItemEvent(&upper.dialog, -2, step, false);
            break;
        default:
            Dial::MakeItemEvent(
                &upper.dialog, static_cast<std::int16_t>(1 + values.Below(ItemCount)), step, false);
            break;
        }
        return step;
    }

    FuzzDialog upper;
    FuzzDialog lower;
    std::int32_t fileMenu = 0;
    TestSupport::TempFolder folder;
    // GoogleTest runs TearDown even after a failed SetUp; 1.0 is then the factor put back if
    // nothing was saved yet.
    double savedScreen = 1.0;
};

TEST_F(MacroFileFuzz, TheReaderStaysInsideItsSlotsAndExplainsEveryRefusal) {
    const std::vector<std::string> goods = GoodFiles();
    ASSERT_FALSE(goods.empty());
    Fuzz::Hints hints;
    hints.lengths = {0, 5, 10, 11, 21, 22, 23};
    // MACRO-FILE, the start of the versions in MutateLines, is 10 characters long, so 10 to 22 are
    // the bytes right behind it.
    for (std::int32_t at = 10; at < 23; ++at) {
        hints.bytes.push_back(at);
    }
    // The index characters of the first good file's index lines.
    const std::string& first = goods.front();
    // The bound keeps all three offsets inside the file. A line feed at 22 hints bytes 23 to 25
    // and the length 23, which cuts the file between two lines.
    for (std::size_t at = first.find("\n"); at != std::string::npos && at + 3 < first.size();
         at = first.find("\n", at + 1)) {
        for (std::int32_t i = 1; i <= 3; ++i) {
            hints.bytes.push_back(static_cast<std::int32_t>(at) + i);
        }
        hints.lengths.push_back(static_cast<std::int32_t>(at) + 1);
    }
    const std::string name = folder.File("fuzz.mac");
    TestSupport::BoxAnswer byDefault;
    byDefault.ending = TestSupport::BoxAnswer::Return;
    Fuzz::Run("macro-file reader", goods, hints, [&](const std::string& input, std::int32_t index) {
        // Seeded by run and index alone, so a run started further on damages the lines in the same
        // way. Fuzz::Run knows only the input before this step; repeating a case needs its index
        // too. The + 1 keeps input 0 from using the bare run seed.
        Fuzz::Mutator lineMutator(Fuzz::RunSeed() ^
                                  (0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(index + 1)));
        const std::string text = MutateLines(input, lineMutator);
        Fuzz::Verdict verdict;
        if (!TestSupport::WriteFileContents(name, text)) {
            verdict.fault = "the file could not be written";
            return verdict;
        }
        // Goes by the index, so an input meets the same shape in every run: input 5 gets the
        // second of the four.
        const Shape& shape = Shapes[index % (sizeof Shapes / sizeof Shapes[0])];
        // New for each input, as SlotsFault needs the guard byte in slots the load did not reach.
        std::vector<std::uint8_t> memory(
            static_cast<std::size_t>(2 * GuardSize + shape.count * shape.slotSize), GuardByte);
        std::vector<std::string> notes;
        {
            // Lives only around the load, and its texts are taken before it goes.
            TestSupport::ModalAnswerer answerer(std::vector<TestSupport::BoxAnswer>{byDefault});
            verdict.accepted = MacroDefs::LoadMacroFile(
                FromCString(name.c_str()), Version, true, memory.data() + GuardSize, shape.count,
                shape.steps, shape.slotSize, MacroDefs::FindDialogByID, false);
            notes = answerer.Texts();
        }
        verdict.fault = SlotsFault(memory, shape, verdict.accepted);
        if (verdict.fault.empty() && !verdict.accepted) {
            // Earlier boxes may be questions, so only the last note has to be a known refusal.
            // Notes of an accepted load are not judged.
            if (notes.empty()) {
                verdict.fault = "refused without a message";
            } else if (!KnownMessage(notes.back())) {
                verdict.fault = "refused with \"" + notes.back() + "\"";
            }
        }
        if (!verdict.fault.empty()) {
            // Quotes the text as written to the file, after the line damage, rather than the
            // input.
            verdict.fault += " (file: \"" + text.substr(0, 300) + "\")";
        }
        return verdict;
    });
}

} // namespace
