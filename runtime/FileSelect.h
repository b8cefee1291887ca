// File selection through the host file dialog; the wildcard match and the file-name check.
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

// The host file dialog starting in the name's directory (the current directory when it has
// none) with its file name proposed, the pattern as filter and the title. TRUE with the chosen
// full path in name (with ChooseDirectory its directory part, ending with the separator);
// FALSE and name unchanged when cancelled.
bool FileDialog(CharArray name, ConstCharArray pattern, std::int32_t flags, ConstCharArray title);
// Does nothing (callers pass "LOAD" before a load dialog).
void SetDialogKind(ConstCharArray code);

// Matches the first nameLength characters of name against the first patternLength of pattern,
// "*" any run of characters not passing a ".", "?" any one character; in capitals unless exact.
bool WildcardMatch(ConstCharArray name, std::int32_t nameLength, ConstCharArray pattern,
                   std::int32_t patternLength, bool exact);
// message := ""; TRUE when the name holds no path separator and no pair of points, else FALSE
// with the message.
bool CheckFileName(ConstCharArray name, CharArray message);

} // namespace FileSelect
