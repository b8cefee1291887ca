// Dialog records and their definition.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/TerminalInput.h"

namespace DialDef {

void Init();

using KeyCode = TerminalInput::KeyCode;
using ModifierSet = TerminalInput::ModifierSet;
using SlotProc = void (*)();
using EventSlotProc = void (*)(KeyCode& code, char& ch, ModifierSet& modifiers);

// A dialog, owned by the application. Fields in the record's order; the items, layout and
// the other slots come with the dialog engine.
struct DialogRecord {
    char tag[8];     // "DIAL" and four NULs while open; all NUL otherwise
    bool open;       // from a successful open to the close
    bool frameShown; // shown and not iconised
    bool iconised;
    bool shown;
    bool closed;    // TRUE unless open; ends the modal dialog loop
    bool modal;     // other dialogs may not be brought in front of it
    bool front;     // its window is the front window
    bool activated; // the Activate slot ran and Deactivate has not since
    Host::WindowRecord* window;
    ANSITerm::TermRec* terminal;
    DialogRecord* previous; // links of the open-dialog list
    DialogRecord* next;
    SlotProc Activate;
    SlotProc Deactivate;
    EventSlotProc BeforeEvent;
    EventSlotProc UnhandledEvent;
    EventSlotProc AfterEvent;
    char name[80];
    bool redrawPending;
};

// Zero, then closed, the default (empty) slots and an empty name.
void InitDialogRecord(DialogRecord& dialog);
// Stores the dialog window's bounds into the record.
void StoreDialogBounds(DialogRecord* dialog);

} // namespace DialDef
