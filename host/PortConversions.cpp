// Points between frame-client coordinates and the current window port's client coordinates.
#include "host/HostEntry.h"
#include "host/HostPorts.h"
#include "host/PortRecord.h"

namespace Host {

void GlobalToLocal(Point& point) {
    if (CurrentPort == nullptr || CurrentPort->kind != PortWindow) {
        return;
    }
    POINT p = {point.x, point.y};
    MapWindowPoints(FrameHwnd(), CurrentPort->window, &p, 1);
    point = {p.x, p.y};
}

void LocalToGlobal(Point& point) {
    if (CurrentPort == nullptr || CurrentPort->kind != PortWindow) {
        return;
    }
    POINT p = {point.x, point.y};
    MapWindowPoints(CurrentPort->window, FrameHwnd(), &p, 1);
    point = {p.x, p.y};
}

} // namespace Host
