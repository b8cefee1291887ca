// Macro files, not built yet: nothing is saved, opened, listed or loaded.
#include "dialogs/MacroDefs.h"

namespace MacroDefs {

bool SaveMacroFile(ConstCharArray, std::int32_t, void*, std::int32_t, std::int32_t, std::int32_t,
                   DialogFinder) {
    return false;
}

void ListMacros(std::int32_t, void*, std::int32_t, std::int32_t, std::int32_t, DialogFinder) {}

bool OpenMacroFile(ConstCharArray, std::int32_t, bool, bool, CharArray line, Files::FileRec&) {
    if (line.high >= 0) {
        line[0] = '\0';
    }
    return false;
}

bool ReadMacroLine(Files::FileRec&, CharArray line, bool& tooLong) {
    if (line.high >= 0) {
        line[0] = '\0';
    }
    tooLong = false;
    return false;
}

bool LoadMacroFile(ConstCharArray, std::int32_t, bool, void*, std::int32_t, std::int32_t,
                   std::int32_t, DialogFinder, bool) {
    return false;
}

} // namespace MacroDefs
