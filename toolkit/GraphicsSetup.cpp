// Brings up the terminal, buffer, graphics heap and window modules together.
#include "toolkit/GraphicsSetup.h"

#include "runtime/Buffer.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/GraphicsHeap.h"
#include "toolkit/Wind.h"

namespace GraphicsSetup {

namespace {

bool initialised = false;

} // namespace

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    ANSITerm::Init();
    Buffer::Init();
    GraphicsHeap::Init();
    Wind::Init();
}

} // namespace GraphicsSetup
