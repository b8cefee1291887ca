// The colour picker.
#pragma once

#include <cstdint>

namespace ColorPicker {

void Init();

// Start chain: reads the marker for the fixed 16-colour table.
void CheckColorSwitch();

} // namespace ColorPicker
