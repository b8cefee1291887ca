// Dialog support: the open dialogs and the dialog that owns a window.
#pragma once

#include "dialogs/DialDef.h"

namespace DialSupport {

void Init();

using DialogProc = void (*)(DialDef::DialogRecord* dialog);

// Calls the procedure for every open dialog; it may close the dialog it is given.
void ForEachDialog(DialogProc proc);
// The open dialog whose window it is (the window's owner value, tagged "DIAL"), else NIL.
DialDef::DialogRecord* DialogOfWindow(Host::WindowRecord* window);

} // namespace DialSupport
