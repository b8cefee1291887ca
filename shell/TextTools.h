// Find and replace across buffers, checksums, storing modified buffers.
#pragma once

#include <cstdint>

namespace TextTools {

void Init();

// Text buffers of the current directory whose modified flag is set.
std::int32_t CountModifiedBuffers();
// Buffers that could not be stored; -1 when the user cancelled.
std::int32_t StoreModifiedBuffers();
// Prints the edited buffer. A stand-in until printing is built: does nothing.
void PrintCommand();

} // namespace TextTools
