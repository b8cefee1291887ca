// Kestrin's main dialog: one item of every kind, beside the main window.
#pragma once

namespace KestrinDialog {

// Defines and opens the dialog behind the main window; FALSE when it could not be opened.
bool Open();
// Closes it (nothing when it is not open).
void Close();

} // namespace KestrinDialog
