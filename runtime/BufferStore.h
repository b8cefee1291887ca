// Storing buffers into files.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"

namespace BufferStore {

void Init();

// Writes the lines of a Text buffer to the file with the file layer's end of line; 0 on
// success, -1 for a buffer that is not a Text buffer, else the file layer's result. A stand-in
// until the file layer is built: nothing is written and the result is -1, also left in
// `Files::LastResult`.
std::int32_t StoreText(Buffer::Handle buffer, ConstCharArray name, void* cipher);

} // namespace BufferStore
