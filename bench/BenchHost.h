// Start-up of the host for the benchmarks that open windows: the instance, the command line,
// the frame, and the messages its creation left.
#pragma once

#include <windows.h>

#include "host/HostEntry.h"

inline void StartBenchHost() {
    Host::KeepInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    Host::CopyCommandLine();
    Host::HostInit();
    Host::DrainMessages();
}
