// Variables shared by the Shell's modules.
#pragma once

#include "host/HostTypes.h"
#include "toolkit/ANSITerm.h"
#include <cstdint>

namespace ShellGlobals {

void Init();

// The Shell window's terminal; NIL until the Shell window exists.
extern ANSITerm::TermRec* ShellTerminal;
// The application's main procedure, kept by the Shell's entry.
extern Host::Procedure ShellMainProc;

} // namespace ShellGlobals
