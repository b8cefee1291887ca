// Kestrin's macros: the control dialog with a button per macro, the Record button, the wait and
// the Relative box; the macro editor; the "Macros" menu; and the player, the macro text's
// execution, the wait and the blinkers, which run from Kestrin's idle time.
#pragma once

namespace KestrinMacros {

// Opens the control dialog and the macro editor (both hidden), hands the dialog to the macro
// module and puts the "Macros" menu on the bar, which empties every macro, with the macro
// editor's Load Macros Text... as its last entry; then loads the macro
// file last chosen ("Macros.mac") when it exists. Call once Kestrin's other menus and dialogs
// are there, and Kestrin's buffer is edited. FALSE when the dialog could not be opened or the
// macros not set up (their alert has been shown).
bool Open();
// Closes the control dialog (nothing when it is not open).
void Close();
// Shows the control dialog in front; its close box hides it again.
void ShowButtons();

// One idle step: the next step of a playing macro (not while a wait runs), the next line of
// macro text being executed (while no macro plays or waits), the blinking of the Record button
// and the menu bar, and the Relative box put back after its step.
void Idle();

} // namespace KestrinMacros
