// Files read and written through a cipher context.
#include "runtime/CryptFiles.h"

namespace CryptFiles {

namespace {

bool initialised = false;

} // namespace

std::int32_t CipherRead(Files::FileRec&, std::int32_t& count, void*) {
    count = 0;
    return Files::UserError;
}

std::int32_t CipherWrite(Files::FileRec&, std::int32_t& count, const void*) {
    count = 0;
    return Files::UserError;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Files::Init();
}

} // namespace CryptFiles
