// Character-grid terminal windows and their key input.
#pragma once

#include "host/HostTypes.h"
#include <cstdint>

namespace ANSITerm {

void Init();

// A terminal record (tagged "ANSI").
struct Terminal;

// Reads until an event is delivered; a NIL terminal gives code and character 0 at once.
void WaitKey(Terminal* term, std::uint8_t& code, char& ch);
// The host window of the last event when its code is 48 to 59, else NIL.
Host::WindowRecord* EventWindow();

} // namespace ANSITerm
