// Inside the host layer only: the menu bar and the accelerator table every loop tries first.
#pragma once

#include "host/Win32.h"

namespace Host {

extern HMENU MenuBar;
extern HACCEL AccelTable; // none at start
} // namespace Host
