// The mouse side of the engine: which item a click hits and how a pressed item is tracked.
#include "dialogs/Dial.h"

namespace Dial {

bool Click(char, ModifierSet, bool, bool, RedrawProc) {
    return false;
}

bool TrackClick(std::int16_t, bool) {
    return true;
}

bool WaitSecondClick(ModifierSet&) {
    return false;
}

void DragNumbers(std::int16_t, std::int16_t, std::int16_t) {}

} // namespace Dial
