// Run-time support: length-prefixed strings, traps, integer operations, reals as text.
#include "host/RuntimeSupport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "host/HostEntry.h"
#include "host/Win32.h"
#include "runtime/Strings.h"

namespace Host {

namespace {

// Longest text the real-to-text conversions give.
constexpr std::int32_t RealTextLimit = 40;

[[noreturn]] void Trap(const char* message) {
    HostMessageBox(FrameHwnd(), message, MB_OK | MB_ICONEXCLAMATION);
    Halt();
}

// A real as the C runtime's "%f" and "%E" write it: a blank flag, a minimum width (negative:
// left-aligned) and a precision (negative: 6). Infinities and not-a-numbers are "inf" and "nan"
// ("INF" and "NAN" for "%E"), a not-a-number never with a sign. Digits beyond every double's
// exact ones (all zeros) and blanks beyond the cut are left out: the text holds at least the
// first RealTextLimit characters of the whole one, and all of it when that is shorter.
class RealText {
  public:
    const char* Data() const { return text_; }
    std::size_t Size() const { return size_; }

    void Format(double value, bool exponentForm, bool blank, std::int64_t width,
                std::int32_t precision) {
        if (precision < 0) {
            precision = 6;
        }
        char number[NumberRoom];
        char* end = number;
        // Zeros the text stands for beyond the digits written.
        std::int64_t unwritten = 0;
        if (!std::isfinite(value)) {
            const bool nan = std::isnan(value);
            if (!nan && value < 0.0) {
                *end++ = '-';
            } else if (blank) {
                *end++ = ' ';
            }
            const char* word =
                nan ? (exponentForm ? "NAN" : "nan") : (exponentForm ? "INF" : "inf");
            end = std::copy(word, word + 3, end);
        } else {
            if (blank && !std::signbit(value)) {
                *end++ = ' ';
            }
            // Digits beyond these are zeros, and the text is then longer than the cut anyway.
            const std::int32_t digits = precision < ExactDigits ? precision : ExactDigits;
            unwritten = precision - digits;
            end = std::to_chars(end, number + NumberRoom, value,
                                exponentForm ? std::chars_format::scientific
                                             : std::chars_format::fixed,
                                digits)
                      .ptr;
            if (exponentForm) {
                // to_chars writes "e" and at least two exponent digits.
                *std::find(number, end, 'e') = 'E';
            }
        }
        const auto length = static_cast<std::int64_t>(end - number);
        const bool left = width < 0;
        std::int64_t pad = (left ? -width : width) - length - unwritten;
        if (pad > RealTextLimit) {
            pad = RealTextLimit;
        }
        size_ = 0;
        if (!left) {
            Blanks(pad);
        }
        std::memcpy(text_ + size_, number, static_cast<std::size_t>(length));
        size_ += static_cast<std::size_t>(length);
        if (left) {
            Blanks(pad);
        }
    }

    // "E" and the exponent in as many digits as it needs.
    void AppendExponent(std::int32_t exponent) {
        text_[size_++] = 'E';
        size_ = static_cast<std::size_t>(
            std::to_chars(text_ + size_, text_ + sizeof text_, exponent).ptr - text_);
    }

  private:
    // A double has at most 767 significant and 1074 fractional digits.
    static constexpr std::int32_t ExactDigits = 1100;
    // Sign, 309 integer digits, point, digits (or one digit, point, digits and exponent).
    static constexpr std::int32_t NumberRoom = 1 + 309 + 1 + ExactDigits + 8;

    void Blanks(std::int64_t n) {
        for (; n > 0; --n) {
            text_[size_++] = ' ';
        }
    }

    char text_[NumberRoom + RealTextLimit + 16];
    std::size_t size_ = 0;
};

// At most min(HIGH + 1, 40) characters, then a NUL when there is room.
void CutInto(const RealText& source, CharArray text) {
    std::int32_t n = static_cast<std::int32_t>(
        source.Size() < static_cast<std::size_t>(RealTextLimit) ? source.Size() : RealTextLimit);
    if (n > text.Size()) {
        n = text.Size() > 0 ? text.Size() : 0;
    }
    std::memcpy(text.chars, source.Data(), static_cast<std::size_t>(n));
    if (n <= text.high) {
        text[n] = '\0';
    }
}

std::int32_t FloorDiv3(std::int32_t e) {
    return e >= 0 ? e / 3 : -((-e + 2) / 3);
}

// value / 10^q; for the smallest values 10^-q is taken in two steps so that it stays finite.
double Mantissa(double value, std::int32_t q) {
    if (q >= 0) {
        return value / std::pow(10.0, q);
    }
    if (q < -300) {
        return value * 1e300 * std::pow(10.0, -q - 300);
    }
    return value * std::pow(10.0, -q);
}

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Whether a number (decimal, or hexadecimal with a binary exponent) that from_chars found out
// of range is too large rather than too small: its first significant digit's place plus its
// exponent, which is far from 0 for every number out of range.
bool TooLarge(const char* first, const char* last, bool hex) {
    const char marker = hex ? 'p' : 'e';
    // The place of the first significant digit: digits before the point, or minus the zeros
    // that lead after it.
    std::int64_t place = 0;
    bool point = false;
    bool significant = false;
    const char* p = first;
    for (; p != last && (*p | 0x20) != marker; ++p) {
        if (*p == '.') {
            point = true;
        } else if (*p != '0' || significant) {
            significant = true;
            place += point ? 0 : 1;
        } else if (point) {
            --place;
        }
    }
    std::int64_t exponent = 0;
    if (p != last && ++p != last) {
        const bool negative = *p == '-';
        if (*p == '+' || *p == '-') {
            ++p;
        }
        for (; p != last && *p >= '0' && *p <= '9' && exponent < 100000000; ++p) {
            exponent = exponent * 10 + (*p - '0');
        }
        exponent = negative ? -exponent : exponent;
    }
    return (hex ? 4 * place : place) + exponent > 0;
}

// Reads a real from [first, last) as the C runtime's strtod does: leading white space, a sign,
// then a decimal number, a hexadecimal one after "0x", or an infinity or not-a-number. Returns
// where reading stopped (first when there is no number; the value is then 0, negative when a
// "-" is followed by anything). A result that overflows, or underflows to zero or below the
// smallest normal real, is out of range; the value is then an infinity, a zero or the subnormal.
const char* ReadReal(const char* first, const char* last, double& value, bool& outOfRange) {
    outOfRange = false;
    const char* p = first;
    while (p != last && IsSpace(*p)) {
        ++p;
    }
    bool negative = false;
    if (p != last && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    value = negative && p != last ? -0.0 : 0.0;
    if (p == last || *p == '-') {
        return first;
    }
    double magnitude = 0.0;
    std::from_chars_result read{};
    bool hex = false;
    if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        const char* digits = p + 2;
        hex = digits != last && (IsHexDigit(*digits) ||
                                 (*digits == '.' && digits + 1 != last && IsHexDigit(digits[1])));
        if (!hex) {
            // "0x" without digits is the number 0 followed by the "x".
            return p + 1;
        }
        read = std::from_chars(digits, last, magnitude, std::chars_format::hex);
    } else {
        read = std::from_chars(p, last, magnitude, std::chars_format::general);
    }
    if (read.ec == std::errc::invalid_argument) {
        return first;
    }
    if (read.ec == std::errc::result_out_of_range) {
        outOfRange = true;
        magnitude = TooLarge(hex ? p + 2 : p, read.ptr, hex) ? HUGE_VAL : 0.0;
    } else if (std::fpclassify(magnitude) == FP_SUBNORMAL) {
        outOfRange = true;
    }
    value = negative ? -magnitude : magnitude;
    return read.ptr;
}

} // namespace

void CToLengthPrefixed(LengthPrefixedString& lps, ConstCharArray array) {
    std::int32_t n = Strings::Length(array);
    if (n > 255) {
        n = 255;
    }
    lps.bytes[0] = static_cast<std::uint8_t>(n);
    std::memcpy(lps.bytes + 1, array.chars, static_cast<std::size_t>(n));
}

void LengthPrefixedToC(LengthPrefixedString lps, CharArray array) {
    Strings::FromLengthPrefixed(lps, array);
}

std::int32_t StrLength(ConstCharArray array) {
    return Strings::Length(array);
}

void NewTextCopy(char*& text, const char* source, std::int32_t count) {
    text = nullptr;
    if (count < 0) {
        return;
    }
    auto* copy = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, static_cast<SIZE_T>(count) + 1));
    if (copy == nullptr) {
        return;
    }
    if (count > 0) {
        std::memcpy(copy, source, static_cast<std::size_t>(count));
    }
    copy[count] = '\0';
    text = copy;
}

void CaseErrorTrap() {
    Trap("Case error.");
}

void FunctionReturnTrap() {
    Trap("Function return error.");
}

void HaltTrap() {
    Trap("HALT called.");
}

void BreakTrap() {
    Trap("BREAK called.");
}

std::int32_t IntMod(std::int32_t a, std::int32_t b) {
    // Every remainder by -1 is 0 (and INT32_MIN % -1 would trap); a mod 0 is taken as a.
    if (b == 0 || b == -1) {
        return b == 0 ? a : 0;
    }
    std::int32_t r = a % b;
    if (r < 0) {
        r += b;
    }
    return r;
}

std::uint32_t Shift32(std::uint32_t value, std::int32_t n) {
    if (n > 0) {
        return value << (static_cast<std::uint32_t>(n) & 31u);
    }
    return value >> ((0u - static_cast<std::uint32_t>(n)) & 31u);
}

std::uint32_t Shift16(std::uint16_t value, std::int32_t n) {
    return Shift32(static_cast<std::uint32_t>(value), n);
}

void StringToReal(ConstCharArray text, double& value, std::int32_t& status) {
    std::int32_t length = text.chars == nullptr ? 0 : Strings::Length(text);
    if (length == 0) {
        status = 3;
        return;
    }
    const char* last = text.chars + length;
    bool outOfRange = false;
    const char* end = ReadReal(text.chars, last, value, outOfRange);
    if (end != last) {
        status = 2;
    } else if (outOfRange) {
        status = 1;
    } else {
        status = 0;
    }
}

void RealToExpText(double value, std::int32_t digits, CharArray text) {
    RealText formatted;
    formatted.Format(value, true, true, 0, digits > 0 ? digits - 1 : -1);
    CutInto(formatted, text);
}

void RealToFixText(double value, std::int32_t decimals, CharArray text) {
    RealText formatted;
    formatted.Format(value, false, true, 0, decimals);
    CutInto(formatted, text);
}

void RealToEngText(double value, std::int32_t decimals, CharArray text) {
    RealText formatted;
    if (value == 0.0) {
        formatted.Format(value, false, false, static_cast<std::int64_t>(decimals) + 2, decimals);
        formatted.AppendExponent(0);
    } else if (!std::isfinite(value)) {
        // No exponent to speak of: the value as the C runtime writes it.
        formatted.Format(value, false, false, 0, decimals);
    } else {
        auto e = static_cast<std::int32_t>(std::floor(std::log10(std::fabs(value))));
        std::int32_t q = FloorDiv3(e) * 3;
        std::int32_t r = e - q == 0 ? 3 : e - q;
        std::int64_t width = static_cast<std::int64_t>(r) + decimals + 1 + (value < 0.0 ? 1 : 0);
        formatted.Format(Mantissa(value, q), false, false, width, decimals);
        formatted.AppendExponent(q);
    }
    CutInto(formatted, text);
}

} // namespace Host
