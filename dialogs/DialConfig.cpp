// The dialog configuration editor.
#include "dialogs/DialConfig.h"

namespace DialConfig {

namespace {

bool initialised = false;

} // namespace

void Reset() {}

void Close() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace DialConfig
