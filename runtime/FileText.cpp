// Small readers of text files: existence, the first line, a number on the first line.
#include "runtime/FileText.h"

#include "runtime/FileUtil.h"
#include "runtime/TextFiles.h"
#include "runtime/TextNumber.h"

namespace FileText {

namespace {

// Opens a text file just long enough to take its first line, which ReadReal then turns into a
// number; failures come back as FALSE or 0.0.
bool initialised = false;

} // namespace

bool Exists(ConstCharArray name) {
    return FileUtil::Exists(name);
}

bool ReadFirstLine(ConstCharArray name, CharArray line) {
    line[0] = '\0';
    Files::FileRec rec;
    if (!TextFiles::OpenText(name, nullptr, Files::OpenRead, rec)) {
        return false;
    }
    // Goes in as the room and comes back as the length read; HIGH leaves one place for the NUL.
    std::int32_t count = line.high;
    TextFiles::ReadLine(rec, count, line.chars);
    TextFiles::CloseText(rec);
    line[count] = '\0';
    return true;
}

double ReadReal(ConstCharArray name) {
    char line[128];
    double x = 0.0;
    // -1 is the converter's success value; anything else gives 0.0.
    if (!ReadFirstLine(name, line) || TextNumber::StrToRealPlain(line, x) != -1) {
        return 0.0;
    }
    return x;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    FileUtil::Init();
    TextFiles::Init();
    TextNumber::Init();
}

} // namespace FileText
