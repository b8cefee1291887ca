// The heap buffer of window records, graphics ports and trace stores.
#pragma once

#include <cstdint>

namespace GraphicsHeap {

void Init();

} // namespace GraphicsHeap
