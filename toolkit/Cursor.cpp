// Cursor kinds: arrow, the two busy shapes, I-beam, control-animated.
#include "toolkit/Cursor.h"

namespace Cursor {

namespace {

bool initialised = false;

} // namespace

namespace {

std::int32_t kindShowing = 0;

} // namespace

std::int32_t CursorKind() {
    return kindShowing;
}

void Arrow() {
    kindShowing = 0;
}

void SetCursorKind(std::int32_t kind) {
    kindShowing = (kind >= 1 && kind <= 4) ? kind : 0;
}

void AnimateBusy() {
    kindShowing = kindShowing == 1 ? 2 : 1;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    kindShowing = 0;
}

} // namespace Cursor
