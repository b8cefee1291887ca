// Text and binary files on real files in a temporary folder: lines and their ends, blocks,
// positions and lengths, whole files, the small readers of FileText.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "host/HostFiles.h"
#include "runtime/BinaryFiles.h"
#include "runtime/BlowFish.h"
#include "runtime/FileText.h"
#include "runtime/Files.h"
#include "runtime/TextFiles.h"
#include "tests/support/TempFolder.h"

namespace {

using Files::FileRec;
using TestSupport::TempFolder;

// HIGH equals the length, so the NUL belongs to the array. Name(Path(...)) works as an argument
// because the temporary string lives until the whole call expression ends; do not keep the result
// beyond that.
ConstCharArray Name(const std::string& s) {
    return ConstCharArray(s.c_str(), static_cast<std::int32_t>(s.size()));
}

// Keeps NULs inside the text, at which a std::string built from the bare literal would end.
std::string Bytes(const char* text, std::size_t n) {
    return std::string(text, n);
}

// What one ReadLine call delivered: the count bytes, and whether a NUL followed them.
struct Piece {
    std::string text;
    // False for a piece that filled the buffer, where no NUL fits.
    bool terminated = false;
    // Compares the NUL flag as well as the text, so a right line with a missing NUL still fails.
    bool operator==(const Piece&) const = default;
};
using Pieces = std::vector<Piece>;

// GoogleTest finds this by its name and prints pieces with it in failure messages. Bytes outside
// printable ASCII appear in hex, as a raw CR or NUL would garble the message.
void PrintTo(const Piece& piece, std::ostream* os) {
    *os << '"';
    // Unsigned, so that a byte such as 0xE9 prints as e9 and not as a negative number widened to
    // an int.
    for (unsigned char c : piece.text) {
        if (c >= 32 && c < 127) {
            *os << c;
        } else {
            *os << "\\x" << std::hex << static_cast<int>(c) << std::dec;
        }
    }
    *os << '"' << (piece.terminated ? "" : " (no NUL)");
}

// Lines of full strings, each followed by its NUL.
Pieces Lines(std::initializer_list<std::string> lines) {
    Pieces pieces;
    for (const std::string& line : lines) {
        pieces.push_back({line, true});
    }
    return pieces;
}

bool IsLineEnd(char c) {
    return c == '\0' || c == '\n' || c == '\r';
}

// A plain reader of the whole contents by the same rules: up to max bytes at a time, ending at
// the first NUL, LF or CR, where a CR or NUL takes an LF right after it in the contents along.
Pieces PlainReader(const std::string& bytes, std::size_t max) {
    Pieces pieces;
    std::size_t p = 0;
    // With max 0 the position would never advance, so the loop would not end.
    while (p < bytes.size() && max > 0) {
        const std::size_t limit = std::min(bytes.size(), p + max);
        std::size_t j = p;
        while (j < limit && !IsLineEnd(bytes[j])) {
            ++j;
        }
        // No line end among the next max bytes: either the buffer is full or the contents are used
        // up. Only a piece shorter than max has room for its NUL. A line end right after a full
        // piece is left for the next round: "abcd\r\n" with max 4 gives "abcd" without a NUL and
        // then an empty line.
        if (j == limit) {
            pieces.push_back({bytes.substr(p, limit - p), limit - p < max});
            p = limit;
            continue;
        }
        pieces.push_back({bytes.substr(p, j - p), true});
        p = j + 1;
        // Looks at the whole contents, not just up to limit. For "abc\r\nd" with max 4 the CR is
        // the last byte within the limit and the LF lies behind it, yet both form one line end. An
        // LF takes nothing along, so LF CR counts as two ends.
        if (bytes[j] != '\n' && p < bytes.size() && bytes[p] == '\n') {
            ++p;
        }
    }
    return pieces;
}

class TextFilesTest : public testing::Test {
  protected:
    // EndOfLine, TypeCode and LastResult are shared by the whole process. Setting the first two
    // before each test keeps the tests independent of their order.
    void SetUp() override {
        TextFiles::Init();
        BinaryFiles::Init();
        FileText::Init();
        Files::EndOfLine = 1;
        // Copies four characters and no terminating NUL.
        std::memcpy(Files::TypeCode, "????", 4);
    }
    void TearDown() override {
        Files::EndOfLine = 1;
        // A failed ASSERT leaves a test early, perhaps with a file still open. Closing it here
        // comes before the fixture's members are destroyed, and so before the temporary folder is
        // removed with its files.
        for (FileRec* left : {&rec, &other}) {
            if (left->open) {
                Files::Close(*left);
            }
        }
    }

    std::string Path(const std::string& name) const { return folder.File(name); }

    // Every ReadLine of a file written with these bytes, with a buffer of max bytes, until it
    // gives FALSE; `endResult` gets the last result then. Bytes after the buffer must stay.
    Pieces ReadLines(const std::string& bytes, std::int32_t max, std::int32_t& endResult) {
        Pieces pieces;
        EXPECT_TRUE(folder.Write("lines.txt", bytes));
        // A local record, so rec and other stay free for the calling test.
        FileRec file;
        EXPECT_TRUE(TextFiles::OpenText(Name(Path("lines.txt")), nullptr, Files::OpenRead, file));
        constexpr std::int32_t Guard = 8;
        std::vector<char> buffer(static_cast<std::size_t>(max + Guard));
        // Stays 0 if the loop runs out without a failing call, so the overload that expects
        // EndOfFile then reports it.
        endResult = 0;
        // A successful call uses up at least one byte, so a file of n bytes needs at most n such
        // calls and one that fails. The bound keeps a reader that stops advancing from looping for
        // ever.
        for (std::size_t calls = 0; calls <= bytes.size() + 1; ++calls) {
            // Refilled before each call, so text from the previous line cannot pass for new text
            // and a NUL must be freshly written.
            std::fill(buffer.begin(), buffer.end(), '#');
            // Goes in as the room in the buffer and comes back as the number of bytes delivered,
            // so it has to be set again for each call.
            std::int32_t count = max;
            const bool ok = TextFiles::ReadLine(file, count, buffer.data());
            EXPECT_TRUE(std::all_of(buffer.begin() + max, buffer.end(), [](char c) {
                return c == '#';
            })) << "written after the buffer";
            if (!ok) {
                // Taken at once, since CloseText below may set LastResult anew.
                endResult = Files::LastResult;
                EXPECT_EQ(0, count);
                if (max > 0) {
                    EXPECT_EQ('\0', buffer[0]);
                }
                break;
            }
            EXPECT_EQ(0, Files::LastResult);
            EXPECT_GE(count, 0);
            EXPECT_LE(count, max);
            // The EXPECT checks above do not stop the test. Without this break a wrong count would
            // make the string below read outside the buffer.
            if (count < 0 || count > max) {
                break;
            }
            // The NUL is looked for when count is below max. At count == max that index would
            // already be a guard byte.
            pieces.push_back({std::string(buffer.data(), static_cast<std::size_t>(count)),
                              count < max && buffer[static_cast<std::size_t>(count)] == '\0'});
        }
        EXPECT_TRUE(TextFiles::CloseText(file));
        return pieces;
    }

    // For reads that should run to the end of the file: any other reason for the last failure
    // fails the test.
    Pieces ReadLines(const std::string& bytes, std::int32_t max) {
        std::int32_t endResult = 0;
        Pieces pieces = ReadLines(bytes, max, endResult);
        EXPECT_EQ(Files::EndOfFile, endResult);
        return pieces;
    }

    // Removes itself and its files when it is destroyed, which happens after TearDown.
    TempFolder folder;
    FileRec rec;
    FileRec other;
};

// Reading lines.

struct LineCase {
    const char* what;
    std::string bytes;
    // The room given to each ReadLine call, in bytes.
    std::int32_t size;
    Pieces lines;
};

TEST_F(TextFilesTest, ReadLineEndsAtEachLineEnd) {
    const std::string hundred(100, 'x');
    // The rows with size 4 put a line end at the edge of the buffer. After "abc\r" the reader has
    // to look at one more byte: an LF belongs to the end, while a "d" or another CR must remain
    // for the next call. "abcd\r\n" fills the buffer before its end is seen, so a caller gets the
    // piece without a NUL and then an empty line that completes it.
    const LineCase cases[] = {
        {"CR LF and LF, no final end", "a\r\nb\nc", 80, Lines({"a", "b", "c"})},
        {"CR", "a\rb\r", 80, Lines({"a", "b"})},
        {"NUL", Bytes("a\0b", 3), 80, Lines({"a", "b"})},
        {"NUL LF is one end", Bytes("a\0\nb", 4), 80, Lines({"a", "b"})},
        {"LF CR: an end, then an empty line", "a\n\rb", 80, Lines({"a", "", "b"})},
        {"LF LF", "a\n\nb\n", 80, Lines({"a", "", "b"})},
        {"CR CR LF", "a\r\r\nb", 80, Lines({"a", "", "b"})},
        {"empty lines only", "\r\n\r\n", 80, Lines({"", ""})},
        {"empty file", "", 80, {}},
        {"100 characters in pieces of 40",
         hundred,
         40,
         {{hundred.substr(0, 40), false},
          {hundred.substr(40, 40), false},
          {hundred.substr(80), true}}},
        {"a line of size - 2 with its CR LF inside the block", "ab\r\nc", 4, Lines({"ab", "c"})},
        {"CR the last byte read, LF the next byte", "abc\r\nd", 4, Lines({"abc", "d"})},
        {"NUL the last byte read, LF the next byte", Bytes("abc\0\nd", 6), 4, Lines({"abc", "d"})},
        {"CR the last byte read, another byte next", "abc\rd\r\n", 4, Lines({"abc", "d"})},
        {"CR the last byte read, CR next", "abc\r\rd", 4, Lines({"abc", "", "d"})},
        {"CR the last byte of the file", "abc\r", 4, Lines({"abc"})},
        {"LF the last byte read, CR next", "abc\n\rd", 4, Lines({"abc", "", "d"})},
        {"a line of exactly the size: a piece, then the empty rest",
         "abcd\r\ne",
         4,
         {{"abcd", false}, {"", true}, {"e", true}}},
        {"a line of size + 1", "abcde\r\nf", 4, {{"abcd", false}, {"e", true}, {"f", true}}},
        {"buffer of one byte", "a\r\nb", 1, {{"a", false}, {"", true}, {"b", false}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.lines, ReadLines(c.bytes, c.size));
    }
}

TEST_F(TextFilesTest, ReadLineLeavesThePositionAfterTheLineEnd) {
    ASSERT_TRUE(folder.Write("p.txt", "abc\r\ndef\rg"));
    ASSERT_TRUE(TextFiles::OpenText(Name(Path("p.txt")), nullptr, Files::OpenRead, rec));
    // "abc" with its CR LF takes 5 bytes, "def" with its CR brings the position to 9, and "g" ends
    // the file at 10. The buffer of 4 bytes makes the second call look at "g" to rule out an LF,
    // so 9 shows that the byte is given back.
    const std::int32_t expected[] = {5, 9, 10};
    for (std::int32_t after : expected) {
        char buffer[4];
        std::int32_t count = sizeof buffer;
        ASSERT_TRUE(TextFiles::ReadLine(rec, count, buffer));
        // An impossible position, so a GetPos that succeeds without setting it is noticed.
        std::int32_t position = -1;
        ASSERT_TRUE(TextFiles::GetPos(rec, position));
        EXPECT_EQ(after, position);
    }
}

// Files of lines around every buffer size with every line end, with and without a final end.
TEST_F(TextFilesTest, ReadLineMatchesAPlainReaderAtEveryBlockBoundary) {
    const std::string ends[] = {"\r", "\n", "\r\n", Bytes("\0", 1), "\n\r", Bytes("\0\n", 2)};
    for (std::int32_t size : {1, 2, 3, 4, 5, 8, 16, 80}) {
        for (const std::string& end : ends) {
            // Moves the line end across the edge of the buffer. For size 4 the lengths 2 to 5 put
            // a two-byte end wholly inside, half inside, right behind and further behind the first
            // block. The lower bound 0 is needed for size 1.
            for (std::int32_t length = std::max(0, size - 2); length <= size + 1; ++length) {
                std::string bytes;
                for (char c : {'a', 'b', 'c'}) {
                    bytes += std::string(static_cast<std::size_t>(length), c) + end;
                }
                // A file that stops with a line end, one whose last line has no end, and one with
                // a further end before its last line.
                for (const std::string& contents : {bytes, bytes + "z", bytes + end + "z"}) {
                    // The length and the first byte of the end are enough to tell the six ends
                    // apart, so the trace identifies a failing combination without printing
                    // control characters.
                    SCOPED_TRACE("size " + std::to_string(size) + ", line length " +
                                 std::to_string(length) + ", end of " + std::to_string(end.size()) +
                                 " bytes " + std::to_string(static_cast<int>(end[0])));
                    EXPECT_EQ(PlainReader(contents, static_cast<std::size_t>(size)),
                              ReadLines(contents, size));
                }
            }
        }
    }
}

TEST_F(TextFilesTest, ReadLineMatchesAPlainReaderOnRandomFiles) {
    // The seed is fixed and the standard defines this generator's sequence, so a file number in a
    // failure message stands for the same contents on each run.
    std::mt19937 random(20261216);
    const std::string ends[] = {"\r", "\n", "\r\n", Bytes("\0", 1), "\n\r", Bytes("\0\n", 2)};
    const std::int32_t sizes[] = {1, 2, 3, 4, 5, 6, 7, 8, 13, 16, 31, 64, 128, 256};
    for (int file = 0; file < 150; ++file) {
        const std::int32_t size = sizes[random() % std::size(sizes)];
        std::string bytes;
        const int lines = static_cast<int>(random() % 12);
        for (int line = 0; line < lines; ++line) {
            // One line in four has any length up to three times the size; the others lie within
            // three bytes of it, where blocks end. For size 1 or 2 the difference may fall below
            // zero: the unsigned sum wraps, the cast makes it negative again, and the loop below
            // adds nothing.
            std::int32_t length = static_cast<std::int32_t>(
                random() % 4 == 0 ? random() % (3 * size + 1) : size - 3 + random() % 7);
            for (std::int32_t k = 0; k < length; ++k) {
                // Mostly other bytes, now and then any byte, line ends included.
                char c = static_cast<char>(random() % 256);
                // Each pass first draws whether to keep a line end, with a chance of one in eight,
                // and otherwise draws a new byte.
                while (random() % 8 != 0 && IsLineEnd(c)) {
                    c = static_cast<char>(random() % 256);
                }
                bytes += c;
            }
            // Lines before the last one always get an end, so they do not run together. The last
            // one goes without in about one file of six.
            if (random() % 6 != 0 || line + 1 < lines) {
                bytes += ends[random() % std::size(ends)];
            }
        }
        SCOPED_TRACE("file " + std::to_string(file) + ", size " + std::to_string(size));
        EXPECT_EQ(PlainReader(bytes, static_cast<std::size_t>(size)), ReadLines(bytes, size));
    }
}

TEST_F(TextFilesTest, ReadLineAtTheEndGivesEndOfFileAndAnEmptyBuffer) {
    ASSERT_TRUE(folder.Write("c.txt", "c"));
    ASSERT_TRUE(TextFiles::OpenText(Name(Path("c.txt")), nullptr, Files::OpenRead, rec));
    char buffer[80];
    std::int32_t count = sizeof buffer;
    ASSERT_TRUE(TextFiles::ReadLine(rec, count, buffer));
    EXPECT_EQ(1, count);
    EXPECT_STREQ("c", buffer);
    // Twice, as the end of the file must be reported again on a further call.
    for (int again = 0; again < 2; ++again) {
        // The call before may have set the count to 0, which would now mean a buffer without room.
        count = sizeof buffer;
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_FALSE(TextFiles::ReadLine(rec, count, buffer));
        EXPECT_EQ(Files::EndOfFile, Files::LastResult);
        EXPECT_EQ(0, count);
        EXPECT_EQ('\0', buffer[0]);
    }
}

// Writing lines.

TEST_F(TextFilesTest, WriteLineEndsWithTheEndOfLineSetting) {
    struct Case {
        std::int32_t setting;
        std::string end;
    };
    // 0, 1 and 2 select CR, CR LF and LF, and settings outside that range fall back to CR.
    const Case cases[] = {{0, "\r"}, {1, "\r\n"}, {2, "\n"}, {7, "\r"}, {-1, "\r"}};
    for (const Case& c : cases) {
        SCOPED_TRACE("setting " + std::to_string(c.setting));
        Files::EndOfLine = c.setting;
        // OpenCreate empties the file left by the previous setting, so the contents compared below
        // come from this round alone.
        ASSERT_TRUE(TextFiles::OpenText(Name(Path("w.txt")), nullptr,
                                        Files::OpenWrite | Files::OpenCreate, rec));
        std::int32_t count = 3;
        EXPECT_TRUE(TextFiles::WriteLine(rec, count, "abc"));
        // The count comes back with the line end included: three characters and CR LF give 5.
        EXPECT_EQ(3 + static_cast<std::int32_t>(c.end.size()), count);
        // A count of 0 or less writes just the line end, and the text passed with it must not
        // reach the file.
        for (std::int32_t none : {0, -4}) {
            count = none;
            EXPECT_TRUE(TextFiles::WriteLine(rec, count, "ignored"));
            EXPECT_EQ(static_cast<std::int32_t>(c.end.size()), count);
        }
        EXPECT_EQ(0, Files::LastResult);
        ASSERT_TRUE(TextFiles::CloseText(rec));
        EXPECT_EQ("abc" + c.end + c.end + c.end, folder.Read("w.txt"));
    }
}

TEST_F(TextFilesTest, WriteLineFailsWhenAWriteFails) {
    ASSERT_TRUE(folder.Write("r.txt", "old"));
    // Opened for reading alone, so a write through this record has to fail.
    ASSERT_TRUE(TextFiles::OpenText(Name(Path("r.txt")), nullptr, Files::OpenRead, rec));
    std::int32_t count = 3;
    EXPECT_FALSE(TextFiles::WriteLine(rec, count, "abc"));
    EXPECT_NE(0, Files::LastResult);
    EXPECT_EQ(0, count);
    // An empty line still writes its end, so it must fail here as well and not succeed for want of
    // text.
    count = 0;
    EXPECT_FALSE(TextFiles::WriteLine(rec, count, ""));
    EXPECT_NE(0, Files::LastResult);
    ASSERT_TRUE(TextFiles::CloseText(rec));
    EXPECT_EQ("old", folder.Read("r.txt"));
}

// Opening.

TEST_F(TextFilesTest, OpenModes) {
    struct Case {
        const char* what;
        std::int16_t flags;
        bool exists;
        // The expected LastResult, where 0 means that the open succeeds. A missing file gives -2.
        std::int32_t result;
        std::string after; // the file after writing "XY" (when the open succeeded)
        bool missing;      // no file after the open
    };
    const std::int16_t W = Files::OpenWrite;
    // Plain writing overwrites in place, so "XY" over "hello" leaves "XYllo"; create and truncate
    // empty the file first. Of those two, only create makes a missing file. Combinations of flags
    // that make no sense give UserError before the disk is touched: "hello" survives a truncate
    // without write, and a create without write leaves no file.
    const Case cases[] = {
        {"read a missing file", Files::OpenRead, false, -2, "", true},
        {"write a missing file", W, false, -2, "", true},
        {"truncate a missing file", W | Files::OpenTruncate, false, -2, "", true},
        {"create a missing file", W | Files::OpenCreate, false, 0, "XY", false},
        {"write from the start", W, true, 0, "XYllo", false},
        {"read and write", Files::OpenRead | W, true, 0, "XYllo", false},
        {"append", W | Files::OpenAppend, true, 0, "helloXY", false},
        {"create replaces", W | Files::OpenCreate, true, 0, "XY", false},
        {"truncate", W | Files::OpenTruncate, true, 0, "XY", false},
        {"write through", W | Files::OpenWriteThrough, true, 0, "XYllo", false},
        {"neither read nor write", 0, true, Files::UserError, "hello", false},
        {"create without write", Files::OpenCreate, false, Files::UserError, "", true},
        {"truncate without write", Files::OpenRead | Files::OpenTruncate, true, Files::UserError,
         "hello", false},
    };
    for (const Case& c : cases) {
        // Both ways of opening have to treat the flags alike.
        for (bool text : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (text ? " (text)" : " (binary)"));
            const std::string name = text ? "t.txt" : "b.bin";
            if (c.exists) {
                ASSERT_TRUE(folder.Write(name, "hello"));
            }
            const bool opened =
                text ? TextFiles::OpenText(Name(Path(name)), nullptr, c.flags, rec)
                     : BinaryFiles::OpenBinary(Name(Path(name)), nullptr, c.flags, rec);
            EXPECT_EQ(c.result == 0, opened);
            EXPECT_EQ(c.result, Files::LastResult);
            EXPECT_EQ(opened, rec.open);
            if (opened) {
                std::int32_t count = 2;
                // Used for text files too, as it adds no line end: the file changes by exactly the
                // two bytes.
                EXPECT_TRUE(BinaryFiles::WriteBinary(rec, count, "XY"));
                EXPECT_EQ(2, count);
                EXPECT_TRUE(BinaryFiles::CloseBinary(rec));
            }
            EXPECT_EQ(c.missing, !folder.Exists(name));
            if (!c.missing) {
                EXPECT_EQ(c.after, folder.Read(name));
            }
            // Rows that start without a file rely on the previous one being gone.
            Host::DeleteFileByName(Path(name).c_str());
        }
    }
}

TEST_F(TextFilesTest, AFileOpenedForReadingIsNotWritten) {
    ASSERT_TRUE(folder.Write("r.bin", "hello"));
    ASSERT_TRUE(BinaryFiles::OpenBinary(Name(Path("r.bin")), nullptr, Files::OpenRead, rec));
    std::int32_t count = 2;
    EXPECT_FALSE(BinaryFiles::WriteBinary(rec, count, "XY"));
    EXPECT_EQ(-5, Files::LastResult);
    EXPECT_EQ(0, count);
    char bytes[8] = "";
    count = sizeof bytes;
    // The refused write must leave the record usable and its position at the start, so the read
    // gives the whole text.
    EXPECT_TRUE(BinaryFiles::ReadBinary(rec, count, bytes));
    EXPECT_EQ("hello", std::string(bytes, static_cast<std::size_t>(count)));
}

TEST_F(TextFilesTest, AWriterSharesOnlyWithTheShareFlag) {
    ASSERT_TRUE(folder.Write("s.txt", "shared"));
    ASSERT_TRUE(TextFiles::OpenText(Name(Path("s.txt")), nullptr, Files::OpenWrite, rec));
    // Even a reader is refused while a writer has the file open without the share flag.
    EXPECT_FALSE(TextFiles::OpenText(Name(Path("s.txt")), nullptr, Files::OpenRead, other));
    EXPECT_EQ(-32, Files::LastResult);
    ASSERT_TRUE(TextFiles::CloseText(rec));
    ASSERT_TRUE(TextFiles::OpenText(Name(Path("s.txt")), nullptr,
                                    Files::OpenWrite | Files::OpenShareWrite, rec));
    ASSERT_TRUE(TextFiles::OpenText(Name(Path("s.txt")), nullptr, Files::OpenRead, other));
    std::int32_t count = 1;
    EXPECT_TRUE(BinaryFiles::WriteBinary(rec, count, "S"));
    char line[16];
    count = sizeof line;
    // The reader sees the "S" while the writer is still open, so WriteBinary may not hold its
    // bytes back until the close.
    EXPECT_TRUE(TextFiles::ReadLine(other, count, line));
    EXPECT_STREQ("Shared", line);
}

// Blocks, positions and lengths.

TEST_F(TextFilesTest, ReadBinaryGivesWhatIsLeftThenEndOfFile) {
    ASSERT_TRUE(folder.Write("d.bin", "0123456789"));
    ASSERT_TRUE(BinaryFiles::OpenBinary(Name(Path("d.bin")), nullptr, Files::OpenRead, rec));
    char bytes[8];
    std::int32_t count = 8;
    EXPECT_TRUE(BinaryFiles::ReadBinary(rec, count, bytes));
    EXPECT_EQ("01234567", std::string(bytes, 8));
    // The count is larger than the two bytes left. Such a short read succeeds with result 0 and
    // reports 2; EndOfFile comes when nothing at all is left.
    count = 8;
    EXPECT_TRUE(BinaryFiles::ReadBinary(rec, count, bytes));
    EXPECT_EQ(0, Files::LastResult);
    EXPECT_EQ("89", std::string(bytes, static_cast<std::size_t>(count)));
    count = 8;
    EXPECT_FALSE(BinaryFiles::ReadBinary(rec, count, bytes));
    EXPECT_EQ(Files::EndOfFile, Files::LastResult);
    EXPECT_EQ(0, count);
}

TEST_F(TextFilesTest, SetFilePosCountsFromStartEndOrCurrent) {
    struct Case {
        std::int32_t mode;
        std::int32_t offset;
        std::int32_t result;
        std::int32_t position; // from the position 4
    };
    // Mode 0 counts from the start, 1 from the end and 2 from the current position. In this file
    // of 10 bytes, mode 1 with -2 gives 8, and mode 2 with 3 gives 4 + 3 = 7. Another mode gives
    // PositionError and leaves the position at 4.
    const Case cases[] = {
        {0, 3, 0, 3},
        {0, 10, 0, 10},
        {1, 0, 0, 10},
        {1, -2, 0, 8},
        {2, 3, 0, 7},
        {2, -4, 0, 0},
        {2, 0, 0, 4},
        {3, 1, Files::PositionError, 4},
        {-1, 1, Files::PositionError, 4},
        {-1000, 0, Files::PositionError, 4},
    };
    ASSERT_TRUE(folder.Write("pos.bin", "0123456789"));
    ASSERT_TRUE(BinaryFiles::OpenBinary(Name(Path("pos.bin")), nullptr, Files::OpenRead, rec));
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", offset " + std::to_string(c.offset));
        // Each row starts from 4 again, which the relative moves and the refused modes depend on.
        ASSERT_TRUE(BinaryFiles::SetFilePos(rec, 0, 4));
        EXPECT_EQ(c.result == 0, BinaryFiles::SetFilePos(rec, c.mode, c.offset));
        EXPECT_EQ(c.result, Files::LastResult);
        std::int32_t position = -1;
        EXPECT_TRUE(BinaryFiles::GetFilePos(rec, position));
        EXPECT_EQ(c.position, position);
        char byte = 0;
        std::int32_t count = 1;
        // At position 10 no byte is left to read.
        if (position < 10) {
            EXPECT_TRUE(BinaryFiles::ReadBinary(rec, count, &byte));
            // Each digit in the file equals its own position, so the byte shows where reading
            // really goes on, not just what GetFilePos reports.
            EXPECT_EQ('0' + position, byte);
        }
    }
    // Before the start: the host refuses and the position stays.
    ASSERT_TRUE(BinaryFiles::SetFilePos(rec, 0, 4));
    EXPECT_FALSE(TextFiles::SetPos(rec, 2, -5));
    EXPECT_NE(0, Files::LastResult);
    std::int32_t position = -1;
    EXPECT_TRUE(TextFiles::GetPos(rec, position));
    EXPECT_EQ(4, position);
}

TEST_F(TextFilesTest, SetFileEOFCutsAndExtends) {
    ASSERT_TRUE(folder.Write("len.bin", "0123456789"));
    ASSERT_TRUE(BinaryFiles::OpenBinary(Name(Path("len.bin")), nullptr,
                                        Files::OpenRead | Files::OpenWrite, rec));
    std::int32_t length = -1;
    EXPECT_TRUE(TextFiles::GetEOF(rec, length));
    EXPECT_EQ(10, length);
    EXPECT_TRUE(BinaryFiles::SetFileEOF(rec, 4));
    EXPECT_TRUE(BinaryFiles::GetFileEOF(rec, length));
    EXPECT_EQ(4, length);
    // Growing from 4 to 6 adds zero bytes. The digits cut off before must not come back, which the
    // comparison after the close confirms.
    EXPECT_TRUE(BinaryFiles::SetFileEOF(rec, 6));
    EXPECT_TRUE(BinaryFiles::GetFileEOF(rec, length));
    EXPECT_EQ(6, length);
    // A negative length is refused, and the file keeps its 6 bytes.
    EXPECT_FALSE(BinaryFiles::SetFileEOF(rec, -1));
    EXPECT_NE(0, Files::LastResult);
    ASSERT_TRUE(BinaryFiles::CloseBinary(rec));
    EXPECT_EQ(Bytes("0123\0\0", 6), folder.Read("len.bin"));
}

TEST_F(TextFilesTest, ClosedRecordsAndNilBuffersAreRefused) {
    FileRec closed;
    char buffer[8] = "xxxxxxx";
    std::int32_t value = 0;
    struct Case {
        const char* what;
        // One parameter order for calls with different signatures. The lambdas capture nothing, so
        // they convert to this plain function pointer.
        bool (*call)(FileRec&, char*, std::int32_t&);
    };
    const Case cases[] = {
        {"ReadBinary",
         [](FileRec& r, char* b, std::int32_t& n) { return BinaryFiles::ReadBinary(r, n, b); }},
        {"WriteBinary",
         [](FileRec& r, char* b, std::int32_t& n) { return BinaryFiles::WriteBinary(r, n, b); }},
        {"ReadLine",
         [](FileRec& r, char* b, std::int32_t& n) { return TextFiles::ReadLine(r, n, b); }},
        {"WriteLine",
         [](FileRec& r, char* b, std::int32_t& n) { return TextFiles::WriteLine(r, n, b); }},
    };
    ASSERT_TRUE(folder.Write("n.txt", "line\r\n"));
    // Opened for reading and writing, so the refusals below are due to the missing buffer and not
    // to the access mode.
    ASSERT_TRUE(
        TextFiles::OpenText(Name(Path("n.txt")), nullptr, Files::OpenRead | Files::OpenWrite, rec));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A nonzero count, so the 0 expected afterwards must come from the refused call.
        value = 4;
        EXPECT_FALSE(c.call(closed, buffer, value));
        EXPECT_EQ(Files::NotOpen, Files::LastResult);
        EXPECT_EQ(0, value);
        value = 4;
        EXPECT_FALSE(c.call(rec, nullptr, value));
        EXPECT_EQ(Files::UserError, Files::LastResult);
        EXPECT_EQ(0, value);
    }
    // A refused read leaves an empty buffer.
    std::int32_t count = 8;
    EXPECT_FALSE(TextFiles::ReadLine(closed, count, buffer));
    EXPECT_EQ('\0', buffer[0]);
    // Nothing was written or read through the open record.
    count = 8;
    // The whole first line is still there, so none of the refused calls moved the position or
    // changed the file.
    EXPECT_TRUE(TextFiles::ReadLine(rec, count, buffer));
    EXPECT_STREQ("line", buffer);

    // Calls without a buffer, each reduced to a function of the record alone. With the bad mode
    // the closed record has to be noticed first: the result is NotOpen, not PositionError.
    const std::pair<const char*, bool (*)(FileRec&)> others[] = {
        {"GetFilePos",
         [](FileRec& r) {
             std::int32_t n = 0;
             return BinaryFiles::GetFilePos(r, n);
         }},
        {"GetPos",
         [](FileRec& r) {
             std::int32_t n = 0;
             return TextFiles::GetPos(r, n);
         }},
        {"SetFilePos", [](FileRec& r) { return BinaryFiles::SetFilePos(r, 0, 0); }},
        {"SetFilePos, bad mode", [](FileRec& r) { return BinaryFiles::SetFilePos(r, 5, 0); }},
        {"SetPos", [](FileRec& r) { return TextFiles::SetPos(r, 0, 0); }},
        {"GetFileEOF",
         [](FileRec& r) {
             std::int32_t n = 0;
             return BinaryFiles::GetFileEOF(r, n);
         }},
        {"GetEOF",
         [](FileRec& r) {
             std::int32_t n = 0;
             return TextFiles::GetEOF(r, n);
         }},
        {"SetFileEOF", [](FileRec& r) { return BinaryFiles::SetFileEOF(r, 0); }},
        {"CloseBinary", [](FileRec& r) { return BinaryFiles::CloseBinary(r); }},
        {"CloseText", [](FileRec& r) { return TextFiles::CloseText(r); }},
    };
    for (const auto& [what, call] : others) {
        SCOPED_TRACE(what);
        // Cleared for each call, or the NotOpen of the previous one could pass for this one's
        // result.
        Files::LastResult = 0;
        EXPECT_FALSE(call(closed));
        EXPECT_EQ(Files::NotOpen, Files::LastResult);
    }
}

// A record with a cipher context reads and writes through the cipher, never plainly.
TEST_F(TextFilesTest, CipheredRecordsGoThroughTheCipher) {
    BlowFish::Context context;
    ASSERT_TRUE(BlowFish::SetKey(&context, "key", 3, 2));
    // Sixteen bytes, a multiple of BlowFish's block of 8 bytes.
    const std::string stored = "0123456789abcdef";
    ASSERT_TRUE(folder.Write("c.bin", stored));
    ASSERT_TRUE(BinaryFiles::OpenBinary(Name(Path("c.bin")), &context,
                                        Files::OpenRead | Files::OpenWrite, rec));
    std::string bytes = stored;
    std::int32_t count = 16;
    EXPECT_TRUE(BinaryFiles::ReadBinary(rec, count, bytes.data()));
    std::string deciphered = stored;
    // The expected bytes come from the cipher directly, with the same context. The results agree
    // only if the earlier use by the record did not change what the context gives.
    BlowFish::DecryptBuffer(&context, deciphered.data(), 16);
    EXPECT_EQ(deciphered, bytes);
    ASSERT_TRUE(BinaryFiles::SetFilePos(rec, 0, 0));
    count = 8;
    EXPECT_TRUE(BinaryFiles::WriteBinary(rec, count, "XXXXXXXX"));
    ASSERT_TRUE(BinaryFiles::CloseBinary(rec));
    std::string enciphered = "XXXXXXXX";
    BlowFish::EncryptBuffer(&context, enciphered.data(), 8);
    // Writing the first 8 bytes leaves the second block exactly as it was stored.
    EXPECT_EQ(enciphered + stored.substr(8), folder.Read("c.bin"));
}

// Whole files.

TEST_F(TextFilesTest, ReadWholeFileResults) {
    struct Case {
        const char* what;
        const char* name;
        std::int32_t count;
        bool nilBuffer;
        // Separate from result, as a buffer that is too small gives FALSE with LastResult 0. A
        // caller has to look at both to tell a cut read from a failed one.
        bool ok;
        std::int32_t result;
        std::string read;
    };
    // Success means that the whole file fitted: 4 bytes of room take "0123" and give FALSE. For
    // the same reason an empty file succeeds even with no room at all. After a missing file or a
    // NIL buffer the count must be 0, as the text compared below is cut with it.
    const Case cases[] = {
        {"a buffer smaller than the file", "ten.bin", 4, false, false, 0, "0123"},
        {"a buffer larger than the file", "ten.bin", 100, false, true, 0, "0123456789"},
        {"a buffer of the file's size", "ten.bin", 10, false, true, 0, "0123456789"},
        {"no room at all", "ten.bin", 0, false, false, 0, ""},
        {"an empty file", "empty.bin", 100, false, true, 0, ""},
        {"an empty file, no room", "empty.bin", 0, false, true, 0, ""},
        {"a missing file", "missing.bin", 100, false, false, -2, ""},
        {"a NIL buffer", "ten.bin", 100, true, false, Files::UserError, ""},
    };
    ASSERT_TRUE(folder.Write("ten.bin", "0123456789"));
    ASSERT_TRUE(folder.Write("empty.bin", ""));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char buffer[100];
        std::memset(buffer, '#', sizeof buffer);
        std::int32_t count = c.count;
        EXPECT_EQ(c.ok, BinaryFiles::ReadWholeFile(Name(Path(c.name)), nullptr, count,
                                                   c.nilBuffer ? nullptr : buffer));
        EXPECT_EQ(c.result, Files::LastResult);
        EXPECT_EQ(c.read, std::string(buffer, static_cast<std::size_t>(count)));
        // Neither a NUL nor any other byte may follow the data. The index stays inside the buffer,
        // since the largest count expected is 10 of 100.
        EXPECT_EQ('#', buffer[count]);
        // The file was closed: an exclusive open succeeds.
        if (c.result != -2) {
            EXPECT_TRUE(Files::Open(Name(Path(c.name)), nullptr, "BINA", Files::OpenWrite, other));
            EXPECT_TRUE(Files::Close(other));
        }
    }
}

TEST_F(TextFilesTest, WriteWholeFileResults) {
    ASSERT_TRUE(folder.Write("old.bin", "a much longer old content"));
    std::int32_t count = 3;
    EXPECT_TRUE(BinaryFiles::WriteWholeFile(Name(Path("old.bin")), nullptr, count, "new"));
    EXPECT_EQ(3, count);
    // The new content is shorter than the old, so a tail would remain if the file were merely
    // overwritten.
    EXPECT_EQ("new", folder.Read("old.bin"));

    count = 4;
    // The count decides the length, so the NUL inside is written like any other byte.
    EXPECT_TRUE(BinaryFiles::WriteWholeFile(Name(Path("fresh.bin")), nullptr, count, "ab\0c"));
    EXPECT_EQ(Bytes("ab\0c", 4), folder.Read("fresh.bin"));

    // Writing nothing empties an existing file but does not delete it.
    count = 0;
    EXPECT_TRUE(BinaryFiles::WriteWholeFile(Name(Path("old.bin")), nullptr, count, "x"));
    EXPECT_EQ(0, Files::LastResult);
    EXPECT_TRUE(folder.Exists("old.bin"));
    EXPECT_EQ("", folder.Read("old.bin"));

    // A failed write keeps its own result, and the file is closed.
    count = 3;
    EXPECT_FALSE(BinaryFiles::WriteWholeFile(Name(Path("nil.bin")), nullptr, count, nullptr));
    EXPECT_EQ(Files::UserError, Files::LastResult);
    // Opening for writing without OpenCreate needs an existing file, so this also shows that the
    // failed call had already created it.
    EXPECT_TRUE(Files::Open(Name(Path("nil.bin")), nullptr, "BINA", Files::OpenWrite, other));
    EXPECT_TRUE(Files::Close(other));

    count = 3;
    EXPECT_FALSE(
        BinaryFiles::WriteWholeFile(Name(Path("no folder\\x.bin")), nullptr, count, "abc"));
    EXPECT_EQ(-3, Files::LastResult);
    // The count comes back as 0 when the open itself fails, so a caller does not take the 3 it
    // passed for bytes written.
    EXPECT_EQ(0, count);

    // A file held open by another writer cannot be replaced.
    ASSERT_TRUE(Files::Open(Name(Path("fresh.bin")), nullptr, "BINA", Files::OpenWrite, other));
    count = 3;
    EXPECT_FALSE(BinaryFiles::WriteWholeFile(Name(Path("fresh.bin")), nullptr, count, "abc"));
    EXPECT_EQ(-32, Files::LastResult);
    EXPECT_TRUE(Files::Close(other));
    // The refused call must not have emptied the file before it noticed the other writer.
    EXPECT_EQ(Bytes("ab\0c", 4), folder.Read("fresh.bin"));
}

TEST_F(TextFilesTest, WholeFilesRoundTrip) {
    std::string bytes;
    std::mt19937 random(7);
    // More bytes than a 16-bit length can express, drawn from the whole range of byte values, so
    // zero and line end bytes have to pass unchanged.
    for (int i = 0; i < 70000; ++i) {
        bytes += static_cast<char>(random() % 256);
    }
    std::int32_t count = static_cast<std::int32_t>(bytes.size());
    ASSERT_TRUE(BinaryFiles::WriteWholeFile(Name(Path("big.bin")), nullptr, count, bytes.data()));
    EXPECT_EQ(bytes, folder.Read("big.bin"));
    // One byte more than the file, so the count returned has to come from the file and not from
    // the room offered.
    std::vector<char> back(bytes.size() + 1);
    count = static_cast<std::int32_t>(back.size());
    ASSERT_TRUE(BinaryFiles::ReadWholeFile(Name(Path("big.bin")), nullptr, count, back.data()));
    EXPECT_EQ(bytes, std::string(back.data(), static_cast<std::size_t>(count)));
}

// FileText.

TEST_F(TextFilesTest, FileTextReadsTheFirstLine) {
    ASSERT_TRUE(folder.Write("first.txt", "first line\r\nsecond\r\n"));
    ASSERT_TRUE(folder.Write("empty.txt", ""));
    EXPECT_TRUE(FileText::Exists(Name(Path("first.txt"))));
    EXPECT_TRUE(FileText::Exists(Name(Path("empty.txt"))));
    EXPECT_FALSE(FileText::Exists(Name(Path("missing.txt"))));

    char line[40];
    EXPECT_TRUE(FileText::ReadFirstLine(Name(Path("first.txt")), line));
    EXPECT_STREQ("first line", line);
    // Filled again before each read, so an empty string must have been written by the call itself.
    std::memset(line, 'x', sizeof line);
    // An empty file counts as read and gives an empty line. A missing one gives the same line but
    // FALSE, so the result is what tells them apart.
    EXPECT_TRUE(FileText::ReadFirstLine(Name(Path("empty.txt")), line));
    EXPECT_STREQ("", line);
    std::memset(line, 'x', sizeof line);
    EXPECT_FALSE(FileText::ReadFirstLine(Name(Path("missing.txt")), line));
    EXPECT_STREQ("", line);
    // At most HIGH bytes, then the NUL.
    char small[6];
    EXPECT_TRUE(FileText::ReadFirstLine(Name(Path("first.txt")), small));
    EXPECT_STREQ("first", small);
    // The file was closed.
    EXPECT_TRUE(Files::Open(Name(Path("first.txt")), nullptr, "TEXT", Files::OpenWrite, other));
    EXPECT_TRUE(Files::Close(other));
}

TEST_F(TextFilesTest, FileTextReadsANumber) {
    struct Case {
        const char* contents; // nullptr: no file
        double value;
    };
    // Just the first line counts, so the 7 is not read, and it has to be a number as a whole:
    // "12x" gives 0, not 12. Unusable text, an empty file and a missing one all give 0 as well, so
    // the value alone does not show whether a number was there.
    const Case cases[] = {
        {"3.25\r\n7\r\n", 3.25}, {"-1.5e3", -1500.0}, {"42\n", 42.0}, {"abc\r\n", 0.0},
        {"12x\r\n", 0.0},        {"1.5k\r\n", 0.0},   {"", 0.0},      {nullptr, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contents == nullptr ? "no file" : c.contents);
        // Removes the previous row's file, without which the row that stands for no file would
        // still find one.
        Host::DeleteFileByName(Path("n.txt").c_str());
        if (c.contents != nullptr) {
            ASSERT_TRUE(folder.Write("n.txt", c.contents));
        }
        // Exact equality works because 3.25, -1500 and 42 have exact double values.
        EXPECT_EQ(c.value, FileText::ReadReal(Name(Path("n.txt"))));
    }
}

// The temporary folders themselves.

TEST(TempFolderTest, HoldsFilesAndGoesWithThemAndItsSubfolders) {
    std::string path;
    {
        // Lives in an inner block, so its destructor has run before the checks that follow the
        // block.
        TempFolder folder;
        path = folder.Path();
        ASSERT_FALSE(path.empty());
        // The path ends with the separator, so a name can be appended directly, as the last check
        // does.
        EXPECT_EQ('\\', path.back());
        // A NUL, a CR LF pair and a byte above 127: any text translation or string handling on the
        // way to the disk and back would change these.
        const std::string bytes("a\0b\r\n\xff", 6);
        ASSERT_TRUE(folder.Write("one.bin", bytes));
        EXPECT_EQ(bytes, folder.Read("one.bin"));
        EXPECT_TRUE(folder.Exists("one.bin"));
        EXPECT_FALSE(folder.Exists("two.bin"));
        ASSERT_TRUE(folder.Write("empty", ""));
        EXPECT_EQ("", folder.Read("empty"));
        ASSERT_EQ(0, Host::CreateDir(folder.File("sub").c_str()));
        ASSERT_TRUE(folder.Write("sub\\inner.txt", "x"));
        // The folder goes even while it is the process's current directory.
        ASSERT_EQ(0, Host::ChangeCurrentDir(folder.File("sub").c_str()));
    }
    EXPECT_NE(0, Host::ChangeCurrentDir(path.c_str()));
    // A folder can be created only inside an existing one, so this failure confirms that the
    // parent is gone.
    EXPECT_NE(0, Host::CreateDir((path + "again").c_str()));
}

TEST(TempFolderTest, EachFolderIsNew) {
    // Both exist at the same time, so a name used again after a removal would not be noticed here.
    TempFolder first;
    TempFolder second;
    EXPECT_NE(first.Path(), second.Path());
    ASSERT_TRUE(first.Write("f", "1"));
    EXPECT_FALSE(second.Exists("f"));
}

} // namespace
