// Temporary: path helpers until the file layer's own land.
#include "runtime/Files.h"
#include "runtime/Strings.h"

namespace Files {

// Splits a path after its last separator and changes the current directory. "C:\a\b.txt" has its
// last separator at 4, giving "C:\a\" and "b.txt"; a directory too long for `dir` comes back
// empty, not cut.
void SplitPath(ConstCharArray path, CharArray dir, CharArray name) {
    std::int32_t length = Strings::Length(path);
    std::int32_t last = length - 1;
    while (last >= 0 && path[last] != Separator) {
        --last;
    }
    Strings::Copy(name, path, last + 1, length - last - 1);
    if (last < 0 || last + 1 > dir.high) {
        dir[0] = '\0';
    } else {
        Strings::Copy(dir, path, 0, last + 1);
    }
}

std::int32_t SetDirectory(ConstCharArray path) {
    char full[261];
    Strings::Assign(full, path);
    std::int32_t length = Strings::Length(full);
    if (length > 0 && full[length - 1] != Separator) {
        Strings::Append(full, "\\");
    }
    LastResult = Host::ChangeCurrentDir(full);
    if (LastResult == 0) {
        Strings::Assign(CurrentDirectory, full);
    } else {
        // Whatever the host's own code, callers see -3, and CurrentDirectory keeps its former
        // value.
        LastResult = -3;
    }
    return LastResult;
}

} // namespace Files
