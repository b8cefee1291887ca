// The editor's scroll bars.
#include "shell/EditScroll.h"

#include "toolkit/GraphicsSetup.h"

namespace EditScroll {

namespace {

bool initialised = false;

} // namespace

void InstallScrollHooks() {}

void ShowScrollBars(ANSITerm::TermRec*, bool) {}

void PlaceScrollBars(ANSITerm::TermRec*) {}

bool ScrollEvent(ANSITerm::TermRec*) {
    return false;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    GraphicsSetup::Init();
}

} // namespace EditScroll
