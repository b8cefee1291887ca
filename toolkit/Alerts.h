// Alerts and modal questions; answers 1 Yes, 2 Cancel, 3 No.
#pragma once

#include "runtime/OpenArray.h"
#include <cstdint>

namespace Alerts {

void Init();

// A carriage return, to break lines inside alert texts.
extern char LineBreak[2];
// A TAB.
extern char TabString[2];

// Stops the tone, then the standard beep.
void Beep();
// Stops the tone, then the beep of the kind (1 standard, 2 question, 3 hand, 4 exclamation,
// 5 asterisk); the duration is not used.
void BeepKind(double duration, std::int32_t kind);
// A note with an OK button.
void NoteAlert(ConstCharArray text);
// TRUE for Yes; the default button is Yes when `defaultYes`.
bool AskYesNo(ConstCharArray text, bool defaultYes);
// 1 Yes, 2 Cancel, 3 No; `defaultButton` in the same numbering (any other value: Cancel).
std::int32_t YesNoCancel(ConstCharArray text, std::int32_t defaultButton);
// The message above up to three buttons with the labels (an empty label shows no button); the
// number of the button pressed, 1 to 3.
std::int32_t Alert3(ConstCharArray message, ConstCharArray label1, ConstCharArray label2,
                    ConstCharArray label3, std::int32_t defaultButton);

} // namespace Alerts
