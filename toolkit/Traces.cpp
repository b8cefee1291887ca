// Plotting of sample arrays into graphics ports; the plotting itself comes later.
#include "toolkit/Traces.h"

#include "runtime/Buffer.h"
#include "toolkit/Graf.h"
#include "toolkit/GraphicsHeap.h"
#include "toolkit/OffscreenWindows.h"

namespace Traces {

namespace {

bool initialised = false;

} // namespace

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Graf::Init();
    Buffer::Init();
    OffscreenWindows::Init();
    GraphicsHeap::Init();
}

} // namespace Traces
