// A 16-round block cipher of the Blowfish structure on 8-byte blocks of two little-endian
// halves, with its key schedule.
#include "runtime/BlowFish.h"

#include <cstring>

#include "runtime/BlowFishTables.h"

namespace BlowFish {

namespace {

bool initialised = false;

static_assert(sizeof(Context) == 4168);

inline std::uint32_t F(const Context& c, std::uint32_t x) {
    return ((c.s[0][x >> 24] + c.s[1][(x >> 16) & 0xFF]) ^ c.s[2][(x >> 8) & 0xFF]) +
           c.s[3][x & 0xFF];
}

inline void Encrypt(const Context& c, std::uint32_t& left, std::uint32_t& right) {
    std::uint32_t l = left;
    std::uint32_t r = right;
    for (int i = 0; i < 16; i += 2) {
        l ^= c.p[i];
        r ^= F(c, l);
        r ^= c.p[i + 1];
        l ^= F(c, r);
    }
    left = r ^ c.p[17];
    right = l ^ c.p[16];
}

inline void Decrypt(const Context& c, std::uint32_t& left, std::uint32_t& right) {
    std::uint32_t l = left;
    std::uint32_t r = right;
    for (int i = 17; i > 1; i -= 2) {
        l ^= c.p[i];
        r ^= F(c, l);
        r ^= c.p[i - 1];
        l ^= F(c, r);
    }
    left = r ^ c.p[0];
    right = l ^ c.p[1];
}

inline std::uint32_t Word(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

inline void PutWord(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value >> 16);
    at[3] = static_cast<std::uint8_t>(value >> 24);
}

template <void (*Cipher)(const Context&, std::uint32_t&, std::uint32_t&)>
bool RunBlocks(const void* context, void* address, std::int32_t length) {
    if (context == nullptr || (address == nullptr && length >= 8)) {
        return false;
    }
    const Context& c = *static_cast<const Context*>(context);
    auto* block = static_cast<std::uint8_t*>(address);
    for (std::int32_t n = length / 8; n > 0; --n, block += 8) {
        std::uint32_t left = Word(block);
        std::uint32_t right = Word(block + 4);
        Cipher(c, left, right);
        PutWord(block, left);
        PutWord(block + 4, right);
    }
    return true;
}

} // namespace

std::int32_t ContextSize() {
    return static_cast<std::int32_t>(sizeof(Context));
}

void InitTables(void* context) {
    auto& c = *static_cast<Context*>(context);
    std::memcpy(c.p, InitialP, sizeof c.p);
    std::memcpy(c.s, InitialS, sizeof c.s);
}

bool SetKey(void* context, const void* key, std::int32_t length, std::int32_t mode) {
    if (context == nullptr || key == nullptr || mode < 0 || mode > 2) {
        return false;
    }
    const std::int32_t usable = mode == 0 ? length - 1 : length;
    if (usable < 1) {
        return false;
    }
    // Modes 0 and 1 go back to the first byte on reaching the last usable one.
    const std::int32_t wrap = mode == 2 ? usable : (usable > 1 ? usable - 1 : 1);
    auto& c = *static_cast<Context*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(key);
    InitTables(context);
    std::int32_t j = 0;
    for (std::uint32_t& entry : c.p) {
        std::uint32_t word = 0;
        for (int k = 0; k < 4; ++k) {
            word |= static_cast<std::uint32_t>(bytes[j]) << (8 * k);
            j = j + 1 == wrap ? 0 : j + 1;
        }
        entry ^= word;
    }
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    for (int i = 0; i < 18; i += 2) {
        Encrypt(c, left, right);
        c.p[i] = left;
        c.p[i + 1] = right;
    }
    for (auto& box : c.s) {
        for (int i = 0; i < 256; i += 2) {
            Encrypt(c, left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
    return true;
}

bool EncryptBuffer(const void* context, void* address, std::int32_t length) {
    return RunBlocks<Encrypt>(context, address, length);
}

bool DecryptBuffer(const void* context, void* address, std::int32_t length) {
    return RunBlocks<Decrypt>(context, address, length);
}

void EncryptBlock(const void* context, std::uint32_t& left, std::uint32_t& right) {
    Encrypt(*static_cast<const Context*>(context), left, right);
}

void DecryptBlock(const void* context, std::uint32_t& left, std::uint32_t& right) {
    Decrypt(*static_cast<const Context*>(context), left, right);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace BlowFish
