// Reading a file line by line.
#include "host/HostFiles.h"
#include "host/Win32.h"

namespace Host {

std::int32_t ReadFileLine(FileHandle, char* buffer, std::int32_t& count) {
    if (count > 0) {
        buffer[0] = '\0';
    }
    count = 0;
    return -38;
}

} // namespace Host
