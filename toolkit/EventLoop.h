// The event step, the modal loops, the redraw dispatch and the start and quit chains.
#pragma once

#include "host/HostTypes.h"
#include <cstdint>

namespace EventLoop {

void Init();

// The redraw dispatch the host's paint handling calls; TRUE when it has drawn the window.
bool HostUpdate(Host::WindowRecord* window);

} // namespace EventLoop
