// Tool-tip help for dialog items.
#pragma once

#include <cstdint>

namespace HelpFile {

void Init();

// Start-chain reset; closes the help window.
void Reset();
void Close();

} // namespace HelpFile
