// Small blocks of mixed sizes allocated and freed in a Heap buffer, against malloc and free.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchTimer.h"
#include "runtime/Buffer.h"

namespace {

constexpr int Rounds = 1000;
constexpr int BlocksPerRound = 1000; // a million blocks in all

// Sizes from 1 to 256 bytes, the same sequence for both allocators.
std::vector<std::int32_t> MixedSizes() {
    std::vector<std::int32_t> sizes(BlocksPerRound);
    std::uint32_t state = 12345;
    for (std::int32_t& size : sizes) {
        state = state * 1103515245u + 12345u;
        size = static_cast<std::int32_t>((state >> 16) % 256) + 1;
    }
    return sizes;
}

// Each round allocates the blocks, then frees every other one and the rest in reverse order.
template <typename Allocate, typename Free>
double Run(const std::vector<std::int32_t>& sizes, Allocate allocate, Free release) {
    std::vector<void*> blocks(sizes.size());
    return Timed([&] {
        for (int round = 0; round < Rounds; ++round) {
            for (std::size_t i = 0; i < sizes.size(); ++i) {
                blocks[i] = allocate(sizes[i]);
                static_cast<char*>(blocks[i])[0] = 1;
            }
            for (std::size_t i = 0; i < sizes.size(); i += 2) {
                release(blocks[i], sizes[i]);
            }
            for (std::size_t i = sizes.size() - 1; i < sizes.size(); i -= 2) {
                release(blocks[i], sizes[i]);
            }
        }
    });
}

} // namespace

int main() {
    Buffer::Init();
    Buffer::Handle heap = Buffer::Create("/Bench.Heap", Buffer::Heap);
    if (heap == nullptr) {
        std::printf("no heap buffer\n");
        return 1;
    }
    std::vector<std::int32_t> sizes = MixedSizes();

    double zone = Run(
        sizes,
        [heap](std::int32_t size) {
            void* adr = nullptr;
            Buffer::Allocate(heap, size, adr);
            return adr;
        },
        [heap](void* adr, std::int32_t size) { Buffer::Deallocate(heap, size, adr); });
    double runtime = Run(
        sizes, [](std::int32_t size) { return std::malloc(static_cast<std::size_t>(size)); },
        [](void* adr, std::int32_t) { std::free(adr); });

    std::int32_t blockBytes = 0, blockCount = 0, freeBytes = 0, freeCount = 0;
    Buffer::GetZoneInfo(heap, blockBytes, blockCount, freeBytes, freeCount);
    std::printf("blocks allocated and freed: %d\n", Rounds * BlocksPerRound);
    std::printf("zone: %d system blocks, %d free regions at the end\n", blockCount, freeCount);
    std::printf("Buffer.Allocate/Deallocate: %.3f s\n", zone);
    std::printf("malloc/free:                %.3f s\n", runtime);
    std::printf("ratio: %.2f\n", zone / runtime);
    Buffer::Delete(heap);
    return 0;
}
