// Temporary: the Notebook and the questions until their modules land.
#include "toolkit/Alerts.h"
#include "toolkit/AskValues.h"
#include "toolkit/Notebook.h"

namespace Notebook {
void OpenNotebook(Wind::WindowBounds&, bool) {}
void InstallMenu(bool, bool) {}
void BufferedOn() {}
} // namespace Notebook

namespace Alerts {
bool AskString(ConstCharArray, CharArray) {
    return false;
}
} // namespace Alerts

namespace AskValues {
bool AskValues2(ConstCharArray, ConstCharArray, void*, std::int32_t, ConstCharArray, void*,
                std::int32_t) {
    return false;
}
} // namespace AskValues
