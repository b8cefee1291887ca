// The dialog engine: its hooks, the empty dialog record and the answer to one event.
#pragma once

#include <cstdint>

#include "dialogs/DialDef.h"

namespace Dial {

void Init();

using DialDef::DialogRecord;
using DialDef::KeyCode;
using DialDef::ModifierSet;

// The record that stands for no dialog; the head of the open-dialog list (its `next`).
extern DialogRecord EmptyDialog;

using EventFilterProc = void (*)(ANSITerm::TermRec* window, DialogRecord* dialog, KeyCode& code,
                                 char& ch, ModifierSet& modifiers, bool wait);
using IdleProcedure = void (*)(std::int16_t item);
using RedrawProc = bool (*)();

// Sees every event and null step of the event loop; does nothing by default.
extern EventFilterProc EventFilter;
// Called while a number is dragged; does nothing by default.
extern IdleProcedure IdleProc;
// Macro recording is on.
extern bool Recording;

// Start-chain reset: the empty record initialised (which empties the open-dialog list),
// recording off.
void Reset();
// Calls the event filter with all six arguments.
void CallEventFilter(ANSITerm::TermRec* window, DialogRecord* dialog, KeyCode& code, char& ch,
                     ModifierSet& modifiers, bool wait);
// TRUE when the engine handled the event.
bool DialogEvent(DialogRecord*& dialog, KeyCode code, char ch, ModifierSet modifiers,
                 RedrawProc redrawOther);
void DrawDialog(DialogRecord* dialog);
void RequestClose(DialogRecord* dialog);
void RestoreIconised(DialogRecord* dialog);
// Brings an open dialog's window to the front; FALSE for NIL or a dialog that is not open.
bool SelectDialog(DialogRecord* dialog);
// Unlinks the dialog from the open-dialog list and initialises its record again.
void CloseDialog(DialogRecord* dialog);
void ClearRedrawPending(DialogRecord* dialog);

} // namespace Dial
