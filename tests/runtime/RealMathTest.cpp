/*
 * Runs numeric functions on known arguments and compares the results with values worked out
 * beforehand. A table row carries a pointer to a function of two doubles, so small adapters bring
 * the integer and one-argument functions into that shape and one test body serves the whole table.
 * Overflow, the error function and the constants have tests of their own, as they need relative,
 * exact or NaN checks.
 */
#include "runtime/RealMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

struct BinaryCase {
    const char* name;
    double (*function)(double, double);
    double x;
    double y;
    double expected;
};

// The cast drops a fraction and is undefined outside the int32 range, so rows must give n as a
// whole number within it.
double IntPowerOf(double x, double n) {
    return RealMath::IntPower(x, static_cast<std::int32_t>(n));
}
double FactorialOf(double n, double) {
    return RealMath::Factorial(static_cast<std::int32_t>(n));
}
double BinomialOf(double n, double k) {
    return RealMath::Binomial(static_cast<std::int32_t>(n), static_cast<std::int32_t>(k));
}
double SignOf(double x, double) {
    return RealMath::Sign(x);
}

class RealMathValues : public testing::TestWithParam<BinaryCase> {};

TEST_P(RealMathValues, Give) {
    const BinaryCase& c = GetParam();
    // Passes within four units in the last place, which leaves room for the rounding of 1.0 / 3.0
    // in the cube root of 8.
    EXPECT_DOUBLE_EQ(c.function(c.x, c.y), c.expected);
}

// Edge rows pin down results that differ from plain mathematics: 0 to the power -2 gives 0, and k
// outside 0 to n gives 1. In the last row n - k would be 4294967294, too large for an int32.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealMathValues,
    testing::Values(
        BinaryCase{"PowerOfNegativeIsZero", RealMath::Power, -8.0, 1.0 / 3.0, 0.0},
        BinaryCase{"PowerZeroZero", RealMath::Power, 0.0, 0.0, 1.0},
        BinaryCase{"PowerNegativeToZero", RealMath::Power, -2.0, 0.0, 1.0},
        BinaryCase{"PowerOfZero", RealMath::Power, 0.0, 2.0, 0.0},
        BinaryCase{"Power", RealMath::Power, 8.0, 1.0 / 3.0, 2.0},
        BinaryCase{"IntPowerOddNegative", IntPowerOf, -2.0, 3, -8.0},
        BinaryCase{"IntPowerEvenNegative", IntPowerOf, -2.0, 2, 4.0},
        BinaryCase{"IntPowerNegativeExponent", IntPowerOf, -2.0, -1, -0.5},
        BinaryCase{"IntPowerZeroExponent", IntPowerOf, 0.0, 0, 1.0},
        BinaryCase{"IntPowerOfZero", IntPowerOf, 0.0, -2, 0.0},
        BinaryCase{"IntPower", IntPowerOf, 1.5, 2, 2.25},
        BinaryCase{"SignPositive", SignOf, 0.001, 0, 1.0},
        BinaryCase{"SignNegative", SignOf, -3.0, 0, -1.0},
        BinaryCase{"SignZero", SignOf, 0.0, 0, 0.0},
        BinaryCase{"FactorialZero", FactorialOf, 0, 0, 1.0},
        BinaryCase{"FactorialNegative", FactorialOf, -3, 0, 1.0},
        BinaryCase{"Factorial", FactorialOf, 5, 0, 120.0},
        BinaryCase{"Binomial", BinomialOf, 5, 2, 10.0},
        BinaryCase{"BinomialLargerK", BinomialOf, 10, 7, 120.0},
        BinaryCase{"BinomialKEqualsN", BinomialOf, 5, 5, 1.0},
        BinaryCase{"BinomialKZero", BinomialOf, 5, 0, 1.0},
        BinaryCase{"BinomialKAboveN", BinomialOf, 3, 5, 1.0},
        BinaryCase{"BinomialNegativeK", BinomialOf, 3, -2, 1.0},
        BinaryCase{"BinomialWide", BinomialOf, 2147483647.0, 2147483646.0, 2147483647.0},
        BinaryCase{"BinomialExtremeArguments", BinomialOf, 2147483647.0, -2147483647.0, 1.0}),
    [](const testing::TestParamInfo<BinaryCase>& info) { return info.param.name; });

TEST(RealMathOverflow, LargeArgumentsEndInInfinity) {
    // 170! is the largest factorial a double can hold. The quotient checks the relative error, as
    // a long chain of rounded products may stray further than four units in the last place.
    EXPECT_NEAR(RealMath::Factorial(170) / 7.257415615307994e306, 1.0, 1e-13);
    EXPECT_TRUE(std::isinf(RealMath::Factorial(171)));
    EXPECT_TRUE(std::isinf(RealMath::Factorial(2147483647)));
    EXPECT_TRUE(std::isinf(RealMath::Binomial(2147483647, 1000000000)));
}

TEST(RealMathErf, RationalApproximation) {
    EXPECT_EQ(RealMath::Erf(10.0), 1.0);
    EXPECT_EQ(RealMath::Erf(-10.0), -1.0);
    EXPECT_NEAR(RealMath::Erf(0.0), 0.0, 1e-12);
    // Within the approximation's 2.5e-5 of the exact function, and odd.
    for (double x : {0.1, 0.5, 1.0, 2.0, 3.5}) {
        EXPECT_NEAR(RealMath::Erf(x), std::erf(x), 2.5e-5) << x;
        EXPECT_EQ(RealMath::Erf(-x), -RealMath::Erf(x)) << x;
    }
}

TEST(RealMathConstants, NaNAndInfinity) {
    RealMath::Init();
    RealMath::InitConstants();
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(RealMath::NaN));
    EXPECT_TRUE(std::isinf(RealMath::Infinity));
    EXPECT_GT(RealMath::Infinity, 0.0);
}

} // namespace
