// The dialog engine: opening, showing and closing dialogs, its hooks, the empty dialog record
// and the answer to one event.
#pragma once

#include <cstdint>

#include "dialogs/DialDef.h"
#include "host/HostTypes.h"

namespace Dial {

void Init();

using DialDef::DialogRecord;
using DialDef::KeyCode;
using DialDef::ModifierSet;

// The record that stands for no dialog; the head of the open-dialog list (its `next`).
extern DialogRecord EmptyDialog;

// What the engine works on: the current dialog (never NIL; the empty record when none), the
// item being acted on, the key of the event being handled and the event state.
struct EngineState {
    DialogRecord* dialog;
    std::int16_t item;
    KeyCode keyCode;
    char keyChar;
    ModifierSet keyModifiers;
    std::uint8_t eventState;
};
extern EngineState Engine;
// The list item whose pop-up menu is open; 0 none.
extern std::int16_t OpenListItem;

using EventFilterProc = void (*)(ANSITerm::TermRec* window, DialogRecord* dialog, KeyCode& code,
                                 char& ch, ModifierSet& modifiers, bool wait);
using IdleProcedure = void (*)(std::int16_t item);
using ItemHitProc = void (*)(DialogRecord* dialog, std::int16_t item);
using RedrawProc = bool (*)();
using DefineProc = void (*)();

// Sees every event and null step of the event loop; does nothing by default.
extern EventFilterProc EventFilter;
// Called while a number is dragged; every item's Tracking slot at set-up. Does nothing by
// default.
extern IdleProcedure IdleProc;
// After an item's value changed; 0 after an accepted close request. Does nothing by default.
extern ItemHitProc ItemHit;
// Macro recording is on.
extern bool Recording;

// Start-chain reset: the empty record initialised (which empties the open-dialog list), the
// engine's state cleared, recording off. The hooks are left as they are.
void Reset();
// Calls the event filter with all six arguments, inside the dialog when it can be entered.
void CallEventFilter(ANSITerm::TermRec* window, DialogRecord* dialog, KeyCode& code, char& ch,
                     ModifierSet& modifiers, bool wait);
// TRUE when the engine handled the event.
bool DialogEvent(DialogRecord*& dialog, KeyCode code, char ch, ModifierSet modifiers,
                 RedrawProc redrawOther);

// --- Opening and closing ----------------------------------------------------------------------

// Opens a dialog set up by NewDialog: define (and, failing a saved layout, define again),
// setUp, then the window of that kind at the bounds scaled by the screen factor, its terminal,
// the items set up by kind; the dialog goes to the head of the open-dialog list. A dialog that
// is open already is left exactly as it is (define and setUp are not called): TRUE. FALSE for
// a record without items (never set up, or closed since) and when the window, its focusing or
// its terminal cannot be made; nothing made for the attempt is kept.
bool OpenDialog(DialogRecord& dialog, std::int32_t kind, DefineProc define, DefineProc setUp,
                bool loadLayout, bool closeBox, bool inFront, bool visible, bool modal);
// Stores the eleven slots (a NIL slot gets its default) and the ID character; a character that
// another open dialog has already is reported through the sequential output.
void SetDialogProcs(DialogRecord& dialog, DialDef::ItemQueryProc itemFilter,
                    DialDef::ItemProc resize, DialDef::SlotProc activate,
                    DialDef::SlotProc deactivate, DialDef::EventSlotProc beforeEvent,
                    DialDef::EventSlotProc unhandledEvent, DialDef::EventSlotProc afterEvent,
                    DialDef::SlotProc drawBackground, DialDef::ItemQueryProc canClose,
                    DialDef::ItemQueryProc query, DialDef::ItemQueryProc itemAction, char idChar);
// Hides it, runs Deactivate when activated, unlinks it, releases its items, menus, ports,
// terminal, window and item buffer and initialises the record. Not open: nothing happens.
void CloseDialog(DialogRecord* dialog);
// Ask CanClose (0); on TRUE: Deactivate, not front or activated, ItemHit (0). The answer is
// CanClose's; the window stays open.
bool CloseRequest(DialogRecord* dialog);
void RequestClose(DialogRecord* dialog);
// TRUE when an open dialog's Query slot answers FALSE to arg (the walk stops there).
bool AnyDialogRefuses(std::int16_t arg);

// --- Showing ----------------------------------------------------------------------------------

// SelectDialogEx (dialog, TRUE); FALSE for NIL.
bool SelectDialog(DialogRecord* dialog);
// Restores (when asked) and brings an open dialog to the front, or directly behind a shown
// modal dialog in front. TRUE, also for a dialog that is not open (left untouched); FALSE for
// NIL.
bool SelectDialogEx(DialogRecord* dialog, bool restore);
// The dialog of the front window, NIL when none; TRUE when it is an open dialog.
bool FrontDialog(DialogRecord*& dialog);
bool ModalInFront();
// When both are open, a's window goes behind b's.
void SendBehind(DialogRecord* a, DialogRecord* b);
void HideDialog(DialogRecord* dialog);
void ShowDialog(DialogRecord* dialog);
void IconiseDialog(DialogRecord* dialog);
// An open, iconised dialog gets its bounds back.
void RestoreIconised(DialogRecord* dialog);
// The window at the stored bounds (minimised when iconised); used after a layout was loaded.
void PlaceDialog(DialogRecord* dialog);
// The window title: item 0's text, or the name while iconised; left alone when they are equal.
void SetDialogTitle(DialogRecord* dialog);
// Height and width in layout units, scaled by the screen factor, from the same top-left.
void ResizeDialog(DialogRecord* dialog, std::int32_t height, std::int32_t width);

// FALSE when not shown; else local is the point in the dialog window's pixels and the result
// whether it lies in the window's visible area.
bool IsPointInDialog(DialogRecord* dialog, const Host::Point& global, Host::Point& local);
// Whether item k (below 1: the whole window) is shown and partly visible on the screen; FALSE
// while the dialog's port records a picture.
bool IsItemVisible(DialogRecord* dialog, std::int32_t k);

// --- Drawing ----------------------------------------------------------------------------------

// The whole dialog: background, then its items' draw procedures.
void DrawDialog(DialogRecord* dialog);
// Item k of the current dialog through its BeforeDraw and (when shown) Draw slots.
void DrawItem(std::int16_t k, bool force);
void ClearRedrawPending(DialogRecord* dialog);

// --- Items ------------------------------------------------------------------------------------

// Visible and in group 0 or the dialog's current group.
bool IsItemShown(const DialogRecord* dialog, std::int32_t k);

} // namespace Dial
