// Kestrin's editor: Kestrin's buffer in the Shell window, edited by the keypad editor.
#include "app/KestrinEditor.h"

#include <cstdint>

#include "app/KestrinLog.h"
#include "dialogs/MacroEditor.h"
#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "runtime/Buffer.h"
#include "runtime/BufferLoad.h"
#include "runtime/FileUtil.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "toolkit/EventLoop.h"
#include "toolkit/LineEdit.h"
#include "toolkit/Notebook.h"
#include "toolkit/Wind.h"

namespace KestrinEditor {

namespace {

using ANSITerm::TermRec;
using TerminalInput::KeyCode;

constexpr char Greeting[] = "Kestrin: type into this window.";

TermRec* terminal = nullptr;
Buffer::Handle buffer = nullptr;
bool blinking = true;

// The terminal of the Shell window or of a buffer window of the editor's own; NIL for other
// windows, the Notebook's and the macro editor's among them: they take their own events.
TermRec* EditorTerminalOf(Host::WindowRecord* window) {
    Buffer::Handle shown = nullptr;
    TermRec* term = nullptr;
    if (window == nullptr || !EditBuffers::BufferOfHostWindow(window, shown, term) ||
        term == Notebook::Terminal || term == MacroEditor::Terminal) {
        return nullptr;
    }
    return term;
}

// A click is read for the terminal in front, which may be another window's: the cell is the
// clicked window's own.
void PlaceMouseCell(TermRec* term) {
    Host::Point point = {TerminalInput::HostEvent.x, TerminalInput::HostEvent.y};
    Host::PortRecord* saved = nullptr;
    Host::GetPort(saved);
    Host::SetPort(term->hostWindow);
    Host::GlobalToLocal(point);
    Host::SetPort(saved);
    TerminalInput::PointToCell(term, point.x, point.y);
}

// The text an earlier run stored in the buffer's file comes back into the buffer, so that
// File > Save replaces that file only with what the window shows. TRUE when it was read; a
// file that is there but cannot be read is named in the log, and the buffer stays empty.
bool ReadStoredText() {
    char file[Buffer::PathSize + Buffer::NameLength + 1] = "";
    char name[Buffer::NameLength + 1] = "";
    Strings::Assign(file, Files::CurrentDirectory);
    Buffer::GetName(buffer, name);
    Strings::Append(file, name);
    // Only a file that is not there is taken as absent: one that another program holds is
    // there, and stays unreplaced until it has been read.
    const std::int32_t result = BufferLoad::LoadText(file, nullptr, buffer);
    if (Files::IsAbsent(result)) {
        return false;
    }
    char note[Buffer::PathSize + Buffer::NameLength + 160] = "";
    Strings::Assign(note, result == 0 ? FromCString("Text read: ") : FromCString("Not read: "));
    Strings::Append(note, file);
    if (result != 0) {
        char error[120] = "";
        FileUtil::FileErrorText(result, error);
        Strings::Append(note, " - ");
        Strings::Append(note, error);
        TextLines::DeleteLines(buffer, 1, TextLines::LineCount(buffer));
    } else if (TextLines::LineCount(buffer) == 0) {
        // An empty file: the text the user emptied, not the greeting.
        TextLines::AppendLine(buffer, "");
    }
    KestrinLog::Line(note);
    if (result == 0) {
        ShellCommands::ReportUnkeptBytes(buffer, file);
    }
    return result == 0;
}

} // namespace

bool Open(TermRec* term) {
    terminal = term;
    if (terminal == nullptr) {
        return false;
    }
    buffer = Buffer::Create(BufferPath, Buffer::Text);
    if (buffer == nullptr) {
        return false;
    }
    // Its file lies in the folder Kestrin started in: File > Save writes it there.
    Buffer::SetPath(buffer, Files::CurrentDirectory);
    const bool read = ReadStoredText();
    if (!read) {
        TextLines::AppendLine(buffer, Greeting);
        TextLines::AppendLine(buffer, "");
    }
    // Nothing typed yet: quitting asks about the text only once the user changed it.
    TextLines::SetModified(buffer, false);
    // The Notebook's menu was built before: its Line Numbers item shows the display on.
    EditView::SetShowPosition(true);
    EditBuffers::EditBuffer(buffer, true, false, true);
    EditView::GotoLineCol(read ? 1 : 2, 1);
    ANSITerm::EnableCaret(terminal);
    return true;
}

TermRec* Terminal() {
    return terminal;
}

bool Event(KeyCode code, bool& result) {
    result = true;
    if (buffer == nullptr) {
        return false;
    }
    if (code == TerminalInput::KeyWindowClose && ANSITerm::EventWindow() == terminal->hostWindow) {
        // The Shell window's close box hides it; the Windows menu shows it again.
        Hide();
        return true;
    }
    if (code >= TerminalInput::KeyMouse && code <= TerminalInput::KeyWindowClose) {
        TermRec* term = EditorTerminalOf(ANSITerm::EventWindow());
        if (term == nullptr) {
            return false;
        }
        if (code <= TerminalInput::KeyTripleMouse) {
            PlaceMouseCell(term);
        }
    } else if (code != TerminalInput::KeyOSEvent &&
               (code <= TerminalInput::KeyConsumed || code > TerminalInput::KeyDelete ||
                EditorTerminalOf(Host::GetFrontWindow()) == nullptr || LineEdit::Editing)) {
        // Menu commands are carried out already; the foreground switch concerns the editor
        // whichever window is in front. The keys of a line being edited (a prompt's answer,
        // handed here by the Notebook's key hook) are that edit's: read again here, a macro
        // being learned would record them twice.
        return false;
    }
    std::uint8_t key = code;
    char ch = TerminalInput::LastChar;
    std::uint8_t modifiers = TerminalInput::LastModifiers;
    if (code >= TerminalInput::KeyMouse) {
        // No macro records these, and a window code read again names no window: the editor
        // takes them as read, so that a window selected edits its own buffer again.
        result = KeypadEditor::EditorKey(key, ch, modifiers);
        return true;
    }
    ANSITerm::PushBackKey(terminal);
    EditView::ReadEditorKey(key, ch, modifiers);
    result = KeypadEditor::EditorKey(key, ch, modifiers);
    // GOLD X: the macro's keys, each repetition ending with its GOLD S.
    while (KeypadEditor::EditorMacro.state == KeypadEditor::MacroExecuting) {
        EditView::ReadEditorKey(key, ch, modifiers);
        KeypadEditor::EditorKey(key, ch, modifiers);
    }
    return true;
}

void Clear() {
    if (buffer == nullptr) {
        return;
    }
    if (EditBuffers::EditedBuffer != buffer) {
        EditBuffers::EditBuffer(buffer, false, false, true);
    }
    const std::int32_t last = TextLines::LineCount(buffer);
    if (last < 1) {
        return;
    }
    // The whole text as one select range, deleted with undo: the editor's undo (GOLD !, or
    // Edit > Undo) brings it back.
    EditBuffers::Editor.anchorLine = 1;
    EditBuffers::Editor.anchorColumn = 1;
    EditBuffers::Editor.cursorLine = last;
    EditBuffers::Editor.cursorColumn = TextLines::LineLength(buffer, last) + 1;
    EditBuffers::Editor.selectActive = true;
    EditUndo::DeleteSelection();
    EditBuffers::ResetPosition();
    EditView::RedrawAll();
}

void Hide() {
    if (terminal == nullptr) {
        return;
    }
    Wind::HideWind(ShellGlobals::ShellWindow);
    KestrinLog::Line("Shell window hidden");
}

void Show() {
    if (terminal == nullptr) {
        return;
    }
    Wind::SelectWind(ShellGlobals::ShellWindow);
    if (buffer != nullptr && EditBuffers::EditedBuffer != buffer) {
        EditBuffers::EditBuffer(buffer, true, false, true);
    }
    ANSITerm::SelectTerminal(terminal);
    EventLoop::CurrentWindow = terminal;
    KestrinLog::Line("Shell window shown");
}

void SetBlinking(bool on) {
    blinking = on;
    if (terminal == nullptr) {
        return;
    }
    if (on) {
        ANSITerm::EnableCaret(terminal);
    } else {
        // Disabled, the caret no longer blinks; Idle keeps it drawn.
        ANSITerm::DisableCaret(terminal);
        ANSITerm::DrawCaret(terminal);
    }
}

void Idle() {
    // Drawing a drawn caret renews the blink time, so the blink never takes it away.
    if (!blinking && terminal != nullptr && EventLoop::CurrentWindow == terminal) {
        ANSITerm::DrawCaret(terminal);
    }
}

} // namespace KestrinEditor
