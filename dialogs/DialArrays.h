// Array items of dialogs: the engine's interface to them. Every procedure is empty; the one
// asked about a click answers FALSE, so that a plain click never acts on an array item.
#pragma once

#include <cstdint>

#include "dialogs/DialDef.h"

namespace DialArrays {

void Init();

bool DefaultFalse(std::int16_t k, bool layoutClick);
// The array item's action.
void DefaultNoOp(std::int16_t k, DialDef::MacroEntry& startValues);
void ArrayKey(DialDef::KeyCode code, char ch, bool arrows);
// At open (the item becomes the dialog's current item) and after the item was moved.
void SetupArray(std::int16_t k);
void DrawArray(std::int16_t k);
void CloseArray(DialDef::DialogRecord* dialog, std::int16_t k);
// Tells the dialog's array items whether the dialog is active.
void DialogActive(DialDef::DialogRecord* dialog, bool active);

} // namespace DialArrays
