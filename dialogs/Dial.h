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
using ItemQueryHook = bool (*)(DialogRecord* dialog, std::int16_t item);
using RedrawProc = bool (*)();
using DefineProc = void (*)();
using ItemFlagProc = void (*)(std::int16_t item, bool flag);

// Sees every event and null step of the event loop; does nothing by default.
extern EventFilterProc EventFilter;
// Called while a number is dragged; every item's Tracking slot at set-up. Does nothing by
// default.
extern IdleProcedure IdleProc;
// After an item's value changed; 0 after an accepted close request, -1 for a key nothing
// took, -2 for a menu command. Does nothing by default.
extern ItemHitProc ItemHit;
// Asked before a click, key or replayed step acts on an item; FALSE refuses. TRUE by default.
extern ItemQueryHook MayUseItem;
// After every click or key action on an item. Does nothing by default.
extern ItemHitProc AfterItem;
// Item Action procedures run only while TRUE.
extern bool ExecuteItemProcs;
// Layout-editing clicks allowed: caps lock was down at the start of the event.
extern bool ConfigClicks;
// Event time in milliseconds before which a further click is a double click.
extern std::uint32_t ClickDeadline;
// Items of a higher level are drawn inactive.
extern std::uint8_t ItemLevel;
// Macro recording is on.
extern bool Recording;
// The step being made or played is relative; the next one will be (one shot).
extern bool RelativeStep;
extern bool RelativeNext;

// Start-chain reset: the engine's state cleared, the hooks back to their defaults, recording
// off, the empty record initialised (which empties the open-dialog list).
void Reset();
// Calls the event filter with all six arguments, inside the dialog when it can be entered.
void CallEventFilter(ANSITerm::TermRec* window, DialogRecord* dialog, KeyCode& code, char& ch,
                     ModifierSet& modifiers, bool wait);
// TRUE when the engine handled the event.
bool DialogEvent(DialogRecord*& dialog, KeyCode code, char ch, ModifierSet modifiers,
                 RedrawProc redrawOther);

// --- Keys, hits and item execution ------------------------------------------------------------

// The shortcut search in the current dialog.
bool ShortcutKey(KeyCode code, char ch, ModifierSet modifiers);
bool ItemKeyMatches(const DialogRecord* dialog, std::int32_t k, KeyCode code, char ch,
                    ModifierSet modifiers);
bool KeyMatches(const DialogRecord* dialog, std::int32_t k, KeyCode code, char ch,
                ModifierSet modifiers, KeyCode itemCode, char itemChar);
// Enabled, active and shown.
bool IsItemUsable(const DialogRecord* dialog, std::int32_t k);
// Visible and in group 0 or the dialog's current group.
bool IsItemShown(const DialogRecord* dialog, std::int32_t k);
bool EventHitsItem(const DialogRecord* dialog, std::int32_t k, KeyCode code, char ch,
                   ModifierSet modifiers);
// Acts on item k of the current dialog; FALSE when it could not.
bool ItemClick(std::int16_t k, KeyCode code, char ch, ModifierSet modifiers, bool edit,
               bool useHooks, std::int32_t x, std::int32_t y);
void ExecuteItem(bool changeValue, Host::Point& point, std::int16_t& k);
void EditItem(std::int16_t k);
// The TAB action: the next usable drag or edit-text item is edited.
void NextEditItem();
// Runs item k's Action procedure from outside any event.
void DoItem(DialogRecord* dialog, std::int16_t k);
// The engine's current item when dialog is the current dialog, else 0.
std::int16_t CurrentItem(const DialogRecord* dialog);
void CurrentKey(KeyCode& code, char& ch, ModifierSet& modifiers);
std::uint8_t EventState();
bool TrackingList();

// --- Mouse ------------------------------------------------------------------------------------

// TRUE when an item of the current dialog took the click.
bool Click(char ch, ModifierSet modifiers, bool configClicks, bool isDouble,
           RedrawProc redrawOther);
// TRUE when the click on item k counts: a pressed button released inside it, a drag item
// still held (or acting at once).
bool TrackClick(std::int16_t k, bool layoutClick);
// TRUE when a second click arrives before the click deadline; other input is left to be read.
bool WaitSecondClick(ModifierSet& modifiers);
// A time (an event's or TickCount, in milliseconds) lies within the double-click time before
// ClickDeadline; safe across the wrap of the tick counter.
bool BeforeClickDeadline(std::uint32_t time);

// One axis of a number drag: its item (0 none), its pixel accumulator, and the colour and
// light flag the item had before the drag.
struct DragAxis {
    std::int16_t item;
    std::int32_t accumulator;
    Graf::RGBColor colour;
    bool light;
};
// Drags item itemY vertically and, when itemX > 0, item itemX horizontally, until the button
// is released; k is the item clicked.
void DragNumbers(std::int16_t k, std::int16_t itemX, std::int16_t itemY);
// The item drawn in the highlight colour with the given light flag.
void BeginDrag(DragAxis& axis, bool light);
// delta pixels more: the value changed, its Action run and the item drawn.
void DragStep(DragAxis& axis, std::int32_t delta);
// The value of item k of the current dialog after delta more pixels along its axis.
void DragValue(std::int16_t k, std::int32_t& accumulator, std::int32_t delta);
// The colours back, the Action, ItemHit once for the whole drag, the item drawn.
void EndDrag(DragAxis& axis);

// Layout editing: item k moved (or resized from its grip) with the mouse pressed at point,
// with the items inside it when withContents.
void MoveItemByMouse(std::int16_t k, Host::Point& point, bool withContents);
// What follows a move of item k by (dx, dy): its box or inner rectangle, the Resize slot, the
// array set-up, new ports.
void ItemMoved(std::int16_t k, std::int32_t dx, std::int32_t dy);

// --- Macro steps ------------------------------------------------------------------------------

// Fills step from item (-1 the current key, -2 the last menu command); relative allows a
// relative step.
void MakeItemEvent(DialogRecord* dialog, std::int16_t item, DialDef::MacroEntry& step,
                   bool relative);
// Replays step on dialog; execute FALSE only sets values.
void PlayItemEvent(DialogRecord* dialog, DialDef::MacroEntry& step, bool execute);
// Steps 0, 1, ... until the end of the array or a step with item 0.
void PlayItemEvents(DialogRecord* dialog, DialDef::MacroEntry* steps, std::int32_t count);
// The item changed last gets back the value it had before, without its Action.
void RestoreStartValues(DialogRecord* dialog);

// --- Opening and closing ----------------------------------------------------------------------

// Opens a dialog set up by NewDialog: define (and, failing a saved layout, define again),
// setUp, then the window of that kind at the bounds scaled by the screen factor, its terminal,
// the items set up by kind; the dialog goes to the head of the open-dialog list. A dialog that
// is open already is left exactly as it is (define and setUp are not called): TRUE. FALSE for
// a record without items (never set up, or closed since) and when the window, its focusing or
// its terminal cannot be made; nothing made for the attempt is kept.
bool OpenDialog(DialogRecord& dialog, std::int32_t kind, DefineProc define, DefineProc setUp,
                bool loadLayout, bool closeBox, bool inFront, bool visible, bool modal);
// Rectangles, insets, the boxes of check boxes and the inner rectangles of panes of items
// 1..N multiplied by the factor (layout units to pixels when the dialog opens).
void ScaleItems(DialogRecord& dialog, double factor);
// One item's rectangle, insets and check-box geometry multiplied by the factor: the geometry a
// layout file holds (a pane's inner rectangle is not in it).
void ScaleItemGeometry(DialDef::DialogItem& item, double factor);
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

// The whole dialog: background, panes and items; the update handler.
void DrawDialog(DialogRecord* dialog);
// Item k of the current dialog through its BeforeDraw and (when shown) Draw slots; without
// force only value kinds are drawn.
void DrawItem(std::int16_t k, bool force);
// The common body of every item; xOffset is the room kept left of the text.
void DrawItemBody(std::int16_t k, std::int32_t xOffset);
void RedrawItem(DialogRecord* dialog, std::int16_t k);
// The value items only.
void RedrawValues(DialogRecord* dialog);
// Inside the dialog: proc (k, flag) for one item (1..N) or for all, N down to 1.
void DoForItem(DialogRecord* dialog, std::int16_t k, ItemFlagProc proc, bool flag);
void DoForAllItems(DialogRecord* dialog, ItemFlagProc proc, bool flag);
void HiliteItem(std::int16_t k, bool on);
void InvertItem(std::int16_t k);
void InvertDialogItem(DialogRecord* dialog, std::int16_t k);
void EraseItemArea(std::int16_t k);
void EraseItemOwnColour(std::int16_t k);
void EraseItemDialogColour(std::int16_t k);
void EraseItem(DialogRecord* dialog, std::int16_t k);
void EraseItemToBackground(DialogRecord* dialog, std::int16_t k);
void EraseItemWithColour(DialogRecord* dialog, std::int16_t k, const Graf::RGBColor& colour);
void SelectPane(DialogRecord* dialog, std::int16_t pane, std::int16_t group);
void ClearRedrawPending(DialogRecord* dialog);

} // namespace Dial
