// A B+ tree of a zone's free regions by address, each child known with its largest region.
#include "runtime/ZoneIndex.h"

#include <algorithm>
#include <cstring>

namespace ZoneIndex {

namespace {

// Entries (a leaf's regions, or an inner node's children) per node: a leaf of regions in a few
// cache lines, and a tree of a million regions three or four levels deep.
constexpr std::int32_t Fan = 32;
// A tree built from a list fills its leaves this far, leaving room for regions to come.
constexpr std::int32_t BuildFill = Fan * 3 / 4;
constexpr int MaxDepth = 16; // 32^16 regions: far more than any zone holds

// Nodes live in one array and name each other by slot; slot 0 is no node.
struct Node {
    std::int32_t count; // entries in use
    std::int32_t leaf;  // 1 for a leaf
    std::uint32_t prev; // leaves: the leaves on either side (0 none); vacant slots chain by next
    std::uint32_t next;
    // Leaves: the regions in ascending order. Inner nodes: each child's first region.
    char* keys[Fan];
    std::int32_t sizes[Fan];     // leaves: the regions' sizes; inner nodes: each child's largest
    std::uint32_t children[Fan]; // inner nodes only
};

// One level of a descent: the node and the entry taken there.
struct Step {
    std::uint32_t slot;
    std::int32_t at;
};

struct Path {
    Step steps[MaxDepth];
    int depth = 0; // steps[depth - 1] is the leaf
};

} // namespace

struct Index {
    std::uint32_t capacity; // slots after slot 0
    std::uint32_t used;     // slots taken so far, vacant ones included
    std::uint32_t vacant;   // the first vacant slot, the others chained through `next`
    std::uint32_t vacantCount;
    std::uint32_t root;   // a leaf while the tree has one level
    std::int32_t height;  // levels, the leaves included
    std::int32_t largest; // the largest region of the tree
    std::int32_t spare;
};

namespace {

static_assert(sizeof(Index) % alignof(Node) == 0);

Node* Nodes(Index& index) {
    return reinterpret_cast<Node*>(&index + 1);
}
const Node* Nodes(const Index& index) {
    return reinterpret_cast<const Node*>(&index + 1);
}

// Bytes of an index with room for `capacity` nodes; 0 when that is more than one host block.
std::int32_t BytesFor(std::uint32_t capacity) {
    std::int64_t bytes = static_cast<std::int64_t>(sizeof(Index)) +
                         (static_cast<std::int64_t>(capacity) + 1) * sizeof(Node);
    return bytes > 0x7FFFFFFF ? 0 : static_cast<std::int32_t>(bytes);
}

Index* NewIndex(std::uint32_t capacity) {
    std::int32_t bytes = BytesFor(capacity);
    void* block = bytes > 0 ? Buffer::NewSystemBlock(bytes) : nullptr;
    if (block == nullptr) {
        return nullptr;
    }
    auto* index = static_cast<Index*>(block);
    *index = Index{};
    index->capacity = capacity;
    return index;
}

// A slot for a new node, of which Reserve made sure there is one.
std::uint32_t NewNode(Index& index, bool leaf) {
    Node* nodes = Nodes(index);
    std::uint32_t slot = index.vacant;
    if (slot != 0) {
        index.vacant = nodes[slot].next;
        --index.vacantCount;
    } else {
        slot = ++index.used;
    }
    Node& node = nodes[slot];
    node.count = 0;
    node.leaf = leaf ? 1 : 0;
    node.prev = 0;
    node.next = 0;
    return slot;
}

void FreeSlot(Index& index, std::uint32_t slot) {
    Nodes(index)[slot].next = index.vacant;
    index.vacant = slot;
    ++index.vacantCount;
}

std::int32_t Largest(const Node& node) {
    std::int32_t largest = 0;
    for (std::int32_t i = 0; i < node.count; ++i) {
        largest = std::max(largest, node.sizes[i]);
    }
    return largest;
}

// After the figures of the node at the end of the path changed: each level above takes its
// child's largest region, up to the first that keeps it.
void Refresh(Index& index, const Path& path, int depth) {
    Node* nodes = Nodes(index);
    std::int32_t largest = Largest(nodes[path.steps[depth - 1].slot]);
    for (int d = depth - 2; d >= 0; --d) {
        Node& node = nodes[path.steps[d].slot];
        std::int32_t& entry = node.sizes[path.steps[d].at];
        if (entry == largest) {
            return;
        }
        entry = largest;
        largest = Largest(node);
    }
    index.largest = largest;
}

// A size in the node at path level depth - 1 grew to `size`: the levels above that knew a
// smaller largest region take it, without looking at the other entries.
void Grow(Index& index, const Path& path, int depth, std::int32_t size) {
    Node* nodes = Nodes(index);
    for (int d = depth - 2; d >= 0; --d) {
        std::int32_t& entry = nodes[path.steps[d].slot].sizes[path.steps[d].at];
        if (entry >= size) {
            return;
        }
        entry = size;
    }
    index.largest = std::max(index.largest, size);
}

// The node at path level depth - 1 begins with a new first key: each level above that reaches
// it by its first child takes the key as its own bound, which is its child's first key.
void NewFirst(Index& index, const Path& path, int depth, char* key) {
    Node* nodes = Nodes(index);
    for (int d = depth - 2; d >= 0; --d) {
        const Step& step = path.steps[d];
        nodes[step.slot].keys[step.at] = key;
        if (step.at != 0) {
            return;
        }
    }
}

// The number of the first `count` keys that lie below the key (with `orEqual`, at or below it),
// by halving without branches.
template <bool orEqual>
std::int32_t CountBelow(char* const* keys, std::int32_t count, const char* key) {
    if (count == 0) {
        return 0;
    }
    char* const* base = keys;
    for (std::int32_t n = count; n > 1;) {
        const std::int32_t half = n / 2;
        const bool below = orEqual ? base[half] <= key : base[half] < key;
        base = below ? base + half : base;
        n -= half;
    }
    const bool below = orEqual ? *base <= key : *base < key;
    return static_cast<std::int32_t>(base - keys) + (below ? 1 : 0);
}

// Down to the leaf where `key` belongs: in each inner node the last child whose first region
// lies below the key (with `orEqual`, at or below it), else the first; in the leaf the first
// entry at or above the key (above it with `orEqual`: the entry of that key itself is the one
// before).
template <bool orEqual>
void Descend(const Index& index, const char* key, Path& path) {
    const Node* nodes = Nodes(index);
    path.depth = 0;
    std::uint32_t slot = index.root;
    for (;;) {
        const Node& node = nodes[slot];
        if (node.leaf != 0) {
            path.steps[path.depth++] = {slot, CountBelow<orEqual>(node.keys, node.count, key)};
            return;
        }
        // The first child is taken also when its first region is not below the key.
        const std::int32_t at =
            node.count > 1 ? CountBelow<orEqual>(node.keys + 1, node.count - 1, key) : 0;
        path.steps[path.depth++] = {slot, at};
        slot = node.children[at];
    }
}

// Puts (key, size) into the inner node or leaf at path level d, entry `at`, with `child` for an
// inner node; a full node splits and its new half enters the level above.
void InsertEntry(Index& index, Path& path, int d, std::int32_t at, char* key, std::int32_t size,
                 std::uint32_t child) {
    Node* nodes = Nodes(index);
    const std::uint32_t slot = path.steps[d].slot;
    if (nodes[slot].count == Fan) {
        // The upper half goes to a new node to the right.
        const std::uint32_t right = NewNode(index, nodes[slot].leaf != 0);
        Node& left = nodes[slot];
        Node& upper = nodes[right];
        const std::int32_t half = Fan / 2;
        upper.count = Fan - half;
        std::memcpy(upper.keys, left.keys + half, sizeof(char*) * upper.count);
        std::memcpy(upper.sizes, left.sizes + half, sizeof(std::int32_t) * upper.count);
        std::memcpy(upper.children, left.children + half, sizeof(std::uint32_t) * upper.count);
        left.count = half;
        if (left.leaf != 0) {
            upper.prev = slot;
            upper.next = left.next;
            if (left.next != 0) {
                nodes[left.next].prev = right;
            }
            left.next = right;
        }
        std::uint32_t target = slot;
        if (at > half) {
            target = right;
            at -= half;
        }
        Node& node = nodes[target];
        std::memmove(node.keys + at + 1, node.keys + at, sizeof(char*) * (node.count - at));
        std::memmove(node.sizes + at + 1, node.sizes + at,
                     sizeof(std::int32_t) * (node.count - at));
        std::memmove(node.children + at + 1, node.children + at,
                     sizeof(std::uint32_t) * (node.count - at));
        node.keys[at] = key;
        node.sizes[at] = size;
        node.children[at] = child;
        ++node.count;
        if (target == slot && at == 0) {
            NewFirst(index, path, d + 1, key);
        }
        const std::int32_t leftLargest = Largest(left);
        const std::int32_t rightLargest = Largest(upper);
        if (d == 0) {
            // A new root above the two halves.
            const std::uint32_t root = NewNode(index, false);
            Node& top = nodes[root];
            top.count = 2;
            top.keys[0] = left.keys[0];
            top.sizes[0] = leftLargest;
            top.children[0] = slot;
            top.keys[1] = upper.keys[0];
            top.sizes[1] = rightLargest;
            top.children[1] = right;
            index.root = root;
            ++index.height;
            index.largest = std::max(leftLargest, rightLargest);
            return;
        }
        Node& parent = nodes[path.steps[d - 1].slot];
        const std::int32_t parentAt = path.steps[d - 1].at;
        parent.sizes[parentAt] = leftLargest;
        InsertEntry(index, path, d - 1, parentAt + 1, upper.keys[0], rightLargest, right);
        return;
    }
    Node& node = nodes[slot];
    std::memmove(node.keys + at + 1, node.keys + at, sizeof(char*) * (node.count - at));
    std::memmove(node.sizes + at + 1, node.sizes + at, sizeof(std::int32_t) * (node.count - at));
    if (node.leaf == 0) {
        std::memmove(node.children + at + 1, node.children + at,
                     sizeof(std::uint32_t) * (node.count - at));
        node.children[at] = child;
    }
    node.keys[at] = key;
    node.sizes[at] = size;
    ++node.count;
    if (at == 0) {
        NewFirst(index, path, d + 1, key);
    }
    // A new region only adds to its leaf; an inner node's entries came from a split below.
    if (node.leaf != 0) {
        Grow(index, path, d + 1, size);
    } else {
        Refresh(index, path, d + 1);
    }
}

// Takes entry `at` out of the node at path level d; a node left empty leaves its parent, and a
// root of one child gives way to it.
void RemoveEntry(Index& index, Path& path, int d, std::int32_t at) {
    Node* nodes = Nodes(index);
    const std::uint32_t slot = path.steps[d].slot;
    Node& node = nodes[slot];
    --node.count;
    std::memmove(node.keys + at, node.keys + at + 1, sizeof(char*) * (node.count - at));
    std::memmove(node.sizes + at, node.sizes + at + 1, sizeof(std::int32_t) * (node.count - at));
    std::memmove(node.children + at, node.children + at + 1,
                 sizeof(std::uint32_t) * (node.count - at));
    if (node.count == 0 && d > 0) {
        if (node.leaf != 0) {
            if (node.prev != 0) {
                nodes[node.prev].next = node.next;
            }
            if (node.next != 0) {
                nodes[node.next].prev = node.prev;
            }
        }
        FreeSlot(index, slot);
        RemoveEntry(index, path, d - 1, path.steps[d - 1].at);
        return;
    }
    if (at == 0 && node.count > 0) {
        NewFirst(index, path, d + 1, node.keys[0]);
    }
    Refresh(index, path, d + 1);
    if (d == 0) {
        while (index.height > 1 && nodes[index.root].count == 1) {
            const std::uint32_t old = index.root;
            index.root = nodes[old].children[0];
            FreeSlot(index, old);
            --index.height;
        }
    }
}

// The leaf entry on the path: its leaf and place.
Node& LeafOf(Index& index, const Path& path) {
    return Nodes(index)[path.steps[path.depth - 1].slot];
}

// A region's size, and its key when `key` is not nil, in the leaf entry the path ends at.
void SetEntry(Index& index, Path& path, char* key, std::int32_t size) {
    Node& leaf = LeafOf(index, path);
    const std::int32_t at = path.steps[path.depth - 1].at;
    if (key != nullptr) {
        leaf.keys[at] = key;
        if (at == 0) {
            NewFirst(index, path, path.depth, key);
        }
    }
    const bool grows = size >= leaf.sizes[at];
    leaf.sizes[at] = size;
    if (grows) {
        Grow(index, path, path.depth, size);
    } else {
        Refresh(index, path, path.depth);
    }
}

// The path to the entry of exactly that region; FALSE when the index holds none.
bool Find(const Index& index, const char* region, Path& path) {
    Descend<true>(index, region, path);
    Step& step = path.steps[path.depth - 1];
    if (step.at == 0) {
        return false; // the region would be the last of an earlier leaf: not listed
    }
    --step.at;
    return Nodes(index)[step.slot].keys[step.at] == region;
}

// The entry before and after the leaf place the path ends at (nil when there is none), as
// leaf slot and entry.
struct Entry {
    std::uint32_t leaf;
    std::int32_t at;
};

Entry Before(const Index& index, const Path& path) {
    const Node* nodes = Nodes(index);
    const Step& step = path.steps[path.depth - 1];
    if (step.at > 0) {
        return {step.slot, step.at - 1};
    }
    std::uint32_t leaf = nodes[step.slot].prev;
    while (leaf != 0 && nodes[leaf].count == 0) {
        leaf = nodes[leaf].prev;
    }
    return leaf != 0 ? Entry{leaf, nodes[leaf].count - 1} : Entry{0, 0};
}

Entry After(const Index& index, const Path& path) {
    const Node* nodes = Nodes(index);
    const Step& step = path.steps[path.depth - 1];
    if (step.at < nodes[step.slot].count) {
        return {step.slot, step.at};
    }
    std::uint32_t leaf = nodes[step.slot].next;
    while (leaf != 0 && nodes[leaf].count == 0) {
        leaf = nodes[leaf].next;
    }
    return {leaf, 0};
}

// The entry after one that is listed; nil when it is the last.
Entry Following(const Index& index, Entry entry) {
    const Node* nodes = Nodes(index);
    if (entry.at + 1 < nodes[entry.leaf].count) {
        return {entry.leaf, entry.at + 1};
    }
    std::uint32_t leaf = nodes[entry.leaf].next;
    while (leaf != 0 && nodes[leaf].count == 0) {
        leaf = nodes[leaf].next;
    }
    return {leaf, 0};
}

char* KeyOf(const Index& index, Entry entry) {
    return entry.leaf != 0 ? Nodes(index)[entry.leaf].keys[entry.at] : nullptr;
}

std::int32_t SizeOf(const Index& index, Entry entry) {
    return entry.leaf != 0 ? Nodes(index)[entry.leaf].sizes[entry.at] : 0;
}

// The path to an entry that was found beside another: the same path when it is in the same
// leaf, else a descent of its own.
void PathTo(const Index& index, const Path& near, Entry entry, Path& path) {
    if (entry.leaf == near.steps[near.depth - 1].slot) {
        path = near;
        path.steps[path.depth - 1].at = entry.at;
        return;
    }
    Find(index, KeyOf(index, entry), path);
}

} // namespace

Index* Build(FreeRegion* first) {
    std::uint32_t count = 0;
    for (FreeRegion* region = first; region != nullptr; region = region->next) {
        ++count;
    }
    // Leaves, then each level above them, and as much room again for what comes.
    std::uint32_t leaves = std::max<std::uint32_t>(1, (count + BuildFill - 1) / BuildFill);
    std::uint32_t nodes = leaves;
    for (std::uint32_t level = leaves; level > 1;) {
        level = (level + BuildFill - 1) / BuildFill;
        nodes += level;
    }
    Index* index = NewIndex(std::max<std::uint32_t>(16, nodes * 2));
    if (index == nullptr) {
        return nullptr;
    }
    Node* all = Nodes(*index);
    // The leaves, chained, BuildFill regions each.
    std::uint32_t firstOfLevel = 1;
    FreeRegion* region = first;
    for (std::uint32_t n = 0; n < leaves; ++n) {
        std::uint32_t slot = NewNode(*index, true);
        Node& leaf = all[slot];
        while (region != nullptr && leaf.count < BuildFill) {
            leaf.keys[leaf.count] = reinterpret_cast<char*>(region);
            leaf.sizes[leaf.count] = region->size;
            ++leaf.count;
            region = region->next;
        }
        if (n > 0) {
            leaf.prev = slot - 1;
            all[slot - 1].next = slot;
        }
    }
    index->height = 1;
    // Each level above: BuildFill children a node.
    std::uint32_t levelCount = leaves;
    while (levelCount > 1) {
        const std::uint32_t firstOfNext = firstOfLevel + levelCount;
        std::uint32_t made = 0;
        for (std::uint32_t child = 0; child < levelCount; ++made) {
            Node& inner = all[NewNode(*index, false)];
            for (; child < levelCount && inner.count < BuildFill; ++child) {
                const Node& below = all[firstOfLevel + child];
                inner.keys[inner.count] = below.keys[0];
                inner.sizes[inner.count] = Largest(below);
                inner.children[inner.count] = firstOfLevel + child;
                ++inner.count;
            }
        }
        firstOfLevel = firstOfNext;
        levelCount = made;
        ++index->height;
    }
    index->root = firstOfLevel;
    index->largest = Largest(all[index->root]);
    return index;
}

void Release(Index* index) {
    if (index != nullptr) {
        Buffer::DisposeSystemBlock(index);
    }
}

bool Reserve(Index*& index) {
    // An insertion splits at most one node a level and may add a root.
    const std::uint32_t needed = static_cast<std::uint32_t>(index->height) + 1;
    if (index->vacantCount + (index->capacity - index->used) >= needed) {
        return true;
    }
    // A grown index is a fresh host block, and the first write to each of its pages costs a
    // page fault (about 12 us on a virtual machine, the time of a hundred frees): growing
    // fourfold instead of twofold leaves fewer copies to write. The pages a zone never reaches
    // are never written.
    Index* grown = NewIndex(index->capacity * 4);
    if (grown == nullptr) {
        return false;
    }
    std::uint32_t capacity = grown->capacity;
    std::memcpy(grown, index, static_cast<std::size_t>(BytesFor(index->capacity)));
    grown->capacity = capacity;
    Release(index);
    index = grown;
    return true;
}

void Insert(Index& index, FreeRegion* region) {
    Path path;
    char* key = reinterpret_cast<char*>(region);
    Descend<false>(index, key, path);
    InsertEntry(index, path, path.depth - 1, path.steps[path.depth - 1].at, key, region->size, 0);
}

void Erase(Index& index, FreeRegion* region) {
    Path path;
    if (Find(index, reinterpret_cast<char*>(region), path)) {
        RemoveEntry(index, path, path.depth - 1, path.steps[path.depth - 1].at);
    }
}

void Update(Index& index, FreeRegion* old, FreeRegion* region) {
    Path path;
    if (Find(index, reinterpret_cast<char*>(old), path)) {
        SetEntry(index, path, reinterpret_cast<char*>(region), region->size);
    }
}

FreeRegion* Before(const Index& index, const void* adr) {
    Path path;
    Descend<false>(index, static_cast<const char*>(adr), path);
    return reinterpret_cast<FreeRegion*>(KeyOf(index, Before(index, path)));
}

bool Free(Index*& index, void* adr, std::int32_t size, Around& around) {
    char* key = static_cast<char*>(adr);
    Path path;
    Descend<false>(*index, key, path);
    const Entry below = Before(*index, path);
    const Entry above = After(*index, path);
    around.previous = reinterpret_cast<FreeRegion*>(KeyOf(*index, below));
    around.previousSize = SizeOf(*index, below);
    around.next = reinterpret_cast<FreeRegion*>(KeyOf(*index, above));
    around.nextSize = SizeOf(*index, above);
    const bool joinsPrevious =
        around.previous != nullptr &&
        reinterpret_cast<char*>(around.previous) + around.previousSize == key;
    const bool joinsNext =
        around.next != nullptr && key + size == reinterpret_cast<char*>(around.next);
    around.afterNext = joinsNext
                           ? reinterpret_cast<FreeRegion*>(KeyOf(*index, Following(*index, above)))
                           : nullptr;
    if (joinsPrevious) {
        Path to;
        PathTo(*index, path, below, to);
        SetEntry(*index, to, nullptr,
                 around.previousSize + size + (joinsNext ? around.nextSize : 0));
        if (joinsNext) {
            PathTo(*index, path, above, to);
            RemoveEntry(*index, to, to.depth - 1, to.steps[to.depth - 1].at);
        }
        return true;
    }
    if (joinsNext) {
        Path to;
        PathTo(*index, path, above, to);
        SetEntry(*index, to, key, around.nextSize + size);
        return true;
    }
    // Slots stay where they are when the index moves, so the path still holds.
    if (!Reserve(index)) {
        return false;
    }
    InsertEntry(*index, path, path.depth - 1, path.steps[path.depth - 1].at, key, size, 0);
    return true;
}

FreeRegion* Take(Index& index, std::int32_t size, FreeRegion*& previous) {
    previous = nullptr;
    if (index.largest < size) {
        return nullptr;
    }
    Node* nodes = Nodes(index);
    Path path;
    std::uint32_t slot = index.root;
    for (;;) {
        const Node& node = nodes[slot];
        std::int32_t at = 0;
        while (node.sizes[at] < size) {
            ++at;
        }
        path.steps[path.depth++] = {slot, at};
        if (node.leaf != 0) {
            break;
        }
        slot = node.children[at];
    }
    previous = reinterpret_cast<FreeRegion*>(KeyOf(index, Before(index, path)));
    Node& leaf = nodes[slot];
    const std::int32_t at = path.steps[path.depth - 1].at;
    char* region = leaf.keys[at];
    if (leaf.sizes[at] > size) {
        leaf.keys[at] += size;
        leaf.sizes[at] -= size;
        if (at == 0) {
            NewFirst(index, path, path.depth, leaf.keys[0]);
        }
        Refresh(index, path, path.depth);
    } else {
        RemoveEntry(index, path, path.depth - 1, at);
    }
    return reinterpret_cast<FreeRegion*>(region);
}

} // namespace ZoneIndex
