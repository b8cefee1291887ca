// Alerts, value dialogs and the font chooser, answered through the real message boxes and
// dialogs: the answers mapped back, the texts shown, the fields' starting texts and what they
// give back, and the question frame (cursor kind restored, tone stopped). Also the file layer's
// result texts.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "runtime/FileUtil.h"
#include "runtime/Files.h"
#include "runtime/Tone.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Alerts.h"
#include "toolkit/AskValues.h"
#include "toolkit/Cursor.h"
#include "toolkit/FontDialog.h"

namespace {

using TestSupport::ModalAnswerer;

// --- Result texts -----------------------------------------------------------------------------

TEST(FileErrorText, GivesTheTextOfEachCode) {
    struct Case {
        std::int32_t code;
        const char* text;
    };
    // Only the listed negative codes have a text of their own. Any other value comes back in the
    // unknown form with its number, also 1, which is the positive of a listed code, and -1000002,
    // which must not be taken for -2. The last row is the smallest 32-bit integer, written as a
    // difference because 2147483648 does not fit an int before the minus sign is applied.
    const Case cases[] = {
        {0, "no error"},
        {-1, "user error"},
        {-2, "file not found"},
        {-3, "directory not found"},
        {-4, "too many files open"},
        {-5, "access denied"},
        {-19, "disk is write protected."},
        {-32, "file in use by another program"},
        {-38, "end of file"},
        {-112, "disk full"},
        {-123, "bad name"},
        {-183, "duplicate filename (rename)"},
        {-1000033, "directory full"},
        {-1000035, "no such volume"},
        {-1000038, "file not open"},
        {-1000040, "tried to position before start of file"},
        {-1000045, "file is locked"},
        {-1000052, "get file position error"},
        {-1000061, "write permissions error"},
        {-7, "unknown error (-7)"},
        {1, "unknown error (1)"},
        {-1000002, "unknown error (-1000002)"},
        {-2147483647 - 1, "unknown error (-2147483648)"},
    };
    FileUtil::Init();
    for (const Case& c : cases) {
        char text[80];
        // Filled with x so that a missing terminator shows: the comparison would run on into the
        // x's instead of stopping at a zero that happened to be there.
        std::memset(text, 'x', sizeof text);
        FileUtil::FileErrorText(c.code, text);
        EXPECT_STREQ(text, c.text) << c.code;
    }
}

// The call gets no size argument, so the limit can only come from the array's type. Six characters
// hold the five of "file " and the terminator; twelve hold the eleven of "unknown err", which
// shows that the unknown form is cut by the same rule as a listed text.
TEST(FileErrorText, IsCutToTheArray) {
    FileUtil::Init();
    char small[6];
    FileUtil::FileErrorText(-2, small);
    EXPECT_STREQ(small, "file ");
    char unknown[12];
    FileUtil::FileErrorText(-12345, unknown);
    EXPECT_STREQ(unknown, "unknown err");
}

TEST(FileErrorText, FileResultIsTheLastResult) {
    FileUtil::Init();
    // LastResult is a global shared with the file layer, so its value is kept and put back for the
    // tests that run afterwards.
    std::int32_t kept = Files::LastResult;
    for (std::int32_t code : {0, -38, -1000040}) {
        Files::LastResult = code;
        EXPECT_EQ(FileUtil::FileResult(), code);
    }
    Files::LastResult = kept;
}

// --- Questions --------------------------------------------------------------------------------

int toneStops = 0;

// Takes the place of Tone::StopProc while a Questions test runs. The procedure has no parameters,
// so the count has to live outside it in toneStops.
void CountToneStop() {
    ++toneStops;
}

// Counts the tone stops and starts every case with the I-beam cursor.
class Questions : public ::testing::Test {
  protected:
    void SetUp() override {
        Alerts::Init();
        AskValues::Init();
        FontDialog::Init();
        // Kept before the next line replaces it, because TearDown gives this procedure back. In
        // the other order the counter would stay installed after the test.
        keptStop = Tone::StopProc;
        Tone::StopProc = CountToneStop;
        toneStops = 0;
        keptResult = Files::LastResult;
        // A kind other than 0, which TearDown sets: a question that merely reset the cursor to 0
        // would be caught by the checks for 3.
        Cursor::SetCursorKind(3);
    }
    // Runs also when a test ends early at a failed ASSERT, so the tone procedure, the last result
    // and the cursor do not leak into later tests.
    void TearDown() override {
        Tone::StopProc = keptStop;
        Files::LastResult = keptResult;
        Cursor::SetCursorKind(0);
    }

  private:
    Tone::StopProcedure keptStop = nullptr;
    std::int32_t keptResult = 0;
};

// A message box's text without the line feed that ends each of its lines.
std::string Shown(std::string text) {
    // Every trailing line end goes, so a box with extra blank lines at its end compares equal to
    // one without. Line feeds inside the text stay, and the InfoAlert test relies on that to see
    // where its lines break.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// One question and one answer to it: ask puts up the box and waits, button is the label the
// answerer presses meanwhile, and answer is the number expected back.
struct Mapping {
    const char* name;
    std::function<std::int32_t()> ask;
    const char* button;
    std::int32_t answer;
};

TEST_F(Questions, AnswersMapToOneYesTwoCancelThreeNo) {
    // Each helper takes the default button's number and gives back a call without arguments for
    // the table. The default is captured by value, since the parameter is gone by the time the
    // call is made.
    auto yesNo = [](std::int32_t d) { return [d] { return Alerts::YesNo("Sure?", d); }; };
    // AskYesNo gives a bool, turned into 1 or 0 here to fit the table. Its No rows therefore
    // expect 0, where the No rows of YesNo expect 3.
    auto askYesNo = [](bool d) {
        return [d] { return Alerts::AskYesNo("Sure?", d) ? std::int32_t{1} : std::int32_t{0}; };
    };
    auto yesNoCancel = [](std::int32_t d) {
        return [d] { return Alerts::YesNoCancel("Sure?", d); };
    };
    // The buttons are pressed under each default listed, so a question that returned its default
    // instead of the pressed button would fail. The YesNo rows with default 2 name a button such a
    // box does not have; Yes and No must still give 1 and 3.
    const Mapping cases[] = {
        {"YesNo 1", yesNo(1), "Yes", 1},
        {"YesNo 1", yesNo(1), "No", 3},
        {"YesNo 3", yesNo(3), "Yes", 1},
        {"YesNo 3", yesNo(3), "No", 3},
        {"YesNo 2", yesNo(2), "Yes", 1},
        {"YesNo 2", yesNo(2), "No", 3},
        {"AskYesNo TRUE", askYesNo(true), "Yes", 1},
        {"AskYesNo TRUE", askYesNo(true), "No", 0},
        {"AskYesNo FALSE", askYesNo(false), "Yes", 1},
        {"AskYesNo FALSE", askYesNo(false), "No", 0},
        {"YesNoCancel 1", yesNoCancel(1), "Yes", 1},
        {"YesNoCancel 1", yesNoCancel(1), "Cancel", 2},
        {"YesNoCancel 1", yesNoCancel(1), "No", 3},
        {"YesNoCancel 2", yesNoCancel(2), "Yes", 1},
        {"YesNoCancel 2", yesNoCancel(2), "Cancel", 2},
        {"YesNoCancel 2", yesNoCancel(2), "No", 3},
        {"YesNoCancel 3", yesNoCancel(3), "Yes", 1},
        {"YesNoCancel 3", yesNoCancel(3), "Cancel", 2},
        {"YesNoCancel 3", yesNoCancel(3), "No", 3},
    };
    for (const Mapping& c : cases) {
        // Has to exist before the question is asked: the call returns only once its box is
        // answered. A new one for each case also makes the count and text below belong to this box
        // alone.
        ModalAnswerer answerer(c.button);
        EXPECT_EQ(c.ask(), c.answer) << c.name << " " << c.button;
        EXPECT_EQ(answerer.Count(), 1) << c.name;
        EXPECT_EQ(Shown(answerer.Text()), "Sure?") << c.name;
    }
}

// Return presses the default button, so it shows both the default and its answer.
TEST_F(Questions, ReturnAnswersWithTheDefaultButton) {
    struct Case {
        const char* name;
        std::function<std::int32_t()> ask;
        const char* defaultButton;
        std::int32_t answer;
    };
    // A default outside the range falls back to the harmless button: 7 for YesNoCancel makes
    // Cancel the default and gives 2. The last row shows that Alert3 keeps its default when the
    // middle button is left out.
    const Case cases[] = {
        {"YesNo 1", [] { return Alerts::YesNo("Sure?", 1); }, "Yes", 1},
        {"YesNo 3", [] { return Alerts::YesNo("Sure?", 3); }, "No", 3},
        {"AskYesNo TRUE", [] { return Alerts::AskYesNo("Sure?", true) ? 1 : 0; }, "Yes", 1},
        {"AskYesNo FALSE", [] { return Alerts::AskYesNo("Sure?", false) ? 1 : 0; }, "No", 0},
        {"YesNoCancel 1", [] { return Alerts::YesNoCancel("Sure?", 1); }, "Yes", 1},
        {"YesNoCancel 2", [] { return Alerts::YesNoCancel("Sure?", 2); }, "Cancel", 2},
        {"YesNoCancel 3", [] { return Alerts::YesNoCancel("Sure?", 3); }, "No", 3},
        {"YesNoCancel 7", [] { return Alerts::YesNoCancel("Sure?", 7); }, "Cancel", 2},
        {"Alert3 3", [] { return Alerts::Alert3("Sure?", "L", "M", "R", 3); }, "R", 3},
        {"Alert3 1", [] { return Alerts::Alert3("Sure?", "L", "", "R", 1); }, "L", 1},
    };
    for (const Case& c : cases) {
        // Ends the box with the Return key instead of naming a button, so which answer comes back
        // is decided by the box's own default.
        TestSupport::BoxAnswer enter;
        enter.ending = TestSupport::BoxAnswer::Return;
        ModalAnswerer answerer(std::vector<TestSupport::BoxAnswer>{enter});
        EXPECT_EQ(c.ask(), c.answer) << c.name;
        // Stops the test here on a wrong count, because the next line reads the first snapshot.
        ASSERT_EQ(answerer.Snapshots().size(), 1u) << c.name;
        EXPECT_EQ(answerer.Snapshots()[0].defaultButton, c.defaultButton) << c.name;
    }
}

TEST_F(Questions, Alert3GivesTheNumberOfTheButtonPressed) {
    // Besides the answer, each case holds the labels the box must show, in order, and the label of
    // its default button, which is empty when no button is the default.
    struct Case {
        const char* name;
        std::function<std::int32_t()> ask;
        const char* button;
        std::int32_t answer;
        std::vector<std::string> buttons;
        const char* defaultButton;
    };
    const std::vector<std::string> all = {"Left", "Mid", "Right"};
    // An empty label leaves its button out, but the others keep their numbers: with Left and Right
    // only, Right still gives 3, not 2. A default that names a missing button, such as 2 without a
    // middle one, or 0, leaves the box without a default.
    const Case cases[] = {
        {"all three", [] { return Alerts::Alert3("Go?", "Left", "Mid", "Right", 1); }, "Left", 1,
         all, "Left"},
        {"all three", [] { return Alerts::Alert3("Go?", "Left", "Mid", "Right", 2); }, "Mid", 2,
         all, "Mid"},
        {"no middle",
         [] { return Alerts::Alert3("Go?", "Left", "", "Right", 2); },
         "Right",
         3,
         {"Left", "Right"},
         ""},
        {"no first",
         [] { return Alerts::Alert3("Go?", "", "Mid", "Right", 1); },
         "Mid",
         2,
         {"Mid", "Right"},
         ""},
        {"default 0", [] { return Alerts::Alert3("Go?", "Left", "Mid", "Right", 0); }, "Right", 3,
         all, ""},
    };
    for (const Case& c : cases) {
        ModalAnswerer answerer(c.button);
        EXPECT_EQ(c.ask(), c.answer) << c.name << " " << c.button;
        ASSERT_EQ(answerer.Snapshots().size(), 1u) << c.name;
        const TestSupport::BoxSnapshot& shot = answerer.Snapshots()[0];
        EXPECT_EQ(shot.Static(5), "Go?") << c.name;
        EXPECT_EQ(shot.buttons, c.buttons) << c.name;
        EXPECT_EQ(shot.defaultButton, c.defaultButton) << c.name;
    }
}

TEST_F(Questions, FileErrorAlertNamesTheLastResult) {
    // One answerer serves both alerts: made with a label alone, it presses that button in each box
    // that comes, so the count reaches 2 and Texts keeps them in order.
    ModalAnswerer answerer("OK");
    // Success is reported like any other result: 0 still puts up a box, with "no error" after the
    // colon.
    Files::LastResult = 0;
    Alerts::FileErrorAlert("Saving Notes.txt");
    Files::LastResult = -1000038;
    Alerts::FileErrorAlert("Reading");
    ASSERT_EQ(answerer.Count(), 2);
    EXPECT_EQ(Shown(answerer.Texts()[0]), "Saving Notes.txt: no error");
    EXPECT_EQ(Shown(answerer.Texts()[1]), "Reading: file not open");
}

TEST_F(Questions, FileErrorAlertIsCutAt127Characters) {
    ModalAnswerer answerer("OK");
    Files::LastResult = -2;
    // 120 characters and the 7 of ": file " make 127, so the rest of "file not found" is lost. The
    // final blank belongs to the text, and Shown keeps it because it strips line ends only.
    std::string name(120, 'n');
    Alerts::FileErrorAlert(FromCString(name.c_str()));
    EXPECT_EQ(Shown(answerer.Text()), name + ": file "); // 127 characters
}

// The empty second text takes no line at all; otherwise a blank line would stand between First and
// Third.
TEST_F(Questions, InfoAlertShowsEachNonEmptyTextOnALine) {
    ModalAnswerer answerer("OK");
    Alerts::InfoAlert("First", "", "Third", "Fourth");
    EXPECT_EQ(answerer.Count(), 1);
    EXPECT_EQ(Shown(answerer.Text()), "First\nThird\nFourth");
}

TEST_F(Questions, EveryQuestionStopsTheToneAndRestoresTheCursorKind) {
    struct Case {
        const char* name;
        std::function<void()> ask;
        const char* button;
    };
    // Covers message boxes, text prompts, a value dialog and the font chooser, since each has to
    // enter and leave the same frame. The dialogs with fields are cancelled, so the small local
    // variables are only there to give them something to start from.
    const Case cases[] = {
        {"NoteAlert", [] { Alerts::NoteAlert("Note"); }, "OK"},
        {"InfoAlert", [] { Alerts::InfoAlert("Info", "", "", ""); }, "OK"},
        {"YesNo", [] { Alerts::YesNo("Sure?", 1); }, "No"},
        {"YesNoCancel", [] { Alerts::YesNoCancel("Sure?", 2); }, "Cancel"},
        {"Alert3", [] { Alerts::Alert3("Go?", "A", "B", "C", 1); }, "B"},
        {"AskString",
         [] {
             char text[8] = "";
             Alerts::AskString("Name:", text);
         },
         "Cancel"},
        {"EditText",
         [] {
             char text[8] = "";
             Alerts::EditText("Notes:", text, true);
         },
         "Cancel"},
        {"AskValue",
         [] {
             std::int32_t value = 0;
             AskValues::AskValue("T", "a", &value, AskValues::Integer32);
         },
         "Cancel"},
        {"ChooseFont",
         [] {
             std::int16_t font = 0;
             std::int16_t size = 12;
             FontDialog::ChooseFont(font, size);
         },
         "Cancel"},
    };
    for (const Case& c : cases) {
        // Count and cursor are set again for each case: a question that stopped the tone twice or
        // left another cursor must not affect the result of the next one.
        toneStops = 0;
        Cursor::SetCursorKind(3);
        ModalAnswerer answerer(c.button);
        c.ask();
        EXPECT_EQ(answerer.Count(), 1) << c.name;
        // Exactly one stop for each question. More than one would mean that the frame was entered
        // again inside itself.
        EXPECT_EQ(toneStops, 1) << c.name;
        EXPECT_EQ(Cursor::CursorKind(), 3) << c.name;
    }
}

// No answerer is needed, as neither call waits for a reply. Each of the two adds one stop.
TEST_F(Questions, BeepsStopTheTone) {
    Alerts::Beep();
    Alerts::BeepKind(0.5, 4);
    EXPECT_EQ(toneStops, 2);
}

// --- Value dialogs ----------------------------------------------------------------------------

TEST_F(Questions, ANilValueAddressShowsNothing) {
    ModalAnswerer answerer("OK");
    // These stand beside the nil addresses and must keep their values, which the checks at the end
    // confirm.
    std::int32_t a = 5;
    double b = 2.5;
    // The nil stands first in the forms for one and four values and last in those for two and
    // three. Every address therefore has to be looked at before the dialog opens, not just the
    // first.
    EXPECT_FALSE(AskValues::AskValue("T", "a", nullptr, AskValues::Integer32));
    EXPECT_FALSE(
        AskValues::AskValues2("T", "a", &a, AskValues::Integer32, "b", nullptr, AskValues::Real64));
    EXPECT_FALSE(AskValues::AskValues3("T", "a", &a, AskValues::Integer32, "b", &b,
                                       AskValues::Real64, "c", nullptr, AskValues::Real64));
    EXPECT_FALSE(AskValues::AskValues4("T", "a", nullptr, AskValues::Integer32, "b", &b,
                                       AskValues::Real64, "c", &b, AskValues::Real64, "d", &b,
                                       AskValues::Real64));
    // Lets messages that are still waiting run, so that a box put up by mistake would reach the
    // answerer before the next line asks whether it answered anything.
    TestSupport::PumpUntilIdle();
    EXPECT_FALSE(answerer.Answered());
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 2.5);
}

// Pairs an item number of the dialog with the text to put in that field, then names the button
// that ends it. Tests that cancel type a text as well, to show that it is thrown away.
TestSupport::BoxAnswer Typed(std::vector<std::pair<int, std::string>> fields, const char* button) {
    TestSupport::BoxAnswer answer = TestSupport::PressButton(button);
    answer.fields = std::move(fields);
    return answer;
}

TEST_F(Questions, AskValuesShowsEachTypeAndStoresWhatWasTyped) {
    std::int16_t small = -12;
    // Too large for 16 bits: read with the wrong width, 70000 would show as 4464 in its field.
    std::int32_t large = 70000;
    float single = 1.5f;
    double wide = 0.25;
    // The fields are items 3 to 6, in the order of the values passed. The letters scale a number:
    // 2.5k is stored as 2500 and 3m as 0.003.
    ModalAnswerer answerer(std::vector<TestSupport::BoxAnswer>{
        Typed({{3, "123"}, {4, "-4000000"}, {5, "2.5k"}, {6, "3m"}}, "OK")});
    EXPECT_TRUE(AskValues::AskValues4("Sizes", "Small", &small, AskValues::Integer16, "Large",
                                      &large, AskValues::Integer32, "Single", &single,
                                      AskValues::Real32, "Wide", &wide, AskValues::Real64));
    ASSERT_EQ(answerer.Snapshots().size(), 1u);
    const TestSupport::BoxSnapshot& shot = answerer.Snapshots()[0];
    // The title is item 7 and the labels follow it from 8 on, one for each value.
    EXPECT_EQ(shot.Static(7), "Sizes");
    EXPECT_EQ(shot.Static(8), "Small");
    EXPECT_EQ(shot.Static(9), "Large");
    EXPECT_EQ(shot.Static(10), "Single");
    EXPECT_EQ(shot.Static(11), "Wide");
    // The snapshot holds the fields as the dialog opened, before anything was typed, so these are
    // the values passed in.
    EXPECT_EQ(shot.Field(3), "-12");
    EXPECT_EQ(shot.Field(4), "70000");
    EXPECT_EQ(small, 123);
    EXPECT_EQ(large, -4000000);
    EXPECT_EQ(single, 2500.0f);
    // 0.003 has no exact binary form, so a difference in the last places is allowed; 2500 is exact
    // in a float and is compared directly.
    EXPECT_DOUBLE_EQ(wide, 0.003);
}

TEST_F(Questions, TheShorterValueFormsAskOnlyTheirFields) {
    // The question takes the address of the first value, so that the loop can hand every form a
    // fresh one and look at what was stored.
    struct Case {
        std::int32_t count;
        std::function<bool(std::int32_t*)> ask;
    };
    // Stands behind every field after the first. Nothing is typed there, so OK must store the 9
    // that the field showed.
    std::int32_t other = 9;
    // The 1 behind each address is the value's type, given here as a bare number.
    const Case cases[] = {
        {1, [](std::int32_t* v) { return AskValues::AskValue("T", "First", v, 1); }},
        {2,
         [&other](std::int32_t* v) {
             return AskValues::AskValues2("T", "First", v, 1, "Second", &other, 1);
         }},
        {3,
         [&other](std::int32_t* v) {
             return AskValues::AskValues3("T", "First", v, 1, "Second", &other, 1, "Third", &other,
                                          1);
         }},
    };
    for (const Case& c : cases) {
        std::int32_t value = 5;
        // Field 3 is the first value in each of the three forms, so the same answer fits them all.
        ModalAnswerer answerer(std::vector<TestSupport::BoxAnswer>{Typed({{3, "77"}}, "OK")});
        EXPECT_TRUE(c.ask(&value)) << c.count;
        EXPECT_EQ(value, 77) << c.count;
        EXPECT_EQ(other, 9) << c.count;
        ASSERT_EQ(answerer.Snapshots().size(), 1u) << c.count;
        const TestSupport::BoxSnapshot& shot = answerer.Snapshots()[0];
        // The number of edit fields equals the number of values, so a short form shows no empty
        // fields left over from the longer ones. The cast avoids comparing a signed with an
        // unsigned number.
        EXPECT_EQ(shot.fields.size(), static_cast<std::size_t>(c.count));
        EXPECT_EQ(shot.Static(8), "First") << c.count;
    }
}

// Both fields are changed before Cancel, one an integer and one a real, so a dialog that stored
// while typing, or stored only one of them, would be noticed.
TEST_F(Questions, CancelledValuesStay) {
    std::int32_t value = 5;
    double real = 1.25;
    ModalAnswerer answerer(
        std::vector<TestSupport::BoxAnswer>{Typed({{3, "77"}, {4, "8"}}, "Cancel")});
    EXPECT_FALSE(AskValues::AskValues2("T", "a", &value, AskValues::Integer32, "b", &real,
                                       AskValues::Real64));
    EXPECT_EQ(answerer.Count(), 1);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(real, 1.25);
}

TEST_F(Questions, TheMacroChoiceGivesTheButtonsNumber) {
    struct Case {
        const char* name;
        TestSupport::BoxAnswer answer;
        std::int32_t choice;
    };
    // These three answers end the dialog without pressing a button by name: Escape, Return, and
    // the close box of its title bar.
    TestSupport::BoxAnswer escape;
    escape.ending = TestSupport::BoxAnswer::Escape;
    TestSupport::BoxAnswer enter;
    enter.ending = TestSupport::BoxAnswer::Return;
    TestSupport::BoxAnswer closeBox;
    closeBox.ending = TestSupport::BoxAnswer::CloseBox;
    // The buttons count from 1 in the order listed. Escape and the close box both mean Cancel and
    // give 4, while Return takes the first button and gives 1.
    const Case cases[] = {
        {"assign", TestSupport::PressButton("Assign and name recorded macro"), 1},
        {"copy", TestSupport::PressButton("Copy contents of macro"), 2},
        {"call", TestSupport::PressButton("Record call to macro itself"), 3},
        {"cancel", TestSupport::PressButton("Cancel"), 4},
        {"escape", escape, 4},
        {"close box", closeBox, 4},
        {"return", enter, 1},
    };
    for (const Case& c : cases) {
        toneStops = 0;
        Cursor::SetCursorKind(3);
        ModalAnswerer answerer(std::vector<TestSupport::BoxAnswer>{c.answer});
        EXPECT_EQ(AskValues::AskMacroChoice(), c.choice) << c.name;
        // Compared as it is, without Shown: this text comes without the line feed that ends a
        // message box's lines.
        EXPECT_EQ(answerer.Text(), "You selected a macro during macro recording:") << c.name;
        // Unlike the questions tested above, this one leaves the tone running.
        EXPECT_EQ(toneStops, 0) << c.name;
        EXPECT_EQ(Cursor::CursorKind(), 3) << c.name;
    }
}

// --- Font chooser ---------------------------------------------------------------------------

// Answers the font chooser: picks a point size from its size list, as a click there would,
// then ends it with the button (IDOK or IDCANCEL). The answerer cannot pick from a list.
struct SizePick {
    // The entry to select, as the text that stands in the list.
    const char* size;
    int button;
    UINT_PTR timer = 0;
    // Set once the ending click is posted. The timer repeats, so without this a later tick could
    // pick and click again while the box is closing.
    bool done = false;
};
// A timer procedure is given no pointer of its own, so the pick in progress is reached through
// this. It is null whenever no font chooser is being answered.
SizePick* sizePick = nullptr;

// Called for each window of the thread; writes the first visible dialog box to the handle that
// found points at. "#32770" is the class name Windows gives its dialog boxes. A class name too
// long for the array arrives cut to 15 characters and cannot match by accident.
BOOL CALLBACK FindDialogBox(HWND window, LPARAM found) {
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (IsWindowVisible(window) && std::strcmp(name, "#32770") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        // Ends the enumeration, so that a later window cannot overwrite the one just found.
        return FALSE;
    }
    return TRUE;
}

// Runs inside the font chooser's own message loop, which dispatches the timer's messages while
// ChooseFont has not yet returned.
void CALLBACK PickSize(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindDialogBox, reinterpret_cast<LPARAM>(&box));
    // An early tick may come before the box is visible; it does nothing and the next one, 20 ms
    // later, tries again.
    if (box == nullptr || sizePick == nullptr || sizePick->done) {
        return;
    }
    const int sizeList = 0x472;
    HWND list = GetDlgItem(box, sizeList);
    // The start index -1 searches the list from its top. The match is by beginning, so "20"
    // selects the first entry that starts with those characters.
    SendMessageA(list, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(sizePick->size));
    // Selecting an entry by message does not notify the parent as a user's click does. Without
    // this notification the dialog would not learn of the new size.
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(sizeList, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(list));
    // Posted, not sent, so that this procedure returns before the dialog handles the click and
    // closes.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(sizePick->button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, sizePick->button)));
    sizePick->done = true;
}

TEST_F(Questions, ChooseFontGivesTheChosenSizeOnOKOnly) {
    struct Case {
        int button;
        std::int16_t size;
    };
    // The same pick is made both times and only the ending differs: OK stores 20, Cancel leaves
    // 12.
    for (const Case& c : {Case{IDOK, 20}, Case{IDCANCEL, 12}}) {
        std::int16_t font = 21; // Arial in the host's font table
        std::int16_t size = 12;
        SizePick pick{"20", c.button};
        // Set before the timer starts, as PickSize reads it on each tick.
        sizePick = &pick;
        // Without a window the system chooses the timer's number and ignores the 0 passed, so the
        // returned number is the one to stop it with.
        pick.timer = SetTimer(nullptr, 0, 20, PickSize);
        FontDialog::ChooseFont(font, size);
        KillTimer(nullptr, pick.timer);
        // The pick is a local of this round. Clearing the pointer makes a tick that was already
        // queued return at once instead of writing to a variable that no longer exists.
        sizePick = nullptr;
        // Shows that the sizes below come from a dialog that was really answered; the Cancel case
        // would otherwise also pass if no size had been picked.
        EXPECT_TRUE(pick.done) << c.button;
        EXPECT_EQ(font, 21) << c.button;
        EXPECT_EQ(size, c.size) << c.button;
    }
}

// --- Text entry -------------------------------------------------------------------------------

TEST_F(Questions, AskStringCopiesBackOnOKAndLeavesTheTextOnCancel) {
    char text[32] = "old";
    {
        // The block ends this answerer before the second one is made, so that only one at a time
        // reacts to the dialogs.
        ModalAnswerer answerer(std::vector<TestSupport::BoxAnswer>{Typed({{3, "new"}}, "OK")});
        EXPECT_TRUE(Alerts::AskString("Name:", text));
        ASSERT_EQ(answerer.Snapshots().size(), 1u);
        const TestSupport::BoxSnapshot& shot = answerer.Snapshots()[0];
        EXPECT_EQ(shot.Static(5), "Name:");
        // The text passed in is the field's starting text; the snapshot was taken before the
        // answer was typed.
        EXPECT_EQ(shot.Field(3), "old");
        EXPECT_EQ(shot.focus, 3);
        EXPECT_EQ(shot.fields.size(), 1u);
    }
    EXPECT_STREQ(text, "new");
    {
        ModalAnswerer answerer(
            std::vector<TestSupport::BoxAnswer>{Typed({{3, "other"}}, "Cancel")});
        EXPECT_FALSE(Alerts::AskString("Name:", text));
    }
    // Still the text from the first dialog: neither "old" nor the cancelled "other".
    EXPECT_STREQ(text, "new");
}

// Eight characters are typed for an array of six: five are kept with the terminator behind them.
// The cut is not a failure, so the call still gives TRUE.
TEST_F(Questions, AskStringCutsTheAnswerToTheArray) {
    char text[6] = "ab";
    ModalAnswerer answerer(std::vector<TestSupport::BoxAnswer>{Typed({{3, "abcdefgh"}}, "OK")});
    EXPECT_TRUE(Alerts::AskString("Name:", text));
    EXPECT_STREQ(text, "abcde");
}

// With two strings the prompts are items 5 and 6 and the fields items 3 and 4. The focus starts in
// the first field, and a cancel must leave both arrays as the OK before it set them.
TEST_F(Questions, AskTwoStringsCopiesBothBackOnOKAndLeavesThemOnCancel) {
    char first[32] = "one";
    char second[32] = "two";
    {
        ModalAnswerer answerer(
            std::vector<TestSupport::BoxAnswer>{Typed({{3, "uno"}, {4, "dos"}}, "OK")});
        EXPECT_TRUE(Alerts::AskTwoStrings("First:", first, "Second:", second));
        ASSERT_EQ(answerer.Snapshots().size(), 1u);
        const TestSupport::BoxSnapshot& shot = answerer.Snapshots()[0];
        EXPECT_EQ(shot.Static(5), "First:");
        EXPECT_EQ(shot.Static(6), "Second:");
        EXPECT_EQ(shot.Field(3), "one");
        EXPECT_EQ(shot.Field(4), "two");
        EXPECT_EQ(shot.focus, 3);
    }
    EXPECT_STREQ(first, "uno");
    EXPECT_STREQ(second, "dos");
    {
        ModalAnswerer answerer(
            std::vector<TestSupport::BoxAnswer>{Typed({{3, "x"}, {4, "y"}}, "Cancel")});
        EXPECT_FALSE(Alerts::AskTwoStrings("First:", first, "Second:", second));
    }
    EXPECT_STREQ(first, "uno");
    EXPECT_STREQ(second, "dos");
}

TEST_F(Questions, NumberPromptsStartWithTheDefaultText) {
    struct Case {
        const char* name;
        std::function<void()> ask;
        const char* shown;
    };
    // AskReal shows seven decimals and an exponent, with a blank where a minus sign would stand.
    // AskFixed aligns its text to the right in 16 characters: 3.14159 with two decimals is twelve
    // blanks and 3.14, and -2.75 without decimals is rounded to -3, not cut to -2.
    const Case cases[] = {
        {"AskInteger", [] { Alerts::AskInteger("n", -42); }, "-42"},
        {"AskReal", [] { Alerts::AskReal("x", 1.5); }, " 1.5000000E+00"},
        {"AskReal", [] { Alerts::AskReal("x", -0.000125); }, "-1.2500000E-04"},
        {"AskFixed", [] { Alerts::AskFixed("x", 3.14159, 2); }, "            3.14"},
        {"AskFixed", [] { Alerts::AskFixed("x", -2.75, 0); }, "              -3"},
    };
    for (const Case& c : cases) {
        // Cancelled, since only the starting text matters here.
        ModalAnswerer answerer("Cancel");
        c.ask();
        ASSERT_EQ(answerer.Snapshots().size(), 1u) << c.name;
        EXPECT_EQ(answerer.Snapshots()[0].Field(3), c.shown) << c.name;
    }
}

TEST_F(Questions, NumberPromptsGiveTheDefaultUnlessAWholeNumberIsAccepted) {
    struct Case {
        const char* name;
        std::function<double()> ask;
        const char* typed;
        const char* button;
        double answer;
    };
    // Each prompt has a default that no accepted row of it expects, so a result equal to the
    // default means that the typed text was refused. A double holds every 32-bit integer exactly,
    // so the cast loses nothing.
    auto integer = [] { return static_cast<double>(Alerts::AskInteger("n", 42)); };
    auto real = [] { return Alerts::AskReal("x", 1.5); };
    auto fixed = [] { return Alerts::AskFixed("x", 3.25, 2); };
    // The typed text must be a number as a whole: blanks around -5 are accepted, but 12x does not
    // give 12, and 1.5 is no integer. One step beyond either end of the 32-bit range gives the
    // default 42 instead of wrapping round. The real and fixed prompts also take exponents or
    // scale letters, as in 3m for 0.003.
    const Case cases[] = {
        {"integer", integer, "17", "OK", 17},
        {"integer", integer, " -5 ", "OK", -5},
        {"integer", integer, "12x", "OK", 42},
        {"integer", integer, "1.5", "OK", 42},
        {"integer", integer, "", "OK", 42},
        {"integer", integer, "17", "Cancel", 42},
        // The whole 32-bit range; -2147483648 once gave the default.
        {"integer", integer, "-2147483648", "OK", -2147483648.0},
        {"integer", integer, "2147483647", "OK", 2147483647},
        {"integer", integer, "2147483648", "OK", 42},
        {"integer", integer, "-2147483649", "OK", 42},
        {"real", real, "2.5k", "OK", 2500},
        {"real", real, "-1e-3", "OK", -0.001},
        {"real", real, "12x", "OK", 1.5},
        {"real", real, "7", "Cancel", 1.5},
        {"fixed", fixed, "0.5", "OK", 0.5},
        {"fixed", fixed, "3m", "OK", 0.003},
        {"fixed", fixed, "abc", "OK", 3.25},
        {"fixed", fixed, "7", "Cancel", 3.25},
    };
    for (const Case& c : cases) {
        ModalAnswerer answerer(
            std::vector<TestSupport::BoxAnswer>{Typed({{3, c.typed}}, c.button)});
        EXPECT_DOUBLE_EQ(c.ask(), c.answer) << c.name << " \"" << c.typed << "\" " << c.button;
    }
}

// Here the prompt is item 4 and the field item 5, and the accepting button is called Done. The
// carriage return and line feed inside the typed text come back unchanged.
TEST_F(Questions, EditTextCopiesBackOnDoneAndLeavesTheTextOnCancel) {
    char text[64] = "first";
    {
        ModalAnswerer answerer(
            std::vector<TestSupport::BoxAnswer>{Typed({{5, "one\r\ntwo"}}, "Done")});
        EXPECT_TRUE(Alerts::EditText("Notes:", text, true));
        ASSERT_EQ(answerer.Snapshots().size(), 1u);
        const TestSupport::BoxSnapshot& shot = answerer.Snapshots()[0];
        EXPECT_EQ(shot.Static(4), "Notes:");
        EXPECT_EQ(shot.Field(5), "first");
        EXPECT_EQ(shot.focus, 5);
    }
    EXPECT_STREQ(text, "one\r\ntwo");
    {
        ModalAnswerer answerer(
            std::vector<TestSupport::BoxAnswer>{Typed({{5, "other"}}, "Cancel")});
        EXPECT_FALSE(Alerts::EditText("Notes:", text, true));
    }
    EXPECT_STREQ(text, "one\r\ntwo");
}

TEST_F(Questions, EditTextUndoRestoresTheStartingText) {
    char text[64] = "first";
    TestSupport::BoxAnswer done = TestSupport::PressButton("Done");
    // Undo does not end the dialog, so Done is marked as a further answer to the same box instead
    // of waiting for a new one.
    done.again = true;
    ModalAnswerer answerer(
        std::vector<TestSupport::BoxAnswer>{Typed({{5, "changed"}}, "Undo"), done});
    EXPECT_TRUE(Alerts::EditText("Notes:", text, true));
    // One dialog gives two snapshots, one before each answer. The second shows the field after
    // Undo, when "changed" has already been replaced.
    ASSERT_EQ(answerer.Snapshots().size(), 2u);
    EXPECT_EQ(answerer.Snapshots()[1].Field(5), "first");
    EXPECT_STREQ(text, "first");
}

// The last argument decides what Return does: with true it accepts the text and ends the dialog,
// with false it goes into the text as a line break and Done has to follow.
TEST_F(Questions, EditTextReturnEndsTheDialogOnlyWhenAsked) {
    TestSupport::BoxAnswer enter;
    enter.ending = TestSupport::BoxAnswer::Return;
    {
        char text[64] = "kept";
        ModalAnswerer answerer(std::vector<TestSupport::BoxAnswer>{enter});
        EXPECT_TRUE(Alerts::EditText("Notes:", text, true));
        EXPECT_EQ(answerer.Count(), 1);
        EXPECT_STREQ(text, "kept");
    }
    {
        char text[64] = "kept";
        TestSupport::BoxAnswer done = TestSupport::PressButton("Done");
        done.again = true;
        ModalAnswerer answerer(std::vector<TestSupport::BoxAnswer>{enter, done});
        EXPECT_TRUE(Alerts::EditText("Notes:", text, false));
        ASSERT_EQ(answerer.Count(), 2);
        // Return can make a line break only in a field of several lines, so the field's style is
        // checked along with the result.
        EXPECT_EQ(answerer.Snapshots()[0].multiLineFields, std::vector<int>{5});
        // Looks for a line feed anywhere, as its place depends on where the caret stood when
        // Return was pressed.
        EXPECT_NE(std::string(text).find('\n'), std::string::npos) << text;
    }
}

} // namespace
