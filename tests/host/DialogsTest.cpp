// Host alerts, template dialogs and choosers, each answered through the real box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/HostDialogs.h"
#include "host/RuntimeSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using TestSupport::BoxAnswer;
using TestSupport::BoxSnapshot;
using TestSupport::ModalAnswerer;
using TestSupport::PressButton;

using Strings = std::vector<std::string>;

BoxAnswer Ending(BoxAnswer::Ending ending) {
    BoxAnswer answer;
    answer.ending = ending;
    return answer;
}

LengthPrefixedString Lps(const char* text) {
    LengthPrefixedString s;
    Host::CToLengthPrefixed(s, ConstCharArray(text, static_cast<std::int32_t>(std::strlen(text))));
    return s;
}

void SetAlertTo(const char* text) {
    LengthPrefixedString s = Lps(text);
    LengthPrefixedString empty = Lps("");
    Host::SetAlertText(&s, &empty, &empty, &empty);
}

// --- Alerts -----------------------------------------------------------------------------------

struct AlertCase {
    std::int32_t id;
    const char* press;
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
    ASSERT_EQ(answerer.Count(), 1);
    const BoxSnapshot& shot = answerer.Snapshots()[0];
    EXPECT_EQ(shot.caption, "");
    EXPECT_EQ(shot.text, "Proceed?\n");
    EXPECT_EQ(shot.buttons, c.buttons);
    EXPECT_EQ(shot.defaultButton, c.defaultButton);
}

const Strings Ok = {"OK"};
const Strings YesNo = {"Yes", "No"};
const Strings YesNoCancel = {"Yes", "No", "Cancel"};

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
        return std::to_string(info.param.id) + info.param.press;
    });

TEST(HostAlertsOther, UnknownIdShowsNothing) {
    ModalAnswerer answerer("OK");
    EXPECT_EQ(Host::Alert(140, 0), 0);
    TestSupport::PumpUntilIdle();
    EXPECT_FALSE(answerer.Answered());
}

TEST(HostAlertsOther, ReturnPressesTheDefault) {
    SetAlertTo("Go on?");
    ModalAnswerer answerer({Ending(BoxAnswer::Return)});
    EXPECT_EQ(Host::Alert(136, 0), 1); // Cancel
}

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
    EXPECT_EQ(Host::ChoiceDialog("Pick one", "One", "Two", "Three", 137, 0), 2);
    ASSERT_EQ(answerer.Count(), 1);
    const BoxSnapshot& shot = answerer.Snapshots()[0];
    EXPECT_EQ(shot.caption, "");
    EXPECT_EQ(shot.Static(5), "Pick one");
    EXPECT_EQ(shot.buttons, (Strings{"One", "Two", "Three"}));
    EXPECT_EQ(shot.defaultButton, "One"); // the template's
}

TEST(HostChoiceDialog, EmptyTextHidesItsButton) {
    ModalAnswerer answerer("Right");
    EXPECT_EQ(Host::ChoiceDialog("m", "Left", "", "Right", 137, 0), 3);
    ASSERT_EQ(answerer.Count(), 1);
    EXPECT_EQ(answerer.Snapshots()[0].buttons, (Strings{"Left", "Right"}));
}

struct DefaultCase {
    std::int32_t defaultButton;
    const char* shown; // "" none
    int focus;         // 0 not checked
};

class HostChoiceDefault : public testing::TestWithParam<DefaultCase> {};

TEST_P(HostChoiceDefault, DefaultAndFocus) {
    const DefaultCase& c = GetParam();
    ModalAnswerer answerer("C");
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

TEST(HostChoiceDialog, EscapeAndCloseBoxGiveOne) {
    for (BoxAnswer::Ending ending : {BoxAnswer::Escape, BoxAnswer::CloseBox}) {
        ModalAnswerer answerer({Ending(ending)});
        EXPECT_EQ(Host::ChoiceDialog("m", "A", "B", "C", 137, 3), 1) << ending;
    }
}

} // namespace
