// The file layer: paths, file records and result codes.
#include "runtime/Files.h"

#include "host/HostFiles.h"
#include "runtime/Strings.h"

namespace Files {

namespace {

bool initialised = false;

} // namespace

char Separator = '\\';
std::int32_t EndOfLine = 1;
char TypeCode[4] = {'?', '?', '?', '?'};
char CurrentDirectory[261] = "";
std::int32_t LastResult = 0;

// Stand-in until full paths are built: the name as given.
bool MakeFullPath(ConstCharArray name, char (&full)[256]) {
    if (Strings::Length(name) > 255) {
        full[0] = '\0';
        LastResult = BadName;
        return false;
    }
    Strings::Assign(full, name);
    return true;
}

std::int32_t SetDefaults() {
    Separator = '\\';
    EndOfLine = 1;
    Strings::Assign(TypeCode, "????");
    LastResult = Host::GetDefaultDirectory(CurrentDirectory, sizeof CurrentDirectory);
    return LastResult;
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
        ((flags & (OpenCreate | OpenTruncate)) != 0 && !writes) || cipher != nullptr) {
        LastResult = UserError;
        return false;
    }
    Host::FileHandle handle = Host::NoFile;
    LastResult = Host::OpenFileByName(full, handle, flags);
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

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
}

} // namespace Files
