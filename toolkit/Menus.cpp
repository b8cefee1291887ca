// Menus with command keys, enabled by mode and carried out inside the fetch.
#include "toolkit/Menus.h"

namespace Menus {

namespace {

bool initialised = false;

} // namespace

void InitMenus() {}

void DoMenuChoice(std::int32_t) {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace Menus
