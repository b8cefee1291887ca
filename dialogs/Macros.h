// Macro slots, recorder and player.
#pragma once

#include <cstdint>

namespace Macros {

void Init();

// Start-chain reset; closes the macro dialogs.
void Reset();
void Close();
// Lets the recorder follow the recording switch after it changed.
void UpdateRecording();

} // namespace Macros
