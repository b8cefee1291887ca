// The macro text language and function-key macros.
#pragma once

#include <cstdint>

namespace MacroDefs {

void Init();

// Start chain: no function key carries a macro.
void ClearFunctionKeys();

} // namespace MacroDefs
