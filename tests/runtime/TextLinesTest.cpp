// Line tables of Text buffers: reading, editing, the line limit, growth, the modified flag and
// refused memory.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/HostSystem.h"
#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "tests/runtime/GuardedArray.h"
#include "tests/support/TestSupport.h"

namespace {

using Buffer::Handle;
using Lines = std::vector<std::string>;

// Built from the string's own pointer, so the string has to outlive every use of the result. A
// temporary, as in Text(std::to_string(i)), lasts to the end of the full expression, which covers
// the call it is passed to.
ConstCharArray Text(const std::string& s) {
    return ConstCharArray(s.c_str(), static_cast<std::int32_t>(s.size()));
}

// Each text read here must be shorter than 400 characters. GetLine writes no NUL when the text
// fills the array, and push_back would then read past the end of it.
Lines ReadLines(Handle buffer) {
    Lines lines;
    for (std::int32_t n = 1; n <= TextLines::LineCount(buffer); ++n) {
        char line[400];
        TextLines::GetLine(buffer, n, line);
        lines.push_back(line);
    }
    return lines;
}

// Lines "1" to "count".
void AppendNumbered(Handle buffer, std::int32_t count) {
    for (std::int32_t i = 1; i <= count; ++i) {
        TextLines::AppendLine(buffer, Text(std::to_string(i)));
    }
}

// The expected counterpart of AppendNumbered. Both must produce the same texts, or comparisons
// with ReadLines fail for the wrong reason.
Lines Numbered(std::int32_t count) {
    Lines lines;
    for (std::int32_t i = 1; i <= count; ++i) {
        lines.push_back(std::to_string(i));
    }
    return lines;
}

// Gives direct access to the table for checks the public calls don't allow, such as capacity and
// null texts. The kind isn't checked before the cast, so a non-null result may only be used for
// Text buffers. Null means that no table has been made yet.
TextLines::LineTable* TableOf(Handle buffer) {
    Buffer::Kind kind = Buffer::Heap;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(buffer, kind, data, size);
    return static_cast<TextLines::LineTable*>(data);
}

// Bytes of the zone's system blocks not in its free list.
std::int32_t BytesInUse(Handle buffer) {
    std::int32_t blockBytes = 0, blockCount = 0, freeBytes = 0, freeCount = 0;
    Buffer::GetZoneInfo(buffer, blockBytes, blockCount, freeBytes, freeCount);
    return blockBytes - freeBytes;
}

// The allocator hook takes nothing but a size, so the switch it reads has to live outside the
// fixture. RefuseMoreMemory sets it and TearDown clears it again.
bool refusing = false;
// Null stands for a refused system block. Installed as Buffer::NewSystemBlock, it can fail only
// allocations that need a new block; those that fit into the zone's free list still succeed.
void* MaybeRefusing(std::int32_t size) {
    return refusing ? nullptr : Host::NewBlock(size);
}

// Every test works on Text buffers below "/TL" and leaves the tree, the flags and the allocator
// as it found them.
class LineTables : public testing::Test {
  protected:
    // The directory has to exist before the buffer below it. A failed ASSERT here makes gtest skip
    // the test body, but TearDown still runs.
    void SetUp() override {
        TextLines::Init();
        top = Buffer::Create("/TL", Buffer::Directory);
        ASSERT_NE(top, nullptr);
        text = Buffer::Create("/TL/Text", Buffer::Text);
        ASSERT_NE(text, nullptr);
    }
    void TearDown() override {
        // Refusal, allocator and checks are reset before anything is deleted. A test that ended
        // early would otherwise pass its settings on to the next one.
        refusing = false;
        Buffer::NewSystemBlock = savedAllocator;
        Buffer::InputCheck = false;
        Buffer::OutputCheck = false;
        // The buffers go before their directory. Most tests create only some of these names; for
        // the others Find returns nil, and Delete is called with it.
        for (const char* name : {"/TL/Text", "/TL/Other", "/TL/Heap", "/TL/Block"}) {
            Handle buffer = Buffer::Find(Text(name));
            Buffer::Delete(buffer);
        }
        Buffer::Delete(top);
        EXPECT_EQ(Buffer::Find("/TL"), nullptr);
    }
    // Takes up the rest of the zone but `keep` bytes, so that a larger allocation needs a
    // system block, and from then on refuses system blocks.
    void RefuseMoreMemory(Handle buffer, std::int32_t keep = 0) {
        // Call this once the table and lines a test needs exist, as further growth will fail. The
        // ASSERTs leave only this function, not the calling test, and then the allocator is still
        // the old one.
        std::int32_t blockBytes = 0, blockCount = 0, freeBytes = 0, freeCount = 0;
        Buffer::GetZoneInfo(buffer, blockBytes, blockCount, freeBytes, freeCount);
        // One Allocate can take up only one free piece. With two pieces in the list, the second
        // would stay available and later calls could succeed unexpectedly.
        ASSERT_LE(freeCount, 1);
        ASSERT_GE(freeBytes, keep);
        // A zone without any system block has no free bytes, so there is nothing to fill and the
        // first allocation is already refused.
        if (freeBytes > keep) {
            void* filler = nullptr;
            Buffer::Allocate(buffer, freeBytes - keep, filler);
            ASSERT_NE(filler, nullptr);
        }
        Buffer::NewSystemBlock = MaybeRefusing;
        refusing = true;
    }
    Handle top = nullptr;
    Handle text = nullptr;
    // Initialized when the fixture is constructed, before SetUp and the test body, so it holds the
    // allocator from before any replacement.
    Buffer::BlockAllocator savedAllocator = Buffer::NewSystemBlock;
};

// --- Buffers without table ------------------------------------------------------------------

TEST_F(LineTables, NilAndOtherKindsAreIgnoredSilently) {
    TestSupport::ModalAnswerer answer("Continue");
    Handle heap = Buffer::Create("/TL/Heap", Buffer::Heap);
    Handle block = Buffer::Create("/TL/Block", Buffer::Block);
    // The cast gives all three elements the type Handle; a bare nullptr would keep the list from
    // having a single element type.
    for (Handle buffer : {static_cast<Handle>(nullptr), heap, block}) {
        TextLines::AppendLine(buffer, "line");
        EXPECT_FALSE(TextLines::InsertLines(buffer, 1, 1));
        TextLines::SetMaxLines(buffer, 10);
        EXPECT_FALSE(TextLines::SetLine(buffer, 1, "x"));
        TextLines::DeleteLines(buffer, 1, 1);
        TextLines::SetModified(buffer, true);
        EXPECT_EQ(TextLines::LineCount(buffer), 0);
        EXPECT_EQ(TextLines::LineLength(buffer, 1), 0);
        EXPECT_EQ(TextLines::GetMaxLines(buffer), 0);
        EXPECT_FALSE(TextLines::IsModified(buffer));
        // The array starts with other text, so an empty result proves that GetLine wrote the NUL
        // even without a table to read from.
        GuardedArray line(10, "junk");
        TextLines::GetLine(buffer, 1, line.View());
        EXPECT_EQ(line.Text(), "");
        EXPECT_TRUE(line.GuardsIntact());
    }
    EXPECT_EQ(TableOf(heap), nullptr);
    // No bytes in use means that the ignored calls left nothing behind in these zones, neither a
    // table nor a copied text.
    EXPECT_EQ(BytesInUse(heap), 0);
    EXPECT_EQ(BytesInUse(block), 0);
    // Messages are pumped before the check so that a dialog still pending would have its chance to
    // appear.
    TestSupport::PumpUntilIdle();
    EXPECT_FALSE(answer.Answered());
}

// LineCount reports the nil handle and still returns 0. The ten calls after it use nil as well,
// yet the count of answered dialogs has to stay at one, even with the input check on.
TEST_F(LineTables, OnlyLineCountHandsNilToTheInputCheck) {
    Buffer::InputCheck = true;
    TestSupport::ModalAnswerer answer("Continue");
    EXPECT_EQ(TextLines::LineCount(nullptr), 0);
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_EQ(answer.Text(), "Input handle = NIL!");
    char line[8];
    TextLines::GetLine(nullptr, 1, line);
    TextLines::AppendLine(nullptr, "x");
    TextLines::InsertLines(nullptr, 1, 1);
    TextLines::SetLine(nullptr, 1, "x");
    TextLines::DeleteLines(nullptr, 1, 1);
    TextLines::SetMaxLines(nullptr, 5);
    TextLines::GetMaxLines(nullptr);
    TextLines::LineLength(nullptr, 1);
    TextLines::SetModified(nullptr, true);
    TextLines::IsModified(nullptr);
    TestSupport::PumpUntilIdle();
    EXPECT_EQ(answer.Count(), 1);
}

TEST_F(LineTables, ReadingAndEditingMakeNoTable) {
    EXPECT_EQ(TextLines::LineCount(text), 0);
    EXPECT_EQ(TextLines::LineLength(text, 1), 0);
    EXPECT_FALSE(TextLines::SetLine(text, 1, "x"));
    TextLines::DeleteLines(text, 1, 1);
    // The flag is kept in the table, so without one this setting is lost and IsModified still
    // returns false.
    TextLines::SetModified(text, true);
    EXPECT_FALSE(TextLines::IsModified(text));
    // Zero means that there is no table. Once a table exists, a buffer without a limit reports
    // NoLimit instead.
    EXPECT_EQ(TextLines::GetMaxLines(text), 0);
    // With no lines the only valid position is 1, so position 2 fails. Inserting zero lines at
    // position 1 succeeds, but it isn't a reason to make a table.
    EXPECT_FALSE(TextLines::InsertLines(text, 2, 1));
    EXPECT_TRUE(TextLines::InsertLines(text, 1, 0));
    EXPECT_EQ(TableOf(text), nullptr);
    EXPECT_EQ(BytesInUse(text), 0);
}

TEST_F(LineTables, InsertAppendAndSetMaxLinesMakeTheTable) {
    struct Case {
        const char* what;
        void (*make)(Handle buffer);
        std::int32_t count;
        bool modified;
    };
    const Case cases[] = {
        {"insert", [](Handle b) { EXPECT_TRUE(TextLines::InsertLines(b, 1, 2)); }, 2, true},
        {"append", [](Handle b) { TextLines::AppendLine(b, "x"); }, 1, true},
        {"limit", [](Handle b) { TextLines::SetMaxLines(b, 0); }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Creating over an existing buffer empties it, so each case starts without a table
        // although the name is reused.
        Handle buffer = Buffer::Create("/TL/Other", Buffer::Text);
        c.make(buffer);
        Buffer::Kind kind = Buffer::Heap;
        void* data = nullptr;
        std::int32_t size = 0;
        Buffer::GetData(buffer, kind, data, size);
        ASSERT_NE(data, nullptr);
        // The size covers the table structure alone; the line array and the texts are separate
        // allocations.
        EXPECT_EQ(size, static_cast<std::int32_t>(sizeof(TextLines::LineTable)));
        EXPECT_EQ(TextLines::LineCount(buffer), c.count);
        EXPECT_EQ(TextLines::GetMaxLines(buffer), TextLines::NoLimit);
        EXPECT_EQ(TextLines::IsModified(buffer), c.modified);
        // The array comes with the first line, not with the table: setting a limit leaves the
        // pointer null, while adding one line or two makes it non-null.
        EXPECT_EQ(TableOf(buffer)->lines == nullptr, c.count == 0);
    }
}

TEST_F(LineTables, CreateOverTheBufferDropsItsTable) {
    AppendNumbered(text, 3);
    TextLines::SetMaxLines(text, 5);
    // The handle stays the same while lines and limit go. GetMaxLines therefore returns 0, not 5,
    // until the next append makes a new table.
    EXPECT_EQ(Buffer::Create("/TL/Text", Buffer::Text), text);
    EXPECT_EQ(TextLines::LineCount(text), 0);
    EXPECT_EQ(TextLines::GetMaxLines(text), 0);
    TextLines::AppendLine(text, "again");
    EXPECT_EQ(ReadLines(text), (Lines{"again"}));
}

// --- Reading --------------------------------------------------------------------------------

TEST_F(LineTables, GetLineFillsTheArrayOrEndsWithNul) {
    const std::string long300(300, 'L');
    TextLines::AppendLine(text, "");
    TextLines::AppendLine(text, "hello");
    TextLines::AppendLine(text, Text(long300));
    struct Case {
        std::int32_t n;
        std::int32_t high;
        // Where it contains a NUL it is built with an explicit length, as construction from a
        // plain literal would stop in front of the NUL.
        std::string raw; // the array's first slots as written
        bool terminated;
    };
    const Case cases[] = {
        {1, 10, std::string("\0", 1), true},            // an empty line
        {2, 10, std::string("hello\0", 6), true},       // room to spare
        {2, 5, std::string("hello\0", 6), true},        // just room for the NUL
        {2, 4, "hello", false},                         // fills the array
        {2, 0, "h", false},                             // one slot
        {3, 255, std::string(256, 'L'), false},         // 300 characters into 256 slots
        {3, 300, long300 + std::string("\0", 1), true}, // the whole line
        {0, 10, std::string("\0", 1), true},            // before line 1
        {4, 10, std::string("\0", 1), true},            // after the last line
        {-7, 10, std::string("\0", 1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.n) + " high " + std::to_string(c.high));
        // An array with high index h has h + 1 slots, so the filling is cut to that length. For
        // high 0 only "j" fits, and GetLine has to replace it with "h" and leave no NUL.
        GuardedArray line(c.high, std::string("junk").substr(0, c.high + 1));
        TextLines::GetLine(text, c.n, line.View());
        EXPECT_EQ(line.Raw().substr(0, c.raw.size()), c.raw);
        EXPECT_EQ(line.Terminated(), c.terminated);
        EXPECT_TRUE(line.GuardsIntact());
    }
    EXPECT_EQ(TextLines::LineLength(text, 1), 0);
    EXPECT_EQ(TextLines::LineLength(text, 2), 5);
    EXPECT_EQ(TextLines::LineLength(text, 3), 300);
    // A line outside the table has length 0, just like an empty one. LineCount is needed to tell
    // them apart.
    EXPECT_EQ(TextLines::LineLength(text, 0), 0);
    EXPECT_EQ(TextLines::LineLength(text, 4), 0);
}

TEST_F(LineTables, AppendedTextEndsAtNulOrTheArraysEnd) {
    // This array has no NUL at all, so the length has to come from its bounds. The next one has a
    // NUL at index 2, and the "cd" after it must not reach the line.
    char full[3] = {'x', 'y', 'z'};
    char cut[8] = "ab\0cd";
    TextLines::AppendLine(text, full);
    TextLines::AppendLine(text, cut);
    TextLines::AppendLine(text, "");
    EXPECT_EQ(ReadLines(text), (Lines{"xyz", "ab", ""}));
    // An empty line holds no text in the zone.
    EXPECT_EQ(TableOf(text)->lines[2], nullptr);
    // Line n is at index n - 1. The stored copy ends with a NUL although the source array had
    // none.
    EXPECT_STREQ(TableOf(text)->lines[0], "xyz");
}

// --- Editing --------------------------------------------------------------------------------

TEST_F(LineTables, SetLineReplacesExistingLinesOnly) {
    AppendNumbered(text, 3);
    std::int32_t inUse = BytesInUse(text);
    // The first append made the array and so set the flag. It is cleared here to show that the
    // failing calls leave it alone.
    TextLines::SetModified(text, false);
    EXPECT_FALSE(TextLines::SetLine(text, 0, "x"));
    EXPECT_FALSE(TextLines::SetLine(text, 4, "x"));
    EXPECT_FALSE(TextLines::IsModified(text));
    EXPECT_EQ(ReadLines(text), Numbered(3));

    EXPECT_TRUE(TextLines::SetLine(text, 2, Text(std::string(100, 'b'))));
    EXPECT_TRUE(TextLines::IsModified(text));
    EXPECT_EQ(ReadLines(text), (Lines{"1", std::string(100, 'b'), "3"}));
    EXPECT_TRUE(TextLines::SetLine(text, 2, ""));
    EXPECT_EQ(ReadLines(text), (Lines{"1", "", "3"}));
    EXPECT_EQ(TextLines::LineLength(text, 2), 0);
    // The text gets its original length again, so the bytes in use can be compared with those at
    // the start. A leak of the 100 characters would show up as a difference.
    EXPECT_TRUE(TextLines::SetLine(text, 2, "2"));
    // Each old text went back to the zone.
    EXPECT_EQ(BytesInUse(text), inUse);
}

// Valid positions run from 1 to count + 1. At a valid position, a count of zero or less returns
// true and changes nothing.
TEST_F(LineTables, InsertLinesPlacesEmptyLinesBeforeALine) {
    struct Case {
        std::int32_t before, n;
        bool result;
        Lines lines;
    };
    const Case cases[] = {
        {1, 2, true, {"", "", "1", "2", "3"}},
        {2, 1, true, {"1", "", "2", "3"}},
        {3, 1, true, {"1", "2", "", "3"}},
        {4, 2, true, {"1", "2", "3", "", ""}}, // count + 1 appends
        {5, 1, false, {"1", "2", "3"}},        // count + 2
        {0, 1, false, {"1", "2", "3"}},
        {2, 0, true, {"1", "2", "3"}},
        {2, -3, true, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("before " + std::to_string(c.before) + " n " + std::to_string(c.n));
        Handle buffer = Buffer::Create("/TL/Other", Buffer::Text);
        AppendNumbered(buffer, 3);
        TextLines::SetModified(buffer, false);
        EXPECT_EQ(TextLines::InsertLines(buffer, c.before, c.n), c.result);
        EXPECT_EQ(ReadLines(buffer), c.lines);
        EXPECT_FALSE(TextLines::IsModified(buffer)); // the array had room
    }
}

TEST_F(LineTables, DeleteLinesCutsTheCountToTheLinesPresent) {
    struct Case {
        std::int32_t from, n;
        Lines lines;
    };
    const Case cases[] = {
        {4, 10, {"1", "2", "3"}},
        {1, 1, {"2", "3", "4", "5"}},
        {2, 3, {"1", "5"}},
        {5, 1, {"1", "2", "3", "4"}},
        {1, 5, {}},
        {0, 1, {"1", "2", "3", "4", "5"}},
        {6, 1, {"1", "2", "3", "4", "5"}},
        {2, 0, {"1", "2", "3", "4", "5"}},
        {2, -1, {"1", "2", "3", "4", "5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " n " + std::to_string(c.n));
        Handle buffer = Buffer::Create("/TL/Other", Buffer::Text);
        AppendNumbered(buffer, 5);
        TextLines::SetModified(buffer, false);
        TextLines::DeleteLines(buffer, c.from, c.n);
        EXPECT_EQ(ReadLines(buffer), c.lines);
        // Unlike an insertion with room in the array, a deletion that removes lines sets the flag.
        // Calls that remove nothing, because of a position out of range or a count below 1, leave
        // it clear.
        EXPECT_EQ(TextLines::IsModified(buffer), c.lines.size() != 5);
    }
}

TEST_F(LineTables, DeletedTextsGoBackToTheZone) {
    // The same table and array, with five empty lines and no texts.
    Handle empty = Buffer::Create("/TL/Other", Buffer::Text);
    ASSERT_TRUE(TextLines::InsertLines(empty, 1, 5));
    AppendNumbered(text, 5);
    ASSERT_TRUE(TextLines::SetLine(text, 3, Text(std::string(200, 'x'))));
    TextLines::DeleteLines(text, 2, 3);
    ASSERT_TRUE(TextLines::InsertLines(text, 2, 3));
    ASSERT_TRUE(TextLines::SetLine(text, 1, ""));
    ASSERT_TRUE(TextLines::SetLine(text, 5, ""));
    EXPECT_EQ(ReadLines(text), Lines(5, ""));
    // Empty lines hold no text and both arrays have the same capacity, so the zones can match only
    // if every text was released.
    EXPECT_EQ(BytesInUse(text), BytesInUse(empty));
}

// --- The line limit -------------------------------------------------------------------------

TEST_F(LineTables, SetMaxLinesTakesTwoToTheLargestLimit) {
    struct Case {
        std::int32_t n, limit;
    };
    const Case cases[] = {
        {0, TextLines::NoLimit},
        {1, TextLines::NoLimit},
        {-5, TextLines::NoLimit},
        {2, 2},
        {1000, 1000},
        {TextLines::NoLimit, TextLines::NoLimit},
        {TextLines::NoLimit + 1, TextLines::NoLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // Starting from 7 shows that a value outside the range really sets NoLimit and doesn't
        // just keep the previous limit.
        TextLines::SetMaxLines(text, 7);
        TextLines::SetMaxLines(text, c.n);
        EXPECT_EQ(TextLines::GetMaxLines(text), c.limit);
    }
}

TEST_F(LineTables, SetMaxLinesDropsTheOldestLinesAtOnce) {
    AppendNumbered(text, 5);
    TextLines::SetMaxLines(text, 0);
    EXPECT_EQ(ReadLines(text), Numbered(5));
    TextLines::SetMaxLines(text, 5);
    EXPECT_EQ(ReadLines(text), Numbered(5));
    TextLines::SetModified(text, false);
    // Two of the five lines are over the new limit, so "1" and "2" go. Lowering the limit this way
    // sets the modified flag, whereas lines dropped by a later append or insertion don't.
    TextLines::SetMaxLines(text, 3);
    EXPECT_EQ(ReadLines(text), (Lines{"3", "4", "5"}));
    EXPECT_TRUE(TextLines::IsModified(text));
}

TEST_F(LineTables, AppendingAtTheLimitDropsLineOne) {
    TextLines::SetMaxLines(text, 1000);
    AppendNumbered(text, 1000);
    TextLines::AppendLine(text, "new");
    EXPECT_EQ(TextLines::LineCount(text), 1000);
    char line[8];
    TextLines::GetLine(text, 1, line);
    EXPECT_STREQ(line, "2");
    TextLines::GetLine(text, 1000, line);
    EXPECT_STREQ(line, "new");

    Handle two = Buffer::Create("/TL/Other", Buffer::Text);
    TextLines::SetMaxLines(two, 2);
    AppendNumbered(two, 5);
    EXPECT_EQ(ReadLines(two), (Lines{"4", "5"}));
}

// When count + n passes the limit, n old lines are dropped and the count stays as it was. For
// limit 5, before 4 and n 2, "1" and "2" go and the new lines start at 4 - 2 = 2. In these cases
// before - n must be at least 2, so that an old line remains above the new ones: before 3 with n 2
// gives 1 and fails.
TEST_F(LineTables, InsertingAtTheLimitDropsAsManyOldLines) {
    struct Case {
        std::int32_t limit, count, before, n;
        bool result;
        Lines lines;
    };
    const Case cases[] = {
        // The new lines go in before the line asked for, now two lines higher up.
        {5, 5, 4, 2, true, {"3", "", "", "4", "5"}},
        {5, 5, 6, 2, true, {"3", "4", "5", "", ""}},
        {5, 5, 3, 1, true, {"2", "", "3", "4", "5"}},
        // The lines to drop would reach the line asked for.
        {5, 5, 2, 1, false, {"1", "2", "3", "4", "5"}},
        {5, 5, 3, 2, false, {"1", "2", "3", "4", "5"}},
        {5, 5, 1, 1, false, {"1", "2", "3", "4", "5"}},
        {5, 3, 2, 7, false, {"1", "2", "3"}},
        // Passing the limit drops all n lines, not only the excess.
        {10, 8, 5, 3, true, {"4", "", "", "", "5", "6", "7", "8"}},
        // Up to the limit nothing is dropped.
        {10, 7, 8, 3, true, {"1", "2", "3", "4", "5", "6", "7", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("limit " + std::to_string(c.limit) + " count " + std::to_string(c.count) +
                     " before " + std::to_string(c.before) + " n " + std::to_string(c.n));
        Handle buffer = Buffer::Create("/TL/Other", Buffer::Text);
        TextLines::SetMaxLines(buffer, c.limit);
        AppendNumbered(buffer, c.count);
        EXPECT_EQ(TextLines::InsertLines(buffer, c.before, c.n), c.result);
        EXPECT_EQ(ReadLines(buffer), c.lines);
    }
}

// Lines dropping out at the limit once marked every full List and Notebook as modified.
TEST_F(LineTables, LinesDroppedAtTheLimitLeaveTheModifiedFlag) {
    struct Case {
        const char* name;
        bool (*add)(Handle buffer);
        Lines lines;
    };
    const Case cases[] = {
        {"append",
         [](Handle buffer) {
             TextLines::AppendLine(buffer, "new");
             return true;
         },
         {"2", "3", "4", "5", "new"}},
        {"insert",
         [](Handle buffer) { return TextLines::InsertLines(buffer, 5, 2); },
         {"3", "4", "", "", "5"}},
    };
    for (const Case& c : cases) {
        // Both starting states are needed: one shows that dropping lines doesn't set the flag, the
        // other that it doesn't clear it.
        for (bool modified : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (modified ? ", modified" : ", unmodified"));
            Handle buffer = Buffer::Create("/TL/Other", Buffer::Text);
            TextLines::SetMaxLines(buffer, 5);
            AppendNumbered(buffer, 5);
            TextLines::SetModified(buffer, modified);
            EXPECT_TRUE(c.add(buffer));
            EXPECT_EQ(ReadLines(buffer), c.lines);
            EXPECT_EQ(TextLines::IsModified(buffer), modified);
        }
    }
}

TEST_F(LineTables, AHugeInsertionFailsWithoutChange) {
    AppendNumbered(text, 3);
    // Position 4 is count + 1 and therefore valid, so only the size can cause the failure. The sum
    // 3 + 0x7FFFFFFF doesn't fit into 32 signed bits; a limit test on a wrapped sum would let it
    // pass.
    EXPECT_FALSE(TextLines::InsertLines(text, 4, 0x7FFFFFFF));
    EXPECT_FALSE(TextLines::InsertLines(text, 4, TextLines::NoLimit));
    // Within the limit, but an array too large for a zone.
    EXPECT_FALSE(TextLines::InsertLines(text, 4, 300000000));
    EXPECT_EQ(ReadLines(text), Numbered(3));
}

// --- Growth ---------------------------------------------------------------------------------

TEST_F(LineTables, ArrayGrowsBy256LinesAndSetsModified) {
    TextLines::AppendLine(text, "1");
    EXPECT_TRUE(TextLines::IsModified(text));
    EXPECT_EQ(TableOf(text)->capacity, 256);
    TextLines::SetModified(text, false);
    for (std::int32_t i = 2; i <= 256; ++i) {
        TextLines::AppendLine(text, Text(std::to_string(i)));
    }
    EXPECT_FALSE(TextLines::IsModified(text));
    EXPECT_EQ(TableOf(text)->capacity, 256);
    TextLines::AppendLine(text, "257");
    EXPECT_TRUE(TextLines::IsModified(text));
    EXPECT_EQ(TableOf(text)->capacity, 512);
    EXPECT_EQ(ReadLines(text), Numbered(257));

    // An insertion grows the array by the missing lines, rounded up.
    TextLines::SetModified(text, false);
    // 257 + 255 = 512 lines fill the array exactly, so it doesn't grow and the flag stays clear.
    ASSERT_TRUE(TextLines::InsertLines(text, 100, 255));
    EXPECT_FALSE(TextLines::IsModified(text));
    // 512 + 300 = 812 lines are 300 more than fit. Rounded up to a multiple of 256 that is 512
    // more slots, giving 1024.
    ASSERT_TRUE(TextLines::InsertLines(text, 100, 300));
    EXPECT_TRUE(TextLines::IsModified(text));
    EXPECT_EQ(TableOf(text)->capacity, 1024);
    EXPECT_EQ(TextLines::LineCount(text), 812);
    char line[8];
    TextLines::GetLine(text, 99, line);
    EXPECT_STREQ(line, "99");
    TextLines::GetLine(text, 655, line);
    EXPECT_STREQ(line, "100");
    TextLines::GetLine(text, 812, line);
    EXPECT_STREQ(line, "257");
    EXPECT_EQ(TextLines::LineLength(text, 654), 0);

    // The array never shrinks.
    TextLines::DeleteLines(text, 1, 812);
    EXPECT_EQ(TableOf(text)->capacity, 1024);
}

// --- Refused memory -------------------------------------------------------------------------

TEST_F(LineTables, RefusedMemoryChangesNoLine) {
    TextLines::SetMaxLines(text, 3);
    AppendNumbered(text, 3);
    RefuseMoreMemory(text);
    TextLines::SetModified(text, false);

    EXPECT_FALSE(TextLines::SetLine(text, 2, "new"));
    TextLines::AppendLine(text, "new"); // at the limit: line 1 stays
    EXPECT_EQ(ReadLines(text), Numbered(3));
    EXPECT_FALSE(TextLines::IsModified(text));

    // Empty lines need no memory while the array has room.
    EXPECT_TRUE(TextLines::SetLine(text, 2, ""));
    TextLines::AppendLine(text, "");
    EXPECT_EQ(ReadLines(text), (Lines{"", "3", ""}));
}

TEST_F(LineTables, RefusedGrowthAddsNothing) {
    TextLines::SetModified(text, false);
    AppendNumbered(text, 256);
    RefuseMoreMemory(text, Buffer::Granule); // room for a short text, not for the array
    // Taken after the filler was allocated, so it is the level to which each refused call has to
    // return.
    std::int32_t inUse = BytesInUse(text);
    TextLines::SetModified(text, false);
    TextLines::AppendLine(text, "");
    TextLines::AppendLine(text, "x"); // its copy goes back
    EXPECT_FALSE(TextLines::InsertLines(text, 1, 1));
    EXPECT_EQ(BytesInUse(text), inUse);
    EXPECT_EQ(ReadLines(text), Numbered(256));
    EXPECT_FALSE(TextLines::IsModified(text));
    EXPECT_EQ(TableOf(text)->capacity, 256);
    // Deleting one line frees a slot in the full array, so an empty line can be inserted again
    // although memory is still refused.
    TextLines::DeleteLines(text, 256, 1);
    EXPECT_TRUE(TextLines::InsertLines(text, 1, 1));
}

TEST_F(LineTables, RefusedTableIsNotMade) {
    // This zone has no system block yet, so even the table itself can't be allocated. The limit is
    // lost along with the lines, and the buffer stays as it was created.
    RefuseMoreMemory(text);
    TextLines::AppendLine(text, "x");
    TextLines::SetMaxLines(text, 10);
    EXPECT_FALSE(TextLines::InsertLines(text, 1, 1));
    EXPECT_EQ(TableOf(text), nullptr);
    EXPECT_EQ(TextLines::LineCount(text), 0);
}

} // namespace
