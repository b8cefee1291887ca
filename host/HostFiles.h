// Host files: the default directory of the program.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// The start-up directory with a backslash appended; "" when Windows could not report it.
void SetDefaultDirectory(ConstCharArray text);
// -1 when `size` is smaller than the text's length; otherwise the text is copied (without a
// NUL when it exactly fills the buffer) and the result is 0.
std::int32_t GetDefaultDirectory(char* buffer, std::int32_t size);

// Opens the existing file shared for reading and reads its size (capped at 2147483647):
// 0, or the negated Windows error code.
std::int32_t GetFileSizeByName(const char* name, std::int32_t& size);

} // namespace Host
