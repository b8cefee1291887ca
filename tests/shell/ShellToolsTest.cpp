// The sdir command and the memory and buffer listings, column by column.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "shell/EditView.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellStart.h"
#include "shell/ShellTools.h"
#include "tests/shell/ShellFixture.h"

namespace {

using ShellFixture::Lines;
using ShellFixture::LinesOf;
using ShellFixture::Text;

// The width is a minimum: a short number is padded with blanks on the left, a longer one is kept
// whole. Field(3072, 6) makes "  3072".
std::string Field(std::int32_t value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%*d", width, static_cast<int>(value));
    return text;
}

struct Zone {
    std::int32_t blockBytes = 0, blockCount = 0, freeBytes = 0, freeCount = 0;
};

Zone ZoneOf(Buffer::Handle buffer) {
    Zone zone;
    Buffer::GetZoneInfo(buffer, zone.blockBytes, zone.blockCount, zone.freeBytes, zone.freeCount);
    return zone;
}

// The list is cleared after the base fixture is set up and again before it is torn down, so each
// test starts from an empty list and leaves none behind.
class ShellToolsTest : public ShellFixture::ShellEditorTest {
  protected:
    void SetUp() override {
        ShellEditorTest::SetUp();
        ShellStart::ClearList();
    }
    void TearDown() override {
        ShellStart::ClearList();
        ShellEditorTest::TearDown();
    }
    // Drops the first line, which a cleared list still holds, so an empty list compares equal to
    // Lines{}. The list buffer must have at least that one line, since erasing from an empty
    // vector is undefined.
    static Lines List() {
        Lines lines = LinesOf(ShellGlobals::ListBuffer);
        lines.erase(lines.begin());
        return lines;
    }
    // An empty result stands for "no message shown", whatever text MessageText may still hold.
    static std::string Message() {
        return EditView::MessageShown ? std::string(EditView::MessageText) : std::string();
    }
    Buffer::Handle MakeKind(const std::string& name, Buffer::Kind kind) {
        const std::string path = std::string(ShellFixture::UserDir) + "/" + name;
        Buffer::Handle buffer = Buffer::Create(Text(path), kind);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a handle.
        EXPECT_NE(buffer, nullptr);
        DeleteAfterTest(path);
        return buffer;
    }
};

TEST_F(ShellToolsTest, SdirMakesADirectoryCurrentAndRefusesEverythingElse) {
    Buffer::Handle user = Buffer::CurrentDir();
    Buffer::Handle sub = MakeKind("sub", Buffer::Directory);
    Make("text", {"x"});
    struct Case {
        const char* path;
        const char* message; // "": none
        Buffer::Handle current;
    };
    // The order counts: the three refused paths must leave the user directory current, "sub" is
    // then found relative to it, and the last case goes back by its full path.
    const Case cases[] = {
        {"nothing", "sdir - No such directory.", user},
        {"text", "sdir - Buffer is not a directory.", user},
        {"/ShellTest/Shell/List", "sdir - Buffer is not a directory.", user},
        {"sub", "", sub},
        {"/ShellTest/User", "", user},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ShellStart::ClearList();
        EditView::ClearMessage();
        ShellTools::SdirCmd(FromCString(c.path));
        EXPECT_EQ(Message(), c.message);
        // A refusal is expected both on the message line and in the list; a success leaves both
        // empty.
        EXPECT_EQ(List(), *c.message != '\0' ? Lines{c.message} : Lines{});
        EXPECT_EQ(Buffer::CurrentDir(), c.current);
    }
}

// The buffers are made in no special order, while the expected lines stand sorted by name. The
// kind is right-aligned to end at column 31, and two blanks and the path follow.
TEST_F(ShellToolsTest, EachEntryShowsItsZoneItsKindAndItsPath) {
    Buffer::Handle text = Make("letters", {"a", "b", "c"});
    Buffer::Handle filed = Make("f", {"one"});
    Buffer::SetPath(filed, "C:\\work\\");
    Buffer::Handle longer = Make("filed.txt", {"one", "two"});
    Buffer::SetPath(longer, "C:\\work\\");
    Buffer::Handle block = MakeKind("block", Buffer::Block);
    Buffer::Handle heap = MakeKind("heap", Buffer::Heap);
    void* record = nullptr;
    Buffer::Allocate(heap, 5000, record);
    ASSERT_NE(record, nullptr);
    Buffer::Handle dir = MakeKind("dir", Buffer::Directory);
    Buffer::Handle library = MakeKind("lib", Buffer::Library);
    Buffer::Handle big = MakeKind("big", Buffer::Block);
    void* data = nullptr;
    Buffer::AllocateData(big, 3 * 1024 * 1024, data);
    ASSERT_NE(data, nullptr);

    // The zone column is ten characters wide either way: six digits and "kb  ", or ten blanks for
    // a buffer that has no blocks yet.
    auto zoneField = [](Buffer::Handle buffer) {
        Zone zone = ZoneOf(buffer);
        return zone.blockCount > 0 ? Field(zone.blockBytes / 1024, 6) + "kb  "
                                   : std::string(10, ' ');
    };
    // These checks secure what the literal lines below take for granted: no zone for "block" and
    // 3072kb for "big".
    ASSERT_EQ(ZoneOf(block).blockCount, 0);
    ASSERT_EQ(ZoneOf(big).blockBytes / 1024, 3 * 1024);
    ASSERT_GT(ZoneOf(text).blockCount, 0);
    const std::string filedStart = zoneField(filed) + "     1 Lines     Text  /ShellTest/User/f";
    // Here 10 + 23 + 17 = 50 characters, so four blanks fill up to 54. A longer start would make
    // the unsigned subtraction below wrap round.
    ASSERT_LT(filedStart.size(), 54u);
    const Lines expected = {
        "  3072kb                  Block  /ShellTest/User/big",
        "                          Block  /ShellTest/User/block",
        zoneField(dir) + "            Directory  /ShellTest/User/dir",
        filedStart + std::string(54 - filedStart.size(), ' ') + "  C:\\work\\",
        // Past column 54 the path follows after two blanks.
        zoneField(longer) + "     2 Lines     Text  /ShellTest/User/filed.txt  C:\\work\\",
        zoneField(heap) + Field(ZoneOf(heap).freeBytes / 1024, 6) +
            "kb Free    Heap  /ShellTest/User/heap",
        zoneField(text) + "     3 Lines     Text  /ShellTest/User/letters",
        zoneField(library) + "              Library  /ShellTest/User/lib",
    };
    ShellTools::ListCurrentBuffers();
    Lines listed = List();
    Lines header = {"", "Current Buffer listing:"};
    // The sizes must agree before the list is split at its second line, or the iterators could run
    // past its end.
    ASSERT_EQ(listed.size(), header.size() + expected.size());
    EXPECT_EQ(Lines(listed.begin(), listed.begin() + 2), header);
    EXPECT_EQ(Lines(listed.begin() + 2, listed.end()), expected);
}

TEST_F(ShellToolsTest, AnEmptyDirectoryIsSaidToBeEmpty) {
    Buffer::Handle dir = MakeKind("empty", Buffer::Directory);
    ShellTools::ListDirectory(dir);
    EXPECT_EQ(List(), Lines{"        directory is empty."});
    Buffer::SetCurrentDir(dir);
    ShellTools::ListCurrentBuffers();
    // The list grows from call to call: the line from ListDirectory is still there, and only
    // ListCurrentBuffers adds a blank line and a heading.
    EXPECT_EQ(List(), (Lines{"        directory is empty.", "",
                             "Current Buffer listing:", "        directory is empty."}));
}

TEST_F(ShellToolsTest, MemoryReportShowsAllocatedAndFreeKilobytes) {
    // Memory is read before and after the report, since the report itself writes to the list and
    // may change the allocated amount; either reading is accepted.
    std::int32_t before = 0, total2 = 0, hostFree = 0;
    Buffer::GetMemoryInfo(before, total2, hostFree);
    ShellTools::MemoryReport();
    std::int32_t after = 0;
    Buffer::GetMemoryInfo(after, total2, hostFree);
    Lines listed = List();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0], "");
    EXPECT_EQ(listed[1], "kbytes:  allocated    free");
    const std::string& line = listed[2];
    ASSERT_EQ(line.size(), 9u + 8u + 8u) << line;
    EXPECT_EQ(line.substr(0, 9), "  Buffer ");
    const std::string allocated = line.substr(9, 8);
    EXPECT_TRUE(allocated == Field(before / 1024, 8) || allocated == Field(after / 1024, 8))
        << line;
    const int freeKb = std::stoi(line.substr(17, 8));
    EXPECT_GE(freeKb, 0);
    // The last character must be a digit's place, not a blank, which shows that the number is
    // right-aligned; stoi alone would skip leading blanks.
    EXPECT_EQ(line[24] != ' ', true);
    // Free memory of the host can change between the two readings, so a difference of up to 64 *
    // 1024 kilobytes is allowed.
    EXPECT_NEAR(freeKb, hostFree / 1024, 64 * 1024);
}

} // namespace
