// The procedures of the Shell's menus.
#include "shell/ShellCommands.h"

namespace ShellCommands {

namespace {

bool initialised = false;

} // namespace

std::int32_t BufferMenu = 0;

void SetUpShellMenus() {}

void Undo() {}
void Cut() {}
void Copy() {}
void Paste() {}
void Clear() {}
void SelectAll() {}
void Find() {}
void FindSame() {}
void FindSelection() {}
void Replace() {}
void ReplaceSame() {}
void SelectBufferItem() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    BufferMenu = 0;
}

} // namespace ShellCommands
