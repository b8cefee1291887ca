// Value dialogs.
#pragma once

#include <cstdint>

namespace AskValues {

void Init();

// Start-chain reset; empty.
void Reset();

} // namespace AskValues
