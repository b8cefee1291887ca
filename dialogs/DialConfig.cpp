// The dialog configuration editor.
#include "dialogs/DialConfig.h"

namespace DialConfig {

namespace {

bool initialised = false;

} // namespace

void Reset() {}

void Close() {}

void ConfigureItem(Dial::DialogRecord*, std::int16_t, Dial::RedrawProc) {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace DialConfig
