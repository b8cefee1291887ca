// File selection: the wildcard match and the file-name check by tables, and the file dialog
// answered through the real dialog on a temporary folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/FileSelect.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "tests/runtime/GuardedArray.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestSupport.h"

namespace {

using TestSupport::BoxAnswer;
using TestSupport::ModalAnswerer;
using TestSupport::PressButton;
using TestSupport::TempFolder;

// The length without the NUL, in the integer type that WildcardMatch takes for its counts.
std::int32_t LengthOf(const char* text) {
    return static_cast<std::int32_t>(std::strlen(text));
}

// --- WildcardMatch ----------------------------------------------------------------------------

TEST(WildcardMatch, WalksNameAndPatternTogether) {
    struct Case {
        const char* name;
        const char* pattern;
        bool exact;
        bool matches;
    };
    // A "*" stops at the first place where the next pattern character fits and does not try a
    // later one: "*c" against "abcc" stops at the first "c" and leaves the second over, so it
    // fails. Likewise "*.txt" against "a.b.txt" takes the first "." and then compares "b" with
    // "t". A name used up at a "*" or "?" matches whatever the pattern still holds, as in "re"
    // against "re*x". Without `exact`, case is ignored.
    const Case cases[] = {
        {"data.txt", "*.TXT", false, true},
        {"data.txt", "*.TXT", true, false},
        {"data.txt", "*.t?t", false, true},
        {"a.b.txt", "*.txt", false, false},
        {"report", "re*", false, true},
        {"re", "re??", false, true},
        // Exact characters.
        {"abc", "abc", true, true},
        {"abc", "abd", false, false},
        {"ABC", "abc", false, true},
        {"ABC", "abc", true, false},
        // "?" at the end takes one character or the name's end.
        {"abc", "ab?", false, true},
        {"ab", "ab?", false, true},
        {"abcd", "ab?", false, false},
        // "*" before a "." or another character: the name walks to it, never past a ".".
        {"data.txt", "d*.txt", false, true},
        {"data", "*.txt", false, false},
        {"a.b.c", "*.c", false, false},
        {"abc", "*c", false, true},
        {"abcc", "*c", false, false},
        {"a.x", "*x", false, false}, // the "." is taken for the "x"
        {"ab.x", "*.X", false, true},
        // "*" before "?": each "?" takes one character first.
        {"abc.txt", "*?.txt", false, true},
        {"a.txt", "*?.txt", false, true},
        {".txt", "*?.txt", false, false},
        {"ab", "*??", false, true},
        {"a", "*??", false, true},
        // Used up in each order.
        {"re", "re", false, true},
        {"rex", "re", false, false},
        {"re", "rex", false, false},
        {"re", "re*x", false, true},
        {"re", "re?x", false, true},
        {"r", "*", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " against " + c.pattern);
        EXPECT_EQ(c.matches,
                  FileSelect::WildcardMatch(FromCString(c.name), LengthOf(c.name),
                                            FromCString(c.pattern), LengthOf(c.pattern), c.exact));
    }
}

TEST(WildcardMatch, UsesTheCountsGiven) {
    // With counts 4 and 4 just "data" and "dat?" are compared, which match; with 8 and 4 the
    // ".txt" of the name is left over. A count of zero or less on either side fails, even when
    // both are 0.
    struct Case {
        std::int32_t nameLength;
        std::int32_t patternLength;
        bool matches;
    };
    // "data.txt" against "dat?.txt".
    const Case cases[] = {
        {8, 8, true},  {4, 4, true},  {4, 8, false},  {8, 4, false},  {0, 8, false},
        {8, 0, false}, {0, 0, false}, {-1, 8, false}, {8, -5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nameLength) + ", " + std::to_string(c.patternLength));
        EXPECT_EQ(c.matches, FileSelect::WildcardMatch("data.txt", c.nameLength, "dat?.txt",
                                                       c.patternLength, true));
    }
}

TEST(WildcardMatch, NeverReadsPastEitherArray) {
    // Arrays without a NUL inside guard bytes '#': counts larger than the arrays stop at them.
    GuardedArray name(1, "ab");
    // "ab" is used up while "##" is left in the pattern, so the match fails; the guard bytes
    // behind the name must not serve as its continuation.
    EXPECT_FALSE(FileSelect::WildcardMatch(name.View(), 10, "ab##", 4, true));
    GuardedArray pattern(1, "a*");
    // The count of 10 is cut to the two characters there are, so the pattern ends in "*" and takes
    // the rest of "abc".
    EXPECT_TRUE(FileSelect::WildcardMatch("abc", 3, pattern.View(), 10, true));
    GuardedArray star(0, "*");
    EXPECT_TRUE(FileSelect::WildcardMatch(name.View(), 10, star.View(), 10, true));
}

// --- CheckFileName ----------------------------------------------------------------------------

std::string Points(const std::string& name) {
    // The expected text is compared character for character, so the "\r" line break and the three
    // spaces before the quoted name are part of it.
    return "Filename cannot contain two adjacent \".\" :\r   \"" + name + "\"";
}

std::string Separators(const std::string& name) {
    return "Filename cannot contain path separators:\r   \":\" MacOS, \"/\" Unix, \"\\\" "
           "Windows\r   \"" +
           name + "\"";
}

TEST(CheckFileName, NamesTheFirstFaultFromTheEnd) {
    struct Case {
        const char* name;
        std::string message; // "" for an acceptable name
    };
    // The scan runs from the end, and the first fault it meets decides the message. In "..\\y" the
    // backslash comes before the points, so separators are named; in "a\\..b" the points are met
    // first. Single points at either end are accepted, and so is an empty name.
    const Case cases[] = {
        {"notes.txt", ""},
        {"", ""},
        {".profile.", ""},
        {"a..b", Points("a..b")},
        {"...", Points("...")},
        {"x/y.txt", Separators("x/y.txt")},
        {"..\\y", Separators("..\\y")},
        {"a\\..b", Points("a\\..b")},
        {"c:x", Separators("c:x")},
        {"x\\", Separators("x\\")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with old text to show that an acceptable name clears the message and does not
        // merely leave it alone.
        char message[300] = "left over";
        EXPECT_EQ(c.message.empty(), FileSelect::CheckFileName(FromCString(c.name), message));
        EXPECT_EQ(c.message, message);
    }
}

TEST(CheckFileName, CutsTheMessageToItsArray) {
    const std::string full = Separators("a/b");
    // Each value is the highest index of the array, which therefore holds that many characters and
    // a NUL: 30 keeps the first 30 characters, 0 leaves an empty string, and the last value just
    // fits the whole message.
    for (std::int32_t high : {0, 1, 30, 60, static_cast<std::int32_t>(full.size())}) {
        SCOPED_TRACE(high);
        // Filled with "o" beforehand, so that anything the call fails to overwrite shows up in the
        // comparison.
        GuardedArray message(high, std::string(static_cast<std::size_t>(high), 'o'));
        EXPECT_FALSE(FileSelect::CheckFileName("a/b", message.View()));
        EXPECT_EQ(full.substr(0, static_cast<std::size_t>(high)), message.Text());
        EXPECT_TRUE(message.Terminated());
        EXPECT_TRUE(message.GuardsIntact());
    }
}

// --- FileDialog -------------------------------------------------------------------------------

constexpr int NameField = 0x47c; // the host dialog's name field
constexpr int FilterList = 0x470;

// PressButton alone accepts the name the dialog proposes; this one also puts another name into the
// name field.
BoxAnswer Type(const char* name, const char* button) {
    BoxAnswer answer = PressButton(button);
    answer.fields = {{NameField, name}};
    return answer;
}

// Each test gets a temporary folder holding notes.txt and sub\inner.txt. The current directory is
// shared by the whole process, so it is saved before a test and restored after it.
class FileDialog : public testing::Test {
  protected:
    void SetUp() override {
        FileSelect::Init();
        Strings::Assign(savedDirectory, Files::CurrentDirectory);
        ASSERT_TRUE(folder.Write("notes.txt", "n"));
        // CreateDir returns 0 on success. The directory must exist before inner.txt can be written
        // into it.
        ASSERT_EQ(0, Host::CreateDir(folder.File("sub").c_str()));
        ASSERT_TRUE(folder.Write("sub\\inner.txt", "i"));
    }
    // Runs before the members are destroyed, so the current directory no longer names the
    // temporary folder when that goes away.
    void TearDown() override { Files::SetDirectory(savedDirectory); }

    // FileDialog on a name array of 260 characters; name := the array afterwards.
    bool Run(std::string& name, std::int32_t flags) {
        char array[260] = {};
        // copy adds no NUL. The array is zeroed and at most 259 characters are copied, so the last
        // byte stays as the terminator.
        name.copy(array, sizeof array - 1);
        bool chosen = FileSelect::FileDialog(array, "*.txt", flags, "Pick a file");
        // Read back after a refusal too, which lets callers check that the name was left as it
        // was.
        name = array;
        return chosen;
    }

    char savedDirectory[261] = {};
    TempFolder folder;
};

TEST_F(FileDialog, StartsInTheNamesDirectoryProposingItsFile) {
    struct Case {
        BoxAnswer answer;
        std::string chosen;
    };
    // The name's directory, sub, is where the dialog starts, and its file part is proposed.
    // Pressing the button alone returns report.txt, which need not exist for saving; a typed name
    // replaces just the file part.
    const Case cases[] = {
        {PressButton("Save"), "sub\\report.txt"},
        {Type("other.txt", "Save"), "sub\\other.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Must be in place before Run, because the modal dialog does not return until it has been
        // answered.
        ModalAnswerer answerer({c.answer});
        std::string name = folder.File("sub\\report.txt");
        ASSERT_TRUE(Run(name, FileSelect::SaveFile));
        EXPECT_EQ(folder.File(c.chosen), name);
        ASSERT_EQ(1, answerer.Count());
        EXPECT_EQ("Pick a file", answerer.Caption());
        const auto* filters = answerer.Snapshots()[0].Combo(FilterList);
        ASSERT_NE(nullptr, filters);
        // The pattern passed in comes first, and the entry for all files is added after it.
        EXPECT_EQ((std::vector<std::string>{"*.txt", "All Files (*.*)"}), filters->items);
    }
}

TEST_F(FileDialog, ANameWithoutDirectoryStartsInTheCurrentDirectory) {
    // The name has no directory part, so this is the one source for the folder. The result is a
    // full path, not the bare name that went in.
    Strings::Assign(Files::CurrentDirectory, FromCString(folder.Path().c_str()));
    ModalAnswerer answerer("Open");
    std::string name = "notes.txt";
    ASSERT_TRUE(Run(name, FileSelect::OpenFile));
    EXPECT_EQ(folder.File("notes.txt"), name);
}

TEST_F(FileDialog, CancelledLeavesTheName) {
    ModalAnswerer answerer("Cancel");
    std::string name = folder.File("notes.txt");
    // MakeCurrent is passed on purpose: cancelling must leave the current directory alone as well
    // as the name.
    EXPECT_FALSE(Run(name, FileSelect::OpenFile | FileSelect::MakeCurrent));
    EXPECT_EQ(folder.File("notes.txt"), name);
    EXPECT_STREQ(savedDirectory, Files::CurrentDirectory);
}

TEST_F(FileDialog, ChoosesADirectoryAndMayMakeItCurrent) {
    struct Case {
        std::int32_t flags;
        const char* typed;
        std::string name;
        bool madeCurrent;
    };
    // When a directory is chosen, the typed "Select a path" is a mere placeholder for a file: it
    // is dropped, and the result is the directory with its closing backslash. With OpenFile,
    // MakeCurrent takes the directory of the chosen file.
    const Case cases[] = {
        {FileSelect::ChooseDirectory, "Select a path", "sub\\", false},
        {FileSelect::ChooseDirectory | FileSelect::MakeCurrent, "Select a path", "sub\\", true},
        {FileSelect::OpenFile | FileSelect::MakeCurrent, "inner.txt", "sub\\inner.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // An earlier case may have moved the current directory, and the cases without MakeCurrent
        // expect the saved one.
        Files::SetDirectory(savedDirectory);
        // The directory is picked in a dialog whose button is "Save", so the answer depends on the
        // flag.
        bool folderDialog = (c.flags & FileSelect::ChooseDirectory) != 0;
        ModalAnswerer answerer({Type(c.typed, folderDialog ? "Save" : "Open")});
        std::string name = folder.File("sub\\notes.txt");
        ASSERT_TRUE(Run(name, c.flags));
        EXPECT_EQ(folder.File(c.name), name);
        EXPECT_EQ(c.madeCurrent ? folder.File("sub\\") : std::string(savedDirectory),
                  Files::CurrentDirectory);
    }
}

TEST_F(FileDialog, RefusesAPathThatDoesNotFitTheName) {
    Strings::Assign(Files::CurrentDirectory, FromCString(folder.Path().c_str()));
    ModalAnswerer answerer("Open");
    char name[16] = "notes.txt";
    // The array has room for 15 characters. A temporary folder with a path short enough to fit
    // would make the test prove nothing, so that is ruled out first.
    ASSERT_GT(folder.File("notes.txt").size(), sizeof name - 1);
    EXPECT_FALSE(FileSelect::FileDialog(name, "", FileSelect::OpenFile | FileSelect::MakeCurrent,
                                        "Pick a file"));
    // The name is left whole, not overwritten with a cut path, and the current directory stays the
    // same despite MakeCurrent.
    EXPECT_STREQ("notes.txt", name);
    EXPECT_EQ(folder.Path(), Files::CurrentDirectory);
    // The refusal comes after the user has answered, and the dialog is not shown a second time.
    EXPECT_EQ(1, answerer.Count());
}

} // namespace
