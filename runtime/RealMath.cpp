// Real functions and constants.
#include "runtime/RealMath.h"

#include <limits>

namespace RealMath {

namespace {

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

} // namespace RealMath
