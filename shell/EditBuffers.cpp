// Edit buffers and their windows.
#include "shell/EditBuffers.h"

#include "toolkit/GraphicsSetup.h"

namespace EditBuffers {

namespace {

bool initialised = false;

} // namespace

bool UpdateBufferWindow(Host::WindowRecord*) {
    return false;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    GraphicsSetup::Init();
}

} // namespace EditBuffers
