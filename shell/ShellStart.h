// The Shell's start-up and its entry.
#pragma once

#include "host/HostTypes.h"
#include <cstdint>

namespace ShellStart {

void Init();

// The Shell's start-up: buffer tree, Shell window, command template, editor reset.
// Both lists may be NIL.
void StartShell(void* linkAreas, void* presetBuffers);
// Keeps the main procedure and runs it from the editor's command buffer.
void EnterShell(Host::Procedure mainProc);

} // namespace ShellStart
