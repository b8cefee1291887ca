// The editor's one level of undo.
#include "shell/EditUndo.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/Clipboard.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "shell/KeypadCommands.h"
#include "toolkit/Menus.h"

namespace EditUndo {

namespace {

bool initialised = false;

using EditBuffers::Editor;
using EditBuffers::WriteLine;
using EditView::Before;

// The owner: its handle and its full name when the undo began. A renamed buffer has a new
// handle; a buffer made in a deleted owner's record has, in general, another name.
Buffer::Handle ownerHandle = nullptr;
char ownerName[Buffer::PathSize] = "";

// TRUE when `Buffer::GetFullName` gives the buffer that name. Asked at every key: the names of
// the buffer and of its directories are compared from the end of the name towards the root
// without building the name, unless the name filled the array, where GetFullName cuts it.
bool HasFullName(Buffer::Handle buffer, const char (&fullName)[Buffer::PathSize]) {
    std::size_t end = strnlen(fullName, sizeof fullName);
    if (end + 1 >= sizeof fullName) {
        char name[Buffer::PathSize];
        Buffer::GetFullName(buffer, name);
        return Strings::Equal(name, fullName);
    }
    if (buffer->parent == buffer) {
        return std::strcmp(fullName, "/") == 0; // the root
    }
    for (Buffer::Handle level = buffer; level->parent != level; level = level->parent) {
        const std::size_t length = strnlen(level->name, sizeof level->name);
        if (end < length + 1 || fullName[end - length - 1] != '/' ||
            std::memcmp(fullName + end - length, level->name, length) != 0) {
            return false;
        }
        end -= length + 1;
    }
    return end == 0;
}

void SetOwner(Buffer::Handle buffer) {
    ownerHandle = buffer;
    ownerName[0] = '\0';
    if (buffer != nullptr) {
        Buffer::GetFullName(buffer, ownerName);
    }
}

// The undo buffers and the paste buffer are found by name each time: a rename gives a buffer
// a new handle.
void DeleteNamed(ConstCharArray name) {
    Buffer::Handle buffer = Buffer::Find(name);
    if (buffer != nullptr) {
        Buffer::Delete(buffer);
    }
}

void RenameNamed(ConstCharArray name, ConstCharArray newName) {
    Buffer::Handle buffer = Buffer::Find(name);
    if (buffer != nullptr) {
        Buffer::Rename(buffer, newName);
    }
}

const char* MenuText(std::uint8_t kind) {
    switch (kind) {
    case Typing:
        return "Undo Typing";
    case Paste:
        return "Undo Paste";
    case Copy:
        return "Undo Copy";
    case Cut:
        return "Undo Cut";
    case Clear:
        return "Undo Clear";
    case ChangeCase:
    case ChangeCaseTo:
    case ChangeCaseBack:
        return "Undo Change Case";
    case Delete:
    case DeleteBack:
    case DeleteForward:
        return "Undo Delete";
    case LastUndo:
        return "Undo last Undo";
    default:
        return "Can't Undo";
    }
}

// The two positions in text order.
void Order(std::int32_t& line1, std::int32_t& col1, std::int32_t& line2, std::int32_t& col2) {
    if (Before(line2, col2, line1, col1)) {
        std::swap(line1, line2);
        std::swap(col1, col2);
    }
}

// The text an undo removes runs from (line1, col1) to (line2, col2), in text order: the undo
// start goes to its start and the cursor to its end. TRUE when it is not empty.
bool TakeRemovedRange(std::int32_t line1, std::int32_t col1, std::int32_t line2,
                      std::int32_t col2) {
    StartLine = line1;
    StartColumn = col1;
    Editor.cursorLine = line2;
    Editor.cursorColumn = col2;
    Editor.desiredColumn = col2;
    return Before(line1, col1, line2, col2);
}

// The whole line, however long: lines of the undo text are joined from deleted pieces.
std::string ReadLine(Buffer::Handle buffer, std::int32_t n) {
    std::vector<char> text(static_cast<std::size_t>(TextLines::LineLength(buffer, n)) + 1, '\0');
    TextLines::GetLine(buffer, n,
                       CharArray(text.data(), static_cast<std::int32_t>(text.size()) - 1));
    return std::string(text.data());
}

// Line n of the undo text with `before` in front of it and `after` behind it. Each deleted
// character comes here: a line that fits is joined on the stack, without copying it twice.
void Surround(Buffer::Handle undo, std::int32_t n, const std::string& before,
              const std::string& after) {
    const char* old = TextLines::LineText(undo, n);
    const std::size_t oldLength = old == nullptr ? 0 : std::strlen(old);
    const std::size_t length = before.size() + oldLength + after.size();
    char joined[2 * EditBuffers::LineSize + 1];
    if (length >= sizeof joined) {
        WriteLine(undo, n, before + ReadLine(undo, n) + after);
        return;
    }
    std::memcpy(joined, before.data(), before.size());
    if (oldLength > 0) {
        std::memcpy(joined + before.size(), old, oldLength);
    }
    std::memcpy(joined + before.size() + oldLength, after.data(), after.size());
    joined[length] = '\0';
    TextLines::SetLine(undo, n, ConstCharArray(joined, static_cast<std::int32_t>(length)));
}

// The undo text of the deletions so far, when they belong to the edited buffer; otherwise a new
// one holding one empty line, owned by the edited buffer. NIL when it cannot be made. The kind
// becomes `Delete`.
Buffer::Handle DeletionText() {
    Buffer::Handle undo = Buffer::Find(UndoTextName);
    if (UndoKind != Delete || undo == nullptr || !IsOwner(EditBuffers::EditedBuffer)) {
        undo = Buffer::Create(UndoTextName, Buffer::Text);
        if (undo == nullptr) {
            ResetUndo();
            return nullptr;
        }
        SetOwner(EditBuffers::EditedBuffer);
    }
    if (TextLines::LineCount(undo) == 0) {
        TextLines::AppendLine(undo, "");
    }
    SetUndoKind(Delete);
    return undo;
}

// Adds the edited buffer's text from (line1, col1) to (line2, col2), in text order, to the undo
// text: forwards behind it, its first piece joined to the last line; backwards in front of it,
// its last piece joined to the first line. The other pieces become lines of their own.
void AccumulateDeletion(Buffer::Handle undo, bool forward, std::int32_t line1, std::int32_t col1,
                        std::int32_t line2, std::int32_t col2) {
    Order(line1, col1, line2, col2);
    if (!Before(line1, col1, line2, col2)) {
        return;
    }
    const std::int32_t kept = TextLines::LineCount(undo);
    EditBuffers::CopyRange(undo, line1, col1, line2, col2);
    const std::int32_t added = TextLines::LineCount(undo) - kept;
    if (kept < 1 || added < 1) {
        return;
    }
    if (forward) {
        WriteLine(undo, kept, ReadLine(undo, kept) + ReadLine(undo, kept + 1));
        TextLines::DeleteLines(undo, kept + 1, 1);
        return;
    }
    std::vector<std::string> pieces;
    for (std::int32_t n = kept + 1; n <= kept + added; ++n) {
        pieces.push_back(ReadLine(undo, n));
    }
    TextLines::DeleteLines(undo, kept + 1, added);
    if (!TextLines::InsertLines(undo, 1, added - 1)) {
        return;
    }
    for (std::int32_t i = 0; i + 1 < added; ++i) {
        WriteLine(undo, i + 1, pieces[static_cast<std::size_t>(i)]);
    }
    WriteLine(undo, added, pieces.back() + ReadLine(undo, added));
}

} // namespace

std::uint8_t UndoKind = None;
std::int32_t StartLine = 1;
std::int32_t StartColumn = 1;

bool IsOwner(Buffer::Handle buffer) {
    return buffer != nullptr && buffer == ownerHandle && HasFullName(buffer, ownerName);
}

void SetUndoKind(std::uint8_t kind) {
    if (kind == UndoKind) {
        return;
    }
    Menus::SetMenuEntryText(Menus::EditMenu, 1, FromCString(MenuText(kind)));
    UndoKind = kind;
}

void ResetUndo() {
    SetUndoKind(None);
}

void ClearUndo() {
    StartLine = 1;
    StartColumn = 1;
    SetOwner(nullptr);
    UndoKind = None;
}

void BeginUndo(std::uint8_t kind) {
    EditView::UpdateView();
    Buffer::Handle edited = EditBuffers::EditedBuffer;
    switch (kind) {
    case Typing:
    case Paste:
    case Delete: {
        // Typing that goes on keeps its undo text, its owner and its start.
        const bool goesOn = kind == Typing && UndoKind == Typing && IsOwner(edited);
        Buffer::Handle undo = nullptr;
        if (!goesOn) {
            undo = Buffer::Create(UndoTextName, Buffer::Text);
            if (undo == nullptr) {
                ResetUndo();
                return;
            }
            StartLine = Editor.cursorLine;
            StartColumn = Editor.cursorColumn;
        }
        if (Editor.selectActive) {
            if (goesOn) {
                undo = Buffer::Find(UndoTextName);
            }
            std::int32_t line1 = 0;
            std::int32_t col1 = 0;
            std::int32_t line2 = 0;
            std::int32_t col2 = 0;
            EditBuffers::GetSelection(line1, col1, line2, col2);
            EditBuffers::CopyRange(undo, line1, col1, line2, col2);
            EditView::DeleteTo(Editor.anchorLine, Editor.anchorColumn);
            Editor.selectActive = false;
            StartLine = Editor.cursorLine;
            StartColumn = Editor.cursorColumn;
        }
        if (!goesOn) {
            SetOwner(edited);
        }
        SetUndoKind(kind);
        return;
    }
    case Copy:
    case Cut:
    case Clear:
        // The paste buffer's contents become the undo text; the command makes a new one.
        SetOwner(edited);
        DeleteNamed(UndoTextName);
        RenameNamed(KeypadCommands::PasteBufferName, UndoTextName);
        SetUndoKind(kind);
        return;
    default:
        ResetUndo();
        return;
    }
}

void RecordDeletion(std::uint8_t kind, std::int32_t line1, std::int32_t col1, std::int32_t line2,
                    std::int32_t col2) {
    EditView::UpdateView();
    switch (kind) {
    case ChangeCase:
    case ChangeCaseTo:
    case ChangeCaseBack: {
        Buffer::Handle undo = Buffer::Create(UndoTextName, Buffer::Text);
        if (undo == nullptr) {
            ResetUndo();
            return;
        }
        std::int32_t from = line1;
        std::int32_t fromCol = col1;
        std::int32_t to = line2;
        std::int32_t toCol = col2;
        Order(from, fromCol, to, toCol);
        EditBuffers::CopyRange(undo, from, fromCol, to, toCol);
        SetOwner(EditBuffers::EditedBuffer);
        SetUndoKind(kind);
        StartLine = kind == ChangeCase ? line1 : line2;
        StartColumn = kind == ChangeCase ? col1 : col2;
        return;
    }
    case DeleteBack:
    case DeleteForward:
        if (Buffer::Handle undo = DeletionText()) {
            AccumulateDeletion(undo, kind == DeleteForward, line1, col1, line2, col2);
        }
        return;
    default:
        return;
    }
}

void RecordDeleted(std::uint8_t kind, ConstCharArray text, bool lineBreak, bool whole) {
    if (kind != DeleteBack && kind != DeleteForward) {
        return;
    }
    EditView::UpdateView();
    Buffer::Handle undo = DeletionText();
    if (undo == nullptr) {
        return;
    }
    // Whole: the text and the line end behind it.
    const bool hasText = whole || !lineBreak;
    const bool hasLineEnd = whole || lineBreak;
    const std::string piece =
        hasText ? std::string(text.chars, static_cast<std::size_t>(Strings::Length(text))) : "";
    if (kind == DeleteBack) {
        if (hasLineEnd) {
            TextLines::InsertLines(undo, 1, 1);
            WriteLine(undo, 1, piece);
        } else {
            Surround(undo, 1, piece, {});
        }
        return;
    }
    Surround(undo, TextLines::LineCount(undo), {}, piece);
    if (hasLineEnd) {
        TextLines::AppendLine(undo, "");
    }
}

void DeleteSelection() {
    if (!Editor.selectActive) {
        return;
    }
    if (Editor.anchorLine == Editor.cursorLine && Editor.anchorColumn == Editor.cursorColumn) {
        Editor.selectActive = false;
        ResetUndo();
        return;
    }
    BeginUndo(Delete);
}

void Undo() {
    EditView::UpdateView();
    if (!IsOwner(EditBuffers::EditedBuffer) || UndoKind < Typing || UndoKind > LastUndo) {
        ResetUndo();
        return;
    }
    bool remove = false;
    switch (UndoKind) {
    case Typing:
    case Paste:
        if (Editor.selectActive) {
            ResetUndo();
            return;
        }
        remove = Before(StartLine, StartColumn, Editor.cursorLine, Editor.cursorColumn);
        break;
    case Copy:
    case Clear:
        // The paste buffer and the undo text exchange names; the clipboard follows.
        RenameNamed(KeypadCommands::PasteBufferName, SwapTextName);
        RenameNamed(UndoTextName, KeypadCommands::PasteBufferName);
        RenameNamed(SwapTextName, UndoTextName);
        Clipboard::PasteBufferToClipboard();
        ResetUndo();
        return;
    case Cut:
        // The cut text comes back from the paste buffer, selected; no paste buffer remains.
        ResetUndo();
        Editor.anchorLine = Editor.cursorLine;
        Editor.anchorColumn = Editor.cursorColumn;
        Editor.selectActive = true;
        KeypadCommands::ReportOverflow(
            EditBuffers::InsertBufferText(Buffer::Find(KeypadCommands::PasteBufferName)));
        EditView::UpdateView(); // with the scroll bars
        DeleteNamed(UndoTextName);
        RenameNamed(KeypadCommands::PasteBufferName, UndoTextName);
        return;
    case ChangeCase:
    case ChangeCaseTo:
    case ChangeCaseBack: {
        std::int32_t line = Editor.cursorLine;
        std::int32_t col = Editor.cursorColumn;
        if (UndoKind == ChangeCaseBack) {
            EditBuffers::CharsForward(1, line, col);
        }
        std::int32_t from = StartLine;
        std::int32_t fromCol = StartColumn;
        Order(from, fromCol, line, col);
        remove = TakeRemovedRange(from, fromCol, line, col);
        break;
    }
    case Delete:
    case DeleteBack:
    case DeleteForward:
        StartLine = Editor.cursorLine;
        StartColumn = Editor.cursorColumn;
        break;
    default: // LastUndo: the range holds what the last undo put back.
        if (Editor.selectActive) {
            std::int32_t line1 = 0;
            std::int32_t col1 = 0;
            std::int32_t line2 = 0;
            std::int32_t col2 = 0;
            EditBuffers::GetSelection(line1, col1, line2, col2);
            remove = TakeRemovedRange(line1, col1, line2, col2);
        }
        break;
    }
    Buffer::Handle swap = nullptr;
    if (remove) {
        swap = Buffer::Create(SwapTextName, Buffer::Text);
        if (swap == nullptr) {
            ResetUndo();
            return;
        }
    }
    Editor.selectActive = false;
    if (swap != nullptr) {
        EditBuffers::CopyRange(swap, StartLine, StartColumn, Editor.cursorLine,
                               Editor.cursorColumn);
        EditView::DeleteTo(StartLine, StartColumn);
    }
    EditBuffers::Overflow overflow = EditBuffers::Overflow::None;
    if (Buffer::Handle undo = Buffer::Find(UndoTextName)) {
        overflow = EditBuffers::InsertBufferText(undo);
        Buffer::Delete(undo);
    }
    if (swap != nullptr) {
        RenameNamed(SwapTextName, UndoTextName);
    }
    SetUndoKind(LastUndo);
    Editor.anchorLine = StartLine;
    Editor.anchorColumn = StartColumn;
    Editor.selectActive = StartLine != Editor.cursorLine || StartColumn != Editor.cursorColumn;
    EditView::DrawScreenLines();
    KeypadCommands::ReportOverflow(overflow);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
    Buffer::Init();
    TextLines::Init();
    Menus::Init();
    Clipboard::Init();
    EditBuffers::Init();
    EditView::Init();
    ClearUndo();
}

} // namespace EditUndo
