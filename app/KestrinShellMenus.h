// Kestrin's Shell menus: the texts, separators and keys of the File, Edit, Program, Editor
// Macros, Tools and Buffers menus whose items the Shell's commands are bound to by number, and
// the file named on Kestrin's command line opened at start.
#pragma once

#include <cstdint>

namespace KestrinShellMenus {

// The File menu's items 1 to 22, a separator and "Save Settings" (returned: its item number),
// and the Edit menu with the Shell's items up to 19; both into the bar.
std::int32_t DefineFileAndEdit();
// Program, Editor Macros, Tools and Buffers into the bar, then the Shell's bindings.
void DefineOthersAndBind();
// Opens the file named on the command line as File > Open does; nothing without one. A file
// that cannot be opened (one that does not exist among them) is named in the Notebook.
void OpenCommandLineFile();

} // namespace KestrinShellMenus
