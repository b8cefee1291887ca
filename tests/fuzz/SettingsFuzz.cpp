// The settings reader and the key-macro reader fed mutated good files: through their byte
// images and, every so often, through real files in a start-up folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/HostFiles.h"
#include "runtime/Strings.h"
#include "tests/fuzz/Fuzz.h"
#include "tests/support/TempFolder.h"
#include "toolkit/Application.h"
#include "toolkit/Settings.h"

namespace {

using Settings::MacroKeyFile;
using Settings::PrefRecord;

// Checks two binary readers against acceptance rules computed independently from the raw input
// bytes. Each input is first read from memory into a prepared record; an accepted one is compared
// with the bytes it came from, a refused one must leave the record as it was. Records are compared
// through the images the Settings writers produce. When no fault was found, every fiftieth index
// also writes the input to the start-up folder and compares the file reader's outcome with the
// in-memory one. The fixture redirects directories, application name and global settings, and puts
// them back afterwards.
constexpr std::int32_t FileEvery = 50; // one input in so many also goes through a real file
constexpr std::int32_t SettingsSize = Settings::SettingsSize;
constexpr std::int32_t KeysSize = Settings::MacroKeysSize;
constexpr std::int32_t MacroSize = Settings::StoredMacroSize;

// Assembles four bytes with the lowest first, so 57 03 00 00 in hex gives 855. The inner cast to
// an unsigned byte keeps bytes from 0x80 up from being sign-extended over the higher ones. The
// caller must ensure that at + 4 lies within the string.
std::uint32_t Word(const std::string& s, std::int32_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + i])) << (8 * i);
    }
    return v;
}

// The inverse of Word: 500 is stored as F4 01 00 00 in hex. It overwrites existing characters and
// never lengthens the string.
void PutWord(std::string& s, std::int32_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        s[at + i] = static_cast<char>(v >> (8 * i));
    }
}

// Serves as the equality test for records: two count as equal when their written images match byte
// for byte.
std::string Image(const PrefRecord& record) {
    std::uint8_t image[SettingsSize];
    Settings::WriteSettingsImage(record, image);
    return std::string(reinterpret_cast<const char*>(image), sizeof image);
}

std::string Image(const MacroKeyFile& keys) {
    std::uint8_t image[KeysSize];
    Settings::WriteMacroKeysImage(keys, image);
    return std::string(reinterpret_cast<const char*>(image), sizeof image);
}

const std::uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const std::uint8_t*>(s.data());
}

// The application "FuzzApp" using files in a start-up folder of its own; the records as found.
class ReaderFuzz : public testing::Test {
  protected:
    void SetUp() override {
        Settings::Init();
        // Everything TearDown restores is saved before the first change below, so the restoring
        // also works when the directory assertion ends SetUp early.
        savedPrefs = Settings::Prefs;
        savedKeys = Settings::MacroKeys;
        char dir[300] = "";
        Host::GetDefaultDirectory(dir, 299);
        savedStartup = dir;
        Host::GetCurrentDir(dir, sizeof dir);
        savedHost = dir;
        Strings::Assign(savedName, Application::AppName);
        savedUseFiles = Application::UseFiles;
        Host::SetDefaultDirectory(FromCString(startup.Path().c_str()));
        ASSERT_EQ(Host::ChangeCurrentDir(current.Path().c_str()), 0);
        Strings::Assign(Application::AppName, "FuzzApp");
        Application::UseFiles = true;
        Settings::DefaultSettings(defaults);
    }
    // The current directory is moved back before the fixture's members, and with them the
    // temporary folders, are destroyed.
    void TearDown() override {
        Host::ChangeCurrentDir(savedHost.c_str());
        Host::SetDefaultDirectory(FromCString(savedStartup.c_str()));
        Strings::Assign(Application::AppName, savedName);
        Application::UseFiles = savedUseFiles;
        Settings::Prefs = savedPrefs;
        Settings::MacroKeys = savedKeys;
    }

    // The two folders are distinct: test files are written to startup, the default directory,
    // while the process's current directory is the other one.
    TestSupport::TempFolder startup;
    TestSupport::TempFolder current;
    PrefRecord defaults{};
    PrefRecord savedPrefs{};
    MacroKeyFile savedKeys{};
    std::string savedStartup;
    std::string savedHost;
    char savedName[40] = "";
    bool savedUseFiles = false;
};

// --- Settings -----------------------------------------------------------------------------------

// What a settings record read from `input` must hold: the header decides, the checked fields are
// in range and follow the file where it reaches them, the rest keeps the defaults.
std::string SettingsFault(const std::string& input, const PrefRecord& read,
                          const PrefRecord& defaults) {
    const std::int32_t size = static_cast<std::int32_t>(input.size());
    // The argument is the offset just past a field, so the four-byte word at 0x54 counts as
    // present only from size 0x58 on.
    auto reaches = [&](std::int32_t end) { return size >= end; };
    // These limits hold whatever the length of the input, even for a bare 12-byte header, where
    // the values come from the defaults.
    if (read.tabWidth < 1 || read.editorLineMargin < 1 ||
        read.editorLineMargin > Settings::MaxLineMargin || read.endOfLine > 2) {
        return "a width or the end of line out of range";
    }
    if (reaches(0x58)) {
        const std::int32_t tab = static_cast<std::int32_t>(Word(input, 0x54));
        // A width below 1 is replaced by 3, not clamped to 1: the word 0xFFFFFFFF reads as -1 and
        // must give 3. Large widths are kept.
        if (read.tabWidth != (tab < 1 ? 3 : tab)) {
            return "TAB width not the file's";
        }
    }
    if (reaches(0x4C)) {
        const std::int32_t margin = static_cast<std::int32_t>(Word(input, 0x48));
        // Unlike the TAB width, a margin out of range moves to the nearest limit, so 0 becomes 1.
        if (read.editorLineMargin != std::clamp(margin, 1, Settings::MaxLineMargin)) {
            return "line margin not the file's";
        }
    }
    if (reaches(0x6E)) {
        const std::uint8_t end = static_cast<std::uint8_t>(input[0x6D]);
        // Codes 0 to 2 are kept, and any other byte becomes 1.
        if (read.endOfLine != (end > 2 ? 1 : end)) {
            return "end of line not the file's";
        }
    }
    if (reaches(0x10) && read.mainLeft != static_cast<std::int32_t>(Word(input, 0x0C))) {
        return "main rectangle not the file's";
    }
    // One element stands for the fields beyond a short input: in any input below the full size it
    // must still hold its default.
    if (!reaches(SettingsSize) && read.reserved2A44[1027] != defaults.reserved2A44[1027]) {
        return "a field the file does not reach changed";
    }
    if (reaches(0x245) && read.compilerSettings[0] != static_cast<std::uint8_t>(input[0x244])) {
        return "compiler area not the file's";
    }
    return "";
}

std::vector<std::string> GoodSettings(const PrefRecord& defaults) {
    // The unchanged defaults come first, followed by three variants that differ in the fields
    // SettingsFault compares with the file.
    std::vector<std::string> goods = {Image(defaults)};
    Fuzz::Mutator values(Fuzz::RunSeed() + 1);
    for (int variant = 0; variant < 3; ++variant) {
        PrefRecord r = defaults;
        r.tabWidth = 1 + static_cast<std::int32_t>(values.Below(16));
        r.editorLineMargin = 1 + static_cast<std::int32_t>(values.Below(10));
        r.endOfLine = static_cast<std::uint8_t>(values.Below(3));
        r.mainLeft = static_cast<std::int32_t>(values.Below(400));
        r.compilerSettings[0] = values.AnyByte();
        goods.push_back(Image(r));
    }
    return goods;
}

TEST_F(ReaderFuzz, SettingsReaderTakesOnlyWellFormedFiles) {
    // The lengths surround the 12-byte header and the ends of the TAB width and end-of-line
    // fields. The values surround the required 855 and include the "PREF" mark as Word would read
    // it.
    const Fuzz::Hints hints = {
        {0x00, 0x04, 0x08, 0x0C, 0x18, 0x40, 0x44, 0x48, 0x4C, 0x50, 0x54},
        {0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x72, 0x73, 0x74, 0x75},
        {0, 8, 11, 12, 13, 0x58, 0x6E, SettingsSize - 1, SettingsSize},
        {0, 1, 2, 3, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000, 854, 855, 856, 0x46455250},
    };
    const std::string defaultImage = Image(defaults);
    Fuzz::Run("settings reader", GoodSettings(defaults), hints,
              [&](const std::string& input, std::int32_t index) {
                  const std::int32_t size = static_cast<std::int32_t>(input.size());
                  // The size test comes first so that the comparisons stay within the input.
                  // Twelve bytes suffice: a file that ends after the header is still well formed
                  // and leaves the other fields at their defaults.
                  const bool wellFormed = size >= 12 &&
                                          std::memcmp(input.data(), "PREF\0\0\0\0", 8) == 0 &&
                                          Word(input, 8) == 855;
                  PrefRecord record = defaults;
                  Fuzz::Verdict verdict;
                  // Bytes beyond the full image are not passed on, so a longer file is judged by
                  // its leading part alone.
                  verdict.accepted = Settings::ReadSettingsImage(
                      Bytes(input), std::min(size, SettingsSize), record);
                  if (verdict.accepted != wellFormed) {
                      verdict.fault =
                          wellFormed ? "a well-formed file refused" : "garbage accepted";
                  } else if (verdict.accepted) {
                      verdict.fault = SettingsFault(input, record, defaults);
                  } else if (Image(record) != defaultImage) {
                      verdict.fault = "a refused file changed the record";
                  }
                  if (verdict.fault.empty() && index % FileEvery == 0) {
                      // Starts from the same defaults as the in-memory record, so both images must
                      // match after a refusal as well as after a success.
                      PrefRecord fromFile = defaults;
                      if (!startup.Write("FuzzApp.Settings", input)) {
                          verdict.fault = "the file could not be written";
                      } else if (Settings::ReadSettingsFile(fromFile) != verdict.accepted ||
                                 Image(fromFile) != Image(record)) {
                          verdict.fault = "the file reads otherwise than its image";
                      }
                  }
                  return verdict;
              });
}

// --- Key macros ---------------------------------------------------------------------------------

std::string GoodKeys(Fuzz::Mutator& values) {
    std::string keys(KeysSize, '\0');
    keys.replace(0, 8, std::string("MACR\0\0\0\0", 8));
    PutWord(keys, 8, 500);
    for (std::int32_t i = 0; i < 9; ++i) {
        const std::int32_t at = 0x0C + MacroSize * i;
        // The stored count is one more than the number of keys filled below: 1 means none, and 513
        // means 512 keys, the last at index 511.
        const std::uint32_t count = 1 + values.Below(513);
        PutWord(keys, at, count);
        // The name stops at a random length and may take all 32 bytes, leaving no terminating
        // zero.
        for (std::int32_t c = 0; c < 32 && values.Below(4) != 0; ++c) {
            keys[at + 4 + c] = static_cast<char>('a' + values.Below(26));
        }
        for (std::uint32_t k = 0; k + 1 < count; ++k) {
            for (int b = 0; b < 3; ++b) {
                // A macro begins with a 4-byte count and a 32-byte name, which puts the keys at
                // offset 36, three bytes each.
                keys[at + 36 + 3 * k + b] = static_cast<char>(values.AnyByte());
            }
        }
    }
    return keys;
}

std::string KeysFault(const std::string& input, const MacroKeyFile& read) {
    for (std::int32_t i = 0; i < 9; ++i) {
        const std::int32_t at = 0x0C + MacroSize * i;
        const Settings::StoredMacro& m = read.macros[i];
        if (m.count < 1 || m.count > 513) {
            return "a count out of range";
        }
        // The key compared is the last one, its ch being the third byte at offset 36 + 1533 + 2 =
        // 1571 of the macro. It must match even when the count is lower, so the slots past the
        // count have to be read too.
        if (m.count != Word(input, at) || std::memcmp(m.name, input.data() + at + 4, 32) != 0 ||
            static_cast<char>(m.keys[511].ch) != input[at + 36 + 3 * 511 + 2]) {
            return "a macro not the file's";
        }
    }
    return "";
}

TEST_F(ReaderFuzz, KeyMacroReaderTakesOnlyWellFormedFiles) {
    Fuzz::Hints hints = {
        {0x00, 0x04, 0x08},
        {},
        {0, 12, KeysSize - 1, KeysSize},
        {0, 1, 2, 512, 513, 514, 0xFFFFFFFF, 0x80000000, 499, 500, 501, 0x5243414D}};
    // Aims the mutations at each macro's count, first name byte and first key byte, and cuts files
    // exactly where a macro begins.
    for (std::int32_t i = 0; i < 9; ++i) {
        const std::int32_t at = 0x0C + MacroSize * i;
        hints.words.push_back(at);
        hints.bytes.push_back(at + 4);
        hints.bytes.push_back(at + 36);
        hints.lengths.push_back(at);
    }
    Fuzz::Mutator values(Fuzz::RunSeed() + 2);
    const std::vector<std::string> goods = {GoodKeys(values), GoodKeys(values), GoodKeys(values)};
    Settings::MacroKeyDefaults();
    // The defaults are first built in the global record, so the copy must be taken after that call
    // and before a later input loads over it.
    const MacroKeyFile defaultKeys = Settings::MacroKeys;
    // This starting record differs from the defaults in one count and one name, so a reader that
    // resets the record on refusal is told apart from one that leaves it alone.
    MacroKeyFile before = defaultKeys;
    before.macros[3].count = 7;
    Strings::Assign(before.macros[3].name, "before");
    const std::string beforeImage = Image(before);
    Fuzz::Run("key-macro reader", goods, hints, [&](const std::string& input, std::int32_t index) {
        const std::int32_t size = static_cast<std::int32_t>(input.size());
        // Unlike a settings file, a short key-macro file is never well formed. Extra bytes at the
        // end are allowed.
        bool wellFormed = size >= KeysSize && std::memcmp(input.data(), "MACR\0\0\0\0", 8) == 0 &&
                          Word(input, 8) == 500;
        // Testing wellFormed in the loop condition keeps Word from reading counts in an input that
        // is too short, and stops at the first bad count.
        for (std::int32_t i = 0; wellFormed && i < 9; ++i) {
            const std::uint32_t count = Word(input, 0x0C + MacroSize * i);
            wellFormed = count >= 1 && count <= 513;
        }
        MacroKeyFile keys = before;
        Fuzz::Verdict verdict;
        verdict.accepted =
            Settings::ReadMacroKeysImage(Bytes(input), std::min(size, KeysSize), keys);
        if (verdict.accepted != wellFormed) {
            verdict.fault = wellFormed ? "a well-formed file refused" : "garbage accepted";
        } else if (verdict.accepted) {
            verdict.fault = KeysFault(input, keys);
        } else if (Image(keys) != beforeImage) {
            verdict.fault = "a refused file changed the macros";
        }
        if (verdict.fault.empty() && index % FileEvery == 0) {
            // With the altered record in place, defaults found after the load must have been put
            // there by LoadMacroKeys.
            Settings::MacroKeys = before;
            if (!startup.Write("FuzzApp.mac", input)) {
                verdict.fault = "the file could not be written";
            } else {
                Settings::LoadMacroKeys();
                const std::string loaded = Image(Settings::MacroKeys);
                // The two paths differ on refusal: reading the image leaves the record untouched,
                // while loading the file must end with the default macros.
                if (loaded != (verdict.accepted ? Image(keys) : Image(defaultKeys))) {
                    verdict.fault = "the file loads otherwise than its image";
                }
            }
        }
        return verdict;
    });
}

} // namespace
