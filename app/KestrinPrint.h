// Kestrin's printing of the Notebook; the File menu's print items are the Shell's.
#pragma once

namespace KestrinPrint {

// The Notebook menu's Print... prints the Notebook; call once that menu is installed.
void HookNotebookMenu();

} // namespace KestrinPrint
