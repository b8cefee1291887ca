// An index of a zone's free regions by address, kept beside the zone's free list: a B+ tree
// whose leaves hold the regions and whose inner nodes know each child's largest region, so
// that first fit and the place of a freed region take logarithmic time in a few cache lines.
// The index never writes a region; it reads the headers of the list it is built from and of a
// region it is given.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"

namespace ZoneIndex {

struct Index;

using Buffer::FreeRegion;

// An index of the list from `first` on (ascending addresses); nil when the host gives no memory.
// Its memory comes from `Buffer::NewSystemBlock` and goes back through `Release`.
Index* Build(FreeRegion* first);
void Release(Index* index);

// Room for one more region; false when the host gives no memory (the index is unchanged). May
// move the index.
bool Reserve(Index*& index);

// `region` (with its size) enters the index; room must have been reserved.
void Insert(Index& index, FreeRegion* region);
void Erase(Index& index, FreeRegion* region);
// The region listed as `old` now begins at `region` (`old` itself, or an address between the
// regions listed on either side of `old`) and has region's size.
void Update(Index& index, FreeRegion* old, FreeRegion* region);

// The highest listed region that begins below the address; nil when none does.
FreeRegion* Before(const Index& index, const void* adr);
// The regions on either side of a freed one, with their sizes (nil and 0 when there is none):
// the highest listed region that begins below it and the lowest of the others; and when the
// freed region touches `next`, the region listed after that one (nil when none), which the list
// links to once `next` is taken in.
struct Around {
    FreeRegion* previous;
    std::int32_t previousSize;
    FreeRegion* next;
    std::int32_t nextSize;
    FreeRegion* afterNext;
};
// The region [adr, adr + size) goes back to the zone: its neighbours found in one descent (a
// second one only for a neighbour that changes in the next leaf), and the index changed as the
// list will be: a neighbour that touches it takes it in (both do: the
// lower one takes in the region and the upper one, which leaves), else it enters the index.
// FALSE, with the neighbours found and the index unchanged, when it had to enter and the host
// gave no memory for it. Reads no header. May move the index.
bool Free(Index*& index, void* adr, std::int32_t size, Around& around);
// First fit: the lowest listed region of at least `size` bytes, and the region listed before it
// (nil when it is the lowest); nil when none is large enough. The index keeps what is left of the
// region above its first `size` bytes and drops a region of exactly that size; writing the rest's
// header and relinking the list are the caller's.
FreeRegion* Take(Index& index, std::int32_t size, FreeRegion*& previous);

} // namespace ZoneIndex
