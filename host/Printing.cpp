// The printer device context of the process.
#include "host/HostPrinting.h"

#include "host/Win32.h"

namespace Host {

namespace {

HDC printerContext = nullptr;

} // namespace

void InitPrinting() {
    printerContext = nullptr;
}

} // namespace Host
