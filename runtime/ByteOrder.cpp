// Byte-order field access, and the little-endian fields of stored formats.
#include "runtime/ByteOrder.h"

#include <bit>
#include <cstring>

namespace ByteOrder {

namespace {

bool initialised = false;

void PutLE(std::uint8_t* at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint64_t GetLE(const std::uint8_t* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    }
    return value;
}

} // namespace

void Reset() {}

void PutLE16(std::uint8_t* block, std::int32_t offset, std::uint16_t value) {
    PutLE(block + offset, value, 2);
}

void PutLE32(std::uint8_t* block, std::int32_t offset, std::uint32_t value) {
    PutLE(block + offset, value, 4);
}

void PutLEDouble(std::uint8_t* block, std::int32_t offset, double value) {
    PutLE(block + offset, std::bit_cast<std::uint64_t>(value), 8);
}

void PutBytes(std::uint8_t* block, std::int32_t offset, const void* bytes, std::int32_t count) {
    if (count > 0) {
        std::memcpy(block + offset, bytes, static_cast<std::size_t>(count));
    }
}

std::uint16_t GetLE16(const std::uint8_t* block, std::int32_t offset) {
    return static_cast<std::uint16_t>(GetLE(block + offset, 2));
}

std::uint32_t GetLE32(const std::uint8_t* block, std::int32_t offset) {
    return static_cast<std::uint32_t>(GetLE(block + offset, 4));
}

double GetLEDouble(const std::uint8_t* block, std::int32_t offset) {
    return std::bit_cast<double>(GetLE(block + offset, 8));
}

void GetBytes(const std::uint8_t* block, std::int32_t offset, void* bytes, std::int32_t count) {
    if (count > 0) {
        std::memcpy(bytes, block + offset, static_cast<std::size_t>(count));
    }
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace ByteOrder
