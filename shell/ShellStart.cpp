// The Shell's start-up and its entry.
#include "shell/ShellStart.h"

#include "shell/ShellGlobals.h"
#include "toolkit/Cursor.h"

namespace ShellStart {

namespace {

bool initialised = false;

} // namespace

void StartShell(void*, void*) {}

void EnterShell(Host::Procedure mainProc) {
    Cursor::Arrow();
    ShellGlobals::ShellMainProc = mainProc;
    mainProc();
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Cursor::Init();
    ShellGlobals::Init();
}

} // namespace ShellStart
