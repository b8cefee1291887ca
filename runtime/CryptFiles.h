// Files read and written through a cipher context.
#pragma once

#include <cstdint>

#include "runtime/Files.h"

namespace CryptFiles {

void Init();

// Reads or writes count bytes at the file position through the record's cipher context
// (count := bytes moved); the result code. Ciphered files do not exist yet: Files::UserError
// and count := 0.
std::int32_t CipherRead(Files::FileRec& rec, std::int32_t& count, void* buffer);
std::int32_t CipherWrite(Files::FileRec& rec, std::int32_t& count, const void* buffer);

} // namespace CryptFiles
