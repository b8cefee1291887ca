// The keypad editor's commands: moves, the select range, deleting and undeleting, inserting,
// TABs, special insert and case change. The paste buffer, searching, the buffer prompts and
// the key-help screen are in KeypadBufferCommands.cpp.
#include "shell/KeypadCommands.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/Clipboard.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellGlobals.h"
#include "toolkit/Alerts.h"

namespace KeypadCommands {

char SearchString[256] = "";
char LineDeleteBuffer[256] = "";
bool LineDeleteBreak = false;
char WordDeleteBuffer[256] = "";
bool WordDeleteBreak = false;
char CharDeleteBuffer = '\0';
bool CharDeleteBreak = false;
std::int32_t TabWidth = 3;
bool TabFixed = false;

namespace {

bool initialised = false;

using EditBuffers::Editor;
constexpr std::int32_t LineSize = EditBuffers::LineSize;

struct Pos {
    std::int32_t line;
    std::int32_t col;
    bool operator==(const Pos&) const = default;
};

bool Before(Pos a, Pos b) {
    return EditView::Before(a.line, a.col, b.line, b.col);
}

Pos Cursor() {
    return {Editor.cursorLine, Editor.cursorColumn};
}

bool Editing() {
    return EditBuffers::EditedBuffer != nullptr;
}

std::int32_t LineCount() {
    return TextLines::LineCount(EditBuffers::EditedBuffer);
}

// The last line a position may stand on: line 1 also in an empty buffer.
std::int32_t LastLine() {
    return std::max(LineCount(), 1);
}

std::int32_t LineLength(std::int32_t line) {
    return TextLines::LineLength(EditBuffers::EditedBuffer, line);
}

// The column behind the line's last character.
std::int32_t LineEnd(std::int32_t line) {
    return LineLength(line) + 1;
}

std::string TextOf(std::int32_t line) {
    return EditBuffers::ReadLine(EditBuffers::EditedBuffer, line);
}

// The line's text from column `from` (1-based) on, at most `n` characters.
std::string PartOf(std::int32_t line, std::int32_t from, std::int32_t n = LineSize) {
    // Read in place, as TextOf reads it (at most a line's characters): a Backspace asks for one.
    const char* text = TextLines::LineText(EditBuffers::EditedBuffer, line);
    const std::size_t size = text == nullptr ? 0 : strnlen(text, LineSize);
    std::size_t at = static_cast<std::size_t>(std::max(from - 1, 0));
    if (at >= size || n < 1) {
        return {};
    }
    return std::string(text + at, std::min(static_cast<std::size_t>(n), size - at));
}

ConstCharArray View(const std::string& text) {
    return ConstCharArray(text.c_str(), static_cast<std::int32_t>(text.size()));
}

// A 64-bit line number limited to lo..hi.
std::int32_t Limit(std::int64_t line, std::int32_t lo, std::int32_t hi) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(line, lo, hi));
}

void Place(Pos at) {
    EditView::GotoLineCol(at.line, at.col);
}

// Places the cursor, the desired column staying for later vertical moves.
void PlaceKeepingDesired(Pos at) {
    std::int32_t desired = Editor.desiredColumn;
    Place(at);
    Editor.desiredColumn = desired;
}

// ADVANCE and BACKUP: a move that places the cursor where it stands.
void SetDirection(bool direction) {
    EditUndo::ResetUndo();
    EditBuffers::Direction = direction;
    if (Editing()) {
        PlaceKeepingDesired(Cursor());
    }
}

// --- Deleting ---------------------------------------------------------------------------------

} // namespace

void Keep(char (&buffer)[256], bool& lineBreak, const std::string& text, bool isBreak) {
    std::size_t n = std::min(text.size(), sizeof buffer);
    std::memcpy(buffer, text.data(), n);
    if (n < sizeof buffer) {
        buffer[n] = '\0';
    }
    lineBreak = isBreak;
}

namespace {

// The text Keep stored.
std::string Kept(const char (&buffer)[256]) {
    return std::string(buffer, static_cast<std::size_t>(Strings::Length(buffer)));
}

// The text between two positions crosses a line end and holds characters besides line ends.
bool HoldsTextAndBreak(Pos a, Pos b) {
    if (Before(b, a)) {
        std::swap(a, b);
    }
    if (a.line == b.line) {
        return false;
    }
    if (a.col <= LineLength(a.line) || b.col > 1) {
        return true;
    }
    for (std::int32_t line = a.line + 1; line < b.line; ++line) {
        if (LineLength(line) > 0) {
            return true;
        }
    }
    return false;
}

// Deletes from the cursor to `to` after telling the undo: a count of 1 adds the delete
// buffer's piece (`whole`: the text and the line end behind it), a larger count the whole
// range. A single deletion of text and a line end that is not whole is recorded as its range
// too: the piece cannot carry both.
void DeleteRecorded(std::uint8_t kind, Pos to, std::int32_t n, const std::string& piece,
                    bool lineBreak, bool whole) {
    Pos from = Cursor();
    if (n == 1 && (whole || !HoldsTextAndBreak(from, to))) {
        EditUndo::RecordDeleted(kind, View(piece), lineBreak, whole);
    } else {
        EditUndo::RecordDeletion(kind, from.line, from.col, to.line, to.col);
    }
    EditView::DeleteTo(to.line, to.col);
}

// The position n word steps from the cursor, and where the last step that moved began (the
// cursor when none did).
void StepWords(bool forward, std::int32_t n, Pos& lastFrom, Pos& end) {
    const Pos saved = Cursor();
    Pos at = saved;
    lastFrom = saved;
    for (std::int32_t i = 0; i < n; ++i) {
        Editor.cursorLine = at.line;
        Editor.cursorColumn = at.col;
        Pos next{};
        std::int32_t wordStart = 0;
        if (forward) {
            EditBuffers::WordsForward(1, next.line, next.col, wordStart);
        } else {
            EditBuffers::WordsBack(1, next.line, next.col, wordStart);
        }
        if (next == at) {
            break;
        }
        lastFrom = at;
        at = next;
    }
    Editor.cursorLine = saved.line;
    Editor.cursorColumn = saved.col;
    end = at;
}

// del w and delete previous word: n words deleted, the last word stepped over kept in the word
// delete buffer (a line end when that step crossed one).
void DeleteWords(bool forward, std::int32_t n) {
    if (!Editing()) {
        return;
    }
    Pos lastFrom{};
    Pos to{};
    StepWords(forward, n, lastFrom, to);
    if (to == Cursor()) {
        return;
    }
    bool crossed = to.line != lastFrom.line;
    const Pos first = forward ? lastFrom : to;
    const Pos last = forward ? to : lastFrom;
    std::string piece = crossed ? std::string() : PartOf(to.line, first.col, last.col - first.col);
    Keep(WordDeleteBuffer, WordDeleteBreak, piece, crossed);
    DeleteRecorded(forward ? EditUndo::DeleteForward : EditUndo::DeleteBack, to, n, piece, crossed,
                   false);
}

// --- Inserting --------------------------------------------------------------------------------

std::int32_t AlignWidth();

// Copies of the text at the cursor, as many as fit the line; the cursor behind them. Copies
// that do not fit are refused aloud.
void InsertCopies(std::int32_t n, const std::string& text) {
    std::int32_t line = 0;
    std::int32_t col = 0;
    ReportOverflow(EditBuffers::InsertRepeated(n, View(text), line, col));
    EditView::MoveAfterInsert(line, col);
}

// n times the text and a line break at the cursor, after making room for the lines; the
// cursor behind them, or back where they began when `stay`.
void InsertBreaks(std::int32_t n, const std::string& text, bool stay) {
    bool full = MakeRoom(n);
    Pos at = Cursor();
    std::int32_t line = 0;
    std::int32_t col = 0;
    const EditBuffers::Overflow overflow =
        EditBuffers::InsertLinesAtCursor(n, View(text), line, col);
    EditView::MoveAfterInsert(line, col);
    if (stay) {
        Place(at);
    }
    if (full || overflow == EditBuffers::Overflow::Split) {
        EditView::RedrawAll();
    }
    ReportOverflow(overflow);
}

void Undelete(const std::string& text, bool lineBreak, std::int32_t n) {
    if (!Editing()) {
        return;
    }
    EditUndo::BeginUndo(EditUndo::Typing);
    if (lineBreak) {
        InsertBreaks(n, text, false);
    } else if (!text.empty()) {
        InsertCopies(n, text);
    }
}

std::int32_t Width() {
    return std::max(TabWidth, 1);
}

// The cursor line's length once text is inserted at the cursor: a cursor right of the end
// pads the line up to it.
std::int32_t LengthAtCursor() {
    return std::max(LineLength(Editor.cursorLine), Editor.cursorColumn - 1);
}

bool IsUpper(char ch) {
    return ch >= 'A' && ch <= 'Z';
}

bool IsLower(char ch) {
    return ch >= 'a' && ch <= 'z';
}

} // namespace

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
    TextLines::Init();
    ShellGlobals::Init();
    EditBuffers::Init();
    EditView::Init();
    EditUndo::Init();
    KeypadEditor::Init();
    Clipboard::Init();
    SearchString[0] = '\0';
    LineDeleteBuffer[0] = '\0';
    LineDeleteBreak = false;
    WordDeleteBuffer[0] = '\0';
    WordDeleteBreak = false;
    CharDeleteBuffer = '\0';
    CharDeleteBreak = false;
    TabWidth = 3;
    TabFixed = false;
}

// --- Moves ------------------------------------------------------------------------------------

void SetAdvance() {
    SetDirection(EditBuffers::Advance);
}

void SetBackup() {
    SetDirection(EditBuffers::Backup);
}

void MoveChars(std::int32_t n) {
    if (EditBuffers::Direction == EditBuffers::Advance) {
        MoveCharsForward(n);
    } else {
        MoveCharsBack(n);
    }
}

void MoveWords(std::int32_t n) {
    EditUndo::ResetUndo();
    if (!Editing()) {
        return;
    }
    Pos to{};
    std::int32_t wordStart = 0;
    if (EditBuffers::Direction == EditBuffers::Advance) {
        EditBuffers::WordsForward(n, to.line, to.col, wordStart);
    } else {
        EditBuffers::WordsBack(n, to.line, to.col, wordStart);
    }
    Place(to);
}

void MoveLines(std::int32_t n) {
    EditUndo::ResetUndo();
    if (!Editing()) {
        return;
    }
    const Pos at = Cursor();
    if (EditBuffers::Direction == EditBuffers::Advance) {
        std::int64_t target = static_cast<std::int64_t>(at.line) + n;
        if (target > LineCount()) {
            Place({LastLine(), LineEnd(LastLine())});
        } else {
            Place({static_cast<std::int32_t>(target), 1});
        }
        return;
    }
    // Back: from inside a line the first step only goes to its start.
    std::int64_t steps = at.col > 1 ? static_cast<std::int64_t>(n) - 1 : n;
    Place({Limit(at.line - steps, 1, at.line), 1});
}

void MoveEndOfLine(std::int32_t n) {
    EditUndo::ResetUndo();
    if (!Editing()) {
        return;
    }
    const Pos at = Cursor();
    std::int32_t target = 0;
    if (EditBuffers::Direction == EditBuffers::Advance) {
        std::int64_t further = at.col > LineLength(at.line) ? 1 : 0;
        target = Limit(static_cast<std::int64_t>(at.line) + n - 1 + further, 1, LastLine());
    } else if (at.line <= 1) {
        Place({1, 1});
        return;
    } else {
        target = Limit(static_cast<std::int64_t>(at.line) - n, 1, at.line);
    }
    Place({target, LineEnd(target)});
}

void MoveSection(std::int32_t n) {
    EditUndo::ResetUndo();
    if (!Editing()) {
        return;
    }
    std::int64_t lines =
        static_cast<std::int64_t>(std::max(Editor.screenRows - Editor.lineMargin, 1)) * n;
    std::int64_t target = Editor.cursorLine;
    target += EditBuffers::Direction == EditBuffers::Advance ? lines : -lines;
    std::int32_t line = Limit(target, 1, LastLine());
    PlaceKeepingDesired({line, std::min(Editor.desiredColumn, LineEnd(line))});
}

void MoveTop() {
    EditUndo::ResetUndo();
    if (Editing()) {
        Place({1, 1});
    }
}

void MoveBottom() {
    EditUndo::ResetUndo();
    if (Editing()) {
        Place({LastLine(), LineEnd(LastLine())});
    }
}

void MoveLineStart() {
    EditUndo::ResetUndo();
    if (Editing()) {
        Place({Editor.cursorLine, 1});
    }
}

void MoveLinesUp(std::int32_t n) {
    MoveToLine(Limit(static_cast<std::int64_t>(Editor.cursorLine) - n, 1, Editor.cursorLine));
}

void MoveLinesDown(std::int32_t n) {
    if (Editing()) {
        MoveToLine(Limit(static_cast<std::int64_t>(Editor.cursorLine) + n, 1, LastLine()));
    }
}

void MoveToLine(std::int32_t line) {
    EditUndo::ResetUndo();
    if (!Editing()) {
        return;
    }
    line = std::clamp(line, 1, LastLine());
    std::int32_t col = std::min(Editor.desiredColumn, LineEnd(line));
    if (Editor.screenWidth >= 1) {
        col = std::min(col, std::max(Editor.leftColumn, 0) + Editor.screenWidth);
    }
    PlaceKeepingDesired({line, std::max(col, 1)});
}

void MoveCharsBack(std::int32_t n) {
    EditUndo::ResetUndo();
    if (!Editing()) {
        return;
    }
    Pos to{};
    EditBuffers::CharsBack(n, to.line, to.col);
    Place(to);
}

void MoveCharsForward(std::int32_t n) {
    EditUndo::ResetUndo();
    if (!Editing()) {
        return;
    }
    Pos to{};
    EditBuffers::CharsForward(n, to.line, to.col);
    Place(to);
}

void ScreenToCursor(std::int32_t row, std::int32_t column) {
    EditUndo::ResetUndo();
    if (!Editing()) {
        return;
    }
    row = std::clamp(row, 0, std::max(Editor.screenRows, 0) + 1);
    std::int32_t line = Limit(static_cast<std::int64_t>(Editor.topLine) + row - 1, 1, LastLine());
    std::int64_t col = static_cast<std::int64_t>(column) + std::max(Editor.leftColumn, 0);
    EditView::MoveCursor(line, Limit(col, 1, LineEnd(line)), 0);
}

// --- The select range -------------------------------------------------------------------------

void StartSelect() {
    EditUndo::ResetUndo();
    if (Editor.selectActive) {
        EditView::ShowMessage("Select range already active.");
        return;
    }
    Editor.anchorLine = Editor.cursorLine;
    Editor.anchorColumn = Editor.cursorColumn;
    Editor.selectActive = true;
}

void ResetSelect() {
    EditUndo::ResetUndo();
    EndSelection();
}

void EndSelection() {
    if (!Editor.selectActive) {
        return;
    }
    Pos from{};
    Pos to{};
    EditBuffers::GetSelection(from.line, from.col, to.line, to.col);
    Editor.selectActive = false;
    if (from != to && Editing()) {
        EditView::DrawRange(from.line, from.col, to.line, to.col);
    }
}

// --- Deleting and undeleting ----------------------------------------------------------------

void DeleteLine(std::int32_t n) {
    if (!Editing()) {
        return;
    }
    const Pos at = Cursor();
    std::int64_t next = static_cast<std::int64_t>(at.line) + n;
    Pos to{};
    std::int32_t last = 0;
    bool lineBreak = false;
    if (next <= LineCount()) {
        to = {static_cast<std::int32_t>(next), 1};
        last = to.line - 1;
        lineBreak = true;
    } else {
        to = {LastLine(), LineEnd(LastLine())};
        last = to.line;
        lineBreak = last > at.line;
    }
    if (!Before(at, to)) {
        return;
    }
    std::string piece = PartOf(last, last == at.line ? at.col : 1);
    Keep(LineDeleteBuffer, LineDeleteBreak, piece, lineBreak);
    // Whole: the rest of the line and its end; on the last line no end goes with it.
    DeleteRecorded(EditUndo::DeleteForward, to, n, piece, lineBreak, lineBreak && at.col != 1);
}

void DeleteEndOfLine(std::int32_t n) {
    if (!Editing()) {
        return;
    }
    const Pos at = Cursor();
    const std::int32_t count = LineCount();
    Pos to = at;
    for (std::int32_t i = 0; i < n; ++i) {
        if (to.col <= LineLength(to.line)) {
            to.col = LineEnd(to.line);
        } else if (to.line < count) {
            to = {to.line + 1, 1};
        } else {
            break;
        }
    }
    if (!Before(at, to)) {
        return;
    }
    bool lineStart = to.col == 1;
    std::string piece =
        lineStart ? std::string() : PartOf(to.line, to.line == at.line ? at.col : 1);
    Keep(LineDeleteBuffer, LineDeleteBreak, piece, lineStart);
    DeleteRecorded(EditUndo::DeleteForward, to, n, piece, lineStart, false);
}

void DeleteToLineStart(std::int32_t n) {
    if (!Editing()) {
        return;
    }
    const Pos at = Cursor();
    // From column 1 the counting starts at the previous line.
    std::int32_t first = at.col == 1 && at.line > 1 ? at.line - 1 : at.line;
    Pos to{Limit(static_cast<std::int64_t>(first) - (n - 1), 1, first), 1};
    if (!Before(to, at)) {
        return;
    }
    bool ownLine = to.line == at.line;
    std::string piece = ownLine ? PartOf(to.line, 1, at.col - 1) : TextOf(to.line);
    Keep(LineDeleteBuffer, LineDeleteBreak, piece, !ownLine);
    // Recorded as a backward deletion: the cursor moves back over the text, so that further
    // deletions are kept in text order.
    DeleteRecorded(EditUndo::DeleteBack, to, n, piece, !ownLine, false);
}

void DeleteWord(std::int32_t n) {
    DeleteWords(true, n);
}

void DeletePreviousWord(std::int32_t n) {
    DeleteWords(false, n);
}

void DeleteChar(std::int32_t n) {
    if (!Editing()) {
        return;
    }
    Pos to{};
    EditBuffers::CharsForward(n, to.line, to.col);
    if (!Before(Cursor(), to)) {
        return;
    }
    bool lineEnd = to.col == 1;
    std::string piece = lineEnd ? std::string() : PartOf(to.line, to.col - 1, 1);
    CharDeleteBuffer = piece.empty() ? '\0' : piece[0];
    CharDeleteBreak = lineEnd;
    DeleteRecorded(EditUndo::DeleteForward, to, n, piece, lineEnd, false);
}

void DeletePreviousChar(std::int32_t n) {
    if (!Editing()) {
        return;
    }
    Pos to{};
    EditBuffers::CharsBack(n, to.line, to.col);
    if (!Before(to, Cursor())) {
        return;
    }
    bool lineEnd = to.col > LineLength(to.line);
    std::string piece = lineEnd ? std::string() : PartOf(to.line, to.col, 1);
    CharDeleteBuffer = piece.empty() ? '\0' : piece[0];
    CharDeleteBreak = lineEnd;
    DeleteRecorded(EditUndo::DeleteBack, to, n, piece, lineEnd, false);
}

void UndeleteLine(std::int32_t n) {
    Undelete(Kept(LineDeleteBuffer), LineDeleteBreak, n);
}

void UndeleteWord(std::int32_t n) {
    Undelete(Kept(WordDeleteBuffer), WordDeleteBreak, n);
}

void UndeleteChar(std::int32_t n) {
    Undelete(CharDeleteBuffer == '\0' ? std::string() : std::string(1, CharDeleteBuffer),
             CharDeleteBreak, n);
}

// --- Inserting --------------------------------------------------------------------------------

void InsertChar(char ch, std::int32_t n) {
    if (!Editing()) {
        return;
    }
    EditUndo::BeginUndo(EditUndo::Typing);
    InsertCopies(n, std::string(1, ch));
}

void InsertLineBreaks(std::int32_t n) {
    if (!Editing()) {
        return;
    }
    EditUndo::BeginUndo(EditUndo::Typing);
    InsertBreaks(n, {}, false);
}

void OpenLine(std::int32_t n) {
    if (!Editing()) {
        return;
    }
    EditUndo::BeginUndo(EditUndo::Typing);
    InsertBreaks(n, {}, true);
}

bool MakeRoom(std::int32_t n) {
    Buffer::Handle buffer = EditBuffers::EditedBuffer;
    if (buffer == nullptr || n < 1) {
        return false;
    }
    // A buffer without line table has no limit yet.
    std::int32_t limit = TextLines::GetMaxLines(buffer);
    if (limit < 1 || static_cast<std::int64_t>(TextLines::LineCount(buffer)) + n < limit) {
        return false;
    }
    TextLines::DeleteLines(buffer, 1, n);
    if (Editor.cursorLine <= n) {
        Editor.cursorLine = 1;
        Editor.cursorColumn = 1;
        Editor.desiredColumn = 1;
    } else {
        Editor.cursorLine -= n;
    }
    if (Editor.anchorLine <= n) {
        Editor.anchorLine = 1;
        Editor.anchorColumn = 1;
    } else {
        Editor.anchorLine -= n;
    }
    return true;
}

void InsertTab(bool invertMode) {
    InsertTab(invertMode, 1);
}

void InsertTab(bool invertMode, std::int32_t n) {
    if (!Editing()) {
        return;
    }
    EditUndo::BeginUndo(EditUndo::Typing);
    const bool fixed = TabFixed != invertMode;
    const std::int32_t width = fixed ? TabWidthFixed(n) : TabWidthAlign();
    // The TAB widths asked for, whatever room the line has.
    const std::int32_t w = Width();
    const std::int64_t wanted = fixed ? w - (std::max(Editor.cursorColumn - 1, 0) % w) +
                                            std::int64_t{std::max(n - 1, 0)} * w
                                      : AlignWidth();
    if (width >= 1) {
        InsertCopies(1, std::string(static_cast<std::size_t>(width), ' '));
    }
    if (width < wanted) {
        LineTooLong();
    }
}

std::int32_t TabWidthFixed(std::int32_t n) {
    if (!Editing()) {
        return 0;
    }
    const std::int32_t w = Width();
    const std::int32_t length = LengthAtCursor();
    std::int32_t first = w - (std::max(Editor.cursorColumn - 1, 0) % w);
    if (first + length > LineSize) {
        return 0;
    }
    std::int32_t further = std::min(std::max(n - 1, 0), (LineSize - length - first) / w);
    return first + further * w;
}

std::int32_t TabWidthAlign() {
    if (!Editing()) {
        return 0;
    }
    return std::max(std::min(AlignWidth(), LineSize - LengthAtCursor()), 0);
}

void LineTooLong() {
    Alerts::Beep();
    EditView::ShowMessage("Line too long");
}

void ReportOverflow(EditBuffers::Overflow overflow) {
    if (overflow != EditBuffers::Overflow::None) {
        LineTooLong();
    }
}

namespace {

// The align-mode TAB width, whatever room the line has.
std::int32_t AlignWidth() {
    const std::int32_t w = Width();
    const std::int32_t col = std::max(Editor.cursorColumn, 1);
    std::int32_t width = w - ((col - 1) % w);
    if (Editor.cursorLine >= 2) {
        std::string above = TextOf(Editor.cursorLine - 1);
        std::int32_t length = static_cast<std::int32_t>(above.size());
        if (length > 1) {
            // Under the start of the next word of the line above.
            std::int32_t i = col - 1;
            while (i < length && above[static_cast<std::size_t>(i)] != ' ') {
                ++i;
            }
            while (i < length && above[static_cast<std::size_t>(i)] == ' ') {
                ++i;
            }
            if (i < length) {
                width = i + 1 - col;
            }
        }
    }
    return width;
}

} // namespace

void SpecialInsert(std::int32_t n) {
    std::int32_t code = ((n % 256) + 256) % 256;
    if (code == 0) {
        EditView::ShowMessage("Illegal character value for Special Insert.");
        return;
    }
    if (!Editing()) {
        return;
    }
    EditUndo::BeginUndo(EditUndo::Typing);
    InsertCopies(1, std::string(1, static_cast<char>(code)));
}

void ChangeCase(std::int32_t n) {
    if (!Editing()) {
        return;
    }
    const Pos at = Cursor();
    Pos from{};
    Pos to{};
    Pos cursor = at;
    std::uint8_t kind = EditUndo::ChangeCase;
    if (Editor.selectActive) {
        EditBuffers::GetSelection(from.line, from.col, to.line, to.col);
        Editor.selectActive = false;
        // The undo takes back the text between its start and the cursor: the cursor at the
        // range's end starts it at the range's start, the cursor at the start at its end.
        kind = at == to ? EditUndo::ChangeCase : EditUndo::ChangeCaseTo;
    } else if (EditBuffers::MatchesAtCursor(SearchString)) {
        from = at;
        to = {at.line, at.col + Strings::Length(SearchString)};
        kind = EditUndo::ChangeCaseTo;
    } else if (EditBuffers::Direction == EditBuffers::Advance) {
        from = at;
        EditBuffers::CharsForward(n, to.line, to.col);
        cursor = to;
    } else {
        EditBuffers::CharsForward(1, to.line, to.col);
        EditBuffers::CharsBack(n - 1, from.line, from.col);
        EditBuffers::CharsBack(n, cursor.line, cursor.col);
        // At the buffer's start no character lies before the range: the cursor stays at its
        // start, and the undo takes the range from there.
        kind = cursor == from ? EditUndo::ChangeCaseTo : EditUndo::ChangeCaseBack;
    }
    if (from == to) {
        return;
    }
    EditUndo::RecordDeletion(kind, from.line, from.col, to.line, to.col);
    std::string first = PartOf(from.line, from.col, 1);
    bool toLower = !first.empty() && IsUpper(first[0]);
    bool toUpper = !first.empty() && IsLower(first[0]);
    for (std::int32_t line = from.line; (toLower || toUpper) && line <= to.line; ++line) {
        std::string text = TextOf(line);
        std::size_t a = line == from.line ? static_cast<std::size_t>(from.col - 1) : 0;
        std::size_t b =
            line == to.line ? static_cast<std::size_t>(std::max(to.col - 1, 0)) : text.size();
        b = std::min(b, text.size());
        bool changed = false;
        for (std::size_t i = a; i < b; ++i) {
            char& ch = text[i];
            if (toLower && IsUpper(ch)) {
                ch = static_cast<char>(ch - 'A' + 'a');
                changed = true;
            } else if (toUpper && IsLower(ch)) {
                ch = static_cast<char>(ch - 'a' + 'A');
                changed = true;
            }
        }
        if (changed) {
            TextLines::SetLine(EditBuffers::EditedBuffer, line, View(text));
        }
    }
    if (cursor != at) {
        Place(cursor);
    }
    EditView::DrawRange(from.line, from.col, to.line, to.col);
}

} // namespace KeypadCommands
