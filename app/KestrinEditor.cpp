// Kestrin's editor: keys and clicks mapped onto the edit buffers' text procedures and the
// editor view's cursor placement, on Kestrin's buffer in the Shell window.
#include "app/KestrinEditor.h"

#include <algorithm>

#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Wind.h"

namespace KestrinEditor {

namespace {

using ANSITerm::TermRec;
using EditBuffers::Editor;
using TerminalInput::KeyCode;
using TerminalInput::ModifierSet;

// In "/User", so that the window's title is the buffer's name alone.
constexpr char BufferPath[] = "/User/Kestrin";
constexpr char Greeting[] = "Kestrin: type into this window.";
constexpr std::int32_t TabWidth = 8;

TermRec* terminal = nullptr;
Buffer::Handle buffer = nullptr;
bool blinking = true;

std::int32_t LastLine() {
    return std::max(TextLines::LineCount(buffer), 1);
}

// The column behind the line's last character.
std::int32_t LineEnd(std::int32_t line) {
    return TextLines::LineLength(buffer, line) + 1;
}

// Ends an active selection and draws its text normally again.
void EndSelection() {
    if (!Editor.selectActive) {
        return;
    }
    std::int32_t startLine = 0;
    std::int32_t startColumn = 0;
    std::int32_t endLine = 0;
    std::int32_t endColumn = 0;
    EditBuffers::GetSelection(startLine, startColumn, endLine, endColumn);
    Editor.selectActive = false;
    EditView::DrawRange(startLine, startColumn, endLine, endColumn);
}

// Before a move: with shift a selection starts at the cursor unless one is active; without
// shift an active one ends.
void StartMove(ModifierSet modifiers) {
    if ((modifiers & TerminalInput::shift) == 0) {
        EndSelection();
    } else if (!Editor.selectActive) {
        Editor.anchorLine = Editor.cursorLine;
        Editor.anchorColumn = Editor.cursorColumn;
        Editor.selectActive = true;
    }
}

// The cursor to the line (limited to the buffer's), at the desired column limited to the
// line's end; the desired column stays for the next vertical move.
void MoveToLine(std::int32_t line) {
    const std::int32_t desired = Editor.desiredColumn;
    line = std::clamp(line, 1, LastLine());
    EditView::GotoLineCol(line, std::min(desired, LineEnd(line)));
    Editor.desiredColumn = desired;
}

void Move(KeyCode code) {
    std::int32_t line = Editor.cursorLine;
    std::int32_t column = Editor.cursorColumn;
    const std::int32_t page = std::max(Editor.screenRows - Editor.lineMargin, 1);
    switch (code) {
    case TerminalInput::KeyUp:
        MoveToLine(line - 1);
        return;
    case TerminalInput::KeyDown:
        MoveToLine(line + 1);
        return;
    case TerminalInput::KeyPageUp:
        MoveToLine(line - page);
        return;
    case TerminalInput::KeyPageDown:
        MoveToLine(line + page);
        return;
    case TerminalInput::KeyLeft:
        EditBuffers::CharsBack(1, line, column);
        break;
    case TerminalInput::KeyRight:
        EditBuffers::CharsForward(1, line, column);
        break;
    case TerminalInput::KeyHome:
        line = 1;
        column = 1;
        break;
    default: // KeyEnd
        line = LastLine();
        column = LineEnd(line);
        break;
    }
    EditView::GotoLineCol(line, column);
}

void InsertCopies(std::int32_t count, ConstCharArray text) {
    std::int32_t line = 0;
    std::int32_t column = 0;
    EditBuffers::InsertRepeated(count, text, line, column);
    EditView::MoveAfterInsert(line, column);
}

void SplitLine() {
    std::int32_t line = 0;
    std::int32_t column = 0;
    EditBuffers::InsertLinesAtCursor(1, "", line, column);
    EditView::MoveAfterInsert(line, column);
}

void DeletePrevious() {
    std::int32_t line = Editor.cursorLine;
    std::int32_t column = Editor.cursorColumn;
    EditBuffers::CharsBack(1, line, column);
    if (line != Editor.cursorLine || column != Editor.cursorColumn) {
        EditView::DeleteTo(line, column);
    }
}

void Type(char ch) {
    const auto code = static_cast<unsigned char>(ch);
    if (ch == '\r') {
        SplitLine();
    } else if (ch == '\t') {
        InsertCopies(TabWidth - (Editor.cursorColumn - 1) % TabWidth, " ");
    } else if (code >= 32 && code != 127) {
        const char text[2] = {ch, '\0'};
        InsertCopies(1, text);
    }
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
    TextLines::AppendLine(buffer, Greeting);
    TextLines::AppendLine(buffer, "");
    EditView::ShowPositionFlag = true;
    EditBuffers::EditBuffer(buffer, true, false, true);
    EditView::GotoLineCol(2, 1);
    ANSITerm::EnableCaret(terminal);
    return true;
}

TermRec* Terminal() {
    return terminal;
}

bool InFront() {
    return terminal != nullptr && Wind::IsFrontWind(terminal->grafPort);
}

void Key(KeyCode code, char ch, ModifierSet modifiers) {
    if (buffer == nullptr) {
        return;
    }
    switch (code) {
    case TerminalInput::KeyCharacter:
        EndSelection();
        Type(ch);
        break;
    case TerminalInput::KeyBackspace:
        EndSelection();
        DeletePrevious();
        break;
    case TerminalInput::KeyUp:
    case TerminalInput::KeyDown:
    case TerminalInput::KeyLeft:
    case TerminalInput::KeyRight:
    case TerminalInput::KeyHome:
    case TerminalInput::KeyEnd:
    case TerminalInput::KeyPageUp:
    case TerminalInput::KeyPageDown:
        StartMove(modifiers);
        Move(code);
        break;
    default:
        break;
    }
}

void Click(Host::Point point, ModifierSet modifiers) {
    if (buffer == nullptr) {
        return;
    }
    // The cell of this terminal, whichever terminal the click was read for.
    TerminalInput::PointToCell(terminal, point.x, point.y);
    std::int32_t row = 0;
    std::int32_t column = 0;
    ANSITerm::GetMouseCell(terminal, row, column);
    StartMove(modifiers);
    // The rows next to the view's edges scroll it by a line.
    row = std::clamp(row, 0, Editor.screenRows + 1);
    const std::int32_t line = std::clamp(Editor.topLine + row - 1, 1, LastLine());
    column = std::clamp(Editor.leftColumn + column, 1, LineEnd(line));
    EditView::MoveCursor(line, column, 0);
}

void Clear() {
    if (buffer == nullptr) {
        return;
    }
    EditBuffers::EmptyBuffer(buffer);
    EditBuffers::ResetPosition();
    EditView::RedrawAll();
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
