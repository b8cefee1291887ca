// Host events: the 256-entry event ring and the message pumps.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// One event. In memory the message and window fields are pointer-sized.
struct HostEventRecord {
    std::int32_t what;
    std::uint32_t when; // message time, milliseconds
    std::int32_t x;
    std::int32_t y;
    std::intptr_t message;
    std::int32_t modifiers;
    WindowRecord* window; // nil for menu commands
    std::int32_t subCode;
};

constexpr std::int32_t EventQueueCapacity = 256;

// TRUE from a mouse-down to the next mouse-up in a document window.
extern bool ButtonDown;

// Allocates the ring zero-filled; out of memory shows "Out of memory." and halts.
void NewEventQueue();
void DisposeEventQueue();

// Takes at most one pending Windows message (accelerators first, then translated and
// dispatched) and returns `ButtonDown` as it was before.
bool PumpOneMessage();

} // namespace Host
