// What every dialog test starts from: the buffers with "/Shell", the dialog engine, the
// terminal heap and the engine's reset.
#pragma once

#include "dialogs/Dial.h"
#include "runtime/Buffer.h"
#include "toolkit/ANSITerm.h"

namespace DialogTests {

// FALSE when the terminals could not start.
inline bool StartDialogEngine() {
    Buffer::Init();
    Dial::Init();
    if (Buffer::Find("/Shell") == nullptr) {
        Buffer::Create("/Shell", Buffer::Directory);
    }
    if (!ANSITerm::StartUp()) {
        return false;
    }
    Dial::Reset();
    return true;
}

// Closes the dialog, or releases the items of one set up but never opened.
inline void CloseOrRelease(DialDef::DialogRecord& dialog) {
    Dial::CloseDialog(&dialog);
    if (dialog.itemBuffer != nullptr) {
        Buffer::Delete(dialog.itemBuffer);
    }
}

} // namespace DialogTests
