// The help-file reader fed mutated good help files through real files: every accepted file
// gives tips whose titles and texts come from the file and whose sizes stay within the Help
// window's limits, shown over their items; every refused one says why and leaves help off.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialShared.h"
#include "dialogs/HelpFile.h"
#include "tests/dialogs/DialogEngine.h"
#include "tests/fuzz/Fuzz.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Application.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

enum : std::int16_t { Apply = 1, Label, Check, ItemCount = Check };

DialDef::DialogRecord dialog;
DialDef::DialogItem* items[ItemCount + 1];

void Define() {
    using namespace DialDef;
    DefineItem(dialog, Apply, ButtonItem, "apply", true, "Apply", 10, 30, 80, 20);
    DefineItem(dialog, Label, TextItem, "label", true, "Label", 100, 30, 80, 20);
    DefineItem(dialog, Check, CheckBoxItem, "check", true, "Check", 10, 60, 80, 20);
}

class HelpFileFuzz : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(DialogTests::StartDialogEngine());
        HelpFile::Init();
        HelpFile::Reset();
        DialDef::InitDialogRecord(dialog);
        ASSERT_TRUE(DialDef::NewDialog(dialog, items, false, false, "Fuzz", "Fuzz", 0, 12,
                                       ItemCount, 300, 150, 200, 100, 1));
        ASSERT_TRUE(Dial::OpenDialog(dialog, 8, Define, nullptr, false, true, true, true, false));
        Dial::SetDialogProcs(dialog, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr, 'F');
        HelpFile::ToggleTips();
        name = folder.File("fuzz.tips");
    }
    void TearDown() override {
        HelpFile::Close();
        HelpFile::Reset();
        DialogTests::CloseOrRelease(dialog);
        TestSupport::PumpUntilIdle();
    }
    Fuzz::Verdict Verify(const std::string& input);
    TestSupport::TempFolder folder;
    std::string name;
};

const char* const Goods[] = {
    "FONT: Courier New\r\nF apply;Apply;Presses the button.\r\nF 2;Label;A label\r\n"
    "F \"check\";Check\r\nIts text on the next line\r\n\r\nF apply;After;not read\r\n",
    "F apply;Apply;A text long enough to be wrapped into several lines of a tip, word after "
    "word, until it fits the width that the dialog leaves\nF label;;\n@Macros List;Menu;x\n",
    "F check;Check;One\rF label;Label;Two\rF apply;Apply;Three\r",
};

// One input through a real file: refused with one note and help left off, or accepted
// without a note, with tips from the file's own text within the Help window's limits.
Fuzz::Verdict HelpFileFuzz::Verify(const std::string& input) {
    Fuzz::Verdict verdict;
    if (!TestSupport::WriteFileContents(name, input)) {
        verdict.fault = "the file could not be written";
        return verdict;
    }
    // The Help window stays open from one input to the next: a window made and destroyed for
    // every input wears out the handle numbers the host reuses, and after about 32,800 inputs
    // the notes of refused files came up as message boxes that never closed. An accepted load
    // takes every item's tip away before it gives its own, so no item keeps an earlier tip.
    if (!HelpFile::TipsOn()) {
        HelpFile::ToggleTips();
    }
    std::vector<std::string> notes;
    {
        TestSupport::BoxAnswer byDefault;
        byDefault.ending = TestSupport::BoxAnswer::Return;
        TestSupport::ModalAnswerer answerer(std::vector<TestSupport::BoxAnswer>{byDefault});
        verdict.accepted = HelpFile::Load(FromCString(name.c_str()));
        notes = answerer.Texts();
    }
    if (!verdict.accepted) {
        if (notes.size() != 1) {
            verdict.fault = "refused with " + std::to_string(notes.size()) + " notes";
        } else if (HelpFile::IsLoaded()) {
            verdict.fault = "refused but loaded";
        }
        return verdict;
    }
    if (!notes.empty()) {
        verdict.fault = "accepted with a note: " + notes.front();
        return verdict;
    }
    Wind::WindowBounds b;
    Wind::GetWindBounds(dialog.port, b);
    bool anyTip = false;
    for (std::int16_t k = 1; k <= ItemCount; ++k) {
        const std::int32_t row = items[k]->tipIndex;
        if (row <= 0) {
            continue;
        }
        anyTip = true;
        std::int32_t w = 0, h = 0;
        if (!HelpFile::TipSize(row, w, h) || w < 1 || h < 1 ||
            w > Application::ScaleToScreen(400) || h > Application::ScaleToScreen(400)) {
            verdict.fault = "tip " + std::to_string(row) + " sized " + std::to_string(w) + " x " +
                            std::to_string(h);
            break;
        }
        const DialDef::ItemRect& r = items[k]->rect;
        HelpFile::HideTip();
        TerminalInput::HostEvent.x = b.left + (r.left + r.right) / 2;
        TerminalInput::HostEvent.y = b.top + (r.top + r.bottom) / 2;
        HelpFile::Event(TerminalInput::KeyNone, '\0', 0);
        std::string text = HelpFile::TipText();
        for (char& ch : text) {
            if (ch == '\r') {
                ch = ' '; // a wrapped line's break stands for a blank
            }
        }
        const std::string title = HelpFile::TipTitle();
        if (input.find(title) == std::string::npos || input.find(text) == std::string::npos) {
            verdict.fault = "a tip not in the file: \"" + title + "\" \"" + text + "\"";
            break;
        }
    }
    if (verdict.fault.empty() && !anyTip) {
        verdict.fault = "accepted without a tip";
    }
    if (!verdict.fault.empty()) {
        verdict.fault += " (file: \"" + input.substr(0, 200) + "\")";
    }
    return verdict;
}

TEST_F(HelpFileFuzz, AcceptedFilesGiveTipsFromTheirOwnTextAndRefusalsSayWhy) {
    std::vector<std::string> goods(std::begin(Goods), std::end(Goods));
    Fuzz::Hints hints;
    hints.lengths = {0, 1, 4, 5, 6, 38, 39, 40};
    for (std::int32_t at = 0; at < 12; ++at) {
        hints.bytes.push_back(at);
    }
    Fuzz::Run("help-file reader", goods, hints,
              [&](const std::string& input, std::int32_t) { return Verify(input); });
}

// An empty file (refused before the Help window is made) between good ones: the check keeps
// the one Help window for them all, and every item's tip is the latest accepted file's.
TEST_F(HelpFileFuzz, TheCheckKeepsOneHelpWindowForAllItsInputs) {
    const Fuzz::Verdict first = Verify(Goods[2]);
    ASSERT_TRUE(first.accepted) << first.fault;
    ASSERT_TRUE(Dial::IsOpen(HelpFile::HelpDialog()));
    const auto* window = HelpFile::HelpDialog()->window;
    const struct {
        std::string input;
        bool accepted;
    } cases[] = {{"", false}, {"F apply;Apply only;Its text\r\n", true}, {"F 9;x;y\r\n", false}};
    for (const auto& c : cases) {
        const Fuzz::Verdict verdict = Verify(c.input);
        EXPECT_EQ(verdict.accepted, c.accepted) << "\"" << c.input << "\"";
        EXPECT_EQ(verdict.fault, "") << "\"" << c.input << "\"";
        EXPECT_TRUE(Dial::IsOpen(HelpFile::HelpDialog())) << "\"" << c.input << "\"";
        EXPECT_EQ(HelpFile::HelpDialog()->window, window) << "\"" << c.input << "\"";
    }
    // The last accepted file gave only the button its tip.
    EXPECT_GT(items[Apply]->tipIndex, 0);
    EXPECT_EQ(items[Label]->tipIndex, 0);
    EXPECT_EQ(items[Check]->tipIndex, 0);
}

} // namespace
