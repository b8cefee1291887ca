// File selection through the host file dialog.
#include "runtime/FileSelect.h"

namespace FileSelect {

namespace {

bool initialised = false;

} // namespace

void Start() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace FileSelect
