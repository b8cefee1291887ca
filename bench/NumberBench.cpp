// A million integers and a million reals written as text and read back through NumberText and
// TextNumber, against snprintf, strtol and strtod on the same values, each the best of three runs.
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/BenchTimer.h"
#include "runtime/NumberText.h"
#include "runtime/TextNumber.h"

namespace {

// Each Texts buffer takes 32 bytes per value, so this count makes 32,000,000 bytes for either
// side.
constexpr int Count = 1000000;
// Exponent form with 17 significant digits: the reals read back exactly.
constexpr std::int32_t RealWidth = 23;

// The fixed seed gives the same values on every run. Integers and Reals draw from this one
// sequence in turn, so an extra draw in the first changes every value of the second.
std::uint32_t state = 12345;
std::uint32_t Next() {
    state = state * 1103515245u + 12345u;
    return state;
}

// Integers of every length and both signs.
std::vector<std::int32_t> Integers() {
    std::vector<std::int32_t> values(Count);
    for (std::int32_t& v : values) {
        // The low bits of this generator repeat after a few draws, so the low end of the word is
        // filled from the upper 24 bits of a draw.
        std::uint32_t bits = (Next() >> 8) | (Next() << 24);
        std::int32_t length = static_cast<std::int32_t>(Next() >> 16) % 32;
        // The shift is 0 to 31. Only a shift of 0 can leave the sign bit set, so the negative
        // values come from there; a shift of 31 leaves 0 or 1.
        v = static_cast<std::int32_t>(bits >> length);
    }
    return values;
}

// Reals with 17 significant digits, exponents from -30 to 30.
std::vector<double> Reals() {
    std::vector<double> values(Count);
    for (double& x : values) {
        // The mantissa runs from 0.1 to just under 1.1, so it is never zero.
        double mantissa = static_cast<double>(Next()) / 4294967296.0 + 0.1;
        int exponent = static_cast<int>(Next() >> 16) % 61 - 30;
        x = ((Next() & 0x100) != 0 ? -mantissa : mantissa) * std::pow(10.0, exponent);
    }
    return values;
}

struct Texts {
    std::vector<char> chars;
    // Slot i starts at i * 32: slot 7 begins at byte 224.
    char* At(int i) { return chars.data() + static_cast<std::size_t>(i) * 32; }
};

// The best of three runs: a run that the shared machine slowed down does not count.
template <typename Body>
double Best(Body body) {
    double best = Timed(body);
    for (int run = 1; run < 3; ++run) {
        double t = Timed(body);
        best = t < best ? t : best;
    }
    return best;
}

void Report(const char* what, double framework, double runtime) {
    std::printf("%-14s framework %.3f s  C runtime %.3f s  ratio %.2f\n", what, framework, runtime,
                framework / runtime);
}

} // namespace

int main() {
    NumberText::Init();
    TextNumber::Init();
    const std::vector<std::int32_t> integers = Integers();
    const std::vector<double> reals = Reals();
    Texts ours{std::vector<char>(static_cast<std::size_t>(Count) * 32)};
    Texts theirs{std::vector<char>(static_cast<std::size_t>(Count) * 32)};
    std::int64_t mismatches = 0;

    double writeInts = Best([&] {
        for (int i = 0; i < Count; ++i) {
            char* s = ours.At(i);
            // Best repeats this body over the same slots, so each is emptied before the append;
            // otherwise a later run would start from the text of the run before.
            s[0] = '\0';
            // Width 11 holds the longest value, -2147483648, and matches the %11d of the C side.
            NumberText::AppendInt(integers[i], CharArray(s, 31), 11);
        }
    });
    double writeIntsC = Best([&] {
        for (int i = 0; i < Count; ++i) {
            std::snprintf(theirs.At(i), 32, "%11d", integers[i]);
        }
    });
    double readInts = Best([&] {
        for (int i = 0; i < Count; ++i) {
            std::int32_t v = 0;
            TextNumber::StrToInt(ConstCharArray(ours.At(i), 31), v);
            // This runs in each of the three timed runs, so one value that reads back wrong counts
            // three times.
            mismatches += v != integers[i];
        }
    });
    double readIntsC = Best([&] {
        for (int i = 0; i < Count; ++i) {
            char* end = nullptr;
            long v = std::strtol(theirs.At(i), &end, 10);
            mismatches += v != integers[i];
        }
    });

    double writeReals = Best([&] {
        for (int i = 0; i < Count; ++i) {
            char* s = ours.At(i);
            s[0] = '\0';
            NumberText::AppendReal(reals[i], CharArray(s, 31), RealWidth);
        }
    });
    double writeRealsC = Best([&] {
        for (int i = 0; i < Count; ++i) {
            // A blank or minus, 17 digits with a point, and E+00 make 23 characters, the same as
            // RealWidth.
            std::snprintf(theirs.At(i), 32, "% .16E", reals[i]);
        }
    });
    double readReals = Best([&] {
        for (int i = 0; i < Count; ++i) {
            double x = 0.0;
            TextNumber::StrToReal(ConstCharArray(ours.At(i), 31), x);
            // Exact comparison is right here: 17 significant digits identify a double.
            mismatches += x != reals[i];
        }
    });
    double readRealsC = Best([&] {
        for (int i = 0; i < Count; ++i) {
            char* end = nullptr;
            double x = std::strtod(theirs.At(i), &end);
            mismatches += x != reals[i];
        }
    });

    // By now the reals have overwritten the integers, so slot 7 shows one real in both formats.
    std::printf("%s | %s\n", ours.At(7), theirs.At(7));
    Report("write ints", writeInts, writeIntsC);
    Report("read ints", readInts, readIntsC);
    Report("write reals", writeReals, writeRealsC);
    Report("read reals", readReals, readRealsC);
    // The overall ratio divides summed times, so the slower tests weigh more than in a mean of the
    // four ratios.
    double framework = writeInts + readInts + writeReals + readReals;
    double runtime = writeIntsC + readIntsC + writeRealsC + readRealsC;
    std::printf("values read back wrong: %lld\n", static_cast<long long>(mismatches));
    Report("all", framework, runtime);
    std::printf("ratio: %.2f\n", framework / runtime);
    // Only wrong values make the exit code 1; the timings never do.
    return mismatches == 0 ? 0 : 1;
}
