// Edit buffers and their windows.
#include "shell/EditBuffers.h"

namespace EditBuffers {

namespace {

bool initialised = false;

} // namespace

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace EditBuffers
