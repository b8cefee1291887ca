// Byte-order field access, and the little-endian fields of stored formats.
#pragma once

#include <cstdint>

namespace ByteOrder {

void Init();

// Field accessors for records laid out by other programs, at an address plus the base offset.
// A mode fills the table: 0 reads in the host's order (little-endian), 1 reads in the reverse
// order (big-endian data), 2 writes in the host's order. Reals are 4-byte fields taken as
// 32-bit reals and widened (narrowed when written). Array accessors do nothing for a NIL
// address or a count below 1; the value accessors nothing for a NIL address.
using Field8 = void (*)(void* address, std::uint8_t& value);
using Field16 = void (*)(void* address, std::uint16_t& value);
using Field32 = void (*)(void* address, std::uint32_t& value);
using Field64 = void (*)(void* address, std::uint64_t& value);
using FieldReal = void (*)(void* address, double& value);
using Array8 = void (*)(void* address, std::uint8_t* array, std::int32_t count);
using Array16 = void (*)(void* address, std::uint16_t* array, std::int32_t count);
using Array32 = void (*)(void* address, std::uint32_t* array, std::int32_t count);
using Array64 = void (*)(void* address, std::uint64_t* array, std::int32_t count);
using ArrayReal = void (*)(void* address, double* array, std::int32_t count);

// The 18 slots; all slots of a kind hold the same procedure.
struct AccessorTable {
    Field8 byte[3];
    Field16 word16[4];
    Field32 word32[4];
    Field64 word64;
    FieldReal real;
    Array8 bytes;
    Array16 words16;
    Array32 words32;
    Array64 words64;
    ArrayReal reals;
};
extern AccessorTable Accessors;

// Sets the base offset and fills the table for mode 1 or 2; any other mode fills it for 0.
void SetByteOrder(std::int32_t base, std::int32_t mode);
// SetByteOrder(0, 0); the start chain calls it.
void Reset();

// TRUE when count bytes at a and b are equal; FALSE when either is NIL.
bool Equal(const void* a, const void* b, std::int32_t count);
// Sets count bytes to the value; nothing for NIL.
void Fill(void* address, std::int32_t count, std::uint8_t value);
// As Buffer::Move: nothing for NIL, equal addresses or a count below 1; areas may overlap.
void Move(const void* source, void* destination, std::int32_t count);
// For size 2, 4 or 8 copies count items with the bytes of each reversed; other sizes, NIL or
// a count below 1 do nothing.
void SwapArray(std::int32_t size, const void* source, void* destination, std::int32_t count);
std::uint16_t Swap16(std::uint16_t value);
std::uint32_t Swap32(std::uint32_t value);
// The 4 bytes reversed and taken as a 32-bit real, widened.
double SwapReal(std::uint32_t pattern);
// The 8 bytes reversed and taken as a 64-bit real.
double SwapLongReal(std::uint64_t pattern);

// Little-endian fields of a byte block, at a byte offset; the caller keeps every field inside
// the block. Signed values travel as their two's-complement bits, doubles as IEEE 754 bits.
void PutLE16(std::uint8_t* block, std::int32_t offset, std::uint16_t value);
void PutLE32(std::uint8_t* block, std::int32_t offset, std::uint32_t value);
void PutLEDouble(std::uint8_t* block, std::int32_t offset, double value);
void PutBytes(std::uint8_t* block, std::int32_t offset, const void* bytes, std::int32_t count);
std::uint16_t GetLE16(const std::uint8_t* block, std::int32_t offset);
std::uint32_t GetLE32(const std::uint8_t* block, std::int32_t offset);
double GetLEDouble(const std::uint8_t* block, std::int32_t offset);
void GetBytes(const std::uint8_t* block, std::int32_t offset, void* bytes, std::int32_t count);

} // namespace ByteOrder
