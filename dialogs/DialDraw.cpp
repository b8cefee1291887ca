// Item drawing: the draw procedures of the item kinds.
#include "dialogs/DialDraw.h"

namespace DialDraw {

namespace {

bool initialised = false;

} // namespace

void DrawButton(std::int16_t) {}

void DrawDefaultButton(std::int16_t) {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace DialDraw
