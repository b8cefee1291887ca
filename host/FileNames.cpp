// Files by name: delete, move, copy, directories, the directory walk, free space, result texts.
#include "host/HostFiles.h"
#include "host/Win32.h"

namespace Host {

// Works on files and folders by name, mostly by passing one Windows call's outcome on as a result
// number. Relative names, ForEachFile and FreeDiskSpace all depend on the process's current
// directory, which ChangeCurrentDir sets. The two walks hand each entry to a callback and treat
// running out of entries as success. FileResultText turns result numbers back into text for the
// user.
std::int32_t DeleteFileByName(const char* name) {
    return ResultOf(DeleteFileA(name));
}

// Fails if newName already exists; ReplaceFileByName is the call that overwrites.
std::int32_t MoveFileByName(const char* oldName, const char* newName) {
    return ResultOf(MoveFileA(oldName, newName));
}

std::int32_t ReplaceFileByName(const char* source, const char* target) {
    // Windows refuses to move a file over a read-only one; Wine's rename would replace it and
    // take its flag away with it.
    if (IsReadOnlyFile(target)) {
        return -ERROR_ACCESS_DENIED;
    }
    // Returns only once the move has reached the disk. Copying is not allowed for, so source and
    // target must be on the same volume.
    return ResultOf(
        MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

std::int32_t CopyFileByName(const char* source, const char* target) {
    // TRUE makes an existing target an error instead of overwriting it.
    return ResultOf(CopyFileA(source, target, TRUE));
}

// Creates the last folder of the path only; its parents must exist.
std::int32_t CreateDir(const char* name) {
    return ResultOf(CreateDirectoryA(name, nullptr));
}

std::int32_t ChangeCurrentDir(const char* name) {
    return ResultOf(SetCurrentDirectoryA(name));
}

std::int32_t GetCurrentDir(char* buffer, std::int32_t size) {
    // The directory, its backslash and a NUL must fit; a root such as C:\ gets a second one,
    // as the default directory does.
    const DWORD length = size > 0 ? GetCurrentDirectoryA(static_cast<DWORD>(size), buffer) : 0;
    if (size > 0 && length == 0) {
        return LastError();
    }
    // C:\Work has 7 characters and needs a size of 9. With size 5 Windows returns the 8 it would
    // need, which fails the same test. A size of zero or less also ends here, with the buffer
    // untouched.
    if (static_cast<std::int64_t>(length) + 2 > size) {
        if (size > 0) {
            buffer[0] = '\0';
        }
        return -ERROR_INSUFFICIENT_BUFFER;
    }
    buffer[length] = '\\';
    buffer[length + 1] = '\0';
    return 0;
}

// Walks the current directory, folders included, and with them the "." and ".." entries where
// Windows lists them. The third argument is 16 for a folder and 0 for a file. The name's buffer is
// reused for the next entry, so a callback must copy what it keeps.
std::int32_t ForEachFile(FileEntryProc procedure) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("*.*", &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? 0 : NegatedError(error);
    }
    do {
        // The entry's name is a NUL-terminated text in an array of 260 characters already.
        procedure(found.cFileName, sizeof found.cFileName,
                  (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 16 : 0);
    } while (FindNextFileA(search, &found));
    // Read before FindClose, which may change it. Any code but ERROR_NO_MORE_FILES means the walk
    // broke off early.
    const DWORD error = GetLastError();
    FindClose(search);
    return error == ERROR_NO_MORE_FILES ? 0 : NegatedError(error);
}

// Passes on files only, by name without their path. Unlike ForEachFile, a missing folder counts as
// no matches.
std::int32_t ForEachMatchingFile(const char* pattern, MatchingFileProc procedure, void* context) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0
                                                                              : NegatedError(error);
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            procedure(found.cFileName, context);
        }
    } while (FindNextFileA(search, &found));
    const DWORD error = GetLastError();
    FindClose(search);
    return error == ERROR_NO_MORE_FILES ? 0 : NegatedError(error);
}

std::int32_t FreeDiskSpace(double& bytes) {
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD clusters = 0;
    if (!GetDiskFreeSpaceA(nullptr, &sectorsPerCluster, &bytesPerSector, &freeClusters,
                           &clusters)) {
        return LastError();
    }
    // Multiplied as doubles because the product outgrows 32 bits: 2000000 clusters of 8 sectors of
    // 512 bytes are 8192000000 bytes.
    bytes = static_cast<double>(freeClusters) * static_cast<double>(sectorsPerCluster) *
            static_cast<double>(bytesPerSector);
    return 0;
}

void FileResultText(std::int32_t code, char* buffer, std::int32_t size) {
    struct OwnText {
        std::int32_t code;
        const char* text;
    };
    static const OwnText ownTexts[] = {
        {0, "No error"},
        {-1, "User error"},
        {-1000035, "No such volume"},
        {-1000038, "Not open"},
        {-1000040, "Set position error"},
    };
    // These codes come first, as -1 would otherwise be looked up as Windows error 1.
    for (const OwnText& own : ownTexts) {
        if (own.code == code) {
            CopyCut(own.text, buffer, size);
            return;
        }
    }
    char* message = nullptr;
    // A negative code is a negated Windows error, so -5 gives the text for error 5; positive codes
    // have no text. Negating in 64 bits keeps the lowest 32-bit value from overflowing.
    const DWORD length =
        code < 0 ? FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                                      FORMAT_MESSAGE_ALLOCATE_BUFFER,
                                  nullptr, static_cast<DWORD>(-static_cast<std::int64_t>(code)),
                                  MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                  reinterpret_cast<char*>(&message), 0, nullptr)
                 : 0;
    if (length == 0 || message == nullptr) {
        CopyCut("unknown error", buffer, size);
        return;
    }
    // The system's texts end with a line break.
    DWORD end = length;
    while (end > 0 &&
           (message[end - 1] == '\r' || message[end - 1] == '\n' || message[end - 1] == ' ')) {
        --end;
    }
    message[end] = '\0';
    CopyCut(message, buffer, size);
    // FormatMessageA allocated this buffer, so it is released here once the text is copied.
    LocalFree(message);
}

} // namespace Host
