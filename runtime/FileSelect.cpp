// File selection through the host file dialog.
#include "runtime/FileSelect.h"

namespace FileSelect {

namespace {

bool initialised = false;

} // namespace

void Start() {}

// Stand-ins until file selection is built: no dialog (cancelled), every name refused.
bool FileDialog(CharArray, ConstCharArray, std::int32_t, ConstCharArray) {
    return false;
}

void SetDialogKind(ConstCharArray) {}

bool WildcardMatch(ConstCharArray, std::int32_t, ConstCharArray, std::int32_t, bool) {
    return false;
}

bool CheckFileName(ConstCharArray, CharArray message) {
    message[0] = '\0';
    return false;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace FileSelect
