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
constexpr std::uint32_t TemporaryAttempts = 1000;

std::uint32_t nextTemporary = 1;

} // namespace

std::int32_t Replacement::Begin(ConstCharArray name) {
    if (!Files::MakeFullPath(name, target)) {
        return Files::LastResult;
    }
    char folder[256] = "";
    Files::GetDirectory(target, folder);
    for (std::uint32_t attempt = 0; attempt < TemporaryAttempts; ++attempt) {
        const int length =
            std::snprintf(temporary, sizeof temporary, "%s~Store%u.tmp", folder, nextTemporary++);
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
    }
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
