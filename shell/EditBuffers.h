// Edit buffers and their windows.
#pragma once

#include <cstdint>

namespace EditBuffers {

void Init();

} // namespace EditBuffers
