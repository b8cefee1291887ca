// Temporary stand-in for the editor undo while it is built on its own branch.
#include "shell/EditUndo.h"

namespace EditUndo {

std::uint8_t UndoKind = 0;
std::int32_t StartLine = 1;
std::int32_t StartColumn = 1;

void Init() {}
bool IsOwner(Buffer::Handle) {
    return true;
}
void SetUndoKind(std::uint8_t) {}
void ResetUndo() {}
void ClearUndo() {}
void BeginUndo(std::uint8_t) {}
void RecordDeletion(std::uint8_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void RecordDeleted(std::uint8_t, ConstCharArray, bool, bool) {}
void DeleteSelection() {}
void Undo() {}

} // namespace EditUndo
