// File utilities: directories, operations by name, free space, result texts, the type code.
#include "runtime/FileUtil.h"

#include "host/HostFiles.h"
#include "runtime/Files.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"

namespace FileUtil {

namespace {

// Carries out file operations by name on top of Files and the host layer. Names are first made
// into full paths, and the outcome is left in the shared Files::LastResult, from which the boolean
// forms derive their answer. FileResult reads that code and FileErrorText words it, so both belong
// right after the failed call, before another operation overwrites it.
bool initialised = false;

struct ErrorText {
    std::int32_t code;
    const char* text;
};

// Searched from the top for an exact code; a code without an entry gets the "unknown error" text
// with its number.
const ErrorText errorTexts[] = {
    {0, "no error"},
    {-1, "user error"},
    {-2, "file not found"},
    {-3, "directory not found"},
    {-4, "too many files open"},
    {-5, "access denied"},
    {-19, "disk is write protected."},
    {-32, "file in use by another program"},
    {-38, "end of file"},
    {-112, "disk full"},
    {-123, "bad name"},
    {-183, "duplicate filename (rename)"},
    {-1000033, "directory full"},
    {-1000035, "no such volume"},
    {-1000038, "file not open"},
    {-1000040, "tried to position before start of file"},
    {-1000045, "file is locked"},
    {-1000052, "get file position error"},
    {-1000061, "write permissions error"},
    {Files::DeviceName, "a device name, not a file"},
    {Files::FolderName, "a folder, not a file"},
};

// A host operation on the full path of a name, or of two; its result, also left in the last
// result (-123 when a name has no full path).
std::int32_t OnFullPath(ConstCharArray name, std::int32_t (*operation)(const char*)) {
    char full[256];
    // On failure the operation is not run, and the code left by MakeFullPath is the answer.
    if (!Files::MakeFullPath(name, full)) {
        return Files::LastResult;
    }
    Files::LastResult = operation(full);
    return Files::LastResult;
}

std::int32_t OnFullPaths(ConstCharArray first, ConstCharArray second,
                         std::int32_t (*operation)(const char*, const char*)) {
    char fullFirst[256];
    char fullSecond[256];
    // The second name is not tried once the first fails, so the code belongs to the name that
    // failed.
    if (!Files::MakeFullPath(first, fullFirst) || !Files::MakeFullPath(second, fullSecond)) {
        return Files::LastResult;
    }
    Files::LastResult = operation(fullFirst, fullSecond);
    return Files::LastResult;
}

} // namespace

void NormalizePath(CharArray path) {
    bool changed = false;
    Files::NormalizePath(path, changed);
}

std::int32_t GetVolumeName(CharArray name) {
    const ConstCharArray current(Files::CurrentDirectory);
    std::int32_t n = 0;
    while (n <= current.high && current[n] != '\0' && current[n] != '/' && current[n] != ':') {
        ++n;
    }
    // The second argument is the highest index, not a length: for "C:\Data\" the loop stops at n =
    // 1, and the slice 0..0 gives "C".
    Strings::Assign(name, ConstCharArray(current.chars, n - 1));
    return n;
}

bool SetCurrentDirectory(ConstCharArray path) {
    Files::LastResult = Files::SetDirectory(path);
    return Files::LastResult == 0;
}

bool GetCurrentDirectory(CharArray path) {
    // Answers from the remembered directory without asking the host, so it cannot fail.
    Strings::Assign(path, Files::CurrentDirectory);
    Files::LastResult = 0;
    return true;
}

bool GetFileSize(ConstCharArray name, std::int32_t& size) {
    return Files::GetFileSize(name, size);
}

bool Exists(ConstCharArray name) {
    std::int32_t size = 0;
    return Files::GetFileSize(name, size);
}

bool DeleteFile(ConstCharArray name) {
    return OnFullPath(name, Host::DeleteFileByName) == 0;
}

bool Delete(ConstCharArray name) {
    return DeleteFile(name);
}

bool RenameFile(ConstCharArray oldName, ConstCharArray newName) {
    return OnFullPaths(oldName, newName, Host::MoveFileByName) == 0;
}

std::int32_t CopyFile(ConstCharArray source, ConstCharArray destination) {
    return OnFullPaths(source, destination, Host::CopyFileByName);
}

bool Copy(ConstCharArray source, ConstCharArray destination) {
    return CopyFile(source, destination) == 0;
}

bool MoveByCopy(ConstCharArray source, ConstCharArray destination) {
    // The source is deleted only after a successful copy. If that deletion fails, both files
    // exist, the result is FALSE and the last result is the deletion's.
    return CopyFile(source, destination) == 0 && DeleteFile(source);
}

bool MakeDirectory(ConstCharArray name) {
    return OnFullPath(name, Host::CreateDir) == 0;
}

bool FreeSpace(double& bytes, ConstCharArray path) {
    if (Strings::Length(path) == 0) {
        Files::LastResult = Host::FreeDiskSpace(bytes);
        return Files::LastResult == 0;
    }
    // The host call takes no path, so the given directory is made current for the measurement and
    // the former one restored afterwards. If the change fails, nothing has moved and there is
    // nothing to restore.
    char saved[sizeof Files::CurrentDirectory];
    Strings::Assign(saved, Files::CurrentDirectory);
    if (!SetCurrentDirectory(path)) {
        return false;
    }
    const std::int32_t result = Host::FreeDiskSpace(bytes);
    // Going back overwrites the last result, so the measurement's code is put in again. If going
    // back fails, that failure stays as the last result, while the return value still speaks of
    // the measurement.
    if (SetCurrentDirectory(saved)) {
        Files::LastResult = result;
    }
    return result == 0;
}

void ScanDirectory(Files::EntryProc procedure) {
    Files::ScanDirectory(procedure);
}

std::int32_t FileResult() {
    return Files::LastResult;
}

void FileErrorText(std::int32_t code, CharArray s) {
    for (const ErrorText& entry : errorTexts) {
        if (entry.code == code) {
            Strings::Assign(s, FromCString(entry.text));
            return;
        }
    }
    // 40 characters are enough: 15 for the opening words, at most 11 for a 32-bit number with its
    // sign, the bracket and the NUL make 28.
    char text[40] = "unknown error (";
    NumberText::AppendInt(code, text, 0);
    Strings::Append(text, ")");
    Strings::Assign(s, text);
}

void GetFileType(CharArray code) {
    // The type code is one value shared by the whole program, not kept per file, so a set code
    // holds until the next SetFileType.
    Strings::Assign(code, Files::TypeCode);
}

void SetFileType(ConstCharArray code) {
    Strings::Assign(Files::TypeCode, code);
}

void CleanUp() {}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the other modules start, so a call that came back here meanwhile would return at
    // once.
    initialised = true;
    Files::Init();
    NumberText::Init();
    Strings::Init();
}

} // namespace FileUtil
