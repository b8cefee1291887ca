// Numbers appended to open-array strings in fixed-width fields.
#include "runtime/NumberText.h"

#include <cmath>
#include <cstring>

#include "host/RuntimeSupport.h"
#include "runtime/NumberScan.h"
#include "runtime/Strings.h"

namespace NumberText {

namespace {

bool initialised = false;

// Room of the local text of a real; the host conversions give at most 40 characters.
constexpr std::int32_t RealTextHigh = 79;
constexpr std::int32_t HostTextLimit = 40;
// Significant digits that keep an exponent text, three exponent digits included, within the
// host's 40 characters.
constexpr std::int32_t MaxDigits = 33;

// Index of the first NUL; -1 when the array is full.
std::int32_t EndOf(CharArray s) {
    if (s.high < 0) {
        return -1;
    }
    const void* nul = std::memchr(s.chars, '\0', static_cast<std::size_t>(s.Size()));
    return nul == nullptr ? -1 : static_cast<std::int32_t>(static_cast<const char*>(nul) - s.chars);
}

// The star field of width w from start; its stars end at HIGH - 1 at the latest.
void StarField(CharArray s, std::int32_t start, std::int64_t w) {
    std::int64_t last = start + w - 1;
    if (last > s.high - 1) {
        last = s.high - 1;
    }
    std::int32_t i = start;
    for (; i <= last; ++i) {
        s[i] = (i == start && w >= 3) ? ' ' : '*';
    }
    s[i] = '\0';
}

// Digits of a number, least significant first.
struct Digits {
    char text[32];
    std::int32_t count = 0;
};

Digits InBase(std::uint32_t value, std::uint32_t base) {
    static constexpr char Letters[] = "0123456789ABCDEF";
    Digits d;
    do {
        d.text[d.count++] = Letters[value % base];
        value /= base;
    } while (value != 0);
    return d;
}

// Minimal width: the number as long as it needs, or a star field over the rest of the array.
void AppendMinimal(CharArray s, std::int32_t start, const Digits& d, bool negative) {
    if (start + d.count > s.high) {
        StarField(s, start, s.high - start + 1);
        return;
    }
    std::int32_t i = start;
    if (negative) {
        s[i++] = '-';
    }
    for (std::int32_t k = d.count - 1; k >= 0; --k) {
        s[i++] = d.text[k];
    }
    if (i <= s.high) {
        s[i] = '\0';
    }
}

// A field of `width` (at least 1) from start that ends at or before HIGH.
void AppendField(CharArray s, std::int32_t start, std::int32_t width, const Digits& d,
                 bool negative) {
    const std::int32_t end = start + width - 1;
    if (end < s.high) {
        s[end + 1] = '\0';
    }
    std::int32_t i = end;
    for (std::int32_t k = 0; k < d.count; ++k) {
        if (i < start) {
            StarField(s, start, width);
            return;
        }
        s[i--] = d.text[k];
    }
    if (negative) {
        if (i < start) {
            StarField(s, start, width);
            return;
        }
        s[i--] = '-';
    }
    for (; i >= start; --i) {
        s[i] = ' ';
    }
}

void AppendNumber(CharArray s, std::int32_t width, const Digits& d, bool negative,
                  bool minimalAllowed) {
    std::int32_t start = EndOf(s);
    if (start < 0) {
        return;
    }
    if (width < 1) {
        if (minimalAllowed) {
            AppendMinimal(s, start, d, negative);
        }
        return;
    }
    if (static_cast<std::int64_t>(start) + width - 1 > s.high) {
        return;
    }
    AppendField(s, start, width, d, negative);
}

// Right-aligned in w: blanks up to HIGH at most, then the text cut at the array's end.
void AppendAligned(CharArray s, const char* text, std::int32_t w) {
    std::int32_t start = EndOf(s);
    if (start < 0) {
        return;
    }
    auto length = static_cast<std::int32_t>(std::strlen(text));
    std::int32_t i = start;
    while (i - start + length < w && i < s.high) {
        s[i++] = ' ';
    }
    s[i] = '\0';
    Strings::Append(s, ConstCharArray(text, length));
}

// True for infinities and not-a-numbers, whose text is then "INF" or "NAN".
bool NotFinite(double value, char* text) {
    if (std::isinf(value)) {
        std::strcpy(text, "INF");
        return true;
    }
    if (std::isnan(value)) {
        std::strcpy(text, "NAN");
        return true;
    }
    return false;
}

// The exponent after "E" in two digits, or in as many as it needs beyond two.
void NormaliseExponent(char* text) {
    char* e = std::strchr(text, 'E');
    if (e == nullptr) {
        return;
    }
    char* digits = e + 1;
    if (*digits == '+' || *digits == '-') {
        ++digits;
    }
    auto count = static_cast<std::int32_t>(std::strlen(digits));
    std::int32_t zeros = 0;
    while (count - zeros > 2 && digits[zeros] == '0') {
        ++zeros;
    }
    if (zeros > 0) {
        std::memmove(digits, digits + zeros, static_cast<std::size_t>(count - zeros) + 1);
    } else if (count == 1) {
        digits[2] = '\0';
        digits[1] = digits[0];
        digits[0] = '0';
    }
}

void ExponentText(double value, std::int32_t digits, char* text) {
    if (digits > MaxDigits) {
        digits = MaxDigits;
    }
    Host::RealToExpText(value, digits, CharArray(text, RealTextHigh));
    NormaliseExponent(text);
}

// The signed exponent that follows "E"; 0 when there are no digits.
std::int32_t ExponentOf(const char* e) {
    const char* p = e + 1;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') {
        ++p;
    }
    std::int32_t n = 0;
    for (; *p >= '0' && *p <= '9' && n < 100000; ++p) {
        n = n * 10 + (*p - '0');
    }
    return negative ? -n : n;
}

std::int32_t FieldWidth(CharArray s, std::int32_t width) {
    return width < s.high ? width : s.high;
}

} // namespace

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
    NumberScan::Init();
}

void AppendInt(std::int32_t value, CharArray s, std::int32_t width) {
    // The magnitude in unsigned arithmetic, so that -2147483648 is shown as it is.
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    AppendNumber(s, width, InBase(magnitude, 10), value < 0, true);
}

void AppendCard(std::uint32_t value, CharArray s, std::int32_t width) {
    AppendNumber(s, width, InBase(value, 10), false, true);
}

void AppendHex(std::uint32_t value, CharArray s, std::int32_t width) {
    AppendNumber(s, width, InBase(value, 16), false, false);
}

void AppendOct(std::uint32_t value, CharArray s, std::int32_t width) {
    AppendNumber(s, width, InBase(value, 8), false, false);
}

void AppendBin(std::uint16_t value, CharArray s, std::int32_t width, std::int32_t bits) {
    if (bits < 1 || bits > 16) {
        bits = 16;
    }
    std::int32_t start = EndOf(s);
    if (start < 0) {
        return;
    }
    const std::uint32_t masked = value & ((1u << bits) - 1u);
    Digits d;
    if (width < 1) {
        d = InBase(masked, 2);
        AppendMinimal(s, start, d, false);
        return;
    }
    if (width < bits || static_cast<std::int64_t>(start) + width - 1 > s.high) {
        StarField(s, start, width);
        return;
    }
    for (std::int32_t bit = 0; bit < bits; ++bit) {
        d.text[d.count++] = ((masked >> bit) & 1u) != 0 ? '1' : '0';
    }
    AppendField(s, start, width, d, false);
}

void AppendReal(double value, CharArray s, std::int32_t width) {
    std::int32_t w = FieldWidth(s, width);
    if (w < 7) {
        Strings::Append(s, "***");
        return;
    }
    char text[RealTextHigh + 1] = "";
    if (!NotFinite(value, text)) {
        ExponentText(value, w - 6, text);
    }
    AppendAligned(s, text, w);
}

void AppendFixed(double value, CharArray s, std::int32_t width, std::int32_t decimals) {
    std::int32_t w = FieldWidth(s, width);
    if (decimals < 0 || w < static_cast<std::int64_t>(decimals) + 2) {
        Strings::Append(s, "***");
        return;
    }
    char text[RealTextHigh + 1] = "";
    if (!NotFinite(value, text)) {
        Host::RealToFixText(value, decimals, CharArray(text, RealTextHigh));
    }
    auto length = static_cast<std::int32_t>(std::strlen(text));
    // A text at the host's limit may have been cut: it counts as too long.
    if (length > w || length >= HostTextLimit) {
        AppendReal(value, s, w < 12 ? w : 12);
        return;
    }
    AppendAligned(s, text, w);
}

void AppendEng(double value, CharArray s, std::int32_t width) {
    std::int32_t w = FieldWidth(s, width);
    if (w < 6) {
        Strings::Append(s, "***");
        return;
    }
    char text[RealTextHigh + 1] = "";
    if (!NotFinite(value, text)) {
        ExponentText(value, w - 3, text);
        char* e = std::strchr(text, 'E');
        if (e == nullptr) {
            std::strcat(text, " ");
        } else {
            std::int32_t exponent = ExponentOf(e);
            // Floored: 10^-1 is 100 x 10^-3.
            std::int32_t q = exponent >= 0 ? exponent / 3 : -((2 - exponent) / 3);
            std::int32_t r = exponent - 3 * q;
            if (q >= -8 && q <= 8) {
                // The text starts with its sign place: digit, point, then at least two digits.
                for (std::int32_t k = 0; k < r; ++k) {
                    text[2 + k] = text[3 + k];
                    text[3 + k] = '.';
                }
                e[0] = NumberScan::PrefixLetter(q + NumberScan::PrefixUnit);
                e[1] = '\0';
            }
        }
    }
    AppendAligned(s, text, w);
}

} // namespace NumberText
