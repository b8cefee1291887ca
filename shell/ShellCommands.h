// The procedures of the Shell's menus and their bindings: the edit commands (which also feed the
// editor macro being learned), the program, editor-macro, tools and buffer menus, and the file
// and buffer commands of the File menu.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"

namespace ShellCommands {

void Init();

// The Shell's menus besides `Menus::FileMenu` and `Menus::EditMenu`; each a menu number or 0.
// An application that wants the six menus defines them (texts, separators, keys) into these
// variables and the two of Menus, then calls SetUpShellMenus, which binds their items by number.
extern std::int32_t ProgramMenu;
extern std::int32_t MacroMenu;
extern std::int32_t ToolsMenu;
// The buffer menu: three fixed items, then the recently edited Text buffers by name.
extern std::int32_t BufferMenu;
// The buffer the window-closing walk leaves alone; NIL: none.
extern Buffer::Handle ExcludedBuffer;

// Binds the items of the six menus by number. A variable that holds no menu takes the menu
// resource of its number (there are none: it stays 0). Items the tables do not name, and every
// other menu, keep their procedures. Then the File menu's Quit item, the process and Execute
// items, the editor-macro items, the undo reset and the menus redrawn.
void SetUpShellMenus();
// Ticks Tools > Show Cursor Position while the editor's status line shows the cursor's position
// (the Notebook's Line Numbers item shows the same).
void MarkPositionItem();

// The last value given to SetUserProcessRunning.
extern bool UserProcessRunning;
void SetUserProcessRunning(bool running);

// The module the Execute item names (empty: none), and whether the item shows it.
extern char ExecuteName[80];
extern bool ExecuteItemOn;
// The path's file name becomes `ExecuteName` when it has no extension, else the name is
// cleared; then SetExecuteItem (name not empty). TRUE when a name is set.
bool SetExecuteName(ConstCharArray path);
// `ExecuteItemOn` := on and a name is set; the program menu's item 15 enabled by on, reading
// "Execute "name"" or "Execute Same".
void SetExecuteItem(bool on);
// The program menu's Execute.
void ExecuteCommand();

// --- The edit commands ------------------------------------------------------------------------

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
// With `all`, every occurrence from the cursor on in the search direction, then, when the user
// agrees, from the top (the end) up to the cursor, with the count on the status line; else one.
void ReplaceFound(bool all);
// The window of the edited buffer gets back its size, or is maximised.
void RestoreEditWindow();
void MaximizeEditWindow();

// The keys a learned editor macro holds for the find commands, in the keypad layout of the
// settings: FNDNXT (Find Same), GOLD and FIND (Find...), GOLD and FNDSEL (Find Selection...).
std::uint8_t FindNextKey();
std::uint8_t FindKey();
std::uint8_t FindSelectionKey();

// --- Editor macros ----------------------------------------------------------------------------

// Item 16's mark follows ShowUpdates; items 5 to 13 name the stored macros, enabled when their
// count is 4 or more.
void UpdateMacroItems();
// Runs the editor macro to its end before returning.
void RunEditorMacro();
// The stored macro of the chosen item (`Menus::LastItem` - 4) into the editor macro, then run.
void RunStoredMacro();
void RunStoredMacroNumber(std::int32_t k);
// Asks for a number and stores (or clears) the stored macro; the key-macro file is written.
void StoreEditorMacro();

// --- Buffers and windows ----------------------------------------------------------------------

// Closes the windows of the current buffer directory's Text buffers that hold text.
void CloseBufferWindows();
// The walk of CloseBufferWindows, leaving `ExcludedBuffer` alone; the editor message cleared.
void CloseWindowsWalk();
// The buffer menu's item procedure: shows and edits the buffer the chosen item names.
void SelectBufferItem();
void ShowBufferByName(ConstCharArray name);
void ShowBufferByNameEx(ConstCharArray name, bool select);
// TRUE for a Shell buffer name ("Command", "List" and their full paths), with its buffer; any
// other name is looked up (NIL when absent) and gives FALSE.
bool FindShellBuffer(ConstCharArray name, Buffer::Handle& buffer);

// --- File and buffer commands -----------------------------------------------------------------

// Buffer names: 1 to 31 characters, not starting with ".", without "/", ":" and "\". Refused
// names are asked for again (or, not interactive, refused with an alert); FALSE when given up.
bool CheckBufferName(CharArray name, bool interactive);
// TRUE when the buffer was stored into its path followed by its name (text that came from an
// encrypted file: into that file, encrypted, through `EncryptedStore`).
bool SaveBuffer(ConstCharArray name);

// The result of StoreBufferText when the user kept the file as it is (nothing was written).
constexpr std::int32_t StoreDeclined = 1;
// Stores the buffer's text encrypted into the file (asking for the key): 0, StoreDeclined, or
// the file layer's result code. NIL while no module offers it.
using EncryptedStoreProc = std::int32_t (*)(Buffer::Handle buffer, ConstCharArray file);
extern EncryptedStoreProc EncryptedStore;
// Every encrypted store of a buffer's text goes through here: written through `cipher` into the
// file; once stored, that file is where the text came from, so that its next store goes
// through `EncryptedStore` to it and a plain one asks first. 0 or the file layer's code.
std::int32_t StoreEncryptedText(Buffer::Handle buffer, ConstCharArray file, void* cipher);
// Every store of a buffer's text into a file goes through here. A file that is there but was
// never read is refused with an alert; text that came from an encrypted file goes through
// `EncryptedStore` to that file (file := it) unless `plainChosen`, and a plain store of it asks
// first; replacing a file that changed on disk since it was read, or whose bytes the reading
// could not all keep, asks first. 0 when stored, StoreDeclined, or the file layer's code.
std::int32_t StoreBufferText(Buffer::Handle buffer, CharArray file, bool plainChosen);
// After a read: the bytes of the file that the buffer could not keep are told in the Notebook
// and on the message line.
void ReportUnkeptBytes(Buffer::Handle buffer, ConstCharArray file);
// 0 DE? and MO?, 1 DE?, 2 MO?, 3 those existing as files in the current directory, 4 modified
// ones each asked, 5 modified ones after one question.
void SaveModules(std::int32_t mode);
// The file dialog on directory followed by name; the choice split into both; the command
// buffer's path line rewritten. FALSE when cancelled.
bool FileDialogPath(ConstCharArray kind, CharArray name, CharArray directory,
                    ConstCharArray pattern, std::int32_t flags, ConstCharArray prompt);
// Loads directory + (source, or the buffer name when empty) into a new Text buffer. The
// buffer's name may be asked anew (one too long is cut): bufferName := the name it took.
bool LoadFileAsBuffer(CharArray bufferName, ConstCharArray source, ConstCharArray directory);
// A Text buffer of that name with one empty line, shown and edited.
void CreateBuffer(CharArray name);
void OpenFile(bool rename);

void CreateFileCommand();
void OpenFileCommand();
void OpenRenameCommand();
void LoadAllCommand();
void CloseWindowCommand();
void SaveCommand();
void SaveAsCommand();
void RevertCommand();
void SetDirectoryCommand();
void RenameCommand();
void SaveDefAndModModules();
void SaveDefModules();
void SaveModModules();
void SaveExistingModules();
void SaveModifiedAsking();
void SaveModifiedModules();

} // namespace ShellCommands
