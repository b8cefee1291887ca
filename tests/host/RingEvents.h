// Reading the host event ring in tests.
#pragma once

#include <vector>

#include "host/HostEvents.h"

// Every event the ring holds, taken in order.
inline std::vector<Host::HostEventRecord> TakeAll() {
    std::vector<Host::HostEventRecord> taken;
    Host::HostEventRecord e;
    while (Host::GetNextEvent(e)) {
        taken.push_back(e);
    }
    return taken;
}
