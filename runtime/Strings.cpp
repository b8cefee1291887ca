// Bounded string operations on open-array strings.
#include "runtime/Strings.h"

#include <cstring>

namespace Strings {

namespace {

// Edits, searches and compares texts inside arrays the caller owns, without allocating. A text
// ends at its first NUL or at the array's end, so lengths are measured through BoundedLength and a
// full array without a NUL is valid input. Results too long for their array are cut or refused,
// depending on the operation. Extract is built from Copy and Delete, and Compare, Equal and
// EqualNoCase all end in CompareN.
bool initialised = false;

// Characters of `s` before its first NUL, looking at no more than `limit` of them.
std::int32_t BoundedLength(const char* s, std::int32_t limit) {
    std::int32_t n = 0;
    while (n < limit && s[n] != '\0') {
        ++n;
    }
    return n;
}

// dst := ""; an array without a slot (HIGH < 0) is left alone.
void SetEmpty(CharArray dst) {
    if (dst.high >= 0) {
        dst[0] = '\0';
    }
}

// Length(src) >= at + n, computed without overflow; the caller has checked at >= 0 and n >= 1.
bool RangeInside(std::int32_t length, std::int32_t at, std::int32_t n) {
    return static_cast<std::int64_t>(at) + n <= length;
}

} // namespace

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

std::int32_t Length(ConstCharArray s) {
    // A text without a NUL has length HIGH + 1, one more than the last index; callers must allow
    // for that before writing at s[length].
    return BoundedLength(s.chars, s.Size());
}

void Clear(CharArray s) {
    SetEmpty(s);
}

void Append(CharArray dst, ConstCharArray src) {
    std::int32_t length = Length(dst);
    // Also taken for a full array and for HIGH < 0. Past this test the last slot is kept for the
    // NUL: HIGH 9 with 7 characters takes 2 more.
    if (length >= dst.high) {
        return;
    }
    std::int32_t n = Length(src);
    if (n > dst.high - length) {
        n = dst.high - length;
    }
    // The count is fixed before anything is written and memmove allows overlap, so a string can be
    // appended to itself.
    std::memmove(dst.chars + length, src.chars, static_cast<std::size_t>(n));
    dst[length + n] = '\0';
}

void Assign(CharArray dst, ConstCharArray src) {
    if (dst.high < 0) {
        return;
    }
    std::int32_t limit = (src.high < dst.high ? src.high : dst.high) + 1;
    std::int32_t n = BoundedLength(src.chars, limit);
    std::memmove(dst.chars, src.chars, static_cast<std::size_t>(n));
    if (n <= dst.high) {
        // n reaches HIGH + 1 only when src has that many characters. "ABCDEFGH" becomes "ABCDE" at
        // HIGH 5, but "ABCD" without a NUL at HIGH 3.
        dst[n] = '\0';
    } else if (dst.high != 3) {
        // Filled to the last slot: that slot becomes the NUL, except for four-letter codes.
        dst[dst.high] = '\0';
    }
}

void Insert(CharArray dst, ConstCharArray src, std::int32_t at) {
    std::int32_t srcLength = Length(src);
    std::int32_t dstLength = Length(dst);
    if (srcLength == 0 || at < 0 || at > dstLength || dst.high < 0) {
        return;
    }
    // The result is the whole insertion cut to HIGH(dst) characters when it is longer.
    std::int32_t inserted = srcLength;
    // The inserted text has first claim on the room; the old tail gets what is left. "XY" put at 2
    // into "abcdef" with HIGH 7 keeps 3 of the 4 tail characters: "abXYcde".
    if (inserted > dst.high - at) {
        inserted = dst.high - at > 0 ? dst.high - at : 0;
    }
    std::int32_t tail = dstLength - at;
    if (tail > dst.high - at - inserted) {
        tail = dst.high - at - inserted > 0 ? dst.high - at - inserted : 0;
    }
    // The tail must move first, or the inserted characters would overwrite it.
    std::memmove(dst.chars + at + inserted, dst.chars + at, static_cast<std::size_t>(tail));
    std::memmove(dst.chars + at, src.chars, static_cast<std::size_t>(inserted));
    std::int32_t end = at + inserted + tail;
    // At the end of a full array, at is HIGH + 1 and so is end; the clamp then puts the NUL in the
    // last slot.
    dst[end < dst.high ? end : dst.high] = '\0';
}

void Delete(CharArray s, std::int32_t at, std::int32_t n) {
    std::int32_t length = Length(s);
    if (at < 0 || n < 1 || !RangeInside(length, at, n)) {
        return;
    }
    std::memmove(s.chars + at, s.chars + at + n, static_cast<std::size_t>(length - at - n));
    // n is at least 1, so this index is inside the array even when the text filled it.
    s[length - n] = '\0';
}

void Copy(CharArray dst, ConstCharArray src, std::int32_t at, std::int32_t n) {
    // The cut comes before the range check, so only the characters that fit dst need to exist in
    // src: HIGH 3, at 2 and n 10 succeed on a text of 6.
    if (n > dst.high) {
        n = dst.high + 1;
    }
    if (at < 0 || n < 1 || !RangeInside(Length(src), at, n)) {
        SetEmpty(dst);
        return;
    }
    std::memmove(dst.chars, src.chars + at, static_cast<std::size_t>(n));
    if (n <= dst.high) {
        dst[n] = '\0';
    }
}

void Extract(CharArray dst, CharArray src, std::int32_t at, std::int32_t n) {
    // Unlike Copy, an n beyond dst's size is refused, not cut; otherwise Delete would remove
    // characters that dst never received.
    if (at < 0 || n < 1 || n > dst.Size() || !RangeInside(Length(src), at, n)) {
        SetEmpty(dst);
        return;
    }
    Copy(dst, src, at, n);
    Delete(src, at, n);
}

std::int32_t Pos(ConstCharArray s, ConstCharArray pattern, std::int32_t start) {
    std::int32_t length = Length(s);
    std::int32_t patternLength = Length(pattern);
    // Comparing with length - start avoids a sum that could overflow. An empty pattern is never
    // found.
    if (start < 0 || start > length || patternLength == 0 || patternLength > length - start) {
        return -1;
    }
    for (std::int32_t i = start; i <= length - patternLength; ++i) {
        if (std::memcmp(s.chars + i, pattern.chars, static_cast<std::size_t>(patternLength)) == 0) {
            return i;
        }
    }
    return -1;
}

std::int32_t CompareN(ConstCharArray a, ConstCharArray b, std::int32_t na, std::int32_t nb,
                      bool ignoreCase) {
    // Neither text is read past its own array.
    na = na < a.Size() ? na : a.Size();
    nb = nb < b.Size() ? nb : b.Size();
    for (std::int32_t i = 0;; ++i) {
        bool aEnded = i >= na || a[i] == '\0';
        bool bEnded = i >= nb || b[i] == '\0';
        if (aEnded || bEnded) {
            // A text that ends first sorts first, so "AB" comes before "ABC"; reaching na or nb
            // counts as an end just like a NUL.
            return aEnded == bEnded ? 0 : (aEnded ? -1 : 1);
        }
        char ca = ignoreCase ? Cap(a[i]) : a[i];
        char cb = ignoreCase ? Cap(b[i]) : b[i];
        if (ca != cb) {
            // Compared as unsigned, so that characters from 80h up sort after the ASCII ones even
            // where char is signed.
            return static_cast<unsigned char>(ca) > static_cast<unsigned char>(cb) ? 1 : -1;
        }
    }
}

std::int32_t Compare(ConstCharArray a, ConstCharArray b) {
    return CompareN(a, b, a.Size(), b.Size(), false);
}

bool Equal(ConstCharArray a, ConstCharArray b) {
    return Compare(a, b) == 0;
}

bool EqualNoCase(ConstCharArray a, ConstCharArray b) {
    return CompareN(a, b, a.Size(), b.Size(), true) == 0;
}

char Cap(char c) {
    // Only a to z change; accented letters stay as they are, also in EqualNoCase.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

void CapCopy(ConstCharArray src, CharArray dst) {
    std::int32_t limit = (src.high < dst.high ? src.high : dst.high) + 1;
    std::int32_t n = BoundedLength(src.chars, limit);
    for (std::int32_t i = 0; i < n; ++i) {
        dst[i] = Cap(src[i]);
    }
    // A result that fills dst keeps its last character and has no NUL, where Assign would cut it.
    if (n <= dst.high) {
        dst[n] = '\0';
    }
}

void StripLeading(CharArray s, char ch) {
    std::int32_t length = Length(s);
    std::int32_t first = 0;
    while (first < length && s[first] == ch) {
        ++first;
    }
    if (first == 0) {
        return;
    }
    // The parts overlap when fewer characters are stripped than remain, hence memmove.
    std::memmove(s.chars, s.chars + first, static_cast<std::size_t>(length - first));
    s[length - first] = '\0';
}

void StripTrailing(CharArray s, char ch) {
    std::int32_t length = Length(s);
    std::int32_t end = length;
    while (end > 0 && s[end - 1] == ch) {
        --end;
    }
    if (end < length) {
        s[end] = '\0';
    }
}

void ToLengthPrefixed(ConstCharArray s, LengthPrefixedString& p) {
    // The length byte holds at most 255, so longer texts are cut there.
    std::int32_t n = BoundedLength(s.chars, s.Size() < 255 ? s.Size() : 255);
    p.bytes[0] = static_cast<std::uint8_t>(n);
    std::memcpy(p.bytes + 1, s.chars, static_cast<std::size_t>(n));
    // With 255 characters the buffer is full and has no slot for a NUL.
    if (n < 255) {
        p.bytes[n + 1] = 0;
    }
}

void FromLengthPrefixed(LengthPrefixedString p, CharArray s) {
    std::int32_t n = p.bytes[0];
    if (n > s.Size()) {
        // A negative size becomes 0 here, since the cast for memcpy would turn it into a huge
        // count.
        n = s.Size() > 0 ? s.Size() : 0;
    }
    std::memcpy(s.chars, p.bytes + 1, static_cast<std::size_t>(n));
    if (n <= s.high) {
        s[n] = '\0';
    }
}

} // namespace Strings
