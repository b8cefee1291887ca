// The function keys F1 to F15 (event codes 25 to 39) in the editor: a procedure an application
// installs, or the Shell's built-in action.
#pragma once

#include <cstdint>

namespace FunctionKeys {

void Init();

constexpr std::uint8_t FirstKey = 25;
constexpr std::uint8_t LastKey = 39;

using FunctionKeyProc = void (*)(std::int32_t count, bool gold);

// Per code 25 to 39 (index code - 25); NIL: the built-in action.
extern FunctionKeyProc FunctionKeyProcs[LastKey - FirstKey + 1];

// Codes 25 to 39.
bool IsFunctionKey(std::uint8_t code);
void ClearFunctionKeyProcs();
// The key's installed procedure with (count, FALSE), else its built-in action.
void FunctionKey(std::uint8_t code, std::int32_t count);
// The key's installed procedure with (count, TRUE), else "Undefined function key with GOLD.".
void GoldFunctionKey(std::uint8_t code, std::int32_t count);

} // namespace FunctionKeys
