// The clock: one time scale in seconds, anchored at start-up.
#include "runtime/Clock.h"

namespace Clock {

namespace {

bool initialised = false;

} // namespace

void Start() {}

void Terminate() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace Clock
