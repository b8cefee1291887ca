/*
 * Checks ByteOrder: the accessor slots that move values between memory and variables, the byte
 * swaps, the block operations and the little-endian stored fields. ByteOrder::Accessors is a
 * shared table; SetByteOrder chooses what its slots do and which base they add to an address. A
 * test of the slots therefore sets base and mode first and then calls through the table. The
 * numbered memory pattern makes a result show which offset was read and in which order. The
 * expected values hold for a little-endian host.
 */
#include "runtime/ByteOrder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// 32 bytes 0x10, 0x11, ... 0x2F.
struct Memory {
    std::uint8_t bytes[32];
    Memory() {
        for (int i = 0; i < 32; ++i) {
            bytes[i] = static_cast<std::uint8_t>(0x10 + i);
        }
    }
};

std::string Hex(std::uint64_t value) {
    // 64 bits print as at most 16 hex digits, which fit with the terminator. Leading zeros are
    // dropped.
    char text[24];
    std::snprintf(text, sizeof text, "%" PRIX64, value);
    return text;
}

class ByteOrderTest : public testing::Test {
  protected:
    // The table outlives a test, so Init before and Reset after keep one test's base and mode from
    // reaching the next.
    void SetUp() override { ByteOrder::Init(); }
    void TearDown() override { ByteOrder::Reset(); }
};

// Every value slot read at the memory's start: all slots of a kind must agree.
std::string ReadValues(void* at) {
    const ByteOrder::AccessorTable& t = ByteOrder::Accessors;
    std::string seen;
    auto add = [&](const char* kind, std::uint64_t value) {
        seen += std::string(seen.empty() ? "" : " ") + kind + Hex(value);
    };
    std::uint8_t b[3] = {};
    std::uint16_t w16[4] = {};
    std::uint32_t w32[4] = {};
    for (int i = 0; i < 3; ++i) {
        t.byte[i](at, b[i]);
    }
    for (int i = 0; i < 4; ++i) {
        t.word16[i](at, w16[i]);
        t.word32[i](at, w32[i]);
    }
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(w16[i], w16[0]);
        EXPECT_EQ(w32[i], w32[0]);
        // Just three byte slots are read, so i % 3 keeps the index in range; i = 3 compares b[0]
        // with itself.
        EXPECT_EQ(b[i % 3], b[0]);
    }
    std::uint64_t w64 = 0;
    t.word64(at, w64);
    add("b", b[0]);
    add("w", w16[0]);
    add("l", w32[0]);
    add("q", w64);
    return seen;
}

TEST_F(ByteOrderTest, ValueAccessorsByModeAndBase) {
    // Base 4 with mode 1 gives w1415, the bytes 14 15 taken in reversed order, where mode 0 gives
    // w1514. Modes 7 and -1 match mode 0 and still add the base.
    const struct {
        std::int32_t base;
        std::int32_t mode;
        const char* values;
    } cases[] = {
        {0, 0, "b10 w1110 l13121110 q1716151413121110"},
        {4, 0, "b14 w1514 l17161514 q1B1A191817161514"},
        {0, 1, "b10 w1011 l10111213 q1011121314151617"},
        {4, 1, "b14 w1415 l14151617 q1415161718191A1B"},
        {-2, 1, "b10 w1011 l10111213 q1011121314151617"},
        {4, 7, "b14 w1514 l17161514 q1B1A191817161514"},
        {4, -1, "b14 w1514 l17161514 q1B1A191817161514"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.base) + " mode " + std::to_string(c.mode));
        Memory memory;
        ByteOrder::SetByteOrder(c.base, c.mode);
        // Base -2 gets an address two bytes in, so the sum lands on bytes[0] and not before the
        // array.
        EXPECT_EQ(ReadValues(memory.bytes + (c.base < 0 ? 2 : 0)), c.values);
    }
    Memory memory;
    ByteOrder::SetByteOrder(4, 1);
    // Reset drops both settings: the values come from offset 0 again and in the host's order.
    ByteOrder::Reset();
    EXPECT_EQ(ReadValues(memory.bytes), "b10 w1110 l13121110 q1716151413121110");
}

// Mode 2 stores each value in the host's order at the address plus the base.
TEST_F(ByteOrderTest, WriteModeStoresInTheHostsOrder) {
    // Base 3 makes the stores land at bytes[3], clear of both ends, so a stray write on either
    // side shows.
    ByteOrder::SetByteOrder(3, 2);
    const struct {
        const char* kind;
        // Lambdas without captures convert to this plain pointer, so cases with different value
        // types share one table. A slot takes its value by reference, since in the other modes it
        // fills it; hence the local variables.
        void (*store)(void* at);
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"byte",
         [](void* at) {
             std::uint8_t v = 0xAB;
             ByteOrder::Accessors.byte[2](at, v);
         },
         {0xAB}},
        {"2 bytes",
         [](void* at) {
             std::uint16_t v = 0xABCD;
             ByteOrder::Accessors.word16[3](at, v);
         },
         {0xCD, 0xAB}},
        {"4 bytes",
         [](void* at) {
             std::uint32_t v = 0x01234567;
             ByteOrder::Accessors.word32[1](at, v);
         },
         {0x67, 0x45, 0x23, 0x01}},
        {"8 bytes",
         [](void* at) {
             std::uint64_t v = 0x0123456789ABCDEFull;
             ByteOrder::Accessors.word64(at, v);
         },
         {0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01}},
        {"real 1.5",
         [](void* at) {
             // The double is narrowed to a 4-byte real on the way: 1.5 is 0x3FC00000, stored as 00
             // 00 C0 3F.
             double v = 1.5;
             ByteOrder::Accessors.real(at, v);
         },
         {0x00, 0x00, 0xC0, 0x3F}},
        {"real arrays",
         [](void* at) {
             // The stored reals lie 4 bytes apart, half the size of the doubles they come from;
             // -2.0 is 0xC0000000.
             double v[2] = {1.5, -2.0};
             ByteOrder::Accessors.reals(at, v, 2);
         },
         {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x00, 0xC0}},
        {"2-byte arrays",
         [](void* at) {
             std::uint16_t v[2] = {0x0102, 0x0304};
             ByteOrder::Accessors.words16(at, v, 2);
         },
         {0x02, 0x01, 0x04, 0x03}},
        {"4-byte arrays",
         [](void* at) {
             std::uint32_t v[1] = {0x01020304};
             ByteOrder::Accessors.words32(at, v, 1);
         },
         {0x04, 0x03, 0x02, 0x01}},
        {"8-byte arrays",
         [](void* at) {
             std::uint64_t v[1] = {0x0102030405060708ull};
             ByteOrder::Accessors.words64(at, v, 1);
         },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
        {"byte arrays",
         [](void* at) {
             std::uint8_t v[3] = {7, 8, 9};
             ByteOrder::Accessors.bytes(at, v, 3);
         },
         {7, 8, 9}},
        {"an empty array",
         [](void* at) {
             std::uint8_t v[3] = {7, 8, 9};
             ByteOrder::Accessors.bytes(at, v, 0);
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Memory memory;
        Memory before;
        c.store(memory.bytes);
        std::vector<std::uint8_t> expected(before.bytes, before.bytes + 32);
        // The stored bytes are laid over the untouched pattern and all 32 bytes are compared, so a
        // store that is too long or misplaced fails too. For the empty array nothing may change.
        std::copy(c.bytes.begin(), c.bytes.end(), expected.begin() + 3);
        EXPECT_EQ(std::vector<std::uint8_t>(memory.bytes, memory.bytes + 32), expected);
    }
}

std::uint32_t FloatBits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// Reals: 4-byte patterns widened, read as they are in mode 0 and reversed in mode 1.
TEST_F(ByteOrderTest, RealAccessorsWiden) {
    for (std::int32_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // The fields start 4 bytes in, at the base offset.
        std::uint32_t words[4] = {0, FloatBits(1.5f), FloatBits(-0.25f), FloatBits(3.0e38f)};
        // Reversing the patterns first lets the same expected values serve both modes.
        if (mode == 1) {
            ByteOrder::SwapArray(4, words, words, 4);
        }
        ByteOrder::SetByteOrder(4, mode);
        double one = 0.0;
        // The address words + 1 plus the base of 4 bytes is words[2], which holds -0.25.
        ByteOrder::Accessors.real(words + 1, one);
        EXPECT_EQ(one, -0.25);
        // Four entries for a count of 3: the last 9.0 must survive.
        double all[4] = {9.0, 9.0, 9.0, 9.0};
        ByteOrder::Accessors.reals(words, all, 3);
        EXPECT_EQ(all[0], 1.5);
        EXPECT_EQ(all[1], -0.25);
        EXPECT_EQ(all[2], static_cast<double>(3.0e38f));
        EXPECT_EQ(all[3], 9.0);
    }
}

TEST_F(ByteOrderTest, ArrayAccessorsByMode) {
    // Mode 1 reverses the bytes within an element, not the order of the elements: the first 2-byte
    // one goes from 0x1312 to 0x1213, and the second still comes from offset 4.
    const struct {
        std::int32_t mode;
        std::vector<std::uint16_t> w16;
        std::vector<std::uint32_t> w32;
        std::vector<std::uint64_t> w64;
    } cases[] = {
        {0, {0x1312, 0x1514}, {0x15141312, 0x19181716}, {0x1918171615141312ull}},
        {1, {0x1213, 0x1415}, {0x12131415, 0x16171819}, {0x1213141516171819ull}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Memory memory;
        ByteOrder::SetByteOrder(2, c.mode);
        // The last element of these arrays is a sentinel: the counts passed below are one less
        // than the lengths.
        std::uint16_t w16[3] = {0, 0, 0xEEEE};
        std::uint32_t w32[3] = {0, 0, 0xEEEE};
        std::uint64_t w64[2] = {0, 0xEEEE};
        std::uint8_t b[4] = {0, 0, 0, 0xEE};
        ByteOrder::Accessors.words16(memory.bytes, w16, 2);
        ByteOrder::Accessors.words32(memory.bytes, w32, 2);
        ByteOrder::Accessors.words64(memory.bytes, w64, 1);
        ByteOrder::Accessors.bytes(memory.bytes, b, 3);
        EXPECT_EQ(std::vector<std::uint16_t>(w16, w16 + 3),
                  (std::vector<std::uint16_t>{c.w16[0], c.w16[1], 0xEEEE}));
        EXPECT_EQ(std::vector<std::uint32_t>(w32, w32 + 3),
                  (std::vector<std::uint32_t>{c.w32[0], c.w32[1], 0xEEEE}));
        EXPECT_EQ(std::vector<std::uint64_t>(w64, w64 + 2),
                  (std::vector<std::uint64_t>{c.w64[0], 0xEEEE}));
        EXPECT_EQ(std::vector<std::uint8_t>(b, b + 4),
                  (std::vector<std::uint8_t>{0x12, 0x13, 0x14, 0xEE}));
        // A count below 1 or a NIL address leaves the array alone.
        std::uint32_t kept[2] = {5, 6};
        ByteOrder::Accessors.words32(memory.bytes, kept, 0);
        ByteOrder::Accessors.words32(memory.bytes, kept, -3);
        // The nil test has to look at the address as passed; with the base of 2 added it would no
        // longer be nil.
        ByteOrder::Accessors.words32(nullptr, kept, 2);
        EXPECT_EQ(kept[0], 5u);
        EXPECT_EQ(kept[1], 6u);
    }
}

TEST_F(ByteOrderTest, SwapsOfValues) {
    EXPECT_EQ(ByteOrder::Swap16(0x1234), 0x3412);
    EXPECT_EQ(ByteOrder::Swap32(0x12345678u), 0x78563412u);
    // The argument is the reversed bit pattern as an integer: 0x0000C03F turns into 0x3FC00000,
    // which is 1.5 as a 4-byte real. The 8-byte pattern ending in F83F turns into
    // 0x3FF8000000000000, also 1.5.
    EXPECT_EQ(ByteOrder::SwapReal(0x0000C03Fu), 1.5);
    EXPECT_EQ(ByteOrder::SwapReal(0x000080BFu), -1.0);
    EXPECT_EQ(ByteOrder::SwapLongReal(0x000000000000F83Full), 1.5);
    EXPECT_EQ(ByteOrder::SwapLongReal(0x00000000000000C0ull), -2.0);
}

TEST_F(ByteOrderTest, SwapArrayBySize) {
    // Sizes 3 and 1 and counts 0 and -1 leave the destination as it was; 2 x 3 writes six bytes
    // and leaves the last two.
    const struct {
        std::int32_t size;
        std::int32_t count;
        std::vector<std::uint8_t> out;
    } cases[] = {
        {2, 3, {0x11, 0x10, 0x13, 0x12, 0x15, 0x14, 0xEE, 0xEE}},
        {4, 2, {0x13, 0x12, 0x11, 0x10, 0x17, 0x16, 0x15, 0x14}},
        {8, 1, {0x17, 0x16, 0x15, 0x14, 0x13, 0x12, 0x11, 0x10}},
        {3, 2, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {1, 4, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {4, 0, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {2, -1, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " x " + std::to_string(c.count));
        Memory memory;
        std::uint8_t out[8];
        std::memset(out, 0xEE, sizeof out);
        ByteOrder::SwapArray(c.size, memory.bytes, out, c.count);
        EXPECT_EQ(std::vector<std::uint8_t>(out, out + 8), c.out);
    }
    // In place: source and destination the same.
    Memory memory;
    // This works only if an element is read whole before its bytes are written back.
    ByteOrder::SwapArray(4, memory.bytes, memory.bytes, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(memory.bytes, memory.bytes + 5),
              (std::vector<std::uint8_t>{0x13, 0x12, 0x11, 0x10, 0x14}));
    ByteOrder::SwapArray(2, nullptr, memory.bytes, 1);
    EXPECT_EQ(memory.bytes[0], 0x13);
}

TEST_F(ByteOrderTest, BlockOperations) {
    Memory a;
    Memory b;
    EXPECT_TRUE(ByteOrder::Equal(a.bytes, b.bytes, 32));
    b.bytes[31] = 0;
    EXPECT_FALSE(ByteOrder::Equal(a.bytes, b.bytes, 32));
    EXPECT_TRUE(ByteOrder::Equal(a.bytes, b.bytes, 31));
    EXPECT_FALSE(ByteOrder::Equal(nullptr, b.bytes, 1));
    // A nil address compares unequal even for a count of 0.
    EXPECT_FALSE(ByteOrder::Equal(a.bytes, nullptr, 0));

    ByteOrder::Fill(a.bytes + 2, 3, 0x7F);
    EXPECT_EQ(std::vector<std::uint8_t>(a.bytes, a.bytes + 6),
              (std::vector<std::uint8_t>{0x10, 0x11, 0x7F, 0x7F, 0x7F, 0x15}));
    ByteOrder::Fill(nullptr, 3, 0);
    ByteOrder::Fill(a.bytes, 0, 0);
    EXPECT_EQ(a.bytes[0], 0x10);

    // Overlapping moves either way.
    Memory m;
    // The source comes first. Copying upward byte by byte would overwrite offsets 2 and 3 before
    // they are read and give 10 11 10 11 10 11. The move down below has the opposite hazard:
    // copying from the top end would spoil it.
    ByteOrder::Move(m.bytes, m.bytes + 2, 4);
    EXPECT_EQ(std::vector<std::uint8_t>(m.bytes, m.bytes + 7),
              (std::vector<std::uint8_t>{0x10, 0x11, 0x10, 0x11, 0x12, 0x13, 0x16}));
    Memory n;
    ByteOrder::Move(n.bytes + 2, n.bytes, 4);
    EXPECT_EQ(std::vector<std::uint8_t>(n.bytes, n.bytes + 7),
              (std::vector<std::uint8_t>{0x12, 0x13, 0x14, 0x15, 0x14, 0x15, 0x16}));
    ByteOrder::Move(nullptr, n.bytes, 4);
    ByteOrder::Move(m.bytes, n.bytes, 0);
    EXPECT_EQ(n.bytes[0], 0x12);
}

// The stored formats' own little-endian fields.
TEST_F(ByteOrderTest, StoredFieldsAreLittleEndian) {
    // The fields take offsets 1 to 14 without padding, and the zeros at 0 and 15 show that nothing
    // spills over. 1.5 is 0x3FF8000000000000, so its F8 3F come last.
    std::uint8_t block[16] = {};
    ByteOrder::PutLE16(block, 1, 0xABCD);
    ByteOrder::PutLE32(block, 3, 0x01234567u);
    ByteOrder::PutLEDouble(block, 7, 1.5);
    EXPECT_EQ(std::vector<std::uint8_t>(block, block + 16),
              (std::vector<std::uint8_t>{0, 0xCD, 0xAB, 0x67, 0x45, 0x23, 0x01, 0, 0, 0, 0, 0, 0,
                                         0xF8, 0x3F, 0}));
    EXPECT_EQ(ByteOrder::GetLE16(block, 1), 0xABCD);
    EXPECT_EQ(ByteOrder::GetLE32(block, 3), 0x01234567u);
    EXPECT_EQ(ByteOrder::GetLEDouble(block, 7), 1.5);
}

} // namespace
