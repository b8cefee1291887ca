// Alerts, value dialogs and the font chooser, answered through the real message boxes and
// dialogs: the answers mapped back, the texts shown, the fields' starting texts and what they
// give back, and the question frame (cursor kind restored, tone stopped). Also the file layer's
// result texts.
#include <gtest/gtest.h>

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
    const Case cases[] = {
        {0, "no error"},
        {-1, "user error"},
        {-2, "file not found"},
        {-3, "directory not found"},
        {-4, "too many files open"},
        {-5, "access denied"},
        {-19, "disk is write protected."},
        {-32, "file already open with write permission"},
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
        std::memset(text, 'x', sizeof text);
        FileUtil::FileErrorText(c.code, text);
        EXPECT_STREQ(text, c.text) << c.code;
    }
}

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
    std::int32_t kept = Files::LastResult;
    for (std::int32_t code : {0, -38, -1000040}) {
        Files::LastResult = code;
        EXPECT_EQ(FileUtil::FileResult(), code);
    }
    Files::LastResult = kept;
}

// --- Questions --------------------------------------------------------------------------------

int toneStops = 0;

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
        keptStop = Tone::StopProc;
        Tone::StopProc = CountToneStop;
        toneStops = 0;
        keptResult = Files::LastResult;
        Cursor::SetCursorKind(3);
    }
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
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

struct Mapping {
    const char* name;
    std::function<std::int32_t()> ask;
    const char* button;
    std::int32_t answer;
};

TEST_F(Questions, AnswersMapToOneYesTwoCancelThreeNo) {
    auto yesNo = [](std::int32_t d) { return [d] { return Alerts::YesNo("Sure?", d); }; };
    auto askYesNo = [](bool d) {
        return [d] { return Alerts::AskYesNo("Sure?", d) ? std::int32_t{1} : std::int32_t{0}; };
    };
    auto yesNoCancel = [](std::int32_t d) {
        return [d] { return Alerts::YesNoCancel("Sure?", d); };
    };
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
        ModalAnswerer answerer(c.button);
        EXPECT_EQ(c.ask(), c.answer) << c.name << " " << c.button;
        EXPECT_EQ(answerer.Count(), 1) << c.name;
        EXPECT_EQ(Shown(answerer.Text()), "Sure?") << c.name;
    }
}

TEST_F(Questions, Alert3GivesTheNumberOfTheButtonPressed) {
    const Mapping cases[] = {
        {"all three", [] { return Alerts::Alert3("Go?", "Left", "Mid", "Right", 1); }, "Left", 1},
        {"all three", [] { return Alerts::Alert3("Go?", "Left", "Mid", "Right", 1); }, "Mid", 2},
        {"no middle", [] { return Alerts::Alert3("Go?", "Left", "", "Right", 2); }, "Right", 3},
        {"no first", [] { return Alerts::Alert3("Go?", "", "Mid", "Right", 1); }, "Mid", 2},
    };
    for (const Mapping& c : cases) {
        ModalAnswerer answerer(c.button);
        EXPECT_EQ(c.ask(), c.answer) << c.name << " " << c.button;
        EXPECT_EQ(answerer.Text(), "Go?") << c.name;
    }
}

TEST_F(Questions, FileErrorAlertNamesTheLastResult) {
    ModalAnswerer answerer("OK");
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
    std::string name(120, 'n');
    Alerts::FileErrorAlert(FromCString(name.c_str()));
    EXPECT_EQ(Shown(answerer.Text()), name + ": file "); // 127 characters
}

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
    const Case cases[] = {
        {"NoteAlert", [] { Alerts::NoteAlert("Note"); }, "OK"},
        {"InfoAlert", [] { Alerts::InfoAlert("Info", "", "", ""); }, "OK"},
        {"YesNo", [] { Alerts::YesNo("Sure?", 1); }, "No"},
        {"YesNoCancel", [] { Alerts::YesNoCancel("Sure?", 2); }, "Cancel"},
        {"Alert3", [] { Alerts::Alert3("Go?", "A", "B", "C", 1); }, "B"},
    };
    for (const Case& c : cases) {
        toneStops = 0;
        Cursor::SetCursorKind(3);
        ModalAnswerer answerer(c.button);
        c.ask();
        EXPECT_EQ(answerer.Count(), 1) << c.name;
        EXPECT_EQ(toneStops, 1) << c.name;
        EXPECT_EQ(Cursor::CursorKind(), 3) << c.name;
    }
}

TEST_F(Questions, BeepsStopTheTone) {
    Alerts::Beep();
    Alerts::BeepKind(0.5, 4);
    EXPECT_EQ(toneStops, 2);
}

// --- Value dialogs ----------------------------------------------------------------------------

TEST_F(Questions, ANilValueAddressShowsNothing) {
    ModalAnswerer answerer("OK");
    std::int32_t a = 5;
    double b = 2.5;
    EXPECT_FALSE(AskValues::AskValue("T", "a", nullptr, AskValues::Integer32));
    EXPECT_FALSE(
        AskValues::AskValues2("T", "a", &a, AskValues::Integer32, "b", nullptr, AskValues::Real64));
    EXPECT_FALSE(AskValues::AskValues3("T", "a", &a, AskValues::Integer32, "b", &b,
                                       AskValues::Real64, "c", nullptr, AskValues::Real64));
    EXPECT_FALSE(AskValues::AskValues4("T", "a", nullptr, AskValues::Integer32, "b", &b,
                                       AskValues::Real64, "c", &b, AskValues::Real64, "d", &b,
                                       AskValues::Real64));
    TestSupport::PumpUntilIdle();
    EXPECT_FALSE(answerer.Answered());
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 2.5);
}

} // namespace
