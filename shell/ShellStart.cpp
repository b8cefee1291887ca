// The Shell's start-up, its entry and the List output of the Shell's tools.
#include "shell/ShellStart.h"

#include <cstring>

#include "host/HostPorts.h"
#include "runtime/BufferLoad.h"
#include "runtime/Files.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/Compiler.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "shell/KeypadEditor.h"
#include "shell/ModuleSupport.h"
#include "shell/Modules.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/Cursor.h"
#include "toolkit/Graf.h"
#include "toolkit/Settings.h"
#include "toolkit/Wind.h"

namespace ShellStart {

namespace {

// Builds the Shell's working state at start and gives its tools one route for printing lines.
// StartShell runs the steps in a fixed order: the buffer tree fills the handles in ShellGlobals,
// the window step binds the command buffer to a terminal, and the later steps use those handles
// for the command text, the linked modules and the preset buffers. Tool output passes through
// WriteList, which keeps the line in the List buffer and echoes it while ListTerminal is set. Init
// is separate from StartShell and does its work once.
bool initialised = false;

// The header lines of the command buffer hold at most this many characters.
constexpr std::int32_t HeaderLength = 80;

// A line of "/Shell/List" with its text cut to `ListLineLength`, and its NUL.
using ListLine = char[ListLineLength + 1];

void HeaderLineA(CharArray line) {
    Strings::Assign(line, "MODULE Command; (* ");
    Strings::Append(line, Application::VersionLine);
    Strings::Append(line, " *)");
}

// The directory is read at the call, so the line shows where the Shell was when the header was
// made and does not follow later changes.
void HeaderLineB(CharArray line) {
    Strings::Assign(line, "                (* Path: ");
    Strings::Append(line, Files::CurrentDirectory);
    Strings::Append(line, " *)");
}

// The text followed by the number in minimal width, cut to a List line.
void TextWithInt(ConstCharArray text, std::int32_t n, ListLine& line) {
    // The 16 extra characters hold the number and the NUL: a 32-bit integer needs at most 11
    // characters with its sign, as in -2147483648.
    char full[ListLineLength + 16];
    Strings::Assign(full, text);
    // Cuts the text before the number is added, so that the number has room. A text of 158
    // characters with 12345 makes 163 here, and the List line then keeps 160 of them, ending in
    // "12".
    full[ListLineLength] = '\0';
    NumberText::AppendInt(n, full, 0);
    Strings::Assign(line, full);
}

} // namespace

bool MakeBufferTree() {
    using namespace ShellGlobals;
    // Names without a leading slash are taken relative to the current directory, so it is switched
    // to "Shell" for the three inner buffers and put back afterwards.
    Buffer::Handle former = Buffer::CurrentDir();
    Buffer::Handle shell = Buffer::Create("Shell", Buffer::Directory);
    // Without "Shell" its three buffers would land in the former directory.
    if (shell == nullptr) {
        return false;
    }
    Buffer::SetCurrentDir(shell);
    CommandBuffer = Buffer::Create("Command", Buffer::Text);
    ListBuffer = Buffer::Create("List", Buffer::Text);
    ScratchHeap = Buffer::Create("ScratchHeap", Buffer::Heap);
    Strings::Assign(ListName, "List");
    TextLines::SetMaxLines(ListBuffer, 1000);
    // Restored before the handles are checked, so that a FALSE return also leaves the caller's
    // directory current.
    Buffer::SetCurrentDir(former);
    if (CommandBuffer == nullptr || ListBuffer == nullptr || ScratchHeap == nullptr) {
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
    // Reached only when the whole tree exists; preset buffers with relative names land here later.
    Buffer::SetCurrentDir(user);
    // With ListTerminal NIL, ShowListLine returns at once, so List output goes to the buffer alone
    // until a List window is open.
    ShellTerminal = nullptr;
    ListTerminal = nullptr;
    EditorWindow = nullptr;
    ShellHostWindow = nullptr;
    return true;
}

// Needs the handles from MakeBufferTree. Colours and terminals are started before the window,
// which depends on both.
void MakeShellWindow() {
    using namespace ShellGlobals;
    if (!Graf::InitColors()) {
        Application::HaltWithMessage("Graphics not initialized!");
    }
    if (!ANSITerm::StartUp()) {
        Application::HaltWithMessage("ANSITerm not initialized!");
    }
    // The order is left, top, right, bottom, font and size, as the settings branch shows; the
    // fixed window is 516 wide and 426 high.
    Wind::WindowBounds bounds = {20, 46, 536, 472, 22, 12};
    if (Application::SettingsRead) {
        const Settings::PrefRecord& prefs = Settings::Prefs;
        // The masks keep the low 16 bits of font and size before narrowing: a stored 0x0001000C
        // gives 12.
        bounds = {prefs.mainLeft,
                  prefs.mainTop,
                  prefs.mainRight,
                  prefs.mainBottom,
                  static_cast<std::int16_t>(prefs.textFont & 0xFFFF),
                  static_cast<std::int16_t>(prefs.textSize & 0xFFFF)};
        Wind::ClampWindBounds(bounds);
        EditBuffers::SetBufferBounds(ListBuffer, prefs.listBounds);
    }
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
    // The terminal can be used without a test because a failed open has already stopped the
    // program.
    ShellHostWindow = terminal->hostWindow;
    Application::MainWindow = ShellHostWindow;
}

void PutHeaderLines(Buffer::Handle buffer) {
    // A text of fewer than two lines is padded first, so that both header lines are there.
    std::int32_t count = TextLines::LineCount(buffer);
    if (count < 2 && !TextLines::InsertLines(buffer, count + 1, 2 - count)) {
        return;
    }
    char line[HeaderLength + 1];
    HeaderLineA(line);
    TextLines::SetLine(buffer, 1, line);
    HeaderLineB(line);
    TextLines::SetLine(buffer, 2, line);
}

void CommandTemplate() {
    Buffer::Handle command = ShellGlobals::CommandBuffer;
    // A result of 0 means the file was loaded; any other result leads to the built-in template.
    if (BufferLoad::LoadText("Command", nullptr, command) == 0) {
        PutHeaderLines(command);
        return;
    }
    char line[HeaderLength + 1];
    HeaderLineA(line);
    TextLines::AppendLine(command, line);
    HeaderLineB(line);
    TextLines::AppendLine(command, line);
    // These eight lines follow the two header lines. The name after END has to match the one after
    // MODULE in HeaderLineA.
    const char* const rest[] = {"", "IMPORT c;", "", "BEGIN", "", "", "", "END Command."};
    for (const char* text : rest) {
        TextLines::AppendLine(command, FromCString(text));
    }
}

void RegisterLinkAreas(void* const* list) {
    if (list == nullptr) {
        return;
    }
    for (; *list != nullptr; ++list) {
        // The library must exist by now, which is why StartShell builds the buffer tree first.
        Modules::RegisterExternal(ShellGlobals::CurrentLibrary, *list);
    }
}

void MakePresetBuffers(const PresetBufferEntry* entries) {
    if (entries == nullptr) {
        return;
    }
    for (; entries->data != nullptr; ++entries) {
        const char* name = entries->name;
        // The size is taken from the array member, giving 40; sizeof on the local pointer would
        // give the size of a pointer.
        Buffer::Handle buffer =
            Buffer::Create(ConstCharArray(name, sizeof entries->name - 1), Buffer::Block);
        if (buffer == nullptr) {
            continue;
        }
        const auto* block = static_cast<const unsigned char*>(entries->data);
        std::uint32_t size = 0;
        // Copied bytewise because the block need not be aligned for a 32-bit read. The size is in
        // the machine's byte order and does not count its own 4 bytes: a size of 5 means the data
        // are bytes 4 to 8 of the block, which must outlive the buffer.
        std::memcpy(&size, block, sizeof size);
        // The buffer points into the caller's block; a Block buffer's data is never written
        // through its handle by the framework.
        Buffer::SetData(buffer, const_cast<unsigned char*>(block + sizeof size),
                        static_cast<std::int32_t>(size));
    }
}

void StartShell(void* linkAreas, void* presetBuffers) {
    if (!MakeBufferTree()) {
        return;
    }
    MakeShellWindow();
    CommandTemplate();
    RegisterLinkAreas(static_cast<void* const*>(linkAreas));
    // Runs while "User" is still current, so relative preset names are created there.
    MakePresetBuffers(static_cast<const PresetBufferEntry*>(presetBuffers));
    Compiler::Reset();
    ModuleSupport::Start();
    KeypadEditor::ResetEditor();
    TextLines::AppendLine(ShellGlobals::ListBuffer, "");
}

void ShowListLine(ConstCharArray text) {
    ANSITerm::TermRec* term = ShellGlobals::ListTerminal;
    if (term == nullptr) {
        return;
    }
    Host::PortRecord* saved = nullptr;
    // Writing to the terminal can change the current port, so the caller's is saved here and set
    // again at the end.
    Host::GetPort(saved);
    // The line break comes before the text, so the newest line stays the last one on the terminal
    // with no empty line below it.
    ANSITerm::NewLine(term);
    ANSITerm::WriteTerm(term, text);
    ANSITerm::FlushTerminal(term);
    Host::SetPort(saved);
}

void WriteList(ConstCharArray text) {
    TextLines::AppendLine(ShellGlobals::ListBuffer, text);
    ShowListLine(text);
}

void WriteListInt(ConstCharArray text, std::int32_t n) {
    ListLine line;
    TextWithInt(text, n, line);
    WriteList(line);
}

void WriteListReal(ConstCharArray text, float x) {
    // The extra 32 characters take the number's field of 14 behind a text already cut to 160,
    // before the whole is cut again.
    char full[ListLineLength + 32];
    Strings::Assign(full, text);
    full[ListLineLength] = '\0';
    NumberText::AppendReal(x, full, 14);
    ListLine line;
    Strings::Assign(line, full);
    WriteList(line);
}

void ListMessage(ConstCharArray text) {
    WriteList(text);
    EditView::ShowMessage(text);
}

void ListMessageInt(ConstCharArray text, std::int32_t n) {
    ListLine line;
    TextWithInt(text, n, line);
    ListMessage(line);
}

void ClearList() {
    Buffer::Handle list = ShellGlobals::ListBuffer;
    // The handle is NIL until the buffer tree has been made; there is nothing to clear then.
    if (list == nullptr) {
        return;
    }
    TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
    // Leaves the List as StartShell does, with one empty line.
    TextLines::AppendLine(list, "");
    if (EditBuffers::HasOwnWindow(list)) {
        EditBuffers::ShowBuffer(list, true);
    }
}

void EnterShell(Host::Procedure mainProc) {
    Cursor::Arrow();
    // Stored before the editor starts, so that anything run from it finds the new procedure.
    ShellGlobals::ShellMainProc = mainProc;
    KeypadEditor::EditCommandBuffer();
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the calls below, so that a module whose Init leads back here returns at once
    // instead of recursing.
    initialised = true;
    Strings::Init();
    Buffer::Init();
    TextLines::Init();
    Files::Init();
    BufferLoad::Init();
    NumberText::Init();
    Cursor::Init();
    ShellGlobals::Init();
    EditBuffers::Init();
    EditView::Init();
    KeypadEditor::Init();
    Compiler::Init();
    ModuleSupport::Init();
    Modules::Init();
    Settings::Init();
    ANSITerm::Init();
}

} // namespace ShellStart
