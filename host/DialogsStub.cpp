// Temporary: the template dialogs not built yet answer Cancel.
#include "host/HostDialogs.h"

namespace Host {

// Answers these dialog calls as cancelled without showing anything: false or 0, and 4 from
// PlainDialog. The caller's buffers, font number and size stay unwritten.
bool TextEntryDialog(const char*, char*, std::int32_t, const char*, char*, std::int32_t, bool,
                     std::int32_t) {
    return false;
}

std::int32_t EditTextDialog(const char*, char*, std::int32_t, std::int32_t, bool) {
    return 0;
}

std::int32_t PlainDialog() {
    return 4;
}

bool NumberDialog(const char*, const char* const[4], std::int32_t, void* const[4],
                  const std::int32_t[4]) {
    return false;
}

bool ChooseFontDialog(std::int32_t&, std::int32_t&) {
    return false;
}

} // namespace Host
