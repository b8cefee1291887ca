// File utilities: error texts and clean-up.
#include "runtime/FileUtil.h"

#include "host/HostFiles.h"
#include "runtime/Files.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"

namespace FileUtil {

namespace {

bool initialised = false;

struct ErrorText {
    std::int32_t code;
    const char* text;
};

const ErrorText errorTexts[] = {
    {0, "no error"},
    {-1, "user error"},
    {-2, "file not found"},
    {-3, "directory not found"},
    {-4, "too many files open"},
    {-5, "access denied"},
    {-19, "disk is write protected."},
    {-32, "file already open with write permission"},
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
};

} // namespace

void CleanUp() {}

bool Exists(ConstCharArray name) {
    char path[261];
    Strings::Assign(path, name);
    std::int32_t size = 0;
    return Host::GetFileSizeByName(path, size) == 0;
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
    char text[40] = "unknown error (";
    NumberText::AppendInt(code, text, 0);
    Strings::Append(text, ")");
    Strings::Assign(s, text);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Files::Init();
    NumberText::Init();
    Strings::Init();
}

} // namespace FileUtil
