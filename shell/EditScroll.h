// The editor's scroll bars.
#pragma once

#include <cstdint>

namespace EditScroll {

void Init();

// Installs the editor's scroll hooks as the host's horizontal and vertical hooks.
void InstallScrollHooks();

} // namespace EditScroll
