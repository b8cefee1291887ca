// Find and replace across buffers, checksums, storing modified buffers.
#include "shell/TextTools.h"

namespace TextTools {

namespace {

bool initialised = false;

} // namespace

std::int32_t CountModifiedBuffers() {
    return 0;
}

std::int32_t StoreModifiedBuffers() {
    return 0;
}

void PrintCommand() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace TextTools
