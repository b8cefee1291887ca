// Real functions and constants.
#include "runtime/RealMath.h"

#include <cmath>
#include <limits>

namespace RealMath {

namespace {

// Computes powers, products and an error-function approximation on top of the C++ math library.
// The functions share no state and can be called in any order. NaN and Infinity hold 0.0 until
// InitConstants runs; Init does not set them.
bool initialised = false;

} // namespace

double NaN = 0.0;
double Infinity = 0.0;

void InitConstants() {
    NaN = std::numeric_limits<double>::quiet_NaN();
    Infinity = std::numeric_limits<double>::infinity();
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

double Power(double x, double y) {
    if (y == 0.0) {
        return 1.0;
    }
    if (x <= 0.0) {
        return 0.0;
    }
    return std::pow(x, y);
}

double IntPower(double x, std::int32_t n) {
    if (n == 0) {
        return 1.0;
    }
    if (x > 0.0) {
        return std::pow(x, n);
    }
    if (x == 0.0) {
        return 0.0;
    }
    // The power is taken of |x| and the sign put back by parity. For odd negative n the remainder
    // is -1, hence the test against 0: x = -2, n = -3 gives -0.125.
    double p = std::pow(std::fabs(x), n);
    return (n % 2 != 0) ? -p : p;
}

double Sign(double x) {
    if (x > 0.0) {
        return 1.0;
    }
    if (x < 0.0) {
        return -1.0;
    }
    return 0.0;
}

double Factorial(std::int32_t n) {
    double r = 1.0;
    // Once infinite the product stays so: the loop ends there.
    for (std::int32_t i = n; i >= 2 && !std::isinf(r); --i) {
        r *= i;
    }
    return r;
}

double Binomial(std::int32_t n, std::int32_t k) {
    if (!(k < n && k != 0)) {
        return 1.0;
    }
    // In 64 bits: n - k may not fit in 32.
    std::int64_t m = static_cast<std::int64_t>(n) - k;
    // The larger of k and n - k leaves the fewest factors: for 5 over 2, m is 3 and the product is
    // 5/2 x 4/1 = 10.
    if (k > m) {
        m = k;
    }
    double r = 1.0;
    for (std::int64_t i = n; i >= m + 1 && !std::isinf(r); --i) {
        r = r * static_cast<double>(i) / static_cast<double>(i - m);
    }
    return r;
}

double Erf(double x) {
    if (x > 9.1) {
        return 1.0;
    }
    if (x < -9.1) {
        return -1.0;
    }
    double a = std::fabs(x);
    double t = 1.0 / (1.0 + 0.47047 * a);
    // At x = 0, t is 1 and the coefficients add up to 1, so the result is 0 up to rounding.
    double poly = t * (0.3480242 + t * (-0.0958798 + t * 0.7478556));
    double y = 1.0 - poly * std::exp(-a * a);
    return x < 0.0 ? -y : y;
}

} // namespace RealMath
