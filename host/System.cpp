// Host system services.
#include "host/HostSystem.h"

#include <cfloat>

#include "host/HostEntry.h"
#include "host/Win32.h"

namespace Host {

std::int32_t LoadStringResource(char* buffer, std::int32_t size, std::int32_t id) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    buffer[0] = '\0';
    return LoadStringA(Instance(), static_cast<UINT>(id), buffer, size);
}

std::int32_t HostOSKind() {
    switch (PlatformId) {
    case 0:
        return 2;
    case 1:
        return 1;
    default:
        return 0;
    }
}

void ResetFPU() {
    // x87: all exceptions masked, round to nearest, 64-bit mantissa.
    std::uint16_t x87 = 0x037F;
    asm volatile("fninit\n\tfldcw %0" : : "m"(x87));
    // SSE: all exceptions masked, round to nearest, no flush to zero; sticky flags cleared.
    std::uint32_t mxcsr = 0x1F80;
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

} // namespace Host
