// Loading files into buffers: text into a Text buffer's lines, binary into a Block buffer.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"

namespace BufferLoad {

void Init();

// Ends every line that ended with a line break in the file, when text is loaded in wrap mode.
constexpr char MarkChar = static_cast<char>(166);
// Wrap mode breaks loaded lines at this length at the latest; the line route reads pieces of it.
constexpr std::int32_t PieceLength = 128;

// The results: 0 on success, -1 for a missing buffer or one of the wrong kind (or a data block
// that cannot be had), else the file layer's result code.

// Loads the text file into a Text buffer that holds no line; the buffer's path becomes the
// file's directory and its modified flag is cleared. Without wrap mode no line is broken.
std::int32_t LoadText(ConstCharArray name, void* cipher, Buffer::Handle buffer);
// Loads the file into the data block of a Block buffer that has none yet, sized to the file.
std::int32_t LoadBinary(ConstCharArray name, void* cipher, Buffer::Handle buffer);

} // namespace BufferLoad
