// Seeded mutation runs over the readers of stored formats: good inputs mutated in size, in the
// fields that decide acceptance and in random bytes, each fed to a reader and checked.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace Fuzz {

// Inputs per reader: the environment variable FUZZ_COUNT, 2000 when unset or not a number.
std::int32_t InputCount();
// The run's seed: FUZZ_SEED, or a fixed one, so that a run can be repeated.
std::uint64_t RunSeed();

// Where an input's bytes matter: 32-bit little-endian fields (sizes, versions, counts, widths),
// one-byte fields, and lengths worth cutting the input to.
struct Hints {
    std::vector<std::int32_t> words;
    std::vector<std::int32_t> bytes;
    std::vector<std::int32_t> lengths;
    // Values tried in the word fields besides random ones.
    std::vector<std::uint32_t> values;
};

// One to four mutations of a good input: bits flipped, bytes set, hinted words and bytes set to
// boundary or random values, the input cut or extended.
class Mutator {
  public:
    explicit Mutator(std::uint64_t seed) : random(seed) {}
    std::string Mutate(const std::string& good, const Hints& hints);
    std::uint32_t Below(std::uint32_t limit); // 0 to limit - 1; 0 for 0
    std::uint8_t AnyByte() { return static_cast<std::uint8_t>(Below(256)); }

  private:
    void MutateOnce(std::string& input, const Hints& hints);
    std::mt19937_64 random;
};

// What a check makes of one input: whether the reader took it, and a fault ("" none).
struct Verdict {
    bool accepted = false;
    std::string fault;
};

// Feeds InputCount() mutations of the good inputs (one picked per input) to `check`; every
// fault fails the running test with the input's number and the run's seed (the first ten are
// described), and a summary line names the reader, the inputs and how many were accepted.
// Meanwhile progress lines go to stderr, and slow or hung inputs are reported and saved.
void Run(const char* reader, const std::vector<std::string>& goods, const Hints& hints,
         const std::function<Verdict(const std::string& input, std::int32_t index)>& check);

} // namespace Fuzz
