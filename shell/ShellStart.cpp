// The Shell's start-up and its entry.
#include "shell/ShellStart.h"

#include "runtime/Buffer.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/Cursor.h"
#include "toolkit/Graf.h"
#include "toolkit/Wind.h"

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
    TextLines::SetMaxLines(ListBuffer, 1000);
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
    EditorWindow = nullptr;
    ShellHostWindow = nullptr;
    return true;
}

void MakeShellWindow() {
    using namespace ShellGlobals;
    if (!Graf::InitColors()) {
        Application::HaltWithMessage("Graphics not initialized!");
    }
    if (!ANSITerm::StartUp()) {
        Application::HaltWithMessage("ANSITerm not initialized!");
    }
    // The settings record's window bounds come with the settings files.
    Wind::WindowBounds bounds = {20, 46, 536, 472, 22, 12};
    Graf::GrafPort* window = nullptr;
    ANSITerm::TermRec* terminal = nullptr;
    if (!EditBuffers::OpenBufferWindow(CommandBuffer, Application::SettingsRead ? 0 : 143, bounds,
                                       8, false, false, false, window, terminal)) {
        Application::HaltWithMessage("Shell window could not be created!");
    }
    ShellWindow = window;
    ShellTerminal = terminal;
    EditorWindow = window;
    EditorTerminal = terminal;
    ShellHostWindow = terminal->hostWindow;
    Application::MainWindow = ShellHostWindow;
}

void CommandTemplate() {
    Buffer::Handle command = ShellGlobals::CommandBuffer;
    char line[256];
    Strings::Assign(line, "MODULE Command; (* ");
    if (Application::VersionLine[0] != '\0') {
        Strings::Append(line, Application::VersionLine);
    } else {
        Strings::Append(line, Application::AppName);
    }
    Strings::Append(line, " *)");
    TextLines::AppendLine(command, line);
    Strings::Assign(line, "                (* Path: ");
    Strings::Append(line, Files::CurrentDirectory);
    Strings::Append(line, " *)");
    TextLines::AppendLine(command, line);
    const char* const rest[] = {"", "IMPORT c;", "", "BEGIN", "", "", "", "END Command."};
    for (const char* text : rest) {
        TextLines::AppendLine(command, FromCString(text));
    }
}

void StartShell(void*, void*) {
    if (!MakeBufferTree()) {
        return;
    }
    MakeShellWindow();
    CommandTemplate();
    KeypadEditor::ResetEditor();
}

void ClearList() {
    Buffer::Handle list = ShellGlobals::ListBuffer;
    if (list == nullptr) {
        return;
    }
    TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
    TextLines::AppendLine(list, "");
    if (EditBuffers::HasOwnWindow(list)) {
        EditBuffers::ShowBuffer(list, true);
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
    TextLines::Init();
    Files::Init();
    Cursor::Init();
    ShellGlobals::Init();
    EditBuffers::Init();
    ANSITerm::Init();
}

} // namespace ShellStart
