// The program's default directory.
#include "host/HostFiles.h"

namespace Host {

namespace {

char defaultDirectory[262] = "";

} // namespace

void SetDefaultDirectory(ConstCharArray text) {
    std::int32_t i = 0;
    for (; i <= text.high && i < static_cast<std::int32_t>(sizeof defaultDirectory) - 1 &&
           text[i] != '\0';
         ++i) {
        defaultDirectory[i] = text[i];
    }
    defaultDirectory[i] = '\0';
}

std::int32_t GetDefaultDirectory(char* buffer, std::int32_t size) {
    std::int32_t length = 0;
    while (defaultDirectory[length] != '\0') {
        ++length;
    }
    if (size < length) {
        return -1;
    }
    for (std::int32_t i = 0; i < length; ++i) {
        buffer[i] = defaultDirectory[i];
    }
    if (length < size) {
        buffer[length] = '\0';
    }
    return 0;
}

} // namespace Host
