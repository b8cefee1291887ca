// The colour picker.
#include "dialogs/ColorPicker.h"

namespace ColorPicker {

namespace {

bool initialised = false;

} // namespace

void CheckColorSwitch() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace ColorPicker
