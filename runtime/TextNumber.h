// Numbers read from whole strings: each reader returns -1 for success, otherwise the index
// where reading stopped.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

namespace TextNumber {

void Init();

// A signed decimal number; -1 once digits were read, whatever follows them. Beyond the range
// value := 2147483647 (or -2147483648 when negative) and the index of the digit that overflowed.
std::int32_t StrToInt(ConstCharArray s, std::int32_t& value);
// An unsigned decimal number, no sign: a "-" gives value 0 and the index after it; beyond
// 4294967295 value := 429496729 and the index of the digit that overflowed.
std::int32_t StrToCard(ConstCharArray s, std::uint32_t& value);
// Binary digits after blanks; -1 when they end at the text's end or at a blank.
std::int32_t StrToBin(ConstCharArray s, std::uint16_t& set);
// Hexadecimal digits (either case) after blanks; -1 when the text ends after them (also for an
// empty or all-blank text), else the index of the first other character. Beyond 0FFFFFFFFh
// value := 0FFFFFFFFh and the index of the digit that overflowed.
std::int32_t StrToHex(ConstCharArray s, std::uint32_t& value);
// As StrToHex with the digits 0 to 7.
std::int32_t StrToOct(ConstCharArray s, std::uint32_t& value);
// A real with an optional SI prefix letter; -1 only when the number takes the whole text.
std::int32_t StrToReal(ConstCharArray s, double& x);
// The same without prefix letters.
std::int32_t StrToRealPlain(ConstCharArray s, double& x);

} // namespace TextNumber
