// The host's highlight colour.
#pragma once

#include "host/HostTypes.h"

namespace ColorQuery {

void Init();

// This host answers black.
void GetHostColor(Host::RGBColor& c);

} // namespace ColorQuery
