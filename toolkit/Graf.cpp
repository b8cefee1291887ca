// Graphics ports with pixel rectangles and world coordinates.
#include "toolkit/Graf.h"

namespace Graf {

namespace {

bool initialised = false;

} // namespace

void InitHighlightColor() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace Graf
