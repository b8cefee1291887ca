// Kestrin's macros: the control dialog with a button per macro, the Record button, the wait and
// the Relative box; the "Macros" menu; and the player, the wait and the blinkers, which run from
// Kestrin's idle time.
#pragma once

namespace KestrinMacros {

// Opens the control dialog (hidden), hands it to the macro module and puts the "Macros" menu on
// the bar, which empties every macro. Call once Kestrin's other menus are on the bar. FALSE when
// the dialog could not be opened or the macros not set up (their alert has been shown).
bool Open();
// Closes the control dialog (nothing when it is not open).
void Close();
// Shows the control dialog in front; its close box hides it again.
void ShowButtons();

// One idle step: the next step of a playing macro (not while a wait runs), the blinking of the
// Record button and the menu bar, and the Relative box put back after its step.
void Idle();

} // namespace KestrinMacros
