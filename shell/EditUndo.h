// The editor's one level of undo, which can itself be undone. A command announces the kind of
// change it is about to make; the text the change removes or replaces is kept in the Text
// buffer "/Shell/Edit.Undo1" and the place where the change began is remembered. The pending
// kind is the text of the Edit menu's first item.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"

namespace EditUndo {

void Init();

// Undo kinds. The three change-case kinds and the two directions of deletion have one menu
// text each; deletions are kept as `Delete`.
enum Kind : std::uint8_t {
    None = 0,
    Typing = 1,
    Paste = 2,
    Copy = 3,
    Cut = 4,
    Clear = 5,        // of the paste buffer
    ChangeCase = 6,   // forwards, or a range with the cursor after its anchor
    ChangeCaseTo = 7, // a range with the cursor before its anchor, or the search string
    ChangeCaseBack = 8,
    Delete = 9,
    DeleteBack = 10, // recorded as `Delete`
    DeleteForward = 11,
    LastUndo = 12, // the next undo redoes
};

constexpr char UndoTextName[] = "/Shell/Edit.Undo1";
constexpr char SwapTextName[] = "/Shell/Edit.Undo2";

// The pending kind.
extern std::uint8_t UndoKind;
// Where the undoable change began.
extern std::int32_t StartLine;
extern std::int32_t StartColumn;

// TRUE when the undo belongs to this buffer. The owner is kept by handle and full name, so a
// buffer renamed since, or made after the owner was deleted, does not own it.
bool IsOwner(Buffer::Handle buffer);

// Stores the kind and gives the Edit menu's first item its text; the current kind again does
// nothing.
void SetUndoKind(std::uint8_t kind);
// Kind `None`. Every plain move calls it.
void ResetUndo();
// Start line 1, column 1, no owner, kind `None` without touching the menu.
void ClearUndo();
// Before a change of the kind: keeps what the change will replace (an active select range,
// which is deleted, or for `Copy`, `Cut` and `Clear` the paste buffer).
void BeginUndo(std::uint8_t kind);
// Before the text from (line1, col1) to (line2, col2) is changed (the change-case kinds) or
// deleted (`DeleteBack`, `DeleteForward`): keeps that text.
void RecordDeletion(std::uint8_t kind, std::int32_t line1, std::int32_t col1, std::int32_t line2,
                    std::int32_t col2);
// After one piece of text was deleted (`DeleteBack`, `DeleteForward`): adds it to the kept
// text in front (back) or behind (forward) as text, as a line end (`lineBreak`, the text
// empty), or as the text with the line end behind it (`whole`). Consecutive deletions of kind
// `Delete` in the same buffer build one text.
void RecordDeleted(std::uint8_t kind, ConstCharArray text, bool lineBreak, bool whole);
// Deletes an active, non-empty select range with undo; an empty one only ends.
void DeleteSelection();
// Undoes the pending change, or the last undo.
void Undo();

} // namespace EditUndo
