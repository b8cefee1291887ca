// Number entry of one to four fields and the find and replace dialog, answered through the
// real dialogs: what each shows, what it accepts and refuses, and what it writes back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/HostDialogs.h"
#include "runtime/NumberText.h"
#include "runtime/TextNumber.h"
#include "tests/support/TestSupport.h"

namespace {

using TestSupport::BoxAnswer;
using TestSupport::BoxSnapshot;
using TestSupport::ModalAnswerer;
using TestSupport::PressButton;
using Fields = std::vector<std::pair<int, std::string>>;

// Runs the number entry and find dialogs for real while a ModalAnswerer, created before each call,
// fills in fields, clicks boxes and ends them. It also keeps a snapshot of the dialog for each
// answer, so a test can compare what was shown, what was returned and what reached the caller's
// variables. NumberEntry collects typed fields through Field and passes their addresses in Run;
// FindReplace passes its own texts and flags. A refused input leaves the dialog up, so such tests
// supply a further answer, flagged as one for the same box.
BoxAnswer End(BoxAnswer::Ending ending) {
    BoxAnswer answer;
    answer.ending = ending;
    return answer;
}

// --- Number entry -----------------------------------------------------------------------------

// One value of each type; a field uses the member its type names.
struct Value {
    std::int16_t i16 = 0;
    std::int32_t i32 = 0;
    float r32 = 0.0f;
    double r64 = 0.0;

    // The dialog gets an untyped address and writes through it according to the type code, so the
    // pointer must lead to the member of exactly that width. Any code other than the three named
    // ones is taken as a double, here and in Set and Get.
    void* For(std::int32_t type) {
        switch (type) {
        case Host::NumberInteger16:
            return &i16;
        case Host::NumberInteger32:
            return &i32;
        case Host::NumberReal32:
            return &r32;
        default:
            return &r64;
        }
    }
    void Set(std::int32_t type, double x) {
        switch (type) {
        case Host::NumberInteger16:
            i16 = static_cast<std::int16_t>(x);
            break;
        case Host::NumberInteger32:
            i32 = static_cast<std::int32_t>(x);
            break;
        case Host::NumberReal32:
            r32 = static_cast<float>(x);
            break;
        default:
            r64 = x;
            break;
        }
    }
    // Both integer types and float widen to double without loss, so the tests can compare results
    // exactly. A float keeps its own rounding: 0.1f comes back as about 0.1000000015, not 0.1.
    double Get(std::int32_t type) const {
        switch (type) {
        case Host::NumberInteger16:
            return i16;
        case Host::NumberInteger32:
            return i32;
        case Host::NumberReal32:
            return r32;
        default:
            return r64;
        }
    }
};

// Up to four typed fields with their labels, shown through Host::NumberDialog.
class NumberEntry : public testing::Test {
  protected:
    void SetUp() override {
        NumberText::Init();
        TextNumber::Init();
    }
    // Appends at count and leaves the other slots alone. The arrays hold four fields, so no more
    // than four calls may follow one another; a test that loops over cases sets count back to 0
    // first.
    void Field(std::int32_t type, double start) {
        types[count] = type;
        values[count].Set(type, start);
        labels[count] = "Label " + std::to_string(count + 1);
        ++count;
    }
    bool Run() {
        // The pointers lead into the fixture's own strings and values, which stay put for the
        // whole call. What the dialog writes therefore lands directly in values, where Get finds
        // it. Slots past count stay null.
        const char* labelTexts[4] = {};
        void* addresses[4] = {};
        for (int i = 0; i < count; ++i) {
            labelTexts[i] = labels[i].c_str();
            addresses[i] = values[i].For(types[i]);
        }
        return Host::NumberDialog("Some title", labelTexts, count, addresses, types);
    }
    double Get(int i) const { return values[i].Get(types[i]); }

    int count = 0;
    std::int32_t types[4] = {};
    Value values[4];
    std::string labels[4];
};

struct ShowCase {
    std::vector<std::pair<std::int32_t, double>> fields; // type, value
    std::vector<std::string> texts;                      // the fields' starting texts
};

// Integers appear in plain digits. Reals show seven digits with a sign place and a scale letter:
// 0.5 becomes " 500.0000m" and -2.5e-7 becomes "-250.0000n". Zero has a blank where the letter
// would be, and 1.0e30 falls back to an exponent. The lowest 32-bit value is written as
// -2147483647 - 1 because 2147483648 does not fit an int before the minus is applied.
const ShowCase showCases[] = {
    {{{Host::NumberInteger16, -123}}, {"-123"}},
    {{{Host::NumberInteger32, 2000000000}, {Host::NumberReal32, 0.5}},
     {"2000000000", " 500.0000m"}},
    {{{Host::NumberReal64, 1234.5}, {Host::NumberInteger16, 0}, {Host::NumberReal64, 0.0}},
     {" 1.234500k", "0", " 0.000000 "}},
    {{{Host::NumberReal64, -2.5e-7},
      {Host::NumberReal32, 12000},
      {Host::NumberInteger32, -2147483647 - 1},
      {Host::NumberReal64, 1.0e30}},
     {"-250.0000n", " 12.00000k", "-2147483648", " 1.000000E+30"}},
};

TEST_F(NumberEntry, ShowsTitleLabelsAndValuesInTheTemplateOfItsFieldCount) {
    for (const ShowCase& c : showCases) {
        count = 0;
        for (const auto& [type, value] : c.fields) {
            Field(type, value);
        }
        ModalAnswerer answerer({PressButton("Cancel")});
        EXPECT_FALSE(Run());
        ASSERT_EQ(answerer.Snapshots().size(), 1u);
        const BoxSnapshot& box = answerer.Snapshots()[0];
        EXPECT_EQ(box.Static(7), "Some title");
        // The number of edit fields tells which template was used: 2010 for one field up to 2013
        // for four.
        ASSERT_EQ(box.fields.size(), c.texts.size()) << "template " << 2009 + count;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(box.Static(8 + i), labels[i]);
            EXPECT_EQ(box.Field(3 + i), c.texts[static_cast<std::size_t>(i)])
                << "field " << 3 + i << " of " << count;
            // The comparison is exact, which works for the REAL32 cases because 0.5 and 12000 have
            // exact float forms.
            EXPECT_EQ(Get(i), c.fields[static_cast<std::size_t>(i)].second) << "Cancel wrote";
        }
        EXPECT_EQ(box.buttons, (std::vector<std::string>{"OK", "Cancel"}));
        EXPECT_EQ(box.defaultButton, "OK");
        // The first field has the focus, its text selected.
        EXPECT_EQ(box.focus, 3);
        EXPECT_EQ(box.selected, c.texts[0]);
    }
}

// Typed over the selected first value and ended with RETURN, as a user answers the box.
TEST_F(NumberEntry, TypingReplacesTheFirstValueAndReturnAccepts) {
    Field(Host::NumberInteger32, 1);
    Field(Host::NumberReal64, 0.5);
    BoxAnswer typed = End(BoxAnswer::Return);
    // The keys go to whatever has the focus. The result is 2 and not 12 or 21 because the first
    // field opens with its whole text selected, so the digit replaces it.
    typed.typed = "2";
    ModalAnswerer answerer({typed});
    EXPECT_TRUE(Run());
    EXPECT_EQ(Get(0), 2.0);
    EXPECT_EQ(Get(1), 0.5);
}

struct ParseCase {
    std::int32_t type;
    const char* text;
    bool accepted;
    double value; // written back when accepted
};

// The same text can mean different things by type: "12k" is 12000 in a real field, but an integer
// field reads the 12 and ignores the letter. A comma works as the decimal point, so "2,5m" is
// 0.0025. The range limits are tried on both sides, since a value such as 70000 forced into 16
// bits would silently become 4464. Expected REAL32 values go through float first, as the stored
// ones do.
const ParseCase parseCases[] = {
    {Host::NumberReal64, "12k", true, 12000.0},
    {Host::NumberReal32, "12k", true, 12000.0},
    {Host::NumberInteger32, "12k", true, 12.0},
    {Host::NumberInteger16, "12k", true, 12.0},
    {Host::NumberReal64, "2,5m", true, 0.0025},
    {Host::NumberReal32, "0.1", true, static_cast<double>(0.1f)},
    {Host::NumberReal64, "-1.5E3", true, -1500.0},
    {Host::NumberInteger16, "-32768", true, -32768.0},
    {Host::NumberInteger16, "32767", true, 32767.0},
    {Host::NumberInteger16, "70000", false, 0},
    {Host::NumberInteger16, "32768", false, 0},
    {Host::NumberInteger16, "-32769", false, 0},
    {Host::NumberInteger32, "2147483647", true, 2147483647.0},
    {Host::NumberInteger32, "2147483648", false, 0},
    {Host::NumberInteger32, "x", false, 0},
    {Host::NumberReal64, "x", false, 0},
    {Host::NumberReal64, "12x", false, 0},
    {Host::NumberReal64, "1e999", false, 0},
    // A REAL32 field refuses what the float range cannot hold (it became inf).
    {Host::NumberReal32, "1e39", false, 0},
    {Host::NumberReal32, "-4e38", false, 0},
    {Host::NumberReal32, "3e38", true, static_cast<double>(3e38f)},
    {Host::NumberReal64, "1e39", true, 1e39},
    {Host::NumberReal64, "", true, 7.0}, // an empty field keeps its value
    {Host::NumberInteger16, "", true, 7.0},
};

TEST_F(NumberEntry, ReadsEachTypeAndRefusesWhatIsNotANumberOfIt) {
    for (const ParseCase& c : parseCases) {
        SCOPED_TRACE(std::string("type ") + std::to_string(c.type) + " \"" + c.text + "\"");
        // The fixture lives through the whole loop, so the fields of the previous case are dropped
        // here.
        count = 0;
        // The first field is a good one that nobody edits; it must come out as 5 whatever happens
        // to the second, which is dialog item 4.
        Field(Host::NumberInteger32, 5);
        Field(c.type, 7);
        // A refused text keeps the dialog open; Cancel then ends it.
        ModalAnswerer answerer(
            {PressButton("OK", {{4, c.text}}), PressButton("Cancel", {}, {}, true)});
        EXPECT_EQ(Run(), c.accepted);
        EXPECT_EQ(Get(0), 5.0);
        EXPECT_EQ(Get(1), c.accepted ? c.value : 7.0);
        // An accepted text closes the dialog after one answer, and the Cancel goes unused. A
        // refused one needs both, and the second snapshot shows the dialog as the refusal left it.
        ASSERT_EQ(answerer.Snapshots().size(), c.accepted ? 1u : 2u);
        if (!c.accepted) {
            const BoxSnapshot& stays = answerer.Snapshots()[1];
            EXPECT_EQ(stays.focus, 4);
            EXPECT_EQ(stays.Field(4), c.text);
            EXPECT_EQ(stays.selected, c.text);
        }
    }
}

TEST_F(NumberEntry, TheFirstBadFieldIsFocusedAndNothingIsWrittenUntilAllAreGood) {
    Field(Host::NumberReal64, 1.0);
    Field(Host::NumberInteger32, 2);
    Field(Host::NumberInteger16, 3);
    Field(Host::NumberReal32, 4.0);
    // The fields are checked from the top. The first OK stops at item 4 ("x") although item 5 is
    // bad too; the second gets past 4 and stops at 5 ("70000"); the third passes. Items 3 and 6
    // are typed once, in the first answer, and keep their texts through both refusals.
    ModalAnswerer answerer({
        PressButton("OK", {{3, "10"}, {4, "x"}, {5, "70000"}, {6, "40"}}),
        PressButton("OK", {{4, "20"}}, {}, true),
        PressButton("OK", {{5, "30"}}, {}, true),
    });
    EXPECT_TRUE(Run());
    ASSERT_EQ(answerer.Snapshots().size(), 3u);
    // Snapshot 1 is the dialog as the second answer met it, so it shows the result of the first
    // OK.
    EXPECT_EQ(answerer.Snapshots()[1].focus, 4);
    EXPECT_EQ(answerer.Snapshots()[1].selected, "x");
    EXPECT_EQ(answerer.Snapshots()[2].focus, 5);
    EXPECT_EQ(answerer.Snapshots()[2].selected, "70000");
    EXPECT_EQ(Get(0), 10.0);
    EXPECT_EQ(Get(1), 20.0);
    EXPECT_EQ(Get(2), 30.0);
    EXPECT_EQ(Get(3), 40.0);
}

TEST_F(NumberEntry, RefusedThenCancelledWritesNothing) {
    Field(Host::NumberReal64, 1.0);
    Field(Host::NumberInteger16, 3);
    BoxAnswer escape = End(BoxAnswer::Escape);
    escape.again = true;
    // "99" is a good value for the first field, but the second field's "x" refuses the whole set.
    // If fields were written as they were read, the first value would be 99 after the Escape.
    ModalAnswerer answerer({PressButton("OK", {{3, "99"}, {4, "x"}}), escape});
    EXPECT_FALSE(Run());
    EXPECT_EQ(answerer.Snapshots().size(), 2u);
    EXPECT_EQ(Get(0), 1.0);
    EXPECT_EQ(Get(1), 3.0);
}

// Accepting without typing must not alter anything, so the real values are ones that survive being
// shown: 1234.5 appears as " 1.234500k", which reads back as the same number.
TEST_F(NumberEntry, OKWithTheStartingTextsKeepsTheValues) {
    Field(Host::NumberReal64, 1234.5);
    Field(Host::NumberReal32, 0.1);
    Field(Host::NumberInteger16, -32768);
    Field(Host::NumberInteger32, 123456789);
    ModalAnswerer answerer({End(BoxAnswer::Return)});
    EXPECT_TRUE(Run());
    EXPECT_EQ(Get(0), 1234.5);
    EXPECT_EQ(Get(1), static_cast<double>(0.1f));
    EXPECT_EQ(Get(2), -32768.0);
    EXPECT_EQ(Get(3), 123456789.0);
}

TEST_F(NumberEntry, EmptyFieldsKeepValuesTheirTextWouldRound) {
    // One third cannot survive the trip through seven shown digits: read back it would be
    // 0.3333333. Emptying the field is the way to accept the dialog and keep the full value, so
    // the comparison is exact.
    Field(Host::NumberReal64, 1.0 / 3.0);
    Field(Host::NumberReal32, 0.123456789f);
    ModalAnswerer answerer({PressButton("OK", {{3, ""}, {4, ""}})});
    EXPECT_TRUE(Run());
    EXPECT_EQ(Get(0), 1.0 / 3.0);
    EXPECT_EQ(Get(1), static_cast<double>(0.123456789f));
}

TEST_F(NumberEntry, CancelEscapeAndTheCloseBoxWriteNothing) {
    for (BoxAnswer::Ending ending : {BoxAnswer::Escape, BoxAnswer::CloseBox}) {
        count = 0;
        Field(Host::NumberInteger32, 1);
        Field(Host::NumberReal64, 2.0);
        BoxAnswer answer = End(ending);
        // Both texts are valid numbers, so the way the dialog ends is the one thing that can hold
        // them back.
        answer.fields = {{3, "10"}, {4, "20"}};
        ModalAnswerer answerer({answer});
        EXPECT_FALSE(Run());
        EXPECT_EQ(Get(0), 1.0);
        EXPECT_EQ(Get(1), 2.0);
    }
}

// --- Find and replace -------------------------------------------------------------------------

constexpr std::int32_t ReplaceForm = 154;
// The form number is passed on to the dialog, and Run also derives the replace flag from it, so
// the two arguments agree.
constexpr std::int32_t FindForm = 155;

// The caller's texts and flags, shown through Host::FindDialog.
class FindReplace : public testing::Test {
  protected:
    // The sizes include the terminating zero, so each text can take up to 15 characters. The
    // dialog works on the fixture's own buffers and flags: what it accepts is still there
    // afterwards, and the next Run in the same test starts from it.
    std::int32_t Run(std::int32_t form) {
        return Host::FindDialog(search, sizeof search, replace, sizeof replace, form == ReplaceForm,
                                forward, lineMode, form);
    }
    char search[16] = "abc";
    char replace[16] = "xyz";
    bool forward = true;
    bool lineMode = false;
};

struct FindShowCase {
    std::int32_t form;
    bool forward;
    bool lineMode;
    const char* label6; // "" for the replace form, which has none
    std::vector<int> checked;
};

// Box 4 is the inverse of forward: it is checked when forward is false. Box 5 follows lineMode and
// exists on the find form alone, so the replace case with line mode on lists just box 4.
const FindShowCase findShowCases[] = {
    {FindForm, true, false, "Find:", {}},         {FindForm, false, false, "Find:", {4}},
    {FindForm, true, true, "Line to Find:", {5}}, {FindForm, false, true, "Line to Find:", {4, 5}},
    {ReplaceForm, true, false, "", {}},           {ReplaceForm, false, true, "", {4}},
};

TEST_F(FindReplace, ShowsTextsAndCheckBoxesFromTheFlags) {
    for (const FindShowCase& c : findShowCases) {
        SCOPED_TRACE("form " + std::to_string(c.form) + " forward " + std::to_string(c.forward) +
                     " line mode " + std::to_string(c.lineMode));
        forward = c.forward;
        lineMode = c.lineMode;
        ModalAnswerer answerer({PressButton("Cancel")});
        EXPECT_EQ(Run(c.form), 2);
        ASSERT_EQ(answerer.Snapshots().size(), 1u);
        const BoxSnapshot& box = answerer.Snapshots()[0];
        EXPECT_EQ(box.caption, c.form == ReplaceForm ? "Replace" : "Find");
        // The replace form has no item 6, and the snapshot gives "" for an item that is not there,
        // so one assertion serves both forms.
        EXPECT_EQ(box.Static(6), c.label6);
        EXPECT_EQ(box.Field(7), "abc");
        EXPECT_EQ(box.focus, 7);
        EXPECT_EQ(box.selected, "abc");
        EXPECT_EQ(box.checked, c.checked);
        if (c.form == ReplaceForm) {
            EXPECT_EQ(box.Field(9), "xyz");
            EXPECT_EQ(box.Static(13), "Replace:");
            EXPECT_EQ(box.Static(14), "With:");
            EXPECT_EQ(box.buttons,
                      (std::vector<std::string>{"Replace", "Replace All", "Find", "Cancel"}));
            EXPECT_EQ(box.defaultButton, "Replace");
        } else {
            EXPECT_EQ(box.buttons, (std::vector<std::string>{"Find", "Cancel"}));
            EXPECT_EQ(box.defaultButton, "Find");
        }
        // Cancel must leave both flags as they were passed in, whatever the boxes showed.
        EXPECT_EQ(forward, c.forward);
        EXPECT_EQ(lineMode, c.lineMode);
    }
}

struct EndingCase {
    std::int32_t form;
    BoxAnswer answer;
    std::int32_t result;
};

TEST_F(FindReplace, TheEndingButtonIsTheResultAndOnlyCancelKeepsTheCallersValues) {
    // The numbers depend on the form as well as the button: Find is 1 on the find form but 11 on
    // the replace form, where 1 is Replace. Return gives 1 on both, the result of the default
    // button. Escape and the close box count as Cancel, 2.
    const EndingCase cases[] = {
        {ReplaceForm, PressButton("Replace"), 1}, {ReplaceForm, PressButton("Replace All"), 10},
        {ReplaceForm, PressButton("Find"), 11},   {ReplaceForm, PressButton("Cancel"), 2},
        {ReplaceForm, End(BoxAnswer::Escape), 2}, {ReplaceForm, End(BoxAnswer::Return), 1},
        {FindForm, PressButton("Find"), 1},       {FindForm, PressButton("Cancel"), 2},
        {FindForm, End(BoxAnswer::Escape), 2},    {FindForm, End(BoxAnswer::CloseBox), 2},
        {FindForm, End(BoxAnswer::Return), 1},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE("form " + std::to_string(c.form) + " result " + std::to_string(c.result));
        std::strcpy(search, "abc");
        std::strcpy(replace, "xyz");
        forward = true;
        // The edits below go into a copy because the table is const. They are the same for each
        // ending, so a difference in the outcome comes from the ending alone.
        BoxAnswer answer = c.answer;
        answer.fields = {{7, "new search"}};
        // Field 9 is on the replace form alone, so an answer for the find form must not name it.
        if (c.form == ReplaceForm) {
            answer.fields.push_back({9, "new replace"});
        }
        // Box 4 starts clear because forward is true; one click checks it, which stands for
        // forward = false.
        answer.clicks = {4};
        ModalAnswerer answerer({answer});
        EXPECT_EQ(Run(c.form), c.result);
        bool kept = c.result == 2;
        EXPECT_STREQ(search, kept ? "abc" : "new search");
        // The find form has no replacement field, so the caller's text stays "xyz" even when the
        // search is accepted.
        EXPECT_STREQ(replace, kept || c.form == FindForm ? "xyz" : "new replace");
        // After an accepted ending the click has turned forward off; after a cancelled one it is
        // still true. Its expected value is thus the same as kept.
        EXPECT_EQ(forward, kept);
        EXPECT_FALSE(lineMode);
    }
}

TEST_F(FindReplace, TextsAreCutAtTheirSizeLessOne) {
    // The two sizes differ so that a mix-up would show: four bytes hold "abc" and its zero, three
    // hold "uv" and its zero.
    char shortSearch[4] = "ab";
    char shortReplace[3] = "c";
    ModalAnswerer answerer({PressButton("Replace", {{7, "abcdef"}, {9, "uvwxyz"}})});
    EXPECT_EQ(Host::FindDialog(shortSearch, sizeof shortSearch, shortReplace, sizeof shortReplace,
                               true, forward, lineMode, ReplaceForm),
              1);
    EXPECT_STREQ(shortSearch, "abc");
    EXPECT_STREQ(shortReplace, "uv");
}

struct LineCase {
    const char* text;
    bool accepted;
};

// A line number runs from 1 to 2147483647 in plain digits. Spaces around it are allowed, but not
// between digits; signs, letters, blank text, zero and 2147483648 are refused.
const LineCase lineCases[] = {
    {" 42 ", true}, {"42", true},          {"2147483647", true}, {"0", false},
    {"-3", false},  {"4x", false},         {"", false},          {"  ", false},
    {"+5", false},  {"2147483648", false}, {"4 2", false},
};

TEST_F(FindReplace, LineModeTakesOnlyALineNumber) {
    for (const LineCase& c : lineCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // The starting text differs from the tried ones, so a refused text that was written all
        // the same would be noticed.
        std::strcpy(search, "1");
        lineMode = true;
        // A refused text keeps the dialog open with field 7 focused; Cancel then ends it.
        ModalAnswerer answerer(
            {PressButton("Find", {{7, c.text}}), PressButton("Cancel", {}, {}, true)});
        EXPECT_EQ(Run(FindForm), c.accepted ? 1 : 2);
        // An accepted text is stored as typed, not as the number it stands for: " 42 " keeps its
        // spaces.
        EXPECT_STREQ(search, c.accepted ? c.text : "1");
        EXPECT_TRUE(lineMode);
        ASSERT_EQ(answerer.Snapshots().size(), c.accepted ? 1u : 2u);
        if (!c.accepted) {
            EXPECT_EQ(answerer.Snapshots()[1].focus, 7);
            EXPECT_EQ(answerer.Snapshots()[1].selected, c.text);
        }
    }
}

TEST_F(FindReplace, ReplaceFormTakesAnyTextInLineMode) {
    lineMode = true;
    // "4x" is refused as a line number on the find form, but the replace form has no line number
    // box and does not apply the check. The flag passes through unchanged.
    ModalAnswerer answerer({PressButton("Replace All", {{7, "4x"}})});
    EXPECT_EQ(Run(ReplaceForm), 10);
    EXPECT_STREQ(search, "4x");
    EXPECT_TRUE(lineMode);
}

TEST_F(FindReplace, TheLineNumberBoxTogglesTheLabelAndOnlyASearchKeepsIt) {
    // Turned on, "abc" is refused as a line number: the box stays with the new label.
    ModalAnswerer answerer({
        PressButton("Find", {}, {5}),
        PressButton("Find", {}, {5}, true), // off again: "abc" is taken
    });
    EXPECT_EQ(Run(FindForm), 1);
    ASSERT_EQ(answerer.Snapshots().size(), 2u);
    // A snapshot is taken before its answer acts, so the first still has the old label and the
    // second shows what the first answer's click changed.
    EXPECT_EQ(answerer.Snapshots()[0].Static(6), "Find:");
    EXPECT_EQ(answerer.Snapshots()[1].Static(6), "Line to Find:");
    EXPECT_EQ(answerer.Snapshots()[1].checked, std::vector<int>{5});
    EXPECT_EQ(answerer.Snapshots()[1].focus, 7);
    EXPECT_EQ(answerer.Snapshots()[1].selected, "abc");
    EXPECT_FALSE(lineMode);
}

TEST_F(FindReplace, CancelAfterTheLineNumberBoxLeavesLineMode) {
    for (bool start : {false, true}) {
        lineMode = start;
        std::strcpy(search, "12");
        // One click flips the box away from its start, so a dialog that stored the flag at once
        // and not on acceptance would fail in one direction or the other.
        ModalAnswerer answerer({PressButton("Cancel", {}, {5})});
        EXPECT_EQ(Run(FindForm), 2);
        EXPECT_EQ(lineMode, start);
    }
}

TEST_F(FindReplace, ASearchKeepsTheLineNumberBoxAndTheNextDialogShowsIt) {
    std::strcpy(search, "12");
    {
        // "12" is a valid line number, so turning box 5 on does not block the search. This
        // answerer ends with its block, before the one for the second dialog is created.
        ModalAnswerer answerer({PressButton("Find", {}, {4, 5})});
        EXPECT_EQ(Run(FindForm), 1);
    }
    EXPECT_TRUE(lineMode);
    EXPECT_FALSE(forward);
    ModalAnswerer answerer({PressButton("Cancel")});
    EXPECT_EQ(Run(FindForm), 2);
    ASSERT_EQ(answerer.Snapshots().size(), 1u);
    // The second dialog gets no clicks before its snapshot. Both checks and the label come from
    // the flags that the first search wrote back into the fixture.
    EXPECT_EQ(answerer.Snapshots()[0].checked, (std::vector<int>{4, 5}));
    EXPECT_EQ(answerer.Snapshots()[0].Static(6), "Line to Find:");
}

} // namespace
