// Editing an item's text in place.
#include "dialogs/DialEdit.h"

namespace DialEdit {

char EditBuffer[EditBufferSize] = "";
bool EditAccepted = true;

// In-place editing is not built yet: every edit counts as cancelled.
bool EditItemText(std::int16_t, const Host::Rect&, bool, bool) {
    return false;
}

} // namespace DialEdit
