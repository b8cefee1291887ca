// An AVL tree of a zone's free regions by address, each subtree knowing its largest region.
#include "runtime/ZoneIndex.h"

#include <algorithm>
#include <cstring>

namespace ZoneIndex {

namespace {

// Nodes live in one array and name each other by slot; slot 0 is the nil node (height 0,
// largest 0), so that leaves need no tests.
struct Node {
    char* region;
    std::uint32_t left;
    std::uint32_t right;
    std::int32_t size;    // the region's bytes
    std::int32_t largest; // the largest region of the subtree
    std::int32_t height;  // 1 for a leaf
    std::int32_t spare;
};

constexpr std::uint32_t MinCapacity = 64;
constexpr int MaxDepth = 64; // an AVL tree of 2^31 nodes is at most 45 high

} // namespace

struct Index {
    std::uint32_t capacity; // slots after the nil node
    std::uint32_t used;     // slots taken so far, released ones included
    std::uint32_t vacant;   // the first released slot, the others chained through `left`
    std::uint32_t root;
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
    Nodes(*index)[0] = Node{};
    return index;
}

void Fix(Node* nodes, std::uint32_t t) {
    Node& node = nodes[t];
    const Node& left = nodes[node.left];
    const Node& right = nodes[node.right];
    node.height = 1 + std::max(left.height, right.height);
    node.largest = std::max(node.size, std::max(left.largest, right.largest));
}

std::uint32_t RotateRight(Node* nodes, std::uint32_t t) {
    std::uint32_t up = nodes[t].left;
    nodes[t].left = nodes[up].right;
    nodes[up].right = t;
    Fix(nodes, t);
    Fix(nodes, up);
    return up;
}

std::uint32_t RotateLeft(Node* nodes, std::uint32_t t) {
    std::uint32_t up = nodes[t].right;
    nodes[t].right = nodes[up].left;
    nodes[up].left = t;
    Fix(nodes, t);
    Fix(nodes, up);
    return up;
}

// Restores the balance at t after one of its subtrees changed height by one; the new root.
std::uint32_t Balance(Node* nodes, std::uint32_t t) {
    Fix(nodes, t);
    Node& node = nodes[t];
    std::int32_t tilt = nodes[node.left].height - nodes[node.right].height;
    if (tilt > 1) {
        const Node& left = nodes[node.left];
        if (nodes[left.left].height < nodes[left.right].height) {
            node.left = RotateLeft(nodes, node.left);
        }
        return RotateRight(nodes, t);
    }
    if (tilt < -1) {
        const Node& right = nodes[node.right];
        if (nodes[right.right].height < nodes[right.left].height) {
            node.right = RotateRight(nodes, node.right);
        }
        return RotateLeft(nodes, t);
    }
    return t;
}

// A perfectly balanced tree of the slots first..last, which hold ascending regions.
std::uint32_t BuildRange(Node* nodes, std::uint32_t first, std::uint32_t last) {
    if (first > last) {
        return 0;
    }
    std::uint32_t middle = first + (last - first) / 2;
    nodes[middle].left = middle > first ? BuildRange(nodes, first, middle - 1) : 0;
    nodes[middle].right = BuildRange(nodes, middle + 1, last);
    Fix(nodes, middle);
    return middle;
}

// The subtree at path[depth] (`old`) now has `root` at its top: its parent, or the index, points
// there.
void Relink(Index& index, const std::uint32_t* path, int depth, std::uint32_t old,
            std::uint32_t root) {
    if (depth == 0) {
        index.root = root;
        return;
    }
    Node& parent = Nodes(index)[path[depth - 1]];
    (parent.left == old ? parent.left : parent.right) = root;
}

// After the node at the end of the path changed its size: the largest sizes above it, which
// change only until one of them does not. Heights stay.
void FixPath(Node* nodes, const std::uint32_t* path, int depth, std::uint32_t t) {
    Fix(nodes, t);
    while (depth > 0) {
        std::uint32_t above = path[--depth];
        std::int32_t before = nodes[above].largest;
        Fix(nodes, above);
        if (nodes[above].largest == before) {
            break;
        }
    }
}

} // namespace

Index* Build(FreeRegion* first) {
    std::uint32_t count = 0;
    for (FreeRegion* region = first; region != nullptr; region = region->next) {
        ++count;
    }
    Index* index = NewIndex(std::max(MinCapacity, count + count / 2));
    if (index == nullptr) {
        return nullptr;
    }
    Node* nodes = Nodes(*index);
    std::uint32_t slot = 0;
    for (FreeRegion* region = first; region != nullptr; region = region->next) {
        Node& node = nodes[++slot];
        node = Node{};
        node.region = reinterpret_cast<char*>(region);
        node.size = region->size;
    }
    index->used = count;
    index->root = count > 0 ? BuildRange(nodes, 1, count) : 0;
    return index;
}

void Release(Index* index) {
    if (index != nullptr) {
        Buffer::DisposeSystemBlock(index);
    }
}

bool Reserve(Index*& index) {
    if (index->vacant != 0 || index->used < index->capacity) {
        return true;
    }
    Index* grown = NewIndex(index->capacity * 2);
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
    Node* nodes = Nodes(index);
    std::uint32_t slot = index.vacant;
    if (slot != 0) {
        index.vacant = nodes[slot].left;
    } else {
        slot = ++index.used;
    }
    Node& node = nodes[slot];
    node = Node{};
    node.region = reinterpret_cast<char*>(region);
    node.size = region->size;
    node.largest = region->size;
    node.height = 1;
    std::uint32_t path[MaxDepth];
    int depth = 0;
    for (std::uint32_t t = index.root; t != 0;) {
        path[depth++] = t;
        t = node.region < nodes[t].region ? nodes[t].left : nodes[t].right;
    }
    std::uint32_t below = slot;
    // Up from the new leaf: balance each level until one keeps its height and largest size.
    while (depth > 0) {
        std::uint32_t t = path[--depth];
        (node.region < nodes[t].region ? nodes[t].left : nodes[t].right) = below;
        std::int32_t height = nodes[t].height;
        std::int32_t largest = nodes[t].largest;
        below = Balance(nodes, t);
        if (nodes[below].height == height && nodes[below].largest == largest) {
            if (below != t) {
                Relink(index, path, depth, t, below);
            }
            return;
        }
    }
    index.root = below;
}

// The node of the region at `key` (0 when the index holds none), with the nodes above it in
// `path[0 .. depth - 1]`, from the root down.
std::uint32_t FindWithPath(const Index& index, const char* key, std::uint32_t* path, int& depth) {
    const Node* nodes = Nodes(index);
    std::uint32_t t = index.root;
    while (t != 0 && nodes[t].region != key) {
        path[depth++] = t;
        t = key < nodes[t].region ? nodes[t].left : nodes[t].right;
    }
    return t;
}

void Erase(Index& index, FreeRegion* region) {
    Node* nodes = Nodes(index);
    const char* key = reinterpret_cast<const char*>(region);
    std::uint32_t path[MaxDepth];
    int depth = 0;
    std::uint32_t t = FindWithPath(index, key, path, depth);
    if (t == 0) {
        return;
    }
    int at = depth;
    Node& node = nodes[t];
    std::uint32_t replacement = node.left == 0 ? node.right : node.left;
    if (node.left != 0 && node.right != 0) {
        // The lowest node of the right subtree takes t's place, with t's figures until fixed.
        path[depth++] = t;
        std::uint32_t lowest = node.right;
        while (nodes[lowest].left != 0) {
            path[depth++] = lowest;
            lowest = nodes[lowest].left;
        }
        std::uint32_t parent = path[depth - 1];
        (parent == t ? node.right : nodes[parent].left) = nodes[lowest].right;
        nodes[lowest].left = node.left;
        nodes[lowest].right = node.right;
        nodes[lowest].height = node.height;
        nodes[lowest].largest = node.largest;
        path[at] = lowest;
        replacement = lowest;
    }
    Relink(index, path, at, t, replacement);
    node.left = index.vacant;
    index.vacant = t;
    // Up from the removal: balance each level until one at or above t's place keeps its height
    // and largest size (below it, the node that took t's place still has to be fixed).
    while (depth > 0) {
        std::uint32_t x = path[--depth];
        std::int32_t height = nodes[x].height;
        std::int32_t largest = nodes[x].largest;
        std::uint32_t y = Balance(nodes, x);
        if (y != x) {
            Relink(index, path, depth, x, y);
        }
        if (depth <= at && nodes[y].height == height && nodes[y].largest == largest) {
            return;
        }
    }
}

void Update(Index& index, FreeRegion* old, FreeRegion* region) {
    Node* nodes = Nodes(index);
    const char* key = reinterpret_cast<const char*>(old);
    std::uint32_t path[MaxDepth];
    int depth = 0;
    std::uint32_t t = FindWithPath(index, key, path, depth);
    if (t == 0) {
        return;
    }
    nodes[t].region = reinterpret_cast<char*>(region);
    nodes[t].size = region->size;
    FixPath(nodes, path, depth, t);
}

void Neighbours(const Index& index, const void* adr, FreeRegion*& previous,
                std::int32_t& previousSize, FreeRegion*& next, std::int32_t& nextSize) {
    const Node* nodes = Nodes(index);
    const char* key = static_cast<const char*>(adr);
    std::uint32_t below = 0;
    std::uint32_t above = 0;
    for (std::uint32_t t = index.root; t != 0;) {
        if (nodes[t].region < key) {
            below = t;
            t = nodes[t].right;
        } else {
            above = t;
            t = nodes[t].left;
        }
    }
    previous = reinterpret_cast<FreeRegion*>(nodes[below].region);
    previousSize = nodes[below].size;
    next = reinterpret_cast<FreeRegion*>(nodes[above].region);
    nextSize = nodes[above].size;
}

FreeRegion* Before(const Index& index, const void* adr) {
    FreeRegion* previous = nullptr;
    FreeRegion* next = nullptr;
    std::int32_t previousSize = 0;
    std::int32_t nextSize = 0;
    Neighbours(index, adr, previous, previousSize, next, nextSize);
    return previous;
}

FreeRegion* Take(Index& index, std::int32_t size, FreeRegion*& previous) {
    Node* nodes = Nodes(index);
    previous = nullptr;
    std::uint32_t t = index.root;
    if (nodes[t].largest < size) {
        return nullptr;
    }
    std::uint32_t path[MaxDepth];
    int depth = 0;
    std::uint32_t lastRight = 0; // the last node left behind to the left: lower than t
    for (;;) {
        const Node& node = nodes[t];
        if (nodes[node.left].largest >= size) {
            path[depth++] = t;
            t = node.left;
        } else if (node.size >= size) {
            break;
        } else {
            path[depth++] = t;
            lastRight = t;
            t = node.right;
        }
    }
    std::uint32_t before = lastRight;
    for (std::uint32_t l = nodes[t].left; l != 0; l = nodes[l].right) {
        before = l;
    }
    previous = reinterpret_cast<FreeRegion*>(nodes[before].region);
    char* region = nodes[t].region;
    if (nodes[t].size > size) {
        nodes[t].region += size;
        nodes[t].size -= size;
        FixPath(nodes, path, depth, t);
    } else {
        Erase(index, reinterpret_cast<FreeRegion*>(region));
    }
    return reinterpret_cast<FreeRegion*>(region);
}

} // namespace ZoneIndex
