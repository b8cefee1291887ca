// Storing buffers into files.
#include "runtime/BufferStore.h"

#include "runtime/Files.h"

namespace BufferStore {

namespace {

bool initialised = false;

} // namespace

// Stand-ins until storing is built: nothing is written.
std::int32_t StoreText(Buffer::Handle, ConstCharArray, void*) {
    Files::LastResult = -1;
    return Files::LastResult;
}

std::int32_t StoreBinary(Buffer::Handle, ConstCharArray, void*) {
    Files::LastResult = -1;
    return Files::LastResult;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Files::Init();
}

} // namespace BufferStore
