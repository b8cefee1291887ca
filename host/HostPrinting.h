// Host printing: the printer device context of the process.
#pragma once

namespace Host {

// Start-up: no printer context yet.
void InitPrinting();

} // namespace Host
