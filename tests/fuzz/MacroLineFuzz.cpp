// The step-line parser fed mutated good lines with dialogs and menus open: each line parsed in
// an array with guard bytes around it, every step it makes written again into a guarded line
// and that line parsed once more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/MacroDefs.h"
#include "tests/dialogs/StepLineDialog.h"
#include "tests/fuzz/Fuzz.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Menus.h"

namespace {

namespace SD = StepLineDialog;
using DialDef::MacroEntry;

// Runs mutated lines through the macro step parser and writer and turns the first broken rule into
// a fault text in the verdict. An input is copied into a guarded array and parsed; a resulting
// step is judged by StepFault, written by FormatStep into a second guarded array, and what was
// written is parsed again from a third. The fixture opens two dialogs and defines a Tools menu
// beforehand, and StepFault looks steps up in those same dialogs. The index of an input alone
// selects the array sizes and the parser's flag, so the same index brings back the same
// conditions.
constexpr std::int32_t Guard = 32;
constexpr char GuardByte = '\x5A';

// A character array of HIGH high with guard bytes on both sides.
class GuardedArray {
  public:
    GuardedArray(std::int32_t high, const std::string& text)
        : bytes(static_cast<std::size_t>(high + 1 + 2 * Guard), GuardByte), high(high) {
        std::memset(Chars(), 0, static_cast<std::size_t>(high + 1));
        // Text longer than the array is cut, and text that fills it leaves no terminating zero:
        // with high 255, an input of 300 characters gives 256 characters and no end mark.
        std::memcpy(Chars(), text.data(),
                    std::min(text.size(), static_cast<std::size_t>(high + 1)));
    }
    char* Chars() { return bytes.data() + Guard; }
    CharArray Line() { return CharArray(Chars(), high); }
    bool Intact() const {
        // One pass covers both guards: i counts up from the front while size - 1 - i counts down
        // from the back.
        for (std::size_t i = 0; i < Guard; ++i) {
            if (bytes[i] != GuardByte || bytes[bytes.size() - 1 - i] != GuardByte) {
                return false;
            }
        }
        return true;
    }

  private:
    std::vector<char> bytes;
    std::int32_t high;
};

// What a produced step must hold: an item of its dialog, a key step or a menu command; a menu
// title that ends within its field; a text only for a string item that is not hidden.
std::string StepFault(const MacroEntry& step) {
    // The search is bounded by the field, so a text without a terminator is detected without
    // reading beyond it.
    const bool textEnds = std::memchr(step.text, '\0', sizeof step.text) != nullptr;
    if (step.item == -1) {
        return step.text[0] == '\0' ? "" : "a key step with a text";
    }
    if (step.item == -2) {
        return textEnds ? "" : "the menu title has no end";
    }
    DialDef::DialogRecord* dialog = nullptr;
    // The order matters: the lookup fills the dialog pointer before itemCount is read, and items
    // below 1 that are neither of the two special cases never reach the lookup.
    if (step.item < 1 || !MacroDefs::FindDialogByID(step.dialogId, dialog) || dialog == nullptr ||
        step.item > dialog->itemCount) {
        return "a step for no item";
    }
    const DialDef::DialogItem* item = DialDef::Item(*dialog, step.item);
    const bool takesText =
        item != nullptr && item->valueType == DialDef::StringValue && !item->hiddenText;
    if (step.text[0] != '\0' && !takesText) {
        return "a text in a step of an item that takes none";
    }
    return "";
}

class MacroLineFuzz : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(DialogTests::StartDialogEngine());
        EventLoop::StartChain();
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        // An assertion that fails here ends SetUp and skips the test body, but TearDown still runs
        // and closes both dialogs.
        ASSERT_TRUE(SD::Open(lower, "FuzzLower", 'v', 20));
        ASSERT_TRUE(SD::Open(upper, "FuzzUpper", 'A', 330));
        Menus::DefineMenu(tools, "Tools");
        for (const char* entry : {"Copy", "Paste...", "Zoom (2x)", "-", "Run:fast"}) {
            Menus::AddMenuEntry(tools, FromCString(entry));
        }
        Menus::AddMenuToBar(tools);
    }
    void TearDown() override {
        SD::Close(upper);
        SD::Close(lower);
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        MacroDefs::ClearFunctionKeys();
        EventLoop::StartChain();
    }

    SD::Dialog lower;
    SD::Dialog upper;
    std::int32_t tools = 0;
};

TEST_F(MacroLineFuzz, MutatedStepLinesStayInTheirArraysAndEveryStepFormats) {
    const std::vector<std::string> goods = {
        "v CursorUp shift",
        "  v  Char X control back",
        "v 'x' control",
        "v code 65 any",
        "v F10 command option",
        "a Help",
        "V ok",
        "V ok KEY F3 shift",
        "V list KEY2 'p'",
        "V 3 TRUE",
        "  V  multi                    101",
        "  V  hexset                    1F",
        "  V  real                        1.50V",
        "  V  scaled                     2.500mV",
        "  V  float                       3.25",
        "  V  sci                  1.23450E+03",
        "  V  eng                  2.000000mm",
        "  V  whole                123",
        "  V  hexreal                  FF",
        "  V  count                        -42",
        "  V  hexint                      BEEF",
        "  V  short                      -1234 dB",
        "  V  byte                 200",
        "  V  list                   2; three",
        "  V  marks                  1(    5); b",
        "  V  pane                   TRUE",
        "V tf 1",
        "V hl KEY2 Char L",
        "  V  edit                 'say \"hi\"'",
        "  V  edit                 \"" + std::string(79, 'e') + "\"",
        "  V  edit                 \"" + std::string(80, 'e') + "\"",
        "  V  secret               \"x\"",
        "A CursorUp shift",
        "@Tools \"Copy\"",
        "@tools:2",
        "@Tools \"Zoom\" KEY \"Z\"",
        "@Tools \"Run:slow\" KEY 'c'",
        "@Tools 1 KEY F4",
        "V edit " + std::string(250, 'w'),
    };
    // Words and values stay empty because the input is text; the other lists give byte positions
    // near the start and lengths around 80, 128 and 256, the last being the full array size.
    const Fuzz::Hints hints = {{},
                               {0, 1, 2, 3, 4, 5, 6, 20, 21},
                               {0, 1, 2, 3, 5, 21, 79, 80, 127, 128, 254, 255, 256, 300},
                               {}};
    Fuzz::Run("macro step line", goods, hints, [&](const std::string& input, std::int32_t index) {
        Fuzz::Verdict verdict;
        // Most lines in a full-size array; some in one just large enough, or smaller.
        std::int32_t high = 255;
        if (index % 5 == 1) {
            // A line of 10 characters gets high 10, thus 11 characters: the text and one zero.
            // From 256 characters on, the clamp to 255 leaves no room for that zero.
            high = std::clamp(static_cast<std::int32_t>(input.size()), 0, 255);
        } else if (index % 5 == 2) {
            // With index % 5 equal to 2 this gives only 2, 7, 12 and so on up to 37; index 47
            // gives 7.
            high = static_cast<std::int32_t>(index % 40);
        }
        GuardedArray line(high, input);
        MacroEntry step{};
        // The flag follows index % 3 while the array size follows index % 5, so every size rule
        // meets both flag values.
        verdict.accepted =
            MacroDefs::ParseMacroStep(line.Line(), step, MacroDefs::FindDialogByID, index % 3 == 0);
        if (!line.Intact()) {
            verdict.fault = "the parser wrote past the line";
            return verdict;
        }
        // The step starts zeroed, so item 0 means that no step was made; the return value and the
        // item must agree on that.
        if (verdict.accepted != (step.item != 0)) {
            verdict.fault = "the result does not follow the step's item";
            return verdict;
        }
        if (!verdict.accepted) {
            return verdict;
        }
        verdict.fault = StepFault(step);
        if (!verdict.fault.empty()) {
            return verdict;
        }
        // Every seventh input gets a short output array with high from 0 to 29, for example 13 at
        // index 73, which tests the writer where the text may not fit.
        const std::int32_t outHigh = index % 7 == 3 ? index % 30 : 255;
        GuardedArray out(outHigh, "");
        bool written = false;
        if (!MacroDefs::FormatStep(step, out.Line(), written, MacroDefs::FindDialogByID)) {
            verdict.fault = "a parsed step has no text";
        } else if (!out.Intact()) {
            verdict.fault = "the writer wrote past the line";
        } else if (written) {
            // The length is bounded by the whole array, since a text that fills it may have no
            // terminating zero.
            const std::size_t n = strnlen(out.Chars(), static_cast<std::size_t>(outHigh) + 1);
            GuardedArray again(255, std::string(out.Chars(), n));
            MacroEntry reread{};
            // Refusing the rewritten line is no fault, but a step that is accepted must hold the
            // same rules as the first. The guard bytes are checked in either case.
            if (MacroDefs::ParseMacroStep(again.Line(), reread, MacroDefs::FindDialogByID, false)) {
                verdict.fault = StepFault(reread);
            }
            if (verdict.fault.empty() && !again.Intact()) {
                verdict.fault = "the parser wrote past a written line";
            }
        }
        return verdict;
    });
}

} // namespace
