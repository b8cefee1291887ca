// File utilities: error texts and clean-up.
#include "runtime/FileUtil.h"

#include "host/HostFiles.h"
#include "runtime/Strings.h"

namespace FileUtil {

namespace {

bool initialised = false;

} // namespace

void CleanUp() {}

bool Exists(ConstCharArray name) {
    char path[261];
    Strings::Assign(path, name);
    std::int32_t size = 0;
    return Host::GetFileSizeByName(path, size) == 0;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace FileUtil
