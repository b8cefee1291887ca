// The keypad editor with its GOLD prefix key.
#include "shell/KeypadEditor.h"

#include "toolkit/GraphicsSetup.h"

namespace KeypadEditor {

namespace {

bool initialised = false;

} // namespace

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    GraphicsSetup::Init();
}

} // namespace KeypadEditor
