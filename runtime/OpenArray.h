// Open-array strings: a character array passed together with its upper bound HIGH.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// A writable character array of HIGH + 1 characters. Its text ends at the first NUL, or fills
// the array when there is none. Built implicitly from any char[N] (HIGH = N - 1).
struct CharArray {
    char* chars;
    std::int32_t high;

    template <std::size_t N>
    CharArray(char (&array)[N]) : chars(array), high(static_cast<std::int32_t>(N) - 1) {}
    CharArray(char* first, std::int32_t highIndex) : chars(first), high(highIndex) {}

    char& operator[](std::int32_t i) const { return chars[i]; }
    std::int32_t Size() const { return high + 1; }
};

// A read-only character array; also built from a string literal (HIGH = its length, the NUL).
struct ConstCharArray {
    const char* chars;
    std::int32_t high;

    template <std::size_t N>
    ConstCharArray(const char (&array)[N]) : chars(array), high(static_cast<std::int32_t>(N) - 1) {}
    template <std::size_t N>
    ConstCharArray(char (&array)[N]) : chars(array), high(static_cast<std::int32_t>(N) - 1) {}
    ConstCharArray(CharArray array) : chars(array.chars), high(array.high) {}
    ConstCharArray(const char* first, std::int32_t highIndex) : chars(first), high(highIndex) {}

    char operator[](std::int32_t i) const { return chars[i]; }
    std::int32_t Size() const { return high + 1; }
};

// A NUL-terminated text as a read-only open array: HIGH is its length, the index of its NUL.
inline ConstCharArray FromCString(const char* text) {
    return ConstCharArray(text, static_cast<std::int32_t>(std::strlen(text)));
}

// 256 bytes: an unsigned length byte (0 to 255), then the characters. The form in which texts
// cross the host interface.
struct LengthPrefixedString {
    std::uint8_t bytes[256];
};
