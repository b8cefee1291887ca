// Item drawing: the standard draw procedure of each item kind. Until item drawing is built
// each of them draws nothing; the dialog's background and the application's own draw
// procedures are drawn by the engine.
#pragma once

#include <cstdint>

namespace DialDraw {

void Init();

void DrawButton(std::int16_t k);
void DrawDefaultButton(std::int16_t k);
void DrawRadioButton(std::int16_t k);
void DrawCheckbox(std::int16_t k);
void DrawMulticheck(std::int16_t k);
void DrawText(std::int16_t k);
void DrawFramedText(std::int16_t k);
void DrawFramedNumber(std::int16_t k);
void DrawDrag(std::int16_t k);
void DrawEditText(std::int16_t k);
void DrawList(std::int16_t k);
void DrawArray(std::int16_t k);
void DrawPortItem(std::int16_t k);
void DrawPane(std::int16_t k);

} // namespace DialDraw
