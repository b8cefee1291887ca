// File utilities: error texts and clean-up.
#include "runtime/FileUtil.h"

namespace FileUtil {

namespace {

bool initialised = false;

} // namespace

void CleanUp() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace FileUtil
