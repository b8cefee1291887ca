// Host files on real files in a fresh temporary folder: open flags, reads and writes, positions
// and sizes, name operations and their codes, directories, result texts and the line reader.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "host/HostFileDialogs.h"
#include "host/HostFiles.h"
#include "host/Win32.h"
#include "tests/support/TempFolder.h"

namespace {

using Host::FileHandle;
using Host::NoFile;

// The host functions return 0 for success and a Windows error as its negated code:
// ERROR_FILE_NOT_FOUND is 2, so a missing file gives -2.
constexpr std::int32_t FileNotFound = -ERROR_FILE_NOT_FOUND;
constexpr std::int32_t PathNotFound = -ERROR_PATH_NOT_FOUND;
constexpr std::int32_t AccessDenied = -ERROR_ACCESS_DENIED;
constexpr std::int32_t SharingViolation = -ERROR_SHARING_VIOLATION;
constexpr std::int32_t FileExists = -ERROR_FILE_EXISTS;
constexpr std::int32_t AlreadyExists = -ERROR_ALREADY_EXISTS;
// What ReadFileLine returns once nothing is left. ReadFileBytes differs: at the end it returns 0
// with a count of 0.
constexpr std::int32_t EndOfFile = -38;

// The open flags are 16 bits wide and write-through is the sign bit. The cast keeps the bit
// pattern, so write-through with read access (1) becomes -32767.
std::int16_t Flags(int bits) {
    return static_cast<std::int16_t>(bits);
}

// A fresh temporary folder; the process's current directory is put back as it was.
class HostFiles : public testing::Test {
  protected:
    void SetUp() override { GetCurrentDirectoryA(sizeof savedDirectory, savedDirectory); }

    // Runs before the members are destroyed. Windows does not remove a folder that is a process's
    // current directory, so the old one must be back before the temporary folder goes, and the
    // handles left open are closed first.
    void TearDown() override {
        for (FileHandle handle : opened) {
            Host::CloseFileHandle(handle);
        }
        SetCurrentDirectoryA(savedDirectory);
    }

    std::string Path(const char* name) const { return temp.File(name); }
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
    // on.
    void Write(const char* name, const std::string& bytes) const {
        ASSERT_TRUE(temp.Write(name, bytes)) << name;
    }
    std::string Contents(const char* name) const { return temp.Read(name); }
    bool Exists(const char* name) const { return temp.Exists(name); }

    // Opens and keeps the handle for closing at the end; the result code.
    std::int32_t Open(const char* name, int flags, FileHandle& handle) {
        std::int32_t result = Host::OpenFileByName(Path(name).c_str(), handle, Flags(flags));
        if (result == 0) {
            opened.push_back(handle);
        }
        return result;
    }

    // Takes the handle off the list before closing it. Left there, TearDown would close it a
    // second time, by when Windows may have given the same value to another file.
    void Close(FileHandle handle) {
        for (auto it = opened.begin(); it != opened.end(); ++it) {
            if (*it == handle) {
                opened.erase(it);
                break;
            }
        }
        EXPECT_EQ(Host::CloseFileHandle(handle), 0);
    }

    // The count goes in as the bytes to write and comes back as the bytes written: the full length
    // on success, 0 on failure.
    std::int32_t WriteText(FileHandle handle, const std::string& bytes) {
        std::int32_t count = static_cast<std::int32_t>(bytes.size());
        std::int32_t result = Host::WriteFileBytes(handle, count, bytes.data());
        EXPECT_EQ(count, result == 0 ? static_cast<std::int32_t>(bytes.size()) : 0);
        return result;
    }

    // The string is made large enough for the whole request, then cut to the count that came back.
    // Asking for 10 bytes of "keep" sets count to 4 and returns "keep".
    std::string ReadText(FileHandle handle, std::int32_t count) {
        std::string bytes(static_cast<size_t>(count), '\0');
        EXPECT_EQ(Host::ReadFileBytes(handle, count, bytes.data()), 0);
        bytes.resize(static_cast<size_t>(count));
        return bytes;
    }

    std::int32_t Position(FileHandle handle) {
        // Starts at -1, which is no valid position, so a call that reports success without setting
        // it is noticed.
        std::int32_t position = -1;
        EXPECT_EQ(Host::GetFileHandlePos(handle, position), 0);
        return position;
    }

    std::int32_t Size(FileHandle handle) {
        std::int32_t size = -1;
        EXPECT_EQ(Host::GetFileHandleSize(handle, size), 0);
        return size;
    }

    TestSupport::TempFolder temp;
    std::vector<FileHandle> opened;
    char savedDirectory[MAX_PATH] = "";
};

// The bits as these tests combine them: 1 reads, 2 writes, 4 appends, 8 creates or replaces, 16
// empties an existing file, and 32 lets a writer share the file.
TEST_F(HostFiles, OpenFlagsAndTheirResults) {
    FileHandle handle = 0;
    EXPECT_EQ(Open("missing.txt", 1, handle), FileNotFound);
    EXPECT_EQ(handle, NoFile);
    EXPECT_EQ(Open("missing.txt", 2, handle), FileNotFound);
    EXPECT_EQ(Open("missing.txt", 2 + 16, handle), FileNotFound); // truncate needs the file
    // Flag 8 makes a missing file but not a missing folder on the way to it.
    EXPECT_EQ(Open("nofolder\\x.txt", 2 + 8, handle), PathNotFound);
    EXPECT_FALSE(Exists("missing.txt"));

    ASSERT_EQ(Open("made.txt", 2 + 8, handle), 0);
    EXPECT_NE(handle, NoFile);
    EXPECT_EQ(WriteText(handle, "fresh"), 0);
    // A writer opened without 32 keeps others out, so the file has to be closed before Contents
    // reads it by name.
    Close(handle);
    EXPECT_EQ(Contents("made.txt"), "fresh");

    Write("old.txt", "previous contents");
    ASSERT_EQ(Open("old.txt", 2 + 8, handle), 0); // 8 replaces an existing file
    // Measured before anything is written: the open itself has emptied the file.
    EXPECT_EQ(Size(handle), 0);
    Close(handle);

    Write("old.txt", "previous contents");
    // 16 empties the file as 8 does, but as shown above it fails when the file is missing.
    ASSERT_EQ(Open("old.txt", 1 + 2 + 16, handle), 0);
    EXPECT_EQ(Size(handle), 0);
    Close(handle);
    EXPECT_EQ(Contents("old.txt"), "");

    Write("plain.txt", "keep");
    ASSERT_EQ(Open("plain.txt", 1 + 2, handle), 0); // neither 8 nor 16: contents stay
    // More is asked for than the file holds; the four bytes that come back are the whole contents.
    EXPECT_EQ(ReadText(handle, 10), "keep");
    Close(handle);
}

TEST_F(HostFiles, AppendWritesAtTheEnd) {
    Write("hundred.bin", std::string(100, 'x'));
    FileHandle handle = 0;
    // Append does not replace write access, so 2 is given along with 4. The position starts at the
    // old size, 100, and the four bytes of "tail" land behind it.
    ASSERT_EQ(Open("hundred.bin", 4 + 2, handle), 0);
    EXPECT_EQ(Position(handle), 100);
    EXPECT_EQ(WriteText(handle, "tail"), 0);
    Close(handle);
    EXPECT_EQ(Contents("hundred.bin"), std::string(100, 'x') + "tail");
}

TEST_F(HostFiles, WriteAccessWithoutSharingIsExclusive) {
    Write("shared.txt", "abc");
    struct Case {
        int first;
        int second;
        std::int32_t result;
    };
    // Each row opens the file twice, the second time while the first handle is held. Windows
    // checks both ways: the new access against what the first handle shares, and the new sharing
    // against the access already held. So 1 then 2 fails because the new writer will not share
    // with the reader, while 2 + 32 then 1 shows that a reader puts up with a writer.
    const Case cases[] = {
        {2, 1, SharingViolation},      // written exclusively: no reader
        {2, 1 + 32, SharingViolation}, // not even one that shares
        {1, 2, SharingViolation},      // a second writer would be exclusive
        {2 + 32, 1, 0},                // a writer that shares lets readers in
        {2 + 32, 2 + 32, 0},           // and other sharing writers
        {1, 1, 0},                     // readers share
        {1 + 2 + 32, 1, 0},
    };
    for (const Case& c : cases) {
        FileHandle first = 0;
        ASSERT_EQ(Open("shared.txt", c.first, first), 0) << c.first;
        FileHandle second = 0;
        EXPECT_EQ(Open("shared.txt", c.second, second), c.result)
            << c.first << " then " << c.second;
        // A refused second open leaves nothing to close.
        if (c.result == 0) {
            Close(second);
        }
        // The first handle must go before the next row, whose opens would otherwise be checked
        // against it too.
        Close(first);
    }
}

TEST_F(HostFiles, WriteThroughIsAccepted) {
    FileHandle handle = 0;
    // The contents read back the same with or without write-through, so this shows that the flag
    // is accepted and the data arrives, not how it travels to the disk.
    ASSERT_EQ(Open("through.txt", Host::FileWriteThrough | 2 | 8, handle), 0);
    EXPECT_EQ(WriteText(handle, "direct"), 0);
    Close(handle);
    EXPECT_EQ(Contents("through.txt"), "direct");
    // The sign bit alone with read access opens an existing file.
    ASSERT_EQ(Open("through.txt", Host::FileWriteThrough | 1, handle), 0);
    EXPECT_EQ(ReadText(handle, 6), "direct");
    Close(handle);
}

TEST_F(HostFiles, CreateFileByNameWithAndWithoutOverwrite) {
    const std::string name = Path("created.txt");
    EXPECT_EQ(Host::CreateFileByName(name.c_str(), false), 0);
    EXPECT_TRUE(Exists("created.txt"));
    // The new file is empty. With text in it, a refused create (contents kept) can be told from an
    // overwriting one (contents gone).
    Write("created.txt", "data");
    EXPECT_EQ(Host::CreateFileByName(name.c_str(), false), FileExists);
    EXPECT_EQ(Contents("created.txt"), "data");
    EXPECT_EQ(Host::CreateFileByName(name.c_str(), true), 0);
    EXPECT_TRUE(Exists("created.txt"));
    EXPECT_EQ(Contents("created.txt"), "");
    // Closed again: the file can be opened exclusively at once.
    FileHandle handle = 0;
    EXPECT_EQ(Open("created.txt", 2, handle), 0);
}

TEST_F(HostFiles, FlushFileByNameKeepsTheContentsAndWantsTheFile) {
    Write("flushed.txt", "contents");
    EXPECT_EQ(Host::FlushFileByName(Path("flushed.txt").c_str()), 0);
    EXPECT_EQ(Contents("flushed.txt"), "contents");
    // -2 is the same code as FileNotFound: flushing by name does not create the file.
    EXPECT_EQ(Host::FlushFileByName(Path("missing.txt").c_str()), -2);
    // A file held open for writing without sharing cannot be flushed by another handle.
    FileHandle handle = 0;
    ASSERT_EQ(Open("flushed.txt", 2, handle), 0);
    // -32 is SharingViolation. The flush by name opens the file for itself and so falls under the
    // same sharing rules as any other open.
    EXPECT_EQ(Host::FlushFileByName(Path("flushed.txt").c_str()), -32);
    Close(handle);
}

TEST_F(HostFiles, ReadAndWriteCountsAtTheEndOfTheFile) {
    Write("six.txt", "abcdef");
    FileHandle handle = 0;
    ASSERT_EQ(Open("six.txt", 1 + 2, handle), 0);
    EXPECT_EQ(ReadText(handle, 4), "abcd");
    EXPECT_EQ(ReadText(handle, 4), "ef"); // only what is left
    EXPECT_EQ(ReadText(handle, 4), "");   // at the end: count 0, result 0
    // The reads have left the position at 6, the end, so the two bytes extend the file to 8
    // instead of replacing anything.
    EXPECT_EQ(WriteText(handle, "gh"), 0);
    EXPECT_EQ(Size(handle), 8);
    Close(handle);
    EXPECT_EQ(Contents("six.txt"), "abcdefgh");

    // A read without read access, or a write without write access, fails with no byte moved.
    ASSERT_EQ(Open("six.txt", 2, handle), 0);
    char buffer[4] = "xyz";
    // Starts at the number wanted, so the 0 checked below must have been set by the failing call.
    std::int32_t count = 4;
    EXPECT_EQ(Host::ReadFileBytes(handle, count, buffer), AccessDenied);
    EXPECT_EQ(count, 0);
    Close(handle);
    ASSERT_EQ(Open("six.txt", 1, handle), 0);
    // The failed read set count to 0, so it needs a new value; otherwise the write would be asked
    // to move nothing.
    count = 3;
    EXPECT_EQ(Host::WriteFileBytes(handle, count, buffer), AccessDenied);
    EXPECT_EQ(count, 0);
    Close(handle);
    EXPECT_EQ(Contents("six.txt"), "abcdefgh");
}

TEST_F(HostFiles, PositionsAndSizes) {
    Write("ten.txt", "0123456789");
    FileHandle handle = 0;
    ASSERT_EQ(Open("ten.txt", 1 + 2, handle), 0);
    struct Seek {
        std::int32_t mode;
        std::int32_t offset;
        std::int32_t position;
    };
    // Mode 0 counts from the start, 1 from the current position and 2 from the end. The rows build
    // on one another: 4, then 4 + 3 = 7, then 7 - 5 = 2, and from the end of ten bytes 10 - 1 = 9.
    // The order matters for the rows with mode 1.
    const Seek seeks[] = {
        {0, 4, 4},  {1, 3, 7},  {1, -5, 2},
        {2, -1, 9}, {2, 0, 10}, {7, 6, 6}, // any other mode counts from the start
        {-1, 1, 1},
    };
    for (const Seek& s : seeks) {
        EXPECT_EQ(Host::SeekFileHandle(handle, s.mode, s.offset), 0) << s.mode;
        EXPECT_EQ(Position(handle), s.position) << s.mode << " " << s.offset;
    }
    EXPECT_EQ(Host::SeekFileHandle(handle, 0, -1), -ERROR_NEGATIVE_SEEK); // before the start
    // The refused seek leaves the position where the last row of the table put it.
    EXPECT_EQ(Position(handle), 1);

    // Setting the size also moves the position to the new end, here from 1 to 4.
    EXPECT_EQ(Host::SetFileHandleSize(handle, 4), 0);
    EXPECT_EQ(Size(handle), 4);
    EXPECT_EQ(Position(handle), 4);
    EXPECT_EQ(Host::SetFileHandleSize(handle, 12), 0);
    EXPECT_EQ(Size(handle), 12);
    Close(handle);
    // Growing from 4 to 12 adds eight zero bytes; the digits cut off before do not come back. The
    // expected text is built with a length because it contains NULs.
    EXPECT_EQ(Contents("ten.txt"), std::string("0123") + std::string(8, '\0'));

    std::int32_t size = -1;
    EXPECT_EQ(Host::GetFileSizeByName(Path("ten.txt").c_str(), size), 0);
    EXPECT_EQ(size, 12);
}

TEST_F(HostFiles, SizeByNameWhileTheFileIsOpen) {
    Write("busy.txt", "12345");
    FileHandle handle = 0;
    std::int32_t size = -1;
    // With 32 the writer shares, so the size can be read by name while the handle is open. Without
    // it, below, the same call runs into a sharing violation.
    ASSERT_EQ(Open("busy.txt", 2 + 32, handle), 0);
    EXPECT_EQ(Host::GetFileSizeByName(Path("busy.txt").c_str(), size), 0);
    EXPECT_EQ(size, 5);
    Close(handle);
    ASSERT_EQ(Open("busy.txt", 2, handle), 0);
    EXPECT_EQ(Host::GetFileSizeByName(Path("busy.txt").c_str(), size), SharingViolation);
}

TEST_F(HostFiles, NameOperationsAndTheirCodes) {
    ASSERT_TRUE(CreateDirectoryA(Path("sub").c_str(), nullptr));
    Write("a.txt", "alpha");
    Write("b.txt", "beta");
    Write("locked.txt", "read only");
    // Set only after the contents are written, since the attribute blocks write access from then
    // on.
    ASSERT_TRUE(SetFileAttributesA(Path("locked.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    FileHandle held = 0;
    Write("held.txt", "open");
    // Held for the whole test. Even a handle that only reads keeps the file from being deleted.
    ASSERT_EQ(Open("held.txt", 1, held), 0);

    const auto P = [this](const char* name) { return Path(name); };
    struct Case {
        const char* what;
        std::int32_t result;
        std::int32_t expected;
    };
    FileHandle handle = 0;
    std::int32_t size = 0;
    // The operations run here, in row order, while the table is filled; the loop below only
    // compares the results. They share the same files, so an operation that wrongly succeeds can
    // change the outcome of later rows.
    const Case cases[] = {
        {"open a missing file", Open("none.txt", 1, handle), FileNotFound},
        {"open a folder as a file", Open("sub", 1, handle), AccessDenied},
        {"size of a missing file", Host::GetFileSizeByName(P("none.txt").c_str(), size),
         FileNotFound},
        {"size of a folder", Host::GetFileSizeByName(P("sub").c_str(), size), AccessDenied},
        {"delete a missing file", Host::DeleteFileByName(P("none.txt").c_str()), FileNotFound},
        {"delete in a missing folder", Host::DeleteFileByName(P("no\\none.txt").c_str()),
         PathNotFound},
        {"delete a file held open", Host::DeleteFileByName(P("held.txt").c_str()),
         SharingViolation},
        {"delete a read-only file", Host::DeleteFileByName(P("locked.txt").c_str()), AccessDenied},
        {"replace a read-only file",
         Host::ReplaceFileByName(P("a.txt").c_str(), P("locked.txt").c_str()), AccessDenied},
        {"write a read-only file", Open("locked.txt", 2, handle), AccessDenied},
        {"create over a read-only file", Open("locked.txt", 2 + 8, handle), AccessDenied},
        {"truncate a read-only file", Open("locked.txt", 1 + 2 + 16, handle), AccessDenied},
        {"create by name over a read-only file",
         Host::CreateFileByName(P("locked.txt").c_str(), true), AccessDenied},
        {"move a missing file", Host::MoveFileByName(P("none.txt").c_str(), P("c.txt").c_str()),
         FileNotFound},
        {"move onto a file", Host::MoveFileByName(P("a.txt").c_str(), P("b.txt").c_str()),
         AlreadyExists},
        {"copy a missing file", Host::CopyFileByName(P("none.txt").c_str(), P("c.txt").c_str()),
         FileNotFound},
        {"copy onto a file", Host::CopyFileByName(P("a.txt").c_str(), P("b.txt").c_str()),
         FileExists},
        {"make an existing folder", Host::CreateDir(P("sub").c_str()), AlreadyExists},
        {"make a folder in a missing one", Host::CreateDir(P("no\\sub").c_str()), PathNotFound},
        {"enter a missing folder", Host::ChangeCurrentDir(P("none").c_str()), FileNotFound},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, c.expected) << c.what;
    }
    // Refused operations must leave the files as they were: a move or copy onto b.txt that went
    // through would have left "alpha" in it.
    EXPECT_EQ(Contents("a.txt"), "alpha");
    EXPECT_EQ(Contents("b.txt"), "beta");
    EXPECT_TRUE(Exists("held.txt"));
    EXPECT_EQ(Contents("locked.txt"), "read only");
    // The attribute blocks writing, not reading.
    EXPECT_EQ(Open("locked.txt", 1, handle), 0);
    EXPECT_EQ(GetFileAttributesA(Path("locked.txt").c_str()) & FILE_ATTRIBUTE_READONLY,
              static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    // Moving or copying a missing file must not leave an empty target behind.
    EXPECT_FALSE(Exists("c.txt"));
}

TEST_F(HostFiles, NameOperationsThatSucceed) {
    Write("a.txt", "alpha");
    Write("b.txt", "beta");
    EXPECT_EQ(Host::CopyFileByName(Path("a.txt").c_str(), Path("copy.txt").c_str()), 0);
    EXPECT_EQ(Contents("copy.txt"), "alpha");
    EXPECT_EQ(Host::MoveFileByName(Path("copy.txt").c_str(), Path("moved.txt").c_str()), 0);
    EXPECT_FALSE(Exists("copy.txt"));
    EXPECT_EQ(Contents("moved.txt"), "alpha");
    // Replacing is a move that may land on an existing file: the source name disappears and the
    // target takes its contents. MoveFileByName refuses the same situation with AlreadyExists.
    EXPECT_EQ(Host::ReplaceFileByName(Path("moved.txt").c_str(), Path("b.txt").c_str()), 0);
    EXPECT_FALSE(Exists("moved.txt"));
    EXPECT_EQ(Contents("b.txt"), "alpha");
    // With no file of the target name, replacing works as a plain move.
    EXPECT_EQ(Host::ReplaceFileByName(Path("b.txt").c_str(), Path("new.txt").c_str()), 0);
    EXPECT_EQ(Contents("new.txt"), "alpha");
    EXPECT_EQ(Host::DeleteFileByName(Path("new.txt").c_str()), 0);
    EXPECT_FALSE(Exists("new.txt"));

    EXPECT_EQ(Host::CreateDir(Path("sub").c_str()), 0);
    EXPECT_EQ(Host::ChangeCurrentDir(Path("sub").c_str()), 0);
    char now[MAX_PATH];
    GetCurrentDirectoryA(sizeof now, now);
    // Compared without regard to case, as Windows file names are.
    EXPECT_STRCASEEQ(now, Path("sub").c_str());
}

TEST_F(HostFiles, CurrentDirectoryEndsWithABackslash) {
    ASSERT_EQ(Host::ChangeCurrentDir(temp.Path().c_str()), 0);
    const std::string& expected = temp.Path();
    const std::int32_t length = static_cast<std::int32_t>(expected.size());
    // The '#' fill is longer than the text by more than its NUL, so there is spare room behind the
    // size that is passed in.
    std::vector<char> buffer(static_cast<size_t>(length) + 8, '#');
    ASSERT_EQ(Host::GetCurrentDir(buffer.data(), length + 1), 0); // the text and its NUL
    EXPECT_STRCASEEQ(buffer.data(), expected.c_str());
    // The length alone has no room for the NUL and is refused, as are the smaller sizes down to 0.
    // The path is not cut short to fit.
    for (std::int32_t size : {length, length - 1, 2, 0}) {
        EXPECT_EQ(Host::GetCurrentDir(buffer.data(), size), -ERROR_INSUFFICIENT_BUFFER) << size;
    }

    // A root, which ends with a backslash already, gets a second one, as the default directory.
    char root[8] = "#######";
    ASSERT_EQ(Host::ChangeCurrentDir("C:\\"), 0);
    // "C:\" with the added backslash is four characters, five with the NUL: a size of 4 is one too
    // few, and 5 fits exactly.
    EXPECT_EQ(Host::GetCurrentDir(root, 4), -ERROR_INSUFFICIENT_BUFFER);
    ASSERT_EQ(Host::GetCurrentDir(root, 5), 0);
    EXPECT_STRCASEEQ(root, "C:\\\\");
}

// The callback has no argument for the caller's own data, so it collects into variables outside
// the test.
std::vector<std::pair<std::string, std::int32_t>> entries;
std::set<std::int32_t> entrySizes;

// The directory value is stored with the name, the size separately, because the test expects one
// and the same size for all entries.
void CollectEntry(const char* name, std::int32_t size, std::int32_t directory) {
    entries.emplace_back(name, directory);
    entrySizes.insert(size);
}

TEST_F(HostFiles, ForEachFileSeesEveryEntry) {
    ASSERT_TRUE(CreateDirectoryA(Path("folder").c_str(), nullptr));
    Write("one.txt", "1");
    Write("noextension", "2");
    ASSERT_EQ(Host::ChangeCurrentDir(temp.Path().c_str()), 0);
    // These variables outlive the test, so entries from an earlier run in the same process are
    // dropped first.
    entries.clear();
    entrySizes.clear();
    EXPECT_EQ(Host::ForEachFile(CollectEntry), 0);
    // The order in which Windows lists a folder is not relied on, so the entries are compared as
    // sets.
    std::set<std::pair<std::string, std::int32_t>> seen(entries.begin(), entries.end());
    // Folders are reported with 16 and files with 0. The "." and ".." entries are passed on too,
    // so a callback has to expect them.
    const std::set<std::pair<std::string, std::int32_t>> expected = {
        {".", 16}, {"..", 16}, {"folder", 16}, {"one.txt", 0}, {"noextension", 0}};
    EXPECT_EQ(seen, expected);
    // A set hides repeated entries; comparing the counts shows that none was reported twice.
    EXPECT_EQ(entries.size(), expected.size());
    // The size argument is 260 for each entry, whatever the file's length: one.txt holds a single
    // byte.
    EXPECT_EQ(entrySizes, std::set<std::int32_t>{260});
}

TEST_F(HostFiles, FreeDiskSpaceOfTheCurrentDrive) {
    ASSERT_EQ(Host::ChangeCurrentDir(temp.Path().c_str()), 0);
    // Starts negative, which no free space can be, so a call that leaves it unset fails the next
    // check.
    double bytes = -1.0;
    EXPECT_EQ(Host::FreeDiskSpace(bytes), 0);
    EXPECT_GT(bytes, 0.0);
    ULARGE_INTEGER available;
    ULARGE_INTEGER total;
    ULARGE_INTEGER free;
    // A null path means the current drive, the one FreeDiskSpace reports on. The comparison takes
    // the drive's total free bytes, not the amount available to the user, which a quota can make
    // smaller.
    ASSERT_TRUE(GetDiskFreeSpaceExA(nullptr, &available, &total, &free));
    // The same drive, read a moment apart.
    EXPECT_NEAR(bytes, static_cast<double>(free.QuadPart), 1e8);
}

// The buffer is one byte larger than the size passed on, and that byte must keep its '#'. The size
// has to be at least 1: with 0 no NUL is written, and the text returned would have no end.
std::string ResultText(std::int32_t code, std::int32_t size = 256) {
    std::vector<char> buffer(static_cast<size_t>(size) + 1, '#');
    Host::FileResultText(code, buffer.data(), size);
    EXPECT_EQ(buffer[static_cast<size_t>(size)], '#') << "written past " << size;
    return buffer.data();
}

TEST(HostFileResultText, OwnTextsSystemTextsAndUnknown) {
    struct Case {
        std::int32_t code;
        const char* text;
    };
    // -1 has a text of its own and does not give the words for Windows error 1. The smallest
    // 32-bit value has no positive counterpart, so it cannot be negated into a Windows code; it is
    // written as a subtraction because 2147483648 does not fit an int.
    const Case own[] = {
        {0, "No error"},
        {-1, "User error"},
        {-1000035, "No such volume"},
        {-1000038, "Not open"},
        {-1000040, "Set position error"},
        {-1000039, "unknown error"}, // no such Windows error
        {5, "unknown error"},        // only negated errors are the system's
        {-2147483647 - 1, "unknown error"},
    };
    for (const Case& c : own) {
        EXPECT_EQ(ResultText(c.code), c.text) << c.code;
    }
    // Windows errors give the system's own words, without the line break it ends them with.
    const std::string denied = ResultText(-5);
    const std::string notFound = ResultText(-2);
    for (const std::string& text : {denied, notFound}) {
        EXPECT_FALSE(text.empty());
        EXPECT_NE(text, "unknown error");
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
        EXPECT_NE(text.back(), ' ');
    }
    EXPECT_NE(denied, notFound);
}

TEST(HostFileResultText, CutToTheBuffer) {
    // The size includes the NUL: 4 leaves three characters, 9 just holds the eight of "Not open",
    // and 1 leaves an empty text.
    EXPECT_EQ(ResultText(-1000038, 4), "Not");
    EXPECT_EQ(ResultText(-1000038, 9), "Not open");
    EXPECT_EQ(ResultText(-1000038, 1), "");
    const std::string denied = ResultText(-5);
    // Needs more than five characters, or the cut below would not shorten anything.
    ASSERT_GT(denied.size(), 5u);
    EXPECT_EQ(ResultText(-5, 6), denied.substr(0, 5));
    char untouched[2] = {'#', '#'};
    // Called directly, not through ResultText, because a size of 0 writes nothing at all, not even
    // a NUL.
    Host::FileResultText(0, untouched, 0);
    EXPECT_EQ(untouched[0], '#');
}

TEST(HostDefaultDirectory, CopiedOnlyWhenItFits) {
    char saved[262] = "";
    ASSERT_EQ(Host::GetDefaultDirectory(saved, sizeof saved), 0);
    // The directory and the filter belong to the whole process, so both are saved here and put
    // back at the end.
    const std::int32_t savedFilter = Host::FileDialogFilterIndex;
    Host::FileDialogFilterIndex = 3;
    Host::SetDefaultDirectory("C:\\ab\\");
    EXPECT_EQ(Host::FileDialogFilterIndex, 1); // the dialogs start again with the first filter
    struct Case {
        std::int32_t size;
        std::int32_t result;
        const char* buffer; // after the call, from '#' fill
    };
    // "C:\ab\" has six characters. At 5 the call fails and leaves the buffer alone, at 6 the text
    // fits without a NUL, and at 7 the NUL is added.
    const Case cases[] = {
        {5, -1, "########"},
        {6, 0, "C:\\ab\\##"}, // exactly fills: no NUL
        {7, 0, "C:\\ab\\"},
    };
    for (const Case& c : cases) {
        // Filled anew for each row. Its own NUL at the ninth byte lies beyond the sizes passed in,
        // so the buffer can be compared as a string even when the call writes no terminator.
        char buffer[9] = "########";
        EXPECT_EQ(Host::GetDefaultDirectory(buffer, c.size), c.result) << c.size;
        EXPECT_STREQ(buffer, c.buffer) << c.size;
    }
    Host::SetDefaultDirectory("");
    char buffer[4] = "###";
    // An empty directory fits into 0 bytes, so the call succeeds, again without a NUL as there is
    // no room for one.
    EXPECT_EQ(Host::GetDefaultDirectory(buffer, 0), 0);
    EXPECT_STREQ(buffer, "###");
    EXPECT_EQ(Host::GetDefaultDirectory(buffer, 4), 0);
    EXPECT_STREQ(buffer, "");
    // The directory comes first: setting it resets the filter to 1, which would undo the restored
    // index if the two lines were swapped.
    Host::SetDefaultDirectory(saved);
    Host::FileDialogFilterIndex = savedFilter;
}

// One call of the line reader: what it left in the buffer, its count and its result.
struct Piece {
    std::string text;
    // 0 for a line or a part of one. Any other value ends the reading, and that piece has no text.
    std::int32_t result = 0;
};

class HostFileLines : public HostFiles {
  protected:
    // Reads the file with a buffer of `size` until the end or an error, checking on the way
    // that the buffer holds count bytes, a NUL after them unless they fill it, and nothing
    // beyond.
    std::vector<Piece> ReadPieces(const std::string& contents, std::int32_t size) {
        Write("lines.txt", contents);
        FileHandle handle = 0;
        std::vector<Piece> pieces;
        EXPECT_EQ(Open("lines.txt", 1, handle), 0);
        // Each successful call should use up at least one byte, so a file of n bytes takes at most
        // n + 1 calls, the last one for the end. The limit stops a reader that makes no progress
        // from looping for good.
        for (std::size_t guard = 0; guard <= contents.size() + 1; ++guard) {
            std::vector<char> buffer(static_cast<size_t>(size) + 1, '#');
            // Goes in as the size of the buffer and comes back as the number of bytes in the line,
            // so it is set again for each call.
            std::int32_t count = size;
            Piece piece;
            piece.result = Host::ReadFileLine(handle, buffer.data(), count);
            EXPECT_GE(count, 0);
            EXPECT_LE(count, size);
            EXPECT_EQ(buffer[static_cast<size_t>(size)], '#') << "written past the buffer";
            // With count equal to size the text fills the buffer and there is no NUL; count is
            // then the one sign of where the text ends.
            if (count < size) {
                EXPECT_EQ(buffer[static_cast<size_t>(count)], '\0') << "count " << count;
            }
            // Taken by count, not up to the first NUL, because a line may contain NUL bytes.
            piece.text.assign(buffer.data(), static_cast<size_t>(count));
            if (piece.result != 0) {
                EXPECT_EQ(count, 0);
                pieces.push_back(piece);
                break;
            }
            pieces.push_back(piece);
        }
        Close(handle);
        return pieces;
    }

    // Turns the pieces into one string, so that a failed comparison prints both sides readably:
    // "ab" and "cd" followed by the end of the file give [ab][cd]<-38>.
    static std::string Show(const std::vector<Piece>& pieces) {
        std::string shown;
        for (const Piece& p : pieces) {
            shown += p.result != 0 ? "<" + std::to_string(p.result) + ">" : "[" + p.text + "]";
        }
        return shown;
    }
};

TEST_F(HostFileLines, LinesAtEveryBoundary) {
    struct Case {
        const char* name;
        std::string contents;
        std::int32_t size;
        std::vector<std::string> lines; // then the end of the file
    };
    // With 4 bytes, "abc\r\nde" fits its CR into the first block but not the LF, which must still
    // be used up or an extra empty line would appear. "abcd\r\nef" fills the buffer before its
    // line end, so the CR LF is left for the next call and comes back as an empty piece: "abcd",
    // "", "ef". A one-byte buffer does the same after each letter.
    const Case cases[] = {
        {"CR LF", "ab\r\ncd", 80, {"ab", "cd"}},
        {"LF CR is one line end", "ab\n\rcd", 80, {"ab", "cd"}},
        {"LF and CR alone", "ab\ncd\ref\n", 80, {"ab", "cd", "ef"}},
        {"no line end, 4-byte buffer", "abcdef", 4, {"abcd", "ef"}},
        {"CR LF split across the block end", "abc\r\nde", 4, {"abc", "de"}},
        {"LF CR split across the block end", "abc\n\rde", 4, {"abc", "de"}},
        {"CR at the block end, no partner", "abc\rde", 4, {"abc", "de"}},
        {"CR CR at the block end", "abc\r\rde", 4, {"abc", "", "de"}},
        {"LF LF at the block end", "abc\n\nde", 4, {"abc", "", "de"}},
        {"size - 1 characters, CR LF", "abc\r\nxyz\r\n", 4, {"abc", "xyz"}},
        {"size characters, CR LF", "abcd\r\nef", 4, {"abcd", "", "ef"}},
        {"CR at the last byte of the file", "abc\r", 4, {"abc"}},
        {"CR LF ending the file", "abc\r\n", 4, {"abc"}},
        {"pair then a single CR", "a\r\n\rb", 80, {"a", "", "b"}},
        {"empty lines", "\r\n\r\n\n", 80, {"", "", ""}},
        {"one-byte buffer", "a\r\nb\n\rc", 1, {"a", "", "b", "", "c"}},
        {"no final line end", "ab\ncd", 80, {"ab", "cd"}},
        {"empty file", "", 80, {}},
        {"NUL bytes are text", std::string("a\0b\nc", 5), 80, {std::string("a\0b", 3), "c"}},
    };
    for (const Case& c : cases) {
        std::vector<Piece> expected;
        for (const std::string& line : c.lines) {
            expected.push_back({line, 0});
        }
        // The end of the file is always a call of its own, even after a last line without a line
        // end. A final line end does not add an empty line.
        expected.push_back({"", EndOfFile});
        const std::vector<Piece> pieces = ReadPieces(c.contents, c.size);
        EXPECT_EQ(Show(pieces), Show(expected)) << c.name;
    }
}

TEST_F(HostFileLines, PositionStandsAfterTheLineEnd) {
    Write("pos.txt", "ab\r\ncd\nef");
    FileHandle handle = 0;
    ASSERT_EQ(Open("pos.txt", 1, handle), 0);
    char buffer[80];
    // "ab\r\n" is four bytes, "cd\n" three more and "ef" the last two, giving 4, 7 and 9. However
    // far the reader looks ahead, the position must end up here, so that other calls on the handle
    // carry on at the next line.
    for (std::int32_t after : {4, 7, 9}) {
        std::int32_t count = sizeof buffer;
        EXPECT_EQ(Host::ReadFileLine(handle, buffer, count), 0);
        EXPECT_EQ(Position(handle), after);
    }
}

TEST_F(HostFileLines, ReadErrorGivesAnEmptyLine) {
    Write("write-only.txt", "ab\n");
    FileHandle handle = 0;
    ASSERT_EQ(Open("write-only.txt", 2, handle), 0);
    // Filled beforehand, so the empty string at the end shows that the failing call itself wrote
    // the NUL.
    char buffer[8] = "#######";
    std::int32_t count = sizeof buffer;
    EXPECT_EQ(Host::ReadFileLine(handle, buffer, count), AccessDenied);
    EXPECT_EQ(count, 0);
    EXPECT_STREQ(buffer, "");
}

// Seeded random files: lines of random bytes with lengths around the buffer size, ending in
// CR, LF, CR LF or LF CR. Pieces that fill the buffer continue the line; the lines joined
// from them are the lines written.
TEST_F(HostFileLines, RandomFilesReadBackAsWritten) {
    // The seed is fixed and the sequence of mt19937 is set by the C++ standard, so each run tests
    // the same files and a failing round can be repeated.
    std::mt19937 random(20261216);
    const char* const ends[] = {"\r", "\n", "\r\n", "\n\r"};
    for (int round = 0; round < 60; ++round) {
        // Buffer sizes from 1 to 12. Small ones make line ends fall on the edge of a block often.
        const std::int32_t size = 1 + static_cast<std::int32_t>(random() % 12);
        std::vector<std::string> lines;
        std::string contents;
        std::string previousEnd;
        // From 0 to 29 lines; 0 gives an empty file, for which the end of the file is the only
        // piece.
        const int lineCount = static_cast<int>(random() % 30);
        for (int l = 0; l < lineCount; ++l) {
            // From 0 to twice the size plus 2, so a line can need several pieces: for a size of 4
            // that is 0 to 10 characters.
            std::int32_t length = static_cast<std::int32_t>(random() % (2 * size + 3));
            if (random() % 3 == 0) {
                length = size - 1 + static_cast<std::int32_t>(random() % 3); // near the size
            }
            std::string line;
            for (std::int32_t k = 0; k < length; ++k) {
                char c = static_cast<char>(random() % 256);
                // CR and LF inside the text would split the line, so they are replaced. Other byte
                // values stay, NUL among them.
                line += (c == '\r' || c == '\n') ? 'x' : c;
            }
            std::string end = ends[random() % 4];
            // A single line end followed by an empty line ending in its partner would be one
            // line end, by definition: such a file is written with the same end again.
            if (line.empty() && previousEnd.size() == 1 && end[0] != previousEnd[0]) {
                end = previousEnd;
            }
            const bool last = l == lineCount - 1;
            // An empty last line without a line end would add no bytes to the file, and the reader
            // could not report it, so it keeps its end.
            if (last && random() % 2 == 0 && !line.empty()) {
                end = ""; // no final line end
            }
            contents += line + end;
            lines.push_back(line);
            previousEnd = end;
        }
        const std::vector<Piece> pieces = ReadPieces(contents, size);
        // Checked with ASSERT because back() on an empty vector is undefined.
        ASSERT_FALSE(pieces.empty());
        EXPECT_EQ(pieces.back().result, EndOfFile);
        std::vector<std::string> joined;
        std::string pending;
        bool continuing = false;
        for (const Piece& p : pieces) {
            if (p.result != 0) {
                break;
            }
            pending += p.text;
            // A piece as long as the buffer has not used up a line end, so the line goes on in the
            // next piece. With a size of 4, "abcd\n" comes as "abcd" and "", and the empty piece
            // closes the line.
            continuing = static_cast<std::int32_t>(p.text.size()) == size;
            if (!continuing) {
                joined.push_back(pending);
                pending.clear();
            }
        }
        // A last line without a line end may fill the buffer exactly. No shorter piece follows to
        // close it, so it is added here: with a size of 4, a final "abcd" is followed directly by
        // the end of the file.
        if (continuing) {
            joined.push_back(pending);
        }
        EXPECT_EQ(joined, lines) << "round " << round << ", size " << size;
    }
}

} // namespace
