// Kestrin's menus: About, File with Save Settings and Quit, Edit, Terminal for the Shell window's
// terminal, Windows, which shows the plot, the macro buttons and the Shell window, and Trace,
// which asks for the dialog's trace settings or resets its values.
#pragma once

namespace KestrinMenus {

// Builds the menus into the bar; call once the event loop's start chain has run. Windows > Plot
// calls showPlot.
void Install(void (*showPlot)());
// Called on every event step: Edit > Undo (Ctrl+Z) is enabled while the edited buffer has a
// change to undo, grey ("Can't Undo") otherwise.
void Idle();

} // namespace KestrinMenus
