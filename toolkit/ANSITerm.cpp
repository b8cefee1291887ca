// Character-grid terminal windows and their key input.
#include "toolkit/ANSITerm.h"

namespace ANSITerm {

namespace {

bool initialised = false;

} // namespace

void WaitKey(Terminal*, std::uint8_t& code, char& ch) {
    code = 0;
    ch = '\0';
}

Host::WindowRecord* EventWindow() {
    return nullptr;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace ANSITerm
