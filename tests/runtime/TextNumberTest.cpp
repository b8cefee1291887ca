/*
 * Feeds short texts to the number readers and checks both the value stored and the result
 * returned. A result of -1 reports success, while any other result is the zero-based position at
 * which reading stopped. Tables of cases drive the integer, hexadecimal, octal and real readers
 * through parameterized fixtures, and two plain tests cover binary digits and arrays without a
 * terminating NUL. Init runs before the readers are called in each test. The readers differ on
 * blanks, empty text and overflow, so an expectation from one table cannot be carried over to
 * another.
 */
#include "runtime/TextNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/NumberScan.h"

namespace {

// The second argument is the highest index, not a length: the last test in this file passes 2 and
// gets three digits read. Here size() is the index of the terminating NUL, so "12" passes 2 and an
// empty string passes 0.
ConstCharArray Text(const std::string& s) {
    return ConstCharArray(s.c_str(), static_cast<std::int32_t>(s.size()));
}

struct IntCase {
    // Becomes the last part of the test's name, so it must be unique within its table and hold
    // only letters and digits.
    const char* name;
    std::string text;
    // Expected after failure too, since a reader stores something even when it stops early.
    std::int32_t value;
    std::int32_t result;
};

class TextNumberStrToInt : public testing::TestWithParam<IntCase> {
  protected:
    void SetUp() override { TextNumber::Init(); }
};

TEST_P(TextNumberStrToInt, ReadsSignedDecimal) {
    const IntCase& c = GetParam();
    // No case expects 99, so a reader that left the variable untouched would fail.
    std::int32_t value = 99;
    EXPECT_EQ(TextNumber::StrToInt(Text(c.text), value), c.result);
    EXPECT_EQ(value, c.value);
}

// On overflow the value is clamped and the result is the position of the digit that did not fit.
// Nine nines still fit, so "99999999999" stops at position 9, whereas 1234567890 fits and
// "12345678901" stops at 10. A sign moves the position up by one. "-2147483648" is reported as
// overflow although the clamped value equals the number. That value is written as a difference
// because 2147483648 does not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextNumberStrToInt,
    testing::Values(IntCase{"Negative", "-17", -17, -1},
                    IntCase{"SignAndBlanks", "  +  42", 42, -1},
                    IntCase{"TrailingTextIgnored", "12ab", 12, -1}, IntCase{"Empty", "", 0, 0},
                    IntCase{"NoDigits", "abc", 0, 0}, IntCase{"BlanksThenLetter", "  x", 0, 2},
                    IntCase{"SignOnly", "-", 0, 1},
                    IntCase{"OverflowAtTenthDigit", "99999999999", 2147483647, 9},
                    IntCase{"OverflowAtEleventhDigit", "12345678901", 2147483647, 10},
                    IntCase{"NegativeOverflow", "-99999999999", -2147483647 - 1, 10},
                    // The top of the range reads exactly.
                    IntCase{"NearLargest", "2147483645", 2147483645, -1},
                    IntCase{"Largest", "2147483647", 2147483647, -1},
                    IntCase{"JustBelowTopTen", "2147483639", 2147483639, -1},
                    IntCase{"LargestPlusOne", "2147483648", 2147483647, 9},
                    IntCase{"NegativeNearLargest", "-2147483647", -2147483647, -1},
                    IntCase{"SmallestOverflows", "-2147483648", -2147483647 - 1, 10}),
    [](const testing::TestParamInfo<IntCase>& info) { return info.param.name; });

struct CardCase {
    const char* name;
    std::string text;
    std::uint32_t value;
    std::int32_t result;
};

class TextNumberStrToCard : public testing::TestWithParam<CardCase> {
  protected:
    void SetUp() override { TextNumber::Init(); }
};

TEST_P(TextNumberStrToCard, ReadsUnsignedDecimal) {
    const CardCase& c = GetParam();
    std::uint32_t value = 99;
    EXPECT_EQ(TextNumber::StrToCard(Text(c.text), value), c.result);
    EXPECT_EQ(value, c.value);
}

// Overflow does not clamp here as it does for signed numbers: both cases that are too large leave
// 429496729, the first nine digits. A minus is passed over but ends the reading, so "-5" gives 0
// and position 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextNumberStrToCard,
    testing::Values(CardCase{"Plain", "123", 123, -1}, CardCase{"Plus", "+7", 7, -1},
                    CardCase{"MinusStopsAfterIt", "-5", 0, 1}, CardCase{"Empty", "", 0, 0},
                    CardCase{"Largest", "4294967295", 4294967295u, -1},
                    CardCase{"NearLargest", "4294967290", 4294967290u, -1},
                    CardCase{"LargestPlusOne", "4294967296", 429496729u, 9},
                    CardCase{"ElevenDigits", "42949672950", 429496729u, 10}),
    [](const testing::TestParamInfo<CardCase>& info) { return info.param.name; });

struct DigitsCase {
    const char* name;
    // Chooses the reader: StrToHex when true, StrToOct when false.
    bool hex;
    std::string text;
    std::uint32_t value;
    std::int32_t result;
};

class TextNumberHexOct : public testing::TestWithParam<DigitsCase> {
  protected:
    void SetUp() override { TextNumber::Init(); }
};

TEST_P(TextNumberHexOct, ReadDigitsToTheEnd) {
    const DigitsCase& c = GetParam();
    std::uint32_t value = 99;
    std::int32_t result = c.hex ? TextNumber::StrToHex(Text(c.text), value)
                                : TextNumber::StrToOct(Text(c.text), value);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(value, c.value);
}

// Empty or blank text counts as success with value 0, unlike in the decimal readers. " 1aF" is
// 1*256 + 10*16 + 15 = 431, and octal 777 is 7*64 + 7*8 + 7 = 511. Overflow clamps to the largest
// value: octal 37777777777 is exactly that, and 40000000000 is one more, so its eleventh digit
// stops at position 10. Leading zeros do not count towards overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextNumberHexOct,
    testing::Values(DigitsCase{"HexEmpty", true, "", 0, -1},
                    DigitsCase{"HexAllBlank", true, "   ", 0, -1},
                    DigitsCase{"HexMixedCase", true, " 1aF", 431, -1},
                    DigitsCase{"HexStopsAtOther", true, "1G", 1, 1},
                    DigitsCase{"HexTrailingBlankStops", true, "12 ", 0x12, 2},
                    DigitsCase{"HexLargest", true, "FFFFFFFF", 0xFFFFFFFFu, -1},
                    DigitsCase{"HexLeadingZeros", true, "000000001", 1, -1},
                    DigitsCase{"HexNinthDigitOverflows", true, "123456789", 0xFFFFFFFFu, 8},
                    DigitsCase{"Oct", false, "777", 511, -1},
                    DigitsCase{"OctEightIsNoDigit", false, "8", 0, 0},
                    DigitsCase{"OctLargest", false, "37777777777", 0xFFFFFFFFu, -1},
                    DigitsCase{"OctOverflow", false, "40000000000", 0xFFFFFFFFu, 10}),
    [](const testing::TestParamInfo<DigitsCase>& info) { return info.param.name; });

// The digits read before a stop are kept: "102" leaves binary 10, which is 2, and reports position
// 2. Blanks after the digits are accepted, where the hexadecimal reader stops at them.
TEST(TextNumberStrToBin, ResultByWhereDigitsEnd) {
    TextNumber::Init();
    std::uint16_t set = 0;
    EXPECT_EQ(TextNumber::StrToBin("101", set), -1);
    EXPECT_EQ(set, 5);
    EXPECT_EQ(TextNumber::StrToBin("102", set), 2);
    EXPECT_EQ(set, 2);
    EXPECT_EQ(TextNumber::StrToBin(" 11 ", set), -1);
    EXPECT_EQ(set, 3);
    EXPECT_EQ(TextNumber::StrToBin("", set), -1);
    EXPECT_EQ(set, 0);
}

struct RealCase {
    const char* name;
    // Chooses StrToReal, which applies a unit prefix such as k, or StrToRealPlain, which stops at
    // it.
    bool prefix;
    std::string text;
    double value;
    std::int32_t result;
};

class TextNumberStrToReal : public testing::TestWithParam<RealCase> {
  protected:
    void SetUp() override { TextNumber::Init(); }
};

TEST_P(TextNumberStrToReal, ReadsWholeText) {
    const RealCase& c = GetParam();
    double x = 99.0;
    std::int32_t result = c.prefix ? TextNumber::StrToReal(Text(c.text), x)
                                   : TextNumber::StrToRealPlain(Text(c.text), x);
    EXPECT_EQ(result, c.result);
    // Compares within a few units in the last place, since scaling by a prefix or power of ten may
    // round.
    EXPECT_DOUBLE_EQ(x, c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextNumberStrToReal,
    testing::Values(RealCase{"Kilo", true, "1.5k", 1500.0, -1},
                    RealCase{"KiloAfterBlank", true, "1.5 k", 1500.0, -1},
                    RealCase{"CommaAndMilli", true, "2,5m", 0.0025, -1},
                    RealCase{"UIsMicro", true, "3u", 0.000003, -1},
                    RealCase{"MicroSign", true, "3\xB5", 0.000003, -1},
                    RealCase{"Yotta", true, "1.5 Y", 1.5e24, -1},
                    RealCase{"ExaNeedsBlank", true, "1.5 E", 1.5e18, -1},
                    RealCase{"SecondBlankIsUnit", true, "  -  12.5  ", -12.5, -1},
                    RealCase{"UnknownLetterStops", true, "12x", 12.0, 2},
                    RealCase{"PlainIgnoresPrefix", false, "1.5k", 1.5, 3},
                    RealCase{"Plain", false, "-1.25e-3", -0.00125, -1},
                    RealCase{"BareExponent", true, "E5", 100000.0, -1},
                    // A fraction before the exponent keeps its value.
                    RealCase{"FractionThenExponent", true, ".5E3", 500.0, -1},
                    RealCase{"PointOnly", true, ".", 0.0, 1},
                    RealCase{"LeadingZeros", true, "007", 7.0, -1},
                    RealCase{"Empty", true, "", 0.0, 0}, RealCase{"Letters", true, "abc", 0.0, 0},
                    RealCase{"ExponentWithoutDigits", true, "5E", 0.0, 2},
                    RealCase{"OutOfRange", true, "1e400", 0.0, 5},
                    // Numerals longer than 79 characters are read whole.
                    RealCase{"LongFraction", false, "0." + std::string(90, '0') + "1", 1.0e-91, -1},
                    RealCase{"LongWholePart", false, "1" + std::string(100, '0'), 1.0e100, -1},
                    RealCase{"LongThenExponent", false, "1." + std::string(90, '0') + "E5", 1.0e5,
                             -1}),
    [](const testing::TestParamInfo<RealCase>& info) { return info.param.name; });

TEST(TextNumberStrToReal, StopsAtArrayEndWithoutNul) {
    TextNumber::Init();
    // Deliberately without a NUL: reading past the given last index would take in a further digit
    // and change the value.
    const char digits[4] = {'1', '2', '3', '4'};
    double x = 0.0;
    // Last index 2 covers '1', '2' and '3'; one character too many would give 1234.
    EXPECT_EQ(TextNumber::StrToReal(ConstCharArray(digits, 2), x), -1);
    EXPECT_DOUBLE_EQ(x, 123.0);
    std::uint32_t value = 0;
    EXPECT_EQ(TextNumber::StrToHex(ConstCharArray(digits, 1), value), -1);
    EXPECT_EQ(value, 0x12u);
}

} // namespace
