// Temporary: the path helpers that loading and storing call, until the file layer's own land.
#include <cstring>

#include "runtime/Files.h"
#include "runtime/Strings.h"

namespace Files {

std::int32_t GetDirectory(ConstCharArray path, CharArray dir) {
    const std::int32_t length = Strings::Length(path);
    std::int32_t last = -1;
    for (std::int32_t i = 0; i < length; ++i) {
        if (path[i] == Separator) {
            last = i;
        }
    }
    if (last < 0) {
        Strings::Clear(dir);
        return 0;
    }
    // The NUL lands at index last + 1, which may be at most HIGH: "C:\a\x" has last = 4 and needs
    // HIGH 5.
    if (last + 1 > dir.high) {
        Strings::Clear(dir);
        return -1;
    }
    // memcpy requires that dir and path do not overlap.
    std::memcpy(dir.chars, path.chars, static_cast<std::size_t>(last + 1));
    dir[last + 1] = '\0';
    return last + 1;
}

std::int32_t NormalizePath(CharArray path, bool& changed) {
    changed = false;
    const std::int32_t length = Strings::Length(path);
    for (std::int32_t i = 0; i < length; ++i) {
        // A colon at index 1 stays as a drive's: "C:/a" becomes "C:\a" with separator "\". A
        // character that already was the separator still sets changed.
        if (path[i] == '/' || path[i] == '\\' || (path[i] == ':' && i != 1)) {
            path[i] = Separator;
            changed = true;
        }
    }
    // Each replacement is one for one, so the length still holds.
    return length;
}

} // namespace Files
