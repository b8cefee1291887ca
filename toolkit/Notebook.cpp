// The Notebook: the log window modules write to.
#include "toolkit/Notebook.h"

namespace Notebook {

namespace {

bool initialised = false;

} // namespace

ANSITerm::TermRec* Terminal = nullptr;

void ResetNotebook() {
    Terminal = nullptr;
}

void CloseNotebook() {}

void NotebookEvent(std::uint8_t&, char&, std::uint8_t&) {}

void Deactivate() {}

void FlushNotebook() {}

void HideNotebook() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace Notebook
