// The function keys in the editor: installed procedures and the Shell's built-in actions.
#include "shell/FunctionKeys.h"

#include <algorithm>
#include <string>

#include "runtime/OpenArray.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/Compiler.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/KeypadCommands.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellTools.h"
#include "toolkit/Alerts.h"
#include "toolkit/Settings.h"
#include "toolkit/TerminalInput.h"

namespace FunctionKeys {

namespace {

// Turns a function key code into an action: the procedure installed for the code runs if there is
// one, else a built-in action chosen by key number. The compile actions build on each other:
// CompileEditBuffer places the cursor and reports a failure, CompileAndLoad and CompileAndRun go
// on with the object it leaves in Compiler::State, and CompileRunAndName adds the name. Init
// empties the table of procedures, so an application installs its own after it.
bool initialised = false;

using EditBuffers::Editor;

// Fn is code KeyF1 + n - 1.
constexpr std::uint8_t Key(std::int32_t n) {
    return static_cast<std::uint8_t>(TerminalInput::KeyF1 + n - 1);
}

FunctionKeyProc InstalledProc(std::uint8_t code) {
    // The range test guards the index: code 25 reads entry 0 and code 39 entry 14, while a code
    // outside counts as having no procedure.
    return IsFunctionKey(code) ? FunctionKeyProcs[code - FirstKey] : nullptr;
}

// The buffer edited and selected, in its own window with multiple windows; redrawn when that
// window is new, and always without multiple windows.
void EditInWindow(Buffer::Handle buffer, bool atEnd) {
    const bool multiple = Settings::Prefs.multipleWindows != 0;
    // With one window the && skips ShowBufferWindow, so no window is asked for and the redraw
    // argument below is TRUE.
    const bool opened = multiple && EditBuffers::ShowBufferWindow(buffer, true);
    EditBuffers::EditBuffer(buffer, !multiple || opened, atEnd, true);
}

// F8: the last edited buffer; without one a beep and the command buffer.
void GotoLastBuffer() {
    Buffer::Handle last = EditBuffers::LastBuffer;
    if (last == nullptr) {
        Alerts::BeepKind(0.02, 1);
        GotoCommandBuffer();
        return;
    }
    EditInWindow(last, false);
}

// F12: the command buffer is run, any other buffer loaded.
void Compile() {
    if (EditBuffers::EditedBuffer != ShellGlobals::CommandBuffer) {
        CompileAndLoad();
    } else {
        // CompileAndRun needs a variable to return the module in; F12 has no further use for it.
        Modules::ModuleDescriptor* module = nullptr;
        CompileAndRun(module);
    }
}

// The module's body run as a user process by the Shell's execute command.
void ExecuteModule(Modules::ModuleDescriptor* module) {
    char name[Modules::NameSize + 1];
    Modules::ModuleName(module, name);
    ShellTools::ExecuteCmd(name);
}

} // namespace

FunctionKeyProc FunctionKeyProcs[LastKey - FirstKey + 1] = {};

bool IsFunctionKey(std::uint8_t code) {
    return code >= FirstKey && code <= LastKey;
}

void ClearFunctionKeyProcs() {
    for (FunctionKeyProc& proc : FunctionKeyProcs) {
        proc = nullptr;
    }
}

void FunctionKey(std::uint8_t code, std::int32_t count) {
    if (FunctionKeyProc proc = InstalledProc(code); proc != nullptr) {
        proc(count, false);
        return;
    }
    if (code == Key(2)) {
        KeypadCommands::UndeleteLine(1);
    } else if (code == Key(3)) {
        // F3 cuts the line whole, wherever the cursor stands in it, so the cursor goes to the
        // line's start before the delete.
        KeypadCommands::MoveLineStart();
        KeypadCommands::DeleteLine(1);
    } else if (code == Key(4)) {
        CopyLine();
    } else if (code == Key(5)) {
        GotoCommandBuffer();
    } else if (code == Key(7)) {
        EditInWindow(ShellGlobals::ListBuffer, true);
    } else if (code == Key(8)) {
        GotoLastBuffer();
    } else if (code == Key(12)) {
        Compile();
    } else {
        EditView::ShowMessage("Undefined function key.");
    }
}

void GoldFunctionKey(std::uint8_t code, std::int32_t count) {
    if (FunctionKeyProc proc = InstalledProc(code); proc != nullptr) {
        proc(count, true);
    } else {
        EditView::ShowMessage("Undefined function key with GOLD.");
    }
}

void CopyLine() {
    Buffer::Handle buffer = EditBuffers::EditedBuffer;
    if (buffer == nullptr) {
        return;
    }
    // A move: the cursor leaves where a pending change began.
    EditUndo::ResetUndo();
    const std::int32_t line = Editor.cursorLine;
    const std::string text = EditBuffers::ReadLine(buffer, line);
    const bool lineBreak = line < TextLines::LineCount(buffer);
    // The copy goes where deleted lines are kept, so it replaces the last one there and F2 can
    // paste it.
    KeypadCommands::Keep(KeypadCommands::LineDeleteBuffer, KeypadCommands::LineDeleteBreak, text,
                         lineBreak);
    if (lineBreak) {
        EditView::GotoLineCol(line + 1, 1);
    } else {
        EditView::GotoLineCol(line, static_cast<std::int32_t>(text.size()) + 1);
    }
}

void GotoCommandBuffer() {
    Buffer::Handle command = ShellGlobals::CommandBuffer;
    EditBuffers::EditBuffer(command, true, false, true);
    const std::int32_t count = TextLines::LineCount(command);
    if (Editor.cursorLine > count) {
        Editor.cursorLine = 1;
    }
    if (Editor.cursorLine == 1) {
        // A buffer of 10 lines gives row 8, one of 2 lines row 2: two is taken off only where a
        // row is left.
        KeypadCommands::ScreenToCursor(count > 2 ? count - 2 : count, 1);
    }
    EditView::UpdateView();
}

bool CompileEditBuffer() {
    Compiler::CompilerState& state = Compiler::State;
    // Both directories are handed over at each compilation, so a change to the Shell's settings
    // takes effect at the next one.
    state.symbolDir = ShellGlobals::SymbolDir;
    state.objectDir = ShellGlobals::ObjectDir;
    if (!state.available) {
        EditView::ShowMessage("Compiler not available !");
        return false;
    }
    Buffer::Handle source = EditBuffers::EditedBuffer;
    if (Compiler::Compile(source)) {
        return true;
    }
    if (source == nullptr) {
        return false;
    }
    // The selection ends before the cursor moves to the error; a range left active would stretch
    // with the cursor.
    KeypadCommands::EndSelection();
    // The compiler's position, kept within the buffer's lines.
    const std::int32_t last = std::max(TextLines::LineCount(source), 1);
    // In a buffer of 40 lines an error line of 57 becomes 40 and 0 becomes 1. The maximum above
    // keeps the upper limit from falling below the lower one, which std::clamp requires.
    EditView::GotoLineCol(std::clamp(state.errorLine, 1, last), std::max(state.errorColumn, 1));
    KeypadCommands::MoveCharsBack(2);
    EditView::ShowMessage(state.message);
    return false;
}

void CompileAndLoad() {
    if (!CompileEditBuffer()) {
        return;
    }
    // Success without an object means there is nothing to load, so this case gets its own message
    // and is no failure.
    if (Compiler::State.object == nullptr) {
        EditView::ShowMessage("Successful compilation.");
    } else if (Modules::LoadModule(ShellGlobals::CurrentLibrary, Compiler::State.object) !=
               nullptr) {
        EditView::ShowMessage("Successful compilation and load.");
    } else {
        EditView::ShowMessage("Could not load module in system.");
    }
}

bool CompileAndRun(Modules::ModuleDescriptor*& module) {
    module = nullptr;
    if (!CompileEditBuffer()) {
        return false;
    }
    if (Compiler::State.object == nullptr) {
        EditView::ShowMessage("Not an IMPLEMENTATION module.");
        return false;
    }
    module = Modules::LoadModule(ShellGlobals::CurrentLibrary, Compiler::State.object);
    if (module == nullptr) {
        EditView::ShowMessage("Could not install module in system.");
        return false;
    }
    // Loading alone is not enough to run. A module below Ready gives FALSE, yet `module` stays set
    // to it, so callers must go by the result and not by the pointer.
    if (Modules::StateOf(module) >= Modules::Ready) {
        ExecuteModule(module);
        return true;
    }
    char name[256];
    Modules::ModuleName(module, name);
    char text[256] = "Module '";
    Strings::Append(text, name);
    Strings::Append(text, "' is not ready to run.");
    EditView::ShowMessage(text);
    return false;
}

void CompileRunAndName() {
    Modules::ModuleDescriptor* module = nullptr;
    // The Execute name changes only after a module ran; a failed attempt leaves the earlier name
    // in place.
    if (CompileAndRun(module)) {
        char name[256];
        Modules::ModuleName(module, name);
        ShellCommands::SetExecuteName(name);
    }
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the other Init calls, so a call that comes back here returns at once. Later calls
    // also leave installed procedures alone.
    initialised = true;
    Strings::Init();
    EditBuffers::Init();
    EditUndo::Init();
    EditView::Init();
    KeypadCommands::Init();
    Compiler::Init();
    Modules::Init();
    ShellCommands::Init();
    ShellGlobals::Init();
    Alerts::Init();
    Settings::Init();
    ClearFunctionKeyProcs();
}

} // namespace FunctionKeys
