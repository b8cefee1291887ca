// Value dialogs.
#include "toolkit/AskValues.h"

namespace AskValues {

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

} // namespace AskValues
