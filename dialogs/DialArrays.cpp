// Array items of dialogs.
#include "dialogs/DialArrays.h"

namespace DialArrays {

namespace {

bool initialised = false;

} // namespace

void DialogActive(DialDef::DialogRecord*, bool) {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace DialArrays
