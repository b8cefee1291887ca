// Seeded mutation runs over the readers of stored formats.
#include "tests/fuzz/Fuzz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

namespace {

constexpr std::int32_t DefaultCount = 2000;
constexpr std::uint64_t DefaultSeed = 0x5E771465;
constexpr int DescribedFaults = 10;

std::uint64_t Environment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    return *end == '\0' ? value : fallback;
}

void PutWord(std::string& input, std::int32_t at, std::uint32_t value) {
    for (std::int32_t i = 0; i < 4 && at + i < static_cast<std::int32_t>(input.size()); ++i) {
        input[static_cast<std::size_t>(at + i)] = static_cast<char>(value >> (8 * i));
    }
}

} // namespace

std::int32_t InputCount() {
    const std::uint64_t count = Environment("FUZZ_COUNT", DefaultCount);
    return count > 0 && count <= 100000000 ? static_cast<std::int32_t>(count) : DefaultCount;
}

std::uint64_t RunSeed() {
    return Environment("FUZZ_SEED", DefaultSeed);
}

std::uint32_t Mutator::Below(std::uint32_t limit) {
    return limit == 0 ? 0 : static_cast<std::uint32_t>(random() % limit);
}

void Mutator::MutateOnce(std::string& input, const Hints& hints) {
    const std::uint32_t size = static_cast<std::uint32_t>(input.size());
    switch (Below(7)) {
    case 0: // one bit flipped
        if (size > 0) {
            input[Below(size)] ^= static_cast<char>(1u << Below(8));
        }
        break;
    case 1: // one byte anywhere
        if (size > 0) {
            input[Below(size)] = static_cast<char>(AnyByte());
        }
        break;
    case 2: // a hinted word: a boundary value, a small one or any
        if (!hints.words.empty()) {
            const std::int32_t at =
                hints.words[Below(static_cast<std::uint32_t>(hints.words.size()))];
            const std::uint32_t pick = Below(3);
            std::uint32_t value = static_cast<std::uint32_t>(random());
            if (pick == 0 && !hints.values.empty()) {
                value = hints.values[Below(static_cast<std::uint32_t>(hints.values.size()))];
            } else if (pick == 1) {
                value = Below(1100) - 50; // around zero and the small limits
            }
            PutWord(input, at, value);
        }
        break;
    case 3: // a hinted byte
        if (!hints.bytes.empty()) {
            const std::int32_t at =
                hints.bytes[Below(static_cast<std::uint32_t>(hints.bytes.size()))];
            if (at < static_cast<std::int32_t>(size)) {
                input[static_cast<std::size_t>(at)] = static_cast<char>(AnyByte());
            }
        }
        break;
    case 4: // cut: at a hinted length, just around it, or anywhere
        if (!hints.lengths.empty() && Below(2) == 0) {
            const std::int32_t length =
                hints.lengths[Below(static_cast<std::uint32_t>(hints.lengths.size()))] +
                static_cast<std::int32_t>(Below(3)) - 1;
            input.resize(static_cast<std::size_t>(
                std::clamp<std::int32_t>(length, 0, static_cast<std::int32_t>(size))));
        } else {
            input.resize(Below(size + 1));
        }
        break;
    case 5: { // extended by random bytes
        const std::uint32_t extra = 1 + Below(600);
        for (std::uint32_t i = 0; i < extra; ++i) {
            input += static_cast<char>(AnyByte());
        }
        break;
    }
    default: // a run of bytes overwritten
        if (size > 0) {
            const std::uint32_t at = Below(size);
            const std::uint32_t length = std::min<std::uint32_t>(1 + Below(64), size - at);
            for (std::uint32_t i = 0; i < length; ++i) {
                input[at + i] = static_cast<char>(AnyByte());
            }
        }
        break;
    }
}

std::string Mutator::Mutate(const std::string& good, const Hints& hints) {
    std::string input = good;
    const std::uint32_t rounds = 1 + Below(4);
    for (std::uint32_t i = 0; i < rounds; ++i) {
        MutateOnce(input, hints);
    }
    return input;
}

void Run(const char* reader, const std::vector<std::string>& goods, const Hints& hints,
         const std::function<Verdict(const std::string& input, std::int32_t index)>& check) {
    ASSERT_FALSE(goods.empty());
    const std::int32_t count = InputCount();
    const std::uint64_t seed = RunSeed();
    Mutator mutator(seed);
    std::int32_t accepted = 0;
    std::int32_t faults = 0;
    for (std::int32_t index = 0; index < count; ++index) {
        const std::string& good = goods[mutator.Below(static_cast<std::uint32_t>(goods.size()))];
        const std::string input = mutator.Mutate(good, hints);
        const Verdict verdict = check(input, index);
        accepted += verdict.accepted ? 1 : 0;
        if (!verdict.fault.empty()) {
            if (++faults <= DescribedFaults) {
                ADD_FAILURE() << reader << ": input " << index << " of seed " << seed << " ("
                              << input.size() << " bytes): " << verdict.fault;
            }
        }
    }
    std::printf("fuzz %s: %d inputs, %d accepted, %d faults (seed %llu)\n", reader, count, accepted,
                faults, static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    EXPECT_EQ(faults, 0) << reader;
}

} // namespace Fuzz
