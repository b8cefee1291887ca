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

std::int32_t SetDefaults() {
    Separator = '\\';
    EndOfLine = 1;
    Strings::Assign(TypeCode, "????");
    LastResult = Host::GetDefaultDirectory(CurrentDirectory, sizeof CurrentDirectory);
    return LastResult;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
}

} // namespace Files
