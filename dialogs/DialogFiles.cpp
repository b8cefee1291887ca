// Dialog layout files.
#include "dialogs/DialogFiles.h"

namespace DialogFiles {

namespace {

bool initialised = false;

} // namespace

bool LoadDialogFile(DialDef::DialogRecord&, CharArray message, bool) {
    if (message.Size() > 0) {
        message[0] = '\0';
    }
    return false;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace DialogFiles
