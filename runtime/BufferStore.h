// Storing buffers into files: a Text buffer's lines, a Block buffer's data block.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"

namespace BufferStore {

void Init();

// 0 on success, -1 for a buffer of the wrong kind, else the file layer's result code. The
// previous file is replaced only once the new one has been written whole.

// Writes the lines of a Text buffer with the file layer's end of line; success clears the
// buffer's modified flag.
std::int32_t StoreText(Buffer::Handle buffer, ConstCharArray name, void* cipher);
// Writes the data block of a Block buffer.
std::int32_t StoreBinary(Buffer::Handle buffer, ConstCharArray name, void* cipher);

} // namespace BufferStore
