// Temporary stand-in for the editor undo while it is built on its own branch: keeps the kind
// and moves the paste buffer aside as the undo does. Deleted when the undo is merged.
#include "shell/EditUndo.h"

#include "runtime/Buffer.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "shell/KeypadCommands.h"

namespace EditUndo {

std::uint8_t UndoKind = None;
std::int32_t StartLine = 1;
std::int32_t StartColumn = 1;

void Init() {}

bool IsOwner(Buffer::Handle) {
    return true;
}

void SetUndoKind(std::uint8_t kind) {
    UndoKind = kind;
}

void ResetUndo() {
    UndoKind = None;
}

void ClearUndo() {
    UndoKind = None;
}

void BeginUndo(std::uint8_t kind) {
    using EditBuffers::Editor;
    if (kind == Copy || kind == Cut || kind == Clear) {
        Buffer::Handle old = Buffer::Find(UndoTextName);
        Buffer::Delete(old);
        Buffer::Handle paste = Buffer::Find(KeypadCommands::PasteBufferName);
        if (paste != nullptr) {
            Buffer::Rename(paste, UndoTextName);
        }
    } else if ((kind == Typing || kind == Paste || kind == Delete) && Editor.selectActive) {
        Editor.selectActive = false;
        EditView::DeleteTo(Editor.anchorLine, Editor.anchorColumn);
    }
    UndoKind = kind;
}

void RecordDeletion(std::uint8_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void RecordDeleted(std::uint8_t, ConstCharArray, bool, bool) {}
void DeleteSelection() {}
void Undo() {}

} // namespace EditUndo
