// Blocks allocated and freed in a Heap buffer, against malloc and free: small blocks of mixed
// sizes, allocations into a fragmented zone, and frees in shuffled order, the last two at two
// sizes 10x apart. Each pattern prints its ratio; the last line gives the worst.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchTimer.h"
#include "runtime/Buffer.h"

namespace {

constexpr int Rounds = 1000;
constexpr int BlocksPerRound = 1000; // a million blocks in all
constexpr int Repeats = 3;           // each figure is the best of this many runs
// A short pattern runs again until its runs have taken this long together, far above the
// performance counter's resolution, and at least `MinRuns` times, so that both allocators get
// as many tries; its figure is its fastest run, so that a run slowed by other work on the
// machine does not count.
constexpr double MinTimed = 0.05;
constexpr int MinRuns = 3;

// One allocator under test: the zone of a Heap buffer or the C runtime's heap.
struct Allocator {
    virtual ~Allocator() = default;
    virtual void Begin() {}
    virtual void End() {}
    virtual void* Allocate(std::int32_t size) = 0;
    virtual void Free(void* adr, std::int32_t size) = 0;
};

struct ZoneAllocator : Allocator {
    Buffer::Handle heap = nullptr;
    void Begin() override {
        heap = Buffer::Create("/Bench.Heap", Buffer::Heap);
        if (heap == nullptr) {
            std::printf("no heap buffer\n");
            std::exit(1);
        }
    }
    void End() override { Buffer::Delete(heap); }
    void* Allocate(std::int32_t size) override {
        void* adr = nullptr;
        Buffer::Allocate(heap, size, adr);
        return adr;
    }
    void Free(void* adr, std::int32_t size) override { Buffer::Deallocate(heap, size, adr); }
};

struct RuntimeAllocator : Allocator {
    void* Allocate(std::int32_t size) override {
        return std::malloc(static_cast<std::size_t>(size));
    }
    void Free(void* adr, std::int32_t) override { std::free(adr); }
};

std::uint32_t NextRandom(std::uint32_t& state) {
    state = state * 1103515245u + 12345u;
    return state >> 16;
}

// Sizes from 1 to 256 bytes, the same sequence for both allocators.
std::vector<std::int32_t> MixedSizes() {
    std::vector<std::int32_t> sizes(BlocksPerRound);
    std::uint32_t state = 12345;
    for (std::int32_t& size : sizes) {
        size = static_cast<std::int32_t>(NextRandom(state) % 256) + 1;
    }
    return sizes;
}

// Each round allocates the blocks, then frees every other one and the rest in reverse order.
double MixedRounds(Allocator& allocator) {
    static const std::vector<std::int32_t> sizes = MixedSizes();
    std::vector<void*> blocks(sizes.size());
    allocator.Begin();
    double seconds = Timed([&] {
        for (int round = 0; round < Rounds; ++round) {
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                blocks[i] = allocator.Allocate(sizes[i]);
                static_cast<char*>(blocks[i])[0] = 1;
            }
            for (std::size_t i = 0; i < sizes.size(); i += 2) {
                allocator.Free(blocks[i], sizes[i]);
            }
            for (std::size_t i = sizes.size() - 1; i < sizes.size(); i -= 2) {
                allocator.Free(blocks[i], sizes[i]);
            }
        }
    });
    allocator.End();
    return seconds;
}

// n blocks of 64 bytes, every other one freed; times the n/2 blocks of 80 bytes that follow.
double Fragmented(Allocator& allocator, int n) {
    std::vector<void*> small(static_cast<std::size_t>(n));
    std::vector<void*> large(static_cast<std::size_t>(n / 2));
    allocator.Begin();
    for (void*& adr : small) {
        adr = allocator.Allocate(64);
    }
    for (std::size_t i = 0; i < small.size(); i += 2) {
        allocator.Free(small[i], 64);
    }
    double seconds = Timed([&] {
        for (void*& adr : large) {
            adr = allocator.Allocate(80);
            static_cast<char*>(adr)[0] = 1;
        }
    });
    for (void* adr : large) {
        allocator.Free(adr, 80);
    }
    for (std::size_t i = 1; i < small.size(); i += 2) {
        allocator.Free(small[i], 64);
    }
    allocator.End();
    return seconds;
}

// n live blocks of 64 bytes; times freeing them in shuffled order.
double ShuffledFrees(Allocator& allocator, int n) {
    std::vector<void*> blocks(static_cast<std::size_t>(n));
    allocator.Begin();
    for (void*& adr : blocks) {
        adr = allocator.Allocate(64);
    }
    std::uint32_t state = 4711;
    for (std::size_t i = blocks.size() - 1; i > 0; --i) {
        std::size_t j =
            ((static_cast<std::size_t>(NextRandom(state)) << 15) ^ NextRandom(state)) % (i + 1);
        std::swap(blocks[i], blocks[j]);
    }
    double seconds = Timed([&] {
        for (void* adr : blocks) {
            allocator.Free(adr, 64);
        }
    });
    allocator.End();
    return seconds;
}

// The time of one run of a pattern: its fastest of as many runs as take `MinTimed` together.
template <typename Pattern>
double Repeated(Pattern pattern, Allocator& allocator) {
    double total = 0;
    double fastest = 1e30;
    int runs = 0;
    do {
        const double seconds = pattern(allocator);
        total += seconds;
        fastest = std::min(fastest, seconds);
        ++runs;
    } while (total < MinTimed || runs < MinRuns);
    return fastest;
}

double worst = 0;

// Runs the pattern on both allocators, best of Repeats each, and prints the figures.
template <typename Pattern>
void Compare(const char* title, Pattern pattern) {
    ZoneAllocator zone;
    RuntimeAllocator runtime;
    double zoneSeconds = 1e30;
    double runtimeSeconds = 1e30;
    for (int repeat = 0; repeat < Repeats; ++repeat) {
        zoneSeconds = std::min(zoneSeconds, pattern(zone));
        runtimeSeconds = std::min(runtimeSeconds, pattern(runtime));
    }
    double ratio = zoneSeconds / runtimeSeconds;
    worst = std::max(worst, ratio);
    std::printf("%-34s Buffer %9.4f s  malloc/free %9.4f s  ratio %.2f\n", title, zoneSeconds,
                runtimeSeconds, ratio);
}

} // namespace

int main() {
    Buffer::Init();
    Compare("mixed sizes, 1000000 blocks", MixedRounds);
    for (int n : {10000, 100000}) {
        char title[64];
        std::snprintf(title, sizeof title, "fragmented zone, %d blocks", n);
        Compare(title, [n](Allocator& allocator) {
            return Repeated([n](Allocator& a) { return Fragmented(a, n); }, allocator);
        });
        std::snprintf(title, sizeof title, "shuffled frees, %d blocks", n);
        Compare(title, [n](Allocator& allocator) {
            return Repeated([n](Allocator& a) { return ShuffledFrees(a, n); }, allocator);
        });
    }
    std::printf("ratio: %.2f\n", worst);
    return 0;
}
