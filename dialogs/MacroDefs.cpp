// The macro text language and function-key macros.
#include "dialogs/MacroDefs.h"

namespace MacroDefs {

namespace {

bool initialised = false;

} // namespace

void ClearFunctionKeys() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace MacroDefs
