// Temporary stand-in for the editor undo while it is built elsewhere: keeps the kind and
// nothing else. To be deleted when the undo module is merged.
#include "shell/EditUndo.h"

namespace EditUndo {

std::uint8_t UndoKind = None;
std::int32_t StartLine = 1;
std::int32_t StartColumn = 1;

void Init() {}

bool IsOwner(Buffer::Handle) {
    return false;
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
    UndoKind = kind;
}

void RecordDeletion(std::uint8_t kind, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
    UndoKind = kind;
}

void RecordDeleted(std::uint8_t kind, ConstCharArray, bool, bool) {
    UndoKind = kind;
}

void DeleteSelection() {}

void Undo() {}

} // namespace EditUndo
