// The Shell's start-up and its entry.
#include "shell/ShellStart.h"

#include "runtime/Buffer.h"
#include "runtime/Strings.h"
#include "shell/ShellGlobals.h"
#include "toolkit/Cursor.h"

namespace ShellStart {

namespace {

bool initialised = false;

} // namespace

bool MakeBufferTree() {
    using namespace ShellGlobals;
    Buffer::Handle former = Buffer::CurrentDir();
    Buffer::Handle shell = Buffer::Create("Shell", Buffer::Directory);
    Buffer::SetCurrentDir(shell);
    CommandBuffer = Buffer::Create("Command", Buffer::Text);
    ListBuffer = Buffer::Create("List", Buffer::Text);
    ScratchHeap = Buffer::Create("ScratchHeap", Buffer::Heap);
    Strings::Assign(ListName, "List");
    Buffer::SetCurrentDir(former);
    if (shell == nullptr || CommandBuffer == nullptr || ListBuffer == nullptr ||
        ScratchHeap == nullptr) {
        return false;
    }
    CurrentLibrary = Buffer::Create("SystemLibrary", Buffer::Library);
    if (CurrentLibrary == nullptr) {
        return false;
    }
    ObjectDir = Buffer::Create("Object", Buffer::Directory);
    if (ObjectDir == nullptr) {
        return false;
    }
    SymbolDir = Buffer::Create("Symbol", Buffer::Directory);
    if (SymbolDir == nullptr) {
        return false;
    }
    Buffer::Handle user = Buffer::Create("User", Buffer::Directory);
    if (user == nullptr) {
        return false;
    }
    Buffer::SetCurrentDir(user);
    ShellTerminal = nullptr;
    ListTerminal = nullptr;
    ShellHostWindow = nullptr;
    return true;
}

void StartShell(void*, void*) {
    if (!MakeBufferTree()) {
        return;
    }
}

void EnterShell(Host::Procedure mainProc) {
    Cursor::Arrow();
    ShellGlobals::ShellMainProc = mainProc;
    mainProc();
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
    Buffer::Init();
    Cursor::Init();
    ShellGlobals::Init();
}

} // namespace ShellStart
