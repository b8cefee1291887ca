// Binary files through a file record: blocks of bytes, positions and lengths, whole files.
#pragma once

#include <cstdint>

#include "runtime/Files.h"
#include "runtime/OpenArray.h"

namespace BinaryFiles {

void Init();

// Every operation leaves its result in Files::LastResult and gives TRUE exactly when it is 0.

// Files::Open with the type code "BINA", or the file layer's code when it is not "????".
bool OpenBinary(ConstCharArray name, void* cipher, std::int16_t flags, Files::FileRec& rec);
bool CloseBinary(Files::FileRec& rec);

// Up to count bytes at the file position (count := bytes read); none read: Files::EndOfFile.
// A record that is not open gives Files::NotOpen, a NIL buffer Files::UserError.
bool ReadBinary(Files::FileRec& rec, std::int32_t& count, void* buffer);
// count bytes (count := bytes written).
bool WriteBinary(Files::FileRec& rec, std::int32_t& count, const void* buffer);

// Positions: mode 0 from the start, 1 from the end, 2 from the current position; any other
// mode gives Files::PositionError.
bool GetFilePos(const Files::FileRec& rec, std::int32_t& position);
bool SetFilePos(const Files::FileRec& rec, std::int32_t mode, std::int32_t offset);
bool GetFileEOF(const Files::FileRec& rec, std::int32_t& length);
// Cuts or extends the file to the length.
bool SetFileEOF(const Files::FileRec& rec, std::int32_t length);

// Reads the whole file into the buffer: count := the file's length, cut to count; TRUE only
// when every byte was read.
bool ReadWholeFile(ConstCharArray name, void* cipher, std::int32_t& count, void* buffer);
// Creates or truncates the file and writes count bytes.
bool WriteWholeFile(ConstCharArray name, void* cipher, std::int32_t& count, const void* buffer);

} // namespace BinaryFiles
