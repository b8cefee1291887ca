// The heap buffer of window records, graphics ports and trace stores.
#include "toolkit/GraphicsHeap.h"

namespace GraphicsHeap {

namespace {

bool initialised = false;

} // namespace

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace GraphicsHeap
