// Procedures run before and after user processes and at termination.
#pragma once

#include <cstdint>

namespace Process {

void Init();

extern bool Running;

// Start-up: not running, the three tables emptied.
void Reset();
// Runs the termination procedures, then the file utilities' clean-up.
void RunTermProcs();

} // namespace Process
