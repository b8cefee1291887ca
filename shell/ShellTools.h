// The Shell's tool commands on the buffer tree and the module manager, and the listings its
// menus show. Each command takes its arguments as open-array strings and reports a failure as
// one line in the List and on the message line, with its command word in front.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"
#include "shell/Modules.h"

namespace ShellTools {

void Init();

// cd: the host's current directory becomes the path. "directory not found: " + path, or
// "cd failed: " + the file error text.
void ChangeDiskDir(ConstCharArray path);
// ldir: the Directory buffer's entries. "ldir - No such directory.", "ldir - Buffer is not a
// directory."
void LdirCmd(ConstCharArray path);
// cdir: a Directory buffer opened or made there. "cdir - Unable to create directory."
void CdirCmd(ConstCharArray path);
// sdir: the Directory buffer at the path becomes the current buffer directory.
// "sdir - No such directory.", "sdir - Buffer is not a directory."
void SdirCmd(ConstCharArray path);
// del: the buffer deleted as the editor does. "del - Buffer does not exist.", and for the
// current library or "/SystemLibrary" "del - Cannot delete a library in use."
void DelCmd(ConstCharArray path);
// rename: "rename - OldName buffer does not exist.", "rename - Buffer could not be renamed.";
// the current library and the symbol and object directories follow a renamed buffer.
void RenameCmd(ConstCharArray path, ConstCharArray newName);
// store: a Block buffer to a binary file ("BINA"), a Text buffer to a text file ("TEXT"), of
// the path's name. "store - Input buffer not found.", "store - Cannot store this type of
// buffer.", "store - Failure: " + the file error text.
void StoreCmd(ConstCharArray path);
// tload: a new Text buffer of the path read from the file of that name; deleted on failure.
// "tload - Buffer already exists.", "tload - Unable to create output buffer.",
// "tload - Failure: " + the file error text.
void TloadCmd(ConstCharArray path);
// bload: the Block buffer of the path (an existing buffer emptied) read from the file of that
// name; deleted on failure. The List, the command buffer and the edited buffer are refused:
// "bload - Unable to create output buffer."; "bload - Failure: " + the file error text.
void BloadCmd(ConstCharArray path);
// comp: "comp - Source module does not exist: " + path, else (always, without a compiler)
// "comp - Compiler not available !".
void CompCmd(ConstCharArray path);
// execute: the body of the module of "/SystemLibrary" run as a user process.
// "execute - Could not find module: ", "execute - Module is not ready to run: ", and for a
// body that faults or calls HALT, "execute - Fault in module: " or "execute - HALT in module: ",
// each + name.
void ExecuteCmd(ConstCharArray name);
// ssymbol and sobject: the symbol or object directory. "... - No such directory.",
// "... - Buffer is not a directory."
void SsymbolCmd(ConstCharArray path);
void SobjectCmd(ConstCharArray path);
// slib: the Library buffer there (made when absent) becomes the current library.
// "slib - Unable to create library buffer.", "slib - Specified buffer is not a library buffer."
void SlibCmd(ConstCharArray path);
// libinfo: the module's imports, then its importers. "libinfo - Module not found: " + name
void LibinfoCmd(ConstCharArray name);
// libload: the object buffer loaded into the current library and, when that succeeded,
// deleted. "libload - Object module not found.", "libload - Module load failed."
void LibloadCmd(ConstCharArray path);
// libuload: "libuload - Module not found in library."
void LibuloadCmd(ConstCharArray name);

// An empty line, "kbytes:  allocated    free", then "  Buffer " with the kilobytes of all the
// zones' system blocks and of the host's free memory (less 256000 bytes), 8 columns each.
void MemoryReport();
// An empty line, "Current Buffer listing:", then the current buffer directory's entries.
void ListCurrentBuffers();
// One line per entry in name order, or "        directory is empty.".
void ListDirectory(Buffer::Handle directory);
// The zone's kilobytes ("kb  ") or 10 blanks, the kind (with the free kilobytes of a Heap and
// the line count of a Text buffer) in 23 columns, the full path, and for a Text buffer with a
// file path that path from column 57.
void ListEntry(Buffer::Handle buffer);
// An empty line, "Module list:", its two heading lines and one line per module of the current
// library in name order.
void ModuleListCmd();
// The state word, from Loaded on the link area in 8 hexadecimal columns and the code and data
// sizes in 7 (blanks for an External module), two blanks and the name.
void ModuleLine(Modules::ModuleDescriptor* module);
// An empty line, "State and Conflicts of Modules:", each Loaded module of the current library
// with its imports that are not linked, at most 100 lines of them; "   no conflicts." or
// "   too many conflicts!" at the end.
void ModuleConflictsCmd();
// Ends the program.
[[noreturn]] void Quit();

} // namespace ShellTools
