// Replacing a file through a temporary file beside it.
#include "runtime/FileReplacement.h"

#include <cstdio>

#include "host/HostFiles.h"
#include "runtime/Files.h"

namespace FileReplacement {

FileFlusher FlushFile = Host::FlushFileByName;

namespace {

// Host errors of a name that is taken.
constexpr std::int32_t FileExists = -80;
constexpr std::int32_t AlreadyExists = -183;

std::uint32_t nextTemporary = 1;

} // namespace

std::int32_t Replacement::Begin(ConstCharArray name) {
    if (!Files::MakeFullPath(name, target)) {
        return Files::LastResult;
    }
    const std::int32_t refused = Files::NotAFile(target);
    if (refused != 0) {
        return refused;
    }
    char folder[256] = "";
    Files::GetDirectory(target, folder);
    // The process id keeps two running programs' names apart; the number goes on past every
    // name that is taken, such as those of stores that were killed, until one is free.
    const unsigned long process = Host::ProcessId();
    const std::uint32_t first = nextTemporary;
    do {
        const int length = std::snprintf(temporary, sizeof temporary, "%s~Store%lu-%u.tmp", folder,
                                         process, nextTemporary++);
        if (length < 0 || length >= static_cast<int>(sizeof temporary)) {
            return Files::BadName;
        }
        const std::int32_t result = Host::CreateFileByName(temporary, false);
        if (result == 0) {
            return 0;
        }
        if (result != FileExists && result != AlreadyExists) {
            return result;
        }
    } while (nextTemporary != first);
    return FileExists;
}

std::int32_t Replacement::End(std::int32_t written) {
    std::int32_t result = written;
    // Flushed first, so that the target is never replaced by a file whose contents are still
    // only in the cache.
    if (result == 0) {
        result = FlushFile(temporary);
    }
    if (result == 0) {
        result = Host::ReplaceFileByName(temporary, target);
    }
    if (result != 0) {
        Host::DeleteFileByName(temporary);
    }
    return result;
}

} // namespace FileReplacement
