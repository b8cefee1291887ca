// Dialog records and their definition.
#include "dialogs/DialDef.h"

#include <cstring>

namespace DialDef {

namespace {

bool initialised = false;

void NoSlot() {}

void NoEventSlot(KeyCode&, char&, ModifierSet&) {}

} // namespace

void InitDialogRecord(DialogRecord& dialog) {
    std::memset(&dialog, 0, sizeof dialog);
    dialog.closed = true;
    dialog.Activate = NoSlot;
    dialog.Deactivate = NoSlot;
    dialog.BeforeEvent = NoEventSlot;
    dialog.UnhandledEvent = NoEventSlot;
    dialog.AfterEvent = NoEventSlot;
}

void StoreDialogBounds(DialogRecord*) {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace DialDef
