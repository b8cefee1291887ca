// Edit buffers and their windows.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace EditBuffers {

void Init();

// Redraws the edit buffer shown in that terminal window; FALSE when it shows none.
bool UpdateBufferWindow(Host::WindowRecord* window);

} // namespace EditBuffers
