/*
 * Tests the file layer in Files, its counterparts in FileUtil and the store that replaces a file
 * by way of a temporary one. The path, extension and error text tests work on strings, with a
 * current directory that is merely assigned; the later ones enter temporary folders on disk and
 * compare results, file contents and directories. Operations return a value and also leave a code
 * in Files::LastResult, so many tests plant a different code there before the call. The current
 * directories, the start-up directory and the file type code are shared by the whole process, so
 * fixtures or the tests themselves put them back.
 */
#include "runtime/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "host/HostFiles.h"
#include "runtime/FileReplacement.h"
#include "runtime/FileUtil.h"
#include "runtime/Strings.h"
#include "tests/runtime/GuardedArray.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

namespace {

// Passes the size as the second argument, which is the index of the terminating zero and not the
// number of array elements: "abc" gives 3 for four chars. GuardedArray's high counts the same way.
ConstCharArray View(const std::string& s) {
    return ConstCharArray(s.c_str(), static_cast<std::int32_t>(s.size()));
}

// Asks the host directly, so that a test can compare the answer with the file layer's own copy in
// Files::CurrentDirectory. The array starts empty, and the check is an EXPECT because an ASSERT
// cannot be used in a function that returns a value.
std::string HostCurrentDirectory() {
    char dir[300] = "";
    EXPECT_EQ(Host::GetCurrentDir(dir, sizeof dir), 0);
    return dir;
}

std::string StartupDirectory() {
    char dir[300] = "";
    EXPECT_EQ(Host::GetDefaultDirectory(dir, 299), 0);
    return dir;
}

// Keeps the file layer's and the host's current directory, the start-up directory and the
// separator as a test found them.
class FilesTest : public testing::Test {
  protected:
    // The two Init calls come first, so the values saved here are the ones the layers hold once
    // initialised.
    void SetUp() override {
        Files::Init();
        FileUtil::Init();
        savedCurrent = Files::CurrentDirectory;
        savedHost = HostCurrentDirectory();
        savedStartup = StartupDirectory();
    }
    // Runs before the members of a derived fixture are destroyed, so the host has left a test's
    // temporary folder by the time that folder object goes. The file layer's directory is assigned
    // directly rather than entered, which puts back the saved text as it was.
    void TearDown() override {
        Host::ChangeCurrentDir(savedHost.c_str());
        Strings::Assign(Files::CurrentDirectory, View(savedCurrent));
        Host::SetDefaultDirectory(View(savedStartup));
        Files::Separator = '\\';
    }
    // The file layer's current directory without touching the host's, for the path rules.
    static void UseCurrent(const std::string& dir) {
        Strings::Assign(Files::CurrentDirectory, View(dir));
    }
    // Both current directories: the folder entered through the file layer.
    static void Enter(const std::string& dir) {
        // The directory must exist and be given with its final separator, because SetDirectory
        // adds a missing one and the next line compares the exact text. A failed ASSERT here
        // leaves only this helper; the calling test goes on.
        ASSERT_EQ(Files::SetDirectory(View(dir)), 0) << dir;
        ASSERT_EQ(std::string(Files::CurrentDirectory), dir);
    }

    std::string savedCurrent;
    std::string savedHost;
    std::string savedStartup;
};

// Windows allows no angle brackets in file names, so this text cannot be mistaken for a path that
// was made.
const char* const Refused = "<refused>";

// The full path of a name, or Refused.
std::string Full(const std::string& name) {
    char full[256];
    // No zero is left in the array, so the check for an empty string after a refusal passes only
    // if MakeFullPath itself wrote the terminator. The array holds 255 characters and that
    // terminator.
    std::fill(std::begin(full), std::end(full), '~');
    if (!Files::MakeFullPath(View(name), full)) {
        EXPECT_EQ(full[0], '\0');
        EXPECT_EQ(Files::LastResult, Files::BadName);
        return Refused;
    }
    return full;
}

// The name becomes the last part of the test's name, so it must be unique in its table and made of
// letters and digits. The other fields are the assumed current directory, the name given and the
// full path expected.
struct FullPathCase {
    const char* name;
    std::string current;
    std::string given;
    std::string full;
};

// FilesTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class FullPathTable : public FilesTest, public testing::WithParamInterface<FullPathCase> {};

TEST_P(FullPathTable, Make) {
    const FullPathCase& c = GetParam();
    UseCurrent(c.current);
    EXPECT_EQ(Full(c.given), c.full);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FullPathTable,
    testing::Values(
        FullPathCase{"Relative", "D:\\data\\", "x.txt", "D:\\data\\x.txt"},
        FullPathCase{"UnixRelative", "D:\\data\\", "sub/x.txt", "D:\\data\\sub\\x.txt"},
        FullPathCase{"MacRelative", "D:\\data\\", ":sub:x.txt", "D:\\data\\sub\\x.txt"},
        FullPathCase{"LeadingBackslash", "D:\\data\\", "\\x.txt", "D:\\data\\x.txt"},
        FullPathCase{"LeadingSlash", "D:\\data\\", "/sub/x.txt", "D:\\data\\sub\\x.txt"},
        FullPathCase{"OnePoint", "D:\\data\\", ".\\x.txt", "D:\\data\\x.txt"},
        FullPathCase{"TwoPoints", "D:\\data\\", "..\\x.txt", "D:\\x.txt"},
        FullPathCase{"TwoPointsUnix", "D:\\data\\sub\\", "../x.txt", "D:\\data\\x.txt"},
        FullPathCase{"MacParent", "D:\\data\\", "::x.txt", "D:\\x.txt"},
        FullPathCase{"ThreePoints", "D:\\data\\sub\\", "...\\x.txt", "D:\\x.txt"},
        FullPathCase{"ParentOnly", "D:\\data\\", "..\\", "D:\\"},
        FullPathCase{"PointsWithoutSeparator", "D:\\data\\", "..", "D:\\data\\.."},
        FullPathCase{"FourPointsAreAName", "D:\\data\\", "....\\x", "D:\\data\\....\\x"},
        FullPathCase{"UsedUp", "D:\\", "..\\x.txt", "..\\x.txt"},
        FullPathCase{"UsedUpByThree", "D:\\data\\", "...\\x.txt", "...\\x.txt"},
        FullPathCase{"Drive", "D:\\data\\", "E:\\y", "E:\\y"},
        FullPathCase{"DriveUnixRest", "D:\\data\\", "E:\\y/z", "E:\\y\\z"},
        FullPathCase{"DriveUnix", "D:\\data\\", "E:/y/z", "E:\\y\\z"},
        FullPathCase{"Network", "D:\\data\\", "\\\\srv\\share\\z", "\\\\srv\\share\\z"},
        FullPathCase{"NetworkUnix", "D:\\data\\", "//srv/share/z", "\\\\srv\\share\\z"},
        FullPathCase{"Empty", "D:\\data\\", "", "D:\\data\\"}),
    [](const testing::TestParamInfo<FullPathCase>& info) { return std::string(info.param.name); });

TEST_F(FilesTest, FullPathsThatDoNotFitAreRefusedNotCut) {
    UseCurrent("D:\\data\\");
    const std::string fits(255 - 8, 'n');
    EXPECT_EQ(Full(fits), "D:\\data\\" + fits);
    EXPECT_EQ(Full(fits + "n"), Refused);
    // A drive path of 260 characters fits the work array but not the full path.
    EXPECT_EQ(Full("E:\\" + std::string(257, 'n')), Refused);
}

TEST_F(FilesTest, NamesLongerThanTheWorkArrayAreRefused) {
    UseCurrent("D:\\data\\");
    // The largest guarded array is used so that the limit met here is the 260 characters of the
    // work array and not the caller's room. The longest name is 3 characters of drive and 257
    // letters.
    GuardedArray big(GuardedArray::MaxHigh, "old");
    const std::string longest = "E:\\" + std::string(257, 'n');
    EXPECT_TRUE(Files::FullPath(View(longest), big.View()));
    EXPECT_EQ(big.Text(), longest);
    // Cleared so that the BadName found below must come from the refused call.
    Files::LastResult = 0;
    EXPECT_FALSE(Files::FullPath(View(longest + "n"), big.View()));
    EXPECT_EQ(Files::LastResult, Files::BadName);
    EXPECT_EQ(big.Text(), "");
    // "::" grows by one character when it becomes ".." and a separator.
    EXPECT_FALSE(Files::FullPath(View("::" + std::string(258, 'n')), big.View()));
    EXPECT_TRUE(Files::FullPath(View("::" + std::string(257, 'n')), big.View()));
    EXPECT_EQ(big.Text(), "D:\\" + std::string(257, 'n'));
}

TEST_F(FilesTest, FullPathFitsTheCallersArray) {
    UseCurrent("D:\\data\\");
    // The directory's 8 characters and the name's 8 fill an array whose last index is 16, leaving
    // that element for the terminator.
    GuardedArray exact(16, "old");
    EXPECT_TRUE(Files::FullPath("abcdefgh", exact.View()));
    EXPECT_EQ(exact.Text(), "D:\\data\\abcdefgh");
    EXPECT_TRUE(exact.GuardsIntact());

    // A ninth letter needs 17 characters. The array must then come back empty, not with its old
    // text and not with the first 16 characters of a path that names something else.
    GuardedArray small(16, "old");
    Files::LastResult = 0;
    EXPECT_FALSE(Files::FullPath("abcdefghi", small.View()));
    EXPECT_EQ(small.Text(), "");
    EXPECT_EQ(Files::LastResult, Files::BadName);
    EXPECT_TRUE(small.GuardsIntact());
}

// Seeded random names of separators, points, drive letters and letters: a full path is
// either refused whole or a path of the array's size without "/" and with ":" only after a
// drive letter; nothing is written outside the arrays.
TEST_F(FilesTest, RandomNamesGiveWholePathsOrNone) {
    // The seed is fixed and the C++ standard defines this generator's numbers, so a failing round
    // can be repeated. Taking remainders instead of using a library distribution keeps the names
    // the same with every standard library.
    std::mt19937 random(20261216);
    // An array of single characters without a terminator, so sizeof is the number of choices, 8.
    // The point stands in it twice and is drawn two times in eight, which makes runs of points
    // more common.
    const char alphabet[] = {'.', '.', ':', '/', '\\', 'C', 'n', 'x'};
    for (int round = 0; round < 3000; ++round) {
        std::string current = "D:\\";
        // Adds none to three levels of 1 to 30 letters, so that climbing sometimes stays inside
        // the path and sometimes uses it up.
        for (int level = static_cast<int>(random() % 4); level > 0; --level) {
            current += std::string(1 + random() % 30, 'd') + "\\";
        }
        UseCurrent(current);
        // About one name in four has 240 to 269 characters, on both sides of the 260 that the work
        // array takes; the others have at most 11, where the separators and points decide the
        // outcome.
        const std::size_t length = random() % 4 == 0 ? 240 + random() % 30 : random() % 12;
        std::string name;
        for (std::size_t i = 0; i < length; ++i) {
            name += alphabet[random() % sizeof alphabet];
        }
        // Gives a last index from 1 to MaxHigh, so the caller's array is often smaller than the
        // path and the refusal for lack of room is tried too.
        const std::int32_t high = 1 + static_cast<std::int32_t>(random() % GuardedArray::MaxHigh);
        GuardedArray full(high, "x");
        Files::LastResult = 0;
        const bool made = Files::FullPath(View(name), full.View());
        ASSERT_TRUE(full.GuardsIntact()) << name;
        const std::string text = full.Text();
        if (!made) {
            EXPECT_EQ(text, "") << name;
            EXPECT_EQ(Files::LastResult, Files::BadName) << name;
            continue;
        }
        EXPECT_LE(static_cast<std::int32_t>(text.size()), high) << name;
        EXPECT_EQ(text.find('/'), std::string::npos) << name;
        // Starting at index 2 passes over the colon of a drive at index 1. For a text shorter than
        // that, find returns npos.
        const std::size_t colon = text.find(':', 2);
        EXPECT_EQ(colon, std::string::npos) << name << " -> " << text;
        EXPECT_EQ(Files::LastResult, 0);

        // Takes up to high + 1 characters of the raw name, which can fill the array to its last
        // element with no terminator. NormalizePath must then stop at the array's end, and the
        // guards show whether it did.
        GuardedArray normalized(high, name.substr(0, static_cast<std::size_t>(high) + 1));
        bool changed = false;
        const std::int32_t stop = Files::NormalizePath(normalized.View(), changed);
        ASSERT_TRUE(normalized.GuardsIntact()) << name;
        // The returned index is where the text ends, so it equals the length, also for a full
        // array, where it is high + 1.
        EXPECT_EQ(stop, static_cast<std::int32_t>(normalized.Text().size())) << name;
    }
}

// The field high is the last index of the array, so a path may have high + 1 characters and then
// no terminator. The field stop is the expected return value, the length of the converted text.
struct NormalizeCase {
    const char* name;
    std::int32_t high;
    std::string path;
    std::string normalized;
    bool changed;
    std::int32_t stop;
};

class NormalizeTable : public testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeTable, Convert) {
    const NormalizeCase& c = GetParam();
    GuardedArray g(c.high, c.path);
    // Starts as the opposite of the expected value, so the check passes only if the call sets the
    // flag.
    bool changed = !c.changed;
    EXPECT_EQ(Files::NormalizePath(g.View(), changed), c.stop);
    EXPECT_EQ(g.Text(), c.normalized);
    EXPECT_EQ(changed, c.changed);
    EXPECT_TRUE(g.GuardsIntact());

    // The FileUtil form is used for its text alone and must convert the same input to the same
    // result.
    GuardedArray plain(c.high, c.path);
    FileUtil::NormalizePath(plain.View());
    EXPECT_EQ(plain.Text(), c.normalized);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, NormalizeTable,
    testing::Values(NormalizeCase{"MacParent", 20, "::a:b", "..\\a\\b", true, 6},
                    NormalizeCase{"Mixed", 20, "a/b\\c:d", "a\\b\\c\\d", true, 7},
                    NormalizeCase{"DriveColonKept", 20, "C:\\x/y", "C:\\x\\y", true, 6},
                    NormalizeCase{"DriveOnlyIsChanged", 20, "C:\\x", "C:\\x", true, 4},
                    NormalizeCase{"DriveColonBeforeSlashKept", 20, "C:/x", "C:\\x", true, 4},
                    NormalizeCase{"ColonKeptFirstConverted", 20, "/:\\x", "\\:\\x", true, 4},
                    NormalizeCase{"ColonWithoutSeparator", 20, "C:x", "C\\x", true, 3},
                    NormalizeCase{"Plain", 20, "name.txt", "name.txt", false, 8},
                    NormalizeCase{"TwoColonsFillArray", 2, "::", "..\\", true, 3},
                    NormalizeCase{"FullArrayLosesLast", 4, "::abc", "..\\ab", true, 5},
                    NormalizeCase{"HighBelowTwo", 1, "a:", "a:", false, 2}),
    [](const testing::TestParamInfo<NormalizeCase>& info) { return std::string(info.param.name); });

// The field nameIndex is where the file name starts, or -1 when the path has no separator. The
// field dirResult is the directory's length with its final separator, 0 when there is no directory
// and -1 when it does not fit the array.
struct SplitCase {
    const char* name;
    std::string path;
    std::int32_t dirHigh;
    std::string fileName;
    std::int32_t nameIndex;
    std::string dir;
    std::int32_t dirResult;
};

class SplitTable : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, Parts) {
    const SplitCase& c = GetParam();
    GuardedArray name(40, "old");
    EXPECT_EQ(Files::GetFileName(View(c.path), name.View()), c.nameIndex);
    EXPECT_EQ(name.Text(), c.fileName);

    GuardedArray dir(c.dirHigh, "old");
    EXPECT_EQ(Files::GetDirectory(View(c.path), dir.View()), c.dirResult);
    EXPECT_EQ(dir.Text(), c.dir);
    EXPECT_TRUE(dir.GuardsIntact());

    // SplitPath must give the same two texts as the separate calls above, including an empty
    // directory where that does not fit.
    GuardedArray splitDir(c.dirHigh, "old");
    GuardedArray splitName(40, "old");
    Files::SplitPath(View(c.path), splitDir.View(), splitName.View());
    EXPECT_EQ(splitDir.Text(), c.dir);
    EXPECT_EQ(splitName.Text(), c.fileName);
    EXPECT_TRUE(splitDir.GuardsIntact());
}

// In C:\dir\file.txt the last separator is at index 6, so the name starts at 7 and the directory
// is 7 characters long. An array with last index 7 takes it with its terminator; with 6 the
// directory comes back empty, not cut, while the name is still found. A path that ends in a
// separator has an empty name.
INSTANTIATE_TEST_SUITE_P(
    Paths, SplitTable,
    testing::Values(SplitCase{"Full", "C:\\dir\\file.txt", 40, "file.txt", 7, "C:\\dir\\", 7},
                    SplitCase{"NoSeparator", "file.txt", 40, "file.txt", -1, "", 0},
                    SplitCase{"DirectoryOnly", "C:\\dir\\", 40, "", 7, "C:\\dir\\", 7},
                    SplitCase{"DirectoryJustFits", "C:\\dir\\file.txt", 7, "file.txt", 7,
                              "C:\\dir\\", 7},
                    SplitCase{"DirectoryTooSmall", "C:\\dir\\file.txt", 6, "file.txt", 7, "", -1}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// Unlike a directory, a file name that is too long is cut to the array. The result is still 7, the
// place of the name in the path, so it does not reveal the cut.
TEST(FilesNames, FileNameIsCutToItsArray) {
    GuardedArray name(4, "old");
    EXPECT_EQ(Files::GetFileName("C:\\dir\\longname.txt", name.View()), 7);
    EXPECT_EQ(name.Text(), "long");
    EXPECT_TRUE(name.GuardsIntact());
}

// The field index is the position after the last point, 0 when that point starts the file name and
// -1 when the last part has no point. The field removed is the path without the extension and its
// point.
struct ExtensionCase {
    const char* name;
    std::string path;
    std::string ext;
    std::int32_t index;
    std::string removed;
};

class ExtensionTable : public testing::TestWithParam<ExtensionCase> {};

TEST_P(ExtensionTable, GetAndRemove) {
    const ExtensionCase& c = GetParam();
    GuardedArray ext(20, "old");
    EXPECT_EQ(Files::GetExtension(View(c.path), ext.View()), c.index);
    EXPECT_EQ(ext.Text(), c.ext);
    GuardedArray cut(40, c.path);
    Files::RemoveExtension(cut.View());
    EXPECT_EQ(cut.Text(), c.removed);
}

// The search keeps to the last part of the path, so the point in C:\my.dir\readme does not count.
// A point that starts the name belongs to the name: the result is 0 even after a directory, so 0
// is not an index into the path there. A final point does start an extension, an empty one: name.
// gives 5, its own length, and is cut to name.
INSTANTIATE_TEST_SUITE_P(
    Names, ExtensionTable,
    testing::Values(
        ExtensionCase{"Last", "archive.tar.gz", "gz", 12, "archive.tar"},
        ExtensionCase{"LeadingPoint", ".profile", "", 0, ".profile"},
        ExtensionCase{"LeadingPointAfterDirectory", "C:\\d\\.profile", "", 0, "C:\\d\\.profile"},
        ExtensionCase{"None", "readme", "", -1, "readme"},
        ExtensionCase{"PointInDirectoryOnly", "C:\\my.dir\\readme", "", -1, "C:\\my.dir\\readme"},
        ExtensionCase{"InLastPart", "C:\\my.dir\\a.txt", "txt", 12, "C:\\my.dir\\a"},
        ExtensionCase{"EmptyAfterPoint", "name.", "", 5, "name"}),
    [](const testing::TestParamInfo<ExtensionCase>& info) { return std::string(info.param.name); });

// The field result is the index at which the extension starts, as GetExtension gives it, or -1 for
// no match. With exact set, upper and lower case letters differ.
struct MatchCase {
    const char* name;
    std::string path;
    std::string pattern;
    bool exact;
    std::int32_t result;
};

class MatchTable : public testing::TestWithParam<MatchCase> {};

TEST_P(MatchTable, Match) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(Files::MatchExtension(View(c.path), View(c.pattern), c.exact), c.result);
}

// The comparison runs for the length of the pattern, so the pattern txt also matches the extension
// txt2, but txt2 does not match TXT. A question mark stands for one character or for the end of
// the extension, as t? does for file.t. An empty pattern matches a file that has an extension and
// fails for one that has none, and the name .profile counts as having none.
INSTANTIATE_TEST_SUITE_P(
    Extensions, MatchTable,
    testing::Values(MatchCase{"AnyCharacter", "report.TXT", "t?t", false, 7},
                    MatchCase{"PatternLonger", "report.TXT", "txt2", false, -1},
                    MatchCase{"ExtensionLonger", "file.txt2", "txt", false, 5},
                    MatchCase{"ExactCase", "report.TXT", "txt", true, -1},
                    MatchCase{"ExactSameCase", "report.txt", "txt", true, 7},
                    MatchCase{"QuestionMatchesEnd", "file.t", "t?", false, 5},
                    MatchCase{"Different", "file.doc", "txt", false, -1},
                    MatchCase{"LeadingPoint", ".profile", "profile", false, -1},
                    MatchCase{"NoExtension", "readme", "", false, -1},
                    MatchCase{"EmptyPattern", "file.txt", "", false, 5}),
    [](const testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST_F(FilesTest, VolumeNameIsTheDriveLetter) {
    UseCurrent("D:\\data\\");
    GuardedArray name(10, "old");
    EXPECT_EQ(FileUtil::GetVolumeName(name.View()), 1);
    EXPECT_EQ(name.Text(), "D");

    // A network directory has no drive letter, so the whole current directory is given, cut to the
    // array. The result is the uncut length, 12 for \\srv\share\, so a caller can see from a
    // result above its last index that text was lost.
    UseCurrent("\\\\srv\\share\\");
    GuardedArray cut(4, "old");
    EXPECT_EQ(FileUtil::GetVolumeName(cut.View()), 12);
    EXPECT_EQ(cut.Text(), "\\\\sr");
    EXPECT_TRUE(cut.GuardsIntact());
}

TEST_F(FilesTest, CurrentDirectoryIsCopiedOut) {
    UseCurrent("D:\\data\\");
    // A code left by an earlier failure; the call must replace it with 0.
    Files::LastResult = -2;
    GuardedArray dir(40, "old");
    EXPECT_TRUE(FileUtil::GetCurrentDirectory(dir.View()));
    EXPECT_EQ(dir.Text(), "D:\\data\\");
    EXPECT_EQ(Files::LastResult, 0);
}

TEST(FilesTypeCode, KeptInFourCharacters) {
    FileUtil::SetFileType("BINARY");
    // Four characters leave no room for a terminator, so the code is compared by its length and
    // not read as a C string.
    char code[4];
    FileUtil::GetFileType(code);
    EXPECT_EQ(std::string(code, 4), "BINA");
    FileUtil::SetFileType("TEXT");
    GuardedArray longer(10, "old");
    FileUtil::GetFileType(longer.View());
    EXPECT_EQ(longer.Text(), "TEXT");
    // The code is shared by the process and no fixture restores it. Four question marks are the
    // value that leaves the choice to the opener.
    FileUtil::SetFileType("????");
}

// A file is opened with the opener's code only while the file layer's is "????".
TEST(FilesTypeCode, TheOpenerChoosesOnlyForQuestionMarks) {
    const std::pair<const char*, const char*> cases[] = {
        {"????", "BINA"}, {"APPL", "APPL"}, {"???A", "???A"}};
    for (const auto& [layer, opened] : cases) {
        FileUtil::SetFileType(FromCString(layer));
        const ConstCharArray code = Files::TypeCodeFor("BINA");
        EXPECT_EQ(std::string(code.chars, static_cast<std::size_t>(Strings::Length(code))), opened)
            << layer;
    }
    FileUtil::SetFileType("????");
}

// The field high is the last index of the caller's array, so it is also the most characters the
// text can have.
struct ErrorTextCase {
    std::int32_t code;
    std::int32_t high;
    std::string text;
};

class ErrorTextTable : public testing::TestWithParam<ErrorTextCase> {};

TEST_P(ErrorTextTable, Text) {
    const ErrorTextCase& c = GetParam();
    GuardedArray s(c.high, "old");
    FileUtil::FileErrorText(c.code, s.View());
    EXPECT_EQ(s.Text(), c.text);
    EXPECT_TRUE(s.GuardsIntact());
}

// A code without a text of its own is written out with its number. The last case has room for 12
// characters, so the text is cut right after the blank that follows "in use".
INSTANTIATE_TEST_SUITE_P(Codes, ErrorTextTable,
                         testing::Values(ErrorTextCase{0, 60, "no error"},
                                         ErrorTextCase{-123, 60, "bad name"},
                                         ErrorTextCase{-1000038, 60, "file not open"},
                                         ErrorTextCase{-7, 60, "unknown error (-7)"},
                                         ErrorTextCase{-70000, 60, "unknown error (-70000)"},
                                         ErrorTextCase{-32, 12, "file in use "}));

// Directories on disk.

class FilesOnDisk : public FilesTest {
  protected:
    // Constructed before SetUp and destroyed after TearDown. Its Path ends in a separator, so
    // names are appended to it directly.
    TestSupport::TempFolder folder;
};

TEST_F(FilesOnDisk, SetDirectoryFollowsEveryForm) {
    const std::string top = folder.Path();
    ASSERT_TRUE(FileUtil::MakeDirectory(View(top + "sub")));
    ASSERT_TRUE(FileUtil::MakeDirectory(View(top + "sub\\deep")));
    struct Step {
        std::string path;
        std::string current;
    };
    const Step steps[] = {
        {top.substr(0, top.size() - 1), top}, // a separator is added
        {"sub", top + "sub\\"},               // relative to the host's current directory
        {"deep\\", top + "sub\\deep\\"},
        {"..\\", top + "sub\\"},
        {":deep", top + "sub\\deep\\"}, // a leading separator: inside the current directory
        {"../..", top},
        {"\\sub", top + "sub\\"},
        {"::", top},
    };
    for (const Step& step : steps) {
        // A planted failure code, so that the 0 below shows that a successful change of directory
        // resets it.
        Files::LastResult = -2;
        EXPECT_EQ(Files::SetDirectory(View(step.path)), 0) << step.path;
        EXPECT_EQ(Files::LastResult, 0);
        EXPECT_EQ(std::string(Files::CurrentDirectory), step.current) << step.path;
        EXPECT_EQ(HostCurrentDirectory(), step.current) << step.path;
    }
}

TEST_F(FilesOnDisk, SetDirectoryToARootKeepsOneSeparator) {
    // The first three characters are taken as the root, which holds only for a path with a drive
    // letter; the next line stops the test for any other.
    const std::string root = folder.Path().substr(0, 3);
    ASSERT_EQ(root.substr(1), ":\\");
    Enter(root);
    // For a root the host's text carries one separator more than the file layer's. Full paths are
    // built from the file layer's copy, so the name below follows a single separator.
    EXPECT_EQ(HostCurrentDirectory(), root + "\\");
    EXPECT_EQ(Full("x.txt"), root + "x.txt");
}

TEST_F(FilesOnDisk, SetDirectoryMissingKeepsBoth) {
    Enter(folder.Path());
    // A missing folder, a missing folder inside a missing one and one reached through the parent
    // all give the same code. Both current directories have to stay as they were, or later
    // relative names would be looked up in two different places.
    for (const std::string& path :
         {std::string("missing"), folder.Path() + "missing\\x", std::string("..\\missing")}) {
        EXPECT_EQ(Files::SetDirectory(View(path)), -3) << path;
        EXPECT_EQ(Files::LastResult, -3);
        EXPECT_EQ(std::string(Files::CurrentDirectory), folder.Path());
        EXPECT_EQ(HostCurrentDirectory(), folder.Path());
    }
    EXPECT_FALSE(FileUtil::SetCurrentDirectory("missing"));
    EXPECT_EQ(FileUtil::FileResult(), -3);
}

TEST_F(FilesOnDisk, SetDirectoryEmptyIsTheStartupDirectory) {
    TestSupport::TempFolder startup;
    Host::SetDefaultDirectory(View(startup.Path()));
    Enter(folder.Path());
    // With an empty path Files::SetDirectory goes to the start-up directory and leaves LastResult
    // alone, so the planted -5 survives. The FileUtil form, tried further down with the same
    // planted code, reports 0.
    Files::LastResult = -5;
    EXPECT_EQ(Files::SetDirectory(""), 0);
    EXPECT_EQ(Files::LastResult, -5);
    EXPECT_EQ(std::string(Files::CurrentDirectory), startup.Path());
    EXPECT_EQ(HostCurrentDirectory(), startup.Path());

    Enter(folder.Path());
    Files::LastResult = -5;
    EXPECT_TRUE(FileUtil::SetCurrentDirectory(""));
    EXPECT_EQ(FileUtil::FileResult(), 0);
    EXPECT_EQ(std::string(Files::CurrentDirectory), startup.Path());
}

TEST_F(FilesOnDisk, SetDirectoryWithoutParentOrShortCurrentIsBadName) {
    struct Case {
        std::string current;
        std::string path;
    };
    const Case cases[] = {{"C", "..\\x"}, {"C", "\\x"}, {"", "\\x"}, {"C:\\", "..\\"}};
    for (const Case& c : cases) {
        UseCurrent(c.current);
        EXPECT_EQ(Files::SetDirectory(View(c.path)), Files::BadName) << c.current << c.path;
        EXPECT_EQ(Files::LastResult, Files::BadName);
        EXPECT_EQ(std::string(Files::CurrentDirectory), c.current);
    }
    UseCurrent("C:\\");
    // One character more than the 260 that a name may have.
    EXPECT_EQ(Files::SetDirectory(View(std::string(261, 'n'))), Files::BadName);
}

TEST_F(FilesOnDisk, RelativeNamesReachTheCurrentDirectory) {
    ASSERT_TRUE(folder.Write("here.txt", "12345"));
    Enter(folder.Path());
    std::int32_t size = 0;
    for (const char* name : {"here.txt", ":here.txt", "\\here.txt", ".\\here.txt"}) {
        // Cleared for each name, so that the 5 checked below cannot be left over from the name
        // before.
        size = 0;
        EXPECT_TRUE(FileUtil::GetFileSize(FromCString(name), size)) << name;
        EXPECT_EQ(size, 5);
        EXPECT_TRUE(FileUtil::Exists(FromCString(name)));
    }
    EXPECT_FALSE(Files::GetFileSize("gone.txt", size));
    EXPECT_EQ(Files::LastResult, -2);
    EXPECT_FALSE(FileUtil::Exists("gone.txt"));
}

// Results of the operations by name on missing files, folders, read-only files and files
// held open.
class FileOperations : public FilesOnDisk {
  protected:
    void SetUp() override {
        FilesOnDisk::SetUp();
        ASSERT_TRUE(folder.Write("file.txt", "abc"));
        ASSERT_TRUE(folder.Write("other.txt", "other"));
        ASSERT_TRUE(folder.Write("readonly.txt", "ro"));
        ASSERT_TRUE(folder.Write("held.txt", "held"));
        ASSERT_TRUE(FileUtil::MakeDirectory(View(folder.File("folder"))));
        std::filesystem::permissions(folder.File("readonly.txt"),
                                     std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        // The folder has to be entered before held.txt is opened, since that name is relative. The
        // file then stays open for writing without sharing during the test, which makes other uses
        // of it fail with -32.
        Enter(folder.Path());
        ASSERT_TRUE(Files::Open("held.txt", nullptr, "????", Files::OpenWrite, held));
    }
    void TearDown() override {
        // Closed before the base class restores the directories and before the folder object is
        // destroyed, because Windows does not normally delete a file that is still open.
        Files::Close(held);
        FilesOnDisk::TearDown();
    }
    Files::FileRec held;
};

TEST_F(FileOperations, FileSizes) {
    // The code tells a missing file, -2, from a missing folder on the way to it, -3. A file held
    // open by another record refuses even the question for its size.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"file.txt", 0}, {"missing.txt", -2}, {"nodir\\x.txt", -3}, {"held.txt", -32}};
    for (const auto& [name, result] : cases) {
        std::int32_t size = -1;
        EXPECT_EQ(FileUtil::GetFileSize(FromCString(name), size), result == 0) << name;
        EXPECT_EQ(FileUtil::FileResult(), result) << name;
        if (result == 0) {
            EXPECT_EQ(size, 3);
        }
    }
}

TEST_F(FileOperations, Deleting) {
    // DeleteFile does not remove folders: a folder is refused with -5, the same code as a
    // read-only file. The checks after the loop make sure that a refused file is still there.
    const std::pair<const char*, std::int32_t> cases[] = {{"missing.txt", -2}, {"nodir\\x.txt", -3},
                                                          {"folder", -5},      {"readonly.txt", -5},
                                                          {"held.txt", -32},   {"file.txt", 0}};
    for (const auto& [name, result] : cases) {
        EXPECT_EQ(FileUtil::DeleteFile(FromCString(name)), result == 0) << name;
        EXPECT_EQ(FileUtil::FileResult(), result) << name;
    }
    EXPECT_FALSE(folder.Exists("file.txt"));
    EXPECT_TRUE(folder.Exists("readonly.txt"));
    EXPECT_TRUE(folder.Exists("held.txt"));
    ASSERT_TRUE(folder.Write("again.txt", "x"));
    EXPECT_TRUE(FileUtil::Delete("again.txt"));
    EXPECT_FALSE(folder.Exists("again.txt"));
}

TEST_F(FileOperations, Renaming) {
    EXPECT_FALSE(FileUtil::RenameFile("missing.txt", "new.txt"));
    EXPECT_EQ(FileUtil::FileResult(), -2);
    // An existing target is not replaced: the rename fails and both files keep their contents.
    EXPECT_FALSE(FileUtil::RenameFile("file.txt", "other.txt"));
    EXPECT_EQ(FileUtil::FileResult(), -183);
    EXPECT_EQ(folder.Read("other.txt"), "other");
    // The new name follows the same path rules as the old one, so a colon form can move the file
    // into a subfolder.
    EXPECT_TRUE(FileUtil::RenameFile("file.txt", ":folder:moved.txt"));
    EXPECT_EQ(FileUtil::FileResult(), 0);
    EXPECT_FALSE(folder.Exists("file.txt"));
    EXPECT_EQ(folder.Read("folder\\moved.txt"), "abc");
}

TEST_F(FileOperations, Copying) {
    EXPECT_EQ(FileUtil::CopyFile("missing.txt", "new.txt"), -2);
    EXPECT_EQ(FileUtil::FileResult(), -2);
    // A copy onto an existing file reports -80 where a rename reports -183, so a caller that looks
    // for an existing target must know both codes.
    EXPECT_EQ(FileUtil::CopyFile("file.txt", "other.txt"), -80); // the file exists
    EXPECT_EQ(folder.Read("other.txt"), "other");
    EXPECT_FALSE(FileUtil::Copy("file.txt", "other.txt"));
    EXPECT_TRUE(FileUtil::Copy("file.txt", "folder/copy.txt"));
    EXPECT_EQ(folder.Read("folder\\copy.txt"), "abc");
    EXPECT_EQ(folder.Read("file.txt"), "abc");
    EXPECT_EQ(FileUtil::CopyFile("readonly.txt", "ro-copy.txt"), 0);
    EXPECT_EQ(folder.Read("ro-copy.txt"), "ro");
}

TEST_F(FileOperations, MovingByCopy) {
    // The move copies first and deletes the source afterwards. When the copy fails, here because
    // the target exists, the source must not be touched.
    EXPECT_FALSE(FileUtil::MoveByCopy("file.txt", "other.txt"));
    EXPECT_EQ(folder.Read("file.txt"), "abc");
    EXPECT_EQ(folder.Read("other.txt"), "other");
    EXPECT_FALSE(FileUtil::MoveByCopy("missing.txt", "new.txt"));
    EXPECT_EQ(FileUtil::FileResult(), -2);
    EXPECT_TRUE(FileUtil::MoveByCopy("file.txt", "moved.txt"));
    EXPECT_FALSE(folder.Exists("file.txt"));
    EXPECT_EQ(folder.Read("moved.txt"), "abc");
    // The copy is made, the source cannot go.
    EXPECT_FALSE(FileUtil::MoveByCopy("readonly.txt", "ro-moved.txt"));
    EXPECT_EQ(FileUtil::FileResult(), -5);
    EXPECT_TRUE(folder.Exists("readonly.txt"));
    // The finished copy is not taken back, so after a result of false both files may exist.
    EXPECT_EQ(folder.Read("ro-moved.txt"), "ro");
}

TEST_F(FileOperations, MakingDirectories) {
    EXPECT_TRUE(FileUtil::MakeDirectory("made"));
    EXPECT_EQ(FileUtil::FileResult(), 0);
    EXPECT_EQ(Files::SetDirectory("made"), 0);
    EXPECT_EQ(std::string(Files::CurrentDirectory), folder.Path() + "made\\");
    // Given by its full path, because the current directory is now the new folder and the plain
    // name would mean made\made.
    EXPECT_FALSE(FileUtil::MakeDirectory(View(folder.File("made"))));
    EXPECT_EQ(FileUtil::FileResult(), -183);
    EXPECT_FALSE(FileUtil::MakeDirectory("nodir\\made"));
    EXPECT_EQ(FileUtil::FileResult(), -3);
}

// A full path of exactly 255 characters inside the folder, and a name that is that path and
// more: cut at 255 it would name the first file.
TEST_F(FileOperations, NamesThatDoNotFitNeverReachAnotherFile) {
    // Fills the path up to exactly 255 characters, whatever the length of the temporary folder's
    // path.
    const std::string fileName(255 - folder.Path().size(), 'f');
    ASSERT_TRUE(folder.Write(fileName, "keep"));
    ASSERT_EQ(Full(fileName), folder.Path() + fileName);
    // Three more characters make 258. That is still within the 260 of the work array, so it is the
    // limit of 255 for a full path that has to refuse the name.
    const std::string longer = fileName + "xyz";

    EXPECT_FALSE(FileUtil::DeleteFile(View(longer)));
    EXPECT_EQ(FileUtil::FileResult(), Files::BadName);
    EXPECT_EQ(FileUtil::CopyFile("file.txt", View(longer)), Files::BadName);
    EXPECT_FALSE(FileUtil::RenameFile("file.txt", View(longer)));
    EXPECT_EQ(FileUtil::FileResult(), Files::BadName);
    std::int32_t size = 0;
    EXPECT_FALSE(FileUtil::GetFileSize(View(longer), size));
    EXPECT_EQ(FileUtil::FileResult(), Files::BadName);
    Files::FileRec rec;
    // Opening with OpenCreate empties an existing file, so a cut name would destroy the first
    // file's contents here. The read at the end of the test shows that they are kept.
    EXPECT_FALSE(
        Files::Open(View(longer), nullptr, "????", Files::OpenWrite | Files::OpenCreate, rec));
    EXPECT_EQ(Files::LastResult, Files::BadName);
    EXPECT_FALSE(rec.open);
    EXPECT_FALSE(FileUtil::MakeDirectory(View(longer)));
    EXPECT_EQ(FileUtil::FileResult(), Files::BadName);
    EXPECT_EQ(folder.Read(fileName), "keep");
    EXPECT_EQ(folder.Read("file.txt"), "abc");
}

struct OpenCase {
    const char* name;
    const char* file;
    std::int16_t flags;
    std::int32_t result;
    std::string contentsAfter; // the file's bytes after the open and close; "-" none, "*" unread
};

class OpenTable : public FileOperations, public testing::WithParamInterface<OpenCase> {};

TEST_P(OpenTable, Flags) {
    const OpenCase& c = GetParam();
    Files::FileRec rec;
    // The record starts out looking open with some handle, so a failed open must be seen to clear
    // both fields. Otherwise a later Close would act on a handle that the record does not own.
    rec.open = true;
    rec.handle = 7;
    const bool opened = Files::Open(View(c.file), nullptr, "TEXT", c.flags, rec);
    EXPECT_EQ(opened, c.result == 0);
    EXPECT_EQ(Files::LastResult, c.result);
    EXPECT_EQ(rec.open, opened);
    if (opened) {
        EXPECT_NE(rec.handle, Host::NoFile);
        EXPECT_EQ(rec.mode, c.flags);
        EXPECT_EQ(rec.cipher, nullptr);
        EXPECT_TRUE(Files::Close(rec));
        EXPECT_EQ(rec.handle, Host::NoFile);
    } else {
        EXPECT_EQ(rec.handle, Host::NoFile);
    }
    // The read-back waits until the record is closed. The file held.txt is marked "*" because the
    // fixture still has it open.
    if (c.contentsAfter == "-") {
        EXPECT_FALSE(folder.Exists(c.file));
    } else if (c.contentsAfter != "*") {
        EXPECT_EQ(folder.Read(c.file), c.contentsAfter);
    }
}

// These must be constants: combining flags with | gives an int, and the braces of OpenCase accept
// an int for the 16 bit field only when its value is known at compile time and fits.
constexpr std::int16_t R = Files::OpenRead;
constexpr std::int16_t W = Files::OpenWrite;

// Flags without read or write access are refused with -1, and so are create and truncate combined
// with read alone; the file is left as it was. With write access, create makes a missing file or
// empties an existing one, while truncate needs the file to exist and otherwise gives -2. A
// read-only file opened for writing gives -5 and keeps its contents, even with create or truncate.
// Append leaves the old bytes in place when the file is opened.
INSTANTIATE_TEST_SUITE_P(
    Files, OpenTable,
    testing::Values(OpenCase{"NoAccess", "file.txt", 0, -1, "abc"},
                    OpenCase{"AppendOnly", "file.txt", Files::OpenAppend, -1, "abc"},
                    OpenCase{"CreateOnly", "new.txt", Files::OpenCreate, -1, "-"},
                    OpenCase{"CreateWithRead", "file.txt", R | Files::OpenCreate, -1, "abc"},
                    OpenCase{"TruncateWithRead", "file.txt", R | Files::OpenTruncate, -1, "abc"},
                    OpenCase{"ShareOnly", "file.txt", Files::OpenShareWrite, -1, "abc"},
                    OpenCase{"Read", "file.txt", R, 0, "abc"},
                    OpenCase{"ReadWrite", "file.txt", R | W, 0, "abc"},
                    OpenCase{"ReadMissing", "missing.txt", R, -2, "-"},
                    OpenCase{"WriteMissing", "missing.txt", W, -2, "-"},
                    OpenCase{"MissingFolder", "nodir\\x.txt", W | Files::OpenCreate, -3, "-"},
                    OpenCase{"Create", "new.txt", W | Files::OpenCreate, 0, ""},
                    OpenCase{"CreateReplaces", "file.txt", W | Files::OpenCreate, 0, ""},
                    OpenCase{"Truncate", "file.txt", W | Files::OpenTruncate, 0, ""},
                    OpenCase{"TruncateMissing", "missing.txt", W | Files::OpenTruncate, -2, "-"},
                    OpenCase{"AppendWrite", "file.txt", W | Files::OpenAppend, 0, "abc"},
                    OpenCase{"WriteThrough", "file.txt", W | Files::OpenWriteThrough, 0, "abc"},
                    OpenCase{"ReadOnlyForRead", "readonly.txt", R, 0, "ro"},
                    OpenCase{"ReadOnlyForWrite", "readonly.txt", W, -5, "ro"},
                    OpenCase{"ReadOnlyCreate", "readonly.txt", W | Files::OpenCreate, -5, "ro"},
                    OpenCase{"ReadOnlyTruncate", "readonly.txt", W | Files::OpenTruncate, -5, "ro"},
                    OpenCase{"HeldForRead", "held.txt", R, -32, "*"},
                    OpenCase{"HeldForWrite", "held.txt", W | Files::OpenShareWrite, -32, "*"},
                    OpenCase{"Folder", "folder", R, Files::FolderName, ""}),
    [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// The record keeps the context; writing through it reads the file back, so a file opened
// for writing only is readable too.
TEST_F(FileOperations, OpenWithCipherKeepsTheContextAndReads) {
    // The test needs just an address to compare with, so a plain int serves as the context.
    int context = 0;
    Files::FileRec rec;
    ASSERT_TRUE(Files::Open("file.txt", &context, "????", W, rec));
    EXPECT_EQ(rec.cipher, &context);
    // The record reports the mode that was asked for, write only, although the handle can also
    // read, as the next lines show.
    EXPECT_EQ(rec.mode, W);
    char bytes[4] = "";
    std::int32_t count = 3;
    EXPECT_EQ(Host::ReadFileBytes(rec.handle, count, bytes), 0);
    EXPECT_EQ(std::string(bytes, 3), "abc");
    EXPECT_TRUE(Files::Close(rec));
}

TEST_F(FileOperations, CloseTwice) {
    Files::FileRec rec;
    ASSERT_TRUE(Files::Open("file.txt", nullptr, "????", R, rec));
    EXPECT_TRUE(Files::Close(rec));
    EXPECT_EQ(Files::LastResult, 0);
    // The first close marked the record as closed, so the second is refused with NotOpen and
    // leaves it closed.
    EXPECT_FALSE(Files::Close(rec));
    EXPECT_EQ(Files::LastResult, Files::NotOpen);
    EXPECT_FALSE(rec.open);
}

// "nul.txt" opened the NUL device as an empty file and failed to be saved with "unknown error
// (-66)"; a folder opened or stored as a file gave "access denied".
TEST_F(FileOperations, DeviceNamesAndFoldersAreRefusedAsFiles) {
    struct Case {
        const char* name;
        std::int32_t result; // of the open and of the store
        const char* text;
    };
    // The part before the first point decides, and upper or lower case does not matter: aux.tar.gz
    // and Con.log are refused. The whole part must be the device's name, so null.txt, my nul.txt
    // and com0.txt are ordinary files.
    const Case cases[] = {
        {"nul.txt", Files::DeviceName, "a device name, not a file"},
        {"NUL", Files::DeviceName, "a device name, not a file"},
        {"Con.log", Files::DeviceName, "a device name, not a file"},
        {"com1.txt", Files::DeviceName, "a device name, not a file"},
        {"lpt9", Files::DeviceName, "a device name, not a file"},
        {"aux.tar.gz", Files::DeviceName, "a device name, not a file"},
        {"folder", Files::FolderName, "a folder, not a file"},
        {"null.txt", 0, nullptr},
        {"console.txt", 0, nullptr},
        {"com0.txt", 0, nullptr},
        {"my nul.txt", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder's path stands in front, which shows that a device name is recognised in the
        // last part of a full path and not just on its own.
        const std::string full = folder.File(c.name);
        EXPECT_EQ(Files::NotAFile(full.c_str()), c.result);
        Files::FileRec rec;
        const bool opened =
            Files::Open(View(full), nullptr, "TEXT", Files::OpenWrite | Files::OpenCreate, rec);
        EXPECT_EQ(opened, c.result == 0);
        if (opened) {
            EXPECT_TRUE(Files::Close(rec));
        } else {
            EXPECT_EQ(Files::LastResult, c.result);
            char text[64] = "";
            FileUtil::FileErrorText(c.result, text);
            EXPECT_STREQ(text, c.text);
        }
        // A store must refuse the same names with the same codes as an open, already at Begin.
        FileReplacement::Replacement replacement;
        const std::int32_t begun = replacement.Begin(View(full));
        EXPECT_EQ(begun, c.result);
        if (begun == 0) {
            // Ends the store with a failure code; the tests below pass 0 where the new file is to
            // take the target's place.
            replacement.End(-1);
        }
    }
}

// What a store told of the leftovers it met.
struct LeftoverReport {
    std::string leftover;
    std::string target;
    std::int32_t count = 0;
};
// NoteLeftovers receives nothing but its three arguments, so it hands them to the tests through
// this variable. The tests clear it before Begin, because a store that meets no leftovers may not
// report at all.
LeftoverReport lastLeftovers;

// Copies both texts into strings, so they can be read after the call has returned. A second report
// would overwrite the first.
void NoteLeftovers(const char* leftover, const char* target, std::int32_t count) {
    lastLeftovers = {leftover, target, count};
}

// A store names in its temporary file the file it replaces, and tells of the temporary files of
// the same file that a store whose program no longer runs left behind; it removes none.
TEST_F(FilesOnDisk, AStoreTellsOfTheTemporaryFilesAnUnfinishedStoreOfItsFileLeft) {
    // The id of this test's own process, used to make a temporary file that belongs to a program
    // still running.
    const std::string running = std::to_string(Host::ProcessId());
    struct Case {
        const char* what;
        std::vector<std::string> present;
        std::int32_t count; // leftovers told (0: none)
    };
    // A temporary file is named by a tilde, the target's name, a point, the program's id, a
    // hyphen, a number and .tmp. The ids 99999999 and 99999998 stand for programs that no longer
    // run. Letter case is ignored, but the target's name must match as a whole:
    // ~Kestrin.txt.99999999-1.tmp belongs to Kestrin.txt and not to Kestrin. A name whose id is
    // not a number, or that lacks the hyphen and number, is not counted.
    const Case cases[] = {
        {"a killed store's", {"~Kestrin.99999999-1.tmp"}, 1},
        {"spelt in other letters", {"~kestrin.99999999-7.TMP"}, 1},
        {"several", {"~Kestrin.99999999-1.tmp", "~Kestrin.99999998-3.tmp"}, 2},
        {"a running program's", {"~Kestrin." + running + "-90.tmp"}, 0},
        {"another file's", {"~Kestrin.txt.99999999-1.tmp", "~Kestrin2.99999999-1.tmp"}, 0},
        {"not a store's", {"~Kestrin.99999999.tmp", "~Kestrin.x-1.tmp", "~Store99999999-1.tmp"}, 0},
    };
    const FileReplacement::LeftoverReporter before = FileReplacement::ReportLeftover;
    FileReplacement::ReportLeftover = NoteLeftovers;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that files from one case are not counted in the next.
        TestSupport::TempFolder place;
        for (const std::string& name : c.present) {
            ASSERT_TRUE(place.Write(name, "half of the new text"));
        }
        lastLeftovers = {};
        FileReplacement::Replacement replacement;
        ASSERT_EQ(replacement.Begin(View(place.File("Kestrin"))), 0);
        const std::string temporary(replacement.Name().chars);
        // With a start position of 0, rfind tries the beginning of the text and nothing later, so
        // a result of 0 means that the name starts with this prefix.
        EXPECT_EQ(temporary.rfind(place.File("~Kestrin." + running + "-"), 0), 0u) << temporary;
        EXPECT_EQ(replacement.End(0), 0);
        EXPECT_EQ(lastLeftovers.count, c.count);
        if (c.count > 0) {
            EXPECT_EQ(lastLeftovers.target, place.File("Kestrin"));
            // One report covers all the leftovers and names a single one of them. Which one is not
            // fixed, so any file of the case will do.
            const bool named =
                std::find_if(c.present.begin(), c.present.end(), [&](const std::string& name) {
                    return place.File(name) == lastLeftovers.leftover;
                }) != c.present.end();
            EXPECT_TRUE(named) << lastLeftovers.leftover;
        }
        for (const std::string& name : c.present) {
            EXPECT_EQ(place.Read(name), "half of the new text") << name;
        }
        // The target did not exist before, so a store with nothing to replace must create it.
        EXPECT_TRUE(place.Exists("Kestrin"));
    }
    // The reporter is shared by the process, so the one found at the start is put back for later
    // tests.
    FileReplacement::ReportLeftover = before;
}

// A target's name too long to fit the temporary file's path is cut, the same for every store of
// it, so its leftovers are still found and the path stays within what Windows takes.
TEST_F(FilesOnDisk, ALongNameIsCutInTheTemporaryFileAndItsLeftoversAreStillFound) {
    // Makes a target path of exactly 255 characters, so the tilde, id, number and .tmp of a
    // temporary name cannot be added in full.
    const std::string name(255 - folder.Path().size(), 'n');
    const std::string target = folder.File(name);
    const FileReplacement::LeftoverReporter before = FileReplacement::ReportLeftover;
    FileReplacement::ReportLeftover = NoteLeftovers;
    lastLeftovers = {};
    std::string killed;
    {
        FileReplacement::Replacement replacement;
        ASSERT_EQ(replacement.Begin(View(target)), 0);
        killed = replacement.Name().chars;
        // Windows traditionally takes paths of 260 characters including the terminator, which
        // leaves 259.
        EXPECT_LE(killed.size(), 259u);
        EXPECT_EQ(killed.rfind(folder.File("~nnnn"), 0), 0u) << killed;
        // As a killed store leaves it, though its own program still runs: renamed to a
        // program id that is gone.
        const std::string gone =
            killed.substr(0, killed.find_last_of('.', killed.size() - 5)) + ".99999999-1.tmp";
        // The search for the point begins five characters from the end and so skips the one in
        // .tmp; it finds the point before the program's id, and what follows is exchanged. The cut
        // form of the target's name is kept, which is what the second store must recognise.
        ASSERT_EQ(Host::MoveFileByName(killed.c_str(), gone.c_str()), 0);
        killed = gone;
    }
    FileReplacement::Replacement again;
    ASSERT_EQ(again.Begin(View(target)), 0);
    EXPECT_EQ(again.End(0), 0);
    EXPECT_EQ(lastLeftovers.count, 1);
    EXPECT_EQ(lastLeftovers.leftover, killed);
    // A store does not remove leftovers, so the test deletes this one itself, which also shows
    // that it was still there.
    EXPECT_EQ(Host::DeleteFileByName(killed.c_str()), 0);
    FileReplacement::ReportLeftover = before;
}

// A close the host refuses leaves the record open with its handle, so it can be retried.
TEST_F(FileOperations, FailedCloseKeepsTheRecordOpen) {
    Files::FileRec rec;
    rec.open = true;
    // A value that no open returned, so the host refuses to close it. The record says it is open,
    // so the error must be the host's and not NotOpen.
    rec.handle = 0x7ffffff0;
    EXPECT_FALSE(Files::Close(rec));
    EXPECT_LT(Files::LastResult, 0);
    EXPECT_NE(Files::LastResult, Files::NotOpen);
    EXPECT_TRUE(rec.open);
    EXPECT_EQ(rec.handle, 0x7ffffff0);
}

// The start-up directory's block files.

class BlockFiles : public FilesOnDisk {
  protected:
    void SetUp() override {
        FilesOnDisk::SetUp();
        // The start-up and current directories are two separate folders here, so a test can tell
        // in which of them a name was looked up.
        Host::SetDefaultDirectory(View(startup.Path()));
        Enter(folder.Path());
    }
    // Reads a block file into a buffer of `room` bytes; "<failed>" when the read fails.
    static std::string ReadBlock(const char* name, std::int32_t room = 64) {
        std::string bytes(static_cast<std::size_t>(room), '~');
        std::int32_t count = room;
        if (!Files::ReadFileBlock(FromCString(name), count, bytes.data())) {
            // On a failed read the count must come back as 0, so that a caller going by the count
            // alone uses no bytes.
            EXPECT_EQ(count, 0);
            return "<failed>";
        }
        // On return the count is the number of bytes read, which may be less than the room given;
        // the filler after them is dropped.
        bytes.resize(static_cast<std::size_t>(count));
        return bytes;
    }
    TestSupport::TempFolder startup;
};

TEST_F(BlockFiles, WrittenIntoTheStartupDirectory) {
    // The old file is longer than the new block, so any of its tail left behind would show in the
    // comparison.
    ASSERT_TRUE(startup.Write("block.bin", "an older and longer file"));
    // A zero byte and a line end show that the block is written byte for byte, neither ended at
    // the zero nor changed as text. The count of 5 leaves out the literal's own terminator.
    const char bytes[] = "a\0b\r\n";
    std::int32_t count = 5;
    EXPECT_TRUE(Files::WriteFileBlock("block.bin", count, bytes));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(Files::LastResult, 0);
    EXPECT_EQ(startup.Read("block.bin"), std::string(bytes, 5));
    EXPECT_FALSE(folder.Exists("block.bin"));
}

// The settings files were once emptied and then written in place: a write that failed or was
// cut short left a short or empty file.
TEST_F(BlockFiles, AFailedWriteLeavesTheOldFileWhole) {
    const std::string old = "the settings of the last run";
    const std::string bytes(200000, 's');
    {
        SCOPED_TRACE("a read-only file");
        ASSERT_TRUE(startup.Write("block.bin", old));
        const std::string path = startup.File("block.bin");
        namespace fs = std::filesystem;
        fs::permissions(path,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        // Makes sure the file really is read-only before the write; otherwise the refusal below
        // would not be tested.
        ASSERT_TRUE(Host::IsReadOnlyFile(path.c_str()));
        std::int32_t count = 3;
        EXPECT_FALSE(Files::WriteFileBlock("block.bin", count, "new"));
        EXPECT_EQ(Files::LastResult, -5); // access denied
        EXPECT_EQ(startup.Read("block.bin"), old);
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
        // One entry in the folder means that the failed store left no temporary file beside the
        // old one.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(startup.Path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
    TestSupport::SmallDisk disk(64);
    // Skipping ends the test here, after the read-only part has already been checked.
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no small disk for the full-disk write: " << disk.Why();
    }
    SCOPED_TRACE("a full disk");
    Host::SetDefaultDirectory(View(disk.Path()));
    ASSERT_TRUE(TestSupport::WriteFileContents(disk.File("block.bin"), old));
    std::int32_t count = static_cast<std::int32_t>(bytes.size());
    EXPECT_FALSE(Files::WriteFileBlock("block.bin", count, bytes.data()));
    EXPECT_EQ(Files::LastResult, Files::DiskFull);
    const std::string kept = TestSupport::ReadFileContents(disk.File("block.bin"));
    // Compared inside EXPECT_TRUE so that a failure prints a size and not contents of up to 200000
    // bytes.
    EXPECT_TRUE(kept == old) << "the file now has " << kept.size() << " bytes";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(disk.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

// A name is first tried as given, so a file in the current directory hides one of the same name in
// the start-up directory. The first reads succeed only through the second place, because the
// current directory has no such file yet.
TEST_F(BlockFiles, ReadAsGivenFirstThenFromTheStartupDirectory) {
    ASSERT_TRUE(startup.Write("settings", "from start-up"));
    EXPECT_EQ(ReadBlock("settings"), "from start-up");
    EXPECT_EQ(Files::LastResult, 0);
    // A file longer than the room given is no failure: the read stops after 4 bytes.
    EXPECT_EQ(ReadBlock("settings", 4), "from");

    ASSERT_TRUE(folder.Write("settings", "from current"));
    EXPECT_EQ(ReadBlock("settings"), "from current");
    EXPECT_EQ(ReadBlock(folder.File("settings").c_str()), "from current");

    EXPECT_EQ(ReadBlock("missing"), "<failed>");
    EXPECT_EQ(Files::LastResult, -2);
}

// An empty file gives a count of 0, just as a failed read does; the returned value is what tells
// the two apart.
TEST_F(BlockFiles, EmptyFileReadsNothing) {
    ASSERT_TRUE(startup.Write("empty", ""));
    EXPECT_EQ(ReadBlock("empty"), "");
    EXPECT_EQ(Files::LastResult, 0);
}

TEST_F(BlockFiles, DeletedFromTheStartupDirectory) {
    ASSERT_TRUE(startup.Write("old", "x"));
    ASSERT_TRUE(folder.Write("old", "y"));
    EXPECT_EQ(Files::DeleteStartupFile("old"), 0);
    EXPECT_EQ(Files::LastResult, 0);
    EXPECT_FALSE(startup.Exists("old"));
    EXPECT_TRUE(folder.Exists("old"));
    // Deleting looks in the start-up directory alone. The second call fails although the current
    // directory still has a file of that name, which a read would have found.
    EXPECT_EQ(Files::DeleteStartupFile("old"), -2);
    EXPECT_EQ(Files::LastResult, -2);
}

TEST_F(BlockFiles, Refusals) {
    const char bytes[] = "abc";
    std::int32_t count = 3;
    EXPECT_FALSE(Files::WriteFileBlock("nodir\\block.bin", count, bytes));
    EXPECT_EQ(Files::LastResult, -3);
    EXPECT_EQ(count, 0);

    // The refused write set the count to 0, so it has to be filled in again before each further
    // call.
    count = 3;
    EXPECT_FALSE(Files::WriteFileBlock("block.bin", count, nullptr));
    EXPECT_EQ(Files::LastResult, Files::UserError);
    // The missing buffer is noticed before anything is created, so no empty file remains.
    EXPECT_FALSE(startup.Exists("block.bin"));

    count = 3;
    // Together with the start-up directory's path this makes 261 characters, one more than is
    // accepted.
    const std::string tooLong(261 - startup.Path().size(), 'n');
    EXPECT_FALSE(Files::WriteFileBlock(View(tooLong), count, bytes));
    EXPECT_EQ(Files::LastResult, Files::BadName);
    char buffer[8];
    count = 8;
    EXPECT_FALSE(Files::ReadFileBlock(View(tooLong), count, buffer));
    EXPECT_EQ(Files::LastResult, Files::BadName);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(Files::DeleteStartupFile(View(tooLong)), Files::BadName);

    // The file has to exist here, so that the refusal is due to the missing buffer and not to a
    // missing file.
    ASSERT_TRUE(startup.Write("block.bin", "abc"));
    count = 3;
    EXPECT_FALSE(Files::ReadFileBlock("block.bin", count, nullptr));
    EXPECT_EQ(Files::LastResult, Files::UserError);
}

TEST_F(FilesOnDisk, FreeSpace) {
    // A negative value that no disk reports, so it shows whether the call stored a result.
    double bytes = -1.0;
    EXPECT_TRUE(FileUtil::FreeSpace(bytes, ""));
    EXPECT_GT(bytes, 0.0);

    TestSupport::TempFolder other;
    Enter(folder.Path());
    bytes = -1.0;
    EXPECT_TRUE(FileUtil::FreeSpace(bytes, View(other.Path())));
    EXPECT_GT(bytes, 0.0);
    EXPECT_EQ(FileUtil::FileResult(), 0);
    // Asking about another folder must leave both the file layer and the host where they were.
    EXPECT_EQ(std::string(Files::CurrentDirectory), folder.Path());
    EXPECT_EQ(HostCurrentDirectory(), folder.Path());

    bytes = -1.0;
    EXPECT_FALSE(FileUtil::FreeSpace(bytes, "missing"));
    EXPECT_EQ(FileUtil::FileResult(), -3);
    // When the folder is missing, the caller's number is left as it was.
    EXPECT_EQ(bytes, -1.0);
    EXPECT_EQ(std::string(Files::CurrentDirectory), folder.Path());
}

// The scan passes its callback just a name and a flag, so the entries are gathered in this
// variable and cleared before each scan.
std::vector<std::pair<std::string, bool>> scanned;

void Collect(ConstCharArray name, bool isDirectory) {
    // The name arrives in an array of 260 characters whatever its length, so the text is measured
    // with Strings::Length and not taken from high.
    EXPECT_EQ(name.high, 259);
    scanned.emplace_back(std::string(name.chars, static_cast<std::size_t>(Strings::Length(name))),
                         isDirectory);
}

TEST_F(FilesOnDisk, ScanDirectoryListsTheCurrentDirectory) {
    ASSERT_TRUE(folder.Write("a.txt", "a"));
    ASSERT_TRUE(folder.Write("b.dat", ""));
    ASSERT_TRUE(FileUtil::MakeDirectory(View(folder.File("sub"))));
    Enter(folder.Path());
    const std::vector<std::pair<std::string, bool>> expected = {
        {".", true}, {"..", true}, {"a.txt", false}, {"b.dat", false}, {"sub", true}};
    // Both functions have the same signature, so one loop holds them to the same list, which
    // includes the entries for the folder itself and its parent.
    for (void (*scan)(Files::EntryProc) : {Files::ScanDirectory, FileUtil::ScanDirectory}) {
        scanned.clear();
        scan(Collect);
        // The order in which a directory lists its entries depends on the file system, so the
        // entries are sorted before they are compared.
        std::sort(scanned.begin(), scanned.end());
        EXPECT_EQ(scanned, expected);
        EXPECT_EQ(Files::LastResult, 0);
    }
}

} // namespace
