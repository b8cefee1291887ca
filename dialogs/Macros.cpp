// Macro slots, recorder and player.
#include "dialogs/Macros.h"

#include "dialogs/Dial.h"

namespace Macros {

namespace {

bool initialised = false;

} // namespace

void Reset() {}

void Close() {}

void UpdateRecording() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace Macros
