// File utilities: error texts and clean-up.
#pragma once

#include <cstdint>

namespace FileUtil {

void Init();

// The clean-up run after user processes and termination procedures; empty.
void CleanUp();

} // namespace FileUtil
