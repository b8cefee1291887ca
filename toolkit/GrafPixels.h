// Inside the graphics module only: the one rounding of world values to pixels.
#pragma once

#include <cstdint>

namespace Graf {

// Halves away from zero; values beyond +-2^30 are held there (so that sums of two pixels stay
// in 32 bits), NaN gives 0.
std::int32_t RoundPixel(double v);

} // namespace Graf
