// Run-time support: length-prefixed strings, traps, integer operations, reals as text.
#include "host/RuntimeSupport.h"

#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

// A formatted text; long ones (beyond the inline room) go to the heap.
class FormattedText {
  public:
    const char* Data() const { return heap_.empty() ? inline_ : heap_.data(); }
    std::size_t Size() const { return size_; }

    void Format(const char* format, ...) {
        va_list args;
        va_start(args, format);
        va_list again;
        va_copy(again, args);
        int needed = std::vsnprintf(inline_, sizeof inline_, format, args);
        va_end(args);
        size_ = needed > 0 ? static_cast<std::size_t>(needed) : 0;
        if (size_ >= sizeof inline_) {
            heap_.resize(size_ + 1);
            std::vsnprintf(heap_.data(), heap_.size(), format, again);
            heap_.resize(size_);
        }
        va_end(again);
    }

    // Exponents keep a sign and at least two digits: "E+003" becomes "E+03", "E+100" stays.
    void TrimExponent() {
        char* text = heap_.empty() ? inline_ : heap_.data();
        const char* e = static_cast<const char*>(std::memchr(text, 'E', size_));
        if (e == nullptr) {
            return;
        }
        std::size_t digits = static_cast<std::size_t>(e - text) + 1;
        if (digits < size_ && (text[digits] == '+' || text[digits] == '-')) {
            ++digits;
        }
        std::size_t zeros = 0;
        while (size_ - digits - zeros > 2 && text[digits + zeros] == '0') {
            ++zeros;
        }
        if (zeros > 0) {
            std::memmove(text + digits, text + digits + zeros, size_ - digits - zeros);
            size_ -= zeros;
        }
    }

  private:
    char inline_[128];
    std::string heap_;
    std::size_t size_ = 0;
};

// At most min(HIGH + 1, 40) characters, then a NUL when there is room.
void CutInto(const FormattedText& source, CharArray text) {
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
    // strtod needs a NUL: a full array is read from a copy.
    std::string copy;
    const char* start = text.chars;
    if (length == text.Size()) {
        copy.assign(text.chars, static_cast<std::size_t>(length));
        start = copy.c_str();
    }
    char* end = nullptr;
    errno = 0;
    value = std::strtod(start, &end);
    if (*end != '\0') {
        status = 2;
    } else if (errno == ERANGE) {
        status = 1;
    } else {
        status = 0;
    }
}

void RealToExpText(double value, std::int32_t digits, CharArray text) {
    FormattedText formatted;
    formatted.Format("% .*E", digits - 1, value);
    formatted.TrimExponent();
    CutInto(formatted, text);
}

void RealToFixText(double value, std::int32_t decimals, CharArray text) {
    FormattedText formatted;
    formatted.Format("% .*f", decimals, value);
    CutInto(formatted, text);
}

void RealToEngText(double value, std::int32_t decimals, CharArray text) {
    FormattedText formatted;
    if (value == 0.0) {
        formatted.Format("%*.*fE0", decimals + 2, decimals, value);
    } else if (!std::isfinite(value)) {
        // No exponent to speak of: the value as the C runtime writes it.
        formatted.Format("%.*f", decimals, value);
    } else {
        auto e = static_cast<std::int32_t>(std::floor(std::log10(std::fabs(value))));
        std::int32_t q = FloorDiv3(e) * 3;
        std::int32_t r = e - q == 0 ? 3 : e - q;
        std::int32_t width = r + decimals + 1 + (value < 0.0 ? 1 : 0);
        formatted.Format("%*.*fE%1d", width, decimals, Mantissa(value, q), q);
    }
    CutInto(formatted, text);
}

} // namespace Host
