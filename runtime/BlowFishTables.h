// The block cipher's initial tables, copied into a context at the start of every key schedule.
#pragma once

#include <cstdint>

namespace BlowFish {

extern const std::uint32_t InitialP[18];
extern const std::uint32_t InitialS[4][256];

} // namespace BlowFish
