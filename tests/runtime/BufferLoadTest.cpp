// Loading files into buffers and storing them again, on real files in a temporary folder: both
// text routes, wrap mode, binary blocks, failed stores, and seeded random files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "host/HostFiles.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "runtime/BufferLoad.h"
#include "runtime/BufferStore.h"
#include "runtime/CryptFiles.h"
#include "runtime/FileReplacement.h"
#include "runtime/Files.h"
#include "runtime/TextLines.h"
#include "shell/ShellGlobals.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Cursor.h"
#include "toolkit/Settings.h"

namespace {

using Lines = std::vector<std::string>;
using TestSupport::TempFolder;

// In wrap mode this character closes a line that ended at a line end in the file. A part broken
// off by wrapping, or a last line without an end, goes without it, and the store uses the
// difference to join the parts again.
constexpr char Mark = BufferLoad::MarkChar;

// The size is passed along with the pointer. A temporary such as folder.File("in.txt") lives to
// the end of the full call expression, so the pointer holds for the load or store it is passed to.
ConstCharArray Name(const std::string& s) {
    return ConstCharArray(s.c_str(), static_cast<std::int32_t>(s.size()));
}

// Reads the lines by number, counting from 1. Each string is made one character longer than the
// line and shortened again afterwards, so its size comes from LineLength and not from a search for
// a NUL.
Lines LinesOf(Buffer::Handle buffer) {
    Lines lines;
    const std::int32_t count = TextLines::LineCount(buffer);
    for (std::int32_t n = 1; n <= count; ++n) {
        std::string line(static_cast<std::size_t>(TextLines::LineLength(buffer, n)) + 1, '\0');
        TextLines::GetLine(buffer, n,
                           CharArray(line.data(), static_cast<std::int32_t>(line.size()) - 1));
        line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The array starts zeroed and is longer than the part offered to GetPath, so its last character
// stays NUL and the conversion to a string ends inside it.
std::string Path(Buffer::Handle buffer) {
    char path[Buffer::PathSize + 1] = "";
    Buffer::GetPath(buffer, CharArray(path, Buffer::PathSize - 1));
    return path;
}

// Line ends of the end-of-line setting.
const char* const EndOfLineText[] = {"\r", "\r\n", "\n"};

// The two text routes.
struct Route {
    // Pairs a value for Settings::Prefs.wholeFileMode with a name for the failure trace. Tests
    // loop over Routes to hold both ways of reading and writing to the same result.
    const char* name;
    std::uint8_t wholeFile;
};
const Route Routes[] = {{"whole file", 1}, {"line by line", 0}};

// Word-like text: letters with a blank now and then.
std::string Text(std::size_t length, std::uint32_t seed = 1) {
    // The same length and seed give the same text, so a test may call it once for the file and
    // again for the expected line. It yields no line ends, NULs, backslashes or marks that would
    // change how a line is split.
    std::string text;
    std::mt19937 random(seed);
    for (std::size_t i = 0; i < length; ++i) {
        text += random() % 7 == 0 ? ' ' : static_cast<char>('a' + random() % 26);
    }
    return text;
}

// Gives each test an empty text buffer, a temporary folder and known settings. The settings, the
// line end, the type code, the editor terminal and the buffer tree are global, so SetUp saves or
// notes what it changes and TearDown puts it back; without that, one test's route or wrap mode
// would carry over into the next.
class BufferLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BufferLoad::Init();
        BufferStore::Init();
        savedPrefs = Settings::Prefs;
        savedEndOfLine = Files::EndOfLine;
        std::memcpy(savedType, Files::TypeCode, sizeof savedType);
        savedTerminal = ShellGlobals::EditorTerminal;
        ShellGlobals::EditorTerminal = nullptr;
        Settings::Prefs.wholeFileMode = 1;
        Settings::Prefs.lineWrapMode = 0;
        Files::EndOfLine = 1;
        // This has to be asked before the Open below, which may make the directory. TearDown then
        // removes /Shell only when this fixture brought it in.
        shellMade = Buffer::Find("/Shell") == nullptr;
        ASSERT_NE(Buffer::Open("/Shell", Buffer::Directory), nullptr);
        text = Buffer::Create("/BufferLoadTest.txt", Buffer::Text);
        ASSERT_NE(text, nullptr);
    }

    void TearDown() override {
        Buffer::Delete(text);
        // The blocker may lie inside /Shell, so it goes before the directory does.
        for (Buffer::Handle* buffer : {&block, &blocker}) {
            Buffer::Delete(*buffer);
        }
        if (shellMade) {
            Buffer::Handle shell = Buffer::Find("/Shell");
            Buffer::Delete(shell);
        }
        Settings::Prefs = savedPrefs;
        Files::EndOfLine = savedEndOfLine;
        std::memcpy(Files::TypeCode, savedType, sizeof savedType);
        ShellGlobals::EditorTerminal = savedTerminal;
    }

    // A fresh empty Text buffer in place of `text`.
    void Renew() {
        // LoadText refuses a buffer that already holds a line, so each further load in a test
        // needs a new one. The handle in text changes here; a copy taken earlier must not be used
        // afterwards.
        Buffer::Delete(text);
        text = Buffer::Create("/BufferLoadTest.txt", Buffer::Text);
        ASSERT_NE(text, nullptr);
    }

    // Wrap mode at the columns of an editor terminal of that width.
    void WrapAt(std::int32_t columns) {
        // The global pointer is aimed at a member of the fixture, which outlives the test body;
        // TearDown puts the old pointer back before the fixture is gone. Only the whole-file route
        // wraps, so wholeFileMode must stay on for this to show.
        Settings::Prefs.lineWrapMode = 1;
        terminal = {};
        terminal.columns = columns;
        terminal.rows = 24;
        ShellGlobals::EditorTerminal = &terminal;
    }

    // Writes the bytes, renews the buffer and loads, in that order, and returns the loader's
    // result. Settings must be made before the call. Limits or paths set on the old buffer are
    // lost with it, so tests that need those call LoadText themselves.
    std::int32_t LoadFile(const std::string& bytes) {
        EXPECT_TRUE(folder.Write("in.txt", bytes));
        Renew();
        return BufferLoad::LoadText(Name(folder.File("in.txt")), nullptr, text);
    }

    // The bytes stored from `text`.
    std::string Stored() {
        // The check is an EXPECT because ASSERT can only be used in a function that returns void.
        EXPECT_EQ(BufferStore::StoreText(text, Name(folder.File("out.txt")), nullptr), 0);
        return folder.Read("out.txt");
    }

    // Sorted, because a directory iterator gives its entries in no fixed order. The failed-store
    // tests compare this list to show that no temporary file stays behind.
    std::vector<std::string> FolderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // TempFolder holds the files of one test. The block and blocker handles stay null until a test
    // creates them, and TearDown deletes them, so a test that stops at a failed ASSERT does not
    // leave them in the buffer tree.
    TempFolder folder;
    Buffer::Handle text = nullptr;
    Buffer::Handle block = nullptr;
    Buffer::Handle blocker = nullptr;
    ANSITerm::TermRec terminal = {};

  private:
    Settings::PrefRecord savedPrefs = {};
    std::int32_t savedEndOfLine = 1;
    char savedType[4] = {};
    ANSITerm::Terminal* savedTerminal = nullptr;
    bool shellMade = false;
};

// --- Loading text ---------------------------------------------------------------------------

TEST_F(BufferLoadTest, ThreeLinesLoadUnmarkedWithTheFilesDirectoryAsPath) {
    for (const Route& route : Routes) {
        SCOPED_TRACE(route.name);
        Settings::Prefs.wholeFileMode = route.wholeFile;
        ASSERT_EQ(LoadFile("one\r\ntwo\r\nthree\r\n"), 0);
        EXPECT_EQ(LinesOf(text), (Lines{"one", "two", "three"}));
        // Filling the buffer is not an edit: a freshly loaded text must not look as if it needed
        // storing.
        EXPECT_FALSE(TextLines::IsModified(text));
        EXPECT_EQ(Path(text), folder.Path());
        EXPECT_EQ(Files::LastResult, 0);
    }
}

TEST_F(BufferLoadTest, EveryLineEndEndsALineAndLfCrEndsTwo) {
    for (const Route& route : Routes) {
        SCOPED_TRACE(route.name);
        Settings::Prefs.wholeFileMode = route.wholeFile;
        // CR ends "a", LF ends "b", CR LF together end "c". After "d" the LF ends the line and the
        // CR ends an empty one; after "e" the CR ends the line and the following CR LF ends
        // another empty one. "f" has no end and still counts.
        ASSERT_EQ(LoadFile("a\rb\nc\r\nd\n\re\r\r\nf"), 0);
        EXPECT_EQ(LinesOf(text), (Lines{"a", "b", "c", "d", "", "e", "", "f"}));
    }
}

TEST_F(BufferLoadTest, NulBytesAreDroppedFromTheImageAndEndLinesReadOneByOne) {
    // The length 8 is given because the literal would otherwise stop at its first NUL. The
    // whole-file image joins "a" and "b" into one line; read line by line, the NUL after "a" ends
    // it, and the NUL and LF after "c" make a single end.
    ASSERT_EQ(LoadFile(std::string("a\0b\nc\0\nd", 8)), 0);
    EXPECT_EQ(LinesOf(text), (Lines{"ab", "c", "d"}));
    Settings::Prefs.wholeFileMode = 0;
    ASSERT_EQ(LoadFile(std::string("a\0b\nc\0\nd", 8)), 0);
    EXPECT_EQ(LinesOf(text), (Lines{"a", "b", "c", "d"}));
}

TEST_F(BufferLoadTest, AnEmptyFileLoadsNothingAndLeavesTheBufferAlone) {
    for (const Route& route : Routes) {
        SCOPED_TRACE(route.name);
        Settings::Prefs.wholeFileMode = route.wholeFile;
        ASSERT_EQ(LoadFile(""), 0);
        // No lines at all, rather than one empty line.
        EXPECT_EQ(TextLines::LineCount(text), 0);
    }
}

TEST_F(BufferLoadTest, WithoutWrapModeLongLinesStayWhole) {
    // The table holds lines of any length: none is broken, and a line that fills a read piece
    // exactly gains no empty line.
    const Lines lines = {Text(127), Text(128), Text(129), std::string(300, 'x'), Text(5000)};
    std::string file;
    for (const std::string& line : lines) {
        file += line + "\n";
    }
    for (const Route& route : Routes) {
        SCOPED_TRACE(route.name);
        Settings::Prefs.wholeFileMode = route.wholeFile;
        ASSERT_EQ(LoadFile(file), 0);
        EXPECT_EQ(LinesOf(text), lines);
    }
}

TEST_F(BufferLoadTest, AtALineLimitTheOldestLinesDropOut) {
    std::string file;
    Lines lines;
    for (int n = 1; n <= 600; ++n) {
        lines.push_back("line " + std::to_string(n));
        file += lines.back() + "\n";
    }
    for (const Route& route : Routes) {
        SCOPED_TRACE(route.name);
        Settings::Prefs.wholeFileMode = route.wholeFile;
        ASSERT_TRUE(folder.Write("in.txt", file));
        Renew();
        // The limit belongs to the buffer, so it is set after Renew and the load is called
        // directly; LoadFile would put a new buffer without it in place.
        TextLines::SetMaxLines(text, 300);
        ASSERT_EQ(BufferLoad::LoadText(Name(folder.File("in.txt")), nullptr, text), 0);
        EXPECT_EQ(LinesOf(text), Lines(lines.begin() + 300, lines.end()));
    }
}

TEST_F(BufferLoadTest, ALineFillingAPieceAtTheEndOfTheFileIsOneLine) {
    Settings::Prefs.wholeFileMode = 0;
    // The lengths lie around the piece of 128 characters, and 256 is two full pieces. When the
    // file ends just as a piece is full, the reader must neither split the line there nor add an
    // empty one.
    for (std::size_t length : {127u, 128u, 129u, 256u}) {
        SCOPED_TRACE(length);
        ASSERT_EQ(LoadFile("x\n" + Text(length)), 0);
        EXPECT_EQ(LinesOf(text), (Lines{"x", Text(length)}));
    }
}

TEST_F(BufferLoadTest, WrapModeBreaksAfterTheLastBlankOrCutsAtTheLimit) {
    // An editor wider than the piece length: lines break at 128.
    WrapAt(200);
    std::string blankAt100(200, 'y');
    blankAt100[100] = ' ';
    // The cases trace the limit of 128. Without a blank, 300 characters split into 128, 128 and
    // 44. A blank at index 100 ends the first part after 101 characters and leaves 99. A backslash
    // works as a blank does. A line of exactly 128 has no room for its mark, so the mark stands
    // alone on the next line.
    struct Case {
        const char* name;
        std::string file;
        Lines lines;
    } cases[] = {
        {"no blank",
         std::string(300, 'x') + "\r\n",
         {std::string(128, 'x'), std::string(128, 'x'), std::string(44, 'x') + Mark}},
        {"one blank",
         blankAt100 + "\r\n",
         {blankAt100.substr(0, 101), std::string(99, 'y') + Mark}},
        {"backslash",
         std::string(120, 'p') + "\\" + std::string(20, 'q') + "\n",
         {std::string(120, 'p') + "\\", std::string(20, 'q') + Mark}},
        // A blank before index 2 does not count.
        {"early blank",
         "a " + std::string(130, 'b') + "\n",
         {"a " + std::string(126, 'b'), std::string(4, 'b') + Mark}},
        {"exactly 128",
         std::string(128, 'z') + "\nw",
         {std::string(128, 'z'), std::string(1, Mark), "w"}},
        {"short lines", "ab\n\ncd", {std::string("ab") + Mark, std::string(1, Mark), "cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(LoadFile(c.file), 0);
        EXPECT_EQ(LinesOf(text), c.lines);
    }
}

TEST_F(BufferLoadTest, WrapModeBreaksAtTheEditorWidthAndJoinsOnStore) {
    WrapAt(40);
    std::string line;
    // Ten words of ten characters make 100. The blanks at indexes 39 and 79 fall on the last
    // column, so the parts are 40, 40 and 20 characters, and only the last one carries the mark.
    for (int word = 0; word < 10; ++word) {
        line += "abcdefghi ";
    }
    ASSERT_EQ(LoadFile(line + "\r\n"), 0);
    EXPECT_EQ(LinesOf(text),
              (Lines{line.substr(0, 40), line.substr(40, 40), line.substr(80) + Mark}));
    EXPECT_EQ(Stored(), line + "\r\n");
    // Written line by line when the image cannot be had, the parts are joined the same way.
    blocker = Buffer::Create("/Shell/Store.tmp", Buffer::Directory);
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(Stored(), line + "\r\n");
    EXPECT_EQ(Settings::Prefs.wholeFileMode, 0);
}

TEST_F(BufferLoadTest, WrapModeWithoutATerminalWrapsAtEightyColumns) {
    Settings::Prefs.lineWrapMode = 1;
    // SetUp left EditorTerminal null, so no width can be read from it: 100 characters split into
    // 80 and 20, the second part with the mark.
    ASSERT_EQ(LoadFile(std::string(100, 'k') + "\n"), 0);
    EXPECT_EQ(LinesOf(text), (Lines{std::string(80, 'k'), std::string(20, 'k') + Mark}));
}

TEST_F(BufferLoadTest, WrapModeGoesWithTheWholeFileRoute) {
    WrapAt(40);
    Settings::Prefs.wholeFileMode = 0;
    const std::string line = Text(100);
    ASSERT_EQ(LoadFile(line + "\n"), 0);
    // Line by line, the wrap setting has no effect: the 100 characters are not broken at column
    // 40, and no mark is added that a later store would have to remove.
    EXPECT_EQ(LinesOf(text), (Lines{line}));
}

TEST_F(BufferLoadTest, ARelativeNameTakesTheCurrentDirectoryAsPath) {
    char former[261] = "";
    ASSERT_EQ(Host::GetCurrentDir(former, sizeof former), 0);
    char formerDirectory[261];
    // The program keeps its own copy of the current directory beside the host's. Both are moved to
    // the folder for this load and both are put back after it, so later tests do not start from a
    // folder that no longer exists.
    std::memcpy(formerDirectory, Files::CurrentDirectory, sizeof formerDirectory);
    ASSERT_EQ(Host::ChangeCurrentDir(folder.Path().c_str()), 0);
    std::snprintf(Files::CurrentDirectory, sizeof Files::CurrentDirectory, "%s",
                  folder.Path().c_str());
    ASSERT_TRUE(folder.Write("here.txt", "here\n"));
    // These checks are EXPECTs, so the lines that restore the two directories are reached even
    // when one of them fails.
    EXPECT_EQ(BufferLoad::LoadText("here.txt", nullptr, text), 0);
    EXPECT_EQ(LinesOf(text), (Lines{"here"}));
    EXPECT_EQ(Path(text), folder.Path());
    Host::ChangeCurrentDir(former);
    std::memcpy(Files::CurrentDirectory, formerDirectory, sizeof formerDirectory);
}

TEST_F(BufferLoadTest, AMissingFileGivesTheHostsResultAndLoadsNothing) {
    // The path is set first to show that a failed load leaves it alone. LoadText is called
    // directly because LoadFile would write the file and renew the buffer.
    Buffer::SetPath(text, "kept");
    for (const Route& route : Routes) {
        SCOPED_TRACE(route.name);
        Settings::Prefs.wholeFileMode = route.wholeFile;
        // Host errors come back negated: 2 is Windows' number for a file that is not found.
        EXPECT_EQ(BufferLoad::LoadText(Name(folder.File("missing.txt")), nullptr, text), -2);
        EXPECT_EQ(Files::LastResult, -2);
        EXPECT_EQ(TextLines::LineCount(text), 0);
        EXPECT_EQ(Path(text), "kept");
    }
    // The load's temporary buffer must be gone too, or it would remain in /Shell after a failure.
    EXPECT_EQ(Buffer::Find("/Shell/Load.tmp"), nullptr);
}

TEST_F(BufferLoadTest, TheCursorKindIsPutBack) {
    ASSERT_TRUE(folder.Write("in.txt", "a\nb\n"));
    for (const Route& route : Routes) {
        SCOPED_TRACE(route.name);
        Settings::Prefs.wholeFileMode = route.wholeFile;
        Renew();
        // The I-beam is set beforehand so that a load or store that merely ended with the arrow
        // would be noticed. The cursor kind is global, hence the arrow at the end of the test.
        Cursor::SetCursorKind(Cursor::IBeamKind);
        EXPECT_EQ(BufferLoad::LoadText(Name(folder.File("in.txt")), nullptr, text), 0);
        EXPECT_EQ(Cursor::CursorKind(), Cursor::IBeamKind);
        EXPECT_EQ(BufferStore::StoreText(text, Name(folder.File("out.txt")), nullptr), 0);
        EXPECT_EQ(Cursor::CursorKind(), Cursor::IBeamKind);
    }
    Cursor::SetCursorKind(Cursor::ArrowKind);
}

TEST_F(BufferLoadTest, WrongBuffersGiveMinusOne) {
    ASSERT_TRUE(folder.Write("in.txt", "a\n"));
    const std::string in = folder.File("in.txt");
    const std::string out = folder.File("out.txt");
    block = Buffer::Create("/BufferLoadTest.bin", Buffer::Block);
    ASSERT_NE(block, nullptr);
    // This buffer and filled are locals that TearDown does not know, so the test deletes them
    // itself at the end.
    Buffer::Handle full = Buffer::Create("/BufferLoadTest.full", Buffer::Text);
    TextLines::AppendLine(full, "held");
    Buffer::Handle filled = Buffer::Create("/BufferLoadTest.data", Buffer::Block);
    void* adr = nullptr;
    Buffer::AllocateData(filled, 10, adr);
    ASSERT_NE(adr, nullptr);
    // Lambdas without captures convert to this plain function pointer, so loads and stores fit in
    // one table. Each is given both file names and uses the one it needs.
    struct Case {
        const char* name;
        std::int32_t (*call)(const std::string& in, const std::string& out, Buffer::Handle b);
        Buffer::Handle buffer;
    } cases[] = {
        {"load text into nil",
         [](const std::string& i, const std::string&, Buffer::Handle b) {
             return BufferLoad::LoadText(Name(i), nullptr, b);
         },
         nullptr},
        {"load text into a block buffer",
         [](const std::string& i, const std::string&, Buffer::Handle b) {
             return BufferLoad::LoadText(Name(i), nullptr, b);
         },
         block},
        {"load text into a buffer with a line",
         [](const std::string& i, const std::string&, Buffer::Handle b) {
             return BufferLoad::LoadText(Name(i), nullptr, b);
         },
         full},
        {"load binary into a text buffer",
         [](const std::string& i, const std::string&, Buffer::Handle b) {
             return BufferLoad::LoadBinary(Name(i), nullptr, b);
         },
         text},
        {"load binary into a block with data",
         [](const std::string& i, const std::string&, Buffer::Handle b) {
             return BufferLoad::LoadBinary(Name(i), nullptr, b);
         },
         filled},
        {"store text from a block buffer",
         [](const std::string&, const std::string& o, Buffer::Handle b) {
             return BufferStore::StoreText(b, Name(o), nullptr);
         },
         block},
        {"store binary from a text buffer",
         [](const std::string&, const std::string& o, Buffer::Handle b) {
             return BufferStore::StoreBinary(b, Name(o), nullptr);
         },
         text},
        {"store binary from nil",
         [](const std::string&, const std::string& o, Buffer::Handle b) {
             return BufferStore::StoreBinary(b, Name(o), nullptr);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, since a -1 left by the case before would hide a call that did not
        // set the result.
        Files::LastResult = 0;
        EXPECT_EQ(c.call(in, out, c.buffer), -1);
        EXPECT_EQ(Files::LastResult, -1);
    }
    // A refused load keeps the line the buffer held, and the refused stores have not even created
    // their file.
    EXPECT_EQ(LinesOf(full), (Lines{"held"}));
    EXPECT_FALSE(folder.Exists("out.txt"));
    Buffer::Delete(full);
    Buffer::Delete(filled);
}

// --- Round trips ----------------------------------------------------------------------------

TEST_F(BufferLoadTest, TextComesBackByteForByteOnBothRoutes) {
    const std::string mark(1, Mark);
    // The lengths lie around 128 and 260, with one line of 4000. The lines that end in the mark
    // character matter because wrap mode is off: there the mark is ordinary text and must be
    // neither added nor stripped.
    const Lines contents[] = {
        {"one", "two", "three"},
        {Text(127, 1), Text(128, 2), Text(129, 3)},
        {std::string(259, 'a'), std::string(260, 'b'), Text(4000, 4)},
        {"ends in the mark" + mark, mark, "x" + mark + mark, std::string(128, 'm') + mark},
        {"", "", "blank lines around", "", ""},
        {"\t tabs and blanks \t", "  "},
    };
    for (const Route& route : Routes) {
        for (std::int32_t setting = 0; setting <= 2; ++setting) {
            for (const Lines& lines : contents) {
                SCOPED_TRACE(std::string(route.name) + ", end of line " + std::to_string(setting) +
                             ", first line " + lines.front().substr(0, 20));
                Settings::Prefs.wholeFileMode = route.wholeFile;
                Files::EndOfLine = setting;
                std::string file;
                for (const std::string& line : lines) {
                    // The file is built with the same line end that the store will write, so the
                    // stored bytes can equal the loaded ones. A file with other line ends would
                    // come back converted.
                    file += line + EndOfLineText[setting];
                }
                ASSERT_EQ(LoadFile(file), 0);
                EXPECT_EQ(LinesOf(text), lines);
                EXPECT_EQ(Stored(), file);
            }
        }
    }
}

TEST_F(BufferLoadTest, AnEmptyBufferStoresAnEmptyFile) {
    for (const Route& route : Routes) {
        SCOPED_TRACE(route.name);
        Settings::Prefs.wholeFileMode = route.wholeFile;
        ASSERT_TRUE(folder.Write("out.txt", "old contents\n"));
        Renew();
        EXPECT_EQ(Stored(), "");
        // Tells an empty file apart from one that was removed and not written again.
        EXPECT_TRUE(folder.Exists("out.txt"));
    }
}

// A store once left out the last line's end when the file had none, even after every line of
// the text was replaced.
TEST_F(BufferLoadTest, AFileWithoutAFinalLineEndIsStoredWithOne) {
    const std::string mark(1, Mark);
    // Each file stops without a line end, two of them exactly at a full piece of 128 or 256
    // characters. The stored form has the setting's end after every line, the last included, so
    // with setting 2 the CR LF of the last case also becomes a lone LF.
    struct Case {
        std::string file;
        Lines lines;
    } cases[] = {
        {"x", {"x"}},
        {"first\n" + std::string(200, 'q'), {"first", std::string(200, 'q')}},
        {"\n\nlast" + mark, {"", "", "last" + mark}},
        {std::string(128, 'r'), {std::string(128, 'r')}},
        {"a\r\n" + std::string(256, 's'), {"a", std::string(256, 's')}},
    };
    for (const Route& route : Routes) {
        for (std::int32_t setting = 0; setting <= 2; ++setting) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(route.name) + ", end of line " + std::to_string(setting) +
                             ", " + c.file.substr(0, 10));
                Settings::Prefs.wholeFileMode = route.wholeFile;
                Files::EndOfLine = setting;
                ASSERT_EQ(LoadFile(c.file), 0);
                EXPECT_EQ(LinesOf(text), c.lines);
                std::string stored;
                for (const std::string& line : c.lines) {
                    stored += line + EndOfLineText[setting];
                }
                EXPECT_EQ(Stored(), stored);
            }
        }
    }
}

TEST_F(BufferLoadTest, EditsAfterAnOpenEndAreStoredWithEveryLineEnd) {
    // Each edit runs on a text loaded from "a", a file with no line end. If the open end were
    // remembered past the load, "b" could be joined to "a" or the final end left off. SetUp chose
    // CR LF, so the expected texts are written with it.
    struct Case {
        const char* name;
        void (*edit)(Buffer::Handle text);
        const char* stored;
    } cases[] = {
        {"a line added", [](Buffer::Handle t) { TextLines::AppendLine(t, "b"); }, "a\r\nb\r\n"},
        {"an empty line added", [](Buffer::Handle t) { TextLines::AppendLine(t, ""); },
         "a\r\n\r\n"},
        {"every line replaced",
         [](Buffer::Handle t) {
             TextLines::DeleteLines(t, 1, TextLines::LineCount(t));
             TextLines::AppendLine(t, "new");
         },
         "new\r\n"},
    };
    for (const Route& route : Routes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(route.name) + ", " + c.name);
            Settings::Prefs.wholeFileMode = route.wholeFile;
            ASSERT_EQ(LoadFile("a"), 0);
            c.edit(text);
            EXPECT_EQ(Stored(), c.stored);
        }
    }
}

TEST_F(BufferLoadTest, WrapModeComesBackByteForByte) {
    WrapAt(37);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::string file;
        const int lines = 1 + static_cast<int>(random() % 8);
        for (int n = 0; n < lines; ++n) {
            // Seed and line number together give each line its own text; n stays below 8, so the
            // sums for different seeds do not meet.
            file += Text(random() % 300, seed * 100 + n);
            // The last line goes without an end about half the time. Unlike a store without wrap
            // mode, this one must not add it: a last part without the mark says that the file
            // ended there.
            if (n + 1 < lines || random() % 2 == 0) {
                file += "\r\n";
            }
        }
        ASSERT_EQ(LoadFile(file), 0);
        for (const std::string& line : LinesOf(text)) {
            // The width of 37 includes the mark, which takes a column of its own.
            EXPECT_LE(line.size(), 37u);
        }
        EXPECT_EQ(Stored(), file);
    }
}

TEST_F(BufferLoadTest, StoringWritesTheSettingsLineEndAfterEveryLine) {
    for (const Route& route : Routes) {
        // Setting 7 is outside the table and must work as setting 0, a lone CR; the lookup below
        // maps it in the same way.
        for (std::int32_t setting : {0, 1, 2, 7}) {
            SCOPED_TRACE(std::string(route.name) + ", end of line " + std::to_string(setting));
            Settings::Prefs.wholeFileMode = route.wholeFile;
            Files::EndOfLine = setting;
            Renew();
            for (const char* line : {"a", "", "bc"}) {
                TextLines::AppendLine(text, FromCString(line));
            }
            const std::string end = EndOfLineText[setting == 7 ? 0 : setting];
            EXPECT_EQ(Stored(), "a" + end + end + "bc" + end);
        }
    }
}

TEST_F(BufferLoadTest, StoringClearsTheModifiedFlagAndKeepsTheRouteOn) {
    TextLines::AppendLine(text, "changed");
    TextLines::SetModified(text, true);
    // The type code is four characters without a closing NUL, so it is copied and compared by
    // length. It is a global that a store must leave as it found it.
    std::memcpy(Files::TypeCode, "KEEP", 4);
    EXPECT_EQ(Stored(), "changed\r\n");
    EXPECT_FALSE(TextLines::IsModified(text));
    EXPECT_EQ(Settings::Prefs.wholeFileMode, 1);
    EXPECT_EQ(std::string(Files::TypeCode, 4), "KEEP");
}

TEST_F(BufferLoadTest, WithoutTheTemporaryBuffersTheLineRouteServesAndTheRouteStaysOff) {
    // A directory of the temporary buffer's name cannot be made a Block buffer.
    blocker = Buffer::Create("/Shell/Load.tmp", Buffer::Directory);
    ASSERT_NE(blocker, nullptr);
    // The line route ends a line at a NUL, where the whole-file image drops it.
    ASSERT_EQ(LoadFile(std::string("a\0b\n", 4)), 0);
    EXPECT_EQ(LinesOf(text), (Lines{"a", "b"}));
    // A failed image on loading leaves the setting as it was, while one on storing, checked at the
    // end, switches it off.
    EXPECT_EQ(Settings::Prefs.wholeFileMode, 1);
    // Deleted by hand because the handle is used again for the second blocker, and TearDown
    // removes only the last one.
    Buffer::Delete(blocker);

    blocker = Buffer::Create("/Shell/Store.tmp", Buffer::Directory);
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(Stored(), "a\r\nb\r\n");
    EXPECT_EQ(Settings::Prefs.wholeFileMode, 0);
}

// --- Failed stores --------------------------------------------------------------------------

// What the flush saw: the temporary file's contents and the target's, at the time of the flush.
struct FlushSeen {
    std::string temporary;
    std::string target;
};
// FileReplacement::FlushFile is a plain function pointer with no room for a test's own data, so
// RecordFlush reads its orders from these globals and leaves its findings in them. flushTarget and
// flushResult have to be set before the store runs.
std::vector<FlushSeen> flushes;
std::string flushTarget;
std::int32_t flushResult = 0;

std::string flushedName;

// Reads both files before flushing, so the record shows the state at the moment of the call. The
// real flush is still done; a nonzero flushResult then replaces its result to play a failure.
std::int32_t RecordFlush(const char* name) {
    flushedName = name;
    flushes.push_back(
        {TestSupport::ReadFileContents(name), TestSupport::ReadFileContents(flushTarget)});
    const std::int32_t flushed = Host::FlushFileByName(name);
    return flushResult != 0 ? flushResult : flushed;
}

// Puts RecordFlush in the store's way while it lives.
struct FlushSpy {
    // The old pointer is saved in the initialiser, before the body overwrites it, and the
    // destructor restores it even when a failed ASSERT leaves the test early. While two spies
    // overlap, the later one must end first.
    FlushSpy() : saved(FileReplacement::FlushFile) { FileReplacement::FlushFile = RecordFlush; }
    ~FlushSpy() { FileReplacement::FlushFile = saved; }
    FileReplacement::FileFlusher saved;
};

TEST_F(BufferLoadTest, AFailedStoreLeavesTheOldFileWholeAndNoTemporaryFile) {
    TextLines::AppendLine(text, "new text");
    block = Buffer::Create("/BufferLoadTest.bin", Buffer::Block);
    void* adr = nullptr;
    Buffer::AllocateData(block, 5, adr);
    ASSERT_NE(adr, nullptr);
    std::memcpy(adr, "bytes", 5);
    struct Case {
        const char* name;
        std::uint8_t wholeFile;
        bool binary;
    } cases[] = {
        {"text, whole file", 1, false}, {"text, line by line", 0, false}, {"binary", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::Prefs.wholeFileMode = c.wholeFile;
        ASSERT_TRUE(folder.Write("old.txt", "old contents\r\n"));
        const std::string target = folder.File("old.txt");
        // Captures by reference, so each call uses the current case and target; the block or the
        // text is stored according to c.binary.
        auto store = [&](void* cipherContext) {
            return c.binary ? BufferStore::StoreBinary(block, Name(target), cipherContext)
                            : BufferStore::StoreText(text, Name(target), cipherContext);
        };
        // A new file that does not reach the disk.
        {
            // The inner scope ends the spy before the later stores, which must go through the real
            // flush.
            FlushSpy spy;
            flushTarget = target;
            flushResult = -36;
            EXPECT_EQ(store(nullptr), -36);
            flushResult = 0;
        }
        EXPECT_EQ(Files::LastResult, -36);
        EXPECT_EQ(folder.Read("old.txt"), "old contents\r\n");
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"old.txt"}));

        // The target held open without sharing cannot be replaced.
        Files::FileRec held;
        ASSERT_TRUE(
            Files::Open(Name(target), nullptr, "TEXT", Files::OpenRead | Files::OpenWrite, held));
        const std::int32_t result = store(nullptr);
        // Below -1, so it is an error of the host and not the -1 that stands for a wrong buffer.
        EXPECT_LT(result, -1);
        EXPECT_EQ(Files::LastResult, result);
        // Closed before the file is read back, and so that the next store finds the target free.
        ASSERT_TRUE(Files::Close(held));
        EXPECT_EQ(folder.Read("old.txt"), "old contents\r\n");
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"old.txt"}));

        // A read-only target is refused as Windows refuses it, and keeps its flag.
        ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
        EXPECT_EQ(store(nullptr), -ERROR_ACCESS_DENIED);
        EXPECT_EQ(Files::LastResult, -ERROR_ACCESS_DENIED);
        EXPECT_EQ(folder.Read("old.txt"), "old contents\r\n");
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"old.txt"}));
        // The store may not clear the flag in order to get its way; the old file keeps both its
        // contents and its attribute.
        EXPECT_EQ(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY,
                  static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
        // Clears the read-only flag, which would otherwise stop the store below.
        ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL));

        // Once free, the store replaces it.
        EXPECT_EQ(store(nullptr), 0);
        EXPECT_EQ(folder.Read("old.txt"), c.binary ? "bytes" : "new text\r\n");
        EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"old.txt"}));
    }
}

// The safe store once replaced the old file with one whose contents might still be in the cache.
TEST_F(BufferLoadTest, TheNewFileIsFlushedBeforeItReplacesTheOldOne) {
    TextLines::AppendLine(text, "new text");
    block = Buffer::Create("/BufferLoadTest.bin", Buffer::Block);
    void* adr = nullptr;
    Buffer::AllocateData(block, 5, adr);
    ASSERT_NE(adr, nullptr);
    std::memcpy(adr, "bytes", 5);
    FlushSpy spy;
    flushTarget = folder.File("old.txt");
    struct Case {
        const char* name;
        std::uint8_t wholeFile;
        bool binary;
        const char* stored;
    } cases[] = {{"text, whole file", 1, false, "new text\r\n"},
                 {"text, line by line", 0, false, "new text\r\n"},
                 {"binary", 1, true, "bytes"}};
    for (const Case& c : cases) {
        for (std::int32_t result : {0, -112}) {
            SCOPED_TRACE(std::string(c.name) + ", flush result " + std::to_string(result));
            Settings::Prefs.wholeFileMode = c.wholeFile;
            ASSERT_TRUE(folder.Write("old.txt", "old contents\r\n"));
            // The list is global and grows with each store, so it is emptied for the count of one
            // to hold in each round.
            flushes.clear();
            flushResult = result;
            const ConstCharArray target = Name(flushTarget);
            EXPECT_EQ(c.binary ? BufferStore::StoreBinary(block, target, nullptr)
                               : BufferStore::StoreText(text, target, nullptr),
                      result);
            ASSERT_EQ(flushes.size(), 1u);
            // These two checks fix the order: when the flush is called, the temporary file is
            // already complete and the target still has its old contents. Replacing first and
            // flushing afterwards would show the new contents in the target.
            EXPECT_EQ(flushes[0].temporary, c.stored);
            EXPECT_EQ(flushes[0].target, "old contents\r\n");
            // A failed flush fails the store: the old file stays, the temporary one goes.
            EXPECT_EQ(folder.Read("old.txt"), result == 0 ? c.stored : "old contents\r\n");
            EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"old.txt"}));
        }
    }
}

// A file system that takes only part of a write once reported success, and the store replaced
// the old file with the part that fitted.
TEST_F(BufferLoadTest, AStoreThatDoesNotFitTheDiskFailsAndKeepsTheOldFile) {
    TestSupport::SmallDisk disk(64);
    // Where no such disk can be mounted there is nothing to fill, so the test is skipped with the
    // reason instead of failing.
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no small disk for the full-disk store: " << disk.Why();
    }
    const std::string line = Text(120);
    // 2000 lines of 120 characters, each with CR LF, make 244,000 bytes; the block below has
    // 200,000. Each store is expected to run out of room on this disk.
    for (int n = 0; n < 2000; ++n) {
        TextLines::AppendLine(text, Name(line));
    }
    block = Buffer::Create("/BufferLoadTest.bin", Buffer::Block);
    void* adr = nullptr;
    Buffer::AllocateData(block, 200000, adr);
    ASSERT_NE(adr, nullptr);
    std::memset(adr, 'b', 200000);
    void* cipher = nullptr;
    ASSERT_TRUE(CryptFiles::CreateCipher("disk key", 8, 2, cipher));
    struct Case {
        const char* name;
        std::uint8_t wholeFile;
        bool binary;
        bool encrypted;
    } cases[] = {{"text, whole file", 1, false, false},
                 {"text, line by line", 0, false, false},
                 {"text, encrypted", 1, false, true},
                 {"binary", 1, true, false}};
    const std::string target = disk.File("old.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::Prefs.wholeFileMode = c.wholeFile;
        ASSERT_TRUE(TestSupport::WriteFileContents(target, "old contents\r\n"));
        // Set again for each case: a store that failed must leave the text marked as changed,
        // since its lines are still not on the disk.
        TextLines::SetModified(text, true);
        void* context = c.encrypted ? cipher : nullptr;
        const std::int32_t result = c.binary
                                        ? BufferStore::StoreBinary(block, Name(target), context)
                                        : BufferStore::StoreText(text, Name(target), context);
        EXPECT_EQ(result, Files::DiskFull);
        EXPECT_EQ(Files::LastResult, Files::DiskFull);
        const std::string stored = TestSupport::ReadFileContents(target);
        // Compared inside EXPECT_TRUE so that a failure reports the size and does not print a file
        // of many thousand bytes.
        EXPECT_TRUE(stored == "old contents\r\n")
            << "the file now has " << stored.size() << " bytes";
        EXPECT_TRUE(TextLines::IsModified(text));
        std::vector<std::string> names;
        // FolderEntries looks in the temporary folder, so the small disk is listed here by itself.
        for (const auto& entry : std::filesystem::directory_iterator(disk.Path())) {
            names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names, (std::vector<std::string>{"old.txt"}));
    }
    CryptFiles::DisposeCipher(cipher);
}

// Temporary names once ran out after 1,000 taken ones (left by killed stores): every store in
// that folder then failed.
TEST_F(BufferLoadTest, TemporaryNamesTakenByEarlierStoresDoNotStopAStore) {
    TextLines::AppendLine(text, "new text");
    FlushSpy spy;
    flushTarget = folder.File("out.txt");
    // The variable is global and an earlier test can end with -112 in it, which would make this
    // store fail.
    flushResult = 0;
    ASSERT_EQ(BufferStore::StoreText(text, Name(flushTarget), nullptr), 0);
    // The names that follow the one just used, as a killed store would leave them.
    const std::string used = flushedName;
    // The name ends in ".tmp", so its last digit is at size - 5; the search runs back from there
    // to the character before the number. For "x12.tmp" it finds index 0, the digits begin at 1,
    // and 7 - 4 - 1 = 2 characters give the number 12.
    const std::size_t digits = used.find_last_not_of("0123456789", used.size() - 5) + 1;
    const std::string stem = used.substr(0, digits);
    const unsigned long number = std::stoul(used.substr(digits, used.size() - 4 - digits));
    constexpr unsigned long Taken = 1100;
    // Takes the next 1100 numbers, more than the 1000 tries that once were the limit, so the store
    // has to go on past them.
    for (unsigned long n = number + 1; n <= number + Taken; ++n) {
        ASSERT_TRUE(TestSupport::WriteFileContents(stem + std::to_string(n) + ".tmp", "left"));
    }
    EXPECT_EQ(BufferStore::StoreText(text, Name(flushTarget), nullptr), 0);
    EXPECT_EQ(folder.Read("out.txt"), "new text\r\n");
    // The 1100 leftover files are still there, with out.txt beside them: the store neither reuses
    // nor removes what others left, and its own temporary file is gone.
    EXPECT_EQ(FolderEntries().size(), Taken + 1);
}

TEST_F(BufferLoadTest, AStoreIntoAMissingFolderFailsWithThePathError) {
    TextLines::AppendLine(text, "x");
    TextLines::SetModified(text, true);
    const std::string target = folder.File("no folder\\out.txt");
    // The negated Windows error 3, path not found. The store must report it without creating the
    // folder.
    EXPECT_EQ(BufferStore::StoreText(text, Name(target), nullptr), -3);
    EXPECT_EQ(Files::LastResult, -3);
    EXPECT_TRUE(TextLines::IsModified(text));
    EXPECT_TRUE(FolderEntries().empty());
}

// --- Binary ---------------------------------------------------------------------------------

TEST_F(BufferLoadTest, BinaryFilesComeBackByteForByte) {
    std::string bytes;
    // Twenty rounds of all 256 values and "tail" make 5124 bytes. NUL, CR and LF are among them,
    // which a text route would drop or convert but a binary one must keep.
    for (int round = 0; round < 20; ++round) {
        for (int value = 0; value < 256; ++value) {
            bytes += static_cast<char>(value);
        }
    }
    bytes += "tail";
    ASSERT_TRUE(folder.Write("in.bin", bytes));
    block = Buffer::Create("/BufferLoadTest.bin", Buffer::Block);
    std::memcpy(Files::TypeCode, "KEEP", 4);
    ASSERT_EQ(BufferLoad::LoadBinary(Name(folder.File("in.bin")), nullptr, block), 0);
    Buffer::Kind kind = Buffer::Heap;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(block, kind, data, size);
    ASSERT_EQ(size, static_cast<std::int32_t>(bytes.size()));
    EXPECT_EQ(std::string(static_cast<const char*>(data), bytes.size()), bytes);
    EXPECT_EQ(Path(block), folder.Path());
    ASSERT_EQ(BufferStore::StoreBinary(block, Name(folder.File("out.bin")), nullptr), 0);
    EXPECT_EQ(folder.Read("out.bin"), bytes);
    EXPECT_EQ(std::string(Files::TypeCode, 4), "KEEP");
}

TEST_F(BufferLoadTest, AnEmptyBinaryFileAllocatesNothing) {
    ASSERT_TRUE(folder.Write("empty.bin", ""));
    block = Buffer::Create("/BufferLoadTest.bin", Buffer::Block);
    // The result is 0 and the block still has no data. It therefore still counts as empty, and the
    // load of a missing file at the end gets as far as the host's -2 instead of the -1 for a block
    // with data.
    ASSERT_EQ(BufferLoad::LoadBinary(Name(folder.File("empty.bin")), nullptr, block), 0);
    Buffer::Kind kind = Buffer::Heap;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(block, kind, data, size);
    EXPECT_EQ(data, nullptr);
    ASSERT_TRUE(folder.Write("out.bin", "old"));
    // A block without data is stored as an empty file that takes the place of the old one, not as
    // an error.
    ASSERT_EQ(BufferStore::StoreBinary(block, Name(folder.File("out.bin")), nullptr), 0);
    EXPECT_EQ(folder.Read("out.bin"), "");
    EXPECT_TRUE(folder.Exists("out.bin"));
    EXPECT_EQ(BufferLoad::LoadBinary(Name(folder.File("missing.bin")), nullptr, block), -2);
}

// --- Seeded random files --------------------------------------------------------------------

// What a plain reader sees. The image drops NULs and ends lines at CR LF, CR and LF; line by
// line, a NUL also ends a line, and NUL LF is one end like CR LF.
Lines PlainLines(const std::string& file, bool wholeFile) {
    Lines lines;
    std::string line;
    for (std::size_t i = 0; i < file.size(); ++i) {
        const char c = file[i];
        if (c == '\0' && wholeFile) {
            continue;
        }
        if (c == '\r' || c == '\n' || c == '\0') {
            lines.push_back(line);
            line.clear();
            std::size_t next = i + 1;
            // The image loses its NULs before lines are split, so CR NUL LF is a single end there.
            // Line by line, the same bytes are two ends: the CR alone, then the NUL with its LF.
            if (wholeFile) {
                while (next < file.size() && file[next] == '\0') {
                    ++next;
                }
            }
            // An LF never takes in the one after it, so two in a row are two ends. Setting i to
            // the LF lets the loop's own step move past it.
            if (c != '\n' && next < file.size() && file[next] == '\n') {
                i = next;
            }
            continue;
        }
        line += c;
    }
    // An open last line counts only if it has characters; a file that stops at a line end gains no
    // empty line.
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(BufferLoadTest, RandomFilesLoadAsAPlainReaderSeesThem) {
    // The blank, the mark and the backslash have a meaning in wrap mode only. They are mixed in
    // here to show that without it they pass through as text.
    const char special[] = {'\r', '\n', '\0', ' ', Mark, '\\'};
    const std::size_t lengths[] = {0, 1, 126, 127, 128, 129, 255, 256, 257, 258, 259, 260, 1000};
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        std::string file;
        const int pieces = 1 + static_cast<int>(random() % 12);
        for (int n = 0; n < pieces; ++n) {
            // The lengths sit just around one and two pieces of 128 and are then moved by 0 to 2,
            // so line ends fall before, on and after the edges of a piece.
            const std::size_t length = lengths[random() % std::size(lengths)] + random() % 3;
            for (std::size_t i = 0; i < length; ++i) {
                file += random() % 16 == 0 ? special[random() % std::size(special)]
                                           : static_cast<char>(random() % 256);
            }
            const char* const ends[] = {"\r\n", "\r", "\n", "\n\r", ""};
            file +=
                n % 5 == 4 ? std::string(1, '\0') : std::string(ends[random() % std::size(ends)]);
        }
        for (const Route& route : Routes) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + route.name);
            Settings::Prefs.wholeFileMode = route.wholeFile;
            ASSERT_EQ(LoadFile(file), 0);
            // The routes differ on NULs, so the expected lines are worked out anew for each.
            EXPECT_EQ(LinesOf(text), PlainLines(file, route.wholeFile != 0));
        }
    }
}

TEST_F(BufferLoadTest, RandomTextFilesComeBackByteForByte) {
    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        std::mt19937 random(seed);
        const std::int32_t setting = static_cast<std::int32_t>(random() % 3);
        std::string file;
        const int lines = static_cast<int>(random() % 20);
        for (int n = 0; n < lines; ++n) {
            // About half the lines are short, 0 to 9 characters, and the rest have 120 to 269,
            // which spans one and two pieces.
            const std::size_t length = random() % 2 == 0 ? random() % 10 : 120 + random() % 150;
            for (std::size_t i = 0; i < length; ++i) {
                // The values run from 1 to 255: a NUL would be dropped by one route and end a line
                // in the other, and could not come back.
                file += static_cast<char>(1 + random() % 255);
            }
            // Removes CR and LF from the characters just added and from nothing before them. Left
            // in, they would split the line, and the store would write the setting's end in their
            // place.
            file.erase(std::remove_if(file.end() - static_cast<std::ptrdiff_t>(length), file.end(),
                                      [](char c) { return c == '\r' || c == '\n'; }),
                       file.end());
            // Each line gets its end, the last included, because the store adds a missing one and
            // the bytes would then differ. With no lines at all the file is empty and has to come
            // back empty.
            file += EndOfLineText[setting];
        }
        for (const Route& route : Routes) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + route.name);
            Settings::Prefs.wholeFileMode = route.wholeFile;
            Files::EndOfLine = setting;
            ASSERT_EQ(LoadFile(file), 0);
            EXPECT_EQ(Stored(), file);
        }
    }
}

} // namespace
