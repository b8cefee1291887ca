// The procedures of the Shell's menus.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"

namespace ShellCommands {

void Init();

// The buffer menu: three fixed items, then the recently edited Text buffers by name; 0 while
// absent.
extern std::int32_t BufferMenu;
// The buffer the window-closing walk leaves alone; NIL: none.
extern Buffer::Handle ExcludedBuffer;

// Builds the bindings of the Shell's menus.
void SetUpShellMenus();

// The last value given to SetUserProcessRunning.
extern bool UserProcessRunning;
// Told when a user process starts and ends. The stop item it enables comes with the Shell's
// menus; until then the flag is kept.
void SetUserProcessRunning(bool running);

// The module the Execute item names (empty: none), and whether the item shows it.
extern char ExecuteName[80];
extern bool ExecuteItemOn;
// The path's file name becomes `ExecuteName` when it has no extension, else the name is
// cleared; then SetExecuteItem (name not empty). TRUE when a name is set.
bool SetExecuteName(ConstCharArray path);
// `ExecuteItemOn` := on and a name is set. The item itself comes with the Shell's menus.
void SetExecuteItem(bool on);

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
// The window of the edited buffer gets back its size, or is maximised.
void RestoreEditWindow();
void MaximizeEditWindow();
// Closes the windows of the current buffer directory's Text buffers that hold text.
void CloseBufferWindows();
// The walk of CloseBufferWindows, leaving `ExcludedBuffer` alone; the editor message cleared.
void CloseWindowsWalk();
// The buffer menu's item procedure: shows and edits the buffer the chosen item names.
void SelectBufferItem();

} // namespace ShellCommands
