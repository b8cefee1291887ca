/*
 * Checks bounded text copies, heap text copies, halting traps, integer arithmetic and conversions
 * between reals and text. Many cases wrap a buffer in CharArray or ConstCharArray, whose second
 * argument is the highest index and not the length, so 39 means 40 elements. Buffers and outputs
 * are first filled with marker values, so a test can tell what a call wrote from what it left
 * alone. The larger groups are tables run through one body, and the name in each row becomes part
 * of the test name.
 */
#include "host/RuntimeSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

// The text of an array: up to its first NUL, or all of it.
std::string TextOf(const char* a, std::size_t size) {
    // The bound is tested before a[n] is read, so an array without a NUL is read up to its last
    // element and no further. A result as long as size therefore means that no NUL was found,
    // which FormatsAndCuts relies on.
    std::size_t n = 0;
    while (n < size && a[n] != '\0') {
        ++n;
    }
    return std::string(a, n);
}

TEST(RuntimeSupportStrings, CToLengthPrefixedCountsToNulAtMost255) {
    // The count sits in bytes[0] and the text starts at bytes[1], so bytes[255] is the last
    // character. The 300 characters contain no NUL, so the copy has to stop by its own limit of
    // 255.
    LengthPrefixedString lps;
    char full[300];
    std::memset(full, 'x', sizeof full);
    Host::CToLengthPrefixed(lps, full);
    EXPECT_EQ(lps.bytes[0], 255);
    EXPECT_EQ(lps.bytes[255], 'x');

    Host::CToLengthPrefixed(lps, "Quit");
    EXPECT_EQ(lps.bytes[0], 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(lps.bytes + 1), 4), "Quit");

    Host::CToLengthPrefixed(lps, "");
    EXPECT_EQ(lps.bytes[0], 0);
}

TEST(RuntimeSupportStrings, LengthPrefixedToCStopsAtArray) {
    LengthPrefixedString lps;
    // All 255 character bytes are set to 'y' but the count says 200, so a copy that ignored the
    // count would give a longer text than expected.
    lps.bytes[0] = 200;
    std::memset(lps.bytes + 1, 'y', 255);

    char wide[256];
    std::memset(wide, '~', sizeof wide);
    Host::LengthPrefixedToC(lps, wide);
    EXPECT_EQ(TextOf(wide, sizeof wide), std::string(200, 'y'));
    EXPECT_EQ(wide[200], '\0');

    // 40 characters fill the array; the byte behind it stays untouched.
    char narrow[41];
    std::memset(narrow, '#', sizeof narrow);
    // The count of 200 is cut to the 40 elements given by the highest index 39. All of them go to
    // characters, so no NUL is written in this case.
    Host::LengthPrefixedToC(lps, CharArray(narrow, 39));
    EXPECT_EQ(std::string(narrow, 40), std::string(40, 'y'));
    EXPECT_EQ(narrow[40], '#');
}

TEST(RuntimeSupportStrings, StrLengthIsBoundedByArray) {
    EXPECT_EQ(Host::StrLength("abc"), 3);
    const char noNul[] = {'a', 'b', 'c', 'd'};
    // There is no NUL to find, so the length of 4 comes from the highest index 3.
    EXPECT_EQ(Host::StrLength(ConstCharArray(noNul, 3)), 4);
}

TEST(RuntimeSupportStrings, NewTextCopyAllocatesFromProcessHeap) {
    char* text = nullptr;
    // Three characters and the NUL make the block of 4 bytes that HeapSize reports. The caller
    // owns the block and frees it with HeapFree on the process heap.
    Host::NewTextCopy(text, "hello", 3);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "hel");
    EXPECT_EQ(HeapSize(GetProcessHeap(), 0, text), 4u);
    EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, text));

    // A count of zero still yields a block, holding just the NUL, so an empty text differs from
    // the null pointer that a refused count gives.
    Host::NewTextCopy(text, "", 0);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, text));
}

TEST(RuntimeSupportStrings, NewTextCopyRefusesNegativeCount) {
    // A negative count would put the NUL in front of a zero-byte block.
    char* text = reinterpret_cast<char*>(1);
    // The pointer starts out as 1, so finding null afterwards shows that the call stored it and
    // did not simply leave the argument as it was.
    Host::NewTextCopy(text, "abc", -1);
    EXPECT_EQ(text, nullptr);
}

// One trap and the message it must show. The name is used as a test name suffix, so it has to be
// unique and made of letters, digits or underscores.
struct TrapCase {
    const char* name;
    void (*trap)();
    const char* message;
};

class RuntimeSupportTraps : public testing::TestWithParam<TrapCase> {};

TEST_P(RuntimeSupportTraps, ShowMessageThenHalt) {
    const TrapCase& c = GetParam();
    // The answerer has to exist before the trap runs, because a modal message holds up the calling
    // thread until it is answered.
    TestSupport::ModalAnswerer answer("OK");
    EXPECT_TRUE(TestSupport::RunUntilHalt(c.trap));
    EXPECT_TRUE(answer.Answered());
    EXPECT_EQ(answer.Text(), c.message);
    EXPECT_EQ(answer.Caption(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeSupportTraps,
    testing::Values(TrapCase{"CaseError", Host::CaseErrorTrap, "Case error."},
                    TrapCase{"FunctionReturn", Host::FunctionReturnTrap, "Function return error."},
                    TrapCase{"Halt", Host::HaltTrap, "HALT called."},
                    TrapCase{"Break", Host::BreakTrap, "BREAK called."}),
    [](const testing::TestParamInfo<TrapCase>& info) { return info.param.name; });

struct IntModCase {
    std::int32_t a;
    std::int32_t b;
    std::int32_t expected;
};

TEST(RuntimeSupportIntegers, IntMod) {
    // INT32_MIN MOD -1 is 0 without the division trap; a MOD 0 is taken as a.
    const IntModCase cases[] = {
        {7, 3, 1},  {-7, 3, 2},        {-6, 3, 0},         {7, -3, 1}, {0, 5, 0},
        {-1, 5, 4}, {INT32_MIN, 3, 1}, {INT32_MIN, -1, 0}, {5, 0, 5},
    };
    // The expected results lie from 0 to |b| - 1 when b is not 0, unlike the % operator, which
    // takes the sign of a. For example -7 % 3 is -1 but -7 MOD 3 is 2, and a negative divisor
    // still gives 7 MOD -3 = 1.
    for (const IntModCase& c : cases) {
        EXPECT_EQ(Host::IntMod(c.a, c.b), c.expected) << c.a << " MOD " << c.b;
    }
}

// A positive n shifts left and a negative n shifts right, with zeros moving in at the top.
struct ShiftCase {
    std::uint32_t value;
    std::int32_t n;
    std::uint32_t expected;
};

TEST(RuntimeSupportIntegers, Shift32) {
    // Counts of 32 and more wrap around: 33 acts as 1, 32 leaves the value alone and -33 acts as
    // -1. INT32_MIN is a multiple of 32, so it changes nothing, but it has no positive counterpart
    // in 32 bits and so cannot simply be negated. The row with -8 shows that a right shift does
    // not copy the sign bit.
    const ShiftCase cases[] = {
        {1, 31, 2147483648u},
        {static_cast<std::uint32_t>(-8), -1, 2147483644u},
        {5, 32, 5},
        {5, 0, 5},
        {0x80000000u, -31, 1},
        {1, 33, 2},
        {0x80000000u, -33, 0x40000000u},
        {0xFFFFFFFFu, INT32_MIN, 0xFFFFFFFFu},
    };
    for (const ShiftCase& c : cases) {
        EXPECT_EQ(Host::Shift32(c.value, c.n), c.expected) << c.value << " SHIFT " << c.n;
    }
}

TEST(RuntimeSupportIntegers, Shift16KeepsBitsAbove15) {
    // The 16-bit value is widened before the shift, so 0x8001 shifted by 1 keeps its top bit as
    // 0x10002. Here a count of 16 really moves the bits and does not wrap to 0.
    const ShiftCase cases[] = {
        {0x8001, 1, 0x10002u},
        {0xFFFF, 16, 0xFFFF0000u},
        {0x8000, -15, 1},
        {0xFFFF, -4, 0x0FFF},
    };
    for (const ShiftCase& c : cases) {
        EXPECT_EQ(Host::Shift16(static_cast<std::uint16_t>(c.value), c.n), c.expected)
            << c.value << " SHIFT " << c.n;
    }
}

struct ToRealCase {
    const char* name;
    // A std::string can carry a NUL inside the text, which the EndsAtNul row needs; a plain char
    // pointer would lose the characters behind it.
    std::string text;
    std::int32_t high; // -1: the text's length, its NUL included
    double value;
    std::int32_t status;
};

class RuntimeSupportStringToReal : public testing::TestWithParam<ToRealCase> {};

TEST_P(RuntimeSupportStringToReal, ReadsValueAndStatus) {
    const ToRealCase& c = GetParam();
    std::int32_t high = c.high < 0 ? static_cast<std::int32_t>(c.text.size()) : c.high;
    // Neither start value is an expected result, so a call that left value or status unset would
    // fail the comparison.
    double value = -12345.0;
    std::int32_t status = -1;
    Host::StringToReal(ConstCharArray(c.text.c_str(), high), value, status);
    EXPECT_EQ(status, c.status);
    // The value is compared for status 0 and 2; the 0.0 in rows with status 1 or 3 is a filler
    // that is not checked.
    if (c.status == 0 || c.status == 2) {
        EXPECT_EQ(value, c.value);
    }
}

// Status 0 means the text was read to its end, 1 that the number is out of range either way, 2
// that characters were left over or no number was found, and 3 that there was no text. A trailing
// blank counts as left over. EndsAtArray has highest index 1, so just "12" of "1234" is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeSupportStringToReal,
    testing::Values(ToRealCase{"Exponent", "1.5e3", -1, 1500.0, 0},
                    ToRealCase{"LeadingBlanksAndSign", "  -2.25", -1, -2.25, 0},
                    ToRealCase{"TrailingLetters", "12abc", -1, 12.0, 2},
                    ToRealCase{"TrailingBlank", "2.5 ", -1, 2.5, 2},
                    ToRealCase{"NotANumber", "abc", -1, 0.0, 2},
                    ToRealCase{"Overflow", "1e400", -1, 0.0, 1},
                    ToRealCase{"NegativeOverflow", "-1e400", -1, 0.0, 1},
                    ToRealCase{"Underflow", "1e-400", -1, 0.0, 1},
                    ToRealCase{"Empty", "", -1, 0.0, 3},
                    ToRealCase{"EndsAtArray", "1234", 1, 12.0, 0},
                    ToRealCase{"EndsAtNul", std::string("7\0xyz", 5), -1, 7.0, 0}),
    [](const testing::TestParamInfo<ToRealCase>& info) { return info.param.name; });

TEST(RuntimeSupportStringToReal, NilTextIsStatus3) {
    double value = 0.0;
    std::int32_t status = -1;
    // The highest index of 10 claims room for text, so status 3 has to come from the null pointer
    // and not from an empty array.
    Host::StringToReal(ConstCharArray(nullptr, 10), value, status);
    EXPECT_EQ(status, 3);
}

enum class RealFormat { Exp, Fix, Eng };

// One value, the format and digit count to write it with, and the array's highest index. The
// terminated field tells whether a NUL is expected within the array.
struct RealTextCase {
    const char* name;
    RealFormat format;
    double value;
    std::int32_t digits;
    std::int32_t high;
    std::string text;
    bool terminated;
};

class RuntimeSupportRealText : public testing::TestWithParam<RealTextCase> {};

TEST_P(RuntimeSupportRealText, FormatsAndCuts) {
    const RealTextCase& c = GetParam();
    char block[100];
    std::memset(block, '#', sizeof block);
    CharArray text(block, c.high);
    switch (c.format) {
    case RealFormat::Exp:
        Host::RealToExpText(c.value, c.digits, text);
        break;
    case RealFormat::Fix:
        Host::RealToFixText(c.value, c.digits, text);
        break;
    case RealFormat::Eng:
        Host::RealToEngText(c.value, c.digits, text);
        break;
    }
    // The text is looked for in high + 1 elements, so a length of at most high means that a NUL
    // was found. With high 4, " 1.23" fills all 5 elements and is not terminated. The '#' at high
    // + 1 shows that nothing was written behind the array.
    std::string got = TextOf(block, static_cast<std::size_t>(c.high) + 1);
    EXPECT_EQ(got, c.text);
    EXPECT_EQ(got.size() <= static_cast<std::size_t>(c.high), c.terminated);
    EXPECT_EQ(block[c.high + 1], '#');
}

// 1e22 is exact: " 1", 22 zeros, the point and 20 decimals, 45 characters in all.
const std::string Fix1e22 = " 1" + std::string(22, '0') + "." + std::string(15, '0');

// The digit count means significant digits for Exp but decimals for Fix and Eng. Text is cut at 40
// characters even in a larger array: Fix1e22 has 2 + 22 + 1 + 15 = 40, so its NUL fits with high
// 59 but not with 39. Eng picks an exponent divisible by 3, so 0.5 becomes 500.00E-3. A nonzero
// value with one integer digit gets two blanks in front, while zero gets none.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeSupportRealText,
    testing::Values(
        RealTextCase{"ExpTwoDigitExponent", RealFormat::Exp, 1234.0, 4, 39, " 1.234E+03", true},
        RealTextCase{"ExpNegative", RealFormat::Exp, -0.00012345, 3, 39, "-1.23E-04", true},
        RealTextCase{"ExpThreeDigitExponent", RealFormat::Exp, 1e100, 2, 39, " 1.0E+100", true},
        RealTextCase{"ExpOneDigit", RealFormat::Exp, 5.0, 1, 39, " 5E+00", true},
        RealTextCase{"ExpCutToArray", RealFormat::Exp, 1234.0, 4, 4, " 1.23", false},
        RealTextCase{"ExpCutTo40", RealFormat::Exp, 1.0, 50, 59, " 1." + std::string(37, '0'),
                     true},
        RealTextCase{"FixBlankSign", RealFormat::Fix, 3.14159, 2, 39, " 3.14", true},
        RealTextCase{"FixNegative", RealFormat::Fix, -2.76, 1, 39, "-2.8", true},
        RealTextCase{"FixCutTo40", RealFormat::Fix, 1e22, 20, 59, Fix1e22, true},
        RealTextCase{"FixCutTo40FillsArray", RealFormat::Fix, 1e22, 20, 39, Fix1e22, false},
        RealTextCase{"EngMultipleOf3", RealFormat::Eng, 1234.0, 3, 39, "  1.234E3", true},
        RealTextCase{"EngTwoIntegerDigits", RealFormat::Eng, 12340.0, 2, 39, "12.34E3", true},
        RealTextCase{"EngThreeIntegerDigits", RealFormat::Eng, 123456.0, 1, 39, "123.5E3", true},
        RealTextCase{"EngHalf", RealFormat::Eng, 0.5, 2, 39, "500.00E-3", true},
        RealTextCase{"EngNegativeSmall", RealFormat::Eng, -0.05, 1, 39, "-50.0E-3", true},
        RealTextCase{"EngNegativeMultipleOf3", RealFormat::Eng, -1234.0, 2, 39, "  -1.23E3", true},
        RealTextCase{"EngMilli", RealFormat::Eng, 0.001234, 3, 39, "  1.234E-3", true},
        RealTextCase{"EngUnits", RealFormat::Eng, 7.5, 1, 39, "  7.5E0", true},
        RealTextCase{"EngZero", RealFormat::Eng, 0.0, 2, 39, "0.00E0", true},
        RealTextCase{"EngSubnormal", RealFormat::Eng, 4.9406564584124654e-324, 1, 39, "  4.9E-324",
                     true},
        RealTextCase{"EngHuge", RealFormat::Eng, 1.5e308, 1, 39, "150.0E306", true},
        RealTextCase{"EngCutToArray", RealFormat::Eng, 0.5, 2, 3, "500.", false}),
    [](const testing::TestParamInfo<RealTextCase>& info) { return info.param.name; });

TEST(RuntimeSupportRealText, EngTextOfInfinityHasNoExponent) {
    char text[40];
    Host::RealToEngText(INFINITY, 2, text);
    // Infinity has no decimal exponent to round to a multiple of 3, so the text must carry the
    // "inf" without any E part.
    EXPECT_EQ(std::strchr(text, 'E'), nullptr);
    EXPECT_NE(std::strstr(text, "inf"), nullptr);
}

} // namespace
