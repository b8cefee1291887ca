// Item drawing: the standard draw procedure of each item kind.
#include "dialogs/DialDraw.h"

namespace DialDraw {

namespace {

bool initialised = false;

} // namespace

void DrawButton(std::int16_t) {}
void DrawDefaultButton(std::int16_t) {}
void DrawRadioButton(std::int16_t) {}
void DrawCheckbox(std::int16_t) {}
void DrawMulticheck(std::int16_t) {}
void DrawText(std::int16_t) {}
void DrawFramedText(std::int16_t) {}
void DrawFramedNumber(std::int16_t) {}
void DrawDrag(std::int16_t) {}
void DrawEditText(std::int16_t) {}
void DrawList(std::int16_t) {}
void DrawArray(std::int16_t) {}
void DrawPortItem(std::int16_t) {}
void DrawPane(std::int16_t) {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace DialDraw
