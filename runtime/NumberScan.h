// Number scanners: binary digits, decimal integers under a limit, reals with an optional SI
// prefix letter; and the table of prefix letters with its settable micro character.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

namespace NumberScan {

void Init();

// Index 0 to 16 of the prefix table: the exponents -24 to 24 in steps of 3, index 8 a blank.
constexpr std::int32_t PrefixCount = 17;
constexpr std::int32_t PrefixUnit = 8;
// The letter at `index`; a blank outside 0 to 16.
char PrefixLetter(std::int32_t index);

// The micro entry (B5h by default); 0 is ignored. "u" reads as micro whatever it is.
void SetMicroChar(char c);
char GetMicroChar();

// Positions outside the array read as the end of the text; pos is never moved past it.

// set := the first 16 of the "0"/"1" digits after blanks, the 16th (or the last) as bit 0;
// further digits are passed over. TRUE when the digits end at the text's end or at a blank.
bool ScanBinary(ConstCharArray s, std::uint16_t& set, std::int32_t& pos);
// Decimal digits after blanks, an optional sign and blanks. TRUE when at least one digit was
// read and the number is at most `limit`. A digit that would take it beyond `limit` gives
// overflow, value := limit DIV 10 and FALSE with pos on that digit. A "-" without allowSign
// gives overflow and FALSE at once, pos after it.
bool ScanDecimal(ConstCharArray s, std::uint32_t& value, bool& positive, bool& overflow,
                 std::int32_t& pos, std::uint32_t limit, bool allowSign);
// A real number from pos (blanks, sign, digits, "." or "," as the decimal mark, exponent), with
// allowPrefix one optional blank and a prefix letter that scales it. len := Length(s). FALSE
// with x = 0.0 when no digit was seen or the number is out of range; pos ends after the number
// and the blanks that follow it.
bool ScanReal(ConstCharArray s, std::int32_t& pos, std::int32_t& len, bool allowPrefix, double& x);

} // namespace NumberScan
