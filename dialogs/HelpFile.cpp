// Tool-tip help for dialog items.
#include "dialogs/HelpFile.h"

namespace HelpFile {

namespace {

bool initialised = false;

} // namespace

void Reset() {}

void Close() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace HelpFile
