// The macro editor window, not built yet: it never opens.
#include "dialogs/MacroEditor.h"

namespace MacroEditor {

namespace {

bool initialised = false;

} // namespace

::Buffer::Handle Buffer = nullptr;
Graf::GrafPort* Window = nullptr;
ANSITerm::TermRec* Terminal = nullptr;
bool Shown = false;
bool Active = false;
char SaveName[260] = "";
char MergeName[260] = "";

bool OpenMacroEditor(Wind::WindowBounds&, bool, bool, bool) {
    return false;
}

void HandleEvent(std::uint8_t&, char&, std::uint8_t&) {}

bool ExecuteMacroSelection() {
    return false;
}

void Redraw() {}

void Hide() {}

void Deactivate() {}

void Close() {}

void Reset() {
    Buffer = nullptr;
    Window = nullptr;
    Terminal = nullptr;
    Shown = false;
    Active = false;
    SaveName[0] = '\0';
    MergeName[0] = '\0';
}

bool MergeFile(ConstCharArray, bool) {
    return false;
}

void ShowCommand() {}

void MergeCommand() {}

void SaveText() {}

void Abort() {}

void LoadCommand() {}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace MacroEditor
