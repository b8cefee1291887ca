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

} // namespace FileUtil
