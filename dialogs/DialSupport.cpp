// Dialog support: the open dialogs and the dialog that owns a window.
#include "dialogs/DialSupport.h"

#include <cstring>

#include "dialogs/Dial.h"
#include "host/HostWindows.h"

namespace DialSupport {

namespace {

bool initialised = false;

} // namespace

void ForEachDialog(DialogProc proc) {
    DialDef::DialogRecord* d = Dial::EmptyDialog.next;
    while (d != nullptr && d != &Dial::EmptyDialog) {
        DialDef::DialogRecord* next = d->next;
        proc(d);
        d = next;
    }
}

DialDef::DialogRecord* DialogOfWindow(Host::WindowRecord* window) {
    if (window == nullptr) {
        return nullptr;
    }
    auto* record = reinterpret_cast<DialDef::DialogRecord*>(Host::GetWindowOwnerValue(window));
    if (record == nullptr || std::memcmp(record->tag, "DIAL\0\0\0", 8) != 0) {
        return nullptr;
    }
    return record;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Dial::Init();
}

} // namespace DialSupport
