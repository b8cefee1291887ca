// Numbers read from whole strings.
#include "runtime/TextNumber.h"

#include "runtime/NumberScan.h"

namespace TextNumber {

namespace {

// Turns a string into a number and reports how far reading got. Decimal, binary and real texts go
// to the NumberScan scanners, whose outcome is mapped here to -1 or an index. Hexadecimal and
// octal share ReadDigits, which goes through the text itself with At and DigitValue.
bool initialised = false;

// Gives NUL past the end, so an array filled without a NUL ends like any other.
char At(ConstCharArray s, std::int32_t i) {
    return i <= s.high ? s.chars[i] : '\0';
}

// The value of a digit of the given base; -1 for any other character.
std::int32_t DigitValue(char c, std::uint32_t base) {
    std::int32_t d = -1;
    if (c >= '0' && c <= '9') {
        d = c - '0';
    } else if (c >= 'A' && c <= 'F') {
        d = c - 'A' + 10;
    } else if (c >= 'a' && c <= 'f') {
        d = c - 'a' + 10;
    }
    // The base is applied here: in octal "8" gives 8 and "A" gives 10, neither below 8, so both
    // are refused.
    return d < static_cast<std::int32_t>(base) ? d : -1;
}

// Hexadecimal (shift 4) or octal (shift 3) digits after blanks.
std::int32_t ReadDigits(ConstCharArray s, std::uint32_t& value, std::uint32_t shift) {
    const std::uint32_t base = 1u << shift;
    // The largest value that can take one more digit without losing its top bits: 0FFFFFFFh for
    // hexadecimal.
    const std::uint32_t largest = 0xFFFFFFFFu >> shift;
    value = 0;
    std::int32_t pos = 0;
    while (At(s, pos) == ' ') {
        ++pos;
    }
    for (;; ++pos) {
        char c = At(s, pos);
        if (c == '\0') {
            return -1;
        }
        std::int32_t d = DigitValue(c, base);
        if (d < 0) {
            return pos;
        }
        // For "123456789" in hexadecimal the first eight digits give 12345678h, above 0FFFFFFFh,
        // so the ninth ends the reading at index 8.
        if (value > largest) {
            value = 0xFFFFFFFFu;
            return pos;
        }
        value = (value << shift) | static_cast<std::uint32_t>(d);
    }
}

std::int32_t ReadReal(ConstCharArray s, double& x, bool allowPrefix) {
    std::int32_t pos = 0;
    std::int32_t len = 0;
    bool ok = NumberScan::ScanReal(s, pos, len, allowPrefix, x);
    // A scan that succeeds but stops before len still counts as a failure and gives the place
    // where it stopped.
    return (ok && pos >= len) ? -1 : pos;
}

} // namespace

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    NumberScan::Init();
}

std::int32_t StrToInt(ConstCharArray s, std::int32_t& value) {
    std::uint32_t magnitude = 0;
    bool positive = true;
    bool overflow = false;
    std::int32_t pos = 0;
    bool ok = NumberScan::ScanDecimal(s, magnitude, positive, overflow, pos, 2147483647u, true);
    if (overflow) {
        // 2147483648 does not fit the type, so the lowest value is written as a subtraction.
        value = positive ? 2147483647 : -2147483647 - 1;
        return pos;
    }
    auto signedValue = static_cast<std::int32_t>(magnitude);
    value = positive ? signedValue : -signedValue;
    return ok ? -1 : pos;
}

std::int32_t StrToCard(ConstCharArray s, std::uint32_t& value) {
    bool positive = true;
    bool overflow = false;
    std::int32_t pos = 0;
    bool ok = NumberScan::ScanDecimal(s, value, positive, overflow, pos, 4294967295u, false);
    return ok ? -1 : pos;
}

std::int32_t StrToBin(ConstCharArray s, std::uint16_t& set) {
    std::int32_t pos = 0;
    return NumberScan::ScanBinary(s, set, pos) ? -1 : pos;
}

std::int32_t StrToHex(ConstCharArray s, std::uint32_t& value) {
    return ReadDigits(s, value, 4);
}

std::int32_t StrToOct(ConstCharArray s, std::uint32_t& value) {
    return ReadDigits(s, value, 3);
}

std::int32_t StrToReal(ConstCharArray s, double& x) {
    return ReadReal(s, x, true);
}

std::int32_t StrToRealPlain(ConstCharArray s, double& x) {
    return ReadReal(s, x, false);
}

} // namespace TextNumber
