// Replacing a file through a temporary file beside it.
#include "runtime/FileReplacement.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "host/HostFiles.h"
#include "runtime/Files.h"

namespace FileReplacement {

FileFlusher FlushFile = Host::FlushFileByName;
LeftoverReporter ReportLeftover = nullptr;

namespace {

// Host errors of a name that is taken.
constexpr std::int32_t FileExists = -80;
constexpr std::int32_t AlreadyExists = -183;

std::uint32_t nextTemporary = 1;

// The longest path Windows takes, and the room kept after the target's name for
// ".<process id>-<number>.tmp" with both numbers at their longest.
constexpr std::size_t LongestPath = 259;
constexpr std::size_t SuffixRoom = 1 + 10 + 1 + 10 + 4;

// The leftovers of one target: temporary files named "~<stem>.<id>-<n>.tmp" whose process no
// longer runs.
struct Leftovers {
    const char* folder;
    const char* stem;
    std::size_t stemLength;
    char first[260];
    std::int32_t count;
};

bool SameLetters(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The digits at text, moving past them; FALSE when there are none or more than ten.
bool ReadNumber(const char*& text, unsigned long long& value) {
    const char* start = text;
    value = 0;
    while (std::isdigit(static_cast<unsigned char>(*text)) != 0) {
        value = value * 10 + static_cast<unsigned>(*text - '0');
        ++text;
    }
    return text != start && text - start <= 10;
}

void NoteLeftover(const char* name, void* context) {
    Leftovers& found = *static_cast<Leftovers*>(context);
    if (name[0] != '~' || std::strlen(name) < found.stemLength + 2 ||
        !SameLetters(name + 1, found.stem, found.stemLength) || name[found.stemLength + 1] != '.') {
        return;
    }
    const char* rest = name + found.stemLength + 2;
    unsigned long long process = 0;
    unsigned long long number = 0;
    if (!ReadNumber(rest, process) || *rest++ != '-' || !ReadNumber(rest, number) ||
        !SameLetters(rest, ".tmp", 5) || process > 0xFFFFFFFFull ||
        Host::ProcessRunning(static_cast<unsigned long>(process))) {
        return;
    }
    if (found.count++ == 0) {
        std::snprintf(found.first, sizeof found.first, "%s%s", found.folder, name);
    }
}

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
    // The target's name tells whose a temporary file is; a name that does not fit the path is
    // cut, the same for every store of the target, so that its leftovers are found again.
    const std::size_t folderLength = std::strlen(folder);
    const std::size_t room = LongestPath > folderLength + 1 + SuffixRoom
                                 ? LongestPath - folderLength - 1 - SuffixRoom
                                 : 0;
    char stem[256] = "";
    std::snprintf(stem, sizeof stem, "%.*s", static_cast<int>(room), target + folderLength);
    if (stem[0] != '\0' && ReportLeftover != nullptr) {
        Leftovers found{folder, stem, std::strlen(stem), "", 0};
        char pattern[300] = "";
        std::snprintf(pattern, sizeof pattern, "%s~%s.*-*.tmp", folder, stem);
        Host::ForEachMatchingFile(pattern, NoteLeftover, &found);
        if (found.count > 0) {
            ReportLeftover(found.first, target, found.count);
        }
    }
    // The process id keeps two running programs' names apart; the number goes on past every
    // name that is taken, such as those of stores that were killed, until one is free.
    const unsigned long process = Host::ProcessId();
    const std::uint32_t first = nextTemporary;
    do {
        const int length = std::snprintf(temporary, sizeof temporary, "%s~%s.%lu-%u.tmp", folder,
                                         stem, process, nextTemporary++);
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
