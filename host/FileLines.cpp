// Reading a file line by line.
#include "host/HostFiles.h"

namespace Host {

namespace {

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// LF after CR or CR after LF: the second byte belongs to the same line end.
bool Partners(char end, char next) {
    return IsLineEnd(next) && next != end;
}

} // namespace

std::int32_t ReadFileLine(FileHandle handle, char* buffer, std::int32_t& count) {
    const std::int32_t size = count;
    std::int32_t n = size;
    const std::int32_t result = ReadFileBytes(handle, n, buffer);
    if (result != 0 || n == 0) {
        if (size > 0) {
            buffer[0] = '\0';
        }
        count = 0;
        return result != 0 ? result : -38;
    }
    if (n < size) {
        buffer[n] = '\0';
    }
    std::int32_t i = 0;
    while (i < n && !IsLineEnd(buffer[i])) {
        ++i;
    }
    count = i;
    if (i == n) {
        return 0;
    }
    const char end = buffer[i];
    buffer[i] = '\0';
    std::int32_t giveBack = n - i - 1;
    if (giveBack > 0) {
        if (Partners(end, buffer[i + 1])) {
            --giveBack;
        }
    } else {
        // The line end was the last byte read: its partner may be the next byte of the file.
        char next = '\0';
        std::int32_t ahead = 1;
        if (ReadFileBytes(handle, ahead, &next) == 0 && ahead == 1 && !Partners(end, next)) {
            giveBack = 1;
        }
    }
    if (giveBack > 0) {
        return SeekFileHandle(handle, 1, -giveBack);
    }
    return 0;
}

} // namespace Host
