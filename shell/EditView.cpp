// The editor's view of the edited buffer in the editor terminal.
#include "shell/EditView.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditScroll.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/LineEdit.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace EditView {

bool MessageShown = false;
char MessageText[256] = "";
bool ShowPositionFlag = false;
bool ViewScrolled = false;

namespace {

bool initialised = false;

using ANSITerm::TermRec;
using EditBuffers::Editor;

constexpr std::int32_t LineSize = EditBuffers::LineSize;
constexpr std::size_t LineLimit = static_cast<std::size_t>(LineSize);
constexpr std::int32_t PositionLimit = 40;

TermRec* Term() {
    return ShellGlobals::EditorTerminal;
}

std::int32_t Count() {
    return TextLines::LineCount(EditBuffers::EditedBuffer);
}

std::int32_t Rows() {
    return std::max(Editor.screenRows, 0);
}

std::int32_t Width() {
    return std::max(Editor.screenWidth, 0);
}

std::int32_t Left() {
    return std::max(Editor.leftColumn, 0);
}

// The line's text and length (a full line has no NUL).
std::int32_t ReadLine(std::int32_t n, char (&text)[2 * LineSize + 1]) {
    TextLines::GetLine(EditBuffers::EditedBuffer, n, CharArray(text, LineSize - 1));
    text[LineSize] = '\0';
    return static_cast<std::int32_t>(strnlen(text, LineSize));
}

// The terminal's rows all in its region again, the status line's own last row included, after
// rows were moved in a smaller one.
void FullRegion(TermRec* term) {
    if (term->regionTop != 1 || term->regionBottom != term->rows) {
        ANSITerm::SetRegion(term, 1, term->rows);
    }
}

// The status line lies over the last row of text: it has no band of its own and the terminal
// has no row to spare for it (a single row).
bool StatusOverLastRow(TermRec* term) {
    return !ANSITerm::HasStatusBand(term) && Editor.screenRows >= term->rows;
}

// Writes one run of characters in the text mode (0 normal, 1 inverse).
void WriteRun(TermRec* term, const char* chars, std::int32_t n, std::int32_t mode) {
    if (n <= 0) {
        return;
    }
    if ((term->textMode == 4) != (mode == 1)) {
        ANSITerm::SetTextMode(term, mode);
    }
    ANSITerm::WriteTerm(term, ConstCharArray(chars, n - 1));
}

// One buffer line's columns from..to - 1 (to INT_MAX: to its end) in its screen row. A line
// drawn to its end is followed by blanks up to column blankEnd - 1 (INT_MAX: the right edge),
// unless it was cut there: one text call where an erase would be a second.
void DrawLinePart(TermRec* term, std::int32_t line, std::int32_t from, std::int32_t to,
                  bool selection, std::int32_t selStartLine, std::int32_t selStartCol,
                  std::int32_t selEndLine, std::int32_t selEndCol, std::int32_t blankEnd) {
    const std::int32_t left = Left();
    // Lines are never longer than LineSize: an edge beyond twice that shows blanks alone.
    const std::int32_t edge = std::min(left + Width(), 2 * LineSize);
    char text[2 * LineSize + 1];
    std::int32_t length = ReadLine(line, text);
    bool cut = length > edge;
    if (cut) {
        text[edge - 1] = '|';
    }
    from = std::max(from, left + 1);
    if (from > edge) {
        return;
    }
    std::int32_t end = std::min({to, length + 1, edge + 1});
    std::int32_t padded = end;
    if (!cut && to > length) {
        const std::int32_t blankFrom = std::max(length, from - 1);
        const std::int32_t lastBlank = std::min(edge, blankEnd - 1);
        if (lastBlank > blankFrom) {
            std::memset(text + blankFrom, ' ', static_cast<std::size_t>(lastBlank - blankFrom));
            padded = lastBlank + 1;
        }
    }
    ANSITerm::SetCursor(term, line - Editor.topLine + 1, from - left);
    std::int32_t a = INT_MAX;
    std::int32_t b = INT_MAX;
    if (selection && line >= selStartLine && line <= selEndLine) {
        a = line == selStartLine ? selStartCol : 1;
        b = line == selEndLine ? selEndCol : INT_MAX;
    }
    std::int32_t a1 = std::clamp(a, from, end);
    std::int32_t b1 = std::clamp(b, a1, end);
    WriteRun(term, text + from - 1, a1 - from, 0);
    WriteRun(term, text + a1 - 1, b1 - a1, 1);
    WriteRun(term, text + b1 - 1, padded - b1, 0);
    if (term->textMode != 0) {
        ANSITerm::SetTextMode(term, 0);
    }
}

// DrawRange without showing the position. The last row is left alone while a message covers
// it, unless `overStatus`. Lines drawn to their end are blanked up to column blankEnd - 1
// (INT_MAX: the right edge), where a shorter line may have shown text.
void DrawLines(std::int32_t line1, std::int32_t col1, std::int32_t line2, std::int32_t col2,
               bool overStatus = false, std::int32_t blankEnd = INT_MAX) {
    TermRec* term = Term();
    if (Quiet() || term == nullptr) {
        return;
    }
    const std::int32_t top = Editor.topLine;
    const std::int32_t rows = Rows();
    const std::int32_t edge = Left() + Width();
    std::int32_t below = top + rows;
    if (!overStatus && MessageShown && StatusOverLastRow(term)) {
        below = top + rows - 1;
    }
    if (col2 > edge) {
        col2 = edge + 1;
    }
    if (col1 > edge) {
        ++line1;
        col1 = 1;
    }
    if (line1 < top) {
        line1 = top;
        col1 = 1;
    }
    if (line1 >= below || line2 < top) {
        return;
    }
    if (line2 >= below) {
        line2 = below;
        col2 = 1;
    }
    std::int32_t sl = 0;
    std::int32_t sc = 0;
    std::int32_t el = 0;
    std::int32_t ec = 0;
    bool selection = Editor.selectActive;
    if (selection) {
        EditBuffers::GetSelection(sl, sc, el, ec);
    }
    for (std::int32_t line = line1; line <= line2; ++line) {
        std::int32_t from = line == line1 ? col1 : 1;
        std::int32_t to = line == line2 ? col2 : INT_MAX;
        if (to <= from) {
            continue;
        }
        DrawLinePart(term, line, from, to, selection, sl, sc, el, ec, blankEnd);
    }
}

// The status-line prompt being answered: its terminal (NIL when none) and question; `holds`
// while the status line is open for it.
struct PromptRecord {
    TermRec* term = nullptr;
    char question[256] = "";
    bool holds = false;
};
PromptRecord prompt;

void OpenPrompt() {
    ANSITerm::OpenStatusLine(prompt.term);
    ANSITerm::SetTextMode(prompt.term, 1);
    ANSITerm::WriteTerm(prompt.term, prompt.question);
    prompt.holds = true;
}

// While it lives, the status line of a prompt on the editor terminal is closed, so that the
// rows and the status line are drawn where they belong (a redraw of the window while the user
// answers); then the question and the answer are written again.
class PromptPause {
  public:
    PromptPause() : paused(prompt.holds && prompt.term == Term()) {
        if (paused) {
            prompt.holds = false;
            ANSITerm::CloseStatusLine(prompt.term);
        }
    }
    ~PromptPause() {
        if (paused) {
            OpenPrompt();
            LineEdit::RewriteTerminalField();
        }
    }
    PromptPause(const PromptPause&) = delete;
    PromptPause& operator=(const PromptPause&) = delete;

  private:
    bool paused;
};

// The message as the status line shows it, in inverse video.
void DrawMessage() {
    TermRec* term = Term();
    char text[256];
    Strings::Assign(text, MessageText);
    std::int32_t width = Width();
    std::int32_t length = Strings::Length(text);
    if (width >= 1 && length > width) {
        text[width - 1] = '\0';
        if (width >= 2) {
            text[width - 2] = '|';
        }
    }
    ANSITerm::OpenStatusLine(term);
    ANSITerm::SetTextMode(term, 1);
    ANSITerm::WriteTerm(term, text);
    ANSITerm::SetTextMode(term, 0);
    ANSITerm::CloseStatusLine(term);
}

// --- What the rows show ------------------------------------------------------------------------

// A row shows a buffer line (its number), an empty row or the status line.
constexpr std::int32_t EmptyRow = -1;
constexpr std::int32_t StatusRow = -2;
constexpr std::int32_t StaleRow = -3;

std::int32_t LineToken(std::int32_t line, std::int32_t count) {
    return line >= 1 && line <= count ? line : EmptyRow;
}

// The status line covers the last row and shows something there.
bool StatusCovers(TermRec* term) {
    return StatusOverLastRow(term) && (MessageShown || ShowPositionFlag);
}

// What each screen row shows, index 0 for row 1, as terminal rows move.
class RowMap {
  public:
    // The rows as they stand, top line `top`, with old line o shown as line map(o).
    template <typename Map>
    RowMap(TermRec* term, std::int32_t top, std::int32_t count, Map map) {
        std::int32_t rows = Rows();
        shown.resize(static_cast<std::size_t>(rows));
        for (std::int32_t r = 0; r < rows; ++r) {
            std::int32_t line = top + r;
            shown[static_cast<std::size_t>(r)] = line >= 1 && line <= count ? map(line) : EmptyRow;
        }
        if (rows > 0 && StatusCovers(term)) {
            shown.back() = StatusRow;
        }
    }
    // Rows from..bottom (1-based) move up by n (delete) or down by -n (insert).
    void Move(TermRec* term, std::int32_t from, std::int32_t bottom, std::int32_t n) {
        std::int32_t rows = Rows();
        bottom = std::min(bottom, rows);
        if (n == 0 || from < 1 || from > bottom) {
            return;
        }
        std::int32_t k = std::min(n > 0 ? n : -n, bottom - from + 1);
        if (bottom < 2 || k == bottom - from + 1) {
            for (std::int32_t r = from; r <= bottom; ++r) {
                shown[static_cast<std::size_t>(r - 1)] = StaleRow;
            }
            return;
        }
        if (term->regionTop != 1 || term->regionBottom != bottom) {
            ANSITerm::SetRegion(term, 1, bottom);
        }
        ANSITerm::SetCursor(term, from, 1);
        auto first = shown.begin() + (from - 1);
        auto last = shown.begin() + bottom;
        if (n > 0) {
            ANSITerm::DeleteLines(term, k);
            std::rotate(first, first + k, last);
            std::fill(last - k, last, EmptyRow);
        } else {
            ANSITerm::InsertLines(term, k);
            std::rotate(first, last - k, last);
            std::fill(first, first + k, EmptyRow);
        }
    }
    // Draws every row that does not show what the view with that top line shows.
    void Sync(TermRec* term, std::int32_t top) {
        FullRegion(term);
        std::int32_t count = Count();
        std::int32_t rows = Rows();
        bool covers = StatusCovers(term);
        bool status = false;
        std::int32_t r = 0;
        while (r < rows) {
            std::int32_t want = LineToken(top + r, count);
            if (covers && r == rows - 1) {
                want = StatusRow;
            }
            if (shown[static_cast<std::size_t>(r)] == want) {
                ++r;
                continue;
            }
            if (want == StatusRow) {
                status = true;
                ++r;
                continue;
            }
            // A row that showed no line is blank: the line drawn into it needs no blanks
            // behind its text. Such rows are drawn in runs of their own.
            std::int32_t first = r;
            const bool blank = shown[static_cast<std::size_t>(r)] == EmptyRow;
            while (r < rows && shown[static_cast<std::size_t>(r)] != LineToken(top + r, count) &&
                   !(covers && r == rows - 1) &&
                   (shown[static_cast<std::size_t>(r)] == EmptyRow) == blank) {
                ++r;
            }
            DrawLines(top + first, 1, top + r, 1, true, blank ? 1 : INT_MAX);
        }
        if (status && MessageShown) {
            DrawMessage();
        } else if (status && StatusOverLastRow(term)) {
            // The position is written over the last row by the caller's ShowPosition; the row
            // under it holds the line until then.
            DrawLines(top + rows - 1, 1, top + rows, 1, true);
        }
    }

  private:
    std::vector<std::int32_t> shown;
};

RowMap CurrentRows(TermRec* term) {
    return RowMap(term, Editor.topLine, Count(), [](std::int32_t line) { return line; });
}

// The top line moves to `top` by moving rows when fewer than a screen's rows go, drawing the
// rows that appear.
void ScrollToTop(std::int32_t top) {
    TermRec* term = Term();
    if (Quiet() || term == nullptr) {
        Editor.topLine = top;
        return;
    }
    RowMap rows = CurrentRows(term);
    rows.Move(term, 1, Rows(), top - Editor.topLine);
    Editor.topLine = top;
    rows.Sync(term, top);
}

// The top line of a view showing `line` with margin m, from the current top.
std::int32_t ChooseTop(std::int32_t line, std::int32_t margin) {
    std::int32_t count = Count();
    std::int32_t rows = Rows();
    std::int32_t top = Editor.topLine;
    if (count <= rows || line <= margin) {
        return 1;
    }
    if (line > count - margin) {
        return count - rows + 1;
    }
    if (line < top + margin) {
        return line - margin;
    }
    if (line < top + rows - margin) {
        return top;
    }
    return line - rows + margin + 1;
}

} // namespace

bool Before(std::int32_t l1, std::int32_t c1, std::int32_t l2, std::int32_t c2) {
    return l1 < l2 || (l1 == l2 && c1 < c2);
}

bool Quiet() {
    return KeypadEditor::EditorMacro.state == KeypadEditor::MacroExecuting &&
           !KeypadEditor::ShowUpdates;
}

// --- The status line --------------------------------------------------------------------------

void ShowMessage(ConstCharArray text) {
    MessageShown = true;
    Strings::Assign(MessageText, text);
    if (Quiet() || Term() == nullptr) {
        return;
    }
    PromptPause pause;
    DrawMessage();
}

void ClearMessage() {
    if (MessageShown) {
        MessageShown = false;
        RestoreStatusLine();
    }
}

void RestoreStatusLine() {
    TermRec* term = Term();
    if (Quiet() || term == nullptr) {
        return;
    }
    PromptPause pause;
    ANSITerm::ClearStatusLine(term);
    if (StatusOverLastRow(term)) {
        std::int32_t line = Editor.topLine + Rows() - 1;
        if (line > Count()) {
            ANSITerm::SetCursor(term, Rows(), 1);
            ANSITerm::EraseLine(term);
        } else {
            DrawLines(line, 1, line + 1, 1, true);
        }
    }
    ShowPosition();
}

namespace {

constexpr int MarkLimit = 4;
PositionMark marks[MarkLimit] = {};

} // namespace

void AddPositionMark(PositionMark mark) {
    for (PositionMark& slot : marks) {
        if (slot == mark) {
            return;
        }
        if (slot == nullptr) {
            slot = mark;
            return;
        }
    }
}

void SetShowPosition(bool on) {
    ShowPositionFlag = on;
    RestoreStatusLine();
    for (PositionMark mark : marks) {
        if (mark != nullptr) {
            mark();
        }
    }
}

void ShowPosition() {
    TermRec* term = Term();
    if (Quiet() || term == nullptr) {
        return;
    }
    if (ShowPositionFlag && !MessageShown) {
        char text[64];
        std::snprintf(text, sizeof text, "line: %d;  column: %d",
                      static_cast<int>(Editor.cursorLine), static_cast<int>(Editor.cursorColumn));
        text[PositionLimit] = '\0';
        ANSITerm::OpenStatusLine(term);
        ANSITerm::WriteTerm(term, text);
        ANSITerm::CloseStatusLine(term);
    }
    std::int32_t column = Editor.cursorColumn - Left();
    bool right = column > Width();
    std::int32_t row = Editor.cursorLine - Editor.topLine + 1;
    // A cursor line below the view puts the terminal's cursor below its grid, where no caret
    // is drawn (the cursor would stop at the grid's last row); above the view it lies above it.
    bool below = row > Rows();
    ANSITerm::SetCursor(term, below ? term->regionBottom : row,
                        std::max(right ? Width() : column, 1));
    if (below) {
        ANSITerm::CursorDown(term, 1);
    }
    if (right) {
        ANSITerm::CursorRight(term, 1);
    }
}

bool Prompt(ConstCharArray question, CharArray answer, std::uint8_t& code, char& ch,
            std::uint8_t& modifiers) {
    TermRec* term = Term();
    if (term == nullptr) {
        code = 0;
        ch = '\0';
        modifiers = 0;
        return false;
    }
    const PromptRecord outer = prompt;
    prompt.term = term;
    Strings::Assign(prompt.question, question);
    OpenPrompt();
    std::int32_t savedWidth = LineEdit::FieldWidth;
    LineEdit::FieldWidth = std::max(Width() - Strings::Length(question), 2);
    LineEdit::EditPromptAnswer(answer);
    LineEdit::FieldWidth = savedWidth;
    prompt = outer;
    code = LineEdit::LastCode;
    ch = LineEdit::LastChar;
    modifiers = LineEdit::LastModifiers;
    ANSITerm::CloseStatusLine(term);
    RestoreStatusLine();
    if (code < TerminalInput::KeyMouse) {
        return true;
    }
    ANSITerm::PushBackKey(term);
    return false;
}

// --- Keys -------------------------------------------------------------------------------------

void ReadEditorKey(std::uint8_t& code, char& ch, std::uint8_t& modifiers) {
    KeypadEditor::EditorMacroRec& macro = KeypadEditor::EditorMacro;
    code = 0;
    ch = '\0';
    modifiers = 0;
    if (macro.state == KeypadEditor::MacroExecuting) {
        if (KeypadEditor::MacroBreakTyped()) {
            KeypadEditor::EndMacroExecution();
            return;
        }
        if (macro.position >= 1 && macro.position < macro.length &&
            macro.position <= KeypadEditor::MacroKeyLimit) {
            const KeypadEditor::MacroKey& key = macro.keys[macro.position - 1];
            code = key.code;
            ch = key.ch;
            modifiers = key.modifiers;
            ++macro.position;
        } else {
            macro.state = KeypadEditor::MacroIdle;
        }
        return;
    }
    bool read = ANSITerm::ReadKey(Term(), code, ch, modifiers);
    if (macro.state == KeypadEditor::MacroLearning && read && code > TerminalInput::KeyConsumed &&
        code < TerminalInput::KeyMouse && macro.position >= 1 &&
        macro.position <= KeypadEditor::MacroKeyLimit) {
        macro.keys[macro.position - 1] = {modifiers, code, ch};
        ++macro.position;
    }
}

// --- Cursor placement and scrolling -----------------------------------------------------------

void MoveCursor(std::int32_t line, std::int32_t column, std::int32_t margin) {
    TermRec* term = Term();
    const std::int32_t oldLine = Editor.cursorLine;
    const std::int32_t oldColumn = Editor.cursorColumn;
    const std::int32_t oldTop = Editor.topLine;
    const std::int32_t rows = Rows();
    PromptPause pause;
    std::int32_t top = ChooseTop(line, margin);
    column = std::max(column, 1);
    Editor.cursorLine = line;
    Editor.cursorColumn = column;
    Editor.desiredColumn = column;
    ViewScrolled = false;
    std::int32_t left = Editor.leftColumn;
    if (column <= left) {
        Editor.leftColumn = column - 1;
    } else if (column > left + Width()) {
        Editor.leftColumn = column - Width();
    }
    if (Editor.leftColumn != left) {
        Editor.topLine = top;
        RedrawAll();
    } else if (Quiet() || term == nullptr) {
        Editor.topLine = top;
    } else {
        std::int32_t shift = top - oldTop;
        if (shift > -rows && shift < rows && oldLine >= top && oldLine < top + rows) {
            if (shift != 0) {
                ScrollToTop(top);
            }
            if (Editor.selectActive) {
                if (Before(line, column, oldLine, oldColumn)) {
                    DrawLines(line, column, oldLine, oldColumn + 1);
                } else {
                    DrawLines(oldLine, oldColumn, line, column + 1);
                }
            }
        } else {
            Editor.topLine = top;
            DrawLines(top, 1, top + rows, 1);
        }
        ShowPosition();
    }
    EditScroll::UpdateIfShown(term);
}

void GotoLineCol(std::int32_t line, std::int32_t column) {
    MoveCursor(line, column, Editor.lineMargin);
}

void UpdateView() {
    GotoLineCol(Editor.cursorLine, Editor.cursorColumn);
    EditScroll::UpdateIfShown(Term());
}

void NextLineKeepColumn() {
    std::int32_t desired = Editor.desiredColumn;
    GotoLineCol(std::max(std::min(Editor.cursorLine + 1, Count()), 1), desired);
    Editor.desiredColumn = desired;
}

void PrevLineKeepColumn() {
    std::int32_t desired = Editor.desiredColumn;
    GotoLineCol(std::max(Editor.cursorLine - 1, 1), desired);
    Editor.desiredColumn = desired;
}

void NudgeCursor() {
    if (Editor.cursorLine > Editor.lineMargin) {
        PrevLineKeepColumn();
        NextLineKeepColumn();
    } else {
        NextLineKeepColumn();
        PrevLineKeepColumn();
    }
    EditScroll::UpdateIfShown(Term());
}

void ScrollOneLine(std::int32_t direction) {
    PromptPause pause;
    ScrollToTop(Editor.topLine + (direction > 0 ? 1 : -1));
    ShowPosition();
    EditScroll::UpdateIfShown(Term());
}

void ScrollTo(std::int32_t top) {
    std::int32_t highest = std::max(Count() - Rows() + 1, 1);
    top = std::clamp(top, 1, highest);
    ViewScrolled = true;
    std::int32_t change = top - Editor.topLine;
    if (change == 1 || change == -1) {
        ScrollOneLine(change);
    } else if (change != 0) {
        Editor.topLine = top;
        RedrawAll();
    }
}

void ScrollByKey(std::uint8_t code) {
    std::int32_t page = Rows() - Editor.lineMargin;
    switch (code) {
    case TerminalInput::KeyUp:
        ScrollTo(Editor.topLine - 1);
        break;
    case TerminalInput::KeyDown:
        ScrollTo(Editor.topLine + 1);
        break;
    case TerminalInput::KeyPageUp:
        ScrollTo(Editor.topLine - page);
        break;
    case TerminalInput::KeyPageDown:
        ScrollTo(Editor.topLine + page);
        break;
    default:
        break;
    }
}

// --- Drawing ----------------------------------------------------------------------------------

void DrawRange(std::int32_t line1, std::int32_t col1, std::int32_t line2, std::int32_t col2) {
    if (Quiet()) {
        return;
    }
    DrawLines(line1, col1, line2, col2);
    ShowPosition();
}

void DrawScreenLines() {
    DrawRange(Editor.topLine, 1, Editor.topLine + Rows(), 1);
    EditScroll::UpdateIfShown(Term());
}

void RedrawAll() {
    TermRec* term = Term();
    if (Quiet() || term == nullptr) {
        return;
    }
    PromptPause pause;
    if (EditBuffers::EditedBuffer != nullptr &&
        EditBuffers::EditedBuffer == ShellGlobals::CommandBuffer) {
        EditBuffers::UpdateCommandPath();
    }
    ANSITerm::SetTextMode(term, 0);
    if (term->needsLayout) {
        EditBuffers::LayOutEditorTerminal();
    }
    ANSITerm::ClearScreen(term);
    FullRegion(term);
    DrawScreenLines();
    if (MessageShown) {
        DrawMessage();
    }
    Host::PortRecord* saved = nullptr;
    if (Graf::Focus(term->grafPort, saved)) {
        Wind::ValidateWind(term->grafPort);
        Graf::Unfocus(term->grafPort, saved);
    }
}

// --- Text changes that keep the screen in step ------------------------------------------------

void MoveAfterInsert(std::int32_t line, std::int32_t column) {
    TermRec* term = Term();
    const std::int32_t oldLine = Editor.cursorLine;
    const std::int32_t oldColumn = Editor.cursorColumn;
    const std::int32_t added = line - oldLine;
    if (Editor.anchorLine > oldLine) {
        Editor.anchorLine += added;
    } else if (Editor.anchorLine == oldLine && Editor.anchorColumn > oldColumn) {
        Editor.anchorLine = line;
        Editor.anchorColumn += column - oldColumn;
    }
    Editor.cursorLine = line;
    Editor.cursorColumn = column;
    Editor.desiredColumn = column;
    if (Quiet() || term == nullptr) {
        UpdateView();
        return;
    }
    const std::int32_t top = Editor.topLine;
    const std::int32_t rows = Rows();
    const std::int32_t row = oldLine - top + 1;
    if (added < 1) {
        // The line only grew: nothing beyond its new end needs blanking.
        DrawLines(oldLine, oldColumn, oldLine + 1, 1, false,
                  TextLines::LineLength(EditBuffers::EditedBuffer, oldLine) + 1);
        UpdateView();
        return;
    }
    const std::int32_t oldCount = Count() - added;
    // Without a select range the split line keeps its head, which its row goes on showing;
    // with one the highlight may change, and the row is drawn again.
    const bool keepsHead = !Editor.selectActive;
    RowMap shown(term, top, oldCount, [&](std::int32_t o) {
        return o < oldLine || (o == oldLine && keepsHead) ? o
                                                          : (o == oldLine ? StaleRow : o + added);
    });
    if (row < 1 || row > rows) {
        // A view scrolled away from the cursor: the rows after it show lines that moved.
        shown.Sync(term, top);
        UpdateView();
        return;
    }
    std::int32_t open = std::max(top + rows - 1 - oldCount, 0);
    if (open == 0) {
        std::int32_t middle = top + rows / 2;
        open = oldLine < middle ? middle - oldLine : 0;
    }
    open = std::min(open, added);
    if (open >= rows - row) {
        open = 0;
    }
    shown.Move(term, row + 1, rows, -open);
    std::int32_t rest = added - open;
    if (rest < row) {
        shown.Move(term, 1, row, rest);
    }
    Editor.topLine = top + rest;
    shown.Sync(term, Editor.topLine);
    if (keepsHead) {
        // The text that followed the cursor follows it still: the split line's row is drawn
        // from the cursor's old column up to where that text showed.
        const std::int32_t moved =
            std::max(TextLines::LineLength(EditBuffers::EditedBuffer, line) - (column - 1), 0);
        DrawLines(oldLine, oldColumn, oldLine + 1, 1, false, oldColumn + moved);
    }
    UpdateView();
}

void DeleteTo(std::int32_t line, std::int32_t column) {
    TermRec* term = Term();
    Buffer::Handle buffer = EditBuffers::EditedBuffer;
    std::int32_t sl = Editor.cursorLine;
    std::int32_t sc = std::max(Editor.cursorColumn, 1);
    std::int32_t el = line;
    std::int32_t ec = std::max(column, 1);
    if (Before(el, ec, sl, sc)) {
        std::swap(sl, el);
        std::swap(sc, ec);
    }
    if (Editor.selectActive) {
        std::int32_t al = Editor.anchorLine;
        std::int32_t ac = Editor.anchorColumn;
        if (!Before(sl, sc, al, ac)) {
            // At or before the start: it stays.
        } else if (Before(al, ac, el, ec)) {
            al = sl;
            ac = sc;
        } else if (al == el) {
            al = sl;
            ac += sc - ec;
        } else {
            al -= el - sl;
        }
        Editor.anchorLine = al;
        Editor.anchorColumn = ac;
    }
    const std::int32_t oldCount = Count();
    const std::int32_t oldTop = Editor.topLine;
    // A deletion inside one line: its row is drawn from the start up to where it showed text.
    std::int32_t inLineEnd = 0;
    if (sl <= oldCount && Before(sl, sc, el, ec)) {
        const std::string first = EditBuffers::ReadWholeLine(buffer, sl);
        const std::string last = EditBuffers::ReadWholeLine(buffer, el);
        const std::size_t firstLength =
            std::min(first.size(), static_cast<std::size_t>(std::max(sc - 1, 0)));
        const std::size_t from =
            std::min(static_cast<std::size_t>(std::max(ec - 1, 0)), last.size());
        const std::string joined = first.substr(0, firstLength) + last.substr(from);
        std::int32_t removed = el - sl;
        if (removed == 0) {
            inLineEnd = static_cast<std::int32_t>(std::min(last.size(), LineLimit)) + 1;
        }
        const bool whole =
            EditBuffers::LongerThanALine(first) || EditBuffers::LongerThanALine(last);
        if (!whole && EditBuffers::LongerThanALine(joined)) {
            // Only a join of two lines gets this long: the end line stays for the rest.
            TextLines::DeleteLines(buffer, sl + 1, removed - 1);
            EditBuffers::WriteLine(buffer, sl, joined.substr(0, LineLimit));
            EditBuffers::WriteLine(buffer, sl + 1, joined.substr(LineLimit));
        } else {
            // A line already longer than a line's room stays one line.
            TextLines::DeleteLines(buffer, sl + 1, removed);
            EditBuffers::WriteLine(buffer, sl, joined);
        }
    }
    Editor.cursorLine = sl;
    Editor.cursorColumn = sc;
    Editor.desiredColumn = sc;
    if (Quiet() || term == nullptr) {
        UpdateView();
        return;
    }
    const std::int32_t newCount = Count();
    const std::int32_t removed = oldCount - newCount;
    const std::int32_t rows = Rows();
    const bool inLine = inLineEnd > 0 && !Editor.selectActive;
    if (inLine && removed == 0) {
        // Nothing moved, and the start line is drawn below: every row shows what it showed.
        FullRegion(term);
        DrawLines(sl, sc, sl + 1, 1, false, inLineEnd);
        UpdateView();
        return;
    }
    RowMap shown(term, oldTop, oldCount, [&](std::int32_t o) {
        if (o == sl && inLine) {
            return o;
        }
        return o < sl ? o : (o <= el ? StaleRow : o - removed);
    });
    std::int32_t top = oldTop;
    const std::int32_t row = sl - oldTop + 1;
    if (removed >= 1 && row >= 1 && row <= rows) {
        std::int32_t middle = oldTop + rows / 2 - 1;
        std::int32_t belowView = std::max(oldCount - (oldTop + rows - 1), 0);
        std::int32_t up = el > middle ? std::min({el - middle, removed, belowView}) : 0;
        std::int32_t down = std::min(removed - up, oldTop - 1);
        shown.Move(term, row + 1, rows, removed);
        shown.Move(term, 1, rows, -down);
        top = oldTop - down;
    }
    if (Editor.selectActive) {
        // The select range follows the text: every row is drawn again.
        shown = RowMap(term, top, INT_MAX, [](std::int32_t) { return StaleRow; });
    }
    Editor.topLine = top;
    // The start line is stale, so it is drawn here when it is in view.
    shown.Sync(term, top);
    if (inLine) {
        DrawLines(sl, sc, sl + 1, 1, false, inLineEnd);
    }
    UpdateView();
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    EditBuffers::Init();
    KeypadEditor::Init();
    ANSITerm::Init();
    TextLines::Init();
    Strings::Init();
    Wind::Init();
    EditScroll::Init();
    LineEdit::Init();
    MessageShown = false;
    MessageText[0] = '\0';
    ShowPositionFlag = false;
    ViewScrolled = false;
}

} // namespace EditView
