// Kestrin's log: the Notebook, where Kestrin writes a line for each thing the user does.
#pragma once

#include "runtime/OpenArray.h"

namespace KestrinLog {

// Opens the Notebook under the Shell window, puts the "Notebook" menu on the bar, buffers the
// output and writes the start line. Call once Kestrin's menus are built and before Kestrin's
// own windows open: opening hides the Shell window and edits the Notebook's buffer.
void Open();
// One line into the Notebook, drawn at once.
void Line(ConstCharArray text);

} // namespace KestrinLog
