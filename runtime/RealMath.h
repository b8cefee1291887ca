// Real functions and constants.
#pragma once

#include <cstdint>

namespace RealMath {

void Init();

extern double NaN;
extern double Infinity;

// Sets `NaN` (a quiet not-a-number) and `Infinity`.
void InitConstants();

} // namespace RealMath
