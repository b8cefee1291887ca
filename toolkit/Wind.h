// Windows tagged "WIND" with their bounds.
#pragma once

#include <cstdint>

namespace Wind {

void Init();

// The window module's termination procedure; empty.
void Terminate();

} // namespace Wind
