// Loading files into buffers.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"

namespace BufferLoad {

void Init();

// Loads the text file into an empty Text buffer; 0 on success, -1 for a missing buffer or one
// of the wrong kind, else the file layer's result. A stand-in until the file layer is built:
// nothing is read and the result is -1, also left in `Files::LastResult`.
std::int32_t LoadText(ConstCharArray name, void* cipher, Buffer::Handle buffer);

} // namespace BufferLoad
