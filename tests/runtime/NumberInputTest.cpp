/*
 * Checks that NumberInput's readers take a number from a text at `pos` and move `pos` on, so that
 * calls can be chained over one text. The tests look at the returned flag, the value and mostly
 * `pos` together, since a failed read still sets the value and can move `pos`. NumberInput::Init
 * runs before each test.
 */
#include "runtime/NumberInput.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class NumberInputTest : public testing::Test {
  protected:
    void SetUp() override { NumberInput::Init(); }
};

TEST_F(NumberInputTest, LongIntReadsOnFromPosition) {
    const char text[] = "12 -7 x";
    std::int32_t pos = 0;
    std::int32_t value = 0;
    EXPECT_TRUE(NumberInput::StrToLongInt(text, pos, value));
    EXPECT_EQ(value, 12);
    EXPECT_EQ(pos, 2);
    EXPECT_TRUE(NumberInput::StrToLongInt(text, pos, value));
    EXPECT_EQ(value, -7);
    EXPECT_EQ(pos, 5);
    // The blank at 5 is skipped before the read fails at 'x', so `pos` ends at 6.
    EXPECT_FALSE(NumberInput::StrToLongInt(text, pos, value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(pos, 6);
}

TEST_F(NumberInputTest, LongIntOverflowGivesTheBoundAndFalse) {
    std::int32_t pos = 0;
    std::int32_t value = 0;
    // Nine digits give 300000000; a tenth would pass the bound, so `pos` stays on it, at 9.
    EXPECT_FALSE(NumberInput::StrToLongInt("3000000000", pos, value));
    EXPECT_EQ(value, 2147483647);
    EXPECT_EQ(pos, 9);
    pos = 0;
    EXPECT_FALSE(NumberInput::StrToLongInt("-3000000000", pos, value));
    EXPECT_EQ(value, -2147483647 - 1);
    pos = 0;
    EXPECT_TRUE(NumberInput::StrToLongInt("-2147483640", pos, value));
    EXPECT_EQ(value, -2147483640);
}

TEST_F(NumberInputTest, LongCardHasNoSign) {
    std::int32_t pos = 0;
    std::uint32_t value = 9;
    EXPECT_TRUE(NumberInput::StrToLongCard(" 4294967295", pos, value));
    EXPECT_EQ(value, 4294967295u);
    EXPECT_EQ(pos, 11);
    pos = 0;
    EXPECT_FALSE(NumberInput::StrToLongCard("-5", pos, value));
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(pos, 1);
    pos = 0;
    EXPECT_FALSE(NumberInput::StrToLongCard("5000000000", pos, value));
    // An overflow gives 4294967295 / 10, not the 500000000 read so far.
    EXPECT_EQ(value, 429496729u);
}

TEST_F(NumberInputTest, BinSetFromPosition) {
    std::int32_t pos = 3;
    std::uint16_t set = 0;
    EXPECT_TRUE(NumberInput::StrToBinSet("ab 1010 11", pos, set));
    EXPECT_EQ(set, 10);
    EXPECT_EQ(pos, 7);
    EXPECT_TRUE(NumberInput::StrToBinSet("ab 1010 11", pos, set));
    EXPECT_EQ(set, 3);
}

TEST_F(NumberInputTest, RealsWithAndWithoutPrefix) {
    std::int32_t pos = 0;
    double x = 0.0;
    EXPECT_TRUE(NumberInput::StrToReal("1.5k", pos, x));
    EXPECT_DOUBLE_EQ(x, 1.5);
    EXPECT_EQ(pos, 3);
    pos = 0;
    // The 'k' multiplies by 1000, and the two blanks after it are passed too, from 4 to 6.
    EXPECT_TRUE(NumberInput::StrToRealPrefix("1.5k  rest", pos, x));
    EXPECT_DOUBLE_EQ(x, 1500.0);
    EXPECT_EQ(pos, 6);
    pos = 0;
    EXPECT_FALSE(NumberInput::StrToReal("x1", pos, x));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(pos, 0);
}

} // namespace
