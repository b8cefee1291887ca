// Byte-order field access, and the little-endian fields of stored formats.
#include "runtime/ByteOrder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace ByteOrder {

namespace {

// Moves numbers between memory and variables in a chosen byte order. Callers go through the
// Accessors table, whose slots SetByteOrder swaps between native reading, reversed reading and
// native writing, and which add one shared base offset to every address. That offset and table are
// global, so a change affects all later accesses until the next SetByteOrder or Reset. The
// remaining functions take their addresses as given, ignoring both table and offset.
bool initialised = false;

// Shifting takes the lowest byte first, whatever order the host uses: 0x1234 with 2 bytes stores
// 34 then 12.
void PutLE(std::uint8_t* at, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

std::uint64_t GetLE(const std::uint8_t* at, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        // The byte is widened before the shift, since a plain int could not hold shifts of up to
        // 56 bits.
        value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    }
    return value;
}

// The address of a field: the given one plus the base offset.
std::int32_t base = 0;

// Callers test for NIL first, because adding a nonzero base would turn NIL into an
// ordinary-looking address.
std::uint8_t* At(void* address) {
    return static_cast<std::uint8_t*>(address) + base;
}

template <typename T>
T Reversed(T value) {
    // The value is handled as a byte array, so one template serves every width: 0x11223344 becomes
    // 0x44332211.
    auto bytes = std::bit_cast<std::array<std::uint8_t, sizeof(T)>>(value);
    std::reverse(bytes.begin(), bytes.end());
    return std::bit_cast<T>(bytes);
}

template <typename T>
void ReadNative(void* address, T& value) {
    if (address != nullptr) {
        // memcpy lets the field lie at an unaligned address, which a direct typed access would not
        // allow.
        std::memcpy(&value, At(address), sizeof(T));
    }
}

template <typename T>
void ReadSwapped(void* address, T& value) {
    if (address != nullptr) {
        std::memcpy(&value, At(address), sizeof(T));
        value = Reversed(value);
    }
}

template <typename T>
void WriteNative(void* address, T& value) {
    if (address != nullptr) {
        std::memcpy(At(address), &value, sizeof(T));
    }
}

void ReadReal(void* address, double& value) {
    std::uint32_t bits = 0;
    // ReadNative tests for NIL too, but without this test a NIL address would set the value to 0.0
    // instead of leaving it as it was.
    if (address != nullptr) {
        ReadNative(address, bits);
        value = std::bit_cast<float>(bits);
    }
}

void ReadSwappedReal(void* address, double& value) {
    std::uint32_t bits = 0;
    if (address != nullptr) {
        // The pattern is fetched unreversed because SwapReal does the reversing; ReadSwapped here
        // would reverse it twice.
        ReadNative(address, bits);
        value = SwapReal(bits);
    }
}

void WriteReal(void* address, double& value) {
    // Narrowing rounds to 32-bit precision, so a value written and read back may differ slightly.
    // WriteNative handles a NIL address.
    auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
    WriteNative(address, bits);
}

template <typename T>
void ReadArray(void* address, T* array, std::int32_t count) {
    if (address != nullptr && count > 0) {
        Move(At(address), array, count * static_cast<std::int32_t>(sizeof(T)));
    }
}

template <typename T>
void ReadSwappedArray(void* address, T* array, std::int32_t count) {
    // Only the address needs testing here, before the base is added; SwapArray itself rejects a
    // NIL array or a count below 1.
    if (address != nullptr) {
        SwapArray(sizeof(T), At(address), array, count);
    }
}

template <typename T>
void WriteArray(void* address, T* array, std::int32_t count) {
    if (address != nullptr && count > 0) {
        Move(array, At(address), count * static_cast<std::int32_t>(sizeof(T)));
    }
}

template <void (*Item)(void*, double&)>
void RealArray(void* address, double* array, std::int32_t count) {
    if (address == nullptr || array == nullptr) {
        return;
    }
    // Each item's address is taken before the base offset, which the item accessor adds.
    auto* item = static_cast<std::uint8_t*>(address);
    // The step is 4 bytes in the record but one 8-byte double in the array, so a block copy would
    // not do.
    for (std::int32_t i = 0; i < count; ++i, item += 4) {
        Item(item, array[i]);
    }
}

// Each template argument is a function for one kind of field. Naming a template such as ReadNative
// for several of them works because the parameter type selects the instance, for example T =
// uint16_t for Two.
template <void (*One)(void*, std::uint8_t&), void (*Two)(void*, std::uint16_t&),
          void (*Four)(void*, std::uint32_t&), void (*Eight)(void*, std::uint64_t&),
          void (*Real)(void*, double&), void (*Bytes)(void*, std::uint8_t*, std::int32_t),
          void (*Twos)(void*, std::uint16_t*, std::int32_t),
          void (*Fours)(void*, std::uint32_t*, std::int32_t),
          void (*Eights)(void*, std::uint64_t*, std::int32_t),
          void (*Reals)(void*, double*, std::int32_t)>
constexpr AccessorTable Table() {
    return {{One, One, One},
            {Two, Two, Two, Two},
            {Four, Four, Four, Four},
            Eight,
            Real,
            Bytes,
            Twos,
            Fours,
            Eights,
            Reals};
}

constexpr AccessorTable ReadNativeTable =
    Table<ReadNative, ReadNative, ReadNative, ReadNative, ReadReal, ReadArray, ReadArray, ReadArray,
          ReadArray, RealArray<ReadReal>>();
// Single bytes have no order to reverse, so the byte slots keep the native readers.
constexpr AccessorTable ReadSwappedTable =
    Table<ReadNative, ReadSwapped, ReadSwapped, ReadSwapped, ReadSwappedReal, ReadArray,
          ReadSwappedArray, ReadSwappedArray, ReadSwappedArray, RealArray<ReadSwappedReal>>();
constexpr AccessorTable WriteNativeTable =
    Table<WriteNative, WriteNative, WriteNative, WriteNative, WriteReal, WriteArray, WriteArray,
          WriteArray, WriteArray, RealArray<WriteReal>>();

} // namespace

// Holds the mode 0 readers from the start, so accessors can be called before any SetByteOrder.
AccessorTable Accessors = ReadNativeTable;

void SetByteOrder(std::int32_t offset, std::int32_t mode) {
    base = offset;
    Accessors = mode == 1 ? ReadSwappedTable : mode == 2 ? WriteNativeTable : ReadNativeTable;
}

void Reset() {
    SetByteOrder(0, 0);
}

bool Equal(const void* a, const void* b, std::int32_t count) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    // The NIL test comes first, so two NIL addresses are unequal even for a count of 0, while two
    // real addresses with a count below 1 are equal.
    return count < 1 || std::memcmp(a, b, static_cast<std::size_t>(count)) == 0;
}

void Fill(void* address, std::int32_t count, std::uint8_t value) {
    if (address != nullptr && count > 0) {
        std::memset(address, value, static_cast<std::size_t>(count));
    }
}

void Move(const void* source, void* destination, std::int32_t count) {
    if (source != nullptr && destination != nullptr && source != destination && count > 0) {
        // The count is known to be positive here; a negative one would convert to a huge size.
        std::memmove(destination, source, static_cast<std::size_t>(count));
    }
}

void SwapArray(std::int32_t size, const void* source, void* destination, std::int32_t count) {
    if (source == nullptr || destination == nullptr || count < 1 ||
        (size != 2 && size != 4 && size != 8)) {
        return;
    }
    const auto* from = static_cast<const std::uint8_t*>(source);
    auto* to = static_cast<std::uint8_t*>(destination);
    for (std::int32_t i = 0; i < count; ++i, from += size, to += size) {
        std::uint8_t item[8];
        // The item is copied out before any byte is stored, so source and destination may be the
        // same address and an array can be reversed in place.
        std::memcpy(item, from, static_cast<std::size_t>(size));
        for (std::int32_t k = 0; k < size; ++k) {
            // With size 4, to[0] takes item[3] and to[3] takes item[0].
            to[k] = item[size - 1 - k];
        }
    }
}

std::uint16_t Swap16(std::uint16_t value) {
    return Reversed(value);
}

std::uint32_t Swap32(std::uint32_t value) {
    return Reversed(value);
}

// For example 0x0000803F reverses to 0x3F800000, which is 1.0.
double SwapReal(std::uint32_t pattern) {
    return std::bit_cast<float>(Reversed(pattern));
}

double SwapLongReal(std::uint64_t pattern) {
    return std::bit_cast<double>(Reversed(pattern));
}

void PutLE16(std::uint8_t* block, std::int32_t offset, std::uint16_t value) {
    PutLE(block + offset, value, 2);
}

void PutLE32(std::uint8_t* block, std::int32_t offset, std::uint32_t value) {
    PutLE(block + offset, value, 4);
}

void PutLEDouble(std::uint8_t* block, std::int32_t offset, double value) {
    // The double's bits go through the integer path, giving the same stored bytes on any host
    // order.
    PutLE(block + offset, std::bit_cast<std::uint64_t>(value), 8);
}

void PutBytes(std::uint8_t* block, std::int32_t offset, const void* bytes, std::int32_t count) {
    // Guards against a negative count becoming a huge size; the pointers are not tested for NIL.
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

// Only records that it ran; the accessor table and base offset are left untouched, so calling it
// again never disturbs a chosen mode.
void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace ByteOrder
