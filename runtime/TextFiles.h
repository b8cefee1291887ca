// Text files through a file record: lines with the file layer's end of line.
#pragma once

#include <cstdint>

#include "runtime/Files.h"
#include "runtime/OpenArray.h"

namespace TextFiles {

void Init();

// Every operation leaves its result in Files::LastResult and gives TRUE exactly when it is 0.

// Files::Open with the type code "TEXT", or the file layer's code when it is not "????".
bool OpenText(ConstCharArray name, void* cipher, std::int16_t flags, Files::FileRec& rec);
bool CloseText(Files::FileRec& rec);

// Positions: mode 0 from the start, 1 from the end, 2 from the current position.
bool GetPos(const Files::FileRec& rec, std::int32_t& position);
bool SetPos(const Files::FileRec& rec, std::int32_t mode, std::int32_t offset);
bool GetEOF(const Files::FileRec& rec, std::int32_t& length);

// Reads one line ending at CR, LF, CR LF or NUL (LF CR: an end, then an empty line); count in:
// the buffer's size, out: the line's length, a NUL after it when it fits. A line longer than the
// buffer comes back in pieces on successive calls. At the end of the file FALSE with
// LastResult = Files::EndOfFile and an empty buffer.
bool ReadLine(Files::FileRec& rec, std::int32_t& count, char* buffer);
// Writes count bytes (none when count < 1), then the end of line; count grows by its length.
bool WriteLine(Files::FileRec& rec, std::int32_t& count, const char* buffer);

} // namespace TextFiles
