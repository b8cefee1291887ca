// Temporary stand-in for the keypad buffer commands while they are built on their own branch.
#include "shell/KeypadCommands.h"

namespace KeypadCommands {

void CutRange() {}
void AppendRange() {}
void CutAppend() {}
void CutCommand() {}
void CopyCommand() {}
void Paste(std::int32_t) {}
void PasteCommand(std::int32_t) {}
void PasteN(std::int32_t) {}
void InsertBufferN(Buffer::Handle, std::int32_t) {}
void ClearPasteBuffer() {}
void Replace(std::int32_t) {}
void Substitute(std::int32_t) {}
void Find(std::int32_t) {}
void FindNext(std::int32_t) {}
void FindSelection(std::int32_t) {}
void DeleteBufferCommand() {}
void EditBufferCommand() {}
void EditNamedBuffer(ConstCharArray) {}
void EditLastBuffer() {}
void ReadBufferCommand(std::int32_t) {}
void WriteBufferCommand(std::int32_t) {}
void RewriteScreen() {}
void ShowKeyHelp() {}

} // namespace KeypadCommands
