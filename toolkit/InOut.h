// Sequential text output to the Shell terminal or the Notebook.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

namespace InOut {

void Init();

void WriteString(ConstCharArray text);
// Marks that the next write starts a new line.
void WriteLn();
// WriteString, then WriteLn.
void WriteStringLn(ConstCharArray text);

} // namespace InOut
