// Named buffers in a directory tree rooted at "/" that are also heap zones.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

namespace ZoneIndex {
struct Index;
}

namespace Buffer {

void Init();

enum Kind : std::uint8_t { Block = 0, Directory = 1, Heap = 2, Text = 3, Library = 4 };

// A system block held by a zone; kept in the zone of the buffer's parent (the root's own zone
// for the root).
struct BlockNode {
    BlockNode* next; // next lower block
    std::int32_t size;
    void* address;
};

// The header every free region of a zone carries in its first bytes. Regions are listed by
// ascending address, never touch one another, and are multiples of `Granule` bytes.
struct FreeRegion {
    FreeRegion* next;
    std::int32_t size;
};

struct BufferRec;
// The address of a buffer's record; nil is "no buffer". Dead after Delete and Rename.
using Handle = BufferRec*;

// The entries of a Directory, sorted by `Strings::Compare` of their names; allocated in the
// directory's own zone.
struct DirTable {
    Handle* array;
    std::int32_t capacity; // handles the array has room for
    std::int32_t used;     // handles in use
};

constexpr std::int32_t NameLength = 31;
constexpr std::int32_t PathSize = 260;
constexpr std::int32_t InfoSize = 128;
constexpr std::int32_t Granule = 16;
constexpr std::int32_t SystemBlockSize = 2048;
constexpr std::int32_t TableGrowth = 32; // handles: the first table and each growth
constexpr std::int32_t FingerCount = 8;
constexpr std::int32_t FingerStride = 16;

struct BufferRec {
    std::uint8_t info[InfoSize]; // the owner's area; zeroed at creation
    char path[PathSize];         // the file path associated with the buffer
    char name[NameLength + 1];
    Handle parent;     // the Directory that lists it; the root's is the root
    std::uint8_t kind; // a Kind
    void* data;        // Directory: its DirTable; Text: its line table; Block: its data block
    std::int32_t size; // bytes of the data (Directory: the table record; Block: as asked)
    BlockNode* blocks; // the zone's system blocks, highest address first; nil when none
    FreeRegion* free;  // the zone's free regions, lowest address first; nil when none
    // While the zone walks its list: listed free regions (or nil) where the walk of a later free
    // may start: the one the last free made or grew, and every FingerStride-th region that
    // walks from the lowest passed.
    FreeRegion* freeHint;
    FreeRegion* fingers[FingerCount];
    std::int32_t nextFinger; // the slot of fingers that the next one takes
    // Regions walked past beyond `WalkAllowance` per walk, less what shorter walks saved: the
    // zone makes its index once this passes `IndexWalk`.
    std::int32_t walkDebt;
    // The free regions by address, made once a walk of the list grows long; nil while the zone
    // walks its list. Its memory lies outside the zone.
    ZoneIndex::Index* index;
};

// While on, a failed Create, Open, Rename, Allocate or AllocateData (OutputCheck), or a nil
// handle given to an operation (InputCheck), is reported in an alert with "Continue",
// "No Check" and "BREAK".
extern bool OutputCheck;
extern bool InputCheck;

// The host allocator of the zones' system blocks (zero-filled), and of the zones' indexes.
// Tests may replace it to count or refuse allocations.
using BlockAllocator = void* (*)(std::int32_t size);
using BlockReleaser = void (*)(void* block);
extern BlockAllocator NewSystemBlock;
extern BlockReleaser DisposeSystemBlock;
// The allocator of Library zones' system blocks: the host's low arena, below 4 GB, where the
// addresses that loaded modules hold in 32-bit words fit. Tests may replace it likewise.
extern BlockAllocator NewLibraryBlock;
extern BlockReleaser DisposeLibraryBlock;

// Walks of a zone's free list that pass more than `WalkAllowance` regions each make the zone's
// index once their excess passes this many regions (one walk may pass it alone); shorter walks
// pay the excess back. Tests may lower it.
extern std::int32_t IndexWalk;
constexpr std::int32_t WalkAllowance = 16;

// Paths: components separated by "/"; from the root after a leading "/", else from the current
// directory. Every component but the last names a Directory; the last is the name, cut to 31
// characters (empty: the directory itself). An empty component makes a path invalid.

// An existing Directory of that name fails; any other existing buffer is emptied and takes the
// kind, keeping its handle. Nil on failure.
Handle Create(ConstCharArray path, Kind kind);
// As Create, but an existing buffer of that kind is returned unchanged; of another kind fails.
Handle Open(ConstCharArray path, Kind kind);
// Nil for an empty or invalid path or a missing entry; "dir/" gives the directory. No alert.
Handle Find(ConstCharArray path);
// Releases the zone and the record; buffer := nil. Nil, the root and a Directory that still
// holds entries are left alone. Deleting the current directory makes its parent current.
void Delete(Handle& buffer);
// Moves the buffer to a new name (and directory): the result is its NEW handle, the old one
// is dead. Onto a name the directory already holds (the buffer's own included) it returns the
// buffer unchanged, without alert; the root, or a Directory into its own subtree, fails with
// nil. A renamed Directory's entries and the current directory follow it.
Handle Rename(Handle buffer, ConstCharArray newPath);

// "/" and the names from the root down ("/Shell/List"); the root gives "/". Cut to the array.
void GetFullName(Handle buffer, CharArray path);
// The buffer's own name; the root gives "".
void GetName(Handle buffer, CharArray name);
// A Directory becomes current; other kinds are ignored.
void SetCurrentDir(Handle buffer);
Handle CurrentDir();
// Calls `visit` with each entry in name order, by position, reading the table at each step.
void ForEachEntry(Handle directory, void (*visit)(Handle entry));

// First fit in 16-byte granules; a size below 1 fails. adr nil on failure.
void Allocate(Handle zone, std::int32_t size, void*& adr);
// Gives the region back (merging with touching free regions); adr := nil.
void Deallocate(Handle zone, std::int32_t size, void*& adr);
// The one data block of a Block buffer that holds no system block yet: size rounded up to
// 2048, zero-filled, data := adr. Fails (adr nil) for other kinds, a second call or size 0.
void AllocateData(Handle buffer, std::int32_t size, void*& adr);

// Nil gives Heap without alert.
Kind GetKind(Handle buffer);
// Nil: data nil, size 0, kind unchanged.
void GetData(Handle buffer, Kind& kind, void*& data, std::int32_t& size);
void SetData(Handle buffer, void* data, std::int32_t size);
// Sum and number of the zone's system blocks and of its free regions; all 0 for nil.
void GetZoneInfo(Handle buffer, std::int32_t& blockBytes, std::int32_t& blockCount,
                 std::int32_t& freeBytes, std::int32_t& freeCount);
// total and total2: the system-block bytes of all zones; hostFree: the host's free memory less
// 256000 (at least 0), or 2147483647 when the host reports its cap.
void GetMemoryInfo(std::int32_t& total, std::int32_t& total2, std::int32_t& hostFree);

// Raw copies of min(HIGH + 1, 260) bytes, NUL or not.
void SetPath(Handle buffer, ConstCharArray path);
void GetPath(Handle buffer, CharArray path);
// Raw copies of min(size, 128) bytes of the info area.
void SetInfo(Handle buffer, const void* info, std::int32_t size);
void GetInfo(Handle buffer, void* info, std::int32_t size);

// Nil or count < 1: nothing.
void Fill(void* adr, std::int32_t count, std::uint8_t value);
// Nil addresses, equal addresses or count < 1: nothing; overlapping areas are copied correctly.
void Move(const void* source, void* destination, std::int32_t count);
// Nil: "Pointer is NIL!" with "BREAK", then the BREAK trap.
void CheckPointer(const void* adr);

// Called at program exit; does nothing.
void Terminate();

} // namespace Buffer
