// Named buffers in a directory tree that are also heap zones.
#include "runtime/Buffer.h"

namespace Buffer {

namespace {

bool initialised = false;

} // namespace

bool OutputCheck = false;
bool InputCheck = false;

void Terminate() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    OutputCheck = false;
    InputCheck = false;
}

} // namespace Buffer
