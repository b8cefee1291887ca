// The procedures of the Shell's menus.
#pragma once

#include <cstdint>

namespace ShellCommands {

void Init();

// The buffer menu: three fixed items, then the recently edited Text buffers by name; 0 while
// absent.
extern std::int32_t BufferMenu;

// Builds the bindings of the Shell's menus.
void SetUpShellMenus();

// The edit commands of the Edit menu; they do nothing until the editor's commands exist.
void Undo();
void Cut();
void Copy();
void Paste();
void Clear();
void SelectAll();
void Find();
void FindSame();
void FindSelection();
void Replace();
void ReplaceSame();
// The buffer menu's item procedure: shows and edits the buffer the chosen item names.
void SelectBufferItem();

} // namespace ShellCommands
