// The module manager.
#pragma once

#include <cstdint>

namespace Modules {

void Init();

// Called once by the main module; empty.
void StartUp();

} // namespace Modules
