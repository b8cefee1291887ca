// Small readers of text files: existence, the first line, a number on the first line.
#pragma once

#include "runtime/OpenArray.h"

namespace FileText {

void Init();

bool Exists(ConstCharArray name);
// line := the file's first line (at most HIGH(line) bytes); TRUE when the file could be opened.
bool ReadFirstLine(ConstCharArray name, CharArray line);
// The number on the first line (up to 127 characters); 0.0 when it cannot be read.
double ReadReal(ConstCharArray name);

} // namespace FileText
