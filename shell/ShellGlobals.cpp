// Variables shared by the Shell's modules.
#include "shell/ShellGlobals.h"

#include "toolkit/Wind.h"

namespace ShellGlobals {

namespace {

// Guards Init() so its body runs once; nothing here sets it back to false.
bool initialised = false;

} // namespace

Buffer::Handle CommandBuffer = nullptr;
Buffer::Handle ListBuffer = nullptr;
Buffer::Handle ScratchHeap = nullptr;
// Holds at most 31 characters plus the terminating zero.
char ListName[32] = "";
Buffer::Handle CurrentLibrary = nullptr;
Buffer::Handle ObjectDir = nullptr;
Buffer::Handle SymbolDir = nullptr;
Graf::GrafPort* ShellWindow = nullptr;
ANSITerm::Terminal* ShellTerminal = nullptr;
Graf::GrafPort* EditorWindow = nullptr;
ANSITerm::Terminal* EditorTerminal = nullptr;
ANSITerm::Terminal* ListTerminal = nullptr;
Host::WindowRecord* ShellHostWindow = nullptr;
Host::Procedure ShellMainProc = nullptr;

// Later calls return at once, so they leave handles and windows stored since the first call
// untouched.
void Init() {
    if (initialised) {
        return;
    }
    // Set before the toolkit calls, so a nested call to Init() would return instead of recursing.
    initialised = true;
    ANSITerm::Init();
    Buffer::Init();
    Wind::Init();
    // These assignments only overwrite the pointers and release nothing, so anything stored before
    // the first Init() is lost.
    CommandBuffer = nullptr;
    ListBuffer = nullptr;
    ScratchHeap = nullptr;
    ListName[0] = '\0';
    CurrentLibrary = nullptr;
    ObjectDir = nullptr;
    SymbolDir = nullptr;
    ShellWindow = nullptr;
    ShellTerminal = nullptr;
    EditorWindow = nullptr;
    EditorTerminal = nullptr;
    ListTerminal = nullptr;
    ShellHostWindow = nullptr;
    ShellMainProc = nullptr;
}

} // namespace ShellGlobals
