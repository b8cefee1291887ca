// The event step, the modal loops, the redraw dispatch and the start and quit chains.
#include "toolkit/EventLoop.h"

namespace EventLoop {

namespace {

bool initialised = false;

} // namespace

bool HostUpdate(Host::WindowRecord*) {
    return false;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace EventLoop
