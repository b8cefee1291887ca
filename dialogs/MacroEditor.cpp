// The macro editor window.
#include "dialogs/MacroEditor.h"

namespace MacroEditor {

namespace {

bool initialised = false;

} // namespace

ANSITerm::TermRec* Terminal = nullptr;

void Reset() {
    Terminal = nullptr;
}

void Close() {}

void HandleEvent(std::uint8_t&, char&, std::uint8_t&) {}

void Deactivate() {}

void Redraw() {}

void Hide() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace MacroEditor
