// A 16-round block cipher of the Blowfish structure on 8-byte blocks of two little-endian
// halves, with its key schedule.
#pragma once

#include <cstdint>

namespace BlowFish {

void Init();

// A context: the P-array of 18 words, then four S-boxes of 256 words.
struct Context {
    std::uint32_t p[18];
    std::uint32_t s[4][256];
};

// 4168: the bytes of a context.
std::int32_t ContextSize();

// Copies the initial tables into the context.
void InitTables(void* context);

// The key schedule. Mode 2 uses all `length` key bytes in turn; modes 1 and 0 use the first
// L - 1 of L bytes (byte 0 alone when L is 1), where L is the length in mode 1 and the length
// less 1 in mode 0. FALSE, the context untouched, for a NIL context, another mode, a NIL key
// or L below 1.
bool SetKey(void* context, const void* key, std::int32_t length, std::int32_t mode);

// Encrypt or decrypt the length DIV 8 whole blocks at the address in place (bytes 0 to 3 the
// left half, 4 to 7 the right, each little-endian); the remaining bytes stay as they are.
// FALSE for a NIL context (or a NIL address with blocks to do).
bool EncryptBuffer(const void* context, void* address, std::int32_t length);
bool DecryptBuffer(const void* context, void* address, std::int32_t length);
// Encrypts the length DIV 8 whole blocks at `from` into `to` and copies the remaining bytes
// as they are; `to` may be `from`, but the two may not overlap otherwise. FALSE for a NIL
// context or a NIL address with bytes to do.
bool EncryptBufferTo(const void* context, const void* from, void* to, std::int32_t length);

void EncryptBlock(const void* context, std::uint32_t& left, std::uint32_t& right);
void DecryptBlock(const void* context, std::uint32_t& left, std::uint32_t& right);

} // namespace BlowFish
