// Array items of dialogs.
#pragma once

#include <cstdint>

#include "dialogs/DialDef.h"

namespace DialArrays {

void Init();

// Tells the dialog's array items whether the dialog is active.
void DialogActive(DialDef::DialogRecord* dialog, bool active);

} // namespace DialArrays
