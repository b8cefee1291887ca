// Numbers appended to open-array strings in fixed-width fields: integers, cardinals, binary,
// octal and hexadecimal digits, reals in exponent, fixed-point and engineering form.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

namespace NumberText {

void Init();

// Every writer appends at the string's first NUL and never writes past the array; a full
// string (no NUL) gets nothing. The field holds `width` characters, the number right-aligned
// with blanks in front. A number that does not fit shows as a star field: a blank and stars
// (only stars below width 3), the stars ending at HIGH - 1 at the latest, then a NUL.

// Integer fields: one that would end past HIGH appends nothing, one that ends at HIGH fills
// the array without a NUL. Width below 1: as long as the number needs; when that does not fit,
// the rest of the array becomes a star field.
void AppendInt(std::int32_t value, CharArray s, std::int32_t width);
void AppendCard(std::uint32_t value, CharArray s, std::int32_t width);
// No prefix; a width below 1 appends nothing.
void AppendHex(std::uint32_t value, CharArray s, std::int32_t width);
void AppendOct(std::uint32_t value, CharArray s, std::int32_t width);
// The lowest `bits` bits (1 to 16, any other number 16), bit 0 rightmost. Width below 1: from
// the highest set bit down ("0" for the empty set); a width below `bits` or a field that would
// end past HIGH gives a star field (cut at the array's end).
void AppendBin(std::uint16_t value, CharArray s, std::int32_t width, std::int32_t bits);

// Real fields of w = min(HIGH, width) characters. A text longer than w is appended whole (cut at
// the array's end); infinities give "INF", not-a-numbers "NAN", a width too small "***".

// "% .*E" with w - 7 decimals, the exponent in two digits (three when needed); below 7 "***".
void AppendReal(double value, CharArray s, std::int32_t width);
// "% .*f" with the decimals; "***" when decimals < 0 or w < decimals + 2. A text longer than w
// (or one that reaches 40 characters) is replaced by the exponent form in min(w, 12).
void AppendFixed(double value, CharArray s, std::int32_t width, std::int32_t decimals);
// w - 3 significant digits, the exponent as an SI prefix letter (a blank for 10^0); numbers
// from 10^27 up or below 10^-24 keep the exponent form. Below 6 "***".
void AppendEng(double value, CharArray s, std::int32_t width);

} // namespace NumberText
