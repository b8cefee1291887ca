// File selection through the host file dialog.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

namespace FileSelect {

void Init();

// Start-up step; does nothing.
void Start();

// Flags of FileDialog.
constexpr std::int32_t OpenFile = 1;
constexpr std::int32_t SaveFile = 2;
constexpr std::int32_t ChooseDirectory = 4;
constexpr std::int32_t MakeCurrent = 8;

// The host file dialog on the name, with the pattern as filter and the title; TRUE with the
// chosen name. A stand-in until file selection is built: no dialog, FALSE as if cancelled.
bool FileDialog(CharArray name, ConstCharArray pattern, std::int32_t flags, ConstCharArray title);

} // namespace FileSelect
