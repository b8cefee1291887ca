// The real conversions of the runtime support against the C runtime's printf and strtod, which
// they replace: the same texts for every form and precision, the same values and statuses.
#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/RuntimeSupport.h"

namespace {

// --- The C runtime's conversions, as the runtime support made them before. ---

// What snprintf writes, however long.
template <typename... Args>
std::string Printed(const char* format, Args... args) {
    // The first call writes nothing and returns the length needed. The second writes into a string
    // one longer, for the terminating null, which the resize then cuts off.
    int n = std::snprintf(nullptr, 0, format, args...);
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// Exponents with a sign and at least two digits.
std::string TrimmedExponent(std::string text) {
    // Takes leading zeros off the exponent until two digits are left: "1.5E+005" becomes
    // "1.5E+05", while "1E+100" stays. This makes the reference independent of how many digits the
    // C runtime pads to.
    std::size_t e = text.find('E');
    // Infinities and not-a-numbers are printed without an 'E' and pass through unchanged.
    if (e == std::string::npos) {
        return text;
    }
    std::size_t digits = e + 1;
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) {
        ++digits;
    }
    while (text.size() - digits > 2 && text[digits] == '0') {
        text.erase(digits, 1);
    }
    return text;
}

// A written text has at most 40 characters and must also fit the array, whose last index is high.
// With high 79 the limit is 40, with high 9 it is 10.
std::string Cut(const std::string& text, std::int32_t high) {
    std::size_t n = text.size() < 40 ? text.size() : 40;
    if (n > static_cast<std::size_t>(high) + 1) {
        n = static_cast<std::size_t>(high) + 1;
    }
    return text.substr(0, n);
}

// Here digits counts the one before the point too, so 6 digits ask printf for precision 5. A count
// of 0 or less makes the precision negative, which printf treats as not given and replaces by 6.
// The blank flag puts a space where a minus would stand.
std::string ExpReference(double value, std::int32_t digits, std::int32_t high) {
    return Cut(TrimmedExponent(Printed("% .*E", digits - 1, value)), high);
}

std::string FixReference(double value, std::int32_t decimals, std::int32_t high) {
    return Cut(Printed("% .*f", decimals, value), high);
}

// Builds the text by hand, as printf has no form whose exponent is a multiple of 3: exponent
// first, then the scaled number, then both joined.
std::string EngReference(double value, std::int32_t decimals, std::int32_t high) {
    // Zero has no logarithm, so it gets the exponent 0 directly. The width of decimals + 2 is that
    // of "0." and the decimals. Negative zero compares equal and comes here too, keeping its
    // minus.
    if (value == 0.0) {
        return Cut(Printed("%*.*fE0", decimals + 2, decimals, value), high);
    }
    // Must come before the logarithm, whose result for these could not be turned into an integer
    // exponent.
    if (!std::isfinite(value)) {
        return Cut(Printed("%.*f", decimals, value), high);
    }
    auto e = static_cast<std::int32_t>(std::floor(std::log10(std::fabs(value))));
    // The largest multiple of 3 not above e. Integer division drops towards zero, so negative
    // exponents need the + 2: e = 4 gives 3, e = -3 gives -3, and e = -4 gives -((4 + 2) / 3) * 3
    // = -6.
    std::int32_t q = (e >= 0 ? e / 3 : -((-e + 2) / 3)) * 3;
    // Used just for the width. For 1234.5 with 2 decimals, e and q are both 3, so r is 3 and the
    // width 6: the text is "  1.23E3". For 12340 r is 1, the width 4, and "12.34" gets no padding.
    std::int32_t r = e - q == 0 ? 3 : e - q;
    // For the smallest values 10 to the power -q would itself overflow: q = -324 needs 10 to the
    // 324. The scaling is then done in two steps, 1e300 first and the remaining 1e24 after it.
    double m = q >= 0     ? value / std::pow(10.0, q)
               : q < -300 ? value * 1e300 * std::pow(10.0, -q - 300)
                          : value * std::pow(10.0, -q);
    std::string text = Printed("%*.*f", r + decimals + 1 + (value < 0.0 ? 1 : 0), decimals, m);
    // The exponent has no plus sign and no padding, as in E3 or E-6.
    return Cut(text + "E" + std::to_string(q), high);
}

// What a reader made of a text. Status 0 is a good number, 1 out of range, 2 a text not used up to
// its end, 3 an empty text.
struct Read {
    double value;
    std::int32_t status;
};

Read StrtodReference(const std::string& text) {
    // strtod would read an empty text as 0 and stop at its end, which looks like success, so this
    // case is taken out first.
    if (text.empty()) {
        return {0.0, 3};
    }
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an error left from an earlier
    // call would count against this text.
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    // Text left over is tested before the range. "12abc" stops at the 'a' and "2.5 " at the blank,
    // so both give 2; "1e400" is used up but overflows and gives 1.
    std::int32_t status = *end != '\0' ? 2 : errno == ERANGE ? 1 : 0;
    return {value, status};
}

// --- The runtime support's conversions. ---

enum class Form { Exp, Fix, Eng };

// Runs one conversion into a block filled with '#', so that a write past the last element shows.
// The block has 81 characters, so high may be 79 at most for the guard behind it to exist.
std::string Written(Form form, double value, std::int32_t precision, std::int32_t high) {
    char block[81];
    std::memset(block, '#', sizeof block);
    CharArray text(block, high);
    switch (form) {
    case Form::Exp:
        Host::RealToExpText(value, precision, text);
        break;
    case Form::Fix:
        Host::RealToFixText(value, precision, text);
        break;
    case Form::Eng:
        Host::RealToEngText(value, precision, text);
        break;
    }
    EXPECT_EQ(block[high + 1], '#');
    // A text that fills the array has no terminating null, so the search is bounded to high + 1
    // characters, and all of them are the text if none is found.
    const void* nul = std::memchr(block, '\0', static_cast<std::size_t>(high) + 1);
    return std::string(
        block, nul == nullptr ? static_cast<std::size_t>(high) + 1
                              : static_cast<std::size_t>(static_cast<const char*>(nul) - block));
}

std::string Reference(Form form, double value, std::int32_t precision, std::int32_t high) {
    switch (form) {
    case Form::Exp:
        return ExpReference(value, precision, high);
    case Form::Fix:
        return FixReference(value, precision, high);
    case Form::Eng:
        break;
    }
    return EngReference(value, precision, high);
}

Read ReadBack(const std::string& text) {
    // Start values that are unlikely as a result and impossible as a status, so that an output
    // left unset shows up as a difference.
    Read read{-12345.0, -1};
    Host::StringToReal(ConstCharArray(text.c_str(), static_cast<std::int32_t>(text.size())),
                       read.value, read.status);
    // For an empty text the value is not compared: it is set to the 0 that the reference gives,
    // leaving the status to decide.
    if (read.status == 3) {
        read.value = 0.0;
    }
    return read;
}

// Equal values: the same bits, or both not-a-numbers of the same sign.
bool Same(double a, double b) {
    // The sign is the one thing compared between two not-a-numbers; their other bits may differ.
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    }
    // Comparing bits tells -0.0 from 0.0, which == would take as equal.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

const char* FormName(Form form) {
    return form == Form::Exp ? "Exp" : form == Form::Fix ? "Fix" : "Eng";
}

// Counts and shows the first few differences.
class Differences {
  public:
    void Write(Form form, double value, std::int32_t precision, std::int32_t high) {
        std::string ours = Written(form, value, precision, high);
        std::string theirs = Reference(form, value, precision, high);
        // The count rises for every difference, but just the first ten are reported, so one broken
        // conversion does not flood the output while the final count still fails.
        if (ours != theirs && ++count_ <= 10) {
            ADD_FAILURE() << FormName(form) << " of " << Bits(value) << " precision " << precision
                          << " HIGH " << high << ": [" << ours << "] C runtime [" << theirs << "]";
        }
    }
    // Inside the class the plain name means this method, so the result type has to be written as
    // ::Read. Both the status and the bits of the value must agree.
    void Read(const std::string& text) {
        ::Read ours = ReadBack(text);
        ::Read theirs = StrtodReference(text);
        if ((ours.status != theirs.status || !Same(ours.value, theirs.value)) && ++count_ <= 10) {
            ADD_FAILURE() << "[" << text << "]: " << Bits(ours.value) << " status " << ours.status
                          << ", C runtime " << Bits(theirs.value) << " status " << theirs.status;
        }
    }
    int Count() const { return count_; }

  private:
    // 17 digits are enough to tell two doubles apart, and the bit pattern shows what they do not,
    // such as the contents of a not-a-number.
    static std::string Bits(double value) {
        char text[64];
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        std::snprintf(text, sizeof text, "%.17g (%016llx)", value,
                      static_cast<unsigned long long>(bits));
        return text;
    }
    int count_ = 0;
};

// Reaches values by their place in the number line: 1 is the smallest subnormal, 2 the next one,
// and 0x000fffffffffffff the largest subnormal.
double FromBits(std::uint64_t bits) {
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::vector<double> HardValues() {
    std::vector<double> values = {
        0.0,
        -0.0,
        0.1,
        0.2,
        0.3,
        1.0 / 3.0,
        2.0 / 3.0,
        0.5,
        1.5,
        2.5,
        0.125,
        0.375,
        0.05,
        0.15,
        0.25,
        0.35,
        0.45,
        9.5,
        99.5,
        999999.5,
        9.9999995,
        0.95,
        0.995,
        1e-5,
        0.000123,
        1.0,
        -1.0,
        7.0,
        10.0,
        1e15 + 0.3,
        123456789012345678.0,
        9007199254740992.0,
        9007199254740994.0,
        9.2233720368547758e18,
        1.8446744073709552e19,
        1e21,
        1e22,
        1e23,
        9.999999999999999e22,
        1e100,
        1e-100,
        1e300,
        -1e300,
        1.5e308,
        DBL_MAX,
        -DBL_MAX,
        DBL_MIN,
        -DBL_MIN,
        DBL_MIN - FromBits(1),
        FromBits(1),
        -FromBits(1),
        FromBits(2),
        FromBits(0x000fffffffffffff),
        1e-310,
        1e-320,
        4.9406564584124654e-324,
        DBL_EPSILON,
        1.0 + DBL_EPSILON,
        1.0 - DBL_EPSILON / 2,
        0.001,
        0.001234,
        1234.5,
        12340.0,
        123456.0,
        0.1234,
        999.9999,
        999.99999999,
        0.00099999,
        HUGE_VAL,
        -HUGE_VAL,
        std::nan(""),
        -std::nan(""),
    };
    // Exact binary fractions and powers: their decimal expansions end in 5, so rounding them at
    // some precision meets an exact half.
    for (int k = 1; k <= 70; k += 3) {
        // With k = 1 this is 0.5, an exact half when no decimals are asked for, and its rounding
        // shows how ties are treated.
        values.push_back(std::ldexp(1.0, -k));
        values.push_back(-std::ldexp(3.0, -k));
        // From 2 to the 51 up to 2 to the 120: whole numbers whose digits must be written out
        // exactly in the fixed form.
        values.push_back(std::ldexp(1.0, k + 50));
        // Passes from normal into subnormal values, which begin below 2 to the -1022, and ends at
        // 2 to the -1070.
        values.push_back(std::ldexp(1.0, -1000 - k));
    }
    // Powers of ten at every exponent boundary and on each side of it.
    for (int e = -310; e <= 308; e += 7) {
        double p = std::pow(10.0, e);
        values.push_back(p);
        // Just below a power of ten the digits are a run of nines, so rounding carries through all
        // of them and adds one to the exponent.
        values.push_back(std::nextafter(p, 0.0));
        values.push_back(std::nextafter(p, HUGE_VAL));
    }
    return values;
}

TEST(RealConversion, HardValuesAreWrittenAsTheCRuntimeWritesThem) {
    // Besides ordinary counts the lists hold negative and zero ones, where printf falls back to
    // its default or its least, and 1200, far longer than any text that is kept.
    const std::int32_t expDigits[] = {-1, 0,  1,  2,  3,  5,  6,  7,  10,  15,
                                      16, 17, 18, 20, 25, 33, 40, 50, 1200};
    const std::int32_t decimals[] = {-1, 0,  1,  2,  3,  4,  6,   8,   10,
                                     15, 17, 20, 25, 38, 40, 100, 400, 1200};
    const std::int32_t engDecimals[] = {-5, -1, 0, 1, 2, 3, 6, 9, 12, 20, 36, 1200};
    Differences differences;
    for (double value : HardValues()) {
        // High 79 leaves the 40 character limit to do the cutting; high 9 makes the array's end do
        // it after 10 characters, often inside the digits or the exponent.
        for (std::int32_t high : {79, 9}) {
            for (std::int32_t d : expDigits) {
                differences.Write(Form::Exp, value, d, high);
            }
            for (std::int32_t d : decimals) {
                differences.Write(Form::Fix, value, d, high);
            }
            for (std::int32_t d : engDecimals) {
                differences.Write(Form::Eng, value, d, high);
            }
        }
    }
    EXPECT_EQ(differences.Count(), 0);
}

TEST(RealConversion, HardTextsAreReadAsTheCRuntimeReadsThem) {
    std::vector<std::string> texts = {
        "1.5e3",
        "  -2.25",
        " \t\n\v\f\r12",
        "+5",
        "-0",
        "- 5",
        "+ 5",
        "+-5",
        "-+5",
        "-",
        "+",
        "-abc",
        ".",
        ".5",
        "-.5",
        "5.",
        "1e",
        "1e+",
        "1e-",
        "1e+0x",
        "E5",
        ".e5",
        "1.e5",
        "0e999999",
        "0.0e-400",
        "000000000000000000000000000000001",
        "1e-400",
        "-1e-400",
        "1e400",
        "-1e400",
        "1e99999999999999999999",
        "1e-99999999999999999999",
        "1e0000000000000000000001",
        "-0e-99999999999999999999",
        "2.2250738585072011e-308",
        "2.2250738585072012e-308",
        "2.2250738585072014e-308",
        "2.225073858507201136e-308",
        "2.22507385850720138e-308",
        "4.9e-324",
        "3e-324",
        "2e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "1e-310",
        "-1e-310",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "-1.7976931348623159e308",
        "179769313486231580793728971405301e276",
        "9007199254740993",
        "9007199254740993.0000000000000001",
        "9007199254740995",
        "0.1",
        "0.30000000000000004",
        "123456789012345678901234567890",
        "1,5",
        "12abc",
        "2.5 ",
        "abc",
        "inf",
        "-INFINITY",
        "Infinity",
        "infinit",
        "infinityx",
        "-in",
        "nan",
        "-nan",
        "NaN",
        "nanq",
        "nan()",
        "nan(",
        "nan(abc_1)",
        "0x1p3",
        "0x",
        "-0x",
        "0x.",
        "0xg",
        "0x.8",
        "0x1p",
        "0x1P+",
        "0x1p-",
        "0x1g",
        "0x1.",
        "0x1.p1",
        "0x-1",
        "0xinf",
        "-0x1.8p1",
        "0X1P-1022",
        "0x1.fffffffffffffp1023",
        "0x1.fffffffffffff7p1023",
        "0x1p1024",
        "-0x1p1024",
        "0x1.fffffffffffff8p1023",
        "0x1p-1075",
        "0x1p-1076",
        "0x1p99999999999999",
        "1e5x",
        "1e5 ",
        "7.",
        "0",
        "00",
        "-00.000",
        "0.000000000000000000000000000000000000000001e42",
    };
    // Lengths that strain a reader's own limits. A 1 with 400 zeros overflows without any
    // exponent, and 700 nines with e-1000 are about 1e-300, an ordinary value that comes out right
    // only if digits and exponent are weighed together.
    texts.push_back("1" + std::string(400, '0'));
    texts.push_back("0." + std::string(400, '0') + "1");
    texts.push_back("0." + std::string(300, '0') + "22250738585072014");
    texts.push_back(std::string(700, '9') + "e-1000");
    texts.push_back("1." + std::string(30, '0') + "1e22");
    texts.push_back("9007199254740992." + std::string(60, '0') + "1");
    // Exact halves between neighbouring doubles, written out in full.
    for (long double half :
         {std::ldexp(1.0L, -1075), std::ldexp(5.0L, -1075),
          std::ldexp(1.0L, -1023) - std::ldexp(1.0L, -1075), 1.0L + std::ldexp(1.0L, -53),
          1.0L - std::ldexp(1.0L, -54), std::ldexp(1.0L, 1024) - std::ldexp(1.0L, 970),
          std::ldexp(1.0L, 1024) - std::ldexp(1.0L, 969)}) {
        char text[1200];
        // 801 significant digits hold these values exactly; the longest, near 2 to the -1075, need
        // a little over 750. They depend on a long double wider than a double, since a double
        // could not hold a half between two of its neighbours.
        std::snprintf(text, sizeof text, "%.800Le", half);
        texts.push_back(text);
    }
    Differences differences;
    for (const std::string& text : texts) {
        differences.Read(text);
    }
    EXPECT_EQ(differences.Count(), 0);
}

// 1.5 times the smallest subnormal, written out in full, lies halfway between it and twice it and
// rounds to the even one (the C runtime's reading gives the smallest normal real).
TEST(RealConversion, ExactHalfBetweenSubnormalsRoundsToEven) {
    char text[1200];
    // 3 times 2 to the -1075 is 1.5 times 2 to the -1074, between FromBits(1) and FromBits(2). The
    // second has an even last bit and wins the tie.
    std::snprintf(text, sizeof text, "%.800Le", std::ldexp(3.0L, -1075));
    Read read = ReadBack(text);
    EXPECT_TRUE(Same(read.value, FromBits(2)));
    // The result is subnormal, so it counts as out of range although a value is given.
    EXPECT_EQ(read.status, 1);
}

// Results below the smallest normal real are out of range whether or not the text gives them
// exactly (the C runtime's reading says so for some exact texts and not for others).
TEST(RealConversion, SubnormalResultsAreOutOfRange) {
    // 761 significant digits, more than the 751 that 2 to the -1074 has, so the text gives the
    // value exactly and no rounding is involved.
    const std::string exact = Printed("%.*e", 760, FromBits(1));
    for (const std::string& text : {exact, std::string("0x1p-1074"), std::string("0x1.8p-1073")}) {
        Read read = ReadBack(text);
        EXPECT_EQ(read.status, 1) << text;
        // Out of range does not mean lost: the subnormal value itself must be returned, not 0.
        EXPECT_GT(read.value, 0.0) << text;
        EXPECT_LT(read.value, DBL_MIN) << text;
    }
}

// A xorshift generator with a fixed seed, so every run tests the same values and a failure can be
// repeated. The state must not be 0, from which it would not move.
struct Random {
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    std::uint64_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    // Gives 0 to n - 1. n must be above 0, as it is the divisor.
    std::int32_t Below(std::int32_t n) {
        return static_cast<std::int32_t>(Next() % static_cast<std::uint64_t>(n));
    }
};

// A decimal numeral: sign, up to 25 digits (now and then up to 120) with leading zeros and a
// point somewhere, an exponent from -340 to 340.
std::string RandomNumeral(Random& random) {
    std::string text;
    // Draws 0 and 3 both mean no sign, so half of the numerals have none.
    std::int32_t sign = random.Below(4);
    if (sign == 1) {
        text += '-';
    } else if (sign == 2) {
        text += '+';
    }
    std::int32_t zeros = random.Below(4) == 0 ? random.Below(4) : 0;
    text.append(static_cast<std::size_t>(zeros), '0');
    std::int32_t digits = 1 + (random.Below(16) == 0 ? random.Below(120) : random.Below(25));
    // The point goes before digit number point, so 0 gives a text like ".123". Both -1 and a value
    // equal to digits are not met in the loop and leave the text without a point.
    std::int32_t point = random.Below(3) == 0 ? -1 : random.Below(digits + 1);
    for (std::int32_t i = 0; i < digits; ++i) {
        if (i == point) {
            text += '.';
        }
        text += static_cast<char>('0' + random.Below(10));
    }
    if (random.Below(4) != 0) {
        text += random.Below(2) == 0 ? 'E' : 'e';
        // 681 possible draws, shifted to -340 to 340. That goes past the range of a double at both
        // ends, so overflow and underflow are drawn too.
        std::int32_t exponent = random.Below(681) - 340;
        // A minus comes from std::to_string; a plus is optional and has to be added here.
        if (exponent >= 0 && random.Below(2) == 0) {
            text += '+';
        }
        text += std::to_string(exponent);
    }
    return text;
}

// Half random bit patterns (every class of double), half the values of random numerals; each
// is written in one of the forms at a random precision, and its 17-digit text read back.
TEST(RealConversion, RandomValuesAndTextsMatchTheCRuntime) {
    constexpr int Count = 1000000;
    Random random;
    Differences differences;
    // Stops after ten differences, the number that gets reported, instead of running through the
    // rest of the million.
    for (int i = 0; i < Count && differences.Count() < 10; ++i) {
        double value = 0.0;
        if (i % 2 == 0) {
            value = FromBits(random.Next());
            char text[40];
            // The precision runs from 0 to 17, so the text has 1 to 18 significant digits. A short
            // one does not give the original value back; what is compared is how the two readers
            // take the same text.
            std::snprintf(text, sizeof text, "%.*E", random.Below(18), value);
            differences.Read(text);
        } else {
            std::string text = RandomNumeral(random);
            differences.Read(text);
            // The value to be written comes from the C runtime's reading, so a mistake in the
            // reader under test does not carry over into the writing test.
            value = StrtodReference(text).value;
        }
        // One time in eight the array is short, with 1 to 40 elements, to test cutting at
        // arbitrary places, down to a single character.
        std::int32_t high = random.Below(8) == 0 ? random.Below(40) : 79;
        switch (random.Below(3)) {
        case 0:
            differences.Write(Form::Exp, value, random.Below(20), high);
            break;
        case 1:
            differences.Write(Form::Fix, value, random.Below(20), high);
            break;
        default:
            differences.Write(Form::Eng, value, random.Below(14), high);
            break;
        }
    }
    EXPECT_EQ(differences.Count(), 0);
}

} // namespace
