// Variables shared by the Shell's modules.
#include "shell/ShellGlobals.h"

namespace ShellGlobals {

namespace {

bool initialised = false;

} // namespace

ANSITerm::TermRec* ShellTerminal = nullptr;
Host::Procedure ShellMainProc = nullptr;

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    ShellTerminal = nullptr;
    ShellMainProc = nullptr;
}

} // namespace ShellGlobals
