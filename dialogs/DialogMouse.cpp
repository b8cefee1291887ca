// The mouse as the dialog engine's tracking loops see it.
#include "dialogs/DialogMouse.h"

#include "host/HostPorts.h"
#include "host/HostSystem.h"

namespace DialogMouse {

namespace {

constexpr std::int32_t MoveCursor = 4;
constexpr std::int32_t SizeNorthSouthCursor = 5;

bool initialised = false;

} // namespace

void GetMouse(std::int32_t& x, std::int32_t& y) {
    // Seeded with the caller's values, so that when the host writes nothing to p, x and y come
    // back as they were.
    Host::Point p = {x, y};
    Host::GetMousePoint(p);
    x = p.x;
    y = p.y;
}

void SetMouse(std::int32_t x, std::int32_t y) {
    Host::SetMousePoint({x, y});
}

void SizeCursor(bool twoAxes) {
    Host::SetCursorShape(twoAxes ? MoveCursor : SizeNorthSouthCursor);
}

void BeginDrag() {}

void Init() {
    // The first call sets the flag and later ones return here, so several modules may each call
    // Init.
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace DialogMouse
