// The host's highlight colour.
#include "toolkit/ColorQuery.h"

#include "host/HostPorts.h"

namespace ColorQuery {

namespace {

bool initialised = false;

} // namespace

void GetHostColor(Host::RGBColor& c) {
    Host::SetRGBBlack(c);
}

void Init() {
    initialised = true;
}

} // namespace ColorQuery
