// The file layer: paths, file records and result codes.
#include "runtime/Files.h"

#include <cstring>

#include "host/HostFiles.h"
#include "runtime/FileReplacement.h"
#include "runtime/Strings.h"

namespace Files {

namespace {

bool initialised = false;

// Characters a name may have on its way to a full path, and a directory or a start-up file's
// path may have.
constexpr std::int32_t PathChars = 260;
constexpr std::int32_t DirectoryNotFound = -3;

using PathArray = char[PathChars + 1];
// Room for a directory and a name of PathChars characters each.
using JoinArray = char[2 * PathChars + 1];

EntryProc scanProcedure = nullptr;

bool IsPathSeparator(char c) {
    return c == ':' || c == '/' || c == '\\';
}

// Index of the last separator before index `end`; -1 when there is none.
std::int32_t LastSeparatorBefore(ConstCharArray s, std::int32_t end) {
    for (std::int32_t i = end - 1; i >= 0; --i) {
        if (s[i] == Separator) {
            return i;
        }
    }
    return -1;
}

// Removes the last level of a directory: everything after the separator before its last one.
// FALSE, leaving the directory alone, when it has no such separator (used up).
bool RemoveLevel(CharArray dir) {
    const std::int32_t last = LastSeparatorBefore(dir, Strings::Length(dir));
    const std::int32_t before = last > 0 ? LastSeparatorBefore(dir, last) : -1;
    if (before < 0) {
        return false;
    }
    dir[before + 1] = '\0';
    return true;
}

// Length of the current directory without its final separator.
std::int32_t CurrentDirectoryStem() {
    std::int32_t length = Strings::Length(CurrentDirectory);
    if (length > 0 && CurrentDirectory[length - 1] == Separator) {
        --length;
    }
    return length;
}

// Copies a name into a work array and normalizes it; FALSE when it does not fit, the two points
// that replace a leading "::" included.
bool NormalizedCopy(ConstCharArray name, PathArray& work) {
    const std::int32_t length = Strings::Length(name);
    const bool grows = length >= 2 && name[0] == ':' && name[1] == ':';
    if (length + (grows ? 1 : 0) > PathChars) {
        return false;
    }
    Strings::Assign(work, name);
    bool changed = false;
    NormalizePath(work, changed);
    return true;
}

// Number of leading points when a separator follows them (1 to 3), else 0.
std::int32_t LeadingDots(ConstCharArray path) {
    std::int32_t dots = 0;
    while (dots < 3 && path[dots] == '.') {
        ++dots;
    }
    return dots > 0 && path[dots] == Separator ? dots : 0;
}

// The full path of a normalized name (up to 2 * PathChars characters).
void Compose(const PathArray& work, JoinArray& result) {
    const std::int32_t length = Strings::Length(work);
    result[0] = '\0';
    if (length == 0) {
        Strings::Assign(result, CurrentDirectory);
        return;
    }
    const std::int32_t dots = LeadingDots(work);
    if (dots == 0) {
        const bool drive = work[1] == ':';
        const bool network = work[0] == Separator && work[1] == Separator;
        if (drive || network) {
            Strings::Assign(result, work);
        } else if (work[0] == Separator) {
            Strings::Append(result, ConstCharArray(CurrentDirectory, CurrentDirectoryStem() - 1));
            Strings::Append(result, work);
        } else {
            Strings::Assign(result, CurrentDirectory);
            Strings::Append(result, work);
        }
        return;
    }
    PathArray dir;
    Strings::Assign(dir, CurrentDirectory);
    for (std::int32_t level = 1; level < dots; ++level) {
        if (!RemoveLevel(dir)) {
            Strings::Assign(result, work);
            return;
        }
    }
    Strings::Assign(result, dir);
    Strings::Append(result, ConstCharArray(work + dots + 1, PathChars - dots - 1));
}

// The start-up directory, NUL-terminated.
std::int32_t ReadStartupDirectory(PathArray& dir) {
    dir[PathChars] = '\0';
    return Host::GetDefaultDirectory(dir, PathChars);
}

// The name in the start-up directory; FALSE with the last result set when there is none or
// the path does not fit.
bool StartupPath(ConstCharArray name, PathArray& path) {
    const std::int32_t result = ReadStartupDirectory(path);
    if (result != 0) {
        LastResult = result;
        return false;
    }
    if (Strings::Length(path) + Strings::Length(name) > PathChars) {
        LastResult = BadName;
        return false;
    }
    Strings::Append(path, name);
    return true;
}

// A count and buffer that a block operation can move: a non-negative count, and a buffer
// unless the count is 0.
bool BlockArgumentsValid(std::int32_t count, const void* adr) {
    if (count < 0 || (adr == nullptr && count > 0)) {
        LastResult = UserError;
        return false;
    }
    return true;
}

void ScanEntry(const char* name, std::int32_t size, std::int32_t directory) {
    scanProcedure(ConstCharArray(name, size - 1), directory != 0);
}

} // namespace

char Separator = '\\';
std::int32_t EndOfLine = 1;
char TypeCode[4] = {'?', '?', '?', '?'};
char CurrentDirectory[261] = "";
std::int32_t LastResult = 0;

std::int32_t NormalizePath(CharArray path, bool& changed) {
    changed = false;
    std::int32_t length = Strings::Length(path);
    if (path.high < 2) {
        return length;
    }
    std::int32_t start = 0;
    std::int32_t keptColon = -1;
    if (length >= 2 && path[0] == ':' && path[1] == ':') {
        // ".." and a separator: the rest moves one place right, and off the end of a full array.
        const std::int32_t grown = length + 1 > path.Size() ? path.Size() : length + 1;
        for (std::int32_t i = grown - 1; i >= 3; --i) {
            path[i] = path[i - 1];
        }
        path[0] = '.';
        path[1] = '.';
        path[2] = Separator;
        if (grown <= path.high) {
            path[grown] = '\0';
        }
        length = grown;
        start = 3;
        changed = true;
    } else if (length >= 3 && path[1] == ':' && path[2] != ':' && IsPathSeparator(path[2])) {
        // A drive and its colon, also when a Unix separator follows.
        keptColon = 1;
        changed = true;
    }
    for (std::int32_t i = start; i < length; ++i) {
        if (i != keptColon && IsPathSeparator(path[i])) {
            path[i] = Separator;
            changed = true;
        }
    }
    return length;
}

bool FullPath(ConstCharArray name, CharArray full) {
    PathArray work;
    JoinArray result;
    const bool fits = NormalizedCopy(name, work);
    if (fits) {
        Compose(work, result);
    }
    if (!fits || Strings::Length(result) > full.high) {
        full[0] = '\0';
        LastResult = BadName;
        return false;
    }
    Strings::Assign(full, result);
    return true;
}

bool MakeFullPath(ConstCharArray name, char (&full)[256]) {
    return FullPath(name, full);
}

std::int32_t GetFileName(ConstCharArray path, CharArray name) {
    const std::int32_t last = LastSeparatorBefore(path, Strings::Length(path));
    if (last < 0) {
        Strings::Assign(name, path);
        return -1;
    }
    Strings::Assign(name, ConstCharArray(path.chars + last + 1, path.high - last - 1));
    return last + 1;
}

void SplitPath(ConstCharArray path, CharArray dir, CharArray name) {
    GetFileName(path, name);
    GetDirectory(path, dir);
}

std::int32_t GetDirectory(ConstCharArray path, CharArray dir) {
    const std::int32_t length = LastSeparatorBefore(path, Strings::Length(path)) + 1;
    if (length == 0 || length > dir.high) {
        dir[0] = '\0';
        return length == 0 ? 0 : -1;
    }
    Strings::Assign(dir, ConstCharArray(path.chars, length - 1));
    return length;
}

namespace {

// Index of the "." that starts the extension of the name's last part: -1 without one, 0 when
// that part begins with its only candidate, the ".".
std::int32_t ExtensionDot(ConstCharArray name) {
    const std::int32_t length = Strings::Length(name);
    const std::int32_t partStart = LastSeparatorBefore(name, length) + 1;
    for (std::int32_t i = length - 1; i >= partStart; --i) {
        if (name[i] == '.') {
            return i == partStart ? 0 : i;
        }
    }
    return -1;
}

} // namespace

void RemoveExtension(CharArray name) {
    const std::int32_t dot = ExtensionDot(name);
    if (dot > 0) {
        name[dot] = '\0';
    }
}

std::int32_t GetExtension(ConstCharArray name, CharArray ext) {
    const std::int32_t dot = ExtensionDot(name);
    if (dot <= 0) {
        ext[0] = '\0';
        return dot;
    }
    Strings::Assign(ext, ConstCharArray(name.chars + dot + 1, name.high - dot - 1));
    return dot + 1;
}

std::int32_t MatchExtension(ConstCharArray name, ConstCharArray pattern, bool exact) {
    const std::int32_t dot = ExtensionDot(name);
    if (dot <= 0) {
        return -1;
    }
    const std::int32_t start = dot + 1;
    const std::int32_t extLength = Strings::Length(name) - start;
    const std::int32_t patternLength = Strings::Length(pattern);
    for (std::int32_t i = 0; i < patternLength; ++i) {
        const char want = pattern[i];
        if (want == '?') {
            continue;
        }
        const char have = i < extLength ? name[start + i] : '\0';
        if (exact ? have != want : Strings::Cap(have) != Strings::Cap(want)) {
            return -1;
        }
    }
    return start;
}

ConstCharArray EndOfLineText() {
    switch (EndOfLine) {
    case 1:
        return FromCString("\r\n");
    case 2:
        return FromCString("\n");
    default:
        return FromCString("\r");
    }
}

std::int32_t SetDefaults() {
    Separator = '\\';
    EndOfLine = 1;
    Strings::Assign(TypeCode, "????");
    LastResult = ReadStartupDirectory(CurrentDirectory);
    return LastResult;
}

namespace {

// Enters a directory on the host and makes the host's full form of it the current directory;
// -3 and nothing changed when it cannot be entered.
std::int32_t EnterDirectory(const char* dir) {
    if (Host::ChangeCurrentDir(dir) != 0) {
        return DirectoryNotFound;
    }
    PathArray entered;
    if (Host::GetCurrentDir(entered, sizeof entered) != 0) {
        Host::ChangeCurrentDir(CurrentDirectory);
        return BadName;
    }
    // A root comes back with its own separator and the one added.
    const std::int32_t length = Strings::Length(entered);
    if (length >= 3 && entered[length - 1] == Separator && entered[length - 2] == Separator) {
        entered[length - 1] = '\0';
    }
    Strings::Assign(CurrentDirectory, entered);
    return 0;
}

std::int32_t ChangeDirectory(ConstCharArray path) {
    PathArray work;
    if (!NormalizedCopy(path, work)) {
        return BadName;
    }
    JoinArray target = "";
    const bool shortCurrent = Strings::Length(CurrentDirectory) < 2;
    if (work[0] == '.' && work[1] == '.' && work[2] == Separator) {
        PathArray parent;
        Strings::Assign(parent, CurrentDirectory);
        if (shortCurrent || !RemoveLevel(parent)) {
            return BadName;
        }
        Strings::Assign(target, parent);
        Strings::Append(target, ConstCharArray(work + 3, PathChars - 3));
    } else if (work[0] == Separator && work[1] != Separator) {
        if (shortCurrent) {
            return BadName;
        }
        Strings::Append(target, ConstCharArray(CurrentDirectory, CurrentDirectoryStem() - 1));
        Strings::Append(target, work);
    } else {
        Strings::Assign(target, work);
    }
    const std::int32_t length = Strings::Length(target);
    if (length > 0 && target[length - 1] != Separator) {
        const char separator[2] = {Separator, '\0'};
        Strings::Append(target, separator);
    }
    if (Strings::Length(target) > PathChars) {
        return BadName;
    }
    return EnterDirectory(target);
}

} // namespace

std::int32_t SetDirectory(ConstCharArray path) {
    if (Strings::Length(path) == 0) {
        PathArray startup;
        const std::int32_t result = ReadStartupDirectory(startup);
        return result != 0 ? result : EnterDirectory(startup);
    }
    LastResult = ChangeDirectory(path);
    return LastResult;
}

bool GetFileSize(ConstCharArray name, std::int32_t& size) {
    char full[256];
    if (!MakeFullPath(name, full)) {
        return false;
    }
    LastResult = Host::GetFileSizeByName(full, size);
    return LastResult == 0;
}

void ScanDirectory(EntryProc procedure) {
    if (procedure == nullptr) {
        LastResult = UserError;
        return;
    }
    EntryProc outer = scanProcedure;
    scanProcedure = procedure;
    LastResult = Host::ForEachFile(ScanEntry);
    scanProcedure = outer;
}

ConstCharArray TypeCodeFor(ConstCharArray openerCode) {
    return std::memcmp(TypeCode, "????", 4) == 0 ? openerCode : ConstCharArray(TypeCode);
}

std::int32_t NotAFile(const char* full) {
    const char* part = full;
    for (const char* at = full; *at != '\0'; ++at) {
        if (*at == Separator || *at == '/' || *at == ':') {
            part = at + 1;
        }
    }
    std::size_t stem = 0;
    while (part[stem] != '\0' && part[stem] != '.') {
        ++stem;
    }
    char upper[5] = "";
    if (stem == 3 || stem == 4) {
        for (std::size_t i = 0; i < stem; ++i) {
            upper[i] = Strings::Cap(part[i]);
        }
        upper[stem] = '\0';
    }
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL"};
    for (const char* device : devices) {
        if (std::strcmp(upper, device) == 0) {
            return DeviceName;
        }
    }
    if (stem == 4 && (std::strncmp(upper, "COM", 3) == 0 || std::strncmp(upper, "LPT", 3) == 0) &&
        upper[3] >= '1' && upper[3] <= '9') {
        return DeviceName;
    }
    return Host::IsFolderName(full) ? FolderName : 0;
}

bool Open(ConstCharArray name, void* cipher, ConstCharArray, std::int16_t flags, FileRec& rec) {
    rec.open = false;
    rec.handle = Host::NoFile;
    char full[256];
    if (!MakeFullPath(name, full)) {
        return false;
    }
    const bool writes = (flags & OpenWrite) != 0;
    if ((flags & (OpenRead | OpenWrite)) == 0 ||
        ((flags & (OpenCreate | OpenTruncate)) != 0 && !writes)) {
        LastResult = UserError;
        return false;
    }
    LastResult = NotAFile(full);
    if (LastResult != 0) {
        return false;
    }
    Host::FileHandle handle = Host::NoFile;
    // Writing through a cipher reads back the rest of the groups it touches.
    const std::int16_t access =
        cipher != nullptr && writes ? static_cast<std::int16_t>(flags | OpenRead) : flags;
    LastResult = Host::OpenFileByName(full, handle, access);
    if (LastResult != 0) {
        return false;
    }
    rec.handle = handle;
    rec.cipher = cipher;
    rec.mode = flags;
    rec.open = true;
    return true;
}

bool Close(FileRec& rec) {
    if (!rec.open) {
        LastResult = NotOpen;
        return false;
    }
    LastResult = Host::CloseFileHandle(rec.handle);
    if (LastResult != 0) {
        return false;
    }
    rec.open = false;
    rec.handle = Host::NoFile;
    return true;
}

namespace {

// Closes a block file after its transfer; the last result is the transfer's when it failed,
// else the close's. TRUE when the transfer succeeded.
bool CloseAfter(Host::FileHandle handle, std::int32_t transferred) {
    const std::int32_t closed = Host::CloseFileHandle(handle);
    LastResult = transferred != 0 ? transferred : closed;
    return transferred == 0;
}

} // namespace

bool WriteFileBlock(ConstCharArray name, std::int32_t& count, const void* adr) {
    PathArray path;
    if (!BlockArgumentsValid(count, adr) || !StartupPath(name, path)) {
        count = 0;
        return false;
    }
    // Whole or old: a store that fails or is cut short leaves the file as it was.
    FileReplacement::Replacement replacement;
    LastResult = replacement.Begin(path);
    if (LastResult != 0) {
        count = 0;
        return false;
    }
    Host::FileHandle handle = Host::NoFile;
    LastResult = Host::OpenFileByName(replacement.Name().chars, handle, OpenWrite);
    if (LastResult == 0) {
        CloseAfter(handle, count == 0 ? 0 : Host::WriteFileBytes(handle, count, adr));
    } else {
        count = 0;
    }
    LastResult = replacement.End(LastResult);
    return LastResult == 0;
}

bool StartupFilePath(ConstCharArray name, CharArray path) {
    PathArray full;
    if (!StartupPath(name, full) || Strings::Length(full) > path.high) {
        path[0] = '\0';
        return false;
    }
    Strings::Assign(path, full);
    return true;
}

bool ReadFileBlock(ConstCharArray name, std::int32_t& count, void* adr) {
    if (!BlockArgumentsValid(count, adr)) {
        count = 0;
        return false;
    }
    Host::FileHandle handle = Host::NoFile;
    PathArray path;
    // The name as given first, relative to the current directory; then in the start-up one.
    if (Strings::Length(name) <= PathChars) {
        Strings::Assign(path, name);
        LastResult = Host::OpenFileByName(path, handle, OpenRead);
    } else {
        LastResult = BadName;
    }
    if (LastResult != 0 && StartupPath(name, path)) {
        LastResult = Host::OpenFileByName(path, handle, OpenRead);
    }
    if (LastResult != 0) {
        count = 0;
        return false;
    }
    return CloseAfter(handle, count == 0 ? 0 : Host::ReadFileBytes(handle, count, adr));
}

std::int32_t DeleteStartupFile(ConstCharArray name) {
    PathArray path;
    if (StartupPath(name, path)) {
        LastResult = Host::DeleteFileByName(path);
    }
    return LastResult;
}

bool Available() {
    return true;
}

bool Unsupported() {
    LastResult = UserError;
    return false;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
}

} // namespace Files
