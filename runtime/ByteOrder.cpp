// Byte-order field access.
#include "runtime/ByteOrder.h"

namespace ByteOrder {

namespace {

bool initialised = false;

} // namespace

void Reset() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace ByteOrder
