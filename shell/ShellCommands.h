// The procedures of the Shell's menus.
#pragma once

#include <cstdint>

namespace ShellCommands {

void Init();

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

} // namespace ShellCommands
