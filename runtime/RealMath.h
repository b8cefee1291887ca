// Real functions and constants for application modules, beside the standard ones.
#pragma once

#include <cstdint>

namespace RealMath {

void Init();

// Set by InitConstants: a quiet not-a-number and positive infinity.
extern double NaN;
extern double Infinity;

// Sets `NaN` and `Infinity`; called once during start-up.
void InitConstants();

// 1.0 when y = 0 (also for x = 0); 0.0 when x <= 0; else x^y.
double Power(double x, double y);
// 1.0 when n = 0; 0.0 when x = 0; for x < 0 the power of |x|, negated when n is odd.
double IntPower(double x, std::int32_t n);
// 1.0, -1.0 or 0.0 by the sign of x.
double Sign(double x);
// n x (n - 1) x ... x 2; 1.0 for n < 2.
double Factorial(std::int32_t n);
// n over k; 1.0 unless k < n and k <> 0.
double Binomial(std::int32_t n, std::int32_t k);
// The error function by a three-term rational approximation (absolute error below 2.5e-5);
// exactly 1.0 above 9.1 and -1.0 below -9.1.
double Erf(double x);

} // namespace RealMath
