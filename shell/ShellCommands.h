// The procedures of the Shell's menus.
#pragma once

#include <cstdint>

namespace ShellCommands {

void Init();

// Builds the bindings of the Shell's menus.
void SetUpShellMenus();

} // namespace ShellCommands
