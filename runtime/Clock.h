// The clock: one time scale in seconds, anchored at start-up.
#pragma once

#include <cstdint>

namespace Clock {

void Init();

// Start-up: anchors the time scale.
void Start();
// Called at program exit; does nothing.
void Terminate();

} // namespace Clock
