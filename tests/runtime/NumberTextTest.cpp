/*
 * Checks the text that NumberText's writers append to a character array, for integers in several
 * bases and for reals in exponent, fixed and engineering form. Each table case builds a
 * GuardedArray from its `before` text, passes the View to one writer, then compares the text and
 * looks at the NUL and the guard bytes. `high` is the last index, so the array has one slot more.
 * The single tests at the end of each group cover what Text() alone cannot show or what needs the
 * shared micro sign changed.
 */
#include "runtime/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "runtime/NumberScan.h"
#include "tests/runtime/GuardedArray.h"

namespace {

enum class Form { Int, Card, Hex, Oct, Bin };

// `value` is 64 bits wide so that one field holds both -2147483648 and 4294967295. `terminated` is
// false where the text takes up all `high` + 1 slots and leaves no place for a NUL.
struct IntegerCase {
    const char* name;
    Form form;
    std::int64_t value;
    std::int32_t width;
    std::int32_t bits; // AppendBin only
    std::int32_t high;
    std::string before;
    std::string after;
    bool terminated;
};

// The view is passed by value but refers to the caller's GuardedArray, so the appended text shows
// there. The casts bring `value` back to each writer's own type.
void AppendInteger(const IntegerCase& c, CharArray s) {
    switch (c.form) {
    case Form::Int:
        NumberText::AppendInt(static_cast<std::int32_t>(c.value), s, c.width);
        break;
    case Form::Card:
        NumberText::AppendCard(static_cast<std::uint32_t>(c.value), s, c.width);
        break;
    case Form::Hex:
        NumberText::AppendHex(static_cast<std::uint32_t>(c.value), s, c.width);
        break;
    case Form::Oct:
        NumberText::AppendOct(static_cast<std::uint32_t>(c.value), s, c.width);
        break;
    case Form::Bin:
        NumberText::AppendBin(static_cast<std::uint16_t>(c.value), s, c.width, c.bits);
        break;
    }
}

class NumberTextIntegers : public testing::TestWithParam<IntegerCase> {
  protected:
    void SetUp() override { NumberText::Init(); }
};

TEST_P(NumberTextIntegers, FillTheirField) {
    const IntegerCase& c = GetParam();
    GuardedArray g(c.high, c.before);
    AppendInteger(c, g.View());
    EXPECT_EQ(g.Text(), c.after);
    EXPECT_EQ(g.Terminated(), c.terminated);
    EXPECT_TRUE(g.GuardsIntact());
}

// Width 0 asks for the shortest text, except that Hex and Oct then append nothing. A number too
// long for its field gives stars, after a blank from width 3 on. Digits may fill the array to HIGH
// without a NUL, but stars stop one slot earlier: width 3 with HIGH 2 gives " *". A field that
// would end past HIGH leaves the text alone for Int, while Bin writes a cut star field. Bin writes
// `bits` digits with leading zeros when a width is given, and a bit count of 17 counts as 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberTextIntegers,
    testing::Values(
        IntegerCase{"NegativeRightAligned", Form::Int, -42, 5, 0, 20, "", "  -42", true},
        IntegerCase{"TooNarrow", Form::Int, 1234, 3, 0, 20, "", " **", true},
        IntegerCase{"TooNarrowBelowThree", Form::Int, 1234, 2, 0, 20, "", "**", true},
        IntegerCase{"MinimalWidth", Form::Int, 7, 0, 0, 20, "", "7", true},
        IntegerCase{"AfterText", Form::Int, 7, 3, 0, 20, "x=", "x=  7", true},
        IntegerCase{"Smallest", Form::Int, -2147483648LL, 0, 0, 20, "", "-2147483648", true},
        IntegerCase{"SmallestInField", Form::Int, -2147483648LL, 12, 0, 20, "", " -2147483648",
                    true},
        IntegerCase{"NoPlaceForMinus", Form::Int, -5, 1, 0, 20, "", "*", true},
        IntegerCase{"MinusFitsExactly", Form::Int, -5, 2, 0, 20, "", "-5", true},
        IntegerCase{"ZeroIsOneDigit", Form::Int, 0, 1, 0, 20, "", "0", true},
        IntegerCase{"MinimalIntoTooSmallArray", Form::Int, 12345, 0, 0, 3, "", " **", true},
        IntegerCase{"MinimalStarsAfterText", Form::Int, 12345, 0, 0, 5, "abc", "abc *", true},
        IntegerCase{"MinimalNegativeFillsArray", Form::Int, -123, 0, 0, 3, "", "-123", false},
        IntegerCase{"FieldEndsAtHigh", Form::Int, 42, 6, 0, 5, "", "    42", false},
        IntegerCase{"FieldEndsPastHigh", Form::Int, 42, 6, 0, 4, "", "", true},
        IntegerCase{"StarsStopBeforeHigh", Form::Int, 1234, 3, 0, 2, "", " *", true},
        IntegerCase{"FullStringUnchanged", Form::Int, 1, 0, 0, 3, "TEXT", "TEXT", false},
        IntegerCase{"LargestCard", Form::Card, 4294967295LL, 0, 0, 20, "", "4294967295", true},
        IntegerCase{"CardInField", Form::Card, 0, 3, 0, 20, "", "  0", true},
        IntegerCase{"Hex", Form::Hex, 255, 4, 0, 20, "", "  FF", true},
        IntegerCase{"HexMinimalAppendsNothing", Form::Hex, 255, 0, 0, 20, "ab", "ab", true},
        IntegerCase{"HexAllDigits", Form::Hex, 0xDEADBEEFLL, 8, 0, 20, "", "DEADBEEF", true},
        IntegerCase{"HexTooNarrow", Form::Hex, 0x100, 2, 0, 20, "", "**", true},
        IntegerCase{"Oct", Form::Oct, 8, 3, 0, 20, "", " 10", true},
        IntegerCase{"OctLargest", Form::Oct, 4294967295LL, 11, 0, 20, "", "37777777777", true},
        IntegerCase{"OctMinimalAppendsNothing", Form::Oct, 8, 0, 0, 20, "", "", true},
        IntegerCase{"BinMinimal", Form::Bin, 5, 0, 8, 20, "", "101", true},
        IntegerCase{"BinEmptySet", Form::Bin, 0, 0, 8, 20, "", "0", true},
        IntegerCase{"BinInField", Form::Bin, 5, 10, 8, 20, "", "  00000101", true},
        IntegerCase{"BinNarrowerThanBits", Form::Bin, 5, 4, 8, 20, "", " ***", true},
        IntegerCase{"BinOnlyLowestBits", Form::Bin, 0x1FF, 0, 4, 20, "", "1111", true},
        IntegerCase{"BinOtherBitCountIs16", Form::Bin, 0x8001, 16, 17, 20, "", "1000000000000001",
                    true},
        IntegerCase{"BinEndsAtHigh", Form::Bin, 5, 8, 8, 7, "", "00000101", false},
        IntegerCase{"BinPastHighIsCutStarField", Form::Bin, 5, 8, 8, 5, "", " ****", true}),
    [](const testing::TestParamInfo<IntegerCase>& info) { return info.param.name; });

// Four characters and a field of 7 would end at slot 10, past HIGH 9. Raw() also compares the '~'
// slots after the NUL, where a partly written field would show though Text() stayed the same.
TEST(NumberTextIntegers, FieldPastHighLeavesEverySlotAlone) {
    GuardedArray g(9, "abcd");
    std::string before = g.Raw();
    NumberText::AppendInt(42, g.View(), 7);
    EXPECT_EQ(g.Raw(), before);
}

enum class RealForm { Exp, Fixed, Eng };

// There is no `terminated` field as in IntegerCase: each of these cases must leave a NUL.
struct RealCase {
    const char* name;
    RealForm form;
    double value;
    std::int32_t width;
    std::int32_t decimals; // AppendFixed only
    std::int32_t high;
    std::string before;
    std::string after;
};

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class NumberTextReals : public testing::TestWithParam<RealCase> {
  protected:
    void SetUp() override { NumberText::Init(); }
};

TEST_P(NumberTextReals, GiveTheirText) {
    const RealCase& c = GetParam();
    GuardedArray g(c.high, c.before);
    switch (c.form) {
    case RealForm::Exp:
        NumberText::AppendReal(c.value, g.View(), c.width);
        break;
    case RealForm::Fixed:
        NumberText::AppendFixed(c.value, g.View(), c.width, c.decimals);
        break;
    case RealForm::Eng:
        NumberText::AppendEng(c.value, g.View(), c.width);
        break;
    }
    EXPECT_EQ(g.Text(), c.after);
    EXPECT_TRUE(g.Terminated());
    EXPECT_TRUE(g.GuardsIntact());
}

// Seven places go to the sign, first digit, point and four exponent characters, so width 12 leaves
// 5 decimals. Width 7 leaves none and drops the point, and a smaller width gives three stars. A
// three-digit exponent makes the text one longer than the field. HIGH limits the width, but the
// text before it does not: "abc" and a field of 10 with HIGH 10 lose the "+03", as slot 10 is kept
// for the NUL. Infinity loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Exponent, NumberTextReals,
    testing::Values(
        RealCase{"Width12", RealForm::Exp, 1234.5, 12, 0, 40, "", " 1.23450E+03"},
        RealCase{"Negative", RealForm::Exp, -1234.5, 12, 0, 40, "", "-1.23450E+03"},
        RealCase{"NegativeExponent", RealForm::Exp, 0.00001, 10, 0, 40, "", " 1.000E-05"},
        RealCase{"Width7HasNoPoint", RealForm::Exp, 1.0, 7, 0, 40, "", "  1E+00"},
        RealCase{"Width6IsStars", RealForm::Exp, 1.0, 6, 0, 40, "", "***"},
        RealCase{"ThreeDigitExponentLongerThanField", RealForm::Exp, 1.0e150, 12, 0, 40, "",
                 " 1.00000E+150"},
        RealCase{"WidthLimitedByHigh", RealForm::Exp, 1234.56, 12, 0, 8, "", " 1.2E+03"},
        RealCase{"FieldAfterText", RealForm::Exp, 1234.5, 12, 0, 40, "x=", "x= 1.23450E+03"},
        RealCase{"CutAtArrayEnd", RealForm::Exp, 1234.56, 10, 0, 10, "abc", "abc 1.235E"},
        RealCase{"WideFieldKeepsExponent", RealForm::Exp, 1.5, 60, 0, 80, "",
                 std::string(21, ' ') + " 1.5" + std::string(31, '0') + "E+00"},
        RealCase{"Infinity", RealForm::Exp, Inf, 10, 0, 40, "", "       INF"},
        RealCase{"NegativeInfinity", RealForm::Exp, -Inf, 10, 0, 40, "", "       INF"},
        RealCase{"NotANumber", RealForm::Exp, NaN, 10, 0, 40, "", "       NAN"}),
    [](const testing::TestParamInfo<RealCase>& info) { return info.param.name; });

// A number too long for its field falls back to exponent form, in the given width but at most 12.
// The length of the text counts as well: 1.0e16 with 20 decimals has 17 + 1 + 20 = 38 characters
// and is written, but with 21 decimals it falls back, though a field of 60 has room. Negative
// decimals, or a field too narrow for the decimals, give three stars.
INSTANTIATE_TEST_SUITE_P(
    Fixed, NumberTextReals,
    testing::Values(
        RealCase{"TwoDecimals", RealForm::Fixed, 3.14159, 8, 2, 40, "", "    3.14"},
        RealCase{"Negative", RealForm::Fixed, -2.5, 6, 1, 40, "", "  -2.5"},
        RealCase{"NoDecimals", RealForm::Fixed, 2.0, 3, 0, 40, "", "  2"},
        RealCase{"NarrowerThanDecimalsIsStars", RealForm::Fixed, 3.14159, 3, 2, 40, "", "***"},
        RealCase{"NegativeDecimalsIsStars", RealForm::Fixed, 3.0, 8, -1, 40, "", "***"},
        RealCase{"TooLongFallsBackToExponent", RealForm::Fixed, 1.0e20, 10, 2, 40, "",
                 " 1.000E+20"},
        RealCase{"FallbackAtMostWidth12", RealForm::Fixed, 1.0e20, 30, 10, 40, "", " 1.00000E+20"},
        RealCase{"LongTextWithinWideField", RealForm::Fixed, 1.0e16, 60, 20, 80, "",
                 std::string(21, ' ') + " 10000000000000000." + std::string(20, '0')},
        RealCase{"AtHostLimitFallsBack", RealForm::Fixed, 1.0e16, 60, 21, 80, "", " 1.00000E+16"},
        RealCase{"CutByHostLimitFallsBack", RealForm::Fixed, 1.0e16, 60, 22, 80, "",
                 " 1.00000E+16"},
        RealCase{"Infinity", RealForm::Fixed, Inf, 6, 2, 40, "", "   INF"},
        RealCase{"NotANumber", RealForm::Fixed, NaN, 6, 2, 40, "", "   NAN"}),
    [](const testing::TestParamInfo<RealCase>& info) { return info.param.name; });

// The prefix letter takes the place of the four exponent characters, and the point moves right by
// 0 to 2 places to reach a multiple of three: 12345.6 is 1.234560E+04, so one place gives
// 12.34560k. 1.0e26 still fits the table as 100.0000Y. Beyond the table the exponent stays and the
// text is 13 long in a field of 10.
INSTANTIATE_TEST_SUITE_P(
    Engineering, NumberTextReals,
    testing::Values(
        RealCase{"Kilo", RealForm::Eng, 1234.5, 10, 0, 40, "", " 1.234500k"},
        RealCase{"Milli", RealForm::Eng, 0.1234, 10, 0, 40, "", " 123.4000m"},
        RealCase{"PointOnePlace", RealForm::Eng, 12345.6, 10, 0, 40, "", " 12.34560k"},
        RealCase{"NegativeMilli", RealForm::Eng, -0.05, 10, 0, 40, "", "-50.00000m"},
        RealCase{"ZeroHasBlankPrefix", RealForm::Eng, 0.0, 10, 0, 40, "", " 0.000000 "},
        RealCase{"Micro", RealForm::Eng, 1.0e-6, 10, 0, 40, "", " 1.000000\xB5"},
        RealCase{"Yotta", RealForm::Eng, 1.0e24, 10, 0, 40, "", " 1.000000Y"},
        RealCase{"LargestWithPrefix", RealForm::Eng, 1.0e26, 10, 0, 40, "", " 100.0000Y"},
        RealCase{"Yocto", RealForm::Eng, 1.0e-24, 10, 0, 40, "", " 1.000000y"},
        RealCase{"BeyondTableKeepsExponent", RealForm::Eng, 1.0e30, 10, 0, 40, "", " 1.000000E+30"},
        RealCase{"BelowTableKeepsExponent", RealForm::Eng, 1.0e-25, 10, 0, 40, "", " 1.000000E-25"},
        RealCase{"Width6", RealForm::Eng, 1234.5, 6, 0, 40, "", " 1.23k"},
        RealCase{"Width5IsStars", RealForm::Eng, 1234.5, 5, 0, 40, "", "***"},
        RealCase{"Infinity", RealForm::Eng, -Inf, 10, 0, 40, "", "       INF"}),
    [](const testing::TestParamInfo<RealCase>& info) { return info.param.name; });

// The four letters fill HIGH 3 without a NUL, so no writer has a slot to append to.
TEST(NumberTextReals, FullStringGetsNothing) {
    NumberText::Init();
    GuardedArray g(3, "TEXT");
    NumberText::AppendReal(1.0, g.View(), 12);
    NumberText::AppendFixed(1.0, g.View(), 8, 2);
    NumberText::AppendEng(1.0, g.View(), 10);
    EXPECT_EQ(g.Raw(), "TEXT");
    EXPECT_TRUE(g.GuardsIntact());
}

// The micro sign is the prefix table's setting: a new one shows in the text at once.
TEST(NumberTextReals, EngineeringUsesTheMicroCharacterSet) {
    NumberText::Init();
    NumberScan::SetMicroChar('u');
    GuardedArray g(20, "");
    NumberText::AppendEng(2.5e-6, g.View(), 10);
    // Put back here because a plain TEST has no fixture to do it, and the Micro case expects 0xB5.
    // The text is already written, so the check below still sees 'u'.
    NumberScan::SetMicroChar('\xB5');
    EXPECT_EQ(g.Text(), " 2.500000u");
}

} // namespace
