// File selection through the host file dialog.
#include "runtime/FileSelect.h"

namespace FileSelect {

namespace {

bool initialised = false;

} // namespace

void Start() {}

bool FileDialog(CharArray, ConstCharArray, std::int32_t, ConstCharArray) {
    return false;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace FileSelect
