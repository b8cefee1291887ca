// The dialog configuration editor.
#pragma once

#include <cstdint>

#include "dialogs/Dial.h"

namespace DialConfig {

void Init();

// Start-chain reset; closes the editor's dialog.
void Reset();
void Close();
// Opens the editor on item k of the dialog (a control-click in layout editing); redrawOther
// redraws another window when an update for it arrives meanwhile. The editor is not built yet:
// nothing happens.
void ConfigureItem(Dial::DialogRecord* dialog, std::int16_t k, Dial::RedrawProc redrawOther);

} // namespace DialConfig
