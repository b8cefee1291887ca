// File selection through the host file dialog.
#pragma once

#include <cstdint>

namespace FileSelect {

void Init();

// Start-up step; does nothing.
void Start();

} // namespace FileSelect
