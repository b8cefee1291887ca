// The settings file and the key-macro file: real files in a start-up folder, written, read
// back and applied field by field at their offsets; damaged files; start-up's two readings.
#include "toolkit/Settings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/HostEntry.h"
#include "host/HostFiles.h"
#include "host/HostPorts.h"
#include "host/HostText.h"
#include "host/HostWindows.h"
#include "host/RuntimeSupport.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "runtime/Files.h"
#include "runtime/NumberScan.h"
#include "runtime/Strings.h"
#include "shell/EditBuffers.h"
#include "shell/KeypadCommands.h"
#include "shell/ShellGlobals.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestSupport.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"

namespace {

using Settings::PrefRecord;

ConstCharArray View(const std::string& s) {
    return ConstCharArray(s.c_str(), static_cast<std::int32_t>(s.size()));
}

// Little-endian bytes, built here independently of the code under test.
std::string LE(std::uint64_t value, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i) {
        s += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return s;
}
std::string LE16(std::uint16_t v) {
    return LE(v, 2);
}
std::string LE32(std::uint32_t v) {
    return LE(v, 4);
}
// The bit pattern is stored, not a rounded number, so the comparison is exact: 0.25 is
// 0x3FD0000000000000 and ends in the bytes D0 3F.
std::string LEDouble(double v) {
    return LE(std::bit_cast<std::uint64_t>(v), 8);
}
// The string is built with a length of one so that Byte(0) still holds one character; made from a
// C string, a zero byte would give an empty string and the case would compare or replace nothing.
std::string Byte(std::uint8_t v) {
    return std::string(1, static_cast<char>(v));
}

// The buffer starts out all zero and the reader is told of 299 of its 300 bytes, so the last one
// stays NUL. The reader's result is ignored: if it writes nothing, the directory comes back as an
// empty string.
std::string Directory(std::int32_t (*read)(char*, std::int32_t)) {
    char dir[300] = "";
    read(dir, 299);
    return dir;
}
// Has the signature that Directory takes, so the process's current directory is read in the same
// way as the start-up directory.
std::int32_t ReadHostCurrent(char* dir, std::int32_t size) {
    return Host::GetCurrentDir(dir, size);
}

// The live variables that applying settings sets, as a test found them.
struct LiveState {
    // These initialisers run when the object is constructed. As a member of the fixture it
    // therefore holds the values from before SetUp applies the defaults.
    std::int32_t endOfLine = Files::EndOfLine;
    std::int32_t tabWidth = KeypadCommands::TabWidth;
    bool tabFixed = KeypadCommands::TabFixed;
    std::int32_t lineMargin = EditBuffers::Editor.lineMargin;
    std::int32_t caretShape = ANSITerm::CaretShape;
    bool outputCheck = Buffer::OutputCheck;
    bool inputCheck = Buffer::InputCheck;
    char micro = NumberScan::GetMicroChar();
    // Changes nothing in the saved copy, so it can run repeatedly: the looping tests call it
    // before a load to wipe out what the case before had applied, and TearDown calls it once more
    // at the end.
    void Restore() const {
        Files::EndOfLine = endOfLine;
        KeypadCommands::TabWidth = tabWidth;
        KeypadCommands::TabFixed = tabFixed;
        EditBuffers::Editor.lineMargin = lineMargin;
        ANSITerm::CaretShape = caretShape;
        Buffer::OutputCheck = outputCheck;
        Buffer::InputCheck = inputCheck;
        NumberScan::SetMicroChar(micro);
    }
};

// A start-up folder and another current folder (the one a file "as given" is read from);
// the application "TestApp" using files, the defaults in place.
class SettingsFiles : public testing::Test {
  protected:
    // Everything that is about to change is saved first, after Init, and only then replaced. If
    // the change of directory fails, the test body is skipped but TearDown still runs, and by then
    // each saved value it puts back has been filled in.
    void SetUp() override {
        Settings::Init();
        savedPrefs = Settings::Prefs;
        savedKeys = Settings::MacroKeys;
        savedHost = Directory(ReadHostCurrent);
        savedStartup = Directory(Host::GetDefaultDirectory);
        Strings::Assign(savedName, Application::AppName);
        savedUseFiles = Application::UseFiles;
        savedMainWindow = Application::MainWindow;
        savedRead = Application::SettingsRead;
        Host::SetDefaultDirectory(View(startup.Path()));
        ASSERT_EQ(Host::ChangeCurrentDir(current.Path().c_str()), 0);
        Strings::Assign(Application::AppName, "TestApp");
        Application::UseFiles = true;
        // With no main window, SaveSettings writes the rectangle, font and size held in the
        // record, which lets the plain tests expect fixed numbers. MainWindowSettings puts a real
        // window here.
        Application::MainWindow = nullptr;
        // Both calls are needed: the reset fills the record, and applying it brings the live
        // variables into line. SaveSettings gathers some fields from those variables, so a value
        // left by an earlier test would otherwise end up in DefaultFile.
        Settings::ResetSettings();
        Settings::ApplySettings(Settings::Prefs, false);
    }
    // The current directory is moved away first, because Windows does not remove a folder that is
    // a process's current directory, and the temporary folders are destroyed right after this. The
    // reader procedure and the defaults hook go back to fixed values instead of saved ones.
    void TearDown() override {
        Host::ChangeCurrentDir(savedHost.c_str());
        Host::SetDefaultDirectory(View(savedStartup));
        Strings::Assign(Application::AppName, savedName);
        Application::UseFiles = savedUseFiles;
        Application::MainWindow = savedMainWindow;
        Application::SettingsRead = savedRead;
        Settings::ReadSettingsProc = Settings::ReadSettingsFile;
        Settings::Prefs = savedPrefs;
        Settings::MacroKeys = savedKeys;
        TestApp::SettingsDefaultsHook = nullptr;
        live.Restore();
    }

    // The settings file the defaults give, as SaveSettings writes it.
    std::string DefaultFile() {
        // Uses EXPECT because the fatal ASSERT forms work only in functions returning void. The
        // result is the defaults only while `Prefs` and the live variables still hold them, so
        // tests call this before they change either.
        EXPECT_TRUE(Settings::SaveSettings());
        std::string bytes = startup.Read("TestApp.Settings");
        EXPECT_EQ(bytes.size(), 11848u);
        return bytes;
    }
    // The defaults as a settings image, for comparing whole records.
    static std::string Image(const PrefRecord& record) {
        // Two records are compared through their stored form, so any padding between members
        // cannot make equal records differ. The length is given explicitly because the image is
        // full of zero bytes.
        std::uint8_t image[Settings::SettingsSize];
        Settings::WriteSettingsImage(record, image);
        return std::string(reinterpret_cast<const char*>(image), sizeof image);
    }
    // Fills a record of its own, so the expected image does not depend on what `Prefs` holds at
    // that moment.
    static std::string DefaultImage() {
        PrefRecord record;
        Settings::DefaultSettings(record);
        return Image(record);
    }

    LiveState live;
    // Two separate folders, so that a test can tell which of them a file was read from or written
    // to. SaveSettings writes to the first; the second stays empty unless a test puts a file
    // there.
    TestSupport::TempFolder startup;
    TestSupport::TempFolder current;
    PrefRecord savedPrefs{};
    Settings::MacroKeyFile savedKeys{};
    std::string savedHost;
    std::string savedStartup;
    char savedName[40] = "";
    bool savedUseFiles = false;
    Host::WindowRecord* savedMainWindow = nullptr;
    bool savedRead = false;
};

// --- Field by field -----------------------------------------------------------------------------

// One field: its offset in the file, the bytes stored for a value other than the default, how
// the record holds the value, and the live variable it reaches when applied (if any).
struct FieldCase {
    const char* name;
    std::int32_t offset;
    // Its length is also the width of the field: the tests compare or replace exactly this many
    // bytes at the offset.
    std::string bytes;
    std::function<void(PrefRecord&)> set;
    std::function<bool(const PrefRecord&)> holds;
    // Empty when no live variable is checked. Calling an empty std::function throws, so it has to
    // be tested before it is called.
    std::function<bool()> applied;
};

// Expands to two initialisers separated by a comma, which fill `set` and `holds` in that order.
// The member may be a path such as otherBounds[1].size, and the one value is both stored and
// expected.
#define FIELD(member, value)                                                                       \
    [](PrefRecord& r) { r.member = value; }, [](const PrefRecord& r) { return r.member == value; }

// Several values have bytes that all differ, such as 0x01020304, so a wrong byte order or a
// shifted offset shows; the negative ones check that the sign survives.
std::vector<FieldCase> FieldCases() {
    // Arrays are checked near their ends to pin down their extent. The compiler area starts at
    // 0x244, so its element 10239 lies at 0x2A43; the reserved area starts at 0x2A44, so its
    // element 1027 lies at 0x2E47, which is 11847, the last byte of the file. A bounds record
    // takes 20 bytes, which puts the third one's size at 0x8C + 20 + 18 = 0xB2.
    return {
        {"main left", 0x00C, LE32(0xFFFFFFF9), FIELD(mainLeft, -7), nullptr},
        {"main top", 0x010, LE32(61), FIELD(mainTop, 61), nullptr},
        {"main right", 0x014, LE32(777), FIELD(mainRight, 777), nullptr},
        {"main bottom", 0x018, LE32(0x01020304), FIELD(mainBottom, 0x01020304), nullptr},
        {"margin top", 0x020, LEDouble(0.25), FIELD(pageMarginTop, 0.25), nullptr},
        {"margin bottom", 0x028, LEDouble(0.5), FIELD(pageMarginBottom, 0.5), nullptr},
        {"margin left", 0x030, LEDouble(0.2), FIELD(pageMarginLeft, 0.2), nullptr},
        {"margin right", 0x038, LEDouble(-1.5), FIELD(pageMarginRight, -1.5), nullptr},
        {"print size", 0x040, LE32(9), FIELD(printTextSize, 9), nullptr},
        {"print font", 0x044, LE32(0x11223344), FIELD(printFont, 0x11223344), nullptr},
        {"line margin", 0x048, LE32(5), FIELD(editorLineMargin, 5),
         [] { return EditBuffers::Editor.lineMargin == 5; }},
        {"text font", 0x04C, LE32(300), FIELD(textFont, 300), nullptr},
        {"text size", 0x050, LE32(14), FIELD(textSize, 14), nullptr},
        {"TAB width", 0x054, LE32(8), FIELD(tabWidth, 8),
         [] { return KeypadCommands::TabWidth == 8; }},
        {"word 1", 0x058, LE32(0xDEADBEEF), FIELD(appWords[0], 0xDEADBEEFu), nullptr},
        {"word 4", 0x064, LE32(77), FIELD(appWords[3], 77u), nullptr},
        {"micro", 0x068, "q", FIELD(microChar, 'q'),
         [] { return NumberScan::GetMicroChar() == 'q'; }},
        {"caret", 0x069, Byte(1), FIELD(caretShape, 1), [] { return ANSITerm::CaretShape == 1; }},
        {"wrapping", 0x06A, Byte(0), FIELD(textWrapping, 0), nullptr},
        {"whole file", 0x06B, Byte(0), FIELD(wholeFileMode, 0), nullptr},
        {"spare flag", 0x06C, Byte(0), FIELD(spareFlag, 0), nullptr},
        {"end of line", 0x06D, Byte(0), FIELD(endOfLine, 0), [] { return Files::EndOfLine == 0; }},
        {"TAB mode", 0x06E, Byte(1), FIELD(tabMode, 1), [] { return KeypadCommands::TabFixed; }},
        {"module sources", 0x06F, Byte(1), FIELD(moduleSources, 1), nullptr},
        {"line wrap", 0x070, Byte(1), FIELD(lineWrapMode, 1), nullptr},
        {"multiple windows", 0x072, Byte(0), FIELD(multipleWindows, 0), nullptr},
        {"keypad layout", 0x073, Byte(0), FIELD(keypadLayout, 0), nullptr},
        {"output check", 0x074, Byte(0), FIELD(outputCheck, 0),
         [] { return !Buffer::OutputCheck; }},
        {"input check", 0x075, Byte(0), FIELD(inputCheck, 0), [] { return !Buffer::InputCheck; }},
        {"List left", 0x078, LE32(101), FIELD(listBounds.left, 101), nullptr},
        {"List bottom", 0x084, LE32(0xFFFFFFFE), FIELD(listBounds.bottom, -2), nullptr},
        {"List font", 0x088, LE16(0x1234), FIELD(listBounds.font, 0x1234), nullptr},
        {"List size", 0x08A, LE16(11), FIELD(listBounds.size, 11), nullptr},
        {"second bounds", 0x08C, LE32(5), FIELD(otherBounds[0].left, 5), nullptr},
        {"third bounds size", 0x0B2, LE16(40), FIELD(otherBounds[1].size, 40), nullptr},
        {"compiler first", 0x244, Byte(0xAB), FIELD(compilerSettings[0], 0xAB), nullptr},
        {"compiler last", 0x2A43, Byte(0xCD), FIELD(compilerSettings[10239], 0xCD), nullptr},
        {"last byte", 0x2E47, Byte(0x5A), FIELD(reserved2A44[1027], 0x5A), nullptr},
    };
}

#undef FIELD

TEST_F(SettingsFiles, WritesTheHeaderAndTheDefaults) {
    const std::string file = DefaultFile();
    // The number of the font is asked of the host, so the expected bytes do not assume a
    // particular numbering.
    std::int32_t courier = 0;
    Host::FontNumberOf("Courier New", courier);
    // The literal needs its explicit length of 8: without it the string would end at the first NUL
    // and hold just the four letters. Magic and version together make the 12-byte header.
    EXPECT_EQ(file.substr(0, 12), std::string("PREF\0\0\0\0", 8) + LE32(855));
    EXPECT_EQ(file.substr(0x0C, 16), LE32(20) + LE32(46) + LE32(536) + LE32(472));
    EXPECT_EQ(file.substr(0x20, 32),
              LEDouble(0.05) + LEDouble(0.05) + LEDouble(0.125) + LEDouble(0.05));
    // Six numbers in a row from 0x40: print size, print font, line margin, text font, text size
    // and TAB width.
    EXPECT_EQ(file.substr(0x40, 24),
              LE32(12) + LE32(courier) + LE32(3) + LE32(courier) + LE32(10) + LE32(3));
    EXPECT_EQ(file.substr(0x58, 16), LE32(1500) + LE32(400) + LE32(400) + LE32(256));
    // The micro character comes from the number scanner, where the save also finds it. The 13
    // single bytes after it run from the caret shape at 0x69 to the input check at 0x75.
    EXPECT_EQ(file.substr(0x68, 14), std::string(1, NumberScan::GetMicroChar()) +
                                         std::string("\2\1\1\1\1\0\0\0\0\1\1\1\1", 13));
    const std::string list = LE32(20) + LE32(46) + LE32(536) + LE32(472) +
                             LE16(static_cast<std::uint16_t>(courier)) + LE16(10);
    // Three equal bounds records of 20 bytes run from 0x78 up to 0xB4. The next check expects
    // zeros from there to the end, which covers the compiler area and the reserved bytes.
    EXPECT_EQ(file.substr(0x78, 60), list + list + list);
    EXPECT_EQ(file.substr(0xB4), std::string(11848 - 0xB4, '\0'));
}

TEST_F(SettingsFiles, EachFieldIsWrittenAtItsOffset) {
    for (const FieldCase& c : FieldCases()) {
        SCOPED_TRACE(c.name);
        // A fresh record for each case keeps the value of the case before from being carried
        // along.
        PrefRecord record;
        Settings::DefaultSettings(record);
        c.set(record);
        // Applied first, so that the fields SaveSettings gathers from live variables hold it.
        Settings::ApplySettings(record, false);
        // SaveSettings takes no record, so a field without a live variable can reach the file only
        // because ApplySettings has also kept the record it was given.
        ASSERT_TRUE(Settings::SaveSettings());
        const std::string file = startup.Read("TestApp.Settings");
        ASSERT_EQ(file.size(), 11848u);
        EXPECT_EQ(file.substr(static_cast<std::size_t>(c.offset), c.bytes.size()), c.bytes);
    }
}

TEST_F(SettingsFiles, EachFieldIsReadFromItsOffsetAndApplied) {
    const std::string defaults = DefaultFile();
    for (const FieldCase& c : FieldCases()) {
        SCOPED_TRACE(c.name);
        // Each case patches its own copy of the default file, so exactly one field differs from
        // the defaults when the file is loaded.
        std::string file = defaults;
        file.replace(static_cast<std::size_t>(c.offset), c.bytes.size(), c.bytes);
        ASSERT_TRUE(startup.Write("TestApp.Settings", file));
        // Undoes what the previous load applied, so that the checks below see the work of this
        // load.
        live.Restore();
        EXPECT_TRUE(Settings::LoadSettings(Settings::Prefs, false));
        EXPECT_TRUE(c.holds(Settings::Prefs));
        if (c.applied) {
            EXPECT_TRUE(c.applied());
        }
    }
}

// The defaults go in order: the framework's, the application's over them, the compiler's area
// cleared last; the application's go into the record being filled, `Prefs` stays.
TEST_F(SettingsFiles, ApplicationDefaultsComeBetweenTheFrameworksAndTheCompilerArea) {
    // The hook writes to `Prefs`, yet its effect is expected in the record being filled. Doubling
    // shows the order: the framework's 3 becomes 6, whereas a hook working on the old `Prefs`
    // would give 100, and one running before the framework's defaults would leave 3.
    TestApp::SettingsDefaultsHook = [] {
        Settings::Prefs.tabWidth *= 2;
        Settings::Prefs.keypadLayout = 0;
        Settings::Prefs.compilerSettings[7] = 1;
    };
    Settings::Prefs.tabWidth = 50;
    PrefRecord record;
    Settings::DefaultSettings(record);
    EXPECT_EQ(record.tabWidth, 6);
    EXPECT_EQ(record.keypadLayout, 0);
    EXPECT_EQ(record.compilerSettings[7], 0);
    EXPECT_EQ(Settings::Prefs.tabWidth, 50);

    // Here the record being filled is `Prefs` itself. Putting the old `Prefs` back after the hook
    // must not undo the result, which would bring back the 50.
    Settings::DefaultSettings(Settings::Prefs);
    EXPECT_EQ(Settings::Prefs.tabWidth, 6);
    EXPECT_EQ(Settings::Prefs.compilerSettings[7], 0);
}

// --- Damaged settings files ---------------------------------------------------------------------

struct DamageCase {
    const char* name;
    std::function<void(std::string&)> damage;
    // The result expected of the load: true when the file is taken, even if only part of it is
    // there. The key-macro tests use the same type, where it says whether the macros come from the
    // file or are reset.
    bool accepted;
};

TEST_F(SettingsFiles, DamagedFilesGiveTheDefaults) {
    const std::string good = DefaultFile();
    // The limit for acceptance is the 12-byte header: 11 bytes are refused and 12 are taken. Past
    // the header, a short file supplies the fields it reaches and the bytes beyond the full size
    // are ignored. A file of the right size with a wrong header is still refused.
    const DamageCase cases[] = {
        {"version 854", [](std::string& f) { f.replace(8, 4, LE32(854)); }, false},
        {"version 856", [](std::string& f) { f.replace(8, 4, LE32(856)); }, false},
        {"magic PREG", [](std::string& f) { f[3] = 'G'; }, false},
        {"magic with a byte after PREF", [](std::string& f) { f[5] = 'x'; }, false},
        {"empty", [](std::string& f) { f.clear(); }, false},
        {"the magic alone", [](std::string& f) { f.resize(8); }, false},
        {"one byte short of the header", [](std::string& f) { f.resize(11); }, false},
        {"a foreign file", [](std::string& f) { f = std::string(11848, 'x'); }, false},
        {"the header alone", [](std::string& f) { f.resize(12); }, true},
        {"one byte short", [](std::string& f) { f.resize(11847); }, true},
        {"longer", [](std::string& f) { f += std::string(500, 'x'); }, true},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = good;
        // A TAB width the defaults do not have, wherever the file still reaches it.
        file.replace(0x54, 4, LE32(8));
        // The damage comes after the TAB width is patched, because replacing at 0x54 in a string
        // already cut shorter than that would throw.
        c.damage(file);
        ASSERT_TRUE(startup.Write("TestApp.Settings", file));
        live.Restore();
        // 99 is neither the 8 in the file nor the default 3, so a load that applied nothing would
        // be noticed, including one that refused the file.
        KeypadCommands::TabWidth = 99;
        EXPECT_EQ(Settings::LoadSettings(Settings::Prefs, false), c.accepted);
        // The TAB width occupies 0x54 to 0x57, so the file must have at least 0x58 bytes to supply
        // it. The file of 11847 bytes does and gives 8; the header alone is accepted but gives 3.
        const bool reachesTab = c.accepted && file.size() >= 0x58;
        EXPECT_EQ(Settings::Prefs.tabWidth, reachesTab ? 8 : 3);
        EXPECT_EQ(KeypadCommands::TabWidth, reachesTab ? 8 : 3);
        // Also covers the accepted file that is only a header: the record must then equal the
        // defaults in full, so the defaults have to be in place before the file is laid over them.
        if (!reachesTab) {
            EXPECT_EQ(Image(Settings::Prefs), DefaultImage());
        }
    }
}

TEST_F(SettingsFiles, MissingFileGivesTheDefaults) {
    // A value that is not the default, so the comparison shows that the failed load really
    // refilled the record.
    Settings::Prefs.tabWidth = 8;
    EXPECT_FALSE(Settings::LoadSettings(Settings::Prefs, false));
    EXPECT_EQ(Image(Settings::Prefs), DefaultImage());
}

// A short file lies over what the record held; the reader alone leaves a refused record as it
// was.
TEST_F(SettingsFiles, ReaderChecksTheRecordItRead) {
    PrefRecord record;
    Settings::DefaultSettings(record);
    record.textSize = 33;
    // Cut at 0x50, the file ends right after the text font at 0x4C and right before the text size.
    // The font therefore comes from the file as 444, while the size keeps the 33 set in the
    // record.
    std::string file = DefaultFile().substr(0, 0x50);
    file.replace(0x4C, 4, LE32(444));
    ASSERT_TRUE(startup.Write("TestApp.Settings", file));
    Settings::Prefs.version = 854; // only the record read counts
    EXPECT_TRUE(Settings::ReadSettingsFile(record));
    EXPECT_EQ(record.textFont, 444);
    EXPECT_EQ(record.textSize, 33);

    // This time the file still says 444 but carries version 854. The record must keep both its
    // font of 1 and its version of 855, so the reader may not write into the record before the
    // header has passed.
    record.textFont = 1;
    file.replace(8, 4, LE32(854));
    ASSERT_TRUE(startup.Write("TestApp.Settings", file));
    // `Prefs` is given the valid version again, so the refusal can come only from the version in
    // the file.
    Settings::Prefs.version = 855;
    EXPECT_FALSE(Settings::ReadSettingsFile(record));
    EXPECT_EQ(record.textFont, 1);
    EXPECT_EQ(record.version, 855u);
}

// The first load finds the file only in the start-up folder and gets 4. The second has both files
// to choose from, with 4 in the start-up folder and 5 in the current one, and must get 5.
TEST_F(SettingsFiles, TheFileInTheCurrentDirectoryWins) {
    std::string file = DefaultFile();
    file.replace(0x54, 4, LE32(4));
    ASSERT_TRUE(startup.Write("TestApp.Settings", file));
    EXPECT_TRUE(Settings::LoadSettings(Settings::Prefs, false));
    EXPECT_EQ(Settings::Prefs.tabWidth, 4);
    file.replace(0x54, 4, LE32(5));
    ASSERT_TRUE(current.Write("TestApp.Settings", file));
    EXPECT_TRUE(Settings::LoadSettings(Settings::Prefs, false));
    EXPECT_EQ(Settings::Prefs.tabWidth, 5);
}

// Values a file may hold that the editor cannot work with (a TAB width of 0 divides by zero).
TEST_F(SettingsFiles, WidthsAndTheEndOfLineAreKeptInRange) {
    struct Case {
        std::int32_t tabWidth, lineMargin;
        std::uint8_t endOfLine;
        std::int32_t wantTab, wantMargin;
        std::uint8_t wantEnd;
        std::int32_t wantLive;
    };
    // The three fields are corrected differently. A TAB width below 1 becomes the default 3, while
    // 1 and 12 are kept. A line margin is clamped to the nearer bound, so 0 and -2 become 1 and
    // INT32_MAX becomes MaxLineMargin. An end-of-line byte above 2 becomes 1, as 3 and 255 do.
    const Case cases[] = {
        {0, 0, 0, 3, 1, 0, 0},
        {-5, -2, 1, 3, 1, 1, 1},
        {1, 1, 2, 1, 1, 2, 2},
        {INT32_MIN, INT32_MIN, 3, 3, 1, 1, 1},
        {12, 40, 255, 12, 40, 1, 1},
        // A margin once had no upper bound.
        {3, Settings::MaxLineMargin, 1, 3, Settings::MaxLineMargin, 1, 1},
        {3, Settings::MaxLineMargin + 1, 1, 3, Settings::MaxLineMargin, 1, 1},
        {3, INT32_MAX, 1, 3, Settings::MaxLineMargin, 1, 1},
    };
    const std::string good = DefaultFile();
    for (const Case& c : cases) {
        SCOPED_TRACE("TAB " + std::to_string(c.tabWidth) + " margin " +
                     std::to_string(c.lineMargin) + " end " + std::to_string(c.endOfLine));
        std::string file = good;
        // The cast to unsigned keeps the bits, so -5 is stored as 0xFFFFFFFB and has to be read
        // back as a signed number to be caught as too small.
        file.replace(0x48, 4, LE32(static_cast<std::uint32_t>(c.lineMargin)));
        file.replace(0x54, 4, LE32(static_cast<std::uint32_t>(c.tabWidth)));
        file[0x6D] = static_cast<char>(c.endOfLine);
        ASSERT_TRUE(startup.Write("TestApp.Settings", file));
        EXPECT_TRUE(Settings::LoadSettings(Settings::Prefs, false));
        // The record and the live variable are checked in pairs, because the corrected value has
        // to be in both: otherwise the next save and the running editor would disagree.
        EXPECT_EQ(Settings::Prefs.tabWidth, c.wantTab);
        EXPECT_EQ(KeypadCommands::TabWidth, c.wantTab);
        EXPECT_EQ(Settings::Prefs.editorLineMargin, c.wantMargin);
        EXPECT_EQ(EditBuffers::Editor.lineMargin, c.wantMargin);
        EXPECT_EQ(Settings::Prefs.endOfLine, c.wantEnd);
        EXPECT_EQ(Files::EndOfLine, c.wantLive);
    }
}

// The byte keeps 0 for CR and 1 for CR LF; LF is stored as 2. Any other setting of the file
// layer writes CR, and is stored so.
TEST_F(SettingsFiles, EndOfLineByteFollowsTheFileLayer) {
    struct Case {
        std::int32_t fileLayer;
        std::uint8_t stored;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileLayer);
        // Only the live variable is set, not the record, so the stored byte shows that
        // SaveSettings takes this field from the file layer.
        Files::EndOfLine = c.fileLayer;
        ASSERT_TRUE(Settings::SaveSettings());
        EXPECT_EQ(startup.Read("TestApp.Settings")[0x6D], static_cast<char>(c.stored));
        // 5 is not a value that any case expects back, so the load itself must set the variable.
        // The 7 was stored as 0 and therefore returns as 0.
        Files::EndOfLine = 5;
        EXPECT_TRUE(Settings::LoadSettings(Settings::Prefs, false));
        EXPECT_EQ(Files::EndOfLine, c.fileLayer == 7 ? 0 : c.fileLayer);
    }
}

TEST_F(SettingsFiles, WithoutFilesNothingIsTouched) {
    std::string file = DefaultFile();
    file.replace(0x54, 4, LE32(8));
    ASSERT_TRUE(startup.Write("TestApp.Settings", file));
    // A key-macro file has a 12-byte header and nine macros of 1572 bytes, 12 + 9 * 1572 = 14160
    // in all. Each macro begins with its count, which may not be 0, so all nine are filled in to
    // make the file acceptable.
    std::string keys(14160, '\0');
    keys.replace(0, 12, std::string("MACR\0\0\0\0", 8) + LE32(500));
    for (int i = 0; i < 9; ++i) {
        keys.replace(0x0C + 1572 * i, 4, LE32(3));
    }
    ASSERT_TRUE(startup.Write("TestApp.mac", keys));

    // Switched off only now, because DefaultFile above still had to save. Both files on disk are
    // valid and differ from what is in memory, so reading either one would show.
    Application::UseFiles = false;
    Settings::Prefs.tabWidth = 40;
    Settings::MacroKeys.macros[2].count = 9;
    // The settings still fall back to the defaults and are applied: 40 is replaced by 3, not by
    // the 8 in the file. The macros are left alone, so the count stays 9 and becomes neither the
    // file's 3 nor the default 1.
    EXPECT_FALSE(Settings::LoadStartupFiles());
    EXPECT_FALSE(Application::SettingsRead);
    EXPECT_EQ(Image(Settings::Prefs), DefaultImage());
    EXPECT_EQ(KeypadCommands::TabWidth, 3);
    EXPECT_EQ(Settings::MacroKeys.macros[2].count, 9u);

    // Text that no save would produce, so a write would be noticed even if it wrote the same
    // settings again.
    ASSERT_TRUE(startup.Write("TestApp.Settings", "untouched"));
    EXPECT_FALSE(Settings::SaveSettings());
    EXPECT_FALSE(Settings::SaveMacroKeys());
    EXPECT_EQ(startup.Read("TestApp.Settings"), "untouched");
    EXPECT_EQ(startup.Read("TestApp.mac"), keys);
    EXPECT_FALSE(current.Exists("TestApp.Settings"));
}

// --- The main window ----------------------------------------------------------------------------

// A host window standing for the main window while a test runs.
class MainWindowSettings : public SettingsFiles {
  protected:
    // The base set-up goes first, because it saves the previous main window and then clears the
    // variable; a window assigned before that would be lost.
    void SetUp() override {
        SettingsFiles::SetUp();
        LengthPrefixedString title;
        Host::CToLengthPrefixed(title, "Settings main");
        window = Host::NewDocWindow(nullptr, {40, 60, 340, 260}, title, true, 8, Host::InFront,
                                    false, 0);
        ASSERT_NE(window, nullptr);
        Application::MainWindow = window;
    }
    // The current port is cleared before the window is disposed of, so that it does not go on
    // naming a window that is gone. The window can be null here, since TearDown also runs after a
    // failed set-up. The base comes last and puts the old main window back.
    void TearDown() override {
        Host::SetPort(nullptr);
        if (window != nullptr) {
            Host::DisposeWindow(window);
        }
        SettingsFiles::TearDown();
    }
    // The 16 bytes after the header: left, top, right and bottom, four bytes each.
    std::string StoredRect() { return startup.Read("TestApp.Settings").substr(0x0C, 16); }
    Host::WindowRecord* window = nullptr;
};

// The rectangle written is the window's as it is now, not the one read at start-up.
TEST_F(MainWindowSettings, SaveWritesTheLiveWindowRectangle) {
    // The record still has the default left edge of 20 while the window stands at 40, so the two
    // sources can be told apart in the file.
    EXPECT_EQ(Settings::Prefs.mainLeft, 20);
    ASSERT_TRUE(Settings::SaveSettings());
    EXPECT_EQ(StoredRect(), LE32(40) + LE32(60) + LE32(340) + LE32(260));

    // Resized to 250 by 180 and moved to (70, 90), the window ends at 70 + 250 = 320 and 90 + 180
    // = 270.
    Host::SizeWindowClient(window, 250, 180, false);
    Host::MoveWindowTo(window, 70, 90, false);
    Host::PortRecord* other = nullptr;
    Host::SetPort(other);
    ASSERT_TRUE(Settings::SaveSettings());
    EXPECT_EQ(StoredRect(), LE32(70) + LE32(90) + LE32(320) + LE32(270));
    EXPECT_EQ(Settings::Prefs.mainRight, 320);
    // Starts out as the window, so the comparison holds only if GetPort reports the null port that
    // was set before the save: saving must leave the current port as it found it.
    Host::PortRecord* now = window;
    Host::GetPort(now);
    EXPECT_EQ(now, other);
}

// The main window's font and size are saved with its rectangle: a window of size 12 opens
// again at 12, not at the record's default 10.
TEST_F(MainWindowSettings, SaveWritesTheLiveWindowFontAndSize) {
    // Font and size are set on the current port, so the window has to be current for these calls.
    // The port is cleared again before saving, which shows that SaveSettings finds the window
    // through MainWindow.
    Host::SetPort(window);
    Host::SetTextFont(Settings::Prefs.printFont);
    Host::SetTextSize(12);
    Host::SetPort(nullptr);
    ASSERT_EQ(Settings::Prefs.textSize, 10);
    ASSERT_TRUE(Settings::SaveSettings());
    const std::string file = startup.Read("TestApp.Settings");
    EXPECT_EQ(file.substr(0x4C, 4), LE32(static_cast<std::uint32_t>(Settings::Prefs.printFont)));
    EXPECT_EQ(file.substr(0x50, 4), LE32(12));
    EXPECT_EQ(Settings::Prefs.textSize, 12);
}

TEST_F(MainWindowSettings, MainRectAndFontApplyOnlyWhileTheMainWindowIsCurrent) {
    Host::SetPort(nullptr);
    // No port is current here, so the call must leave the window where it is; the same call below
    // moves it once the window is current.
    Settings::ApplyMainRect(100, 110, 300, 250);
    ASSERT_TRUE(Settings::SaveSettings());
    EXPECT_EQ(StoredRect(), LE32(40) + LE32(60) + LE32(340) + LE32(260));

    Host::SetPort(window);
    Settings::ApplyMainRect(100, 110, 300, 250);
    ASSERT_TRUE(Settings::SaveSettings());
    EXPECT_EQ(StoredRect(), LE32(100) + LE32(110) + LE32(300) + LE32(250));

    // Three calls separate the two conditions for the text size. With the flag true but another
    // port current, the size stays 9; with the window current but the flag false, it stays 9; only
    // with both does it become 17.
    PrefRecord record = Settings::Prefs;
    record.textSize = 17;
    Host::SetTextSize(9);
    Host::SetPort(nullptr);
    Settings::ApplySettings(record, true);
    EXPECT_EQ(Host::PortTextSize(window), 9);
    Host::SetPort(window);
    Settings::ApplySettings(record, false);
    EXPECT_EQ(Host::PortTextSize(window), 9);
    Settings::ApplySettings(record, true);
    EXPECT_EQ(Host::PortTextSize(window), 17);
}

// Reloading moves the main window only when a file was read, and sets its font then.
TEST_F(MainWindowSettings, ReloadMovesTheMainWindowToTheFilesRectangle) {
    // The window is made current before each reload, since the rectangle is applied only to a
    // current main window. Without this the first check would pass for the wrong reason.
    Host::SetPort(window);
    Settings::ReloadSettings();
    Host::SetPort(window);
    // The start-up folder had no settings file until now, so the reload above read none and the
    // window kept its place instead of moving to the default rectangle. This save also provides
    // the file that is patched next.
    ASSERT_TRUE(Settings::SaveSettings());
    EXPECT_EQ(StoredRect(), LE32(40) + LE32(60) + LE32(340) + LE32(260));

    std::string file = startup.Read("TestApp.Settings");
    file.replace(0x0C, 16, LE32(100) + LE32(110) + LE32(300) + LE32(250));
    file.replace(0x50, 4, LE32(17));
    ASSERT_TRUE(startup.Write("TestApp.Settings", file));
    Host::SetPort(window);
    Settings::ReloadSettings();
    EXPECT_EQ(Host::PortTextSize(window), 17);
    // With the port cleared, the save takes the rectangle from the live window again, so the check
    // shows that the window really moved and not just that the record was loaded.
    Host::SetPort(nullptr);
    ASSERT_TRUE(Settings::SaveSettings());
    EXPECT_EQ(StoredRect(), LE32(100) + LE32(110) + LE32(300) + LE32(250));
}

// --- The key-macro file -------------------------------------------------------------------------

class MacroKeyFiles : public SettingsFiles {
  protected:
    // A valid file whose nine macros share one count and have empty names and zeroed keys. A macro
    // is a 4-byte count, a 32-byte name and 512 keys of 3 bytes, 4 + 32 + 1536 = 1572.
    static std::string GoodFile(std::uint32_t count = 1) {
        std::string keys(14160, '\0');
        keys.replace(0, 12, std::string("MACR\0\0\0\0", 8) + LE32(500));
        for (int i = 0; i < 9; ++i) {
            keys.replace(0x0C + 1572 * i, 4, LE32(count));
        }
        return keys;
    }
    // Macro 5 recorded: a count of 4, a name and three keys.
    static void Record(Settings::MacroKeyFile& keys) {
        Settings::StoredMacro& m = keys.macros[4];
        m.count = 4;
        Strings::Assign(m.name, "five");
        m.keys[0] = {2, 7, 'a'};
        m.keys[1] = {0, 45, '\0'};
        // The last slot lies far beyond the count of 4, so a test can see whether the whole array
        // was kept and not just the part in use.
        m.keys[511] = {16, 60, '\xFF'};
    }
};

TEST_F(MacroKeyFiles, TheNineMacrosRoundTrip) {
    for (std::int32_t i = 0; i < 9; ++i) {
        Settings::StoredMacro& m = Settings::MacroKeys.macros[i];
        // Each macro gets its own count, name letter and key pattern, so macros stored in the
        // wrong order or at the wrong distance would show. The third one, with i = 2, has a count
        // of 1 + 57 * 2 = 115.
        m.count = static_cast<std::uint32_t>(1 + 57 * i);
        std::memset(m.name, 'A' + i, sizeof m.name); // full, no NUL
        for (std::int32_t k = 0; k < 512; ++k) {
            m.keys[k] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(k),
                         static_cast<char>(k * 7 + i)};
        }
    }
    // A copy taken before saving, to compare with after the macros have been reset and loaded.
    const Settings::MacroKeyFile written = Settings::MacroKeys;
    ASSERT_TRUE(Settings::SaveMacroKeys());
    const std::string file = startup.Read("TestApp.mac");
    ASSERT_EQ(file.size(), 14160u);
    EXPECT_EQ(file.substr(0, 12), std::string("MACR\0\0\0\0", 8) + LE32(500));
    const std::int32_t third = 0x0C + 1572 * 2;
    EXPECT_EQ(file.substr(third, 4), LE32(115));
    EXPECT_EQ(file.substr(third + 4, 32), std::string(32, 'C'));
    // Key 100 of the third macro, after its 36 bytes of count and name. Its bytes are i = 2, k =
    // 100, which is 'd', and 100 * 7 + 2 = 702, which keeps only its low byte, 0xBE.
    EXPECT_EQ(file.substr(third + 36 + 3 * 100, 3), std::string("\2d") + static_cast<char>(702));
    // The last key of the last macro ends the file: i = 8, k = 511 cut to 0xFF, and 511 * 7 + 8 =
    // 3585 cut to 0x01.
    EXPECT_EQ(file.substr(0x0C + 1572 * 9 - 3),
              std::string("\x08\xFF") + static_cast<char>(511 * 7 + 8));

    // The reset makes sure that the macros compared below come from the file and were not simply
    // still in memory.
    Settings::MacroKeyDefaults();
    EXPECT_EQ(Settings::MacroKeys.macros[2].count, 1u);
    Settings::LoadMacroKeys();
    // Compares raw bytes because the names are full and have no NUL, so a string comparison would
    // run on past them.
    EXPECT_EQ(std::memcmp(&Settings::MacroKeys, &written, sizeof written), 0);
}

TEST_F(MacroKeyFiles, DamagedFilesResetTheMacros) {
    // A count may be 1 to 513. The bad counts sit in the first, fourth and ninth macro, since one
    // bad macro anywhere refuses the whole file. Unlike the settings file, a file one byte short
    // is refused, while extra bytes at the end do no harm.
    const DamageCase cases[] = {
        {"14159 bytes", [](std::string& f) { f.resize(14159); }, false},
        {"empty", [](std::string& f) { f.clear(); }, false},
        {"magic MACX", [](std::string& f) { f[3] = 'X'; }, false},
        {"version 501", [](std::string& f) { f.replace(8, 4, LE32(501)); }, false},
        {"count 0", [](std::string& f) { f.replace(0x0C + 1572 * 8, 4, LE32(0)); }, false},
        {"count 514", [](std::string& f) { f.replace(0x0C + 1572 * 3, 4, LE32(514)); }, false},
        {"count far out", [](std::string& f) { f.replace(0x0C, 4, LE32(0x80000000)); }, false},
        {"count 513", [](std::string& f) { f.replace(0x0C + 1572 * 3, 4, LE32(513)); }, true},
        {"longer (14160 read)", [](std::string& f) { f += "tail"; }, true},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = GoodFile(2);
        c.damage(file);
        ASSERT_TRUE(startup.Write("TestApp.mac", file));
        // Recorded with a count of 4, so both outcomes can be told from doing nothing: an accepted
        // file gives its own 2, a refused one the default 1. The name and first key must be
        // cleared either way.
        Record(Settings::MacroKeys);
        Settings::CurrentMacro = 6;
        Settings::LoadMacroKeys();
        EXPECT_EQ(Settings::MacroKeys.macros[4].count, c.accepted ? 2u : 1u);
        EXPECT_EQ(Settings::MacroKeys.macros[4].name[0], '\0');
        EXPECT_EQ(Settings::MacroKeys.macros[4].keys[0].code, 0);
        EXPECT_EQ(Settings::MacroKeys.macros[0].count, c.accepted ? 2u : 1u);
        // A refused file also puts the current macro back to 1; an accepted one leaves the 6
        // alone.
        EXPECT_EQ(Settings::CurrentMacro, c.accepted ? 6 : 1);
    }
}

// An absent file is treated differently from a damaged one: what has been recorded stays, up to
// the last key slot.
TEST_F(MacroKeyFiles, MissingFileKeepsTheMacros) {
    Record(Settings::MacroKeys);
    Settings::LoadMacroKeys();
    EXPECT_EQ(Settings::MacroKeys.macros[4].count, 4u);
    EXPECT_EQ(Settings::MacroKeys.macros[4].keys[511].code, 60);
}

// --- The find and replace dialog --------------------------------------------------------------

// The editor's direction goes to the dialog and comes back from it.
TEST_F(SettingsFiles, StringDialogCarriesTheEditorsDirection) {
    // Saved by hand because LiveState does not include the direction.
    const bool savedDirection = EditBuffers::Direction;
    char search[16] = "abc";
    char replacement[16] = "xyz";
    bool lineMode = false;
    EditBuffers::Direction = EditBuffers::Advance;
    {
        TestSupport::BoxAnswer answer = TestSupport::PressButton("Find");
        answer.fields = {{7, "def"}};
        // Clicking item 4 turns the direction round. The snapshot shows the item unchecked for
        // Advance, and after the dialog the direction is Backup.
        answer.clicks = {4};
        TestSupport::ModalAnswerer answerer({answer});
        EXPECT_EQ(Settings::StringDialog(search, replacement, 155, false, lineMode), 1);
        ASSERT_EQ(answerer.Snapshots().size(), 1u);
        EXPECT_EQ(answerer.Snapshots()[0].caption, "Find");
        EXPECT_TRUE(answerer.Snapshots()[0].checked.empty());
    }
    EXPECT_EQ(EditBuffers::Direction, EditBuffers::Backup);
    EXPECT_STREQ(search, "def");
    {
        TestSupport::BoxAnswer answer = TestSupport::PressButton("Replace");
        answer.fields = {{9, "uvw"}};
        TestSupport::ModalAnswerer answerer({answer});
        EXPECT_EQ(Settings::StringDialog(search, replacement, 154, true, lineMode), 1);
        ASSERT_EQ(answerer.Snapshots().size(), 1u);
        // Opened again with the direction at Backup, the dialog shows item 4 checked. It is not
        // clicked this time, so the direction has to come back unchanged.
        EXPECT_EQ(answerer.Snapshots()[0].checked, std::vector<int>{4});
    }
    EXPECT_EQ(EditBuffers::Direction, EditBuffers::Backup);
    EXPECT_STREQ(replacement, "uvw");
    EditBuffers::Direction = savedDirection;
}

// --- Start-up -----------------------------------------------------------------------------------

// The settings reader reports what stands when it runs: the macros already read, the Shell
// window made or not yet; the main procedure what start-up left.
bool ReportingReader(PrefRecord& record) {
    TestSupport::ProbeOutput(
        "reader: macro 1 count " + std::to_string(Settings::MacroKeys.macros[0].count) +
        (ShellGlobals::ShellWindow != nullptr ? ", Shell window" : ", no Shell window"));
    return Settings::ReadSettingsFile(record);
}

void ReportStartUp() {
    TestSupport::ProbeOutput(std::string(Application::SettingsRead ? "read" : "not read") +
                             ", TAB width " + std::to_string(KeypadCommands::TabWidth));
}

// The body runs in a process of its own, started by RunProbe, so the hooks it sets need no
// undoing. They must be in place before RunWinMain, which performs the start-up under test and
// returns the exit code.
TALQUIN_PROBE(StartUpReadsTheSettings) {
    TestApp::UseFiles = true;
    TestApp::SetUpHook = [] { Settings::ReadSettingsProc = ReportingReader; };
    TestApp::MainProc = ReportStartUp;
    return Host::RunWinMain(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
}

// The key-macro file comes before the settings; once the Shell exists the settings are read
// again, when they were read at all, and reach the editor that the Shell's start-up reset.
TEST(SettingsStartUp, ReadsMacrosThenSettingsAndAgainOnceTheShellExists) {
    struct Case {
        bool settingsFile;
        const char* output;
    };
    // The macro count of 4 comes from the key-macro file, since the default would be 1, and so
    // proves that it was read first. With a settings file the reader runs twice and the final TAB
    // width is 6; without one the first reading fails, there is no second, and the width stays 3.
    const Case cases[] = {
        {true, "reader: macro 1 count 4, no Shell window\n"
               "reader: macro 1 count 4, Shell window\n"
               "read, TAB width 6\n"},
        {false, "reader: macro 1 count 4, no Shell window\n"
                "not read, TAB width 3\n"},
    };
    const std::string savedHost = Directory(ReadHostCurrent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settingsFile);
        // A new folder for each case, so the case without a settings file cannot find the one
        // written before it.
        TestSupport::TempFolder folder;
        std::string keys(14160, '\0');
        keys.replace(0, 12, std::string("MACR\0\0\0\0", 8) + LE32(500));
        for (int i = 0; i < 9; ++i) {
            keys.replace(0x0C + 1572 * i, 4, LE32(4));
        }
        ASSERT_TRUE(folder.Write("TestApp.mac", keys));
        if (c.settingsFile) {
            // The file is made from a local record and its image, so this process's own `Prefs`
            // and live variables neither affect it nor change.
            PrefRecord record;
            Settings::DefaultSettings(record);
            record.tabWidth = 6;
            std::uint8_t image[Settings::SettingsSize];
            Settings::WriteSettingsImage(record, image);
            ASSERT_TRUE(folder.Write("TestApp.Settings",
                                     std::string(reinterpret_cast<char*>(image), sizeof image)));
        }
        // The probe starts in this folder, which becomes its start-up directory.
        ASSERT_EQ(Host::ChangeCurrentDir(folder.Path().c_str()), 0);
        TestSupport::ProbeResult result = TestSupport::RunProbe("StartUpReadsTheSettings");
        // Moved back as soon as the probe has ended, before any check and before the folder is
        // destroyed, so that it is no longer this process's current directory by then.
        Host::ChangeCurrentDir(savedHost.c_str());
        EXPECT_EQ(result.output, c.output);
        EXPECT_EQ(result.exitCode, 0u);
    }
}

} // namespace
