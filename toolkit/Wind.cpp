// Windows tagged "WIND" with their bounds.
#include "toolkit/Wind.h"

namespace Wind {

namespace {

bool initialised = false;

} // namespace

void Terminate() {}

void GetWindBounds(Graf::GrafPort*, WindowBounds&) {}

void SetWindBounds(Graf::GrafPort*, WindowBounds&) {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace Wind
