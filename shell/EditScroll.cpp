// The editor's scroll bars.
#include "shell/EditScroll.h"

#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "toolkit/GraphicsSetup.h"

namespace EditScroll {

namespace {

bool initialised = false;

} // namespace

void InstallScrollHooks() {}

void ShowScrollBars(ANSITerm::TermRec*, bool) {}

void PlaceScrollBars(ANSITerm::TermRec*) {}

void UpdateIfShown(ANSITerm::TermRec*) {}

bool ScrollEvent(ANSITerm::TermRec*) {
    return false;
}

std::int32_t HScrollBarLeft(ANSITerm::TermRec* term) {
    Host::Rect r = {0, 0, 0, 0};
    if (term != nullptr && term->hostWindow != nullptr) {
        Host::GetPortBounds(term->hostWindow, r);
    }
    return r.right - (Host::ScrollBarWidth() - 1);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    GraphicsSetup::Init();
}

} // namespace EditScroll
