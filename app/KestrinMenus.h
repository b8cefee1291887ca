// Kestrin's menus: About, File with Quit, Edit, Terminal for the Shell window's terminal,
// Windows, which brings the plot back, and Trace, which asks for the dialog's trace settings.
#pragma once

namespace KestrinMenus {

// Builds the menus into the bar; call once the event loop's start chain has run. Windows > Plot
// calls showPlot.
void Install(void (*showPlot)());

} // namespace KestrinMenus
