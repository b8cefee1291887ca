// Plotting of sample arrays into graphics ports; the plotting itself comes later.
#pragma once

namespace Traces {

void Init();

} // namespace Traces
