// Host system services used by the framework's start-up.
#pragma once

#include <cstdint>

namespace Host {

// Loads string resource `id` into the buffer (at most `size` characters with the NUL); the
// number of characters loaded.
std::int32_t LoadStringResource(char* buffer, std::int32_t size, std::int32_t id);

// 2 on Win32s, 1 on Windows 9x, 0 on Windows NT.
std::int32_t HostOSKind();

// The floating-point unit in its default state: all exceptions masked, round to nearest,
// extended precision (x87) and the SSE control word likewise.
void ResetFPU();

} // namespace Host
