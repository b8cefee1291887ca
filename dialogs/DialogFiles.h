// Dialog layout files.
#pragma once

#include "dialogs/DialDef.h"
#include "runtime/OpenArray.h"

namespace DialogFiles {

void Init();

// Loads the dialog's stored layout; FALSE (with message "") while layouts cannot be read.
bool LoadDialogFile(DialDef::DialogRecord& dialog, CharArray message, bool ask);

} // namespace DialogFiles
