// The program's default directory.
#include "host/HostFileDialogs.h"
#include "host/HostFiles.h"

#include "runtime/Strings.h"

namespace Host {

namespace {

// Keeps one directory string in a fixed buffer, set and read back by copy.
char defaultDirectory[262] = "";

} // namespace

void SetDefaultDirectory(ConstCharArray text) {
    Strings::Assign(defaultDirectory, text);
    FileDialogFilterIndex = 1;
}

std::int32_t GetDefaultDirectory(char* buffer, std::int32_t size) {
    std::int32_t length = Strings::Length(defaultDirectory);
    if (size < length) {
        return -1;
    }
    for (std::int32_t i = 0; i < length; ++i) {
        buffer[i] = defaultDirectory[i];
    }
    // The terminator is written just when there is room: five characters in a 5-byte buffer return
    // 0 without one.
    if (length < size) {
        buffer[length] = '\0';
    }
    return 0;
}

} // namespace Host
