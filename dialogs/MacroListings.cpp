// Listings of the menu and dialog items as step lines and help-file item references, not built
// yet: nothing is listed and no reference is understood.
#include "dialogs/MacroDefs.h"

namespace MacroDefs {

void ListAllItems() {}

void ListMacroItems() {}

bool ParseItemReference(ConstCharArray, std::int32_t, DialDef::DialogRecord*& dialog,
                        DialDef::MacroEntry& step) {
    dialog = nullptr;
    step.item = -1;
    return false;
}

} // namespace MacroDefs
