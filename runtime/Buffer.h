// Named buffers in a directory tree that are also heap zones.
#pragma once

#include <cstdint>

namespace Buffer {

void Init();

// Handle checks: while on, bad handles and failed allocations are alerted.
extern bool OutputCheck;
extern bool InputCheck;

// Called at program exit; does nothing.
void Terminate();

} // namespace Buffer
