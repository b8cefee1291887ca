// The file layer: paths, file records and result codes.
#pragma once

#include <cstdint>

namespace Files {

void Init();

// Path separator, end of line (0 CR, 1 CR LF, 2 LF) and type code of new files.
extern char Separator;
extern std::int32_t EndOfLine;
extern char TypeCode[4];
// The file layer's current directory, a full host path.
extern char CurrentDirectory[261];
// The result code of the last file operation: 0 success, negative on failure.
extern std::int32_t LastResult;

// Start-up: separator "\", CR LF, type "????", the start-up directory as current directory.
std::int32_t SetDefaults();

} // namespace Files
