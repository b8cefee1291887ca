// The macro text language, macro files and function-key macros. The text forms of steps and
// the macro files are not built yet: a step is not written, no file is saved or loaded and a
// listing writes nothing.
#include "dialogs/MacroDefs.h"

#include "dialogs/Dial.h"
#include "dialogs/DialShared.h"

namespace MacroDefs {

namespace {

bool initialised = false;

} // namespace

void ClearFunctionKeys() {}

bool FindDialogByID(char id, DialDef::DialogRecord*& dialog) {
    dialog = Dial::EmptyDialog.next;
    if (dialog == &Dial::EmptyDialog) {
        dialog = nullptr;
    }
    if (id == '@') {
        return true;
    }
    const char wanted = Strings::Cap(id);
    for (DialDef::DialogRecord* d = dialog; d != nullptr && d != &Dial::EmptyDialog; d = d->next) {
        if (d->open && Strings::Cap(d->idChar) == wanted) {
            dialog = d;
            return true;
        }
    }
    return false;
}

bool WriteStepOfMacro(std::int32_t i, const DialDef::MacroEntry* steps, std::int32_t high,
                      std::int32_t stepCount, DialogFinder) {
    if (steps == nullptr || i < 0 || i > high || i >= stepCount) {
        return false;
    }
    for (std::int32_t s = 0; s <= i; ++s) {
        if (steps[s].item == 0 || steps[s].item < -2) {
            return false;
        }
    }
    return true;
}

bool SaveMacroFile(ConstCharArray, std::int32_t, void*, std::int32_t, std::int32_t, std::int32_t,
                   DialogFinder) {
    return false;
}

void ListMacros(std::int32_t, void*, std::int32_t, std::int32_t, std::int32_t, DialogFinder) {}

bool LoadMacroFile(ConstCharArray, std::int32_t, bool, void*, std::int32_t, std::int32_t,
                   std::int32_t, DialogFinder, bool) {
    return false;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Dial::Init();
}

} // namespace MacroDefs
