// Host alerts, template dialogs and choosers, each answered through the real box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/HostDialogs.h"
#include "host/HostText.h"
#include "host/RuntimeSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using TestSupport::BoxAnswer;
using TestSupport::BoxSnapshot;
using TestSupport::ModalAnswerer;
using TestSupport::PressButton;

using Strings = std::vector<std::string>;

// Runs the host's modal boxes and checks both what they showed and what they returned. A box
// blocks its caller, so a ModalAnswerer holding the planned answers must exist before the host
// call. It records a snapshot and then presses, types or closes, after which the call returns and
// the test compares the result, the caller's buffers and the snapshots. An answer marked again is
// for a box that the previous answer left open.
BoxAnswer Ending(BoxAnswer::Ending ending) {
    BoxAnswer answer;
    answer.ending = ending;
    return answer;
}

// The length is passed without the terminating NUL, so "" becomes a string of length 0.
LengthPrefixedString Lps(const char* text) {
    LengthPrefixedString s;
    Host::CToLengthPrefixed(s, ConstCharArray(text, static_cast<std::int32_t>(std::strlen(text))));
    return s;
}

// Fills the other three strings with empty ones, so that no text set by an earlier test can join
// this alert.
void SetAlertTo(const char* text) {
    LengthPrefixedString s = Lps(text);
    LengthPrefixedString empty = Lps("");
    Host::SetAlertText(&s, &empty, &empty, &empty);
}

// --- Alerts -----------------------------------------------------------------------------------

struct AlertCase {
    std::int32_t id;
    const char* press;
    // The result depends on the id as well as the caption: No gives 1 under 132, 2 under 133 and 3
    // under 134.
    std::int32_t answer;
    Strings buttons;
    const char* defaultButton;
};

class HostAlerts : public testing::TestWithParam<AlertCase> {};

TEST_P(HostAlerts, ButtonsDefaultAndAnswer) {
    const AlertCase& c = GetParam();
    SetAlertTo("Proceed?");
    ModalAnswerer answerer(c.press);
    EXPECT_EQ(Host::Alert(c.id, 0), c.answer);
    // The count is a fatal check because the next line indexes the first snapshot. This holds for
    // the same pair of lines in the tests below.
    ASSERT_EQ(answerer.Count(), 1);
    const BoxSnapshot& shot = answerer.Snapshots()[0];
    EXPECT_EQ(shot.caption, "");
    // The box text ends with a newline even for a single string.
    EXPECT_EQ(shot.text, "Proceed?\n");
    EXPECT_EQ(shot.buttons, c.buttons);
    EXPECT_EQ(shot.defaultButton, c.defaultButton);
}

const Strings Ok = {"OK"};
const Strings YesNo = {"Yes", "No"};
const Strings YesNoCancel = {"Yes", "No", "Cancel"};

// In these rows the default button gives 1 whatever its caption: No under 132 and 135, Yes under
// 133 and 134, Cancel under 136. The other buttons have the higher numbers, so a changed default
// also changes the meaning of the results.
INSTANTIATE_TEST_SUITE_P(
    Table, HostAlerts,
    testing::Values(
        AlertCase{131, "OK", 1, Ok, "OK"}, AlertCase{132, "Yes", 2, YesNo, "No"},
        AlertCase{132, "No", 1, YesNo, "No"}, AlertCase{133, "Yes", 1, YesNo, "Yes"},
        AlertCase{133, "No", 2, YesNo, "Yes"}, AlertCase{134, "Yes", 1, YesNoCancel, "Yes"},
        AlertCase{134, "Cancel", 2, YesNoCancel, "Yes"},
        AlertCase{134, "No", 3, YesNoCancel, "Yes"}, AlertCase{135, "Yes", 3, YesNoCancel, "No"},
        AlertCase{135, "Cancel", 2, YesNoCancel, "No"}, AlertCase{135, "No", 1, YesNoCancel, "No"},
        AlertCase{136, "Yes", 3, YesNoCancel, "Cancel"},
        AlertCase{136, "Cancel", 1, YesNoCancel, "Cancel"},
        AlertCase{136, "No", 2, YesNoCancel, "Cancel"}, AlertCase{158, "OK", 1, Ok, "OK"},
        AlertCase{160, "OK", 1, Ok, "OK"}),
    [](const testing::TestParamInfo<AlertCase>& info) {
        // The id and the caption make the test's name, such as 134Cancel. Names must be unique and
        // free of spaces, so an id may list a caption once.
        return std::to_string(info.param.id) + info.param.press;
    });

TEST(HostAlertsOther, UnknownIdShowsNothing) {
    ModalAnswerer answerer("OK");
    EXPECT_EQ(Host::Alert(140, 0), 0);
    // Gives a box that came up late the chance to be answered before the check that none was.
    TestSupport::PumpUntilIdle();
    EXPECT_FALSE(answerer.Answered());
}

// Id 136 has its default on the last button. If Return pressed the first button, Yes, the result
// would be 3.
TEST(HostAlertsOther, ReturnPressesTheDefault) {
    SetAlertTo("Go on?");
    ModalAnswerer answerer({Ending(BoxAnswer::Return)});
    EXPECT_EQ(Host::Alert(136, 0), 1); // Cancel
}

// An empty string is dropped together with its newline, so the gap between the two texts leaves no
// blank line.
TEST(HostAlertsOther, TextJoinsTheNonEmptyStrings) {
    LengthPrefixedString abc = Lps("Abc");
    LengthPrefixedString def = Lps("Def");
    LengthPrefixedString empty = Lps("");
    Host::SetAlertText(&abc, &empty, &def, &empty);
    ModalAnswerer answerer("OK");
    Host::Alert(131, 0);
    EXPECT_EQ(answerer.Text(), "Abc\nDef\n");
}

// --- ChoiceDialog -----------------------------------------------------------------------------

TEST(HostChoiceDialog, ShowsTheTextsAndGivesTheButton) {
    ModalAnswerer answerer("Two");
    // The result is the button's place counted from 1. The last argument chooses the default
    // button, and 0 leaves the template's own.
    EXPECT_EQ(Host::ChoiceDialog("Pick one", "One", "Two", "Three", 137, 0), 2);
    ASSERT_EQ(answerer.Count(), 1);
    const BoxSnapshot& shot = answerer.Snapshots()[0];
    EXPECT_EQ(shot.caption, "");
    EXPECT_EQ(shot.Static(5), "Pick one");
    EXPECT_EQ(shot.buttons, (Strings{"One", "Two", "Three"}));
    EXPECT_EQ(shot.defaultButton, "One"); // the template's
}

// The numbers belong to the places and not to the visible buttons: with the middle one hidden, the
// right one still gives 3.
TEST(HostChoiceDialog, EmptyTextHidesItsButton) {
    ModalAnswerer answerer("Right");
    EXPECT_EQ(Host::ChoiceDialog("m", "Left", "", "Right", 137, 0), 3);
    ASSERT_EQ(answerer.Count(), 1);
    EXPECT_EQ(answerer.Snapshots()[0].buttons, (Strings{"Left", "Right"}));
}

// A default of 1 to 3 names a button, 0 keeps the template's and -1 leaves the box without one.
struct DefaultCase {
    std::int32_t defaultButton;
    const char* shown; // "" none
    // The focus is the item id of a button, one above its number: default 2 puts it on item 3.
    int focus;         // 0 not checked
};

class HostChoiceDefault : public testing::TestWithParam<DefaultCase> {};

TEST_P(HostChoiceDefault, DefaultAndFocus) {
    const DefaultCase& c = GetParam();
    ModalAnswerer answerer("C");
    // C is pressed in every row, so the result stays 3 and shows that the default does not alter
    // what a click returns.
    EXPECT_EQ(Host::ChoiceDialog("m", "A", "B", "C", 137, c.defaultButton), 3);
    ASSERT_EQ(answerer.Count(), 1);
    const BoxSnapshot& shot = answerer.Snapshots()[0];
    EXPECT_EQ(shot.defaultButton, c.shown);
    if (c.focus != 0) {
        EXPECT_EQ(shot.focus, c.focus);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostChoiceDefault,
                         testing::Values(DefaultCase{1, "A", 2}, DefaultCase{2, "B", 3},
                                         DefaultCase{3, "C", 4}, DefaultCase{0, "A", 0},
                                         DefaultCase{-1, "", 0}));

// Return has nothing to press here, so the box stays open and takes the second answer. The two
// answers counted show that Return did not end it.
TEST(HostChoiceDialog, ReturnWithoutDefaultLeavesItOpen) {
    BoxAnswer then = PressButton("B");
    then.again = true;
    ModalAnswerer answerer({Ending(BoxAnswer::Return), then});
    EXPECT_EQ(Host::ChoiceDialog("m", "A", "B", "C", 137, -1), 2);
    EXPECT_EQ(answerer.Count(), 2);
}

TEST(HostChoiceDialog, ReturnPressesTheDefault) {
    ModalAnswerer answerer({Ending(BoxAnswer::Return)});
    EXPECT_EQ(Host::ChoiceDialog("m", "A", "B", "C", 137, 3), 3);
}

// Both give 1 although the default is 3, so a caller cannot tell a dismissed box from a press of
// the first button.
TEST(HostChoiceDialog, EscapeAndCloseBoxGiveOne) {
    for (BoxAnswer::Ending ending : {BoxAnswer::Escape, BoxAnswer::CloseBox}) {
        ModalAnswerer answerer({Ending(ending)});
        EXPECT_EQ(Host::ChoiceDialog("m", "A", "B", "C", 137, 3), 1) << ending;
    }
}

// --- TextEntryDialog --------------------------------------------------------------------------

TEST(HostTextEntryDialog, OneFieldShowsPromptAndTextFocused) {
    char text[256] = "start";
    ModalAnswerer answerer("Cancel");
    // With one field the second prompt and buffer may be null with size 0. The template must fit
    // the number of fields: 150 for one, 153 for two.
    EXPECT_FALSE(
        Host::TextEntryDialog("Name:", text, sizeof text, nullptr, nullptr, 0, false, 150));
    ASSERT_EQ(answerer.Count(), 1);
    const BoxSnapshot& shot = answerer.Snapshots()[0];
    EXPECT_EQ(shot.caption, "");
    EXPECT_EQ(shot.Static(5), "Name:");
    EXPECT_EQ(shot.Field(3), "start");
    EXPECT_EQ(shot.focus, 3);
    EXPECT_EQ(shot.buttons, (Strings{"OK", "Cancel"}));
    EXPECT_EQ(shot.defaultButton, "OK");
    // The field is a single-line one, unlike that of the edit dialog below.
    EXPECT_TRUE(shot.multiLineFields.empty());
    EXPECT_STREQ(text, "start");
}

TEST(HostTextEntryDialog, TwoFieldsShowBothPrompts) {
    char text1[16] = "one";
    char text2[16] = "two";
    ModalAnswerer answerer("Cancel");
    EXPECT_FALSE(Host::TextEntryDialog("First:", text1, sizeof text1, "Second:", text2,
                                       sizeof text2, true, 153));
    ASSERT_EQ(answerer.Count(), 1);
    const BoxSnapshot& shot = answerer.Snapshots()[0];
    EXPECT_EQ(shot.Static(5), "First:");
    EXPECT_EQ(shot.Static(6), "Second:");
    EXPECT_EQ(shot.Field(3), "one");
    EXPECT_EQ(shot.Field(4), "two");
    EXPECT_EQ(shot.focus, 3);
}

struct EntryCase {
    // Becomes the test's name, so it must be unique and hold no spaces.
    const char* name;
    bool twoFields;
    BoxAnswer answer;
    bool result;
    const char* text1; // afterwards
    const char* text2;
};

// Each pair is a field's item id and the text to put there before the button is pressed.
BoxAnswer Typed(std::vector<std::pair<int, std::string>> fields, const char* button) {
    BoxAnswer answer = PressButton(button);
    answer.fields = std::move(fields);
    return answer;
}

// As Typed, but the box ends by a key or its close box instead of a named button.
BoxAnswer TypedThen(std::vector<std::pair<int, std::string>> fields, BoxAnswer::Ending ending) {
    BoxAnswer answer = Ending(ending);
    answer.fields = std::move(fields);
    return answer;
}

class HostTextEntryAnswers : public testing::TestWithParam<EntryCase> {};

// The buffers are small on purpose, since the size counts the NUL: 6 bytes keep "12345" of
// "12345678", and 4 bytes keep "wxy" of "wxyz".
TEST_P(HostTextEntryAnswers, CopiesBackOnOkOnly) {
    const EntryCase& c = GetParam();
    char text1[6] = "ab";
    char text2[4] = "cd";
    ModalAnswerer answerer({c.answer});
    // The second buffer is passed even in the one-field cases, where it must come back as "cd".
    EXPECT_EQ(Host::TextEntryDialog("p1", text1, sizeof text1, "p2", text2, sizeof text2,
                                    c.twoFields, c.twoFields ? 153 : 150),
              c.result);
    EXPECT_STREQ(text1, c.text1);
    EXPECT_STREQ(text2, c.text2);
}

// An emptied field is a valid entry: OK returns true and clears the buffer. After Cancel, Escape
// or the close box the typed text is dropped and the result is false.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostTextEntryAnswers,
    testing::Values(
        EntryCase{"OkCopies", false, Typed({{3, "xyz"}}, "OK"), true, "xyz", "cd"},
        EntryCase{"OkCutsAtSizeLessOne", false, Typed({{3, "abcdefgh"}}, "OK"), true, "abcde",
                  "cd"},
        EntryCase{"OkEmpty", false, Typed({{3, ""}}, "OK"), true, "", "cd"},
        EntryCase{"ReturnIsOk", false, TypedThen({{3, "q"}}, BoxAnswer::Return), true, "q", "cd"},
        EntryCase{"CancelLeaves", false, Typed({{3, "xyz"}}, "Cancel"), false, "ab", "cd"},
        EntryCase{"EscapeLeaves", false, TypedThen({{3, "xyz"}}, BoxAnswer::Escape), false, "ab",
                  "cd"},
        EntryCase{"TwoOkCopiesBoth", true, Typed({{3, "12345678"}, {4, "wxyz"}}, "OK"), true,
                  "12345", "wxy"},
        EntryCase{"TwoCancelLeavesBoth", true, Typed({{3, "x"}, {4, "y"}}, "Cancel"), false, "ab",
                  "cd"},
        EntryCase{"TwoCloseBoxLeavesBoth", true,
                  TypedThen({{3, "x"}, {4, "y"}}, BoxAnswer::CloseBox), false, "ab", "cd"}),
    [](const testing::TestParamInfo<EntryCase>& info) { return info.param.name; });

// --- EditTextDialog ---------------------------------------------------------------------------

TEST(HostEditTextDialog, ShowsPromptOverAMultiLineField) {
    char text[64] = "line one";
    ModalAnswerer answerer("Cancel");
    // The last argument decides what Return does: true ends the dialog, false leaves the key to
    // the field. Cancel gives 0 and Done gives 1.
    EXPECT_EQ(Host::EditTextDialog("Edit it:", text, sizeof text, 2000, true), 0);
    ASSERT_EQ(answerer.Count(), 1);
    const BoxSnapshot& shot = answerer.Snapshots()[0];
    EXPECT_EQ(shot.caption, "");
    EXPECT_EQ(shot.Static(4), "Edit it:");
    EXPECT_EQ(shot.Field(5), "line one");
    // Item 5 has to be listed here, because a single-line field could not take the new lines typed
    // in later tests.
    EXPECT_EQ(shot.multiLineFields, std::vector<int>{5});
    EXPECT_EQ(shot.focus, 5);
    EXPECT_EQ(shot.buttons, (Strings{"Done", "Undo", "Cancel"}));
    EXPECT_EQ(shot.defaultButton, "Done");
}

struct EditCase {
    const char* name;
    BoxAnswer answer;
    // 1 after Done and 0 after any of the three ways to cancel. Undo has no result, since it does
    // not end the dialog.
    std::int32_t result;
    const char* text; // afterwards
};

// Types "new", clicks item 3, which is Undo, and then presses Done. Done still gives 1, but what
// it copies back is the starting text.
BoxAnswer UndoClickedThenDone() {
    BoxAnswer answer = Typed({{5, "new"}}, "Done");
    answer.clicks = {3};
    return answer;
}

class HostEditTextAnswers : public testing::TestWithParam<EditCase> {};

// The 8 bytes leave room for seven characters and the NUL, so "123456789" comes back as "1234567".
TEST_P(HostEditTextAnswers, CopiesBackOnDoneOnly) {
    const EditCase& c = GetParam();
    char text[8] = "old";
    ModalAnswerer answerer({c.answer});
    EXPECT_EQ(Host::EditTextDialog("p", text, sizeof text, 2000, true), c.result);
    EXPECT_STREQ(text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostEditTextAnswers,
    testing::Values(EditCase{"Done", Typed({{5, "new"}}, "Done"), 1, "new"},
                    EditCase{"DoneCutsAtSizeLessOne", Typed({{5, "123456789"}}, "Done"), 1,
                             "1234567"},
                    EditCase{"UndoClickedThenDone", UndoClickedThenDone(), 1, "old"},
                    EditCase{"Cancel", Typed({{5, "new"}}, "Cancel"), 0, "old"},
                    EditCase{"Escape", TypedThen({{5, "new"}}, BoxAnswer::Escape), 0, "old"},
                    EditCase{"CloseBox", TypedThen({{5, "new"}}, BoxAnswer::CloseBox), 0, "old"}),
    [](const testing::TestParamInfo<EditCase>& info) { return info.param.name; });

// The starting text is selected: with Return kept by the field, a new line replaces it.
TEST(HostEditTextDialog, ReturnStartsANewLineOtherwise) {
    char text[64] = "abc";
    BoxAnswer done = PressButton("Done");
    // Return has not ended the dialog, so Done must be given to the same box.
    done.again = true;
    ModalAnswerer answerer({Ending(BoxAnswer::Return), done});
    EXPECT_EQ(Host::EditTextDialog("p", text, sizeof text, 2000, false), 1);
    ASSERT_EQ(answerer.Count(), 2);
    // The second snapshot is taken before Done is pressed, and shows the field after Return: the
    // line break alone, with nothing left of "abc".
    EXPECT_EQ(answerer.Snapshots()[1].Field(5), "\r\n");
    EXPECT_STREQ(text, "\r\n");
}

// Return acts as Done even though the field has several lines, and no line break gets into the
// text.
TEST(HostEditTextDialog, ReturnEndsTheDialogWhenAsked) {
    char text[64] = "abc";
    ModalAnswerer answerer({TypedThen({{5, "typed"}}, BoxAnswer::Return)});
    EXPECT_EQ(Host::EditTextDialog("p", text, sizeof text, 2000, true), 1);
    EXPECT_EQ(answerer.Count(), 1);
    EXPECT_STREQ(text, "typed");
}

// The first answer types and presses Undo, which leaves the box open for the two that follow. The
// restored text is seen in the second snapshot. Return then replaces it entirely, which proves it
// was selected: with a bare caret, "as it was" would remain beside the line break.
TEST(HostEditTextDialog, UndoPutsTheStartingTextBackSelected) {
    char text[64] = "as it was";
    BoxAnswer newLine = Ending(BoxAnswer::Return);
    newLine.again = true;
    BoxAnswer done = PressButton("Done");
    done.again = true;
    ModalAnswerer answerer({Typed({{5, "changed"}}, "Undo"), newLine, done});
    EXPECT_EQ(Host::EditTextDialog("p", text, sizeof text, 2000, false), 1);
    ASSERT_EQ(answerer.Count(), 3);
    EXPECT_EQ(answerer.Snapshots()[1].Field(5), "as it was");
    EXPECT_EQ(answerer.Snapshots()[1].focus, 5);
    EXPECT_STREQ(text, "\r\n");
}

// --- PlainDialog ------------------------------------------------------------------------------

TEST(HostPlainDialog, ShowsTheQuestionAndItsButtons) {
    ModalAnswerer answerer("Cancel");
    // Cancel gives 4, though its button comes second in the box. The results follow their own
    // order: assign 1, copy 2, record 3, cancel 4.
    EXPECT_EQ(Host::PlainDialog(), 4);
    ASSERT_EQ(answerer.Count(), 1);
    const BoxSnapshot& shot = answerer.Snapshots()[0];
    EXPECT_EQ(shot.caption, "");
    // Unlike an alert's text, this one has no newline at its end.
    EXPECT_EQ(shot.text, "You selected a macro during macro recording:");
    EXPECT_EQ(shot.buttons, (Strings{"Assign and name recorded macro", "Cancel",
                                     "Copy contents of macro", "Record call to macro itself"}));
    EXPECT_EQ(shot.defaultButton, "Assign and name recorded macro");
}

struct PlainCase {
    const char* name;
    BoxAnswer answer;
    std::int32_t result;
};

class HostPlainAnswers : public testing::TestWithParam<PlainCase> {};

// Covers the four buttons, and Return as a press of the default, which gives 1.
TEST_P(HostPlainAnswers, Result) {
    ModalAnswerer answerer({GetParam().answer});
    EXPECT_EQ(Host::PlainDialog(), GetParam().result);
}

// Escape and the close box cancel, though the copy button has the id Escape sends.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostPlainAnswers,
    testing::Values(PlainCase{"Assign", PressButton("Assign and name recorded macro"), 1},
                    PlainCase{"Copy", PressButton("Copy contents of macro"), 2},
                    PlainCase{"Record", PressButton("Record call to macro itself"), 3},
                    PlainCase{"Cancel", PressButton("Cancel"), 4},
                    PlainCase{"Return", Ending(BoxAnswer::Return), 1},
                    PlainCase{"Escape", Ending(BoxAnswer::Escape), 4},
                    PlainCase{"CloseBox", Ending(BoxAnswer::CloseBox), 4}),
    [](const testing::TestParamInfo<PlainCase>& info) { return info.param.name; });

// --- Choosers ---------------------------------------------------------------------------------

TEST(HostColorChooser, OkGivesTheInitialColourInTheHighBytes) {
    // The components have 16 bits, of which the chooser keeps the high byte: 0x12FF comes back as
    // 0x1200 and 0x5634 as 0x5600. A colour is therefore not returned exactly unless its low bytes
    // are zero.
    const Host::RGBColor initial = {0x12FF, 0x5634, 0x9A00};
    // Starting values that differ from the expected ones, so a result that was not written would
    // be noticed.
    Host::RGBColor chosen = {1, 2, 3};
    ModalAnswerer answerer("OK");
    EXPECT_TRUE(Host::ChooseColorDialog(0, 0, initial, chosen));
    EXPECT_EQ(answerer.Count(), 1);
    EXPECT_EQ(chosen.red, 0x1200);
    EXPECT_EQ(chosen.green, 0x5600);
    EXPECT_EQ(chosen.blue, 0x9A00);
}

TEST(HostColorChooser, CancelGivesFalse) {
    const Host::RGBColor initial = {0xFFFF, 0, 0};
    Host::RGBColor chosen = {1, 2, 3};
    ModalAnswerer answerer("Cancel");
    EXPECT_FALSE(Host::ChooseColorDialog(0, 0, initial, chosen));
    EXPECT_EQ(answerer.Count(), 1);
    // The caller's colour is left as it was, seen here by its green component.
    EXPECT_EQ(chosen.green, 2);
}

class HostFontChooser : public testing::Test {
  protected:
    const std::int32_t arial = 21; // of the host's initial faces
};

TEST_F(HostFontChooser, OkGivesTheFaceAndTheSize) {
    for (std::int32_t size : {9, 12, 24}) {
        // Both arguments carry the starting choice in and the result out, so they are set afresh
        // for each size.
        std::int32_t number = arial;
        std::int32_t chosenSize = size;
        ModalAnswerer answerer("OK");
        EXPECT_TRUE(Host::ChooseFontDialog(number, chosenSize));
        EXPECT_EQ(answerer.Count(), 1);
        EXPECT_EQ(number, arial);
        // Accepting the box unchanged must give back the same size, with no rounding on the way
        // through the chooser.
        EXPECT_EQ(chosenSize, size);
    }
}

// Cancel returns false and leaves both variables alone, so a caller may go on using them without
// keeping copies.
TEST_F(HostFontChooser, CancelLeavesBoth) {
    std::int32_t number = arial;
    std::int32_t size = 13;
    ModalAnswerer answerer("Cancel");
    EXPECT_FALSE(Host::ChooseFontDialog(number, size));
    EXPECT_EQ(answerer.Count(), 1);
    EXPECT_EQ(number, arial);
    EXPECT_EQ(size, 13);
}

} // namespace
