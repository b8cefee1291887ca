// Inside the host layer only: the menu bar, the menu records and the accelerator table every
// loop tries first.
#pragma once

#include <cstdint>

#include "host/Win32.h"

namespace Host {

struct MenuRecord {
    std::int32_t id;    // the framework's menu number; an item is its command id's low byte
    HMENU popup;        // owned by the record unless it is attached inside another menu
    char* title;        // NUL-terminated copy from the process heap
    std::int32_t count; // items, separators included; Windows position of item n is n - 1
};

extern HMENU MenuBar;
extern HACCEL AccelTable; // none at start
} // namespace Host
