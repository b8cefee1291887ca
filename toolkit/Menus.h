// Menus with command keys, enabled by mode and carried out inside the fetch.
#pragma once

#include <cstdint>

namespace Menus {

void Init();

// The start-up reset of every menu variable.
void InitMenus();

} // namespace Menus
