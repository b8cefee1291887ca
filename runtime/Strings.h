// Bounded string operations on open-array strings; nothing is allocated, nothing written
// outside the array, what does not fit is cut.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

namespace Strings {

void Init();

// Characters before the first NUL; HIGH + 1 when there is none.
std::int32_t Length(ConstCharArray s);
void Clear(CharArray s);
// Keeps at most HIGH(dst) characters and a NUL; a dst already that long is left untouched.
void Append(CharArray dst, ConstCharArray src);
// At most HIGH(dst) characters and a NUL; a four-character dst (HIGH 3) keeps all four, no NUL.
void Assign(CharArray dst, ConstCharArray src);
// Nothing when src is empty, at < 0 or at > Length(dst); a cut result keeps HIGH(dst) chars.
void Insert(CharArray dst, ConstCharArray src, std::int32_t at);
// Nothing when at < 0, n < 1 or the range runs past the end.
void Delete(CharArray s, std::int32_t at, std::int32_t n);
// dst := n characters of src from at; "" when the range is outside src.
void Copy(CharArray dst, ConstCharArray src, std::int32_t at, std::int32_t n);
// As Copy, and the characters are removed from src; no reduction of n.
void Extract(CharArray dst, CharArray src, std::int32_t at, std::int32_t n);
// Index of the first occurrence at or after start; -1 when there is none.
std::int32_t Pos(ConstCharArray s, ConstCharArray pattern, std::int32_t start);
// -1, 0 or 1 over the first na and nb characters, each ending earlier at its NUL.
std::int32_t CompareN(ConstCharArray a, ConstCharArray b, std::int32_t na, std::int32_t nb,
                      bool ignoreCase);
std::int32_t Compare(ConstCharArray a, ConstCharArray b);
bool Equal(ConstCharArray a, ConstCharArray b);
bool EqualNoCase(ConstCharArray a, ConstCharArray b);
// An ASCII letter in upper case; any other character as it is.
char Cap(char c);
// Source first: dst := src with a to z in upper case; a full dst gets no NUL.
void CapCopy(ConstCharArray src, CharArray dst);
void StripLeading(CharArray s, char ch);
void StripTrailing(CharArray s, char ch);
void ToLengthPrefixed(ConstCharArray s, LengthPrefixedString& p);
void FromLengthPrefixed(LengthPrefixedString p, CharArray s);

} // namespace Strings
