// Temporary: the alerts the Notebook asks until they are built.
#include "toolkit/Alerts.h"

namespace Alerts {

void FileErrorAlert(ConstCharArray text) {
    NoteAlert(text);
}

std::int32_t AskInteger(ConstCharArray, std::int32_t defaultValue) {
    return defaultValue;
}

} // namespace Alerts
