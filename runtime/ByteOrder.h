// Byte-order field access.
#pragma once

#include <cstdint>

namespace ByteOrder {

void Init();

// Start chain: the byte order of stored fields back to its default.
void Reset();

} // namespace ByteOrder
