// The keypad editor with its GOLD prefix key.
#pragma once

#include <cstdint>

namespace KeypadEditor {

void Init();

} // namespace KeypadEditor
