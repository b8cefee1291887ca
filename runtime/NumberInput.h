// Numbers read on from a position of a string: pos is advanced past what was read.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

namespace NumberInput {

void Init();

// TRUE with the signed value once digits were read; beyond the range FALSE with 2147483647 (or
// -2147483648 when negative), pos on the digit that overflowed.
bool StrToLongInt(ConstCharArray s, std::int32_t& pos, std::int32_t& value);
// No sign; FALSE without digits, after a "-" (value 0) and beyond 4294967295 (value 429496729).
bool StrToLongCard(ConstCharArray s, std::int32_t& pos, std::uint32_t& value);
// Binary digits; TRUE when they end at the text's end or at a blank.
bool StrToBinSet(ConstCharArray s, std::int32_t& pos, std::uint16_t& set);
// A real number without prefix letters; FALSE with 0.0 when there is none or it is out of range.
bool StrToReal(ConstCharArray s, std::int32_t& pos, double& x);
// A real number with an optional SI prefix letter.
bool StrToRealPrefix(ConstCharArray s, std::int32_t& pos, double& x);

} // namespace NumberInput
