// Loading files into buffers.
#include "runtime/BufferLoad.h"

#include "runtime/Files.h"

namespace BufferLoad {

namespace {

bool initialised = false;

} // namespace

// Stand-ins until loading is built: nothing is read.
std::int32_t LoadText(ConstCharArray, void*, Buffer::Handle) {
    Files::LastResult = -1;
    return Files::LastResult;
}

std::int32_t LoadBinary(ConstCharArray, void*, Buffer::Handle) {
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

} // namespace BufferLoad
