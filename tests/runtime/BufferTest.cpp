// The buffer tree, its paths, the zones and the two check flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "host/HostSystem.h"
#include "runtime/Buffer.h"
#include "tests/support/TestSupport.h"

namespace {

using Buffer::Handle;

// A string of the test as an open array: HIGH is its length, the NUL's index.
ConstCharArray Text(const char* s) {
    return ConstCharArray(s, static_cast<std::int32_t>(std::strlen(s)));
}
// Taking c_str() keeps a NUL at index size(), as in the overload above. A temporary such as "/BT/"
// + name lives until the end of the full expression, so it may be passed straight to a Buffer
// call.
ConstCharArray Text(const std::string& s) {
    return ConstCharArray(s.c_str(), static_cast<std::int32_t>(s.size()));
}

// The array starts uninitialized, so the conversion to std::string relies on GetFullName ending
// its text with a NUL, for a nil handle too.
std::string FullName(Handle buffer) {
    char name[300];
    Buffer::GetFullName(buffer, name);
    return name;
}

// 32 bytes hold the longest name the tree keeps, 31 characters, and its NUL.
std::string NameOf(Handle buffer) {
    char name[32];
    Buffer::GetName(buffer, name);
    return name;
}

// ForEachEntry is given a plain function here, so the result travels through this global. Null
// means that no entry has been taken yet; it must be reset before each walk.
Handle firstEntry = nullptr;
void TakeFirst(Handle entry) {
    if (firstEntry == nullptr) {
        firstEntry = entry;
    }
}

// Deletes from the leaves up, because Buffer::Delete refuses a directory that still has entries.
// The handle is a copy, so the caller's variable keeps its old value after the delete. A nil
// handle reads as kind Heap and goes straight to Delete, which accepts it.
void DeleteTree(Handle buffer) {
    if (Buffer::GetKind(buffer) == Buffer::Directory) {
        // The walk starts afresh for each entry instead of deleting inside the callback, so the
        // directory's table does not change under ForEachEntry. The loop ends only when no entry
        // is left, so each recursive call has to remove its entry.
        for (;;) {
            firstEntry = nullptr;
            Buffer::ForEachEntry(buffer, TakeFirst);
            if (firstEntry == nullptr) {
                break;
            }
            // The recursion overwrites firstEntry. That does no harm, because the handle is passed
            // by value and the next turn resets the global.
            DeleteTree(firstEntry);
        }
    }
    Buffer::Delete(buffer);
}

std::vector<std::string> entryNames;
void CollectName(Handle entry) {
    entryNames.push_back(NameOf(entry));
}

// Names come in the order of the directory's table, which the tests compare as sorted order. The
// return value is a copy, so a later call does not change an earlier result.
std::vector<std::string> Entries(Handle directory) {
    entryNames.clear();
    Buffer::ForEachEntry(directory, CollectName);
    return entryNames;
}

// The four figures GetZoneInfo reports for a zone: system blocks in bytes and number, then free
// regions in bytes and number. The defaulted comparison covers all four, so one EXPECT_EQ checks
// the whole state.
struct ZoneInfo {
    std::int32_t blockBytes, blockCount, freeBytes, freeCount;
    bool operator==(const ZoneInfo&) const = default;
};

ZoneInfo Zone(Handle buffer) {
    ZoneInfo info = {};
    Buffer::GetZoneInfo(buffer, info.blockBytes, info.blockCount, info.freeBytes, info.freeCount);
    return info;
}

// The bytes in system blocks over all zones. GetMemoryInfo reports the total twice, and each call
// checks that the two agree; the host's own free memory is not used.
std::int32_t TotalBytes() {
    std::int32_t total = 0;
    std::int32_t total2 = 0;
    std::int32_t hostFree = 0;
    Buffer::GetMemoryInfo(total, total2, hostFree);
    EXPECT_EQ(total, total2);
    return total;
}

// Every test works below "/BT" and leaves the tree, the flags and the allocator as it found them.
class BufferTree : public testing::Test {
  protected:
    void SetUp() override {
        Buffer::Init();
        // Read before the next line changes the current directory, so that TearDown can put back
        // the one that was set before the test.
        savedCurrent = Buffer::CurrentDir();
        Buffer::SetCurrentDir(Buffer::Find("/"));
        top = Buffer::Create("/BT", Buffer::Directory);
        ASSERT_NE(top, nullptr);
        bytesBefore = TotalBytes(); // the root keeps its blocks for good
    }
    // The order matters. The allocator and the flags go back first, so that the deletes run with
    // the normal host memory and raise no alert. The current directory leaves the tree before the
    // tree goes. The byte count is compared last, when the zones below "/BT" have given back their
    // blocks.
    void TearDown() override {
        Buffer::NewSystemBlock = savedAllocator;
        Buffer::IndexWalk = savedIndexWalk;
        Buffer::OutputCheck = false;
        Buffer::InputCheck = false;
        Buffer::SetCurrentDir(savedCurrent);
        DeleteTree(Buffer::Find("/BT"));
        EXPECT_EQ(Buffer::Find("/BT"), nullptr);
        EXPECT_EQ(TotalBytes(), bytesBefore) << "system blocks left behind";
    }
    Handle top = nullptr;
    Handle savedCurrent = nullptr;
    // What the total must be again after "/BT" is gone. A test that makes the root's zone grow has
    // to raise it by the same amount.
    std::int32_t bytesBefore = 0;
    // This and savedIndexWalk are filled when the fixture is constructed, before SetUp and the
    // test body, so they hold the values from before the test replaced them.
    Buffer::BlockAllocator savedAllocator = Buffer::NewSystemBlock;
    std::int32_t savedIndexWalk = Buffer::IndexWalk;
};

// --- Paths ----------------------------------------------------------------------------------

TEST_F(BufferTree, RootNamesItself) {
    Handle root = Buffer::Find("/");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(FullName(root), "/");
    // The root's own name is empty; only the full name shows the slash.
    EXPECT_EQ(NameOf(root), "");
    EXPECT_EQ(Buffer::GetKind(root), Buffer::Directory);
    EXPECT_EQ(Buffer::Find("/BT/"), top);
    EXPECT_EQ(FullName(top), "/BT");
    EXPECT_EQ(NameOf(top), "BT");
}

TEST_F(BufferTree, PathsResolveAsTheyShould) {
    Handle shell = Buffer::Create("/BT/Shell", Buffer::Directory);
    Handle list = Buffer::Create("/BT/Shell/List", Buffer::Text);
    ASSERT_NE(list, nullptr);
    Handle dot = Buffer::Create("/BT/Shell/..", Buffer::Heap);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(FullName(dot), "/BT/Shell/.."); // "." and ".." are plain names

    // One trailing slash is accepted after a directory and names the directory itself. An empty
    // part elsewhere, a part below a Text buffer or a missing parent gives nil, and so does the
    // empty path.
    struct Case {
        const char* path;
        Handle expected;
    };
    const Case cases[] = {
        {"/BT/Shell", shell},          {"/BT/Shell/", shell},         {"/BT/Shell/List", list},
        {"/BT/Shell/List/", nullptr}, // below a Text buffer
        {"/BT/Shell/List/x", nullptr}, {"/BT//Shell", nullptr},       {"//BT", nullptr},
        {"/BT/Nothing", nullptr},      {"/BT/Nothing/List", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Buffer::Find(Text(c.path)), c.expected) << c.path;
    }

    Buffer::SetCurrentDir(top);
    EXPECT_EQ(Buffer::CurrentDir(), top);
    EXPECT_EQ(Buffer::Find("Shell/List"), list);
    EXPECT_EQ(Buffer::Find("Shell/"), shell);
    Buffer::SetCurrentDir(list); // not a Directory: ignored
    EXPECT_EQ(Buffer::CurrentDir(), top);
}

TEST_F(BufferTree, InvalidPathsAndEmptyNamesFail) {
    ASSERT_NE(Buffer::Create("/BT/Shell", Buffer::Directory), nullptr);
    Handle list = Buffer::Create("/BT/Shell/List", Buffer::Text);
    // In order: an empty last name, a parent that is a Text buffer, an empty part in the middle,
    // an empty path and a parent that does not exist.
    for (const char* path : {"/BT/Shell/", "/BT/Shell/List/x", "/BT//x", "", "/BT/None/x"}) {
        EXPECT_EQ(Buffer::Create(Text(path), Buffer::Text), nullptr) << path;
        EXPECT_EQ(Buffer::Open(Text(path), Buffer::Text), nullptr) << path;
        // An invalid target gives nil, while a taken name gives back the buffer's own handle, as
        // RenameOntoATakenNameReturnsTheBufferUnchanged shows.
        EXPECT_EQ(Buffer::Rename(list, Text(path)), nullptr) << path;
    }
    EXPECT_EQ(Buffer::Find("/BT/Shell/List"), list); // the failed renames left it in place
}

TEST_F(BufferTree, NamesAreCutTo31Characters) {
    // 26 letters, 10 digits and 4 capitals make 40 characters. The first 31 of them are the
    // letters and "01234", the name in cut31.
    const char* long40 = "/BT/abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    const char* cut31 = "/BT/abcdefghijklmnopqrstuvwxyz01234";
    Handle buffer = Buffer::Create(Text(long40), Buffer::Heap);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(Buffer::Find(Text(cut31)), buffer);
    // A look-up cuts the name as Create does, so the long spelling still finds the buffer.
    EXPECT_EQ(Buffer::Find(Text(long40)), buffer);
    // Adding 4 skips "/BT/" and leaves the bare name.
    EXPECT_EQ(NameOf(buffer), std::string(cut31 + 4));
}

TEST_F(BufferTree, FullNameIsCutToTheArray) {
    Handle d = Buffer::Create("/BT/Directory", Buffer::Directory);
    Handle t = Buffer::Create("/BT/Directory/Text", Buffer::Text);
    ASSERT_NE(t, nullptr);
    // Room for 9 characters and the NUL: "/BT/" takes 4, so 5 characters of "Directory" remain.
    char small[10];
    Buffer::GetFullName(t, small);
    EXPECT_STREQ(small, "/BT/Direc");
    EXPECT_EQ(FullName(d), "/BT/Directory");
}

// --- Create, Open, Delete -------------------------------------------------------------------

TEST_F(BufferTree, CreateOverAnExistingBufferEmptiesItInPlace) {
    // The buffer gets an info record, a path, a data pointer and a system block, so that the
    // second Create has something of each to clear.
    Handle text = Buffer::Create("/BT/Text", Buffer::Text);
    std::uint8_t info[128];
    std::memset(info, 0x5A, sizeof info);
    Buffer::SetInfo(text, info, sizeof info);
    Buffer::SetPath(text, "C:\\file.txt");
    void* adr = nullptr;
    Buffer::Allocate(text, 100, adr);
    Buffer::SetData(text, adr, 100);
    ASSERT_EQ(Zone(text).blockCount, 1);

    Handle again = Buffer::Create("/BT/Text", Buffer::Block);
    // The handle stays valid, as the record is reused; only its kind and contents change.
    EXPECT_EQ(again, text);
    EXPECT_EQ(Buffer::GetKind(again), Buffer::Block);
    // The three variables start with values other than the expected ones, so an output that
    // GetData left unwritten would show.
    Buffer::Kind kind = Buffer::Heap;
    void* data = &kind;
    std::int32_t size = -1;
    Buffer::GetData(again, kind, data, size);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(Zone(again), (ZoneInfo{0, 0, 0, 0}));
    std::uint8_t read[128];
    Buffer::GetInfo(again, read, sizeof read);
    EXPECT_EQ(std::count(read, read + 128, 0), 128);
    char path[260];
    Buffer::GetPath(again, path);
    EXPECT_STREQ(path, "");

    Handle directory = Buffer::Create("/BT/Directory", Buffer::Directory);
    ASSERT_NE(directory, nullptr);
    // A directory is not replaced, even when it is empty and the same kind is asked for. Open is
    // the call that accepts an existing directory.
    EXPECT_EQ(Buffer::Create("/BT/Directory", Buffer::Text), nullptr);
    EXPECT_EQ(Buffer::Create("/BT/Directory", Buffer::Directory), nullptr);
}

TEST_F(BufferTree, OpenReturnsTheSameKindAndRefusesAnother) {
    Handle heap = Buffer::Create("/BT/Heap", Buffer::Heap);
    void* adr = nullptr;
    Buffer::Allocate(heap, 64, adr);
    ZoneInfo before = Zone(heap);
    EXPECT_EQ(Buffer::Open("/BT/Heap", Buffer::Heap), heap);
    // Unlike Create, Open leaves the contents of an existing buffer alone: the zone figures are
    // the same as before the call.
    EXPECT_EQ(Zone(heap), before);
    EXPECT_EQ(Buffer::Open("/BT/Heap", Buffer::Text), nullptr);
    EXPECT_EQ(Buffer::Open("/BT", Buffer::Directory), top);
    // With no buffer of that name, Open makes one of the kind asked for.
    Handle made = Buffer::Open("/BT/New", Buffer::Text);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Buffer::GetKind(made), Buffer::Text);
}

TEST_F(BufferTree, DeleteLeavesFullDirectoriesAndTheRootAlone) {
    Handle directory = Buffer::Create("/BT/D", Buffer::Directory);
    Handle entry = Buffer::Create("/BT/D/E", Buffer::Heap);
    // Delete takes its argument by reference and sets it to nil only when the buffer is gone. The
    // copy lets the test compare the handle after a refused delete.
    Handle variable = directory;
    Buffer::Delete(variable);
    EXPECT_EQ(variable, directory);
    EXPECT_EQ(Buffer::Find("/BT/D"), directory);

    Buffer::Delete(entry);
    EXPECT_EQ(entry, nullptr);
    EXPECT_EQ(Buffer::Find("/BT/D/E"), nullptr);
    Buffer::Delete(variable);
    EXPECT_EQ(variable, nullptr);
    EXPECT_EQ(Buffer::Find("/BT/D"), nullptr);

    Handle root = Buffer::Find("/");
    Buffer::Delete(root);
    EXPECT_EQ(root, Buffer::Find("/"));
    Handle none = nullptr;
    Buffer::Delete(none);
}

// Deleting the current directory used to leave a dead current directory behind.
TEST_F(BufferTree, DeletingTheCurrentDirectoryMakesItsParentCurrent) {
    Handle directory = Buffer::Create("/BT/Work", Buffer::Directory);
    Buffer::SetCurrentDir(directory);
    Buffer::Delete(directory);
    EXPECT_EQ(Buffer::CurrentDir(), top);
    // A relative path shows that the new current directory is usable, not just equal to top: the
    // buffer has to land in "/BT".
    Handle made = Buffer::Create("Next", Buffer::Heap);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(FullName(made), "/BT/Next");
}

TEST_F(BufferTree, TableGrowsAndKeepsCompareOrder) {
    std::vector<std::string> expected;
    // 33 entries are one more than 32, which makes the table grow to 64 places. The numbers fall
    // from 40 to 8 while the letters alternate, giving a40, B39, a38 and so on, so the names
    // arrive out of order and have to be inserted at their places.
    for (int i = 0; i < 33; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%c%02d", i % 2 == 0 ? 'a' : 'B', 40 - i);
        expected.emplace_back(name);
        std::string path = std::string("/BT/") + name;
        ASSERT_NE(Buffer::Create(Text(path), Buffer::Heap), nullptr) << name;
    }
    std::sort(expected.begin(), expected.end()); // by character code: "B.." before "a.."
    EXPECT_EQ(Entries(top), expected);
    Buffer::Kind kind;
    void* data = nullptr;
    std::int32_t size = 0;
    // For a directory, GetData hands out its DirTable, which is how the test can read capacity and
    // used.
    Buffer::GetData(top, kind, data, size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(static_cast<Buffer::DirTable*>(data)->capacity, 64);
    EXPECT_EQ(static_cast<Buffer::DirTable*>(data)->used, 33);
    for (const std::string& name : expected) {
        EXPECT_EQ(NameOf(Buffer::Find(Text("/BT/" + name))), name);
    }
}

// Find keeps its last answer: each change of the tree must be seen by the next look-up of the
// same path.
TEST_F(BufferTree, FindSeesEveryChangeOfTheTree) {
    // This failed look-up comes first on purpose: a remembered "not found" has to be dropped when
    // Create makes that very path.
    EXPECT_EQ(Buffer::Find("/BT/n"), nullptr);
    Handle made = Buffer::Create("/BT/n", Buffer::Text);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Buffer::Find("/BT/n"), made);
    // The same question twice, with no change between, so that a remembered answer is used as well
    // as a fresh one.
    EXPECT_EQ(Buffer::Find("/BT/n"), made);
    Handle renamed = Buffer::Rename(made, "/BT/m");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(Buffer::Find("/BT/n"), nullptr);
    EXPECT_EQ(Buffer::Find("/BT/m"), renamed);
    Buffer::Delete(renamed);
    EXPECT_EQ(Buffer::Find("/BT/m"), nullptr);
    // Made again in the record just given back.
    Handle again = Buffer::Create("/BT/m", Buffer::Heap);
    EXPECT_EQ(Buffer::Find("/BT/m"), again);
    // A relative path follows the current directory.
    Buffer::SetCurrentDir(top);
    EXPECT_EQ(Buffer::Find("m"), again);
    Buffer::SetCurrentDir(Buffer::Find("/"));
    // The text "m" is the same as in the look-up above, but the current directory is now the root.
    // An answer remembered by the path alone would be wrong here.
    EXPECT_EQ(Buffer::Find("m"), nullptr);
    // A directory made over a buffer of that name, then an entry in it.
    EXPECT_EQ(Buffer::Find("/BT/m/x"), nullptr);
    Buffer::Delete(again);
    Handle directory = Buffer::Create("/BT/m", Buffer::Directory);
    ASSERT_NE(directory, nullptr);
    // Asked while the directory is empty, so that the Create of x below it has to overrule another
    // remembered failure.
    EXPECT_EQ(Buffer::Find("/BT/m/x"), nullptr);
    Handle inner = Buffer::Create("/BT/m/x", Buffer::Text);
    EXPECT_EQ(Buffer::Find("/BT/m/x"), inner);
    Buffer::Delete(inner);
    EXPECT_EQ(Buffer::Find("/BT/m/x"), nullptr);
}

// --- Rename ---------------------------------------------------------------------------------

TEST_F(BufferTree, RenameGivesANewHandleAtTheSortedPlace) {
    for (const char* path : {"/BT/a", "/BT/c", "/BT/e"}) {
        Buffer::Create(Text(path), Buffer::Heap);
    }
    Handle text = Buffer::Create("/BT/x", Buffer::Text);
    void* line = nullptr;
    Buffer::Allocate(text, 40, line);
    // Seven bytes: the six characters of "a line" and the NUL that EXPECT_STREQ needs later.
    std::memcpy(line, "a line", 7);
    Buffer::SetData(text, line, 40);
    std::uint8_t info[128];
    for (int i = 0; i < 128; ++i) {
        info[i] = static_cast<std::uint8_t>(i);
    }
    Buffer::SetInfo(text, info, sizeof info);
    ZoneInfo zone = Zone(text);

    Handle renamed = Buffer::Rename(text, "/BT/d");
    ASSERT_NE(renamed, nullptr);
    // The buffer moves to another record, so the old handle is dead after a successful rename and
    // callers must go on with the returned one.
    EXPECT_NE(renamed, text);
    EXPECT_EQ(Buffer::Find("/BT/d"), renamed);
    EXPECT_EQ(Buffer::Find("/BT/x"), nullptr);
    EXPECT_EQ(Entries(top), (std::vector<std::string>{"a", "c", "d", "e"}));
    Buffer::Kind kind;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(renamed, kind, data, size);
    EXPECT_EQ(kind, Buffer::Text);
    // The data stays at its address. Only the record changes, and it takes over the zone, so
    // pointers into the buffer's memory outlive the rename.
    EXPECT_EQ(data, line);
    EXPECT_EQ(size, 40);
    EXPECT_STREQ(static_cast<char*>(data), "a line");
    std::uint8_t read[128];
    Buffer::GetInfo(renamed, read, sizeof read);
    EXPECT_EQ(std::memcmp(read, info, 128), 0);
    EXPECT_EQ(Zone(renamed), zone);
}

// A rename onto a taken name used to fail with an alert; callers tell a rename from a refusal
// by the handle they get back.
TEST_F(BufferTree, RenameOntoATakenNameReturnsTheBufferUnchanged) {
    Handle a = Buffer::Create("/BT/a", Buffer::Text);
    Handle b = Buffer::Create("/BT/b", Buffer::Heap);
    Handle other = Buffer::Create("/BT/Other", Buffer::Directory);
    Handle taken = Buffer::Create("/BT/Other/a", Buffer::Directory);
    Buffer::SetPath(a, "C:\\a.txt");
    ZoneInfo topZone = Zone(top);
    ZoneInfo otherZone = Zone(other);
    // With the check on, a rename treated as a failure would raise an alert, and the answerer
    // below would count it.
    Buffer::OutputCheck = true;
    TestSupport::ModalAnswerer answer("Continue");
    // A name taken in the same directory, the buffer's own name, a name taken in another
    // directory, and the last one again as a relative path.
    for (const char* path : {"/BT/b", "/BT/a", "/BT/Other/a", "Other/a"}) {
        Buffer::SetCurrentDir(top);
        EXPECT_EQ(Buffer::Rename(a, Text(path)), a) << path;
    }
    // Pending messages are handled first, so that a late alert would still be noticed.
    TestSupport::PumpUntilIdle();
    EXPECT_FALSE(answer.Answered());
    EXPECT_EQ(Buffer::Find("/BT/a"), a);
    EXPECT_EQ(Buffer::Find("/BT/b"), b);
    EXPECT_EQ(Buffer::Find("/BT/Other/a"), taken);
    EXPECT_EQ(FullName(a), "/BT/a");
    EXPECT_EQ(Buffer::GetKind(a), Buffer::Text);
    char path[260];
    Buffer::GetPath(a, path);
    EXPECT_STREQ(path, "C:\\a.txt");
    EXPECT_EQ(Entries(top), (std::vector<std::string>{"Other", "a", "b"}));
    EXPECT_EQ(Entries(other), std::vector<std::string>{"a"});
    EXPECT_EQ(Zone(top), topZone) << "no record was made";
    EXPECT_EQ(Zone(other), otherZone);
    EXPECT_TRUE(Buffer::OutputCheck);
}

TEST_F(BufferTree, RenameIntoAnotherDirectoryCarriesTheZone) {
    Handle from = Buffer::Create("/BT/From", Buffer::Directory);
    Handle to = Buffer::Create("/BT/To", Buffer::Directory);
    Handle heap = Buffer::Create("/BT/From/Heap", Buffer::Heap);
    void* small = nullptr;
    void* large = nullptr;
    Buffer::Allocate(heap, 16, small);
    // 5000 bytes round up to 5008, more than the 2032 left in the first system block, so the zone
    // gets a second one. The rename then has two blocks to carry.
    Buffer::Allocate(heap, 5000, large);
    ZoneInfo zone = Zone(heap);
    ASSERT_EQ(zone.blockCount, 2);

    Handle moved = Buffer::Rename(heap, "/BT/To/Heap");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(FullName(moved), "/BT/To/Heap");
    EXPECT_EQ(Entries(from), std::vector<std::string>{});
    EXPECT_EQ(Zone(moved), zone);
    // The old address is freed through the new handle, which works only if the regions and blocks
    // came along with the record.
    Buffer::Deallocate(moved, 16, small);
    void* again = nullptr;
    Buffer::Allocate(moved, 16, again);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(Zone(moved).blockCount, 2);
    (void)to;
}

// A renamed Directory used to leave its entries' parent and the current directory dead.
TEST_F(BufferTree, RenamedDirectoryTakesItsEntriesAndTheCurrentDirectory) {
    Handle directory = Buffer::Create("/BT/Old", Buffer::Directory);
    Handle inner = Buffer::Create("/BT/Old/Inner", Buffer::Directory);
    Handle leaf = Buffer::Create("/BT/Old/Inner/Leaf", Buffer::Text);
    Handle file = Buffer::Create("/BT/Old/File", Buffer::Heap);
    Buffer::SetCurrentDir(directory);

    Handle renamed = Buffer::Rename(directory, "/BT/New");
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(Buffer::CurrentDir(), renamed);
    // The entries keep their handles when their directory gets a new one. Their full names are
    // built through the parent, so they show whether the parent link was moved to the new record.
    EXPECT_EQ(FullName(file), "/BT/New/File");
    EXPECT_EQ(FullName(leaf), "/BT/New/Inner/Leaf");
    EXPECT_EQ(Buffer::Find("Inner/Leaf"), leaf);
    EXPECT_EQ(Buffer::Find("/BT/New/Inner"), inner);
    // Deleting an entry has to take it out of the table of its parent, here the renamed
    // directory's.
    Buffer::Delete(file);
    EXPECT_EQ(Entries(renamed), std::vector<std::string>{"Inner"});
}

TEST_F(BufferTree, RenameRefusesTheRootAndMovesIntoItself) {
    Handle directory = Buffer::Create("/BT/D", Buffer::Directory);
    Buffer::Create("/BT/D/Sub", Buffer::Directory);
    // The first target lies in a subdirectory of the buffer being moved, the next directly inside
    // it. Either would cut the branch off from the root.
    EXPECT_EQ(Buffer::Rename(directory, "/BT/D/Sub/D"), nullptr);
    EXPECT_EQ(Buffer::Rename(directory, "/BT/D/D"), nullptr);
    EXPECT_EQ(Buffer::Find("/BT/D"), directory);
    EXPECT_EQ(Buffer::Rename(Buffer::Find("/"), "/BT/Root"), nullptr);
    EXPECT_EQ(Buffer::Rename(nullptr, "/BT/x"), nullptr);
}

// --- Zones ----------------------------------------------------------------------------------

TEST_F(BufferTree, FirstAllocationTakesOneSystemBlock) {
    Handle heap = Buffer::Create("/BT/Heap", Buffer::Heap);
    EXPECT_EQ(Zone(heap), (ZoneInfo{0, 0, 0, 0}));
    // Measured after Create, so that a block taken for the record itself is not counted as the
    // heap's.
    std::int32_t total = TotalBytes();
    void* adr = nullptr;
    Buffer::Allocate(heap, 1, adr);
    ASSERT_NE(adr, nullptr);
    // One byte is rounded up to 16, which leaves 2048 - 16 = 2032 bytes in a single region.
    EXPECT_EQ(Zone(heap), (ZoneInfo{2048, 1, 2032, 1}));
    EXPECT_EQ(TotalBytes(), total + 2048);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(adr) % 16, 0u);
}

TEST_F(BufferTree, FreedRegionsMergeWithTheirNeighbours) {
    Handle heap = Buffer::Create("/BT/Heap", Buffer::Heap);
    void* first = nullptr;
    void* second = nullptr;
    void* third = nullptr;
    Buffer::Allocate(heap, 16, first);
    Buffer::Allocate(heap, 16, second);
    Buffer::Allocate(heap, 16, third);
    EXPECT_EQ(static_cast<char*>(second) - static_cast<char*>(first), 16);
    // Three regions of 16 bytes are taken from the front: 2048 - 48 = 2000.
    EXPECT_EQ(Zone(heap), (ZoneInfo{2048, 1, 2000, 1}));
    Buffer::Deallocate(heap, 16, first);
    EXPECT_EQ(first, nullptr);
    Buffer::Deallocate(heap, 16, third);
    // The third region joins the tail (2000 + 16 = 2016), while the first stays alone because the
    // second is still live: 2016 + 16 = 2032 bytes in two regions.
    EXPECT_EQ(Zone(heap), (ZoneInfo{2048, 1, 2032, 2}));
    Buffer::Deallocate(heap, 16, second);
    // The freed middle joins the region before it and the one after it, so the block is one free
    // region again.
    EXPECT_EQ(Zone(heap), (ZoneInfo{2048, 1, 2048, 1}));
}

TEST_F(BufferTree, FirstFitReusesTheLowestRegionThatIsLargeEnough) {
    Handle heap = Buffer::Create("/BT/Heap", Buffer::Heap);
    void* a = nullptr;
    void* b = nullptr;
    void* c = nullptr;
    void* d = nullptr;
    Buffer::Allocate(heap, 32, a);
    // b and d stay live to keep the regions of a and c apart; without them the freed regions would
    // merge with each other or with the tail.
    Buffer::Allocate(heap, 16, b);
    Buffer::Allocate(heap, 64, c);
    Buffer::Allocate(heap, 16, d);
    void* aAddress = a;
    void* cAddress = c;
    Buffer::Deallocate(heap, 32, a);
    Buffer::Deallocate(heap, 64, c);
    void* fits = nullptr;
    Buffer::Allocate(heap, 48, fits); // too large for a's 32 bytes
    EXPECT_EQ(fits, cAddress);
    void* small = nullptr;
    Buffer::Allocate(heap, 20, small); // 32 after rounding: a's region exactly
    EXPECT_EQ(small, aAddress);
}

// Frees in rising, falling and scattered order, mixed with allocations that reuse the freed
// regions: no two live blocks overlap, and the free bytes always match what is live.
TEST_F(BufferTree, MixedOrdersOfFreesKeepTheFreeListExact) {
    Handle heap = Buffer::Create("/BT/Heap", Buffer::Heap);
    struct Live {
        unsigned char* adr;
        std::int32_t size;
        unsigned char mark;
    };
    std::vector<Live> live;
    std::int32_t liveBytes = 0;
    std::uint32_t state = 7;
    // A linear congruential generator with a fixed start, so each run makes the same sequence.
    // Unsigned arithmetic wraps by definition, and the upper bits are used because the low bits of
    // such a generator repeat after a short cycle.
    auto next = [&state](std::uint32_t range) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % range;
    };
    // Checks that the block still holds its mark in each byte, then frees it and counts its
    // rounded size out: a block of 20 bytes takes 32 off liveBytes. The address is copied first,
    // because Deallocate sets its argument to nil.
    auto release = [&](std::size_t index) {
        Live block = live[index];
        for (std::int32_t i = 0; i < block.size; ++i) {
            ASSERT_EQ(block.adr[i], block.mark) << "a live block was overwritten";
        }
        void* adr = block.adr;
        Buffer::Deallocate(heap, block.size, adr);
        liveBytes -= (block.size + 15) / 16 * 16;
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(index));
    };
    for (int round = 0; round < 40; ++round) {
        for (int i = 0; i < 60; ++i) {
            std::int32_t size = static_cast<std::int32_t>(next(300)) + 1;
            void* adr = nullptr;
            Buffer::Allocate(heap, size, adr);
            ASSERT_NE(adr, nullptr);
            // A mark from 1 to 255, so that memory cleared to zero by mistake is also seen as
            // overwritten.
            unsigned char mark = static_cast<unsigned char>(next(255) + 1);
            std::memset(adr, mark, static_cast<std::size_t>(size));
            live.push_back({static_cast<unsigned char*>(adr), size, mark});
            liveBytes += (size + 15) / 16 * 16;
        }
        switch (round % 3) {
        case 0: // every other one, rising
            // release erases element i, so the next one moves to index i and the increment steps
            // over it: every other block goes.
            for (std::size_t i = 0; i < live.size(); ++i) {
                release(i);
            }
            break;
        case 1: // a third of them, falling
            // Counting down means that an erase shifts only elements already visited. The test
            // with the decrement in it also stops at 0 without wrapping the unsigned index.
            for (std::size_t i = live.size(); i-- > 0;) {
                if (i % 3 == 0) {
                    release(i);
                }
            }
            break;
        default: // scattered
            for (int i = 0; i < 25 && !live.empty(); ++i) {
                release(next(static_cast<std::uint32_t>(live.size())));
            }
        }
        ZoneInfo info = Zone(heap);
        ASSERT_EQ(info.freeBytes, info.blockBytes - liveBytes) << "round " << round;
    }
    while (!live.empty()) {
        release(live.size() / 2);
    }
    ZoneInfo info = Zone(heap);
    EXPECT_EQ(info.freeBytes, info.blockBytes);
    // With nothing live, each system block has to be one whole free region again.
    EXPECT_EQ(info.freeCount, info.blockCount) << "free regions left unmerged";
}

TEST_F(BufferTree, LargeBlocksAreRoundedTo2048) {
    Handle heap = Buffer::Create("/BT/Heap", Buffer::Heap);
    void* adr = nullptr;
    Buffer::Allocate(heap, 2049, adr); // 2064 bytes in a block of 4096
    ASSERT_NE(adr, nullptr);
    // 2049 rounds up to 2064, which is more than 2048, so the system block is the next multiple,
    // 4096. The free rest is 2032 bytes.
    EXPECT_EQ(Zone(heap), (ZoneInfo{4096, 1, 4096 - 2064, 1}));
    void* exact = nullptr;
    Buffer::Allocate(heap, 2048, exact);
    // 2048 bytes do not fit into the 2032 left over, so a second block is taken. It is used up
    // whole and adds no free region.
    EXPECT_EQ(Zone(heap), (ZoneInfo{6144, 2, 4096 - 2064, 1}));
    void* big = nullptr;
    Buffer::Allocate(heap, 1000000, big);
    ASSERT_NE(big, nullptr);
    std::memset(big, 1, 1000000);
    // 1000000 is already a multiple of 16. It needs 489 units of 2048 bytes, which is 1001472.
    EXPECT_EQ(Zone(heap).blockBytes, 6144 + 1001472);
}

TEST_F(BufferTree, RootZoneKeepsItsOwnNodes) {
    Handle root = Buffer::Find("/");
    ZoneInfo before = Zone(root);
    // Fill the root's zone until it needs another system block.
    std::vector<void*> taken;
    // Stops after the first allocation that made the zone grow, so exactly one new system block is
    // expected.
    while (Zone(root).blockCount == before.blockCount) {
        void* adr = nullptr;
        Buffer::Allocate(root, 256, adr);
        ASSERT_NE(adr, nullptr);
        taken.push_back(adr);
    }
    ZoneInfo after = Zone(root);
    EXPECT_EQ(after.blockBytes, before.blockBytes + 2048);
    // adr is a copy, so the nil that Deallocate writes does not reach the vector.
    for (void* adr : taken) {
        Buffer::Deallocate(root, 256, adr);
    }
    // The root's blocks stay with it, and the new block's node came from the new block itself.
    EXPECT_EQ(Zone(root).blockCount, after.blockCount);
    // The root has no parent zone to hold the node that describes a block. The 32 bytes of that
    // node come out of the new block and stay in use after the other memory is freed.
    EXPECT_EQ(Zone(root).freeBytes, before.freeBytes + 2048 - 32);
    // The root keeps the new block, so TearDown has to expect 2048 bytes more.
    bytesBefore += 2048;
}

TEST_F(BufferTree, BadSizesFail) {
    Handle heap = Buffer::Create("/BT/Heap", Buffer::Heap);
    // Zero, a negative size, and the largest 32-bit value, which would overflow if it were rounded
    // up to a multiple of 16.
    for (std::int32_t size : {0, -16, 0x7FFFFFFF}) {
        // Any non-null address will do: it shows that the failing call writes nil.
        void* adr = &size;
        Buffer::Allocate(heap, size, adr);
        EXPECT_EQ(adr, nullptr) << size;
    }
    EXPECT_EQ(Zone(heap), (ZoneInfo{0, 0, 0, 0}));
}

// A zone that refuses memory: the host gives none, or the parent cannot hold the block's node.
int allocations = 0;
// The number, counted from 1, of the first call to refuse: 1 refuses all calls, 2 grants one and
// refuses the rest. Set allocations back to 0 before each use.
int refuseFrom = 0;
void* CountingAllocator(std::int32_t size) {
    return ++allocations >= refuseFrom ? nullptr : Host::NewBlock(size);
}

TEST_F(BufferTree, RefusedSystemBlocksLeaveTheZoneAsItWas) {
    Handle directory = Buffer::Create("/BT/D", Buffer::Directory);
    Handle heap = Buffer::Create("/BT/D/Heap", Buffer::Heap);
    Handle block = Buffer::Create("/BT/D/Block", Buffer::Block);
    // Fill the directory's zone, so that a block node for its entries needs a block of its own.
    ZoneInfo dirZone = Zone(directory);
    // The free memory must be one region, because the next allocation asks for all of it at once.
    ASSERT_EQ(dirZone.freeCount, 1);
    void* filler = nullptr;
    // Allocated while the normal allocator is still in place. It is not freed on its own; its
    // memory goes back with the directory in TearDown.
    Buffer::Allocate(directory, dirZone.freeBytes, filler);
    ASSERT_NE(filler, nullptr);
    std::int32_t total = TotalBytes();
    Buffer::NewSystemBlock = CountingAllocator;

    allocations = 0;
    refuseFrom = 1; // no block at all
    void* adr = &total;
    Buffer::Allocate(heap, 16, adr);
    EXPECT_EQ(adr, nullptr);
    EXPECT_EQ(Zone(heap), (ZoneInfo{0, 0, 0, 0}));

    allocations = 0;
    refuseFrom = 2; // the heap's block, but none for its node in the directory
    adr = &total;
    Buffer::Allocate(heap, 16, adr);
    EXPECT_EQ(adr, nullptr);
    // The first call gave the heap its block, the second was to make room for the node in the full
    // directory. When that failed, the first block had to go back to the host, which the unchanged
    // total below confirms.
    EXPECT_EQ(allocations, 2);
    EXPECT_EQ(Zone(heap), (ZoneInfo{0, 0, 0, 0}));
    EXPECT_EQ(TotalBytes(), total);

    allocations = 0;
    adr = &total;
    // refuseFrom is still 2: the data block is granted, its node is not, and the data block has to
    // be given back in the same way.
    Buffer::AllocateData(block, 100, adr);
    EXPECT_EQ(adr, nullptr);
    EXPECT_EQ(allocations, 2);
    EXPECT_EQ(Zone(block), (ZoneInfo{0, 0, 0, 0}));
    EXPECT_EQ(TotalBytes(), total);

    // A failed Create gives its record back; the names stay as they were.
    allocations = 0;
    refuseFrom = 1;
    // The new record has to come from the directory's zone, which has no free byte left, and the
    // host refuses another block.
    EXPECT_EQ(Buffer::Create("/BT/D/Other", Buffer::Heap), nullptr);
    EXPECT_EQ(Entries(directory), (std::vector<std::string>{"Block", "Heap"}));
    EXPECT_EQ(Zone(directory).freeBytes, 0);
}

TEST_F(BufferTree, DataBlockOfABlockBuffer) {
    Handle block = Buffer::Create("/BT/Block", Buffer::Block);
    void* adr = nullptr;
    Buffer::AllocateData(block, 3000, adr);
    ASSERT_NE(adr, nullptr);
    auto* bytes = static_cast<unsigned char*>(adr);
    // The count runs past the 3000 bytes asked for: the whole block of 4096 is cleared, though
    // GetData reports the requested size.
    EXPECT_EQ(std::count(bytes, bytes + 4096, 0), 4096);
    Buffer::Kind kind;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(block, kind, data, size);
    EXPECT_EQ(data, adr);
    EXPECT_EQ(size, 3000);
    EXPECT_EQ(Zone(block), (ZoneInfo{4096, 1, 0, 0})); // not part of the free list

    void* second = &size;
    // A Block buffer has one data block, so a second request fails. Below, a Heap buffer and a
    // size of 0 are refused too.
    Buffer::AllocateData(block, 100, second);
    EXPECT_EQ(second, nullptr);
    Handle heap = Buffer::Create("/BT/Heap", Buffer::Heap);
    Buffer::AllocateData(heap, 100, second);
    EXPECT_EQ(second, nullptr);
    Handle empty = Buffer::Create("/BT/Empty", Buffer::Block);
    Buffer::AllocateData(empty, 0, second);
    EXPECT_EQ(second, nullptr);

    std::int32_t total = TotalBytes();
    Buffer::Delete(block);
    EXPECT_EQ(TotalBytes(), total - 4096);
}

// --- Zones against a model -------------------------------------------------------------------

// Plain first fit: the free regions by address, searched from the lowest, over the system
// blocks the zone was given.
class ZoneModel {
  public:
    // The address first fit gives for a rounded size; 0 when no region fits.
    std::uintptr_t Take(std::int32_t size) {
        // The map is ordered by address, so the first region that is large enough is also the
        // lowest one.
        for (auto it = free.begin(); it != free.end(); ++it) {
            if (it->second >= size) {
                std::uintptr_t adr = it->first;
                std::int32_t rest = it->second - size;
                // adr and rest are copied before this, because the erase ends the iterator. The
                // allocation takes the front of the region; with 2048 bytes at address A and a
                // size of 48, the rest is 2000 bytes at A + 48.
                free.erase(it);
                if (rest > 0) {
                    free[adr + static_cast<std::uintptr_t>(size)] = rest;
                }
                return adr;
            }
        }
        return 0;
    }
    // Merges a freed range with the region that ends where it starts and the one that starts where
    // it ends. With 16 bytes free at 0x100 and 16 at 0x120, giving back 16 at 0x110 leaves 48 at
    // 0x100.
    void Give(std::uintptr_t adr, std::int32_t size) {
        auto next = free.lower_bound(adr);
        if (next != free.begin()) {
            auto previous = std::prev(next);
            if (previous->first + static_cast<std::uintptr_t>(previous->second) == adr) {
                adr = previous->first;
                size += previous->second;
                // Erasing from a std::map leaves the other iterators valid, so next can still be
                // used below.
                free.erase(previous);
            }
        }
        if (next != free.end() && adr + static_cast<std::uintptr_t>(size) == next->first) {
            size += next->second;
            free.erase(next);
        }
        free[adr] = size;
    }
    // The block is noted for Info and Knows, then enters the free regions like any freed range.
    void AddBlock(std::uintptr_t adr, std::int32_t size) {
        blocks[adr] = size;
        Give(adr, size);
    }
    bool Knows(std::uintptr_t block) const { return blocks.count(block) != 0; }
    ZoneInfo Info() const {
        ZoneInfo info = {};
        for (const auto& [adr, size] : blocks) {
            info.blockBytes += size;
            ++info.blockCount;
        }
        for (const auto& [adr, size] : free) {
            info.freeBytes += size;
            ++info.freeCount;
        }
        return info;
    }
    // Public, so that a test can compare it with the zone's own list or fill it from that list.
    std::map<std::uintptr_t, std::int32_t> free;

  private:
    std::map<std::uintptr_t, std::int32_t> blocks;
};

std::uintptr_t Address(const void* adr) {
    return reinterpret_cast<std::uintptr_t>(adr);
}

// Rounds up to the zone's unit of 16 bytes: 1 gives 16, 16 stays 16 and 17 gives 32.
std::int32_t Rounded(std::int32_t size) {
    return (size + 15) / 16 * 16;
}

// A free region's header sits in the free memory itself, so the address of the header is the
// address of the region. The list is read in its own order; comparing it with the model's map
// therefore also checks that it is sorted by address.
std::vector<std::pair<std::uintptr_t, std::int32_t>> FreeList(Handle zone) {
    std::vector<std::pair<std::uintptr_t, std::int32_t>> list;
    for (Buffer::FreeRegion* region = zone->free; region != nullptr; region = region->next) {
        list.emplace_back(Address(region), region->size);
    }
    return list;
}

// The host's blocks, of which every refuseEvery-th (0: none) is refused.
int hostCalls = 0;
// With 3, calls 3, 6, 9 and so on get nil; with 1, each call does. The result depends on
// hostCalls, which a test sets to 0 where the position of the refusals matters.
int refuseEvery = 0;
void* SometimesRefusing(std::int32_t size) {
    ++hostCalls;
    return refuseEvery > 0 && hostCalls % refuseEvery == 0 ? nullptr : Host::NewBlock(size);
}

struct ModelRun {
    int indexRefusals = 0; // refused host calls of operations that needed no system block
    bool indexed = false;  // the zone had an index at some point
};

// Pseudo-random allocations, frees, moves to a larger block (allocate, then free the old one)
// and shrinks (the tail given back), in phases that grow the zone to thousands of blocks and
// free most of them again; every address and the zone's figures must be the model's.
void RunAgainstModel(Handle zone, std::uint32_t seed, ModelRun& run) {
    struct Live {
        char* adr;
        std::int32_t size; // rounded
    };
    ZoneModel model;
    std::vector<Live> live;
    std::uint32_t state = seed;
    // As in the mixed frees test, but with 24 bits of the state, so that the range can cover
    // thousands of live blocks evenly.
    auto next = [&state](std::uint32_t range) {
        state = state * 1103515245u + 12345u;
        return ((state >> 8) & 0xFFFFFF) % range;
    };
    auto size = [&next] {
        // Of 100 requests about 80 ask for 1 to 96 bytes, 18 for 97 to 1096 and 2 for 1800 to
        // 6799. The last group includes sizes that need a system block larger than 2048.
        std::uint32_t kind = next(100);
        if (kind < 80) {
            return static_cast<std::int32_t>(next(96)) + 1;
        }
        return static_cast<std::int32_t>(kind < 98 ? next(1000) + 97 : next(5000) + 1800);
    };
    // Allocates as the zone should; false when the host refused memory the zone needed.
    auto allocate = [&](std::int32_t request, char*& adr) {
        std::int32_t rounded = Rounded(request);
        // The model answers first. A result of 0 changes nothing in the model and means that the
        // zone has to ask the host for a block.
        std::uintptr_t expected = model.Take(rounded);
        int callsBefore = hostCalls;
        void* got = nullptr;
        Buffer::Allocate(zone, request, got);
        if (expected == 0) {
            // The model cannot foretell where the host puts a block, so it learns the address from
            // the zone: the one block it does not know yet is the new one.
            for (Buffer::BlockNode* node = zone->blocks; node != nullptr; node = node->next) {
                if (!model.Knows(Address(node->address))) {
                    std::int32_t blockSize =
                        rounded <= 2048 ? 2048 : (rounded + 2047) / 2048 * 2048;
                    EXPECT_EQ(node->size, blockSize);
                    model.AddBlock(Address(node->address), node->size);
                    expected = model.Take(rounded);
                    EXPECT_NE(expected, 0u);
                }
            }
            if (expected == 0) {
                EXPECT_EQ(got, nullptr);
                EXPECT_GT(hostCalls - callsBefore, 0) << "failed without asking the host";
                return false;
            }
        } else if (refuseEvery > 0 && hostCalls > callsBefore) {
            // The model had a region that fits, so a host call here was not for a system block.
            // The difference of the quotients counts the refused calls: with refuseEvery 3 and
            // calls 5 and 6 made here, 6 / 3 - 4 / 3 = 1.
            run.indexRefusals += hostCalls / refuseEvery - callsBefore / refuseEvery;
        }
        // Checked also when a call was refused above: a missing index must not change the address
        // the zone gives.
        EXPECT_EQ(Address(got), expected);
        adr = static_cast<char*>(got);
        return true;
    };
    auto release = [&](char* adr, std::int32_t bytes) {
        int callsBefore = hostCalls;
        model.Give(Address(adr), bytes);
        void* variable = adr;
        Buffer::Deallocate(zone, bytes, variable);
        if (refuseEvery > 0) {
            // A free needs no system block, so a host call made during it can only be for the
            // index.
            run.indexRefusals += hostCalls / refuseEvery - callsBefore / refuseEvery;
        }
    };

    for (int phase = 0; phase < 6; ++phase) {
        // The even phases aim at 2500, 4500 and 6500 live blocks, the odd ones at 150.
        std::size_t target = phase % 2 == 0 ? 2500 + 1000 * phase : 150;
        for (int step = 0; step < 5000; ++step) {
            std::uint32_t choice = next(100);
            bool grow = live.size() < target;
            if (choice < 10 && !live.empty()) { // to a larger block
                std::size_t i = next(static_cast<std::uint32_t>(live.size()));
                char* moved = nullptr;
                std::int32_t request = live[i].size + static_cast<std::int32_t>(next(200)) + 1;
                // The new block is taken before the old one is freed, as a real move would do. If
                // the host refuses, the old block stays live and its entry unchanged.
                if (allocate(request, moved)) {
                    release(live[i].adr, live[i].size);
                    live[i] = {moved, Rounded(request)};
                }
            } else if (choice < 20 && !live.empty()) { // shrunk in place
                std::size_t i = next(static_cast<std::uint32_t>(live.size()));
                // From 16 up to the present size, since that size is itself a multiple of 16. For
                // example, 20 picked from a block of 64 keeps 32 and frees the 32 bytes behind
                // them; a result equal to the size frees nothing.
                std::int32_t keep = Rounded(
                    static_cast<std::int32_t>(next(static_cast<std::uint32_t>(live[i].size)) + 1));
                if (keep < live[i].size) {
                    release(live[i].adr + keep, live[i].size - keep);
                    live[i].size = keep;
                }
            } else if (live.empty() || (grow ? choice < 85 : choice >= 85)) {
                // Below the target, choices 20 to 84 lead here and 85 to 99 free a block; above it
                // the two are swapped. With no live block, this branch is taken whatever the
                // choice.
                char* adr = nullptr;
                std::int32_t request = size();
                if (allocate(request, adr)) {
                    live.push_back({adr, Rounded(request)});
                }
            } else {
                std::size_t i = next(static_cast<std::uint32_t>(live.size()));
                release(live[i].adr, live[i].size);
                // The order of live has no meaning, so the last element fills the gap and nothing
                // has to be shifted.
                live[i] = live.back();
                live.pop_back();
            }
            run.indexed = run.indexed || zone->index != nullptr;
            ASSERT_EQ(Zone(zone), model.Info()) << "phase " << phase << ", step " << step;
            // The EXPECT checks inside the lambdas do not leave this function. Stopping here keeps
            // the first difference from being buried under those that follow from it.
            if (testing::Test::HasFailure()) {
                return;
            }
        }
        // The whole list is compared only at the end of a phase, because it may hold thousands of
        // regions; the four figures are compared after each step.
        ASSERT_EQ(FreeList(zone), (std::vector<std::pair<std::uintptr_t, std::int32_t>>(
                                      model.free.begin(), model.free.end())))
            << "phase " << phase;
    }
    for (const Live& block : live) {
        release(block.adr, block.size);
    }
    ZoneInfo info = Zone(zone);
    EXPECT_EQ(info, model.Info());
    EXPECT_EQ(info.freeBytes, info.blockBytes);
}

TEST_F(BufferTree, ZoneMatchesPlainFirstFit) {
    Handle heap = Buffer::Create("/BT/Heap", Buffer::Heap);
    Buffer::NewSystemBlock = SometimesRefusing;
    // The counters are shared by several tests, so this one states that nothing is refused.
    refuseEvery = 0;
    Buffer::IndexWalk = 16; // the index made early and used throughout
    ModelRun run;
    RunAgainstModel(heap, 2024, run);
    EXPECT_TRUE(run.indexed) << "the zone never indexed its free regions";
}

// The index takes its memory from the host as the zone does; refused, the zone walks its list
// and gives the same results. The index asks the host seldom (it grows fourfold): at this seed
// two of its requests fall on a refused call.
TEST_F(BufferTree, ZoneMatchesPlainFirstFitWhenTheHostRefusesMemory) {
    Handle heap = Buffer::Create("/BT/Heap", Buffer::Heap);
    Buffer::NewSystemBlock = SometimesRefusing;
    // Which requests fall on a refused call depends on the count, so it has to start at 0 for the
    // seed to have the same effect each time.
    hostCalls = 0;
    refuseEvery = 3;
    Buffer::IndexWalk = 16;
    ModelRun run;
    RunAgainstModel(heap, 82, run);
    EXPECT_GT(run.indexRefusals, 0) << "no index was refused";
    EXPECT_TRUE(run.indexed);
}

// An index that cannot grow is dropped, and one that cannot be made is not tried again until
// the host gives a zone memory again.
TEST_F(BufferTree, RefusedIndexLeavesTheZoneWalkingItsList) {
    Handle heap = Buffer::Create("/BT/Heap", Buffer::Heap);
    // 42 blocks to a system block, each system block ending in a free region too small for one:
    // first fit walks past all those regions, and the zone makes its index.
    Buffer::IndexWalk = 32;
    // 42 blocks of 48 bytes use 2016 of 2048 and leave 32. 4000 blocks need 96 system blocks, so
    // about 95 such remainders lie in the list, well above the limit of 32.
    std::vector<void*> blocks(4000);
    for (void*& adr : blocks) {
        Buffer::Allocate(heap, 48, adr);
        ASSERT_NE(adr, nullptr);
    }
    ASSERT_NE(heap->index, nullptr);
    Buffer::NewSystemBlock = SometimesRefusing;
    hostCalls = 0;
    refuseEvery = 1;
    std::vector<void*> freed;
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
        // Saved before the call, because Deallocate sets blocks[i] to nil. The blocks with odd
        // index stay live, so the freed ones do not merge with each other.
        freed.push_back(blocks[i]);
        Buffer::Deallocate(heap, 48, blocks[i]);
    }
    EXPECT_EQ(heap->index, nullptr);
    EXPECT_GE(hostCalls, 1) << "the long walks asked for an index";
    int calls = hostCalls;
    // First fit gives out the lowest region first, so the freed blocks are expected back in
    // address order. The 40 bytes asked for below round up to 48, the exact size of each.
    std::sort(freed.begin(), freed.end());
    for (void* expected : freed) {
        void* adr = nullptr;
        Buffer::Allocate(heap, 40, adr);
        ASSERT_EQ(adr, expected);
    }
    EXPECT_EQ(hostCalls, calls) << "asked again before the host gave memory";

    // A system block from the host: the next long walk makes the index. The blocks are taken
    // whole, so that they leave no free region.
    refuseEvery = 0;
    for (int i = 0; i < 2; ++i) {
        void* large = nullptr;
        Buffer::Allocate(heap, 4096, large);
        ASSERT_NE(large, nullptr);
    }
    // Takes the address by value, so freed keeps its entries for the comparison at the end.
    auto release = [heap](void* adr) { Buffer::Deallocate(heap, 48, adr); };
    for (std::size_t i = 0; i < 200; i += 2) {
        release(freed[i]);
    }
    ASSERT_NE(heap->index, nullptr);

    // The index full and the host refusing: the zone walks its list again.
    refuseEvery = 1;
    calls = hostCalls;
    ZoneInfo before = Zone(heap);
    for (std::size_t i = 200; i < freed.size(); i += 2) {
        release(freed[i]);
    }
    EXPECT_EQ(heap->index, nullptr);
    EXPECT_GT(hostCalls, calls);
    ZoneInfo after = Zone(heap);
    // 2000 blocks were freed at first; of the upper 1800 every second one is freed here. None has
    // a free neighbour, so each adds one region of 48 bytes: 900 regions and 43200 bytes.
    EXPECT_EQ(after.freeCount,
              before.freeCount + static_cast<std::int32_t>(freed.size() - 200) / 2);
    EXPECT_EQ(after.freeBytes, before.freeBytes + 48 * (after.freeCount - before.freeCount));
    for (std::size_t i = 0; i < freed.size(); i += 2) {
        void* adr = nullptr;
        Buffer::Allocate(heap, 48, adr);
        ASSERT_EQ(adr, freed[i]);
    }
}

// Frees in shuffled order walk about a third of the list each: no single walk passes the limit
// before the list holds three times as many regions, but the walks that keep passing too many
// make the index while the list is still short. Each freed block merges with the free regions
// on either side as plain first fit's list says, before the index and through it.
TEST_F(BufferTree, ShuffledFreesIndexTheZoneEarlyAndMergeOnBothSides) {
    Handle heap = Buffer::Create("/BT/Heap", Buffer::Heap);
    std::vector<void*> blocks(6000);
    for (void*& adr : blocks) {
        Buffer::Allocate(heap, 64, adr);
        ASSERT_NE(adr, nullptr);
    }
    ZoneModel model;
    // 32 blocks of 64 bytes fill a system block exactly, so the model starts with just what is
    // left of the last one. It gets no system blocks, so its Info is not used in this test.
    for (const auto& [adr, size] : FreeList(heap)) {
        model.free[adr] = size;
    }
    std::uint32_t state = 4711;
    // A Fisher-Yates shuffle from the end: each place i is exchanged with one from 0 to i.
    for (std::size_t i = blocks.size() - 1; i > 0; --i) {
        state = state * 1103515245u + 12345u;
        std::swap(blocks[i], blocks[(state >> 8) % (i + 1)]);
    }
    std::size_t regionsWhenIndexed = 0;
    int bothSides = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::uintptr_t adr = Address(blocks[i]);
        auto next = model.free.lower_bound(adr);
        // Counts the frees that have a free region directly behind and directly before them. This
        // must be worked out before Give, which merges those regions in the model.
        bothSides += next != model.free.end() && next->first == adr + 64 &&
                             next != model.free.begin() &&
                             std::prev(next)->first + std::prev(next)->second == adr
                         ? 1
                         : 0;
        model.Give(adr, 64);
        Buffer::Deallocate(heap, 64, blocks[i]);
        if (regionsWhenIndexed == 0 && heap->index != nullptr) {
            // The length of the list when the index is first seen; 0 stands for not yet.
            regionsWhenIndexed = model.free.size();
        }
        // Comparing the lists walks all regions, so it is done at each 97th free and after the
        // last one.
        if (i % 97 == 0 || i + 1 == blocks.size()) {
            ASSERT_EQ(FreeList(heap), (std::vector<std::pair<std::uintptr_t, std::int32_t>>(
                                          model.free.begin(), model.free.end())))
                << "after " << i + 1 << " frees";
        }
    }
    EXPECT_GT(bothSides, 100);
    ASSERT_NE(regionsWhenIndexed, 0u) << "the zone never indexed its free regions";
    // With fewer than half of IndexWalk regions in the list, no single walk could have passed the
    // limit. The index must have come from the repeated walks.
    EXPECT_LT(regionsWhenIndexed, static_cast<std::size_t>(Buffer::IndexWalk) / 2);
    ZoneInfo info = Zone(heap);
    EXPECT_EQ(info.freeBytes, info.blockBytes);
}

// Frees in address order start their walks at the region the last one made: the list grows
// long, but the zone keeps walking it and makes no index.
TEST_F(BufferTree, FreesInAddressOrderLeaveTheZoneUnindexed) {
    Handle heap = Buffer::Create("/BT/Heap", Buffer::Heap);
    std::vector<void*> blocks(4000);
    for (void*& adr : blocks) {
        Buffer::Allocate(heap, 32, adr);
        ASSERT_NE(adr, nullptr);
    }
    // The frees must run in rising address order whatever order the host's blocks came in.
    std::sort(blocks.begin(), blocks.end());
    for (std::size_t i = 0; i < blocks.size(); i += 2) {
        Buffer::Deallocate(heap, 32, blocks[i]);
    }
    // Every second block is freed, so no two of the 2000 merge. The unused end of the last system
    // block may add another region.
    EXPECT_GE(Zone(heap).freeCount, 2000);
    EXPECT_EQ(heap->index, nullptr);
}

// --- Raw copies -----------------------------------------------------------------------------

TEST_F(BufferTree, PathAndInfoAreRawCopies) {
    Handle buffer = Buffer::Create("/BT/Text", Buffer::Text);
    Buffer::SetPath(buffer, "C:\\data\\long name.txt");
    char shorter[4] = {'D', ':', '\\', 'x'}; // no NUL: the leading bytes change only
    Buffer::SetPath(buffer, shorter);
    char path[260];
    Buffer::GetPath(buffer, path);
    EXPECT_STREQ(path, "D:\\xata\\long name.txt");
    char cut[5];
    Buffer::GetPath(buffer, cut);
    // GetPath fills the array with raw bytes and adds no NUL when the path is longer, so the
    // string is built from an explicit length.
    EXPECT_EQ(std::string(cut, 5), "D:\\xa");

    std::uint8_t info[200];
    for (int i = 0; i < 200; ++i) {
        info[i] = static_cast<std::uint8_t>(i + 1);
    }
    Buffer::SetInfo(buffer, info, sizeof info); // only 128 bytes are kept
    std::uint8_t read[200] = {};
    Buffer::GetInfo(buffer, read, sizeof read);
    EXPECT_EQ(std::memcmp(read, info, 128), 0);
    // The array was cleared first; byte 128 still being 0 shows that GetInfo stops after 128
    // bytes, although 200 were offered.
    EXPECT_EQ(read[128], 0);
}

TEST(BufferBytes, FillAndOverlappingMoves) {
    char bytes[12] = "abcdefghij";
    // The arguments are source, destination, count, the reverse of memmove. This move goes up over
    // its own source and the next one down, so each direction of overlap is covered.
    Buffer::Move(bytes, bytes + 2, 5);
    EXPECT_STREQ(bytes, "ababcdehij");
    Buffer::Move(bytes + 3, bytes, 5);
    EXPECT_STREQ(bytes, "bcdehdehij");
    Buffer::Fill(bytes + 8, 2, '*');
    EXPECT_STREQ(bytes, "bcdehdeh**");
    // A count of zero and a nil address, as target of Fill or source of Move, do nothing.
    Buffer::Fill(bytes, 0, '!');
    Buffer::Fill(nullptr, 5, '!');
    Buffer::Move(nullptr, bytes, 5);
    EXPECT_STREQ(bytes, "bcdehdeh**");
}

// --- Check flags ----------------------------------------------------------------------------

TEST_F(BufferTree, NilHandlesAreSilentWithoutTheCheck) {
    TestSupport::ModalAnswerer answer("Continue");
    Buffer::Kind kind = Buffer::Text;
    void* data = &kind;
    std::int32_t size = 5;
    Buffer::GetData(nullptr, kind, data, size);
    // For a nil handle GetData gives Text here, while GetKind below answers Heap.
    EXPECT_EQ(kind, Buffer::Text);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(Buffer::GetKind(nullptr), Buffer::Heap);
    void* adr = &kind;
    Buffer::Allocate(top, 0, adr);
    EXPECT_EQ(adr, nullptr);
    EXPECT_EQ(FullName(nullptr), "");
    TestSupport::PumpUntilIdle();
    EXPECT_FALSE(answer.Answered());
}

TEST_F(BufferTree, InputCheckAlertsUntilNoCheck) {
    Buffer::InputCheck = true;
    TestSupport::ModalAnswerer answer("No Check");
    Buffer::Kind kind = Buffer::Text;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(nullptr, kind, data, size);
    // The alert is modal, so it has been answered by the time GetData returns and can be counted
    // without pumping messages.
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_EQ(answer.Text(), "Input handle = NIL!");
    EXPECT_FALSE(Buffer::InputCheck);
    // The "No Check" answer cleared the flag, so this nil handle and the one after it raise no
    // further alert.
    Buffer::GetData(nullptr, kind, data, size);
    EXPECT_EQ(Buffer::GetKind(nullptr), Buffer::Heap);
    TestSupport::PumpUntilIdle();
    EXPECT_EQ(answer.Count(), 1);
}

TEST_F(BufferTree, OutputCheckAlertsOnFailuresAndContinueKeepsIt) {
    Buffer::OutputCheck = true;
    TestSupport::ModalAnswerer answer("Continue");
    void* adr = nullptr;
    Buffer::Allocate(top, 0, adr);
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_EQ(answer.Text(), "Output handle/adr Error!");
    EXPECT_TRUE(Buffer::OutputCheck);
    // A trailing slash leaves the new buffer without a name. Create fails, and since "Continue"
    // left the flag on, it alerts again.
    EXPECT_EQ(Buffer::Create("/BT/", Buffer::Text), nullptr);
    EXPECT_EQ(answer.Count(), 2);
    EXPECT_EQ(Buffer::Find("/BT/missing"), nullptr); // Find never alerts
    TestSupport::PumpUntilIdle();
    EXPECT_EQ(answer.Count(), 2);
}

// Plain functions without parameters, so that RunUntilHalt can be given them to run up to the
// point where the program would end.
void GetDataOfNil() {
    Buffer::Kind kind;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(nullptr, kind, data, size);
}

void CheckNilPointer() {
    Buffer::CheckPointer(nullptr);
}

TEST_F(BufferTree, BreakEndsTheProgramThroughTheTrap) {
    Buffer::InputCheck = true;
    {
        // Two dialogs follow each other: "BREAK" answers the alert and "OK" the notice that BREAK
        // was called. The inner block ends this answerer before the next one is made.
        TestSupport::ModalAnswerer answer({"BREAK", "OK"});
        EXPECT_TRUE(TestSupport::RunUntilHalt(GetDataOfNil));
        EXPECT_EQ(answer.Texts(),
                  (std::vector<std::string>{"Input handle = NIL!", "BREAK called."}));
    }
    {
        TestSupport::ModalAnswerer answer({"BREAK", "OK"});
        EXPECT_TRUE(TestSupport::RunUntilHalt(CheckNilPointer));
        EXPECT_EQ(answer.Texts(), (std::vector<std::string>{"Pointer is NIL!", "BREAK called."}));
    }
    int value = 0;
    Buffer::CheckPointer(&value); // a real address: nothing
}

} // namespace
