/*
 * Checks files that are enciphered in groups of 8 bytes on their way through BinaryFiles and
 * TextFiles. A context handed to the open and whole-file calls sends the data through the cipher,
 * while callers see plain bytes and plain positions. The tests that change a file keep a plain
 * model in a std::string, make the same change to both and compare twice: by reading through the
 * context, and by deciphering the raw stored bytes with BlowFish directly. In the fixture the
 * runtime units and the /Shell directory come before the context.
 */
#include "runtime/CryptFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "runtime/BinaryFiles.h"
#include "runtime/BlowFish.h"
#include "runtime/Buffer.h"
#include "runtime/TextFiles.h"
#include "tests/support/TempFolder.h"

namespace {

using Files::FileRec;

ConstCharArray Name(const std::string& s) {
    return ConstCharArray(s.c_str(), static_cast<std::int32_t>(s.size()));
}

// Plain bytes, different at every position so that a byte out of place shows.
std::string Pattern(std::size_t length, std::uint32_t seed) {
    // A seeded mt19937 gives the same sequence on every platform, so a failing case repeats with
    // the same bytes.
    std::mt19937 random(seed);
    std::string bytes(length, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random());
    }
    return bytes;
}

class CryptFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        BinaryFiles::Init();
        TextFiles::Init();
        CryptFiles::Init();
        // EndOfLine is shared state, so it is saved here and put back in TearDown. With 1 a
        // written line ends in CR LF, which the text test counts on.
        savedEndOfLine = Files::EndOfLine;
        Files::EndOfLine = 1;
        // Looked up before Open makes it, so that TearDown deletes /Shell just when this fixture
        // created it.
        shellMade = Buffer::Find("/Shell") == nullptr;
        ASSERT_NE(Buffer::Open("/Shell", Buffer::Directory), nullptr);
        ASSERT_TRUE(CryptFiles::CreateCipher("file key", 8, 2, context));
        ASSERT_NE(context, nullptr);
    }
    void TearDown() override {
        // A failed ASSERT leaves a test at once, possibly with the file still open, and some tests
        // end without closing it.
        if (rec.open) {
            Files::Close(rec);
        }
        Files::EndOfLine = savedEndOfLine;
        // The context lies in the heap deleted next, so it has to be disposed first.
        CryptFiles::DisposeCipher(context);
        Buffer::Handle heap = Buffer::Find(CryptFiles::BufferName);
        Buffer::Delete(heap);
        if (shellMade) {
            Buffer::Handle shell = Buffer::Find("/Shell");
            Buffer::Delete(shell);
        }
    }

    std::string Path() const { return folder.File("c.bin"); }

    // The stored bytes read back the way they are laid out: each whole group at a multiple
    // of 8 deciphered by itself, a final short group as it stands.
    std::string Decoded() const {
        // This read goes round the file's own cipher path, so a mistake that reading and writing
        // share, such as grouping from the wrong position, still shows.
        std::string stored = folder.Read("c.bin");
        BlowFish::DecryptBuffer(context, stored.data(), static_cast<std::int32_t>(stored.size()));
        return stored;
    }

    // Writes the plain bytes as the whole file through the context.
    void Store(const std::string& plain) {
        std::int32_t count = static_cast<std::int32_t>(plain.size());
        // An ASSERT in a helper returns from the helper, not from the test, which goes on with its
        // next step.
        ASSERT_TRUE(BinaryFiles::WriteWholeFile(Name(Path()), context, count, plain.data()));
        ASSERT_EQ(count, static_cast<std::int32_t>(plain.size()));
    }

    void OpenBoth() {
        ASSERT_TRUE(BinaryFiles::OpenBinary(Name(Path()), context,
                                            Files::OpenRead | Files::OpenWrite, rec));
    }

    void Seek(std::int32_t position) { ASSERT_TRUE(BinaryFiles::SetFilePos(rec, 0, position)); }

    std::int32_t Position() {
        std::int32_t position = -1;
        EXPECT_TRUE(BinaryFiles::GetFilePos(rec, position));
        return position;
    }

    std::string ReadAt(std::int32_t position, std::int32_t count) {
        Seek(position);
        std::string bytes(static_cast<std::size_t>(count), '\0');
        // ReadBinary sets count to the bytes delivered, and the string is cut to that. Callers can
        // thus ask for more than the file holds and see that nothing follows the end.
        BinaryFiles::ReadBinary(rec, count, bytes.data());
        bytes.resize(static_cast<std::size_t>(count));
        return bytes;
    }

    bool WriteAt(std::int32_t position, const std::string& bytes) {
        Seek(position);
        std::int32_t count = static_cast<std::int32_t>(bytes.size());
        const bool ok = BinaryFiles::WriteBinary(rec, count, bytes.data());
        EXPECT_EQ(count, static_cast<std::int32_t>(bytes.size()));
        return ok;
    }

    TestSupport::TempFolder folder;
    FileRec rec;
    void* context = nullptr;
    bool shellMade = false;
    std::int32_t savedEndOfLine = 1;
};

TEST_F(CryptFilesTest, ContextsLiveInTheirHeapAndAreClearedWhenDisposed) {
    Buffer::Handle heap = Buffer::Find(CryptFiles::BufferName);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(Buffer::GetKind(heap), Buffer::Heap);
    BlowFish::Context expected;
    ASSERT_TRUE(BlowFish::SetKey(&expected, "file key", 8, 2));
    EXPECT_EQ(0, std::memcmp(context, &expected, sizeof expected));

    void* second = nullptr;
    ASSERT_TRUE(CryptFiles::CreateCipher("other", 5, 1, second));
    // Taken before DisposeCipher sets second to nil; the heap itself stays until TearDown.
    auto* left = static_cast<const std::uint8_t*>(second);
    CryptFiles::DisposeCipher(second);
    EXPECT_EQ(second, nullptr);
    // The zone keeps its free list in the region's first bytes; the rest of the schedule is
    // gone.
    const std::vector<std::uint8_t> rest(left + 16, left + BlowFish::ContextSize());
    EXPECT_EQ(rest, std::vector<std::uint8_t>(rest.size(), 0));

    // Starts out non-nil to show that a refused key clears the variable. Disposing of nil
    // afterwards is allowed.
    void* refused = &expected;
    EXPECT_FALSE(CryptFiles::CreateCipher("key", 3, 3, refused));
    EXPECT_EQ(refused, nullptr);
    CryptFiles::DisposeCipher(refused);
    EXPECT_EQ(refused, nullptr);
}

// The file has the plain length and no header; whole groups are stored enciphered each by
// itself, the last length MOD 8 bytes plain.
TEST_F(CryptFilesTest, StoredLayout) {
    for (std::size_t length : {0u, 5u, 8u, 21u, 64u}) {
        SCOPED_TRACE(length);
        const std::string plain = Pattern(length, static_cast<std::uint32_t>(length));
        Store(plain);
        const std::string stored = folder.Read("c.bin");
        ASSERT_EQ(stored.size(), length);
        // The division rounds down to whole groups: 21 / 8 * 8 = 16, which leaves 5 plain bytes.
        // For lengths 0 and 5 the loop below has no group to check.
        const std::size_t whole = length / 8 * 8;
        EXPECT_EQ(stored.substr(whole), plain.substr(whole));
        for (std::size_t group = 0; group < whole; group += 8) {
            EXPECT_NE(stored.substr(group, 8), plain.substr(group, 8)) << group;
        }
        EXPECT_EQ(Decoded(), plain);
        // Asks for 4 bytes more than the file has; count comes back as the real length. An empty
        // file counts as a success here, while ReadBinary at the end of a file reports EndOfFile.
        std::string read(length + 4, '#');
        std::int32_t count = static_cast<std::int32_t>(read.size());
        EXPECT_EQ(BinaryFiles::ReadWholeFile(Name(Path()), context, count, read.data()), true);
        EXPECT_EQ(read.substr(0, static_cast<std::size_t>(count)), plain);
    }
    // Without the context the stored bytes are what a plain read gives.
    Store("0123456789abcdef");
    std::string read(16, '\0');
    std::int32_t count = 16;
    ASSERT_TRUE(BinaryFiles::ReadWholeFile(Name(Path()), nullptr, count, read.data()));
    EXPECT_NE(read, "0123456789abcdef");
}

TEST_F(CryptFilesTest, ReadsInsideAGroupDeliverThePlainBytes) {
    const std::string plain = "0123456789ABCDEF";
    Store(plain);
    OpenBoth();
    EXPECT_EQ(ReadAt(5, 3), "567");
    EXPECT_EQ(Position(), 8);
    // Bytes 3 to 12 touch both groups, yet the position afterwards is 13 and not 16: the whole
    // groups needed for deciphering must not show in it.
    EXPECT_EQ(ReadAt(3, 10), "3456789ABC");
    EXPECT_EQ(Position(), 13);
}

TEST_F(CryptFilesTest, WritesInsideAGroupChangeOnlyTheirBytes) {
    // In a file of 21 bytes, 0 to 15 are whole groups and 16 to 20 the plain tail. Four bytes at
    // 19 lengthen it to 23; six at 14 touch both an enciphered group and the tail.
    const struct {
        const char* what;
        std::size_t length;
        std::int32_t at;
        std::string data;
    } cases[] = {
        {"two bytes at 3 of 16", 16, 3, "xy"},
        {"one byte at 0", 16, 0, "x"},
        {"across a group boundary", 16, 6, "wxyz"},
        {"into the plain last group", 21, 18, "xy"},
        {"over the last group's end", 21, 19, "wxyz"},
        {"from a whole group into the short one", 21, 14, "uvwxyz"},
        {"a group exactly", 16, 8, "abcdefgh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string model = Pattern(c.length, 3);
        Store(model);
        OpenBoth();
        EXPECT_TRUE(WriteAt(c.at, c.data));
        EXPECT_EQ(Position(), c.at + static_cast<std::int32_t>(c.data.size()));
        // replace limits the removed range to the string's end but inserts all the data, so a
        // write over the end lengthens the model just as it does the file.
        model.replace(static_cast<std::size_t>(c.at), c.data.size(), c.data);
        EXPECT_EQ(ReadAt(0, static_cast<std::int32_t>(model.size()) + 8), model);
        ASSERT_TRUE(Files::Close(rec));
        EXPECT_EQ(Decoded(), model);
    }
}

// Reads and writes go through the work buffer in chunks of 20464 bytes; a chunk's head and
// tail are read back from the file.
TEST_F(CryptFilesTest, ChunkBoundaries) {
    // 20464 is 2558 whole groups. The lengths lie around one chunk, a group's width past it, at
    // and just past two chunks, and 3 bytes past three: 61395 = 3 * 20464 + 3.
    for (std::int32_t length : {20463, 20464, 20465, 20471, 20472, 40928, 40929, 61395}) {
        // 3 starts inside a group, so the first and last groups are written in part; 0 and 8 start
        // on a group boundary.
        for (std::int32_t at : {0, 3, 8}) {
            SCOPED_TRACE(std::to_string(length) + " at " + std::to_string(at));
            // The 40 extra bytes leave a rest behind the write, which must come back unchanged.
            std::string model = Pattern(static_cast<std::size_t>(length + 40), 11);
            Store(model);
            OpenBoth();
            const std::string data = Pattern(static_cast<std::size_t>(length), 12);
            EXPECT_TRUE(WriteAt(at, data));
            model.replace(static_cast<std::size_t>(at), data.size(), data);
            EXPECT_EQ(ReadAt(at, length), data);
            EXPECT_EQ(Position(), at + length);
            EXPECT_EQ(ReadAt(0, static_cast<std::int32_t>(model.size())), model);
            ASSERT_TRUE(Files::Close(rec));
            EXPECT_EQ(Decoded(), model);
        }
    }
}

TEST_F(CryptFilesTest, ReadsAtAndPastTheEnd) {
    // The file has 13 bytes. A read that gets something succeeds even when short: 5 bytes at 11
    // deliver "BC". One that gets nothing fails with EndOfFile, sets count to 0 and leaves the
    // position where the seek put it, even at 40.
    const struct {
        std::int32_t at;
        std::int32_t count;
        bool ok;
        std::int32_t result;
        std::string read;
    } cases[] = {
        {13, 4, false, Files::EndOfFile, ""},
        {15, 1, false, Files::EndOfFile, ""},
        {16, 4, false, Files::EndOfFile, ""},
        {40, 4, false, Files::EndOfFile, ""},
        {11, 5, true, 0, "BC"},
        {6, 20, true, 0, "6789ABC"},
    };
    Store("0123456789ABC");
    OpenBoth();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        Seek(c.at);
        std::string bytes(static_cast<std::size_t>(c.count), '#');
        std::int32_t count = c.count;
        EXPECT_EQ(BinaryFiles::ReadBinary(rec, count, bytes.data()), c.ok);
        EXPECT_EQ(Files::LastResult, c.result);
        EXPECT_EQ(bytes.substr(0, static_cast<std::size_t>(count)), c.read);
        EXPECT_EQ(Position(), c.at + count);
    }
}

// A changed length regroups the bytes: a group cut short is stored plain, one made whole is
// enciphered, and the added bytes read as zeros.
TEST_F(CryptFilesTest, SetFileEOFKeepsTheGroupsRight) {
    // 16 to 13 turns the second group into 5 plain bytes. 13 to 16 fills the tail with three zeros
    // and enciphers the group it completes. 21 to 16 drops the tail and leaves the groups as they
    // are.
    const struct {
        std::size_t length;
        std::int32_t to;
    } cases[] = {{16, 13}, {16, 8}, {16, 0}, {21, 19}, {21, 16}, {13, 16},
                 {13, 20}, {5, 24}, {24, 3}, {21, 21}, {0, 11},  {8, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " to " + std::to_string(c.to));
        std::string model = Pattern(c.length, 5);
        Store(model);
        OpenBoth();
        ASSERT_TRUE(BinaryFiles::SetFileEOF(rec, c.to));
        // Setting the length also moves the position to the new end.
        EXPECT_EQ(Position(), c.to);
        model.resize(static_cast<std::size_t>(c.to), '\0');
        EXPECT_EQ(ReadAt(0, c.to + 8), model);
        ASSERT_TRUE(Files::Close(rec));
        EXPECT_EQ(Decoded(), model);
        EXPECT_EQ(folder.Read("c.bin").size(), model.size());
    }
}

// A write that starts past the end leaves zeros in the gap, enciphered with the rest.
TEST_F(CryptFilesTest, WritesPastTheEnd) {
    // With 5 bytes stored, 3 more at 20 make 23: zeros from 5 to 19, two whole groups and a tail
    // of 7. The old plain tail thus becomes part of an enciphered group. The gap up to 40000 is
    // longer than one chunk of 20464 bytes.
    const struct {
        std::size_t length;
        std::int32_t at;
        std::size_t count;
    } cases[] = {{5, 20, 3}, {5, 6, 1}, {16, 17, 10}, {13, 40000, 5}, {0, 3, 2}, {8, 30, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " at " + std::to_string(c.at));
        std::string model = Pattern(c.length, 9);
        Store(model);
        OpenBoth();
        const std::string data = Pattern(c.count, 10);
        EXPECT_TRUE(WriteAt(c.at, data));
        model.resize(static_cast<std::size_t>(c.at), '\0');
        model += data;
        EXPECT_EQ(ReadAt(0, static_cast<std::int32_t>(model.size())), model);
        ASSERT_TRUE(Files::Close(rec));
        EXPECT_EQ(Decoded(), model);
    }
}

// Random writes, reads and lengths through a context against a plain model of the file.
TEST_F(CryptFilesTest, RandomOperationsMatchAPlainModel) {
    std::mt19937 random(2024);
    std::string model;
    Store(model);
    OpenBoth();
    auto upTo = [&](std::int32_t n) {
        return static_cast<std::int32_t>(random() % static_cast<std::uint32_t>(n + 1));
    };
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const std::int32_t size = static_cast<std::int32_t>(model.size());
        // A start may lie up to 12 bytes past the end, more than a whole group, so gaps occur as
        // well.
        const std::int32_t at = upTo(size + 12);
        // Every fiftieth step may move up to 30001 bytes, which is more than one chunk; the others
        // move 1 to 41.
        const std::int32_t count = step % 50 == 0 ? 1 + upTo(30000) : 1 + upTo(40);
        switch (random() % 4) {
        case 0:
        case 1: {
            const std::string data = Pattern(static_cast<std::size_t>(count), random());
            // ASSERT ends the run at the first failed write, since the later steps build on the
            // same model.
            ASSERT_TRUE(WriteAt(at, data));
            // replace throws for a start past the string's end, so the gap is first filled with
            // the zeros the file gets.
            if (static_cast<std::size_t>(at) > model.size()) {
                model.resize(static_cast<std::size_t>(at), '\0');
            }
            model.replace(static_cast<std::size_t>(at), data.size(), data);
            break;
        }
        case 2: {
            const std::string want = at < size ? model.substr(static_cast<std::size_t>(at),
                                                              static_cast<std::size_t>(count))
                                               : std::string();
            ASSERT_EQ(ReadAt(at, count), want);
            EXPECT_EQ(Position(), at + static_cast<std::int32_t>(want.size()));
            break;
        }
        default:
            ASSERT_TRUE(BinaryFiles::SetFileEOF(rec, at));
            model.resize(static_cast<std::size_t>(at), '\0');
        }
    }
    EXPECT_EQ(ReadAt(0, static_cast<std::int32_t>(model.size())), model);
    ASSERT_TRUE(Files::Close(rec));
    EXPECT_EQ(Decoded(), model);
}

// Text lines written one by one through a context into a file opened for writing only: each
// line's head is read back.
TEST_F(CryptFilesTest, TextLinesThroughAContext) {
    ASSERT_TRUE(
        TextFiles::OpenText(Name(Path()), context, Files::OpenWrite | Files::OpenCreate, rec));
    // With two bytes of line end the lines start at 0, 12, 17 and 19, and the file ends at 48. The
    // second line thus begins inside the group from 8 to 15, whose first four bytes are already
    // enciphered and have to be kept.
    const char* const lines[] = {"first line", "2nd", "", "the fourth and longest line"};
    std::string model;
    for (const char* line : lines) {
        std::int32_t count = static_cast<std::int32_t>(std::strlen(line));
        ASSERT_TRUE(TextFiles::WriteLine(rec, count, line));
        model += std::string(line) + "\r\n";
    }
    ASSERT_TRUE(TextFiles::CloseText(rec));
    EXPECT_EQ(Decoded(), model);
    ASSERT_TRUE(TextFiles::OpenText(Name(Path()), context, Files::OpenRead, rec));
    for (const char* line : lines) {
        char read[64] = "";
        // Goes in as the room in the buffer and comes back as the line's length without its line
        // end, 0 for the empty line.
        std::int32_t count = sizeof read;
        ASSERT_TRUE(TextFiles::ReadLine(rec, count, read)) << line;
        EXPECT_EQ(std::string(read, static_cast<std::size_t>(count)), line);
    }
}

TEST_F(CryptFilesTest, ANilContextIsRefused) {
    Store("plain");
    OpenBoth();
    // The context is taken out of the open record to reach the cipher routines without one. It has
    // to be back before the next read through BinaryFiles.
    void* kept = rec.cipher;
    rec.cipher = nullptr;
    char bytes[8] = "";
    std::int32_t count = 5;
    EXPECT_EQ(CryptFiles::CipherRead(rec, count, bytes), -1);
    EXPECT_EQ(count, 0);
    count = 2;
    EXPECT_EQ(CryptFiles::CipherWrite(rec, count, "xy"), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(CryptFiles::CipherSetEOF(rec, 0), -1);
    rec.cipher = kept;
    // The old text and length show that neither the refused write nor the refused cut to 0 reached
    // the file.
    EXPECT_EQ(ReadAt(0, 5), "plain");
}

} // namespace
