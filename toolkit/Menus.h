// Menus with command keys, enabled by mode and carried out inside the fetch.
#pragma once

#include <cstdint>

namespace Menus {

void Init();

// The start-up reset of every menu variable.
void InitMenus();

// Carries out a host choice: menu times 65536 plus item.
void DoMenuChoice(std::int32_t choice);

} // namespace Menus
