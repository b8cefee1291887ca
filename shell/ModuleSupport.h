// Support of the module manager; it holds no state.
#pragma once

namespace ModuleSupport {

void Init();

// Called by the Shell's start-up; empty.
void Start();

} // namespace ModuleSupport
