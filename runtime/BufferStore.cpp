// Storing buffers into files.
#include "runtime/BufferStore.h"

#include "runtime/Files.h"

namespace BufferStore {

namespace {

bool initialised = false;

} // namespace

std::int32_t StoreText(Buffer::Handle, ConstCharArray, void*) {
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
