// The module manager.
#include "shell/Modules.h"

namespace Modules {

namespace {

bool initialised = false;

} // namespace

void StartUp() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace Modules
