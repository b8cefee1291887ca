// Macro steps: steps recorded from real input replayed into a fresh dialog, relative steps and
// the one-shot flag, list steps over disabled entries, string limits, the hidden-text secret,
// menu and key steps, what replay refuses, and putting the start values back.
#include <gtest/gtest.h>

#include "tests/dialogs/ItemDialog.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Menus.h"

namespace {

using namespace ItemDialog;
using DialDef::MacroEntry;
using Lines = std::vector<std::string>;
using TerminalInput::KeyCode;
using TerminalInput::ModifierSet;

// Drives Dial's two halves against one open dialog: MakeItemEvent turns an item's current value
// into a MacroEntry, and PlayItemEvent or PlayItemEvents puts such an entry back. What a replay
// set off is judged by the entries in Log as well as by the dialog's values. Record fills the
// shared array, but only once a test has installed it as Dial::ItemHit. The flags RelativeStep and
// RelativeNext live in Dial and outlast a call, so the order of calls within a test matters.
constexpr std::int32_t StepLimit = 16;
// Record never writes the extra entry, so after the memset in SetUp it keeps item 0, the end mark,
// even when all 16 steps are used.
MacroEntry recorded[StepLimit + 1];
std::int32_t recordedCount = 0;

// Stores every item hit as a step, as the macro recorder does.
void Record(DialDef::DialogRecord* dialog, std::int16_t k) {
    // Only positive item numbers are stored, and hits after the sixteenth are dropped without a
    // failure.
    if (k > 0 && recordedCount < StepLimit) {
        // The final TRUE lets a pending relative flag apply to the step; calls that take start
        // values pass FALSE.
        Dial::MakeItemEvent(dialog, k, recorded[recordedCount++], true);
    }
}

// The value fills the first two bytes of the step's value field; everything else keeps its cleared
// state, so the step is absolute or relative only by Dial::RelativeStep at the time it is played.
MacroEntry ItemStep(std::int16_t k, std::int16_t value) {
    MacroEntry step = {};
    step.item = k;
    std::memcpy(step.value, &value, sizeof value);
    return step;
}

// Counterpart of ItemStep: copying the bytes avoids reading the raw value field through a pointer
// of another type.
std::int16_t Value16(const MacroEntry& step) {
    std::int16_t v;
    std::memcpy(&v, step.value, sizeof v);
    return v;
}

// Searching backwards from position 0 can match only at the start. Entries of a dialog begin with
// its letter, so "A ItemAction" has to be asked for with the "A ".
bool AnyEntryStartsWith(const char* prefix) {
    for (const std::string& e : Log) {
        if (e.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return false;
}

class MacroSteps : public testing::Test {
  protected:
    void SetUp() override {
        SetUpEngine();
        // A failed open ends SetUp here; gtest then skips the test body but still runs TearDown.
        ASSERT_TRUE(Open(a, "Alpha", 'A', 40));
        Settle(a, true);
        a.dialog.front = true;
        recordedCount = 0;
        std::memset(recorded, 0, sizeof recorded);
        // Cleared last, since tests compare the whole Log and entries from opening and settling
        // would spoil that.
        Log.clear();
    }
    void TearDown() override {
        // Also reached with the dialog already closed: KeyStepsReachTheUnhandledSlot closes it and
        // does not reopen it.
        Close(a);
        RestoreEngine();
    }
    // Plays one step with execute TRUE, relative or not.
    void Play(MacroEntry step, bool relative) {
        // Set on every call, because playing a step replaces this flag with RelativeNext and a
        // test would otherwise inherit the result.
        Dial::RelativeStep = relative;
        Dial::PlayItemEvent(&a.dialog, step, true);
    }

    TestDialog a;
};

// --- Recording and replay ---------------------------------------------------------------------

TEST_F(MacroSteps, StepsRecordedFromInputReplayIntoAFreshDialog) {
    Dial::ItemHit = Record;
    ClickItem(a, Check);
    ClickItem(a, RadioB);
    const DialDef::ItemRect box = a.At(Multi).tail.box.rect;
    ClickAt(a, box.left + 2, (box.top + box.bottom) / 2);
    Key(a, 'N'); // the list from "three" to "four"
    Key(a, 'B');
    // One step per hit: two item clicks, the click in the set and two keys, so recorded[3] is the
    // list step.
    ASSERT_EQ(recordedCount, 5);
    EXPECT_EQ(recorded[0].item, Check);
    EXPECT_EQ(recorded[0].dialogId, 'A');
    EXPECT_EQ(recorded[3].keyCode, TerminalInput::KeyCharacter);
    EXPECT_EQ(recorded[3].character, 'n');
    // A copy, because the dialog is about to be reopened and its values start afresh.
    const Values before = a.values;

    Close(a);
    ASSERT_TRUE(Open(a, "Alpha", 'A', 40));
    Log.clear();
    // Replaces Record, so a replay that did call ItemHit would show in Log instead of adding to
    // the array being played.
    Dial::ItemHit = [](DialDef::DialogRecord*, std::int16_t k) {
        Log.push_back("ItemHit " + std::to_string(k));
    };
    // Entries after the fifth are still zero, and a step for item 0 changes nothing, so the whole
    // array can be passed.
    Dial::PlayItemEvents(&a.dialog, recorded, StepLimit + 1);
    EXPECT_EQ(a.values.check, before.check);
    EXPECT_EQ(a.values.radioB, before.radioB);
    EXPECT_EQ(a.values.multi, before.multi);
    EXPECT_EQ(a.values.list, before.list);
    EXPECT_EQ(a.values.button, before.button);
    EXPECT_TRUE(a.values.check);
    // List values count from 0: "one" is 0, the separator 1, "three" 2 and "four" 3.
    EXPECT_EQ(a.values.list, 3);
    // Actions run directly: neither the ItemAction slot nor ItemHit is asked.
    EXPECT_FALSE(AnyEntryStartsWith("ItemHit"));
    EXPECT_FALSE(AnyEntryStartsWith("A ItemAction"));
    EXPECT_EQ(Log.front(), "A Action 5");
    EXPECT_EQ(Dial::Engine.item, 0);
}

TEST_F(MacroSteps, AReplayedStepReportsActionAfterItemAndRedraw) {
    Play(ItemStep(Check, 1), false);
    EXPECT_TRUE(a.values.check);
    EXPECT_EQ(Log, (Lines{"A Action 5", "A AfterItem 5", "A Draw 5"}));

    Log.clear();
    a.dialog.startValues = ItemStep(Check, 0);
    Dial::PlayItemEvent(&a.dialog, a.dialog.startValues, false); // execute FALSE: no Action
    EXPECT_FALSE(a.values.check);
    EXPECT_EQ(Log, (Lines{"A AfterItem 5", "A Draw 5"}));
}

TEST_F(MacroSteps, ReplayRefusesItemsThatCannotBeUsed) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*refuse)(TestDialog& t);
    };
    // Each case spoils one condition of an otherwise usable Check, so the refusal can come from
    // that condition alone.
    const Case cases[] = {
        {"disabled", [](TestDialog& t) { t.At(Check).enabled = false; }},
        {"hidden", [](TestDialog& t) { t.At(Check).visible = false; }},
        {"inactive", [](TestDialog& t) { t.At(Check).active = false; }},
        {"in another group", [](TestDialog& t) { t.At(Check).group = 3; }},
        {"vetoed by ItemFilter", [](TestDialog& t) { t.dialog.ItemFilter = DialDef::AnswerTrue; }},
        {"refused by MayUseItem",
         [](TestDialog&) {
             Dial::MayUseItem = [](DialDef::DialogRecord*, std::int16_t) { return false; };
         }},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        // Reopening drops what the previous case did to the item or the dialog.
        Close(a);
        ASSERT_TRUE(Open(a, "Alpha", 'A', 40));
        // MayUseItem belongs to Dial, not to the dialog, so reopening does not reset it.
        Dial::MayUseItem = [](DialDef::DialogRecord*, std::int16_t) { return true; };
        cs.refuse(a);
        Log.clear();
        Play(ItemStep(Check, 1), false);
        EXPECT_FALSE(a.values.check);
        // A refused step is dropped whole: no AfterItem and no redraw either.
        EXPECT_TRUE(Log.empty());
    }
}

TEST_F(MacroSteps, StepsForNoItemChangeNothingButMoveTheRelativeFlag) {
    // The two numbers just outside the valid range 1 to Count.
    for (std::int16_t k : {std::int16_t{0}, std::int16_t{Count + 1}}) {
        SCOPED_TRACE(k);
        Dial::RelativeNext = true;
        Play(ItemStep(k, 1), false);
        // Play had set this to FALSE; the TRUE came from RelativeNext, so even a step without an
        // item uses up its turn.
        EXPECT_TRUE(Dial::RelativeStep);
        EXPECT_FALSE(Dial::RelativeNext);
    }
    EXPECT_TRUE(Log.empty());
}

// --- Relative steps ---------------------------------------------------------------------------

TEST_F(MacroSteps, RelativeStepsAddToTheValue) {
    struct Case {
        const char* name;
        std::int16_t k;
        std::int16_t start;
        std::int16_t delta;
        std::int16_t after;
    };
    // For the list, 0 + 1 lands on the separator at 1 and goes on to 2, while 2 - 1 lands there
    // and goes back to 0: the skip follows the step's direction. 3 + 2 is held at 3 and 2 - 5 at
    // 0.
    const Case cases[] = {
        {"INTEGER, no clamping", Number, 10, -15, -5},
        {"byte", Byte, 200, 10, 210},
        {"byte at 255 or more", Byte, 200, 60, 173},
        {"byte at 0 or less", Byte, 200, -250, 0},
        {"list over a separator", List, 0, 1, 2},
        {"list, next entry", List, 2, 1, 3},
        {"list held at the last entry", List, 3, 2, 3},
        {"list back over a separator", List, 2, -1, 0},
        {"list held at the first entry", List, 2, -5, 0},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        a.values.number = cs.start;
        a.values.byte = static_cast<std::uint8_t>(cs.start);
        a.values.list = static_cast<std::uint8_t>(cs.start);
        Play(ItemStep(cs.k, cs.delta), true);
        const std::int16_t after = cs.k == Number ? a.values.number
                                   : cs.k == Byte ? a.values.byte
                                                  : a.values.list;
        EXPECT_EQ(after, cs.after);
    }
}

TEST_F(MacroSteps, ListStepsNeverLandOnADisabledEntry) {
    // EnableListEntry counts entries from 1 but the value counts from 0, so entry 3 is value 2.
    DialDef::EnableListEntry(a.dialog, List, 3, false); // "three" as well as the separator
    a.values.list = 0;
    Play(ItemStep(List, 1), true);
    // 0 + 1 is the separator and the next entry is disabled too; the step is given up rather than
    // carried on to "four".
    EXPECT_EQ(a.values.list, 0);
    Play(ItemStep(List, 2), false); // absolute onto "three"
    EXPECT_EQ(a.values.list, 0);
    Play(ItemStep(List, 1), false); // absolute onto the separator
    EXPECT_EQ(a.values.list, 0);
    Play(ItemStep(List, 3), false);
    EXPECT_EQ(a.values.list, 3);
}

// A list shortcut once changed the value before the start values were taken: a relative step
// recorded 0.
TEST_F(MacroSteps, ARelativeStepOfAListShortcutRecordsTheDifference) {
    Dial::ItemHit = Record;
    Dial::RelativeStep = true;
    Key(a, 'P'); // "three" back over the separator to "one"
    ASSERT_EQ(recordedCount, 1);
    EXPECT_EQ(a.values.list, 0);
    EXPECT_EQ(Value16(recorded[0]), -2);
    EXPECT_FALSE(Dial::RelativeStep); // one shot

    // Starts from another entry than the one recorded from, which shows that the step holds a
    // distance and not a target.
    a.values.list = 3;
    Play(recorded[0], true);
    EXPECT_EQ(a.values.list, 0); // "four" less 2 is the separator, so "one"
}

TEST_F(MacroSteps, RelativeRecordingSubtractsTheStartValues) {
    a.values.number = 10;
    Dial::MakeItemEvent(&a.dialog, Number, a.dialog.startValues, false);
    a.values.number = 45;
    MacroEntry step;
    Dial::RelativeNext = true;
    Dial::MakeItemEvent(&a.dialog, Number, step, true); // this one absolute, the next relative
    EXPECT_EQ(Value16(step), 45);
    EXPECT_TRUE(Dial::RelativeStep);
    Dial::MakeItemEvent(&a.dialog, Number, step, true);
    // 45 less the start value 10, which the MakeItemEvent call with FALSE stored.
    EXPECT_EQ(Value16(step), 35);
    EXPECT_FALSE(Dial::RelativeStep);
    // A BOOLEAN is never relative; start values are always absolute.
    Dial::RelativeStep = true;
    a.values.check = true;
    Dial::MakeItemEvent(&a.dialog, Check, a.dialog.startValues, false);
    Dial::MakeItemEvent(&a.dialog, Check, step, true);
    EXPECT_EQ(step.value[0], 1);
    // The flag is used up although the BOOLEAN step was written as absolute.
    EXPECT_FALSE(Dial::RelativeStep);
}

// --- Strings and the secret -------------------------------------------------------------------

TEST_F(MacroSteps, StringStepsKeepToTheItemsLength) {
    char shortText[11] = "abcdefghij";
    DialDef::SetItemTextVar(a.dialog, Edit, shortText, 10);
    MacroEntry step;
    Dial::MakeItemEvent(&a.dialog, Edit, step, false);
    // A length of 10 counts the closing NUL, so nine characters fit and the 'j' is cut.
    EXPECT_STREQ(step.text, "abcdefghi");

    // Fills the step's text to its own limit, far past the item's; replay has to cut it to nine or
    // it would run over shortText.
    std::memset(step.text, 'x', sizeof step.text - 1);
    step.text[sizeof step.text - 1] = '\0';
    Play(step, false);
    EXPECT_STREQ(shortText, "xxxxxxxxx");
}

TEST_F(MacroSteps, AHiddenTextIsNeverCopiedIntoOrOutOfAStep) {
    MacroEntry step;
    Dial::MakeItemEvent(&a.dialog, Secret, step, true);
    EXPECT_EQ(step.item, Secret);
    EXPECT_STREQ(step.text, "");
    const char* bytes = reinterpret_cast<const char*>(&step);
    const char secret[] = "hunter";
    // Searches every byte of the step, not just its text up to the NUL; a result equal to the end
    // means not found. The 6 leaves out the NUL, so the start of "hunter2" would match.
    EXPECT_EQ(std::search(bytes, bytes + sizeof step, secret, secret + 6), bytes + sizeof step);

    std::strcpy(step.text, "guessed");
    Log.clear();
    Play(step, false);
    EXPECT_STREQ(a.values.secret, "hunter2");
    EXPECT_TRUE(Log.empty()); // the step is left alone: no Action, no redraw

    // The same for a field that is not hidden.
    Dial::MakeItemEvent(&a.dialog, Edit, step, true);
    EXPECT_STREQ(step.text, "abc");
}

// --- Menu and key steps -----------------------------------------------------------------------

std::string ran;
void RunFirst() {
    ran += "first ";
}
void RunSecond() {
    ran += "second ";
}

TEST_F(MacroSteps, MenuStepsFindTheirMenuByTitle) {
    Menus::DiscardAllMenus();
    Menus::InitMenus();
    std::int32_t first = 0;
    std::int32_t second = 0;
    Menus::DefineMenu(first, "Tools");
    Menus::DefineMenu(second, "tools");
    // The titles differ only in case, and the checks below rely on the first menu having the lower
    // number.
    ASSERT_LT(first, second);
    Menus::AddMenuEntry(first, "Run");
    Menus::AddMenuEntry(second, "Run");
    Menus::SetMenuEntryProc(first, 1, RunFirst);
    Menus::SetMenuEntryProc(second, 1, RunSecond);
    Menus::AddMenuToBar(first);
    Menus::AddMenuToBar(second);
    Menus::UpdateMenus(true);
    ran.clear();

    // Made after the command ran.
    Menus::LastMenu = second;
    Menus::LastItem = 1;
    MacroEntry step;
    Dial::MakeItemEvent(&a.dialog, -2, step, false);
    EXPECT_EQ(step.item, -2);
    EXPECT_EQ(step.dialogId, '@');
    EXPECT_EQ(step.menuNumber, second);
    EXPECT_STREQ(step.text, "tools");

    // menuNumber still holds the second menu, yet replay goes by the title and finds the first.
    std::strcpy(step.text, "TOOLS");
    Dial::PlayItemEvent(&a.dialog, step, false);
    EXPECT_EQ(ran, "");
    Dial::PlayItemEvent(&a.dialog, step, true);
    EXPECT_EQ(ran, "first "); // the lower-numbered one, whatever the case
    std::strcpy(step.text, "Tool");
    Dial::PlayItemEvent(&a.dialog, step, true);
    // "Tool" is only the beginning of a title, and the whole title must match; ran is not cleared,
    // so an unchanged text means nothing ran.
    EXPECT_EQ(ran, "first ");

    std::strcpy(step.text, "tools");
    step.keyAssignment = true;
    step.character = 'K';
    Dial::PlayItemEvent(&a.dialog, step, true);
    // As a key assignment the step gives the entry its shortcut and does not run the command.
    EXPECT_EQ(ran, "first ");
    char key = '\0';
    Menus::GetMenuEntryKey(first, 1, key);
    EXPECT_EQ(key, 'K');
    Menus::DiscardAllMenus();
    Menus::InitMenus();
}

KeyCode unhandledCode = 0;
char unhandledChar = '\0';
void SeeKey(KeyCode& code, char& ch, ModifierSet&) {
    unhandledCode = code;
    unhandledChar = ch;
}

TEST_F(MacroSteps, KeyStepsReachTheUnhandledSlot) {
    Dial::Engine.keyCode = 30;
    Dial::Engine.keyChar = 'q';
    MacroEntry step;
    Dial::MakeItemEvent(&a.dialog, -1, step, false);
    // Cleared so that the 30 seen later can come only from the step.
    Dial::Engine.keyCode = 0;
    EXPECT_EQ(step.item, -1);
    EXPECT_EQ(step.dialogId, 'A');
    EXPECT_EQ(step.keyCode, 30);
    a.dialog.UnhandledEvent = SeeKey;
    Dial::PlayItemEvent(&a.dialog, step, false);
    // With execute FALSE a key step does not reach the slot.
    EXPECT_EQ(unhandledCode, 0);
    Dial::PlayItemEvent(&a.dialog, step, true);
    EXPECT_EQ(unhandledCode, 30);
    EXPECT_EQ(unhandledChar, 'q');

    // A dialog that is not open gives a key step without a dialog.
    Close(a);
    Dial::MakeItemEvent(&a.dialog, Check, step, false);
    EXPECT_EQ(step.item, -1);
    EXPECT_EQ(step.dialogId, '\0');
}

TEST_F(MacroSteps, KeyAssignmentStepsSetTheItemsKeys) {
    MacroEntry step = ItemStep(Switch, 0);
    step.keyAssignment = true;
    step.keyCode = TerminalInput::KeyCharacter;
    step.character = 's';
    step.anyModifier = true;
    Dial::PlayItemEvent(&a.dialog, step, true);
    EXPECT_EQ(a.At(Switch).keyChar, 'S');
    EXPECT_EQ(a.At(Switch).keyCode, TerminalInput::KeyCharacter);

    step = ItemStep(List, 0);
    step.keyAssignment = true;
    step.secondKey = true;
    step.keyCode = 30;
    Dial::PlayItemEvent(&a.dialog, step, true);
    EXPECT_EQ(a.At(List).tail.list.secondKeyCode, 30);
    EXPECT_EQ(a.At(List).keyChar, 'n'); // the first key stays
    // The step carried 0, but a key assignment leaves the item's value alone.
    EXPECT_EQ(a.values.list, 2);
}

// --- Start values -----------------------------------------------------------------------------

TEST_F(MacroSteps, RestoringStartValuesUndoesTheLastClick) {
    ClickItem(a, Check);
    ASSERT_TRUE(a.values.check);
    Log.clear();
    // The click stored the old value in the dialog's startValues; putting it back runs no Action.
    Dial::RestoreStartValues(&a.dialog);
    EXPECT_FALSE(a.values.check);
    EXPECT_EQ(Log, (Lines{"A AfterItem 5", "A Draw 5"}));
}

// The start values are absolute: with a relative step pending they were added to the value.
TEST_F(MacroSteps, RestoringStartValuesIsNeverRelative) {
    a.values.number = 10;
    Dial::MakeItemEvent(&a.dialog, Number, a.dialog.startValues, false);
    a.values.number = 50;
    Dial::RelativeStep = true;
    Dial::RelativeNext = true;
    Dial::RestoreStartValues(&a.dialog);
    // Added as a relative step, the start value would have given 60.
    EXPECT_EQ(a.values.number, 10);
    // Both flags stay pending for the next real step.
    EXPECT_TRUE(Dial::RelativeStep);
    EXPECT_TRUE(Dial::RelativeNext);
}

} // namespace
