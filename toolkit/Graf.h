// Graphics ports with pixel rectangles and world coordinates.
#pragma once

#include <cstdint>

namespace Graf {

void Init();

} // namespace Graf
