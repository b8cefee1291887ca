// The standard open and save dialogs.
#include "host/HostFileDialogs.h"
#include "host/HostFiles.h"
#include "host/Win32.h"

namespace Host {

std::int32_t FileDialogFilterIndex = 1;

bool StandardFileDialog(char*, std::int32_t, const char*, const char*, std::int32_t, const char*) {
    return false;
}

} // namespace Host
