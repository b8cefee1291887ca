// Kestrin's printing: File > Page Setup..., Print Options... and Print... on the edited buffer
// or its selection, and the Notebook menu's Print... on the Notebook.
#pragma once

namespace KestrinPrint {

// Adds the three items to the end of the File menu.
void AddFileItems();
// The Notebook menu's Print... prints the Notebook; call once that menu is installed.
void HookNotebookMenu();

} // namespace KestrinPrint
