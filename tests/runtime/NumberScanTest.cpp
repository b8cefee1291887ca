/*
 * Checks the scanners under the number readers: the table of prefix letters with its adjustable
 * micro sign, and the binary, decimal and real scans. Binary and decimal scans run from tables of
 * cases, each naming a text and the outputs expected for it. The outputs are seeded with other
 * values first, so that a scan which leaves one unset shows. The micro sign is state shared
 * between tests and has to be put back.
 */
#include "runtime/NumberScan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class NumberScanTest : public testing::Test {
  protected:
    void SetUp() override { NumberScan::Init(); }
    // The micro character outlives the fixture object, so without this a test that changes it
    // would upset later ones that expect 0xB5.
    void TearDown() override { NumberScan::SetMicroChar('\xB5'); }
};

// Neighbouring entries differ by a factor of 1000 and the blank at 8 stands for 1, so entry i
// means 10 to the power 3 * (i - 8): 6 gives 1e-6, 16 gives 1e24.
TEST_F(NumberScanTest, PrefixTableRunsFromYoctoToYotta) {
    EXPECT_EQ(std::string(1, NumberScan::PrefixLetter(0)), "y");
    EXPECT_EQ(std::string(1, NumberScan::PrefixLetter(6)), "\xB5");
    EXPECT_EQ(std::string(1, NumberScan::PrefixLetter(7)), "m");
    EXPECT_EQ(std::string(1, NumberScan::PrefixLetter(8)), " ");
    EXPECT_EQ(std::string(1, NumberScan::PrefixLetter(9)), "k");
    EXPECT_EQ(std::string(1, NumberScan::PrefixLetter(16)), "Y");
}

TEST_F(NumberScanTest, MicroCharacterIsASettingAndUStaysMicro) {
    EXPECT_EQ(NumberScan::GetMicroChar(), '\xB5');
    NumberScan::SetMicroChar('\0');
    EXPECT_EQ(NumberScan::GetMicroChar(), '\xB5');
    NumberScan::SetMicroChar('u');
    EXPECT_EQ(NumberScan::GetMicroChar(), 'u');
    EXPECT_EQ(NumberScan::PrefixLetter(6), 'u');
    std::int32_t pos = 0;
    std::int32_t len = 0;
    double x = 0.0;
    EXPECT_TRUE(NumberScan::ScanReal("3u", pos, len, true, x));
    EXPECT_DOUBLE_EQ(x, 3.0e-6);
    // With '#' set, both '#' and 'u' must read as micro, so texts written with a plain 'u' stay
    // readable.
    NumberScan::SetMicroChar('#');
    pos = 0;
    EXPECT_TRUE(NumberScan::ScanReal("3u", pos, len, true, x));
    EXPECT_DOUBLE_EQ(x, 3.0e-6);
    pos = 0;
    EXPECT_TRUE(NumberScan::ScanReal("3#", pos, len, true, x));
    EXPECT_DOUBLE_EQ(x, 3.0e-6);
}

struct BinaryCase {
    const char* name;
    std::string text;
    std::int32_t from;
    std::uint16_t set;
    std::int32_t pos;
    bool result;
};

class NumberScanBinary : public testing::TestWithParam<BinaryCase> {
  protected:
    void SetUp() override { NumberScan::Init(); }
};

TEST_P(NumberScanBinary, TakesDigitsLastOneBitZero) {
    const BinaryCase& c = GetParam();
    std::uint16_t set = 0xAAAA;
    std::int32_t pos = c.from;
    // The second argument is the index of the NUL that c_str() keeps after the text.
    ConstCharArray s(c.text.c_str(), static_cast<std::int32_t>(c.text.size()));
    EXPECT_EQ(NumberScan::ScanBinary(s, set, pos), c.result);
    EXPECT_EQ(set, c.set);
    EXPECT_EQ(pos, c.pos);
}

// The first 16 digits make the set: of the 20 digits in BeyondSixteenPassedOver the last four only
// move `pos`, which leaves 0x8000. A digit other than 0 or 1 gives false but keeps what was read,
// so "102" gives binary 10, which is 2. No digits at all count as a valid empty set.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberScanBinary,
    testing::Values(BinaryCase{"Digits", "101", 0, 5, 3, true},
                    BinaryCase{"StopsAtOtherDigit", "102", 0, 2, 2, false},
                    BinaryCase{"EndsAtBlank", "  110 x", 0, 6, 5, true},
                    BinaryCase{"FromPosition", "xx 11", 2, 3, 5, true},
                    BinaryCase{"NoDigits", "", 0, 0, 0, true},
                    BinaryCase{"SixteenthIsBitZero", "1000000000000001", 0, 0x8001, 16, true},
                    BinaryCase{"BeyondSixteenPassedOver", "10000000000000001111", 0, 0x8000, 20,
                               true},
                    BinaryCase{"PositionPastText", "101", 7, 0, 7, true}),
    [](const testing::TestParamInfo<BinaryCase>& info) { return info.param.name; });

struct DecimalCase {
    const char* name;
    std::string text;
    std::uint32_t limit;
    bool allowSign;
    bool result;
    std::uint32_t value;
    bool positive;
    bool overflow;
    std::int32_t pos;
};

class NumberScanDecimal : public testing::TestWithParam<DecimalCase> {
  protected:
    void SetUp() override { NumberScan::Init(); }
};

TEST_P(NumberScanDecimal, ReadsUpToTheLimit) {
    const DecimalCase& c = GetParam();
    std::uint32_t value = 99;
    // Both flags start opposite to what a plain successful read gives.
    bool positive = false;
    bool overflow = true;
    std::int32_t pos = 0;
    ConstCharArray s(c.text.c_str(), static_cast<std::int32_t>(c.text.size()));
    EXPECT_EQ(NumberScan::ScanDecimal(s, value, positive, overflow, pos, c.limit, c.allowSign),
              c.result);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(positive, c.positive);
    EXPECT_EQ(overflow, c.overflow);
    EXPECT_EQ(pos, c.pos);
}

// `value` is the magnitude, with the sign in `positive`. On overflow it is limit / 10 and `pos`
// stays on the digit that did not fit: "400000" stops after 4000 at position 4 but gives 32767 /
// 10 = 3276. A minus that is not allowed is reported as overflow with value 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumberScanDecimal,
    testing::Values(
        DecimalCase{"Digits", " 123 ", 1000, true, true, 123, true, false, 4},
        DecimalCase{"MinusWithSign", "- 12", 1000, true, true, 12, false, false, 4},
        DecimalCase{"MinusWithoutSign", "-12", 1000, false, false, 0, false, true, 1},
        DecimalCase{"NoDigits", "+x", 1000, true, false, 0, true, false, 1},
        DecimalCase{"LimitItselfReads", "32767", 32767, true, true, 32767, true, false, 5},
        DecimalCase{"BeyondLimit", "32768", 32767, true, false, 3276, true, true, 4},
        DecimalCase{"LongBeyondLimit", "400000", 32767, true, false, 3276, true, true, 4},
        DecimalCase{"SmallLimit", "10", 9, true, false, 0, true, true, 1}),
    [](const testing::TestParamInfo<DecimalCase>& info) { return info.param.name; });

TEST_F(NumberScanTest, RealReportsLengthAndPositionAfterBlanks) {
    std::int32_t pos = 2;
    std::int32_t len = 0;
    double x = 0.0;
    EXPECT_TRUE(NumberScan::ScanReal("x 2.5k  y", pos, len, true, x));
    EXPECT_DOUBLE_EQ(x, 2500.0);
    EXPECT_EQ(pos, 8);
    // `len` is the length of the whole text, not of the number read.
    EXPECT_EQ(len, 9);
    pos = 0;
    EXPECT_FALSE(NumberScan::ScanReal("-", pos, len, true, x));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(len, 1);
}

// A position before or after the text fails without being moved to a valid one, so "12" is not
// read from -3 or -1.
TEST_F(NumberScanTest, PositionsOutsideTheTextReadAsItsEnd) {
    std::int32_t len = 0;
    double x = 1.0;
    std::int32_t pos = -3;
    EXPECT_FALSE(NumberScan::ScanReal("12", pos, len, true, x));
    EXPECT_EQ(pos, -3);
    pos = 50;
    EXPECT_FALSE(NumberScan::ScanReal("12", pos, len, true, x));
    EXPECT_EQ(pos, 50);
    std::uint32_t value = 7;
    bool positive = true;
    bool overflow = true;
    pos = -1;
    EXPECT_FALSE(NumberScan::ScanDecimal("12", value, positive, overflow, pos, 100, true));
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(pos, -1);
}

} // namespace
