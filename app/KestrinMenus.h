// Kestrin's menus: About, File with Quit, Edit, and Terminal for the Shell window's terminal.
#pragma once

namespace KestrinMenus {

// Builds the menus into the bar; call once the event loop's start chain has run.
void Install();

} // namespace KestrinMenus
