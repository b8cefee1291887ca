// Run-time support: length-prefixed strings, traps, integer operations, reals as text.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// Length := characters before the first NUL (the whole array without one), at most 255.
void CToLengthPrefixed(LengthPrefixedString& lps, ConstCharArray array);
// Copies min(length, HIGH + 1) characters, then a NUL when fewer than HIGH + 1 were copied.
void LengthPrefixedToC(LengthPrefixedString lps, CharArray array);
// Characters before the first NUL, at most HIGH + 1.
std::int32_t StrLength(ConstCharArray array);
// count + 1 bytes of the process heap with count characters of source and a NUL; nil when
// memory runs out or count < 0.
void NewTextCopy(char*& text, const char* source, std::int32_t count);

// Each shows its message in a box owned by the frame, then calls `Halt`.
[[noreturn]] void CaseErrorTrap();
[[noreturn]] void FunctionReturnTrap();
[[noreturn]] void HaltTrap();
[[noreturn]] void BreakTrap();

// MOD: the remainder with truncation, plus b when negative; a MOD 0 is a.
std::int32_t IntMod(std::int32_t a, std::int32_t b);
// n > 0 left, n <= 0 right by -n with zeros; the count taken modulo 32.
std::uint32_t Shift32(std::uint32_t value, std::int32_t n);
// The same on a 16-bit value extended with zeros to 32 bits.
std::uint32_t Shift16(std::uint16_t value, std::int32_t n);

// Reads as the C runtime's strtod does in any locale (white space, a sign, a decimal or "0x"
// hexadecimal number, an infinity or a not-a-number). status 0 ok, 1 out of range (overflow, or
// a result below the smallest normal real), 2 characters follow the number, 3 nil (chars null)
// or empty.
void StringToReal(ConstCharArray text, double& value, std::int32_t& status);
// The texts of printf's "% .*E" (digits - 1 decimals), "% .*f" and the engineering form, cut to
// min(HIGH + 1, 40) characters; exponents have a sign and at least two digits.
void RealToExpText(double value, std::int32_t digits, CharArray text);
void RealToFixText(double value, std::int32_t decimals, CharArray text);
void RealToEngText(double value, std::int32_t decimals, CharArray text);

} // namespace Host
