// The keypad commands on the paste buffer, searching, the buffer prompts, the screen rewrite
// and the key-help screen.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "runtime/Buffer.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "runtime/TextNumber.h"
#include "shell/Clipboard.h"
#include "shell/EditBuffers.h"
#include "shell/EditScroll.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/KeypadCommands.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Cursor.h"
#include "toolkit/Settings.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace KeypadCommands {

namespace {

using EditBuffers::Editor;

// Carries out editor commands on the select range, the paste buffer, the search string and whole
// buffers. Cut and copy pass the range through the paste buffer to the clipboard; a paste refills
// the paste buffer from the clipboard and inserts it through InsertBufferN. FindNext, Replace and
// Substitute share SearchString, which Find and FindSelection set. Commands that change text or
// move the cursor either begin an undo or reset it, so that an undo does not meet text it was not
// recorded for. The help screen borrows the editor terminal's place while it is shown.
constexpr char HelpTitle[] = "Editor Key Assignments";

// Entry n is drawn on screen row n + 1. A line added or removed above the GOLD M or GOLD T entry
// must be matched in WindowsRow and TabRow.
constexpr const char* HelpLines[] = {
    "Editor Key Assignments:                   +--------+--------+--------+--------+",
    "Insert     GOLD                           |  num.  |  help  | fndnxt |  del l |",
    "Control/H  Beginning of line              |  lock  |        |        |        |",
    "Control/J  Delete previous word           |        | FndSel |  FIND  |  UND L |",
    "Control/U  Delete to beginning of line    +--------+--------+--------+--------+",
    "Control/W  Rewrite screen                 |  back  | section| append |        |",
    "                                          |        |        |        |        |",
    "GOLD C     Clear paste buffer             | no gold|  ----  | REPLACE|  del w |",
    "GOLD D     Delete buffer                  +--------+--------+--------+        |",
    "GOLD E     Set edit buffer                | advance| backup |   cut  |  UND W |",
    "GOLD F     Find                           |        |        |        |        |",
    "GOLD L     Learn macro                    | BOTTOM |   TOP  |  PASTE |        |",
    "GOLD M     toggle: one / Multi windows    +--------+--------+--------+--------+",
    "GOLD R     Read from a buffer             |  word  |   eol  |  char  |  enter |",
    "GOLD S     Stop learning macro            |        |        |        |        |",
    "GOLD T     Toggle: fix / align TAB        |CHNGCASE| DEL EOL| SPECINS|        |",
    "GOLD W     Write to a buffer              +-----------------+--------+        +",
    "GOLD X     Execute macro                  |      line       | select |        |",
    "F2         Paste line                     |                 |        |        |",
    "F3         Cut line                       |    OPEN LINE    |  RESET |  SUBS  |",
    "F4         Copy line                      +-----------------+--------+--------+",
    "  ",
    "Mouse:     single  click   position cursor and remove text selection",
    "           double  click   select word",
    "           triple  click   select line",
    "           shift + click   expand text selection",
    "           drag            expand text selection",
    "           click or drag   in first or last line will scroll screen up or down.",
};
constexpr std::int32_t HelpLineCount = sizeof(HelpLines) / sizeof(HelpLines[0]);
// The rows of the help text whose choices are shown inverted, and their columns.
constexpr std::int32_t WindowsRow = 13;
// Row 16 is entry 15, the GOLD T line.
constexpr std::int32_t TabRow = 16;
// Entries are drawn from column 2, so the word at offset 19 of its line, "one" or "fix", stands in
// column 21; the second choice at offset 25 stands in column 27.
constexpr std::int32_t LeftChoice = 21;
constexpr std::int32_t RightChoice = 27;

void Message(ConstCharArray text) {
    EditView::ShowMessage(text);
}

// The text followed by the name.
void MessageWithName(ConstCharArray text, ConstCharArray name) {
    char message[320];
    Strings::Assign(message, text);
    Strings::Append(message, name);
    EditView::ShowMessage(message);
}

Buffer::Handle PasteBuffer() {
    // Looked up at each use, since cutting and copying delete or create the buffer again and a
    // kept handle could go stale.
    return Buffer::Find(PasteBufferName);
}

std::int32_t SearchLength() {
    return Strings::Length(SearchString);
}

// Ends the select range and deletes its text.
void DeleteSelectedText() {
    // The anchor is copied before EndSelection, so the delete does not depend on what ending the
    // range does to it. DeleteTo takes the two ends in either order.
    std::int32_t line = Editor.anchorLine;
    std::int32_t column = Editor.anchorColumn;
    EndSelection();
    EditView::DeleteTo(line, column);
}

// The select range's text appended to the buffer.
void CopySelection(Buffer::Handle target) {
    std::int32_t line1 = 0, col1 = 0, line2 = 0, col2 = 0;
    EditBuffers::GetSelection(line1, col1, line2, col2);
    EditBuffers::CopyRange(target, line1, col1, line2, col2);
}

// The select range copied into a new paste buffer after the undo of the kind was begun;
// FALSE, with the message where no range is active, when nothing was copied.
bool CopySelectionToNewPaste(std::uint8_t undoKind) {
    if (!Editor.selectActive) {
        Message("No select active");
        return false;
    }
    // The undo begins while the earlier paste buffer still exists; the Create below replaces its
    // contents.
    EditUndo::BeginUndo(undoKind);
    Buffer::Handle paste = Buffer::Create(PasteBufferName, Buffer::Text);
    if (paste == nullptr) {
        return false;
    }
    CopySelection(paste);
    return true;
}

// The paste buffer, fresh from the clipboard, inserted n times. Lines of the clipboard cut
// as they were read count as split.
EditBuffers::Overflow InsertPaste(std::int32_t n) {
    // Must come before the lookup below: text copied in another application since the last cut
    // would otherwise be missed.
    Clipboard::ClipboardToPasteBuffer();
    EditBuffers::Overflow overflow = InsertBufferN(PasteBuffer(), n);
    // Lines cut on the way in from the clipboard are reported even if the insertion itself went
    // without overflow.
    return Clipboard::LinesCut ? EditBuffers::Overflow::Split : overflow;
}

// The search string's text at the cursor replaced by the paste buffer, once.
EditBuffers::Overflow ReplaceMatch() {
    // Callers must have checked that the search string matches at the cursor, as the delete goes
    // by length alone. With the cursor in column 5 and "abc" as the string, it runs up to column 8
    // and takes columns 5 to 7.
    EditView::DeleteTo(Editor.cursorLine, Editor.cursorColumn + SearchLength());
    return InsertPaste(1);
}

// The worse of two overflows: a refusal is reported as one.
EditBuffers::Overflow Worse(EditBuffers::Overflow a, EditBuffers::Overflow b) {
    return a == EditBuffers::Overflow::None ? b : a;
}

// The search string as a line number: all digits (after blanks) and above 0.
bool SearchLineNumber(std::int32_t& line) {
    std::int32_t length = SearchLength();
    std::int32_t at = 0;
    while (at < length && SearchString[at] == ' ') {
        ++at;
    }
    // An empty string or one of blanks only holds no number.
    if (at == length) {
        return false;
    }
    for (std::int32_t i = at; i < length; ++i) {
        if (SearchString[i] < '0' || SearchString[i] > '9') {
            return false;
        }
    }
    // "  42" gives 42, while "0", "-3" and "4 2" are refused. The digit test has already ruled out
    // signs and inner blanks; StrToInt still has a say on the value.
    return TextNumber::StrToInt(SearchString, line) == -1 && line > 0;
}

// The status-line prompt for a buffer name; FALSE, with the message, unless RETURN or keypad
// Enter ended the answer.
bool AskName(ConstCharArray question, CharArray name) {
    std::uint8_t code = 0;
    char ch = '\0';
    std::uint8_t modifiers = 0;
    bool key = EditView::Prompt(question, name, code, ch, modifiers);
    // RETURN arrives as a character key with '\r', keypad Enter as a code of its own, so the two
    // need separate tests. An answer ended by another key is refused even if a name was typed.
    if (!key || !((code == TerminalInput::KeyCharacter && ch == '\r') ||
                  code == TerminalInput::KeyPadEnter)) {
        Message("Name must be terminated with RETURN or ENTER");
        return false;
    }
    return true;
}

// The question `verb` "name"? (Y/N) [N]: with a one-character answer; TRUE for Y or y.
bool AskYes(ConstCharArray verb, ConstCharArray name) {
    char question[320];
    Strings::Assign(question, verb);
    Strings::Append(question, "\"");
    Strings::Append(question, name);
    Strings::Append(question, "\"? (Y/N) [N]: ");
    // Room for one character and the terminator. Left empty, it compares as neither Y nor y, which
    // makes no the default.
    char answer[2] = "";
    std::uint8_t code = 0;
    char ch = '\0';
    std::uint8_t modifiers = 0;
    EditView::Prompt(question, answer, code, ch, modifiers);
    return answer[0] == 'Y' || answer[0] == 'y';
}

// The full path a name denotes: itself when it starts with "/", else under the current
// directory.
void FullPathOf(ConstCharArray name, CharArray path) {
    // The length is tested before the first character is read; an empty name goes on to the
    // relative case.
    if (Strings::Length(name) > 0 && name[0] == '/') {
        Strings::Assign(path, name);
        return;
    }
    Buffer::GetFullName(Buffer::CurrentDir(), path);
    // A path of length 1 is the root "/", which already ends in the separator: "/" and "B" give
    // "/B", while "/A" and "B" give "/A/B".
    if (Strings::Length(path) != 1) {
        Strings::Append(path, "/");
    }
    Strings::Append(path, name);
}

// The paste and undo buffers, which the editor moves and renames under the edited text.
bool IsPasteOrUndoName(ConstCharArray name) {
    // Full paths are compared, so a short name typed while the current directory is the one
    // holding these buffers is caught too.
    char path[Buffer::PathSize + 1];
    FullPathOf(name, path);
    return Strings::Equal(path, PasteBufferName) || Strings::Equal(path, EditUndo::UndoTextName) ||
           Strings::Equal(path, EditUndo::SwapTextName);
}

// A buffer GOLD D may delete: a Text buffer outside the Shell's own directory, or the Command
// or List buffer (which are only emptied).
bool MayDelete(Buffer::Handle buffer) {
    // Tested before the directory rule, which would refuse these two along with the Shell's other
    // buffers.
    if (buffer == ShellGlobals::CommandBuffer || buffer == ShellGlobals::ListBuffer) {
        return true;
    }
    if (Buffer::GetKind(buffer) != Buffer::Text) {
        return false;
    }
    Buffer::Handle shellDir = Buffer::Find("/Shell/");
    Buffer::Handle parent = buffer->parent;
    // The Shell's directory is recognised by its path or as the parent of the Command buffer;
    // either match is enough to refuse.
    bool shellOwn = parent == shellDir || (ShellGlobals::CommandBuffer != nullptr &&
                                           parent == ShellGlobals::CommandBuffer->parent);
    return !shellOwn;
}

void DrawHelp(ANSITerm::TermRec* term) {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    ANSITerm::GetSize(term, rows, columns);
    ANSITerm::SetTextMode(term, 0);
    ANSITerm::ClearScreen(term);
    // Terminal rows count from 1, hence n + 1. In a window with fewer rows than the text the
    // remaining lines are left out.
    for (std::int32_t n = 0; n < HelpLineCount && n < rows; ++n) {
        ANSITerm::SetCursor(term, n + 1, 2);
        ANSITerm::WriteTerm(term, FromCString(HelpLines[n]));
    }
    ANSITerm::SetTextMode(term, 1);
    // The current choice is written in capitals over the same word in the text, and only if its
    // row was drawn: a terminal of 14 rows shows this mark but not the one for TAB.
    if (WindowsRow <= rows) {
        bool multi = Settings::Prefs.multipleWindows != 0;
        ANSITerm::SetCursor(term, WindowsRow, multi ? RightChoice : LeftChoice);
        ANSITerm::WriteTerm(term, multi ? ConstCharArray("MULTI") : ConstCharArray("ONE"));
    }
    if (TabRow <= rows) {
        ANSITerm::SetCursor(term, TabRow, TabFixed ? LeftChoice : RightChoice);
        ANSITerm::WriteTerm(term, TabFixed ? ConstCharArray("FIX") : ConstCharArray("ALIGN"));
    }
    ANSITerm::SetTextMode(term, 0);
    // As the editor's messages: the band opened in normal mode, the text inverse.
    ANSITerm::OpenStatusLine(term);
    ANSITerm::SetTextMode(term, 1);
    ANSITerm::WriteTerm(term, " Strike any key or click the mouse to continue... ");
    ANSITerm::SetTextMode(term, 0);
    ANSITerm::CloseStatusLine(term);
    ANSITerm::FlushTerminal(term);
}

// Until a key or click: updates draw the help again, activation and null events are ignored.
void WaitForHelpKey(ANSITerm::TermRec* term) {
    for (;;) {
        std::uint8_t code = 0;
        char ch = '\0';
        std::uint8_t modifiers = 0;
        // Keys are read from ShellGlobals::EditorTerminal, not from `term`, so the caller must
        // have put the help terminal there before.
        EditView::ReadEditorKey(code, ch, modifiers);
        switch (code) {
        case TerminalInput::KeyNone:
        case TerminalInput::KeyConsumed:
        case TerminalInput::KeyDeactivate:
        case TerminalInput::KeyActivate:
            break;
        case TerminalInput::KeyUpdate:
            DrawHelp(term);
            break;
        default:
            // The key that ends the help is dropped and does not act as an editor command.
            return;
        }
    }
}

} // namespace

// --- The paste buffer -------------------------------------------------------------------------

void CutRange() {
    if (!Editor.selectActive) {
        Message("No select active");
        return;
    }
    EditUndo::ResetUndo();
    Buffer::Handle paste = PasteBuffer();
    // With the old buffer gone, the append below starts from an empty one, which turns it into a
    // plain cut.
    Buffer::Delete(paste);
    CutAppend();
}

void AppendRange() {
    if (!Editor.selectActive) {
        Message("No select range");
        return;
    }
    EditUndo::ResetUndo();
    CutAppend();
}

// Expects an active range, which both callers check. Open keeps text already in the paste buffer,
// so the range is added after it and the clipboard receives the whole.
void CutAppend() {
    Buffer::Handle paste = Buffer::Open(PasteBufferName, Buffer::Text);
    if (paste == nullptr) {
        return; // the text stays where it is
    }
    CopySelection(paste);
    Clipboard::PasteBufferToClipboard();
    DeleteSelectedText();
}

void CutCommand() {
    // On FALSE nothing was copied, so the range must not be deleted.
    if (CopySelectionToNewPaste(EditUndo::Cut)) {
        DeleteSelectedText();
        Clipboard::PasteBufferToClipboard();
    }
}

void CopyCommand() {
    if (CopySelectionToNewPaste(EditUndo::Copy)) {
        Clipboard::PasteBufferToClipboard();
    }
}

void Paste(std::int32_t n) {
    // Undoable as the Edit menu's paste is; a select range stays and is pasted into, so the
    // paste is not undoable then.
    if (Editor.selectActive) {
        EditUndo::ResetUndo();
    } else {
        EditUndo::BeginUndo(EditUndo::Paste);
    }
    PasteN(n);
}

void PasteCommand(std::int32_t n) {
    // Unlike Paste, this begins an undo whether or not a range is active.
    EditUndo::BeginUndo(EditUndo::Paste);
    PasteN(n);
}

void PasteN(std::int32_t n) {
    ReportOverflow(InsertPaste(n));
}

// Inserts the buffer's text n times at the cursor and returns the overflow for the caller to
// report. The screen is brought up to date once, after the last round.
EditBuffers::Overflow InsertBufferN(Buffer::Handle buffer, std::int32_t n) {
    if (buffer == nullptr || EditBuffers::EditedBuffer == nullptr) {
        return EditBuffers::Overflow::None;
    }
    bool roomMade = false;
    EditBuffers::Overflow overflow = EditBuffers::Overflow::None;
    for (std::int32_t i = 0; i < n; ++i) {
        // Counted again each round, because the buffer read may be the edited one, which can grow
        // with each insertion.
        std::int32_t lines = TextLines::LineCount(buffer);
        if (lines == 0) {
            break;
        }
        // MakeRoom stands on the left so that it runs in every round; with the operands swapped,
        // || would skip it once room had been made.
        roomMade = MakeRoom(lines) || roomMade;
        overflow = Worse(overflow, EditBuffers::InsertBufferText(buffer));
    }
    // Making room may have changed more of the text than the view can follow by moving the cursor,
    // so the whole screen is drawn.
    if (roomMade) {
        EditView::RedrawAll();
    } else {
        EditView::UpdateView();
        EditScroll::UpdateIfShown(ShellGlobals::EditorTerminal);
    }
    return overflow;
}

void ClearPasteBuffer() {
    EditUndo::BeginUndo(EditUndo::Clear);
    Buffer::Create(PasteBufferName, Buffer::Text);
    // The clipboard has to be emptied as well, since the next paste would fill the paste buffer
    // from it again.
    Clipboard::ZeroClipboard();
    Message("Paste buffer cleared.");
}

void Replace(std::int32_t n) {
    EditUndo::ResetUndo();
    // An active range takes the place of the search match: it is deleted once and the paste buffer
    // inserted n times.
    if (Editor.selectActive) {
        DeleteSelectedText();
        PasteN(n);
        return;
    }
    EditBuffers::Overflow overflow = EditBuffers::Overflow::None;
    // Stops at the first place where the cursor is not on a match and does not search on, so a
    // count of 5 may replace fewer.
    for (std::int32_t i = 0; i < n && EditBuffers::MatchesAtCursor(SearchString); ++i) {
        overflow = Worse(overflow, ReplaceMatch());
    }
    ReportOverflow(overflow);
}

void Substitute(std::int32_t n) {
    EditUndo::ResetUndo();
    // The first replacement needs the cursor on a match already; the search below only leads to
    // later ones.
    if (!EditBuffers::MatchesAtCursor(SearchString)) {
        return;
    }
    EditBuffers::Overflow overflow = EditBuffers::Overflow::None;
    for (std::int32_t i = 0; i < n; ++i) {
        overflow = Worse(overflow, ReplaceMatch());
        // A match directly at the cursor is taken before searching on. This also happens after the
        // last replacement: with three matches and n = 2, two are replaced and the cursor is left
        // at the third, ready for the next command.
        if (!EditBuffers::MatchesAtCursor(SearchString) && !EditBuffers::FindString(SearchString)) {
            break;
        }
    }
    ReportOverflow(overflow);
}

// --- Searching --------------------------------------------------------------------------------

void Find(std::int32_t n) {
    char answer[256];
    // The prompt offers the last string, so RETURN alone repeats the search. It works on a copy,
    // so an empty answer or an interrupted prompt leaves SearchString as it was.
    Strings::Assign(answer, SearchString);
    std::uint8_t code = 0;
    char ch = '\0';
    std::uint8_t modifiers = 0;
    if (!EditView::Prompt("Find: ", answer, code, ch, modifiers) || Strings::Length(answer) == 0) {
        return;
    }
    Strings::Assign(SearchString, answer);
    // The keypad key that ends the answer also sets the direction, 5 for backup and 4 for advance,
    // as on the help screen. Other keys keep the current one.
    if (code == TerminalInput::KeyPad0 + 5) {
        EditBuffers::Direction = EditBuffers::Backup;
    } else if (code == TerminalInput::KeyPad0 + 4) {
        EditBuffers::Direction = EditBuffers::Advance;
    }
    FindNext(n);
}

void FindNext(std::int32_t n) {
    if (SearchLength() == 0) {
        Message("No search string");
    } else if (KeypadEditor::LineMode) {
        std::int32_t line = 0;
        if (SearchLineNumber(line)) {
            std::int32_t count = TextLines::LineCount(EditBuffers::EditedBuffer);
            EditView::GotoLineCol(std::max(std::min(line, count), 1), 1);
        } else {
            Message("False line number");
        }
    } else {
        std::int32_t found = 0;
        while (found < n && EditBuffers::FindString(SearchString)) {
            ++found;
        }
        if (found < n) {
            Message("Search string not found");
            // A failed search ends the running macro; its remaining keys would otherwise work at
            // the wrong place.
            if (KeypadEditor::EditorMacro.state == KeypadEditor::MacroExecuting) {
                KeypadEditor::EndMacroExecution();
            }
        }
    }
    // Reached whether or not something was found, since the cursor may have moved in either case.
    EditUndo::ResetUndo();
}

void FindSelection(std::int32_t n) {
    EditUndo::ResetUndo();
    if (!Editor.selectActive || EditBuffers::EditedBuffer == nullptr) {
        Message("No select active ");
        return;
    }
    std::int32_t line1 = 0, col1 = 0, line2 = 0, col2 = 0;
    EditBuffers::GetSelection(line1, col1, line2, col2);
    EditBuffers::LineText text;
    // Only the first line of the range supplies the search text, since the string is matched
    // within lines here.
    TextLines::GetLine(EditBuffers::EditedBuffer, line1, text);
    std::int32_t length = Strings::Length(text);
    std::int32_t from = std::min(std::max(col1 - 1, 0), length);
    // Columns 5 to 8 on one line give offsets 4 to 7, three characters; a range over several lines
    // is cut at the end of its first. The limits keep columns beyond the text from reaching past
    // it.
    std::int32_t to = line1 == line2 ? std::min(std::max(col2 - 1, from), length) : length;
    if (to == from) {
        Message("Selection is empty");
        return;
    }
    Strings::Copy(SearchString, text, from, to - from);
    EndSelection();
    // The search starts at the end of the range that lies in its direction, so it heads away from
    // the selected text instead of finding it again.
    if (EditBuffers::Direction == EditBuffers::Advance) {
        EditView::GotoLineCol(line2, col2);
    } else {
        EditView::GotoLineCol(line1, col1);
    }
    bool lineMode = KeypadEditor::LineMode;
    // Line mode would read a selected "42" as a line number. It is off for this one search and
    // then put back.
    KeypadEditor::LineMode = false;
    FindNext(n);
    KeypadEditor::LineMode = lineMode;
}

// --- Buffers and the screen -------------------------------------------------------------------

void DeleteBufferCommand() {
    char name[256] = "";
    if (!AskName("Delete buffer: ", name)) {
        return;
    }
    if (Strings::Length(name) == 0) {
        Message("Null buffer name");
        return;
    }
    Buffer::Handle buffer = Buffer::Find(name);
    if (buffer == nullptr) {
        Message("Buffer does not exist");
        return;
    }
    // Refused by handle, so it does not matter whether the name was typed in full or relative to
    // the current directory.
    if (buffer == EditBuffers::LastBuffer) {
        Message("Buffer currently being edited");
        return;
    }
    if (!MayDelete(buffer)) {
        Message("Buffer cannot be deleted");
        return;
    }
    // The question comes after all the checks, so a yes is asked for only where the delete can go
    // ahead.
    if (AskYes("Delete ", name)) {
        EditBuffers::DeleteEditBuffer(buffer);
        EditUndo::ResetUndo();
    }
}

void EditBufferCommand() {
    char name[256] = "";
    if (EditBuffers::LastBuffer != nullptr) {
        // The last buffer's name is offered as the answer, so RETURN alone goes back to it.
        Buffer::GetFullName(EditBuffers::LastBuffer, name);
    }
    if (!AskName("Edit buffer: ", name)) {
        return;
    }
    if (Strings::Length(name) == 0) {
        Message("Null buffer name");
        return;
    }
    EditNamedBuffer(name);
}

void EditNamedBuffer(ConstCharArray name) {
    Buffer::Handle buffer = Buffer::Find(name);
    if (buffer != nullptr && Buffer::GetKind(buffer) != Buffer::Text) {
        MessageWithName("Could not create buffer: ", name);
        return;
    }
    // Checked before the buffer is created, so these names are refused even while no such buffer
    // exists.
    if (IsPasteOrUndoName(name)) {
        MessageWithName("Buffer cannot be edited: ", name);
        return;
    }
    if (buffer == nullptr) {
        if (!AskYes("Create ", name)) {
            return;
        }
        buffer = Buffer::Create(name, Buffer::Text);
        if (buffer == nullptr) {
            MessageWithName("Could not create buffer: ", name);
            return;
        }
    }
    EditBuffers::EditBuffer(buffer, true, false, true);
    EditUndo::ResetUndo();
}

void EditLastBuffer() {
    if (EditBuffers::LastBuffer == nullptr) {
        return;
    }
    char name[Buffer::PathSize + 1];
    Buffer::GetFullName(EditBuffers::LastBuffer, name);
    // Going by name instead of by handle puts the last buffer through the same checks as a typed
    // one.
    EditNamedBuffer(name);
}

void ReadBufferCommand(std::int32_t n) {
    char name[256] = "";
    if (!AskName("Read from buffer: ", name)) {
        return;
    }
    Buffer::Handle buffer = Buffer::Find(name);
    if (buffer == nullptr || Buffer::GetKind(buffer) != Buffer::Text) {
        MessageWithName("Could not open buffer: ", name);
        return;
    }
    // Begun only once the name has proved good, so a mistyped one leaves an earlier undo in place.
    EditUndo::BeginUndo(EditUndo::Typing);
    ReportOverflow(InsertBufferN(buffer, n));
}

void WriteBufferCommand(std::int32_t n) {
    EditUndo::ResetUndo();
    // A range whose two ends coincide holds no text and counts as none.
    if (!Editor.selectActive ||
        (Editor.anchorLine == Editor.cursorLine && Editor.anchorColumn == Editor.cursorColumn)) {
        Message("No select range");
        return;
    }
    char name[256] = "";
    if (!AskName("Write to buffer: ", name)) {
        return;
    }
    // Open, never Create: a buffer of another kind holding the name is refused, not emptied.
    Buffer::Handle buffer = Buffer::Open(name, Buffer::Text);
    if (buffer == nullptr) {
        MessageWithName("Could not create buffer: ", name);
        return;
    }
    // Each round adds the range at the end of the target, after whatever text it already had.
    for (std::int32_t i = 0; i < n; ++i) {
        CopySelection(buffer);
    }
    EndSelection();
    EditView::RedrawAll();
}

void RewriteScreen() {
    EditView::RedrawAll();
}

void ShowKeyHelp() {
    ANSITerm::TermRec* editorTerminal = ShellGlobals::EditorTerminal;
    ANSITerm::HideCaret(editorTerminal);
    EditView::ClearMessage();
    // Saved here because the EditBuffer call at the end takes up the edited buffer anew.
    EditBuffers::SaveEditState();
    // Halved limits ask for the largest window whose width still fits an int: INT_MAX / 2 -
    // INT_MIN / 2 is exactly INT_MAX. ClampBounds then cuts it down.
    Wind::WindowBounds bounds = {INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2, 22, 10};
    Wind::ClampBounds(bounds);
    bounds.left += 12;
    bounds.top += 10;
    // The window is at most 660 by 424; where the clamped bounds leave less, the smaller size
    // stands.
    bounds.right = std::min(bounds.right, bounds.left + 660);
    bounds.bottom = std::min(bounds.bottom, bounds.top + 424);
    Graf::GrafPort* window = Wind::OpenWind(0, bounds, 8, HelpTitle, true, true, true);
    if (window == nullptr) {
        return;
    }
    ANSITerm::TermRec* term = ANSITerm::NewTerminal(true, window);
    if (term == nullptr) {
        Wind::CloseWind(window);
        return;
    }
    ANSITerm::DisableCaret(term);
    const std::int32_t cursorKind = Cursor::CursorKind();
    // LayOutEditorTerminal fits these values to the help window, so the editor's own are kept and
    // put back afterwards.
    const std::int32_t screenWidth = Editor.screenWidth;
    const std::int32_t screenRows = Editor.screenRows;
    const std::int32_t lineMargin = Editor.lineMargin;
    // The swap must precede the layout and the key loop, as both work on the global terminal.
    ShellGlobals::EditorTerminal = term;
    EditBuffers::LayOutEditorTerminal();
    DrawHelp(term);
    WaitForHelpKey(term);
    Cursor::SetCursorKind(cursorKind);
    // Put back before the help terminal is disposed of, so the global does not point to a terminal
    // that is gone.
    ShellGlobals::EditorTerminal = editorTerminal;
    Editor.screenWidth = screenWidth;
    Editor.screenRows = screenRows;
    Editor.lineMargin = lineMargin;
    ANSITerm::DisposeTerminal(term);
    Wind::CloseWind(window);
    EditBuffers::EditBuffer(EditBuffers::EditedBuffer, true, false, true);
}

} // namespace KeypadCommands
