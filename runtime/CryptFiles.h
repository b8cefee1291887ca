// File contents read and written through a cipher context: every whole 8-byte group at a
// multiple of 8 is stored enciphered by itself, a final shorter group plain; no header.
#pragma once

#include <cstdint>

#include "runtime/Files.h"

namespace CryptFiles {

void Init();

// The heap buffer that holds the contexts, made on first use (its directory must exist).
constexpr char BufferName[] = "/Shell/BlowFishBuffer";

// context := a new context with the key schedule of BlowFish::SetKey run; TRUE when both the
// allocation and the key schedule succeed, else FALSE with context NIL.
bool CreateCipher(const void* key, std::int32_t length, std::int32_t mode, void*& context);
// Clears a non-NIL context's key schedule, gives it back and sets it NIL.
void DisposeCipher(void*& context);

// Reads count bytes at the file position through the record's context (count := bytes
// delivered, the position moves past them): -38 when a chunk delivers nothing, as at or past
// the end; -1 for a NIL context.
std::int32_t CipherRead(Files::FileRec& rec, std::int32_t& count, void* buffer);
// Writes count bytes at the file position (count := bytes handled). A position past the end
// first fills the gap with zeros, enciphered as file contents.
std::int32_t CipherWrite(Files::FileRec& rec, std::int32_t& count, const void* buffer);
// Ends the file at length with the position there, as for a plain file, keeping the groups
// right: a group cut short is stored plain again, a group made whole enciphered, and added
// bytes are zeros.
std::int32_t CipherSetEOF(const Files::FileRec& rec, std::int32_t length);

} // namespace CryptFiles
