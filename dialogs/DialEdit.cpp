// Dialog editing: rectangle scaling, the event trace and the grow box.
#include "dialogs/DialEdit.h"

#include <cmath>

#include "toolkit/Wind.h"

namespace DialEdit {

namespace {

bool initialised = false;

constexpr double Limit = 1073741824.0; // 2^30

// NaN gives 0; beyond +-2^30 is held there, so that sums of two results stay in 32 bits.
std::int32_t Held(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    return static_cast<std::int32_t>(std::fmax(std::fmin(v, Limit), -Limit));
}

bool IsUnity(double factor) {
    return factor >= 0.999 && factor <= 1.001;
}

} // namespace

std::int32_t ScaleLength(std::int32_t v, double factor) {
    return Held(std::round(static_cast<double>(v) * factor));
}

void ScaleRect(Host::Rect& r, double factor) {
    if (IsUnity(factor)) {
        return;
    }
    const double width = static_cast<double>(r.right) - r.left;
    const double height = static_cast<double>(r.bottom) - r.top;
    r.left = ScaleLength(r.left, factor);
    r.top = ScaleLength(r.top, factor);
    r.right = Held(r.left + std::round(width * factor));
    r.bottom = Held(r.top + std::round(height * factor));
}

void ScaleItemRect(Host::Rect& r, double factor) {
    if (IsUnity(factor)) {
        return;
    }
    const std::int32_t offset = ContentOffset();
    r.top -= offset;
    r.bottom -= offset;
    ScaleRect(r, factor);
    r.top += offset;
    r.bottom += offset;
}

std::int32_t ContentOffset() {
    return Wind::TitleBarHeight();
}

void FormatItemValue(std::int16_t) {}

bool FormatReal(std::int16_t, double, std::int32_t) {
    return true;
}

bool FormatInteger(std::int16_t, std::int32_t, std::int32_t) {
    return true;
}

void EventText(std::uint8_t, char, std::uint8_t, CharArray) {}

void AppendEventWindow(ConstCharArray, char, CharArray) {}

void TraceEvent(std::uint8_t, char, std::uint8_t) {}

void DrawGrowBox(DialDef::DialogRecord*, std::int16_t, bool) {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Wind::Init();
}

} // namespace DialEdit
