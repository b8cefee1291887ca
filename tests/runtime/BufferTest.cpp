// The buffer tree, its paths, the zones and the two check flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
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
ConstCharArray Text(const std::string& s) {
    return ConstCharArray(s.c_str(), static_cast<std::int32_t>(s.size()));
}

std::string FullName(Handle buffer) {
    char name[300];
    Buffer::GetFullName(buffer, name);
    return name;
}

std::string NameOf(Handle buffer) {
    char name[32];
    Buffer::GetName(buffer, name);
    return name;
}

Handle firstEntry = nullptr;
void TakeFirst(Handle entry) {
    if (firstEntry == nullptr) {
        firstEntry = entry;
    }
}

void DeleteTree(Handle buffer) {
    if (Buffer::GetKind(buffer) == Buffer::Directory) {
        for (;;) {
            firstEntry = nullptr;
            Buffer::ForEachEntry(buffer, TakeFirst);
            if (firstEntry == nullptr) {
                break;
            }
            DeleteTree(firstEntry);
        }
    }
    Buffer::Delete(buffer);
}

std::vector<std::string> entryNames;
void CollectName(Handle entry) {
    entryNames.push_back(NameOf(entry));
}

std::vector<std::string> Entries(Handle directory) {
    entryNames.clear();
    Buffer::ForEachEntry(directory, CollectName);
    return entryNames;
}

struct ZoneInfo {
    std::int32_t blockBytes, blockCount, freeBytes, freeCount;
    bool operator==(const ZoneInfo&) const = default;
};

ZoneInfo Zone(Handle buffer) {
    ZoneInfo info = {};
    Buffer::GetZoneInfo(buffer, info.blockBytes, info.blockCount, info.freeBytes, info.freeCount);
    return info;
}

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
        savedCurrent = Buffer::CurrentDir();
        Buffer::SetCurrentDir(Buffer::Find("/"));
        top = Buffer::Create("/BT", Buffer::Directory);
        ASSERT_NE(top, nullptr);
        bytesBefore = TotalBytes(); // the root keeps its blocks for good
    }
    void TearDown() override {
        Buffer::NewSystemBlock = savedAllocator;
        Buffer::OutputCheck = false;
        Buffer::InputCheck = false;
        Buffer::SetCurrentDir(savedCurrent);
        DeleteTree(Buffer::Find("/BT"));
        EXPECT_EQ(Buffer::Find("/BT"), nullptr);
        EXPECT_EQ(TotalBytes(), bytesBefore) << "system blocks left behind";
    }
    Handle top = nullptr;
    Handle savedCurrent = nullptr;
    std::int32_t bytesBefore = 0;
    Buffer::BlockAllocator savedAllocator = Buffer::NewSystemBlock;
};

// --- Paths ----------------------------------------------------------------------------------

TEST_F(BufferTree, RootNamesItself) {
    Handle root = Buffer::Find("/");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(FullName(root), "/");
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
    for (const char* path : {"/BT/Shell/", "/BT/Shell/List/x", "/BT//x", "", "/BT/None/x"}) {
        EXPECT_EQ(Buffer::Create(Text(path), Buffer::Text), nullptr) << path;
        EXPECT_EQ(Buffer::Open(Text(path), Buffer::Text), nullptr) << path;
        EXPECT_EQ(Buffer::Rename(list, Text(path)), nullptr) << path;
    }
    EXPECT_EQ(Buffer::Find("/BT/Shell/List"), list); // the failed renames left it in place
}

TEST_F(BufferTree, NamesAreCutTo31Characters) {
    const char* long40 = "/BT/abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    const char* cut31 = "/BT/abcdefghijklmnopqrstuvwxyz01234";
    Handle buffer = Buffer::Create(Text(long40), Buffer::Heap);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(Buffer::Find(Text(cut31)), buffer);
    EXPECT_EQ(Buffer::Find(Text(long40)), buffer);
    EXPECT_EQ(NameOf(buffer), std::string(cut31 + 4));
}

TEST_F(BufferTree, FullNameIsCutToTheArray) {
    Handle d = Buffer::Create("/BT/Directory", Buffer::Directory);
    Handle t = Buffer::Create("/BT/Directory/Text", Buffer::Text);
    ASSERT_NE(t, nullptr);
    char small[10];
    Buffer::GetFullName(t, small);
    EXPECT_STREQ(small, "/BT/Direc");
    EXPECT_EQ(FullName(d), "/BT/Directory");
}

// --- Create, Open, Delete -------------------------------------------------------------------

TEST_F(BufferTree, CreateOverAnExistingBufferEmptiesItInPlace) {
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
    EXPECT_EQ(again, text);
    EXPECT_EQ(Buffer::GetKind(again), Buffer::Block);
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
    EXPECT_EQ(Buffer::Create("/BT/Directory", Buffer::Text), nullptr);
    EXPECT_EQ(Buffer::Create("/BT/Directory", Buffer::Directory), nullptr);
}

TEST_F(BufferTree, OpenReturnsTheSameKindAndRefusesAnother) {
    Handle heap = Buffer::Create("/BT/Heap", Buffer::Heap);
    void* adr = nullptr;
    Buffer::Allocate(heap, 64, adr);
    ZoneInfo before = Zone(heap);
    EXPECT_EQ(Buffer::Open("/BT/Heap", Buffer::Heap), heap);
    EXPECT_EQ(Zone(heap), before);
    EXPECT_EQ(Buffer::Open("/BT/Heap", Buffer::Text), nullptr);
    EXPECT_EQ(Buffer::Open("/BT", Buffer::Directory), top);
    Handle made = Buffer::Open("/BT/New", Buffer::Text);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Buffer::GetKind(made), Buffer::Text);
}

TEST_F(BufferTree, DeleteLeavesFullDirectoriesAndTheRootAlone) {
    Handle directory = Buffer::Create("/BT/D", Buffer::Directory);
    Handle entry = Buffer::Create("/BT/D/E", Buffer::Heap);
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
    Handle made = Buffer::Create("Next", Buffer::Heap);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(FullName(made), "/BT/Next");
}

TEST_F(BufferTree, TableGrowsAndKeepsCompareOrder) {
    std::vector<std::string> expected;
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
    Buffer::GetData(top, kind, data, size);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(static_cast<Buffer::DirTable*>(data)->capacity, 64);
    EXPECT_EQ(static_cast<Buffer::DirTable*>(data)->used, 33);
    for (const std::string& name : expected) {
        EXPECT_EQ(NameOf(Buffer::Find(Text("/BT/" + name))), name);
    }
}

// --- Rename ---------------------------------------------------------------------------------

TEST_F(BufferTree, RenameGivesANewHandleAtTheSortedPlace) {
    for (const char* path : {"/BT/a", "/BT/c", "/BT/e"}) {
        Buffer::Create(Text(path), Buffer::Heap);
    }
    Handle text = Buffer::Create("/BT/x", Buffer::Text);
    void* line = nullptr;
    Buffer::Allocate(text, 40, line);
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
    EXPECT_NE(renamed, text);
    EXPECT_EQ(Buffer::Find("/BT/d"), renamed);
    EXPECT_EQ(Buffer::Find("/BT/x"), nullptr);
    EXPECT_EQ(Entries(top), (std::vector<std::string>{"a", "c", "d", "e"}));
    Buffer::Kind kind;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(renamed, kind, data, size);
    EXPECT_EQ(kind, Buffer::Text);
    EXPECT_EQ(data, line);
    EXPECT_EQ(size, 40);
    EXPECT_STREQ(static_cast<char*>(data), "a line");
    std::uint8_t read[128];
    Buffer::GetInfo(renamed, read, sizeof read);
    EXPECT_EQ(std::memcmp(read, info, 128), 0);
    EXPECT_EQ(Zone(renamed), zone);

    // Onto its own path: nothing to do.
    EXPECT_EQ(Buffer::Rename(renamed, "/BT/d"), renamed);
}

// A rename onto a name that another buffer holds used to return the old handle as a success.
TEST_F(BufferTree, RenameOntoATakenNameFails) {
    Handle a = Buffer::Create("/BT/a", Buffer::Text);
    Handle b = Buffer::Create("/BT/b", Buffer::Heap);
    Buffer::OutputCheck = true;
    TestSupport::ModalAnswerer answer("Continue");
    EXPECT_EQ(Buffer::Rename(a, "/BT/b"), nullptr);
    EXPECT_EQ(answer.Text(), "Output handle/adr Error!");
    EXPECT_EQ(Buffer::Find("/BT/a"), a);
    EXPECT_EQ(Buffer::Find("/BT/b"), b);
    EXPECT_TRUE(Buffer::OutputCheck);
}

TEST_F(BufferTree, RenameIntoAnotherDirectoryCarriesTheZone) {
    Handle from = Buffer::Create("/BT/From", Buffer::Directory);
    Handle to = Buffer::Create("/BT/To", Buffer::Directory);
    Handle heap = Buffer::Create("/BT/From/Heap", Buffer::Heap);
    void* small = nullptr;
    void* large = nullptr;
    Buffer::Allocate(heap, 16, small);
    Buffer::Allocate(heap, 5000, large);
    ZoneInfo zone = Zone(heap);
    ASSERT_EQ(zone.blockCount, 2);

    Handle moved = Buffer::Rename(heap, "/BT/To/Heap");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(FullName(moved), "/BT/To/Heap");
    EXPECT_EQ(Entries(from), std::vector<std::string>{});
    EXPECT_EQ(Zone(moved), zone);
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
    EXPECT_EQ(FullName(file), "/BT/New/File");
    EXPECT_EQ(FullName(leaf), "/BT/New/Inner/Leaf");
    EXPECT_EQ(Buffer::Find("Inner/Leaf"), leaf);
    EXPECT_EQ(Buffer::Find("/BT/New/Inner"), inner);
    Buffer::Delete(file);
    EXPECT_EQ(Entries(renamed), std::vector<std::string>{"Inner"});
}

TEST_F(BufferTree, RenameRefusesTheRootAndMovesIntoItself) {
    Handle directory = Buffer::Create("/BT/D", Buffer::Directory);
    Buffer::Create("/BT/D/Sub", Buffer::Directory);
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
    std::int32_t total = TotalBytes();
    void* adr = nullptr;
    Buffer::Allocate(heap, 1, adr);
    ASSERT_NE(adr, nullptr);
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
    EXPECT_EQ(Zone(heap), (ZoneInfo{2048, 1, 2000, 1}));
    Buffer::Deallocate(heap, 16, first);
    EXPECT_EQ(first, nullptr);
    Buffer::Deallocate(heap, 16, third);
    EXPECT_EQ(Zone(heap), (ZoneInfo{2048, 1, 2032, 2}));
    Buffer::Deallocate(heap, 16, second);
    EXPECT_EQ(Zone(heap), (ZoneInfo{2048, 1, 2048, 1}));
}

TEST_F(BufferTree, FirstFitReusesTheLowestRegionThatIsLargeEnough) {
    Handle heap = Buffer::Create("/BT/Heap", Buffer::Heap);
    void* a = nullptr;
    void* b = nullptr;
    void* c = nullptr;
    void* d = nullptr;
    Buffer::Allocate(heap, 32, a);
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
    auto next = [&state](std::uint32_t range) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % range;
    };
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
            unsigned char mark = static_cast<unsigned char>(next(255) + 1);
            std::memset(adr, mark, static_cast<std::size_t>(size));
            live.push_back({static_cast<unsigned char*>(adr), size, mark});
            liveBytes += (size + 15) / 16 * 16;
        }
        switch (round % 3) {
        case 0: // every other one, rising
            for (std::size_t i = 0; i < live.size(); ++i) {
                release(i);
            }
            break;
        case 1: // a third of them, falling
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
    EXPECT_EQ(info.freeCount, info.blockCount) << "free regions left unmerged";
}

TEST_F(BufferTree, LargeBlocksAreRoundedTo2048) {
    Handle heap = Buffer::Create("/BT/Heap", Buffer::Heap);
    void* adr = nullptr;
    Buffer::Allocate(heap, 2049, adr); // 2064 bytes in a block of 4096
    ASSERT_NE(adr, nullptr);
    EXPECT_EQ(Zone(heap), (ZoneInfo{4096, 1, 4096 - 2064, 1}));
    void* exact = nullptr;
    Buffer::Allocate(heap, 2048, exact);
    EXPECT_EQ(Zone(heap), (ZoneInfo{6144, 2, 4096 - 2064, 1}));
    void* big = nullptr;
    Buffer::Allocate(heap, 1000000, big);
    ASSERT_NE(big, nullptr);
    std::memset(big, 1, 1000000);
    EXPECT_EQ(Zone(heap).blockBytes, 6144 + 1001472);
}

TEST_F(BufferTree, RootZoneKeepsItsOwnNodes) {
    Handle root = Buffer::Find("/");
    ZoneInfo before = Zone(root);
    // Fill the root's zone until it needs another system block.
    std::vector<void*> taken;
    while (Zone(root).blockCount == before.blockCount) {
        void* adr = nullptr;
        Buffer::Allocate(root, 256, adr);
        ASSERT_NE(adr, nullptr);
        taken.push_back(adr);
    }
    ZoneInfo after = Zone(root);
    EXPECT_EQ(after.blockBytes, before.blockBytes + 2048);
    for (void* adr : taken) {
        Buffer::Deallocate(root, 256, adr);
    }
    // The root's blocks stay with it, and the new block's node came from the new block itself.
    EXPECT_EQ(Zone(root).blockCount, after.blockCount);
    EXPECT_EQ(Zone(root).freeBytes, before.freeBytes + 2048 - 32);
    bytesBefore += 2048;
}

TEST_F(BufferTree, BadSizesFail) {
    Handle heap = Buffer::Create("/BT/Heap", Buffer::Heap);
    for (std::int32_t size : {0, -16, 0x7FFFFFFF}) {
        void* adr = &size;
        Buffer::Allocate(heap, size, adr);
        EXPECT_EQ(adr, nullptr) << size;
    }
    EXPECT_EQ(Zone(heap), (ZoneInfo{0, 0, 0, 0}));
}

// A zone that refuses memory: the host gives none, or the parent cannot hold the block's node.
int allocations = 0;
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
    ASSERT_EQ(dirZone.freeCount, 1);
    void* filler = nullptr;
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
    EXPECT_EQ(allocations, 2);
    EXPECT_EQ(Zone(heap), (ZoneInfo{0, 0, 0, 0}));
    EXPECT_EQ(TotalBytes(), total);

    allocations = 0;
    adr = &total;
    Buffer::AllocateData(block, 100, adr);
    EXPECT_EQ(adr, nullptr);
    EXPECT_EQ(allocations, 2);
    EXPECT_EQ(Zone(block), (ZoneInfo{0, 0, 0, 0}));
    EXPECT_EQ(TotalBytes(), total);

    // A failed Create gives its record back; the names stay as they were.
    allocations = 0;
    refuseFrom = 1;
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
    EXPECT_EQ(std::count(bytes, bytes + 4096, 0), 4096);
    Buffer::Kind kind;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(block, kind, data, size);
    EXPECT_EQ(data, adr);
    EXPECT_EQ(size, 3000);
    EXPECT_EQ(Zone(block), (ZoneInfo{4096, 1, 0, 0})); // not part of the free list

    void* second = &size;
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
    EXPECT_EQ(std::string(cut, 5), "D:\\xa");

    std::uint8_t info[200];
    for (int i = 0; i < 200; ++i) {
        info[i] = static_cast<std::uint8_t>(i + 1);
    }
    Buffer::SetInfo(buffer, info, sizeof info); // only 128 bytes are kept
    std::uint8_t read[200] = {};
    Buffer::GetInfo(buffer, read, sizeof read);
    EXPECT_EQ(std::memcmp(read, info, 128), 0);
    EXPECT_EQ(read[128], 0);
}

TEST(BufferBytes, FillAndOverlappingMoves) {
    char bytes[12] = "abcdefghij";
    Buffer::Move(bytes, bytes + 2, 5);
    EXPECT_STREQ(bytes, "ababcdehij");
    Buffer::Move(bytes + 3, bytes, 5);
    EXPECT_STREQ(bytes, "bcdehdehij");
    Buffer::Fill(bytes + 8, 2, '*');
    EXPECT_STREQ(bytes, "bcdehdeh**");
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
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_EQ(answer.Text(), "Input handle = NIL!");
    EXPECT_FALSE(Buffer::InputCheck);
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
    EXPECT_EQ(Buffer::Create("/BT/", Buffer::Text), nullptr);
    EXPECT_EQ(answer.Count(), 2);
    EXPECT_EQ(Buffer::Find("/BT/missing"), nullptr); // Find never alerts
    TestSupport::PumpUntilIdle();
    EXPECT_EQ(answer.Count(), 2);
}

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
