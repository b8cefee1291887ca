// Seeded mutation runs over the readers of stored formats.
#include "tests/fuzz/Fuzz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace Fuzz {

namespace {

constexpr std::int32_t DefaultCount = 2000;
constexpr std::uint64_t DefaultSeed = 0x5E771465;
constexpr int DescribedFaults = 10;
constexpr std::int32_t DefaultProgress = 1000;
constexpr std::uint64_t DefaultSlowMs = 1000;
constexpr std::uint64_t DefaultHangSeconds = 60;
// An input is slow when it takes this many times the run's average so far (and the floor).
constexpr double SlowFactor = 50;
// The exit code of a run ended by a hung input, as `timeout` gives it.
constexpr int HangExitCode = 124;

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

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string Milliseconds(double ms) {
    return std::to_string(static_cast<long long>(ms + 0.5)) + " ms";
}

// The reader's name as part of a file name: letters and digits, the rest as "-".
std::string FileWord(const char* reader) {
    std::string word;
    for (const char* c = reader; *c != '\0'; ++c) {
        word += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '-';
    }
    return word;
}

// The first input checked: FUZZ_FROM, 0 when unset. The inputs before it are made but not
// checked, so that a stretch of a long run can be repeated on its own.
std::int32_t FirstInput() {
    const std::uint64_t first = Environment("FUZZ_FROM", 0);
    return first <= 100000000 ? static_cast<std::int32_t>(first) : 0;
}

// The end of the inputs checked: FUZZ_UNTIL (that input and the ones after it are not made),
// the run's count when unset or larger. With FUZZ_FROM it gives one stretch of the run, so that
// several processes can share a long run.
std::int32_t EndInput(std::int32_t count) {
    const std::uint64_t end = Environment("FUZZ_UNTIL", static_cast<std::uint64_t>(count));
    return static_cast<std::int32_t>(
        std::min<std::uint64_t>(end, static_cast<std::uint64_t>(count)));
}

// A progress line on stderr after every this many inputs: FUZZ_PROGRESS, 1000 when unset.
std::int32_t ProgressEvery() {
    const std::uint64_t every = Environment("FUZZ_PROGRESS", DefaultProgress);
    return every > 0 && every <= 100000000 ? static_cast<std::int32_t>(every) : DefaultProgress;
}

// An input is slow past this many milliseconds (FUZZ_SLOW_MS, 1000 when unset) or 50 times the
// run's average so far, whichever is more: it is reported on stderr and saved.
double SlowFloorMs() {
    const std::uint64_t ms = Environment("FUZZ_SLOW_MS", DefaultSlowMs);
    return ms > 0 ? static_cast<double>(ms) : DefaultSlowMs;
}

// An input still running after this many seconds (FUZZ_HANG_SECONDS, 60 when unset) ends the
// run with exit code 124, after it was reported and saved.
double HangSeconds() {
    const std::uint64_t seconds = Environment("FUZZ_HANG_SECONDS", DefaultHangSeconds);
    return seconds > 0 ? static_cast<double>(seconds) : DefaultHangSeconds;
}

// Where slow and hung inputs are saved: FUZZ_OUT, "fuzz-out" in the current folder when unset.
std::string OutputFolder() {
    const char* folder = std::getenv("FUZZ_OUT");
    return folder != nullptr && *folder != '\0' ? folder : "fuzz-out";
}

// Watches the input being checked from a thread of its own: one that runs past the slow
// limit is saved and reported while it still runs, and one that runs past the hang limit ends
// the process, since a check that never returns cannot be failed from inside.
class Watch {
  public:
    Watch(const char* reader, std::uint64_t seed, double hangMs)
        : reader(reader), seed(seed), hangMs(hangMs) {
        thread = std::thread([this] { Guard(); });
    }
    ~Watch() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // The check of input `index` starts; it is slow past `limitMs`. The input must stay as it
    // is until Finish.
    void Start(std::int32_t index, const std::string& input, double limitMs) {
        std::lock_guard<std::mutex> lock(mutex);
        current = index;
        bytes = &input;
        slowMs = limitMs;
        started = Clock::now();
        running = true;
        saved.clear();
    }
    // The check ended after `ms`: a slow input is reported and saved (if the watch has not
    // already done so). TRUE when it was slow.
    bool Finish(double ms) {
        std::unique_lock<std::mutex> lock(mutex);
        running = false;
        if (ms <= slowMs) {
            return false;
        }
        Report("slow", "took " + Milliseconds(ms) + " (limit " + Milliseconds(slowMs) + ")");
        return true;
    }

  private:
    void Guard() {
        std::unique_lock<std::mutex> lock(mutex);
        while (!stopping) {
            wake.wait_for(lock, std::chrono::milliseconds(200));
            if (!running) {
                continue;
            }
            const double ms = MillisecondsSince(started);
            if (ms > slowMs && saved.empty()) {
                Report("slow", "still running after " + Milliseconds(ms) + " (limit " +
                                   Milliseconds(slowMs) + ")");
            }
            if (ms > hangMs) {
                Report("hang", "has run for " + Milliseconds(ms) + ", the run ends");
                std::fflush(stdout);
                std::_Exit(HangExitCode);
            }
        }
    }
    // The line on stderr for the input, saved first if it is not yet.
    void Report(const char* kind, const std::string& what) {
        if (saved.empty()) {
            saved = Save();
        }
        std::fprintf(stderr, "fuzz %s: %s, input %d of seed %llu %s, saved as %s\n", kind, reader,
                     current, static_cast<unsigned long long>(seed), what.c_str(), saved.c_str());
        std::fflush(stderr);
    }
    // The input's bytes as a file of the output folder; its name, or why there is none.
    std::string Save() const {
        std::error_code error;
        const std::filesystem::path folder(OutputFolder());
        std::filesystem::create_directories(folder, error);
        const std::string name = (folder / (FileWord(reader) + "-seed-" + std::to_string(seed) +
                                            "-input-" + std::to_string(current)))
                                     .string();
        std::ofstream file(name, std::ios::binary | std::ios::trunc);
        file.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
        file.close();
        return file ? name : "(not saved: " + name + " could not be written)";
    }

    const char* reader;
    const std::uint64_t seed;
    const double hangMs;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    bool running = false;
    std::int32_t current = 0;
    const std::string* bytes = nullptr;
    std::string saved;
    double slowMs = 0;
    Clock::time_point started;
    std::thread thread;
};

} // namespace

void Run(const char* reader, const std::vector<std::string>& goods, const Hints& hints,
         const std::function<Verdict(const std::string& input, std::int32_t index)>& check) {
    ASSERT_FALSE(goods.empty());
    const std::int32_t count = InputCount();
    const std::int32_t end = EndInput(count);
    const std::int32_t first = std::min(FirstInput(), end);
    const std::int32_t every = ProgressEvery();
    const double slowFloor = SlowFloorMs();
    const std::uint64_t seed = RunSeed();
    Mutator mutator(seed);
    std::int32_t accepted = 0;
    std::int32_t faults = 0;
    std::int32_t slow = 0;
    double totalMs = 0;
    double stretchMs = 0;
    std::int32_t stretch = 0;
    const Clock::time_point runStart = Clock::now();
    Watch watch(reader, seed, HangSeconds() * 1000.0);
    for (std::int32_t index = 0; index < end; ++index) {
        const std::string& good = goods[mutator.Below(static_cast<std::uint32_t>(goods.size()))];
        const std::string input = mutator.Mutate(good, hints);
        if (index < first) {
            continue; // made all the same, so that the inputs from `first` on are the run's own
        }
        const std::int32_t checked = index - first;
        const double limit =
            std::max(slowFloor, SlowFactor * (checked > 0 ? totalMs / checked : 0));
        watch.Start(index, input, limit);
        const Clock::time_point start = Clock::now();
        const Verdict verdict = check(input, index);
        const double ms = MillisecondsSince(start);
        slow += watch.Finish(ms) ? 1 : 0;
        totalMs += ms;
        stretchMs += ms;
        ++stretch;
        accepted += verdict.accepted ? 1 : 0;
        if (!verdict.fault.empty()) {
            if (++faults <= DescribedFaults) {
                ADD_FAILURE() << reader << ": input " << index << " of seed " << seed << " ("
                              << input.size() << " bytes): " << verdict.fault;
            }
        }
        if ((checked + 1) % every == 0 || index + 1 == end) {
            std::fprintf(stderr,
                         "fuzz progress: %s, input %d of %d, %d accepted, %d faults, %d slow, "
                         "%.1f s, %.2f ms an input over the last %d\n",
                         reader, index + 1, end, accepted, faults, slow,
                         MillisecondsSince(runStart) / 1000.0, stretchMs / stretch, stretch);
            std::fflush(stderr);
            stretchMs = 0;
            stretch = 0;
        }
    }
    std::printf("fuzz %s: %d inputs from input %d, %d accepted, %d faults (seed %llu)\n", reader,
                end - first, first, accepted, faults, static_cast<unsigned long long>(seed));
    std::fflush(stdout);
    EXPECT_EQ(faults, 0) << reader;
}

} // namespace Fuzz
