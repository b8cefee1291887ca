// The keypad editor with its GOLD prefix key.
#include "shell/KeypadEditor.h"

#include "toolkit/GraphicsSetup.h"

namespace KeypadEditor {

namespace {

bool initialised = false;

} // namespace

EditorMacroRec EditorMacro = {};
bool ShowUpdates = true;

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    GraphicsSetup::Init();
    EditorMacro = {};
    EditorMacro.position = 1;
    EditorMacro.length = 1;
    ShowUpdates = true;
}

} // namespace KeypadEditor
