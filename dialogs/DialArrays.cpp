// Array items of dialogs.
#include "dialogs/DialArrays.h"

namespace DialArrays {

namespace {

// Supplies the engine's handlers for array items, all without effect: DefaultFalse turns down a
// plain click in TrackClick, and Init does its work once, guarded by this flag.
bool initialised = false;

} // namespace

bool DefaultFalse(std::int16_t, bool) {
    return false;
}

void DefaultNoOp(std::int16_t, DialDef::MacroEntry&) {}

void ArrayKey(DialDef::KeyCode, char, bool) {}

void SetupArray(std::int16_t) {}

void DrawArray(std::int16_t) {}

void CloseArray(DialDef::DialogRecord*, std::int16_t) {}

void DialogActive(DialDef::DialogRecord*, bool) {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace DialArrays
