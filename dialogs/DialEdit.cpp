// Dialog editing: the event trace and the grow box.
#include "dialogs/DialEdit.h"

namespace DialEdit {

namespace {

bool initialised = false;

} // namespace

void TraceEvent(std::uint8_t, char, std::uint8_t) {}

void DrawGrowBox(std::int16_t, bool) {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace DialEdit
