// A 16-round block cipher of the Blowfish structure on 8-byte blocks of two little-endian
// halves, with its key schedule.
#include "runtime/BlowFish.h"

#include <bit>
#include <cstring>

#include "runtime/BlowFishTables.h"

namespace BlowFish {

namespace {

bool initialised = false;

static_assert(sizeof(Context) == 4168);

// The round function; `s` are the four S-boxes, reached from one base address.
inline std::uint32_t F(const std::uint32_t (*s)[256], std::uint32_t x) {
    return ((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF];
}

// The 16 rounds on N blocks at once, unrolled: each round's look-ups wait for the last round's
// result, and the other blocks' rounds fill that wait. Encryption runs P[0] to P[17],
// decryption the same rounds with P[17] down to P[0].
template <int N, bool Forward>
inline void Rounds(const Context& c, std::uint32_t (&left)[N], std::uint32_t (&right)[N]) {
    const std::uint32_t(*s)[256] = c.s;
    const std::uint32_t* p = c.p;
    std::uint32_t l[N];
    std::uint32_t r[N];
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) {
        l[k] = left[k];
        r[k] = right[k];
    }
#pragma GCC unroll 16
    for (int i = 0; i < 16; i += 2) {
        const std::uint32_t first = Forward ? p[i] : p[17 - i];
        const std::uint32_t second = Forward ? p[i + 1] : p[16 - i];
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k) {
            l[k] ^= first;
            r[k] ^= F(s, l[k]);
        }
#pragma GCC unroll 8
        for (int k = 0; k < N; ++k) {
            r[k] ^= second;
            l[k] ^= F(s, r[k]);
        }
    }
    const std::uint32_t lastLeft = Forward ? p[17] : p[0];
    const std::uint32_t lastRight = Forward ? p[16] : p[1];
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) {
        left[k] = r[k] ^ lastLeft;
        right[k] = l[k] ^ lastRight;
    }
}

inline std::uint32_t Word(const std::uint8_t* at) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint32_t value;
        std::memcpy(&value, at, 4);
        return value;
    } else {
        return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
               static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
    }
}

inline void PutWord(std::uint8_t* at, std::uint32_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &value, 4);
    } else {
        at[0] = static_cast<std::uint8_t>(value);
        at[1] = static_cast<std::uint8_t>(value >> 8);
        at[2] = static_cast<std::uint8_t>(value >> 16);
        at[3] = static_cast<std::uint8_t>(value >> 24);
    }
}

// N blocks from `from` to `to`, which may be the same bytes: all are read before any is
// written.
template <int N, bool Forward>
inline void Blocks(const Context& c, const std::uint8_t* from, std::uint8_t* to) {
    std::uint32_t l[N];
    std::uint32_t r[N];
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) {
        l[k] = Word(from + 8 * k);
        r[k] = Word(from + 8 * k + 4);
    }
    Rounds<N, Forward>(c, l, r);
#pragma GCC unroll 8
    for (int k = 0; k < N; ++k) {
        PutWord(to + 8 * k, l[k]);
        PutWord(to + 8 * k + 4, r[k]);
    }
}

// Blocks worked on together: eight need a few more registers than there are, but the few
// values kept on the stack cost less than the look-up waits the extra blocks fill (about 40%
// faster than four).
constexpr int Lanes = 8;

template <bool Forward>
void RunBlocks(const Context& c, const std::uint8_t* from, std::uint8_t* to, std::int32_t blocks) {
    for (; blocks >= Lanes; blocks -= Lanes, from += 8 * Lanes, to += 8 * Lanes) {
        Blocks<Lanes, Forward>(c, from, to);
    }
    for (; blocks > 0; --blocks, from += 8, to += 8) {
        Blocks<1, Forward>(c, from, to);
    }
}

template <bool Forward>
inline void One(const Context& c, std::uint32_t& left, std::uint32_t& right) {
    std::uint32_t l[1] = {left};
    std::uint32_t r[1] = {right};
    Rounds<1, Forward>(c, l, r);
    left = l[0];
    right = r[0];
}

template <bool Forward>
bool RunBuffer(const void* context, const void* from, void* to, std::int32_t length) {
    // In place, only the whole blocks are touched; a copy moves the remaining bytes too.
    const std::int32_t touched = from == to ? length / 8 * 8 : length;
    if (context == nullptr || ((from == nullptr || to == nullptr) && touched > 0)) {
        return false;
    }
    if (touched <= 0) {
        return true;
    }
    const auto* source = static_cast<const std::uint8_t*>(from);
    auto* target = static_cast<std::uint8_t*>(to);
    const std::int32_t whole = length / 8;
    RunBlocks<Forward>(*static_cast<const Context*>(context), source, target, whole);
    if (target != source) {
        std::memmove(target + 8 * whole, source + 8 * whole,
                     static_cast<std::size_t>(length - 8 * whole));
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
        One<true>(c, left, right);
        c.p[i] = left;
        c.p[i + 1] = right;
    }
    for (auto& box : c.s) {
        for (int i = 0; i < 256; i += 2) {
            One<true>(c, left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
    return true;
}

bool EncryptBuffer(const void* context, void* address, std::int32_t length) {
    return RunBuffer<true>(context, address, address, length);
}

bool DecryptBuffer(const void* context, void* address, std::int32_t length) {
    return RunBuffer<false>(context, address, address, length);
}

bool EncryptBufferTo(const void* context, const void* from, void* to, std::int32_t length) {
    return RunBuffer<true>(context, from, to, length);
}

void EncryptBlock(const void* context, std::uint32_t& left, std::uint32_t& right) {
    One<true>(*static_cast<const Context*>(context), left, right);
}

void DecryptBlock(const void* context, std::uint32_t& left, std::uint32_t& right) {
    One<false>(*static_cast<const Context*>(context), left, right);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace BlowFish
