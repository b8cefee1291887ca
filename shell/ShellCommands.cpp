// The procedures of the Shell's menus.
#include "shell/ShellCommands.h"

namespace ShellCommands {

namespace {

bool initialised = false;

} // namespace

void SetUpShellMenus() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace ShellCommands
