// The size of a named file.
#include "host/HostFiles.h"
#include "host/Win32.h"

namespace Host {

// Opens the file just long enough to ask its length; `size` is written only on success.
std::int32_t GetFileSizeByName(const char* name, std::int32_t& size) {
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return -static_cast<std::int32_t>(GetLastError());
    }
    LARGE_INTEGER length;
    std::int32_t result = 0;
    if (GetFileSizeEx(file, &length)) {
        // Capped before the cast: 3000000000 bytes give 2147483647, not a negative size.
        size =
            length.QuadPart > 2147483647 ? 2147483647 : static_cast<std::int32_t>(length.QuadPart);
    } else {
        // Read before CloseHandle, which may change the last error.
        result = -static_cast<std::int32_t>(GetLastError());
    }
    CloseHandle(file);
    return result;
}

} // namespace Host
