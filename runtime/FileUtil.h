// File utilities: error texts and clean-up.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

namespace FileUtil {

void Init();

// The clean-up run after user processes and termination procedures; empty.
void CleanUp();

// TRUE when the named file exists and its size can be read.
bool Exists(ConstCharArray name);

// The file layer's last result code (Files::LastResult).
std::int32_t FileResult();
// s := the text of a result code, cut to the array; a code without a text gives
// "unknown error (" followed by the code in decimal and ")".
void FileErrorText(std::int32_t code, CharArray s);

} // namespace FileUtil
