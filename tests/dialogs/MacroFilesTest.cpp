// Macro files on real files in a temporary folder: macros of a real dialog saved, listed on the
// sequential output and loaded back; the version line and its question answered in the real
// alert; damaged and missing files refused with their messages; the save that keeps the old
// file when it cannot finish; whole long lines.
#include <gtest/gtest.h>

#include "tests/dialogs/ItemDialog.h"
#include "tests/dialogs/ShellOutput.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/MacroDefs.h"
#include "dialogs/Macros.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "runtime/FileUtil.h"
#include "runtime/Files.h"
#include "runtime/TextFiles.h"
#include "runtime/TextLines.h"
#include "shell/ShellGlobals.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSupport.h"
#include "toolkit/InOut.h"
#include "toolkit/Menus.h"

namespace {

using namespace ItemDialog;
using DialDef::MacroEntry;
using Macros::MacroSlot;
using TestSupport::BoxAnswer;
using TestSupport::ModalAnswerer;

// Checks that macros survive the trip through a text file and that bad files or failed saves do no
// harm. The fixture opens two dialogs and lets the engine itself make the macro steps from their
// present values. A test then either saves its slots and loads them back, or writes hand-made
// lines and loads those, comparing file text, output lines, message boxes and slots. Slots to load
// into start as garbage bytes, so a field the loader leaves alone shows up.
constexpr std::int32_t N = 4;
constexpr std::int32_t Version = 7;
constexpr std::int32_t Steps = Macros::StepCount;
// Holds the number of Version as text; the two are not derived from each other and must be changed
// together.
const std::string VersionLine = "MACRO-FILE          7";

// The end follows the last line too. The default CR LF is also what saving writes.
std::string Lines(const std::vector<std::string>& lines, const char* end = "\r\n") {
    std::string text;
    for (const std::string& line : lines) {
        text += line + end;
    }
    return text;
}

// Takes CR, LF or CR LF as one line end. "a\r\n\r\nb" gives "a", "" and "b": empty lines are kept,
// an unfinished last line counts, and a final line end adds no extra line.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(line);
            line.clear();
            // Steps over the LF of a pair, which would otherwise count as an empty line of its
            // own.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += text[i];
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

// The first box's text without the line end the box gives its last line.
std::string Said(const ModalAnswerer& answerer) {
    std::string text = answerer.Text();
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

// Expected messages take the wording from the same function the program can use, so the tests
// check the code and not a copy of its text.
std::string ErrorText(std::int32_t code) {
    char text[128];
    FileUtil::FileErrorText(code, text);
    return text;
}

// The meaningful fields of two steps agree.
void ExpectSameStep(const MacroEntry& a, const MacroEntry& b, const std::string& where) {
    EXPECT_EQ(a.item, b.item) << where;
    EXPECT_EQ(a.dialogId, b.dialogId) << where;
    // Item -1 is a key step and -2 a menu step. A key step is described by its key fields, so
    // value and text are not compared for it.
    if (a.item == -1) {
        EXPECT_EQ(a.keyCode, b.keyCode) << where;
        EXPECT_EQ(a.character, b.character) << where;
        EXPECT_EQ(a.modifiers, b.modifiers) << where;
        EXPECT_EQ(a.anyModifier, b.anyModifier) << where;
        EXPECT_EQ(a.frontOnly, b.frontOnly) << where;
        return;
    }
    // Compares the whole value array, including bytes past a short value, so both sides must have
    // those bytes cleared alike.
    EXPECT_EQ(std::memcmp(a.value, b.value, sizeof a.value), 0) << where;
    EXPECT_STREQ(a.text, b.text) << where;
    if (a.item == -2) {
        EXPECT_EQ(a.menuNumber, b.menuNumber) << where;
    }
}

// Keeps two dialogs open because their IDs behave differently: item steps use 'A', while key steps
// that must read back use the lower-case 'k'. A key step of 'A' is written but does not come back
// as one.
class MacroFile : public testing::Test {
  protected:
    void SetUp() override {
        SetUpEngine();
        // Starts from an empty menu set so that "File" holds just the two entries added here:
        // MenuStep(1) means "Open" and MenuStep(2) means "Close".
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        Menus::DefineMenu(fileMenu, "File");
        Menus::AddMenuEntry(fileMenu, "Open");
        Menus::AddMenuEntry(fileMenu, "Close");
        ASSERT_TRUE(output.Begin("/Shell/MacroFilesTestList"));
        ASSERT_TRUE(Open(a, "Alpha", 'A', 40));
        ASSERT_TRUE(Open(k, "Keys", 'k', 360));
        Settle(a, true);
        // A slot named "empty" whose first step has item 0 is what loading leaves for a macro the
        // file does not hold, so untouched slots compare equal after a round trip.
        slots.assign(N, MacroSlot{});
        for (MacroSlot& s : slots) {
            std::strcpy(s.name, "empty");
        }
        file = folder.File("Macros.mac");
    }
    // RestoreEngine comes last because its Drain also reads the events that closing the windows
    // brings.
    void TearDown() override {
        Close(k);
        Close(a);
        output.End();
        Menus::DiscardAllMenus();
        Menus::InitMenus();
        RestoreEngine();
    }

    // Item step of dialog t as the recorder makes it from the item's present value.
    static MacroEntry ItemStep(TestDialog& t, std::int16_t item) {
        // Zeroed first, so that bytes MakeItemEvent does not set are the same in each step and the
        // bytewise comparison holds.
        MacroEntry step{};
        Dial::MakeItemEvent(&t.dialog, item, step, false);
        return step;
    }
    static MacroEntry KeyStep(TestDialog& t, std::uint8_t code, char ch, std::uint8_t mods) {
        // A key step is made from the key the engine currently holds, so the key has to be placed
        // there before the call.
        Dial::Engine.keyCode = code;
        Dial::Engine.keyChar = ch;
        Dial::Engine.keyModifiers = mods;
        MacroEntry step{};
        Dial::MakeItemEvent(&t.dialog, -1, step, false);
        return step;
    }
    MacroEntry MenuStep(std::int32_t item) {
        // A menu step is made from the last menu choice, so the choice is faked here. The entry
        // number counts from 1.
        Menus::LastMenu = fileMenu;
        Menus::LastItem = item;
        MacroEntry step{};
        Dial::MakeItemEvent(&a.dialog, -2, step, false);
        return step;
    }

    // Takes m from 1, as the file does, and fills slot m - 1. Clearing the slot gives the steps
    // after the last one item 0, the end mark; a macro of Steps steps has no end mark. The list
    // must not be longer than Steps.
    void SetMacro(std::int32_t m, const char* name, const char* comment,
                  const std::vector<MacroEntry>& steps) {
        MacroSlot& s = slots[static_cast<std::size_t>(m - 1)];
        s = MacroSlot{};
        std::strcpy(s.name, name);
        std::strcpy(s.comment, comment);
        for (std::size_t i = 0; i < steps.size(); ++i) {
            s.steps[i] = steps[i];
        }
    }

    bool Save(std::vector<MacroSlot>& from) {
        // The slots go in as plain memory described by macro count, steps per macro and slot size;
        // FindDialogByID turns the ID letter of a step into an open dialog.
        return MacroDefs::SaveMacroFile(FromCString(file.c_str()), Version, from.data(), N, Steps,
                                        sizeof(MacroSlot), MacroDefs::FindDialogByID);
    }
    bool Save() { return Save(slots); }
    bool Load(std::vector<MacroSlot>& into, bool interactive = true) {
        return MacroDefs::LoadMacroFile(FromCString(file.c_str()), Version, interactive,
                                        into.data(), N, Steps, sizeof(MacroSlot),
                                        MacroDefs::FindDialogByID, false);
    }
    // Slots that loading must overwrite whole.
    static std::vector<MacroSlot> Garbage() {
        std::vector<MacroSlot> into(N);
        // Any nonzero byte would do: names are then unterminated and items are not 0, so a slot
        // the loader skipped cannot pass for an empty one.
        std::memset(into.data(), 0x5A, into.size() * sizeof(MacroSlot));
        return into;
    }
    // A failed ASSERT leaves just this helper; the test goes on with the failure recorded.
    void Write(const std::string& text) { ASSERT_TRUE(TestSupport::WriteFileContents(file, text)); }
    std::vector<std::string> FileLines() { return Split(TestSupport::ReadFileContents(file)); }

    // The lines written on the sequential output.
    std::vector<std::string> Output() { return output.Lines(); }

    // Compares the steps up to and including the first with item 0. What lies behind the end mark
    // has no meaning and may differ.
    void ExpectSameMacros(const std::vector<MacroSlot>& expected,
                          const std::vector<MacroSlot>& read) {
        for (std::int32_t m = 0; m < N; ++m) {
            const MacroSlot& e = expected[static_cast<std::size_t>(m)];
            const MacroSlot& r = read[static_cast<std::size_t>(m)];
            const std::string where = "macro " + std::to_string(m + 1);
            EXPECT_STREQ(r.name, e.name) << where;
            EXPECT_STREQ(r.comment, e.comment) << where;
            for (std::int32_t i = 0; i < Steps; ++i) {
                ExpectSameStep(e.steps[i], r.steps[i], where + " step " + std::to_string(i));
                if (e.steps[i].item == 0) {
                    break;
                }
            }
        }
    }

    TestDialog a;
    TestDialog k;
    std::int32_t fileMenu = 0;
    DialogTests::ShellOutput output;
    std::vector<MacroSlot> slots;
    TestSupport::TempFolder folder;
    // The path Save, Load, Write and FileLines work on; a test may point it elsewhere before using
    // them.
    std::string file;
};

// --- Saving, listing, loading back ----------------------------------------------------------

TEST_F(MacroFile, AFileOfOneMacroHoldsItsVersionIndexAndStepLines) {
    // Macros 1, 3 and 4 stay empty and leave no lines, so the index line must carry the macro's
    // own number, 2, and not its place in the file.
    SetMacro(2, "Setup", "start values", {ItemStep(a, Number), MenuStep(1)});
    ASSERT_TRUE(Save());
    EXPECT_EQ(FileLines(), (std::vector<std::string>{
                               VersionLine,
                               "  2 : Setup;start values",
                               "  A  number" + std::string(19, ' ') + "10",
                               "  @  File" + std::string(12, ' ') + "\"Open\"",
                           }));
    // Split hides which line end was used, so the raw bytes are needed to see the CR LF.
    const std::string bytes = TestSupport::ReadFileContents(file);
    EXPECT_EQ(bytes.substr(0, VersionLine.size() + 2), VersionLine + "\r\n");
}

TEST_F(MacroFile, MacrosSavedAndLoadedBackAreEqual) {
    // The values are awkward ones on purpose: a negative number, and a text holding both kinds of
    // quote mark, which has to survive the quoting in the file.
    a.values.check = true;
    a.values.number = -123;
    a.values.list = 3;
    std::strcpy(a.values.edit, "it's \"x\"");
    SetMacro(1, "first", "", {ItemStep(a, Check), ItemStep(a, Number), ItemStep(a, Edit)});
    // Macro 2 is left empty between two filled ones, so the loader has to place this block by its
    // index. Key code 3 with modifiers 2 is written as CursorUp with shift.
    SetMacro(3, "third", "with a comment",
             {ItemStep(a, List), MenuStep(2), KeyStep(k, 3, 0, 2), ItemStep(a, Byte),
              ItemStep(a, Button)});
    ASSERT_TRUE(Save());
    std::vector<MacroSlot> read = Garbage();
    ASSERT_TRUE(Load(read));
    ExpectSameMacros(slots, read);
    // These slots held garbage before the load, so the name shows that loading also resets the
    // slots the file does not mention.
    EXPECT_STREQ(read[1].name, "empty");
    EXPECT_EQ(read[1].steps[0].item, 0);
    EXPECT_STREQ(read[3].name, "empty");
}

TEST_F(MacroFile, ASixtyFiveStepMacroSavesEveryStepAndLoadsWithoutAnEndMark) {
    std::vector<MacroEntry> steps;
    for (std::int16_t i = 0; i < Steps; ++i) {
        // A different number in each step makes a lost, doubled or swapped step visible.
        a.values.number = i;
        steps.push_back(ItemStep(a, Number));
    }
    SetMacro(1, "long", "", steps);
    SetMacro(2, "next", "", {ItemStep(a, Check)});
    ASSERT_TRUE(Save());
    // The version line, the index line of macro 1, its Steps step lines, the index line of macro 2
    // and its single step.
    EXPECT_EQ(FileLines().size(), 1u + 1u + Steps + 1u + 1u);
    std::vector<MacroSlot> read = Garbage();
    ASSERT_TRUE(Load(read));
    ExpectSameMacros(slots, read);
    // With the last step in use there is no item 0 to end the macro; the reader has to stop at the
    // count and still see the next index line.
    EXPECT_NE(read[0].steps[Steps - 1].item, 0);
    EXPECT_STREQ(read[1].name, "next");
}

TEST_F(MacroFile, SavingWithEveryMacroEmptyWritesOnlyTheVersionLine) {
    ASSERT_TRUE(Save());
    EXPECT_EQ(FileLines(), std::vector<std::string>{VersionLine});
}

TEST_F(MacroFile, AListingOnTheOutputWithItsEmptyLinesLoadsLikeTheFile) {
    SetMacro(1, "one", "c", {ItemStep(a, Check), MenuStep(2)});
    SetMacro(4, "four", "", {ItemStep(a, Number)});
    MacroDefs::ListMacros(Version, slots.data(), N, Steps, sizeof(MacroSlot),
                          MacroDefs::FindDialogByID);
    std::vector<std::string> listed = Output();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.front(), "");
    // The listing begins with other lines, while a macro file must begin with its version line, so
    // what comes before is cut off.
    while (!listed.empty() && listed.front() != VersionLine) {
        listed.erase(listed.begin());
    }
    ASSERT_FALSE(listed.empty());
    ASSERT_TRUE(Save());
    std::vector<std::string> saved = FileLines();
    std::vector<std::string> nonEmpty;
    for (const std::string& line : listed) {
        if (!line.empty()) {
            nonEmpty.push_back(line);
        }
    }
    // Apart from empty lines the listing and the file are the same text. The empty lines stay in
    // what is written next, so the loader has to skip them.
    EXPECT_EQ(nonEmpty, saved);
    EXPECT_GT(listed.size(), saved.size()); // the empty lines between macros
    Write(Lines(listed));
    std::vector<MacroSlot> read = Garbage();
    ASSERT_TRUE(Load(read));
    ExpectSameMacros(slots, read);
}

TEST_F(MacroFile, AHiddenTextValueIsNeverSavedOrListed) {
    MacroEntry secret = ItemStep(a, Secret);
    // Putting the text in by hand makes the test depend on the writer leaving it out, not on the
    // recorder never having stored it.
    std::strcpy(secret.text, "hunter2"); // even a step that carries it
    SetMacro(1, "login", "", {ItemStep(a, Edit), secret});
    ASSERT_TRUE(Save());
    EXPECT_EQ(TestSupport::ReadFileContents(file).find("hunter2"), std::string::npos);
    MacroDefs::ListMacros(Version, slots.data(), N, Steps, sizeof(MacroSlot),
                          MacroDefs::FindDialogByID);
    for (const std::string& line : Output()) {
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
    }
}

TEST_F(MacroFile, AKeyStepOfAnUpperCaseDialogIsSavedWithItsNoteAndNeverReadBackAsAKey) {
    SetMacro(1, "keys", "", {KeyStep(a, 3, 0, 2), ItemStep(a, Check)});
    ASSERT_TRUE(Save());
    const std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), 4u);
    // This line has the same shape as an item step of 'A', and since no item is called CursorUp
    // the loader drops it. The check step behind it then becomes step 0.
    EXPECT_EQ(lines[2], "  A  CursorUp shift back");
    bool noted = false;
    for (const std::string& line : Output()) {
        // Searching backwards from position 0 can match just there, so this tests how the line
        // begins.
        noted = noted || line.rfind("; note: key steps of dialog \"A\"", 0) == 0;
    }
    EXPECT_TRUE(noted) << "the line reads back otherwise: the user is told";
    std::vector<MacroSlot> read = Garbage();
    ASSERT_TRUE(Load(read));
    EXPECT_EQ(read[0].steps[0].item, Check) << "the key line makes no step of 'A'";
    EXPECT_EQ(read[0].steps[1].item, 0);
}

// --- Saving that cannot finish ----------------------------------------------------------------

TEST_F(MacroFile, ASaveStoppedAtAClosedDialogsKeyStepKeepsTheOldFileAndSaysWhy) {
    // The old content differs from what the new slots would give, so even a partly written save
    // would show.
    const std::string old = Lines({VersionLine, "  1 : old", "  A  check                TRUE"});
    Write(old);
    MacroEntry closed = KeyStep(k, 3, 0, 0);
    // No open dialog has the ID 'z', so this step cannot be put into words. It stands behind a
    // whole macro and a good step, so the save fails after it has already produced lines.
    closed.dialogId = 'z';
    SetMacro(1, "one", "", {ItemStep(a, Check)});
    SetMacro(2, "two", "", {ItemStep(a, Number), closed});
    {
        ModalAnswerer answerer("OK");
        EXPECT_FALSE(Save());
        // Both numbers in the message count from 1: the bad step is at index 1 of its list and is
        // named step 2.
        EXPECT_EQ(Said(answerer), "Error saving '" + file +
                                      "':   macro 2, step 2: dialog 'z' of a key step is not open");
    }
    EXPECT_EQ(TestSupport::ReadFileContents(file), old);
    std::int32_t entries = 0;
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((folder.Path() + "*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        // Leaves out "." and "..", which the search also returns, so a count of 1 means the macro
        // file alone is there.
        entries += found.cFileName[0] != '.' ? 1 : 0;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    EXPECT_EQ(entries, 1) << "a temporary file was left behind";
    // The listing shows what it can.
    MacroDefs::ListMacros(Version, slots.data(), N, Steps, sizeof(MacroSlot),
                          MacroDefs::FindDialogByID);
    const std::vector<std::string> listed = Output();
    EXPECT_NE(std::find(listed.begin(), listed.end(), "  2 : two"), listed.end());
    EXPECT_NE(std::find(listed.begin(), listed.end(), "  A  number" + std::string(19, ' ') + "10"),
              listed.end());
}

TEST_F(MacroFile, AFileThatCannotBeCreatedIsReportedWithItsResult) {
    SetMacro(1, "one", "", {ItemStep(a, Check)});
    // The folder in this path does not exist, and the last check shows that saving does not create
    // it. The reason at the end of the message is not compared, just its beginning.
    file = folder.File("missing\\Macros.mac");
    ModalAnswerer answerer("OK");
    EXPECT_FALSE(Save());
    EXPECT_EQ(Said(answerer).rfind("Error saving '" + file + "':   ", 0), 0u) << Said(answerer);
    EXPECT_FALSE(folder.Exists("missing"));
}

TEST_F(MacroFile, NothingIsSavedListedOrLoadedWithoutSlots) {
    // The file itself is valid, so the null slot pointer is the one reason left for the load to
    // fail.
    Write(Lines({VersionLine}));
    EXPECT_FALSE(MacroDefs::SaveMacroFile(FromCString(file.c_str()), Version, nullptr, N, Steps,
                                          sizeof(MacroSlot), MacroDefs::FindDialogByID));
    EXPECT_FALSE(MacroDefs::LoadMacroFile(FromCString(file.c_str()), Version, true, nullptr, N,
                                          Steps, sizeof(MacroSlot), MacroDefs::FindDialogByID,
                                          false));
    MacroDefs::ListMacros(Version, nullptr, N, Steps, sizeof(MacroSlot), MacroDefs::FindDialogByID);
    EXPECT_TRUE(Output().empty());
}

// --- The version line -------------------------------------------------------------------------

TEST_F(MacroFile, AVersionLineWithTheRightNumberLoadsWithoutAQuestion) {
    // The number may be followed by a space and free text or directly by a semicolon, may follow
    // the word without a space, and may have a plus sign.
    for (const char* first : {"MACRO-FILE          7", "MACRO-FILE 7 saved by hand",
                              "MACRO-FILE7;note", "MACRO-FILE  +7"}) {
        Write(Lines({first, "  1 : one", "  A  check                TRUE"}));
        std::vector<MacroSlot> read = Garbage();
        // Should the question come up after all, this closes it with Cancel, and the checks fail
        // instead of the test waiting at an open box.
        ModalAnswerer answerer("Cancel");
        EXPECT_TRUE(Load(read)) << first;
        EXPECT_FALSE(answerer.Answered()) << first;
        EXPECT_STREQ(read[0].name, "one") << first;
    }
}

TEST_F(MacroFile, AnotherVersionAsksAndLoadsOnlyWhenToldTo) {
    struct Case {
        const char* first;
        const char* quoted;
    };
    // The box quotes what follows the word MACRO-FILE with its spaces, and nothing when the line
    // ends there. "7x" counts as a conflict although it starts with the right digit.
    const Case cases[] = {
        {"MACRO-FILE          8", "          8"},
        {"MACRO-FILE          7x", "          7x"},
        {"MACRO-FILE", ""},
        {"MACRO-FILE seven", " seven"},
    };
    for (const Case& c : cases) {
        Write(Lines({c.first, "  1 : one", "  A  check                TRUE"}));
        for (const char* answer : {"Cancel", "Load anyway"}) {
            std::vector<MacroSlot> read = Garbage();
            ModalAnswerer answerer(answer);
            const bool loaded = Load(read);
            ASSERT_EQ(answerer.Count(), 1) << c.first;
            const TestSupport::BoxSnapshot& box = answerer.Snapshots()[0];
            EXPECT_NE(box.text.find("Version conflict in Macro file: "), std::string::npos);
            EXPECT_NE(box.text.find("   required: 7"), std::string::npos) << box.text;
            EXPECT_NE(box.text.find(std::string("   in file: \"") + c.quoted + "\""),
                      std::string::npos)
                << box.text;
            EXPECT_EQ(box.buttons, (std::vector<std::string>{"Load anyway", "Cancel"}));
            EXPECT_EQ(box.defaultButton, "Cancel");
            if (std::string(answer) == "Cancel") {
                EXPECT_FALSE(loaded) << c.first;
                // Cancel must be obeyed before the slots are reset, so the garbage byte is still
                // in place.
                EXPECT_EQ(static_cast<unsigned char>(read[0].name[0]), 0x5A) << "slots changed";
            } else {
                EXPECT_TRUE(loaded) << c.first;
                EXPECT_STREQ(read[0].name, "one");
                EXPECT_EQ(read[0].steps[0].item, Check);
            }
        }
    }
}

// --- Files that are refused -------------------------------------------------------------------

TEST_F(MacroFile, AFileWithoutTheMagicIsNotAMacroFile) {
    // Wrong case, one character short, and a different word: the beginning must match exactly.
    for (const char* first : {"macro-file          7", "MACRO-FIL", "Hello"}) {
        Write(Lines({first, "  1 : one"}));
        std::vector<MacroSlot> read = Garbage();
        {
            ModalAnswerer answerer("OK");
            EXPECT_FALSE(Load(read)) << first;
            EXPECT_EQ(Said(answerer), "Not a macro file: \"" + file + "\".");
        }
        ModalAnswerer none("OK");
        EXPECT_FALSE(Load(read, false)) << first;
        EXPECT_FALSE(none.Answered()) << "not interactive: no note";
    }
}

// Goes through the failures in order and keeps one set of slots, so the last check covers them
// together. A missing file is silent when not interactive; an empty file is reported either way.
TEST_F(MacroFile, ReadErrorsAreNotedAndWrittenOrSilentWhenNotFoundAndNotInteractive) {
    const std::string missing = "Error reading '" + file + "':  " + ErrorText(-2);
    std::vector<MacroSlot> read = Garbage();
    {
        ModalAnswerer answerer("OK");
        EXPECT_FALSE(Load(read, false));
        EXPECT_FALSE(answerer.Answered());
        EXPECT_TRUE(Output().empty());
    }
    {
        ModalAnswerer answerer("OK");
        EXPECT_FALSE(Load(read, true));
        EXPECT_EQ(Said(answerer), missing);
        EXPECT_EQ(Output(), std::vector<std::string>{missing});
    }
    {
        // Not reporting on the output: the note alone.
        char line[256];
        Files::FileRec rec;
        ModalAnswerer answerer("OK");
        // The fourth argument switches off the line on the output. The list compared below still
        // holds one line, the one from the load before.
        EXPECT_FALSE(
            MacroDefs::OpenMacroFile(FromCString(file.c_str()), Version, true, false, line, rec));
        EXPECT_EQ(Said(answerer), missing);
        EXPECT_EQ(Output(), std::vector<std::string>{missing});
        EXPECT_FALSE(rec.open);
    }
    Write("");
    // An empty file opens but ends before its version line, so the message carries the end-of-file
    // text instead of the one for a missing file.
    const std::string empty = "Error reading '" + file + "':  " + ErrorText(Files::EndOfFile);
    for (bool interactive : {true, false}) {
        ModalAnswerer answerer("OK");
        EXPECT_FALSE(Load(read, interactive));
        EXPECT_EQ(Said(answerer), empty);
        EXPECT_EQ(Output().back(), empty);
    }
    EXPECT_EQ(static_cast<unsigned char>(read[0].name[0]), 0x5A) << "slots changed";
}

TEST_F(MacroFile, ABadIndexLineStopsTheLoadAndKeepsWhatWasRead) {
    // The fourth line after the version line is where the third macro's predecessor goes wrong: "x
    // 2" is no number. Slot 3 ends up "empty" and not garbage, which shows that the slots are
    // reset before the blocks are read.
    Write(
        Lines({VersionLine, "  1 : one", "  A  check                TRUE", "x 2 : two",
               "  A  check                TRUE", "  3 : three", "  A  check                TRUE"}));
    std::vector<MacroSlot> read = Garbage();
    ModalAnswerer answerer("OK");
    EXPECT_FALSE(Load(read));
    EXPECT_EQ(Said(answerer), "Error converting macro index!");
    EXPECT_STREQ(read[0].name, "one");
    EXPECT_EQ(read[0].steps[0].item, Check);
    EXPECT_EQ(read[0].steps[1].item, 0);
    EXPECT_STREQ(read[2].name, "empty");
}

TEST_F(MacroFile, IndexLinesPlaceNamesAndCommentsAndOutOfRangeBlocksAreSkipped) {
    const std::string longName(40, 'n');
    const std::string longComment(120, 'c');
    // Indexes 9 and 0 lie outside 1 to 4. Their step lines must go with them; added to the macro
    // before, number 5 would become a second step of macro 2.
    Write(Lines({VersionLine, "  2: : two ;with; semicolons", "  A  check                TRUE",
                 "  9 : far", "  A  number                   5", "  0 : none",
                 "  A  number                   6", "004 : " + longName + ";" + longComment,
                 "  A  number                   4", "", "   ", "  A", "  1 : no steps"}));
    std::vector<MacroSlot> read = Garbage();
    ModalAnswerer answerer("OK");
    ASSERT_TRUE(Load(read));
    EXPECT_FALSE(answerer.Answered());
    // The first semicolon splits name from comment, and later ones belong to the comment. The
    // blank before it stays in the name.
    EXPECT_STREQ(read[1].name, "two ");
    EXPECT_STREQ(read[1].comment, "with; semicolons");
    EXPECT_EQ(read[1].steps[0].item, Check);
    EXPECT_EQ(read[1].steps[1].item, 0);
    // The name keeps 31 characters and the comment 95. With a terminator each that makes 32 + 96 =
    // 128 bytes, the offset of the steps used in the last test.
    EXPECT_EQ(std::string(read[3].name), longName.substr(0, 31));
    EXPECT_EQ(std::string(read[3].comment), longComment.substr(0, 95));
    EXPECT_EQ(read[3].steps[0].item, Number);
    EXPECT_EQ(read[3].steps[1].item, 0);
    EXPECT_STREQ(read[0].name, "empty") << "an index line without steps";
    EXPECT_STREQ(read[2].name, "empty");
}

TEST_F(MacroFile, ARepeatedIndexReplacesTheWholeMacroAlsoAsTheLastBlock) {
    // The first block has three steps and the second just one, so merging the two would leave old
    // steps behind the new one. The old comment has to go as well.
    Write(Lines({VersionLine, "  1 : first;old", "  A  check                TRUE",
                 "  A  number                   1", "  A  number                   2",
                 "  1 : second", "  A  number                   3"}));
    std::vector<MacroSlot> read = Garbage();
    ASSERT_TRUE(Load(read));
    EXPECT_STREQ(read[0].name, "second");
    EXPECT_STREQ(read[0].comment, "");
    EXPECT_EQ(read[0].steps[0].item, Number);
    EXPECT_EQ(read[0].steps[1].item, 0) << "the first block's steps stayed behind";
}

TEST_F(MacroFile, StepLinesThatMakeNoStepAreDropped) {
    // One line each for an unknown dialog, an unknown item and an unknown menu. The good step
    // after them lands at index 0, so dropped lines leave no gap.
    Write(Lines({VersionLine, "  1 : one", "  Q  check                TRUE",
                 "  A  nosuchitem           3", "  @  Nomenu    \"Open\"",
                 "  A  check                TRUE"}));
    std::vector<MacroSlot> read = Garbage();
    ASSERT_TRUE(Load(read));
    EXPECT_EQ(read[0].steps[0].item, Check);
    EXPECT_EQ(read[0].steps[1].item, 0);
}

// --- Long lines -------------------------------------------------------------------------------

TEST_F(MacroFile, ReadMacroLineReadsEveryLineToItsEnd) {
    struct Case {
        std::size_t length;
        const char* end;
        bool tooLong;
    };
    // The buffer of 256 bytes holds 255 characters and the terminator, so 255 is the longest line
    // that fits and 256 the first that does not. Lengths 511 to 513 lie around twice the buffer
    // size, and an empty end stands for a last line without a line end.
    const Case cases[] = {
        {0, "\r\n", false}, {254, "\r\n", false}, {255, "\r\n", false}, {255, "\r", false},
        {255, "\n", false}, {255, "", false},     {256, "\r\n", true},  {256, "", true},
        {600, "\r", true},  {511, "\n", true},    {512, "\r\n", true},  {513, "", true},
    };
    for (const Case& c : cases) {
        std::string line(c.length, 'x');
        // A different last character shows when the end of a line that just fits is lost.
        if (c.length > 0) {
            line.back() = 'y';
        }
        Write(line + c.end + (c.end[0] != '\0' ? "next\r\n" : ""));
        Files::FileRec rec;
        ASSERT_TRUE(TextFiles::OpenText(FromCString(file.c_str()), nullptr, Files::OpenRead, rec));
        const std::string where = std::to_string(c.length) + " " + (c.end[0] == '\r' ? "CR" : "");
        char buffer[256];
        // Starts as true so that a short line passes only if the call itself sets it to false.
        bool tooLong = true;
        ASSERT_TRUE(MacroDefs::ReadMacroLine(rec, buffer, tooLong)) << where;
        EXPECT_EQ(tooLong, c.tooLong) << where;
        EXPECT_EQ(std::string(buffer), line.substr(0, 255)) << where;
        if (c.end[0] != '\0') {
            // Getting "next" proves that the rest of a long line was read past; otherwise its tail
            // would come back as a line of its own.
            ASSERT_TRUE(MacroDefs::ReadMacroLine(rec, buffer, tooLong)) << where;
            EXPECT_STREQ(buffer, "next") << where;
            EXPECT_FALSE(tooLong);
        }
        EXPECT_FALSE(MacroDefs::ReadMacroLine(rec, buffer, tooLong)) << where;
        EXPECT_EQ(Files::LastResult, Files::EndOfFile) << where;
        TextFiles::CloseText(rec);
    }
}

TEST_F(MacroFile, ALineLongerThanTheBufferStopsTheLoadNamingIt) {
    // The line has 10 + 250 + 4 = 264 characters. Cut at 255 it would be the item name with blanks
    // and no TRUE, a step without its value, so the load stops instead.
    const std::string longStep = "  A  check" + std::string(250, ' ') + "TRUE";
    Write(Lines({VersionLine, "  1 : one", "  A  number                   8", longStep, "  2 : two",
                 "  A  check                TRUE"}));
    std::vector<MacroSlot> read = Garbage();
    ModalAnswerer answerer("OK");
    EXPECT_FALSE(Load(read));
    EXPECT_EQ(Said(answerer),
              "Error reading '" + file + "':  line 4 is longer than 255 characters");
    // The step read before the long line stays, and macro 2 behind it is never reached. The line
    // number in the message counts the version line as 1.
    EXPECT_STREQ(read[0].name, "one");
    EXPECT_EQ(read[0].steps[0].item, Number);
    EXPECT_EQ(read[0].steps[1].item, 0);
    EXPECT_STREQ(read[1].name, "empty");
}

// --- The slot array ---------------------------------------------------------------------------

TEST_F(MacroFile, LoadingTouchesOnlyTheStepsThatFitInTheSlotsItIsGiven) {
    // Two macros of three steps each, between guard bytes.
    constexpr std::int32_t Few = 3;
    // The 128 bytes in front hold name and comment, and the 8 at the end are part of the slot
    // without being a step. The call below still asks for Steps steps, so the loader has to work
    // out from the slot size that three fit.
    constexpr std::int32_t SlotSize = 128 + Few * static_cast<std::int32_t>(sizeof(MacroEntry)) + 8;
    constexpr std::int32_t Guard = 64;
    // The filler differs from 0, so a cleared byte in the guards is noticed as well as a written
    // one.
    std::vector<unsigned char> memory(Guard + 2 * SlotSize + Guard, 0xEE);
    Write(
        Lines({VersionLine, "  1 : one", "  A  number                   1",
               "  A  number                   2", "  A  number                   3",
               "  A  number                   4", "  A  number                   5", "  2 : two",
               "  A  check                TRUE", "  3 : three", "  A  check                TRUE"}));
    // Macro 1 has five step lines for three places, and index 3 is beyond the two slots; neither
    // may spill into the memory behind.
    ASSERT_TRUE(MacroDefs::LoadMacroFile(FromCString(file.c_str()), Version, true,
                                         memory.data() + Guard, 2, Steps, SlotSize,
                                         MacroDefs::FindDialogByID, false));
    for (std::int32_t i = 0; i < Guard; ++i) {
        ASSERT_EQ(memory[static_cast<std::size_t>(i)], 0xEE);
        // Walks the rear guard from the last byte backwards while the line above walks the front
        // one forwards.
        ASSERT_EQ(memory[memory.size() - 1 - static_cast<std::size_t>(i)], 0xEE);
    }
    auto step = [&](std::int32_t m, std::int32_t i) {
        MacroEntry e;
        // Copies the bytes out because the memory is a plain byte array in which a MacroEntry need
        // not be aligned.
        std::memcpy(&e,
                    memory.data() + Guard + m * SlotSize + 128 +
                        i * static_cast<std::int32_t>(sizeof(MacroEntry)),
                    sizeof e);
        return e;
    };
    EXPECT_STREQ(reinterpret_cast<const char*>(memory.data() + Guard), "one");
    EXPECT_STREQ(reinterpret_cast<const char*>(memory.data() + Guard + SlotSize), "two");
    // The three places are filled with steps, so macro 1 has no end mark, while macro 2 has room
    // for one after its single step.
    for (std::int32_t i = 0; i < Few; ++i) {
        EXPECT_EQ(step(0, i).item, Number);
    }
    EXPECT_EQ(step(1, 0).item, Check);
    EXPECT_EQ(step(1, 1).item, 0);
}

} // namespace
