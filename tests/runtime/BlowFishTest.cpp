/*
 * Checks a Blowfish key schedule and block cipher, first against published vectors and then
 * against their own rules for key bytes, byte order, refused input and buffer lengths. The vector
 * tests pass hex text through PublishedEncrypt, which stretches the key in PublishedKey, swaps the
 * bytes of each word on the way in and out, and hands back hex for the comparison. The other tests
 * call SetKey themselves and compare whole contexts or buffers byte for byte. A context has to be
 * keyed by SetKey before a block or buffer call uses it; each test keys its own.
 */
#include "runtime/BlowFish.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes two digits at a time, so "F0E1" gives the bytes F0 and E1. An odd last digit is dropped
// and an empty string gives no bytes; std::stoul throws on a pair it cannot read as a number.
Bytes FromHex(const std::string& hex) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Writes uppercase digits, high half first, because results are compared as text with tables in
// uppercase: 4E becomes '4' from 4 and 'E' from 14.
std::string ToHex(const Bytes& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (std::uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// Reverses the bytes of each 4-byte group: a big-endian word's bytes become the little-endian
// bytes of the same word.
Bytes SwapWords(Bytes bytes) {
    // One to three bytes left after the last whole group stay in place. Swapping twice restores
    // the input, so the same helper serves before and after the cipher.
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        std::swap(bytes[i], bytes[i + 3]);
        std::swap(bytes[i + 1], bytes[i + 2]);
    }
    return bytes;
}

// The published cipher reads key words and block halves big-endian and uses the key bytes in
// turn: the key repeated to the 72 bytes of the P-array, each word's bytes reversed, in mode
// 2 gives it the same words.
void PublishedKey(BlowFish::Context& context, const Bytes& key) {
    Bytes stretched;
    // A key of 01 02 03 stretches to 01 02 03 01 and on; that first group is swapped to 01 03 02
    // 01, which read little-endian is the word 01020301. The key must not be empty, since its size
    // is the divisor.
    for (std::size_t i = 0; i < 72; ++i) {
        stretched.push_back(key[i % key.size()]);
    }
    // Mode 2 matters here: mode 1 would leave out the last of the 72 bytes and fill its place from
    // the start of the key.
    ASSERT_TRUE(BlowFish::SetKey(&context, SwapWords(stretched).data(), 72, 2));
}

// Enciphers the published way; the block is deciphered back and checked on the way.
std::string PublishedEncrypt(const Bytes& key, const std::string& plain) {
    BlowFish::Context context;
    PublishedKey(context, key);
    // The swap turns the published big-endian halves into the little-endian ones the buffer calls
    // read; the same swap on the result turns them back for the table.
    Bytes block = SwapWords(FromHex(plain));
    EXPECT_TRUE(BlowFish::EncryptBuffer(&context, block.data(), 8));
    const std::string cipher = ToHex(SwapWords(block));
    EXPECT_TRUE(BlowFish::DecryptBuffer(&context, block.data(), 8));
    // The comparison is of text, so plain has to be given in uppercase and as exactly one block,
    // 16 digits.
    EXPECT_EQ(ToHex(SwapWords(block)), plain);
    return cipher;
}

// One row in hex digits: an 8-byte key, an 8-byte block and the block it enciphers to.
struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// The published variable-key table.
const Vector variableKey[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

TEST(BlowFishTest, PublishedVariableKeyVectors) {
    for (const Vector& v : variableKey) {
        SCOPED_TRACE(v.key);
        EXPECT_EQ(PublishedEncrypt(FromHex(v.key), v.plain), v.cipher);
    }
}

// The published set-key table: the first 1 to 24 bytes of one key on one block.
TEST(BlowFishTest, PublishedSetKeyVectors) {
    const Bytes key = FromHex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    const char* const ciphers[] = {
        "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05",
        "B39E44481BDB1E6E", "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82",
        "15750E7A4F4EC577", "122BA70B3AB64AE0", "3A833C9AFFC537F6", "9409DA87A90F6BF2",
        "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F", "93142887EE3BE15C",
        "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
        "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
    };
    // Length 1 fills the key array with F0 alone and length 24 goes into it three times. Lengths
    // such as 5 or 7 do not divide 72, so their last repeat is cut off partway.
    for (std::size_t length = 1; length <= key.size(); ++length) {
        SCOPED_TRACE(length);
        const Bytes part(key.begin(), key.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(PublishedEncrypt(part, "FEDCBA9876543210"), ciphers[length - 1]);
    }
}

// The halves are little-endian words: a block's bytes and EncryptBlock's words agree.
TEST(BlowFishTest, BlocksAreTwoLittleEndianHalves) {
    BlowFish::Context context;
    ASSERT_TRUE(BlowFish::SetKey(&context, "halves", 6, 2));
    std::uint8_t block[8] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    // The bytes 01 02 03 04, lowest first, make 04030201. If the buffer call read them big-endian
    // it would encipher 01020304 instead, and the two results would part.
    std::uint32_t left = 0x04030201;
    std::uint32_t right = 0x08070605;
    BlowFish::EncryptBlock(&context, left, right);
    ASSERT_TRUE(BlowFish::EncryptBuffer(&context, block, 8));
    // Shifts put the lowest byte first whatever the host's byte order, so the expected bytes do
    // not lean on it.
    const std::uint8_t expected[8] = {
        static_cast<std::uint8_t>(left),        static_cast<std::uint8_t>(left >> 8),
        static_cast<std::uint8_t>(left >> 16),  static_cast<std::uint8_t>(left >> 24),
        static_cast<std::uint8_t>(right),       static_cast<std::uint8_t>(right >> 8),
        static_cast<std::uint8_t>(right >> 16), static_cast<std::uint8_t>(right >> 24)};
    EXPECT_EQ(0, std::memcmp(block, expected, 8));
    BlowFish::DecryptBlock(&context, left, right);
    EXPECT_EQ(left, 0x04030201u);
    EXPECT_EQ(right, 0x08070605u);
}

// The length stands apart from the key text because it may count the string's closing NUL, as
// "abcf" with length 5 does.
struct Schedule {
    const char* key;
    std::int32_t length;
    std::int32_t mode;
};

// Returns the raw bytes of the keyed context, so that two schedules compare with one equality. The
// local context starts uninitialised, so equal results also need SetKey to write its whole extent.
Bytes ContextOf(const Schedule& s) {
    BlowFish::Context context;
    EXPECT_TRUE(BlowFish::SetKey(&context, s.key, s.length, s.mode)) << s.key;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&context);
    return Bytes(bytes, bytes + sizeof context);
}

// Mode 2 takes all the bytes; mode 1 all but the last (byte 0 alone for one or two), so its
// last byte does not count; mode 0 counts one byte less than mode 1.
TEST(BlowFishTest, KeyModesTakeTheirBytes) {
    // In the first group each schedule uses "abc": 3 of 3 bytes in mode 2, 4 less 1 in mode 1, 5
    // less 2 in mode 0. In the last, 12 bytes are four repeats of 1, 2, 3, and 19 bytes in mode 1
    // leave 18, six repeats, so wrapping gives the same key words.
    const Schedule same[][3] = {
        {{"abc", 3, 2}, {"abcd", 4, 1}, {"abcde", 5, 0}},
        {{"a", 1, 2}, {"a", 1, 1}, {"ab", 2, 1}},
        {{"a", 1, 2}, {"ab", 2, 0}, {"abc", 3, 0}},
        {{"abcd", 4, 1}, {"abce", 4, 1}, {"abcf", 5, 0}},
        {{"\x01\x02\x03", 3, 2},
         {"\x01\x02\x03\x01\x02\x03\x01\x02\x03\x01\x02\x03", 12, 2},
         {"\x01\x02\x03\x01\x02\x03\x01\x02\x03\x01\x02\x03\x01\x02\x03\x01\x02\x03\x01", 19, 1}},
    };
    for (const auto& group : same) {
        SCOPED_TRACE(group[0].key);
        EXPECT_EQ(ContextOf(group[0]), ContextOf(group[1]));
        EXPECT_EQ(ContextOf(group[0]), ContextOf(group[2]));
    }
    // Each pair differs in one way that must count: a byte taken in mode 2, "abcd" cut to "abc" in
    // mode 1 and to "ab" in mode 0, a changed third byte that mode 1 still takes, and the order of
    // the bytes.
    const Schedule differ[][2] = {
        {{"abc", 3, 2}, {"abd", 3, 2}},   {{"abcd", 4, 2}, {"abcd", 4, 1}},
        {{"abcd", 4, 1}, {"abcd", 4, 0}}, {{"abcd", 4, 1}, {"abdd", 4, 1}},
        {{"ab", 2, 2}, {"ba", 2, 2}},
    };
    for (const auto& pair : differ) {
        SCOPED_TRACE(std::string(pair[0].key) + " " + pair[1].key);
        EXPECT_NE(ContextOf(pair[0]), ContextOf(pair[1]));
    }
}

// With the key bytes 1, 2, 3 in mode 2 the first key word is the little-endian word of 1, 2,
// 3, 1: the published schedule with that word read big-endian gives the same context.
TEST(BlowFishTest, ModeTwoWrapsTheKeyLittleEndian) {
    BlowFish::Context ours;
    ASSERT_TRUE(BlowFish::SetKey(&ours, "\x01\x02\x03", 3, 2));
    BlowFish::Context published;
    // Twelve bytes hold 1, 2, 3 four times and also make three whole words, so the pattern closes.
    // PublishedKey repeats them six times to 72 and swaps again, which undoes the swap here:
    // SetKey receives plain 1, 2, 3 repeated.
    PublishedKey(published, SwapWords(FromHex("010203010203010203010203")));
    EXPECT_EQ(0, std::memcmp(&ours, &published, sizeof ours));
}

TEST(BlowFishTest, RefusedSchedulesLeaveTheContext) {
    const struct {
        const char* what;
        bool nilContext;
        const char* key;
        std::int32_t length;
        std::int32_t mode;
    } cases[] = {
        {"mode 3", false, "key", 3, 3},           {"mode -1", false, "key", 3, -1},
        {"length 1 in mode 0", false, "k", 1, 0}, {"length 0 in mode 1", false, "k", 0, 1},
        {"length 0 in mode 2", false, "k", 0, 2}, {"negative length", false, "k", -4, 2},
        {"NIL key", false, nullptr, 3, 2},        {"NIL context", true, "key", 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BlowFish::Context context;
        // The fill pattern shows a partial write: a refused call that had begun the schedule would
        // leave bytes other than A5.
        std::memset(&context, 0xA5, sizeof context);
        EXPECT_FALSE(BlowFish::SetKey(c.nilContext ? nullptr : &context, c.key, c.length, c.mode));
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&context);
        EXPECT_EQ(Bytes(bytes, bytes + sizeof context), Bytes(sizeof context, 0xA5));
    }
    // The 72 bytes of the P-array and four S-boxes of 256 four-byte words: 72 + 4096 = 4168.
    EXPECT_EQ(4168, BlowFish::ContextSize());
}

// Whole blocks change and come back; the bytes after the last whole block stay as they are.
TEST(BlowFishTest, BuffersRoundTripWithTheirTailUntouched) {
    BlowFish::Context context;
    ASSERT_TRUE(BlowFish::SetKey(&context, "round trip", 10, 2));
    std::mt19937 random(7);
    // Lengths 0 and 5 hold no whole block, 13 holds one and a tail of 5, 63 holds seven and a tail
    // of 7, and 1000 is exactly 125 blocks.
    for (std::int32_t length : {0, 5, 8, 13, 16, 63, 1000}) {
        SCOPED_TRACE(length);
        Bytes plain(static_cast<std::size_t>(length));
        for (auto& b : plain) {
            b = static_cast<std::uint8_t>(random());
        }
        Bytes data = plain;
        ASSERT_TRUE(BlowFish::EncryptBuffer(&context, data.data(), length));
        const std::size_t whole = static_cast<std::size_t>(length / 8 * 8);
        EXPECT_TRUE(std::equal(data.begin() + static_cast<std::ptrdiff_t>(whole), data.end(),
                               plain.begin() + static_cast<std::ptrdiff_t>(whole)));
        for (std::size_t block = 0; block < whole; block += 8) {
            EXPECT_NE(0, std::memcmp(data.data() + block, plain.data() + block, 8)) << block;
        }
        ASSERT_TRUE(BlowFish::DecryptBuffer(&context, data.data(), length));
        EXPECT_EQ(data, plain);
    }
    std::uint8_t block[8] = {};
    EXPECT_FALSE(BlowFish::EncryptBuffer(nullptr, block, 8));
    EXPECT_FALSE(BlowFish::DecryptBuffer(nullptr, block, 8));
}

// Buffers are worked on several blocks at a time: every length, up to a few groups of them and
// a rest, gives each block what EncryptBlock and DecryptBlock give it alone; the copying form
// gives the same bytes and leaves its source as it was.
TEST(BlowFishTest, BuffersAreTheirBlocksOneByOne) {
    BlowFish::Context context;
    ASSERT_TRUE(BlowFish::SetKey(&context, "one by one", 10, 2));
    std::mt19937 random(11);
    // The bound is 159, so the lengths run through 0 to 19 whole blocks, each with tails of 0 to 7
    // bytes.
    for (std::int32_t length = 0; length <= 8 * 19 + 7; ++length) {
        SCOPED_TRACE(length);
        Bytes plain(static_cast<std::size_t>(length));
        for (auto& b : plain) {
            b = static_cast<std::uint8_t>(random());
        }
        Bytes expected = plain;
        Bytes backExpected = plain;
        for (std::size_t at = 0; at + 8 <= expected.size(); at += 8) {
            std::uint32_t halves[2];
            // The copy takes the host's byte order, which agrees with the cipher's little-endian
            // halves on a little-endian host.
            std::memcpy(halves, plain.data() + at, 8);
            BlowFish::EncryptBlock(&context, halves[0], halves[1]);
            std::memcpy(expected.data() + at, halves, 8);
            // The halves now hold enciphered words, so they are loaded again: backExpected is the
            // plain block deciphered directly, not a round trip.
            std::memcpy(halves, plain.data() + at, 8);
            BlowFish::DecryptBlock(&context, halves[0], halves[1]);
            std::memcpy(backExpected.data() + at, halves, 8);
        }
        Bytes data = plain;
        ASSERT_TRUE(BlowFish::EncryptBuffer(&context, data.data(), length));
        EXPECT_EQ(data, expected);
        data = plain;
        ASSERT_TRUE(BlowFish::DecryptBuffer(&context, data.data(), length));
        EXPECT_EQ(data, backExpected);
        const Bytes source = plain;
        // The extra byte is a guard against writing past the end, and it keeps the vector from
        // being empty when length is 0.
        Bytes copy(plain.size() + 1, 0xEE);
        ASSERT_TRUE(BlowFish::EncryptBufferTo(&context, source.data(), copy.data(), length));
        EXPECT_EQ(source, plain);
        EXPECT_EQ(Bytes(copy.begin(), copy.end() - 1), expected);
        EXPECT_EQ(copy.back(), 0xEE);
    }
    std::uint8_t block[8] = {};
    EXPECT_FALSE(BlowFish::EncryptBufferTo(nullptr, block, block, 8));
    // A missing source or target is refused even though 3 bytes hold no whole block; with length
    // 0, as below, both may be null.
    EXPECT_FALSE(BlowFish::EncryptBufferTo(&context, nullptr, block, 3));
    EXPECT_FALSE(BlowFish::EncryptBufferTo(&context, block, nullptr, 3));
    EXPECT_TRUE(BlowFish::EncryptBufferTo(&context, nullptr, nullptr, 0));
}

} // namespace
