// The dialog configuration editor.
#pragma once

#include <cstdint>

namespace DialConfig {

void Init();

// Start-chain reset; closes the editor's dialog.
void Reset();
void Close();

} // namespace DialConfig
