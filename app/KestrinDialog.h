// Kestrin's main dialog: one item of every kind, beside the main window.
#pragma once

#include "dialogs/DialDef.h"

namespace KestrinDialog {

// Defines and opens the dialog behind the main window; FALSE when it could not be opened.
bool Open();
// Closes it (nothing when it is not open).
void Close();
// The dialog's record, for storing and loading its layout.
DialDef::DialogRecord& Record();
// Shows it in front again, restored when it was minimised; its close box only hides it.
void Show();

// Ask for the trace's name (its field takes no typing), and for its gain and offset, each kept
// within the range its item allows; an answer is shown in the dialog and logged, Cancel changes
// nothing.
void AskName();
void AskGainOffset();
// Puts every value the items edit back to the one Kestrin starts with, redrawn.
void ResetValues();

} // namespace KestrinDialog
