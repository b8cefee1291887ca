// The editor's scroll bars.
#include "shell/EditScroll.h"

namespace EditScroll {

namespace {

bool initialised = false;

} // namespace

void InstallScrollHooks() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace EditScroll
