// Files by handle: open, create, close, read, write, positions and lengths.
#include "host/HostFiles.h"
#include "host/Win32.h"

namespace Host {

namespace {

// Wraps the Windows file calls so that handles are plain values and results are numbers: 0 for
// success, a negated Windows error code for refusals made here. Byte counts go in as the amount
// wanted and come back as the amount moved. Positions and lengths are reported in 32 bits, capped
// at the largest value. The calls by name open a handle of their own and close it before
// returning, while OpenFileByName hands its handle to the caller, who ends it with
// CloseFileHandle.
HANDLE ToHandle(FileHandle handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// A length of 3000000000 is reported as 2147483647 instead of wrapping to a negative number.
std::int32_t Capped(LONGLONG value) {
    return value > 2147483647 ? 2147483647 : static_cast<std::int32_t>(value);
}

} // namespace

// False for a missing file, so creating one is not refused. Folders are left out because the flag
// does not write-protect them.
bool IsReadOnlyFile(const char* name) {
    const DWORD attributes = GetFileAttributesA(name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool IsFolderName(const char* name) {
    const DWORD attributes = GetFileAttributesA(name);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::int32_t OpenFileByName(const char* name, FileHandle& handle, std::int16_t flags) {
    // Every failure below leaves the caller with NoFile.
    handle = NoFile;
    // Wine running as root would open a file without write permission for writing.
    if ((flags & FileWrite) != 0 && IsReadOnlyFile(name)) {
        return -ERROR_ACCESS_DENIED;
    }
    DWORD access = 0;
    if ((flags & FileRead) != 0) {
        access |= GENERIC_READ;
    }
    if ((flags & FileWrite) != 0) {
        access |= GENERIC_WRITE;
    }
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    // A writer gets the file to itself unless FileShareWrite is given; a plain reader lets others
    // read and write.
    if ((flags & FileWrite) != 0 && (flags & FileShareWrite) == 0) {
        share = 0;
    }
    DWORD disposition = OPEN_EXISTING;
    // FileCreate wins over FileTruncate. It makes a missing file and empties an existing one,
    // while truncating needs the file to exist and FileWrite to be set.
    if ((flags & FileCreate) != 0) {
        disposition = CREATE_ALWAYS;
    } else if ((flags & FileTruncate) != 0) {
        disposition = TRUNCATE_EXISTING;
    }
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if ((flags & FileWriteThrough) != 0) {
        attributes |= FILE_FLAG_WRITE_THROUGH;
    }
    HANDLE file = CreateFileA(name, access, share, nullptr, disposition, attributes, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return LastError();
    }
    LARGE_INTEGER none;
    none.QuadPart = 0;
    // Moves to the end once, at opening; a later seek can still write elsewhere.
    if ((flags & FileAppend) != 0 && !SetFilePointerEx(file, none, nullptr, FILE_END)) {
        // Taken before CloseHandle, which may change the thread's last error.
        std::int32_t result = LastError();
        CloseHandle(file);
        return result;
    }
    handle = reinterpret_cast<FileHandle>(file);
    return 0;
}

// Leaves an empty, closed file. Without overwrite an existing file is an error and keeps its
// contents.
std::int32_t CreateFileByName(const char* name, bool overwrite) {
    if (overwrite && IsReadOnlyFile(name)) {
        return -ERROR_ACCESS_DENIED;
    }
    HANDLE file =
        CreateFileA(name, GENERIC_WRITE, 0, nullptr, overwrite ? CREATE_ALWAYS : CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return LastError();
    }
    return ResultOf(CloseHandle(file));
}

std::int32_t FlushFileByName(const char* name) {
    // Windows keeps one cache per file: flushing through a handle of our own writes out what
    // every earlier handle wrote.
    HANDLE file = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return LastError();
    }
    std::int32_t result = ResultOf(FlushFileBuffers(file));
    const std::int32_t closed = ResultOf(CloseHandle(file));
    // The handle is closed either way, and a flush error takes precedence over a close error.
    return result != 0 ? result : closed;
}

std::int32_t CloseFileHandle(FileHandle handle) {
    return ResultOf(CloseHandle(ToHandle(handle)));
}

// A negative count reads nothing. At the end of the file the result is 0 with count 0, which is
// how ReadFileLine finds the end.
std::int32_t ReadFileBytes(FileHandle handle, std::int32_t& count, void* buffer) {
    DWORD read = 0;
    const DWORD wanted = count > 0 ? static_cast<DWORD>(count) : 0;
    const BOOL ok = ReadFile(ToHandle(handle), buffer, wanted, &read, nullptr);
    count = static_cast<std::int32_t>(read);
    return ResultOf(ok);
}

std::int32_t WriteFileBytes(FileHandle handle, std::int32_t& count, const void* buffer) {
    DWORD written = 0;
    const DWORD wanted = count > 0 ? static_cast<DWORD>(count) : 0;
    const BOOL ok = WriteFile(ToHandle(handle), buffer, wanted, &written, nullptr);
    count = static_cast<std::int32_t>(written);
    // A file system that runs out of room part way through takes what fits and reports
    // success (Wine on a full Unix disk): fewer bytes than asked is a full disk.
    if (ok && written < wanted) {
        return -ERROR_DISK_FULL;
    }
    return ResultOf(ok);
}

std::int32_t GetFileHandlePos(FileHandle handle, std::int32_t& position) {
    LARGE_INTEGER distance;
    distance.QuadPart = 0;
    LARGE_INTEGER now;
    // Moving by zero from the current position changes nothing and reports where the file stands.
    if (!SetFilePointerEx(ToHandle(handle), distance, &now, FILE_CURRENT)) {
        return LastError();
    }
    position = Capped(now.QuadPart);
    return 0;
}

// Mode 1 counts from the current position, 2 from the end, and any other value from the start. A
// negative offset goes back, as ReadFileLine does to return bytes it read too far.
std::int32_t SeekFileHandle(FileHandle handle, std::int32_t mode, std::int32_t offset) {
    DWORD method = FILE_BEGIN;
    if (mode == 1) {
        method = FILE_CURRENT;
    } else if (mode == 2) {
        method = FILE_END;
    }
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    return ResultOf(SetFilePointerEx(ToHandle(handle), distance, nullptr, method));
}

// On failure size is left unchanged.
std::int32_t GetFileHandleSize(FileHandle handle, std::int32_t& size) {
    LARGE_INTEGER length;
    if (!GetFileSizeEx(ToHandle(handle), &length)) {
        return LastError();
    }
    size = Capped(length.QuadPart);
    return 0;
}

// SetEndOfFile cuts or extends at the current position, hence the seek first. The position stays
// at the new end, and a negative length already fails in the seek.
std::int32_t SetFileHandleSize(FileHandle handle, std::int32_t length) {
    std::int32_t result = SeekFileHandle(handle, 0, length);
    if (result != 0) {
        return result;
    }
    return ResultOf(SetEndOfFile(ToHandle(handle)));
}

unsigned long ProcessId() {
    return GetCurrentProcessId();
}

bool ProcessRunning(unsigned long id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (process == nullptr) {
        // Being refused access means that the process exists; other errors count as not running.
        return GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD code = 0;
    // An ended process can still be opened while someone holds a handle to it, so the exit code
    // decides.
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

std::int32_t GetFileSizeByName(const char* name, std::int32_t& size) {
    // Sharing both ways lets a file be measured while others have it open, but one that
    // OpenFileByName opened for writing without FileShareWrite still refuses.
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return LastError();
    }
    const std::int32_t result = GetFileHandleSize(reinterpret_cast<FileHandle>(file), size);
    CloseHandle(file);
    return result;
}

} // namespace Host
