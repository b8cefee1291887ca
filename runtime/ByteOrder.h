// Byte-order field access, and the little-endian fields of stored formats.
#pragma once

#include <cstdint>

namespace ByteOrder {

void Init();

// Start chain: the byte order of stored fields back to its default.
void Reset();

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
