// Temporary folders for tests on real files.
#include "tests/support/TempFolder.h"

#include "host/Win32.h"
#include <gtest/gtest.h>

#include <cstdio>

namespace TestSupport {

namespace {

// Deletes the folder's entries, then the folder; read-only files are made writable first.
void RemoveTree(const std::string& folder) {
    // The folder must end with a backslash, as the pattern and the entries' full names are made by
    // plain appending.
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = entry.cFileName;
            // Following these two would enter the same folder again or climb into its parent.
            if (name == "." || name == "..") {
                continue;
            }
            const std::string full = folder + name;
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                RemoveTree(full + "\\");
            } else {
                // DeleteFileA refuses a file that is marked read-only.
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(find, &entry));
        // The search handle is closed before the folder is removed, since an open one can keep the
        // folder in place.
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

} // namespace

// The path is set only once a folder has been made; after a failure it stays empty, which tells
// the destructor that there is nothing to remove.
TempFolder::TempFolder() {
    static unsigned serial = 0;
    char temp[MAX_PATH + 1] = "";
    const DWORD length = GetTempPathA(sizeof temp, temp);
    // When the buffer is too small, GetTempPathA returns the size it needs, so a length above
    // MAX_PATH means that temp was not filled.
    if (length == 0 || length > MAX_PATH) {
        ADD_FAILURE() << "no temporary folder: error " << GetLastError();
        return;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, "talquin-%lu-%u\\", GetCurrentProcessId(), ++serial);
        const std::string candidate = std::string(temp) + name;
        if (CreateDirectoryA(candidate.c_str(), nullptr)) {
            path = candidate;
            return;
        }
        // Only a name already taken, such as a folder left by an earlier process with the same id,
        // is worth another try with the next serial.
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            ADD_FAILURE() << "cannot make " << candidate << ": error " << GetLastError();
            return;
        }
    }
    ADD_FAILURE() << "no free name for a temporary folder in " << temp;
}

TempFolder::~TempFolder() {
    if (path.empty()) {
        return;
    }
    char current[MAX_PATH + 1] = "";
    const DWORD length = GetCurrentDirectoryA(sizeof current, current);
    // The added backslash lets the folder itself match as well as its subfolders, while a sibling
    // does not: "talquin-8-1\" is no prefix of "talquin-8-10\". A failed query leaves just "\",
    // which matches no full path.
    std::string here = std::string(current, length <= MAX_PATH ? length : 0) + "\\";
    // Compares at most as many characters as path has, ignoring case; a shorter current directory
    // cannot be equal. Windows does not remove a folder that is a process's current directory.
    if (CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, here.c_str(),
                       static_cast<int>(path.size() < here.size() ? path.size() : here.size()),
                       path.c_str(), static_cast<int>(path.size())) == CSTR_EQUAL) {
        char temp[MAX_PATH + 1] = "";
        GetTempPathA(sizeof temp, temp);
        SetCurrentDirectoryA(temp);
    }
    RemoveTree(path);
}

bool TempFolder::Write(const std::string& name, const std::string& bytes) const {
    return WriteFileContents(File(name), bytes);
}

std::string TempFolder::Read(const std::string& name) const {
    return ReadFileContents(File(name));
}

// True for a subfolder as well as for a file.
bool TempFolder::Exists(const std::string& name) const {
    return GetFileAttributesA(File(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WriteFileContents(const std::string& fullPath, const std::string& bytes) {
    HANDLE file = CreateFileA(fullPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    // Empty contents skip the write: CREATE_ALWAYS has already emptied the file, and written stays
    // 0, which equals the size.
    const BOOL ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()),
                                               &written, nullptr);
    // Closed before the result is judged, so a failed write does not leave the file open.
    const bool closed = CloseHandle(file) != 0;
    return ok && closed && written == bytes.size();
}

std::string ReadFileContents(const std::string& fullPath) {
    // Sharing for writing lets a file be read that is still open for writing elsewhere, if that
    // handle shares reading.
    HANDLE file = CreateFileA(fullPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return "";
    }
    std::string bytes;
    char chunk[4096];
    DWORD read = 0;
    // The end of the file shows as a successful read of 0 bytes.
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) {
        bytes.append(chunk, read);
    }
    CloseHandle(file);
    return bytes;
}

} // namespace TestSupport
