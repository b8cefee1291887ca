// Editing an item's text in place.
#include "dialogs/DialEdit.h"

namespace DialEdit {

bool EditItemText(std::int16_t, const Host::Rect&, bool, bool) {
    return false;
}

} // namespace DialEdit
