// Named buffers in a directory tree rooted at "/" that are also heap zones.
#include "runtime/Buffer.h"

#include <algorithm>
#include <cstring>

#include "host/HostCode.h"
#include "host/HostSystem.h"
#include "host/RuntimeSupport.h"
#include "runtime/FileOrigin.h"
#include "runtime/Strings.h"
#include "runtime/ZoneIndex.h"
#include "toolkit/Alerts.h"

namespace Buffer {

bool OutputCheck = false;
bool InputCheck = false;
BlockAllocator NewSystemBlock = Host::NewBlock;
BlockReleaser DisposeSystemBlock = Host::DisposeBlock;
BlockAllocator NewLibraryBlock = Host::NewLowBlock;
BlockReleaser DisposeLibraryBlock = Host::DisposeLowBlock;
std::int32_t IndexWalk = 1024;

namespace {

bool initialised = false;

BufferRec root;
Handle currentDir = &root;
std::int32_t systemBytes = 0; // bytes of all system blocks held by all zones

// Find's last answer and the path it was asked for. What a path names changes only when an
// entry is made, made again or removed (a rename makes one and removes one) or the current
// directory changes: each of these forgets it. The editor looks up its undo text at every deleted
// character.
struct LastFind {
    bool valid;
    Handle found;
    char path[PathSize];
};
LastFind lastFind = {false, nullptr, ""};

void ForgetFind() {
    lastFind.valid = false;
}

void ResetRoot() {
    ForgetFind();
    std::memset(&root, 0, sizeof root);
    root.parent = &root;
    root.kind = Directory;
}

// --- Alerts ---------------------------------------------------------------------------------

// "Continue", "No Check", "BREAK" about one check flag.
void CheckAlert(ConstCharArray message, bool& flag) {
    switch (Alerts::Alert3(message, "Continue", "No Check", "BREAK", 3)) {
    case 2:
        flag = false;
        break;
    case 3:
        Host::BreakTrap();
    default:
        break;
    }
}

void OutputError() {
    if (OutputCheck) {
        CheckAlert("Output handle/adr Error!", OutputCheck);
    }
}

// FALSE for a nil handle, after an alert while InputCheck is on.
bool CheckInput(Handle buffer) {
    if (buffer != nullptr) {
        return true;
    }
    if (InputCheck) {
        CheckAlert("Input handle = NIL!", InputCheck);
    }
    return false;
}

// A broken invariant: "Continue" goes on with FALSE, "BREAK" traps.
bool FatalError(ConstCharArray message) {
    if (Alerts::Alert3(message, "", "Continue", "BREAK", 3) == 3) {
        Host::BreakTrap();
    }
    return false;
}

// --- Zones ----------------------------------------------------------------------------------

char* Bytes(void* adr) {
    return static_cast<char*>(adr);
}

// Size rounded up to the granule; 0 for sizes below 1 or too large to round.
std::int32_t Granules(std::int32_t size) {
    if (size < 1 || size > 0x7FFFFFFF - SystemBlockSize) {
        return 0;
    }
    return (size + Granule - 1) & ~(Granule - 1);
}

// The zone whose regions hold this zone's block nodes.
Handle NodeZone(Handle zone) {
    return zone == &root ? &root : zone->parent;
}

// A region leaves the free list: the walk starts that named it take `replacement` (a listed
// region or nil) instead.
void ReplaceStart(Handle zone, FreeRegion* region, FreeRegion* replacement) {
    if (zone->freeHint == region) {
        zone->freeHint = replacement;
    }
    for (FreeRegion*& finger : zone->fingers) {
        if (finger == region) {
            finger = replacement;
        }
    }
}

// The highest walk start below the address; nil for a walk from the lowest region. The list is
// sorted, so a walk may start after any listed region below the address.
FreeRegion* WalkStart(Handle zone, const void* adr) {
    FreeRegion* start = nullptr;
    auto consider = [&start, adr](FreeRegion* candidate) {
        if (candidate != nullptr && Bytes(candidate) < adr &&
            (start == nullptr || Bytes(candidate) > Bytes(start))) {
            start = candidate;
        }
    };
    consider(zone->freeHint);
    for (FreeRegion* finger : zone->fingers) {
        consider(finger);
    }
    return start;
}

// Set when the host refused memory for an index: no zone makes one until the host gives a zone
// a system block or a zone gives its blocks back.
bool indexRefused = false;

// The zone walks its list again, from no walk start.
void DropIndex(Handle zone) {
    ZoneIndex::Release(zone->index);
    zone->index = nullptr;
    zone->freeHint = nullptr;
    std::memset(zone->fingers, 0, sizeof zone->fingers);
    zone->walkDebt = 0;
}

// After a walk of the list past `steps` regions: walks that keep passing more regions than
// they should make the zone's index. Shuffled frees walk about a third of the list each, so a
// zone whose list grows long gets its index after a few dozen walks, not once a single walk
// passes the whole limit.
void AfterWalk(Handle zone, std::int32_t steps) {
    const std::int64_t debt = static_cast<std::int64_t>(zone->walkDebt) + steps - WalkAllowance;
    zone->walkDebt = static_cast<std::int32_t>(std::clamp<std::int64_t>(debt, 0, 0x7FFFFFFF));
    if ((steps > IndexWalk || zone->walkDebt > IndexWalk) && !indexRefused) {
        zone->walkDebt = 0;
        zone->index = ZoneIndex::Build(zone->free);
        indexRefused = zone->index == nullptr;
    }
}

// Room in the index for one more region; without it the zone goes back to walking its list.
void ReserveIndex(Handle zone) {
    if (zone->index != nullptr && !ZoneIndex::Reserve(zone->index)) {
        DropIndex(zone);
        indexRefused = true;
    }
}

// The highest free region that begins below the address, nil when none does, by a walk of the
// list that counts the regions it passes in `steps`.
FreeRegion* WalkBefore(Handle zone, const void* adr, std::int32_t& steps) {
    FreeRegion* previous = WalkStart(zone, adr);
    FreeRegion* next = previous != nullptr ? previous->next : zone->free;
    while (next != nullptr && Bytes(next) < adr) {
        previous = next;
        next = next->next;
        if (++steps % FingerStride == 0) {
            zone->fingers[zone->nextFinger] = previous;
            zone->nextFinger = (zone->nextFinger + 1) % FingerCount;
        }
    }
    return previous;
}

// Inserts the region by address, merging it with touching neighbours.
void FreeNode(Handle zone, std::int32_t size, void* adr) {
    if (!CheckInput(zone)) {
        return;
    }
    size = Granules(size);
    if (adr == nullptr || size < 1) {
        return;
    }
    // In a large zone each read of a header waits for memory: an indexed zone finds the
    // neighbours, their sizes and its own changes in one descent of its index and only writes
    // headers, the freed region's fetched while its place is looked for.
    __builtin_prefetch(adr, 1);
    std::int32_t steps = 0;
    FreeRegion* previous = nullptr;
    FreeRegion* next = nullptr;
    std::int32_t previousSize = 0;
    std::int32_t nextSize = 0;
    FreeRegion* afterNext = nullptr;
    bool indexed = zone->index != nullptr;
    if (indexed) {
        ZoneIndex::Around around;
        indexed = ZoneIndex::Free(zone->index, adr, size, around);
        if (!indexed) {
            DropIndex(zone);
            indexRefused = true;
        }
        previous = around.previous;
        previousSize = around.previousSize;
        next = around.next;
        nextSize = around.nextSize;
        afterNext = around.afterNext;
    } else {
        previous = WalkBefore(zone, adr, steps);
        next = previous != nullptr ? previous->next : zone->free;
        previousSize = previous != nullptr ? previous->size : 0;
    }
    bool joinsPrevious = previous != nullptr && Bytes(previous) + previousSize == Bytes(adr);
    bool joinsNext = next != nullptr && Bytes(adr) + size == Bytes(next);
    if (joinsNext && !indexed) {
        nextSize = next->size;
        afterNext = next->next;
    }
    FreeRegion* region = joinsPrevious ? previous : static_cast<FreeRegion*>(adr);
    region->size = (joinsPrevious ? previousSize : 0) + size + (joinsNext ? nextSize : 0);
    region->next = joinsNext ? afterNext : next;
    if (!joinsPrevious) {
        (previous != nullptr ? previous->next : zone->free) = region;
    }
    if (!indexed) {
        if (joinsNext) {
            ReplaceStart(zone, next, region);
        }
        zone->freeHint = region;
        AfterWalk(zone, steps);
    }
}

// Takes [adr, adr + size) out of the one free region that holds it.
bool RemoveFree(Handle zone, std::int32_t size, void* adr) {
    FreeRegion* previous = nullptr;
    FreeRegion* region = zone->free;
    if (zone->index != nullptr) {
        region = ZoneIndex::Before(*zone->index, Bytes(adr) + 1);
        if (region != nullptr && Bytes(region) + region->size > Bytes(adr)) {
            previous = ZoneIndex::Before(*zone->index, region);
        } else {
            region = nullptr; // the next region, if any, begins above adr
        }
    } else {
        while (region != nullptr && Bytes(region) + region->size <= Bytes(adr)) {
            previous = region;
            region = region->next;
        }
    }
    if (region == nullptr || Bytes(region) > Bytes(adr)) {
        return FatalError("Fatal error 1 in 'Buffer.RemoveFree'!");
    }
    char* end = Bytes(adr) + size;
    char* regionEnd = Bytes(region) + region->size;
    if (regionEnd < end) {
        return FatalError("Fatal error 2 in 'Buffer.RemoveFree'!");
    }
    bool keepsStart = Bytes(region) != Bytes(adr);
    bool keepsEnd = end < regionEnd;
    if (keepsStart && keepsEnd) {
        ReserveIndex(zone);
    }
    FreeRegion* after = region->next;
    if (keepsEnd) {
        after = reinterpret_cast<FreeRegion*>(end);
        after->size = static_cast<std::int32_t>(regionEnd - end);
        after->next = region->next;
    }
    if (keepsStart) {
        region->size = static_cast<std::int32_t>(Bytes(adr) - Bytes(region));
        region->next = after;
    } else {
        (previous != nullptr ? previous->next : zone->free) = after;
        if (zone->index == nullptr) {
            ReplaceStart(zone, region, previous);
        }
    }
    if (ZoneIndex::Index* index = zone->index) {
        if (keepsStart) {
            ZoneIndex::Update(*index, region, region);
            if (keepsEnd) {
                ZoneIndex::Insert(*index, after);
            }
        } else if (keepsEnd) {
            ZoneIndex::Update(*index, region, after);
        } else {
            ZoneIndex::Erase(*index, region);
        }
    }
    return true;
}

// The low end of the first free region that is large enough; nil when none is.
void* FirstFit(Handle zone, std::int32_t size) {
    FreeRegion* previous = nullptr;
    FreeRegion* region = nullptr;
    std::int32_t steps = 0;
    bool indexed = zone->index != nullptr;
    if (indexed) {
        region = ZoneIndex::Take(*zone->index, size, previous);
    } else {
        for (region = zone->free; region != nullptr && region->size < size; region = region->next) {
            previous = region;
            ++steps;
        }
    }
    if (region != nullptr) {
        FreeRegion* rest = region->next;
        if (region->size > size) {
            rest = reinterpret_cast<FreeRegion*>(Bytes(region) + size);
            rest->size = region->size - size;
            rest->next = region->next;
        }
        (previous != nullptr ? previous->next : zone->free) = rest;
    }
    if (!indexed) {
        if (region != nullptr) {
            ReplaceStart(zone, region, previous);
        }
        AfterWalk(zone, steps);
    }
    return region;
}

void InsertNode(Handle zone, BlockNode* node) {
    BlockNode** link = &zone->blocks;
    while (*link != nullptr && Bytes((*link)->address) > Bytes(node->address) + node->size) {
        link = &(*link)->next;
    }
    node->next = *link;
    *link = node;
}

// Records a system block in the zone's block list, its node taken from the parent's zone.
bool RecordBlock(Handle zone, void* block, std::int32_t size);

// A Library zone's system blocks come from the low arena, every other zone's from the host's
// memory; a zone's kind does not change while it holds blocks.
void* NewZoneBlock(Handle zone, std::int32_t size) {
    return zone->kind == Library ? NewLibraryBlock(size) : NewSystemBlock(size);
}
void DisposeZoneBlock(Handle zone, void* block) {
    if (zone->kind == Library) {
        DisposeLibraryBlock(block);
    } else {
        DisposeSystemBlock(block);
    }
}

// Allocation without alerts; the callers report the failure once.
bool AllocateIn(Handle zone, std::int32_t size, void*& adr) {
    adr = nullptr;
    std::int32_t rounded = Granules(size);
    if (rounded < Granule) {
        return false;
    }
    adr = FirstFit(zone, rounded);
    if (adr != nullptr) {
        return true;
    }
    std::int32_t blockSize = (rounded + SystemBlockSize - 1) / SystemBlockSize * SystemBlockSize;
    void* block = NewZoneBlock(zone, blockSize);
    if (block == nullptr) {
        return false;
    }
    systemBytes += blockSize;
    indexRefused = false;
    FreeNode(zone, blockSize, block);
    if (!RecordBlock(zone, block, blockSize)) {
        if (RemoveFree(zone, blockSize, block)) {
            DisposeZoneBlock(zone, block);
            systemBytes -= blockSize;
        }
        return false;
    }
    adr = FirstFit(zone, rounded);
    return adr != nullptr;
}

bool RecordBlock(Handle zone, void* block, std::int32_t size) {
    void* place = nullptr;
    if (!AllocateIn(NodeZone(zone), sizeof(BlockNode), place)) {
        return false;
    }
    auto* node = static_cast<BlockNode*>(place);
    node->size = size;
    node->address = block;
    InsertNode(zone, node);
    return true;
}

// Zeroes the info area, drops the index and returns every system block to the host, their nodes
// to the parent's zone. Data, size and the free list are left to the caller.
void ClearZone(Handle buffer) {
    std::memset(buffer->info, 0, sizeof buffer->info);
    DropIndex(buffer);
    indexRefused = false;
    BlockNode* node = buffer->blocks;
    buffer->blocks = nullptr;
    while (node != nullptr) {
        BlockNode* next = node->next;
        DisposeZoneBlock(buffer, node->address);
        systemBytes -= node->size;
        FreeNode(NodeZone(buffer), sizeof(BlockNode), node);
        node = next;
    }
}

// --- Directories ----------------------------------------------------------------------------

DirTable* TableOf(Handle directory) {
    if (directory == nullptr || directory->kind != Directory) {
        return nullptr;
    }
    return static_cast<DirTable*>(directory->data);
}

// Position of the name in the table (binary search); found := the entry or nil.
std::int32_t SearchEntry(Handle directory, ConstCharArray name, Handle& found) {
    found = nullptr;
    DirTable* table = TableOf(directory);
    if (table == nullptr) {
        return 0;
    }
    std::int32_t low = 0;
    std::int32_t high = table->used - 1;
    while (low <= high) {
        std::int32_t middle = (low + high) / 2;
        std::int32_t order = Strings::Compare(name, table->array[middle]->name);
        if (order == 0) {
            found = table->array[middle];
            return middle;
        }
        if (order < 0) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

// Makes the directory's entry table when it has none.
bool EnsureTable(Handle directory) {
    if (directory->data != nullptr) {
        return true;
    }
    void* record = nullptr;
    void* array = nullptr;
    if (!AllocateIn(directory, sizeof(DirTable), record)) {
        return false;
    }
    if (!AllocateIn(directory, TableGrowth * static_cast<std::int32_t>(sizeof(Handle)), array)) {
        FreeNode(directory, sizeof(DirTable), record);
        return false;
    }
    auto* table = static_cast<DirTable*>(record);
    table->array = static_cast<Handle*>(array);
    table->capacity = TableGrowth;
    table->used = 0;
    directory->data = table;
    directory->size = sizeof(DirTable);
    return true;
}

bool InsertEntry(Handle directory, std::int32_t position, Handle buffer) {
    DirTable* table = TableOf(directory);
    if (table == nullptr) {
        return false;
    }
    if (table->used == table->capacity) {
        std::int32_t capacity = table->capacity + TableGrowth;
        void* grown = nullptr;
        if (!AllocateIn(directory, capacity * static_cast<std::int32_t>(sizeof(Handle)), grown)) {
            return false;
        }
        Host::MoveBytes(table->array, grown,
                        table->used * static_cast<std::int32_t>(sizeof(Handle)));
        FreeNode(directory, table->capacity * static_cast<std::int32_t>(sizeof(Handle)),
                 table->array);
        table->array = static_cast<Handle*>(grown);
        table->capacity = capacity;
    }
    Handle* slots = table->array;
    Host::MoveBytes(slots + position, slots + position + 1,
                    (table->used - position) * static_cast<std::int32_t>(sizeof(Handle)));
    slots[position] = buffer;
    ++table->used;
    return true;
}

bool RemoveEntry(Handle directory, Handle buffer) {
    ForgetFind();
    DirTable* table = TableOf(directory);
    std::int32_t used = table != nullptr ? table->used : 0;
    for (std::int32_t i = 0; i < used; ++i) {
        if (table->array[i] == buffer) {
            Host::MoveBytes(table->array + i + 1, table->array + i,
                            (used - i - 1) * static_cast<std::int32_t>(sizeof(Handle)));
            --table->used;
            return true;
        }
    }
    return FatalError("Fatal error in 'Buffer.RemoveEntry'!");
}

bool HasEntries(Handle directory) {
    DirTable* table = TableOf(directory);
    return table != nullptr && table->used > 0;
}

// The directory the path leads to and its last component (cut to 31 characters); nil for an
// empty or invalid path.
Handle ResolvePath(ConstCharArray path, char (&name)[NameLength + 1]) {
    name[0] = '\0';
    std::int32_t length = Strings::Length(path);
    if (length == 0) {
        return nullptr;
    }
    Handle directory = currentDir;
    std::int32_t at = 0;
    if (path[0] == '/') {
        directory = &root;
        at = 1;
    }
    for (;;) {
        std::int32_t end = at;
        while (end < length && path[end] != '/') {
            ++end;
        }
        std::int32_t count = end - at;
        if (count > NameLength) {
            count = NameLength;
        }
        std::memcpy(name, path.chars + at, static_cast<std::size_t>(count));
        name[count] = '\0';
        if (end == length) {
            return directory;
        }
        if (end == at) {
            return nullptr; // an empty component
        }
        Handle entry = nullptr;
        SearchEntry(directory, name, entry);
        if (entry == nullptr || entry->kind != Directory) {
            return nullptr;
        }
        directory = entry;
        at = end + 1;
    }
}

void InitRecord(Handle buffer, ConstCharArray name, Handle parent, Kind kind) {
    ForgetFind(); // a buffer made again may be a directory now
    std::memset(buffer, 0, sizeof *buffer);
    Strings::Assign(buffer->name, name);
    buffer->parent = parent;
    buffer->kind = kind;
}

// A record allocated in the directory's zone and entered at the position; nil when either
// fails (the record is given back).
Handle NewEntry(Handle directory, std::int32_t position) {
    void* record = nullptr;
    if (!AllocateIn(directory, sizeof(BufferRec), record)) {
        return nullptr;
    }
    auto* buffer = static_cast<Handle>(record);
    ForgetFind();
    if (!InsertEntry(directory, position, buffer)) {
        FreeNode(directory, sizeof(BufferRec), record);
        return nullptr;
    }
    return buffer;
}

// Create and Open: `reuse` returns an existing buffer of the same kind unchanged.
Handle Make(ConstCharArray path, Kind kind, bool reuse) {
    char name[NameLength + 1];
    Handle directory = ResolvePath(path, name);
    if (directory == nullptr || name[0] == '\0' || !EnsureTable(directory)) {
        OutputError();
        return nullptr;
    }
    Handle existing = nullptr;
    std::int32_t position = SearchEntry(directory, name, existing);
    if (existing != nullptr) {
        if (reuse) {
            if (existing->kind == kind) {
                return existing;
            }
            OutputError();
            return nullptr;
        }
        if (existing->kind == Directory) {
            OutputError();
            return nullptr;
        }
        ClearZone(existing);
        InitRecord(existing, name, directory, kind);
        return existing;
    }
    Handle buffer = NewEntry(directory, position);
    if (buffer == nullptr) {
        OutputError();
        return nullptr;
    }
    InitRecord(buffer, name, directory, kind);
    return buffer;
}

bool IsWithin(Handle directory, Handle ancestor) {
    for (Handle level = directory; level != &root; level = level->parent) {
        if (level == ancestor) {
            return true;
        }
    }
    return ancestor == &root;
}

// Re-makes the buffer's block nodes, in the same order, in the zone of `newParent`.
bool MoveNodes(Handle buffer, Handle newParent) {
    BlockNode* first = nullptr;
    BlockNode** link = &first;
    for (BlockNode* old = buffer->blocks; old != nullptr; old = old->next) {
        void* place = nullptr;
        if (!AllocateIn(newParent, sizeof(BlockNode), place)) {
            while (first != nullptr) {
                BlockNode* next = first->next;
                FreeNode(newParent, sizeof(BlockNode), first);
                first = next;
            }
            return false;
        }
        auto* node = static_cast<BlockNode*>(place);
        *node = *old;
        node->next = nullptr;
        *link = node;
        link = &node->next;
    }
    BlockNode* old = buffer->blocks;
    while (old != nullptr) {
        BlockNode* next = old->next;
        FreeNode(buffer->parent, sizeof(BlockNode), old);
        old = next;
    }
    buffer->blocks = first;
    return true;
}

} // namespace

// --- Interface ------------------------------------------------------------------------------

Handle Create(ConstCharArray path, Kind kind) {
    return Make(path, kind, false);
}

Handle Open(ConstCharArray path, Kind kind) {
    return Make(path, kind, true);
}

Handle Find(ConstCharArray path) {
    const std::int32_t length = Strings::Length(path);
    const bool kept = length < PathSize;
    if (kept && lastFind.valid && lastFind.path[length] == '\0' &&
        std::memcmp(lastFind.path, path.chars, static_cast<std::size_t>(length)) == 0) {
        return lastFind.found;
    }
    char name[NameLength + 1];
    Handle directory = ResolvePath(path, name);
    if (directory == nullptr) {
        return nullptr;
    }
    Handle found = directory;
    if (name[0] != '\0') {
        found = nullptr;
        SearchEntry(directory, name, found);
    }
    if (kept) {
        std::memcpy(lastFind.path, path.chars, static_cast<std::size_t>(length));
        lastFind.path[length] = '\0';
        lastFind.found = found;
        lastFind.valid = true;
    }
    return found;
}

void Delete(Handle& buffer) {
    if (buffer == nullptr || buffer == &root) {
        return;
    }
    if (HasEntries(buffer)) {
        return;
    }
    Handle parent = buffer->parent;
    if (buffer == currentDir) {
        currentDir = parent;
    }
    ClearZone(buffer);
    RemoveEntry(parent, buffer);
    FreeNode(parent, sizeof(BufferRec), buffer);
    // A later buffer at this address must not inherit what this one's text came from.
    FileOrigin::Forget(buffer);
    buffer = nullptr;
}

Handle Rename(Handle buffer, ConstCharArray newPath) {
    if (!CheckInput(buffer)) {
        return nullptr;
    }
    char name[NameLength + 1];
    Handle directory = ResolvePath(newPath, name);
    bool intoItself =
        buffer->kind == Directory && directory != nullptr && IsWithin(directory, buffer);
    if (directory == nullptr || name[0] == '\0' || buffer == &root || intoItself ||
        !EnsureTable(directory)) {
        OutputError();
        return nullptr;
    }
    Handle existing = nullptr;
    std::int32_t position = SearchEntry(directory, name, existing);
    if (existing != nullptr) {
        return buffer; // the name is taken (by the buffer itself, too): nothing changes
    }
    Handle renamed = NewEntry(directory, position);
    if (renamed == nullptr) {
        OutputError();
        return nullptr;
    }
    Handle oldParent = buffer->parent;
    if (directory != oldParent && !MoveNodes(buffer, directory)) {
        RemoveEntry(directory, renamed);
        FreeNode(directory, sizeof(BufferRec), renamed);
        OutputError();
        return nullptr;
    }
    *renamed = *buffer;
    std::memset(renamed->name, 0, sizeof renamed->name);
    Strings::Assign(renamed->name, name);
    renamed->parent = directory;
    if (DirTable* table = TableOf(renamed)) {
        for (std::int32_t i = 0; i < table->used; ++i) {
            table->array[i]->parent = renamed;
        }
    }
    if (currentDir == buffer) {
        currentDir = renamed;
    }
    bool removed = RemoveEntry(oldParent, buffer);
    FreeNode(oldParent, sizeof(BufferRec), buffer);
    FileOrigin::Move(buffer, renamed);
    return removed ? renamed : nullptr;
}

void GetFullName(Handle buffer, CharArray path) {
    Strings::Clear(path);
    if (!CheckInput(buffer)) {
        return;
    }
    if (buffer == &root) {
        Strings::Append(path, "/");
        return;
    }
    Handle level = &root;
    while (level != buffer) {
        Handle step = buffer;
        while (step->parent != level) {
            step = step->parent;
        }
        Strings::Append(path, "/");
        Strings::Append(path, step->name);
        level = step;
    }
}

void GetName(Handle buffer, CharArray name) {
    Strings::Clear(name);
    if (!CheckInput(buffer)) {
        return;
    }
    // The name after the last "/" of the full name is the record's own name.
    Strings::Assign(name, buffer->name);
}

void SetCurrentDir(Handle buffer) {
    if (CheckInput(buffer) && buffer->kind == Directory) {
        ForgetFind();
        currentDir = buffer;
    }
}

Handle CurrentDir() {
    return currentDir;
}

void ForEachEntry(Handle directory, void (*visit)(Handle entry)) {
    for (std::int32_t i = 0;; ++i) {
        DirTable* table = TableOf(directory);
        if (table == nullptr || i >= table->used) {
            return;
        }
        visit(table->array[i]);
    }
}

void Allocate(Handle zone, std::int32_t size, void*& adr) {
    adr = nullptr;
    if (!CheckInput(zone)) {
        return;
    }
    if (!AllocateIn(zone, size, adr)) {
        OutputError();
    }
}

void Deallocate(Handle zone, std::int32_t size, void*& adr) {
    FreeNode(zone, size, adr);
    adr = nullptr;
}

void AllocateData(Handle buffer, std::int32_t size, void*& adr) {
    adr = nullptr;
    if (!CheckInput(buffer)) {
        return;
    }
    if (buffer->kind != Block || buffer->blocks != nullptr) {
        OutputError();
        return;
    }
    buffer->size = size;
    if (size < 1 || size > 0x7FFFFFFF - SystemBlockSize) {
        OutputError();
        return;
    }
    std::int32_t blockSize = (size + SystemBlockSize - 1) / SystemBlockSize * SystemBlockSize;
    void* block = NewSystemBlock(blockSize);
    if (block == nullptr) {
        OutputError();
        return;
    }
    systemBytes += blockSize;
    if (!RecordBlock(buffer, block, blockSize)) {
        DisposeSystemBlock(block);
        systemBytes -= blockSize;
        OutputError();
        return;
    }
    buffer->data = block;
    adr = block;
}

Kind GetKind(Handle buffer) {
    return buffer == nullptr ? Heap : static_cast<Kind>(buffer->kind);
}

void GetData(Handle buffer, Kind& kind, void*& data, std::int32_t& size) {
    data = nullptr;
    size = 0;
    if (!CheckInput(buffer)) {
        return;
    }
    kind = static_cast<Kind>(buffer->kind);
    data = buffer->data;
    size = buffer->size;
}

void SetData(Handle buffer, void* data, std::int32_t size) {
    if (CheckInput(buffer)) {
        buffer->data = data;
        buffer->size = size;
    }
}

void GetZoneInfo(Handle buffer, std::int32_t& blockBytes, std::int32_t& blockCount,
                 std::int32_t& freeBytes, std::int32_t& freeCount) {
    blockBytes = 0;
    blockCount = 0;
    freeBytes = 0;
    freeCount = 0;
    if (!CheckInput(buffer)) {
        return;
    }
    for (BlockNode* node = buffer->blocks; node != nullptr; node = node->next) {
        blockBytes += node->size;
        ++blockCount;
    }
    for (FreeRegion* region = buffer->free; region != nullptr; region = region->next) {
        freeBytes += region->size;
        ++freeCount;
    }
}

void GetMemoryInfo(std::int32_t& total, std::int32_t& total2, std::int32_t& hostFree) {
    total = systemBytes;
    total2 = systemBytes;
    std::int32_t free = Host::FreeMemory();
    if (free != 0x7FFFFFFF) {
        free = free > 256000 ? free - 256000 : 0;
    }
    hostFree = free;
}

void SetPath(Handle buffer, ConstCharArray path) {
    if (CheckInput(buffer)) {
        Move(path.chars, buffer->path, path.high < PathSize - 1 ? path.high + 1 : PathSize);
    }
}

void GetPath(Handle buffer, CharArray path) {
    Strings::Clear(path);
    if (CheckInput(buffer)) {
        Move(buffer->path, path.chars, path.high < PathSize - 1 ? path.high + 1 : PathSize);
    }
}

void SetInfo(Handle buffer, const void* info, std::int32_t size) {
    if (CheckInput(buffer)) {
        Move(info, buffer->info, size < InfoSize ? size : InfoSize);
    }
}

void GetInfo(Handle buffer, void* info, std::int32_t size) {
    if (CheckInput(buffer)) {
        Move(buffer->info, info, size < InfoSize ? size : InfoSize);
    }
}

void Fill(void* adr, std::int32_t count, std::uint8_t value) {
    if (adr != nullptr && count >= 1) {
        std::memset(adr, value, static_cast<std::size_t>(count));
    }
}

void Move(const void* source, void* destination, std::int32_t count) {
    if (source != nullptr && destination != nullptr && source != destination) {
        Host::MoveBytes(source, destination, count);
    }
}

void CheckPointer(const void* adr) {
    if (adr == nullptr) {
        Alerts::Alert3("Pointer is NIL!", "", "", "BREAK", 3);
        Host::BreakTrap();
    }
}

void Terminate() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
    Alerts::Init();
    ResetRoot();
    currentDir = &root;
    systemBytes = 0;
    OutputCheck = false;
    InputCheck = false;
}

} // namespace Buffer
