// Number scanners and the table of SI prefix letters.
#include "runtime/NumberScan.h"

#include <cstring>
#include <string>

#include "host/RuntimeSupport.h"
#include "runtime/Strings.h"

namespace NumberScan {

namespace {

bool initialised = false;

// Index 6 is the micro sign of the Windows character set.
constexpr char DefaultPrefixes[PrefixCount + 1] = "yzafpn\xB5m kMGTPEZY";
constexpr std::int32_t MicroIndex = 6;

// Filled by Init.
char prefixes[PrefixCount] = {};

// The character at i; NUL outside the array, so that a position past the end reads as the end.
char At(ConstCharArray s, std::int32_t i) {
    return (i >= 0 && i <= s.high) ? s.chars[i] : '\0';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void SkipBlanks(ConstCharArray s, std::int32_t& pos) {
    while (At(s, pos) == ' ') {
        ++pos;
    }
}

// The characters taken from a real number, kept whole however long the text is; short
// numerals stay in the inline buffer.
class Numeral {
  public:
    void Push(char c) {
        if (!spilled_ && length_ < Inline) {
            small_[length_++] = c;
            return;
        }
        if (!spilled_) {
            big_.assign(small_, static_cast<std::size_t>(length_));
            spilled_ = true;
        }
        big_.push_back(c);
        ++length_;
    }
    void Truncate(std::int32_t n) {
        length_ = n;
        if (spilled_) {
            big_.resize(static_cast<std::size_t>(n));
        }
    }
    std::int32_t Length() const { return length_; }
    // The numeral as an open array whose slot HIGH holds its NUL.
    ConstCharArray Text() {
        if (spilled_) {
            return ConstCharArray(big_.c_str(), length_);
        }
        small_[length_] = '\0';
        return ConstCharArray(small_, length_);
    }

  private:
    static constexpr std::int32_t Inline = 79;
    char small_[Inline + 1];
    std::int32_t length_ = 0;
    bool spilled_ = false;
    std::string big_;
};

// Index of c in the prefix table; -1 when absent (NUL is never found).
std::int32_t PrefixIndex(char c) {
    if (c == '\0') {
        return -1;
    }
    for (std::int32_t i = 0; i < PrefixCount; ++i) {
        if (prefixes[i] == c) {
            return i;
        }
    }
    return -1;
}

} // namespace

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
    std::memcpy(prefixes, DefaultPrefixes, sizeof prefixes);
}

char PrefixLetter(std::int32_t index) {
    return (index >= 0 && index < PrefixCount) ? prefixes[index] : ' ';
}

void SetMicroChar(char c) {
    if (c != '\0') {
        prefixes[MicroIndex] = c;
    }
}

char GetMicroChar() {
    return prefixes[MicroIndex];
}

bool ScanBinary(ConstCharArray s, std::uint16_t& set, std::int32_t& pos) {
    set = 0;
    SkipBlanks(s, pos);
    std::int32_t taken = 0;
    for (char c = At(s, pos); c == '0' || c == '1'; c = At(s, ++pos)) {
        if (taken < 16) {
            set = static_cast<std::uint16_t>((set << 1) | (c == '1' ? 1u : 0u));
            ++taken;
        }
    }
    char end = At(s, pos);
    return end == '\0' || end == ' ';
}

bool ScanDecimal(ConstCharArray s, std::uint32_t& value, bool& positive, bool& overflow,
                 std::int32_t& pos, std::uint32_t limit, bool allowSign) {
    value = 0;
    positive = true;
    overflow = false;
    SkipBlanks(s, pos);
    char c = At(s, pos);
    if (c == '+') {
        ++pos;
    } else if (c == '-') {
        ++pos;
        positive = false;
        if (!allowSign) {
            overflow = true;
            return false;
        }
    }
    SkipBlanks(s, pos);
    const std::uint32_t tenth = limit / 10;
    const std::uint32_t lastDigit = limit % 10;
    bool digits = false;
    for (c = At(s, pos); IsDigit(c); c = At(s, ++pos)) {
        auto d = static_cast<std::uint32_t>(c - '0');
        // The largest values are read exactly: only a result beyond the limit overflows.
        if (value > tenth || (value == tenth && d > lastDigit)) {
            overflow = true;
            value = tenth;
            return false;
        }
        value = value * 10 + d;
        digits = true;
    }
    return digits;
}

bool ScanReal(ConstCharArray s, std::int32_t& pos, std::int32_t& len, bool allowPrefix, double& x) {
    len = Strings::Length(s);
    x = 0.0;
    Numeral numeral;
    bool wholeDigits = false;
    bool fractionDigits = false;
    bool exponentDigits = false;

    SkipBlanks(s, pos);
    char c = At(s, pos);
    if (c == '+' || c == '-') {
        numeral.Push(c);
        ++pos;
        SkipBlanks(s, pos);
    }
    const std::int32_t signLength = numeral.Length();
    if (At(s, pos) == '0') {
        while (At(s, pos) == '0') {
            ++pos;
        }
        numeral.Push('0');
        wholeDigits = true;
    }
    for (c = At(s, pos); IsDigit(c); c = At(s, ++pos)) {
        numeral.Push(c);
        wholeDigits = true;
    }
    c = At(s, pos);
    if (c == '.' || c == ',') {
        if (!wholeDigits) {
            numeral.Push('0');
        }
        numeral.Push('.');
        for (c = At(s, ++pos); IsDigit(c); c = At(s, ++pos)) {
            numeral.Push(c);
            fractionDigits = true;
        }
    }
    c = At(s, pos);
    if (c == 'E' || c == 'e') {
        // A mantissa without digits (E5, .E5) stands for 1; ".5E3" keeps its 0.5.
        if (!wholeDigits && !fractionDigits) {
            numeral.Truncate(signLength);
            numeral.Push('1');
        }
        numeral.Push('E');
        c = At(s, ++pos);
        if (c == '+' || c == '-') {
            numeral.Push(c);
            c = At(s, ++pos);
        }
        for (; IsDigit(c); c = At(s, ++pos)) {
            numeral.Push(c);
            exponentDigits = true;
        }
    }
    if (!wholeDigits && !fractionDigits && !exponentDigits) {
        return false;
    }
    // Only a number with digits takes a prefix letter: "abc" stops at its "a".
    std::int32_t scale = 0;
    if (allowPrefix) {
        if (At(s, pos) == ' ') {
            ++pos;
        }
        c = At(s, pos);
        std::int32_t index = PrefixIndex(c == 'u' ? GetMicroChar() : c);
        if (index >= 0) {
            ++pos;
            scale = 3 * (index - PrefixUnit);
        }
    }
    SkipBlanks(s, pos);
    std::int32_t status = 0;
    double value = 0.0;
    Host::StringToReal(numeral.Text(), value, status);
    if (status != 0) {
        return false;
    }
    for (; scale > 0; scale -= 3) {
        value *= 1000.0;
    }
    for (; scale < 0; scale += 3) {
        value *= 0.001;
    }
    x = value;
    return true;
}

} // namespace NumberScan
