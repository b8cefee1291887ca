// The engine's answer to one event: keys, shortcuts, hit tests and item execution, with the
// engine's state and hooks.
#include "dialogs/Dial.h"

#include <cstring>

#include "dialogs/DialArrays.h"
#include "dialogs/DialDraw.h"
#include "dialogs/DialEdit.h"
#include "dialogs/DialShared.h"
#include "dialogs/DialSupport.h"
#include "dialogs/DialogPopup.h"
#include "host/HostSystem.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/Graf.h"
#include "toolkit/TerminalInput.h"

namespace Dial {

using DialDef::Cap;
using DialDef::Contains;
using DialDef::DialogItem;
using DialDef::IsListKind;
using namespace TerminalInput;

// The one state shared by event handling, item execution and the query functions at the end.
// Engine.dialog points at EmptyDialog when there is no dialog, so users ask IsOpen rather than
// test for null.
EngineState Engine = {&EmptyDialog, 0, 0, '\0', 0, 0};
std::int16_t OpenListItem = 0;
bool Recording = false;
bool RelativeStep = false;
bool RelativeNext = false;
bool ExecuteItemProcs = true;
bool ConfigClicks = false;
// The host time up to which a further click counts as the second of a double click; renewed by
// each mouse click in the dialog's own window.
std::uint32_t ClickDeadline = 0;
std::uint8_t ItemLevel = 0;

namespace {

// Modifier bits outside these five are masked off before a comparison, so they cannot keep a key
// from matching.
constexpr ModifierSet AllModifiers = command | shift | caps | option | control;
constexpr char Tab = '\t';
constexpr char Return = '\r';

void NoEventFilter(ANSITerm::TermRec*, DialogRecord*, KeyCode&, char&, ModifierSet&, bool) {}

void NoIdle(std::int16_t) {}

void NoItemHit(DialogRecord*, std::int16_t) {}

bool AnyItem(DialogRecord*, std::int16_t) {
    return true;
}

// Keeps the key where CurrentKey finds it while an Action or ItemHit runs.
void SetKey(KeyCode code, char ch, ModifierSet modifiers) {
    Engine.keyCode = code;
    Engine.keyChar = ch;
    Engine.keyModifiers = modifiers;
}

// The item still exists after a procedure of the application ran: the dialog is open and
// current (an Action or ItemHit may have closed it, which frees its items).
DialogItem* LiveItem(DialogRecord* dialog, std::int16_t k) {
    if (!IsOpen(dialog) || Engine.dialog != dialog) {
        return nullptr;
    }
    return DialDef::Item(*dialog, k);
}

// AfterItem once an item's work is done, unless that work closed the dialog: its items are gone.
void AfterLiveItem(DialogRecord* dialog, std::int16_t k) {
    if (IsOpen(dialog)) {
        AfterItem(dialog, k);
    }
}

// An array item that is the dialog's current item and that the hooks allow.
bool CurrentArrayItem(DialogRecord* dialog, std::int16_t& k) {
    // k is set even when the answer is FALSE. Item 0, the dialog's window, never qualifies.
    k = dialog->current;
    const DialogItem* item = k >= 1 ? DialDef::Item(*dialog, k) : nullptr;
    return item != nullptr && item->kind == DialDef::ArrayItem && MayUseItem(dialog, k);
}

// The key's modifiers within the five bits, tested for "none".
bool NoModifiers(ModifierSet modifiers) {
    return (modifiers & AllModifiers) == 0;
}

// ItemClick's body. takeStartValues FALSE when the caller took them before changing the value.
bool ClickItem(std::int16_t k, KeyCode code, char ch, ModifierSet modifiers, bool edit,
               bool useHooks, std::int32_t x, std::int32_t y, bool takeStartValues);

// The list value of a shortcut's item stepped by one enabled entry; FALSE when the step ends
// at either end or on a disabled entry (the value then stays).
bool StepListValue(DialogRecord& dialog, std::int16_t k, bool forward, std::uint8_t& v) {
    // The stored value counts entries from 0, IsListEntryEnabled from 1. Forward from value 3 the
    // next entry is value 4, number 5; if that is disabled, value 5 is tried, which needs at least
    // 6 entries.
    const DialogItem& item = *DialDef::Item(dialog, k);
    const std::int32_t index = *static_cast<const std::uint8_t*>(item.value);
    std::int32_t next;
    if (forward) {
        next = index + 1;
        if (!DialDef::IsListEntryEnabled(dialog, k, index + 2)) {
            next = index + 2;
        }
        if (next >= item.tail.list.entryCount) {
            return false;
        }
    } else {
        next = index - 1;
        // Backwards the entry before has the number index itself: from value 3 it is value 2,
        // number 3. At value 0 both candidates are negative, so the step fails.
        if (!DialDef::IsListEntryEnabled(dialog, k, index)) {
            next = index - 2;
        }
        if (next < 0) {
            return false;
        }
    }
    // Only one disabled entry is stepped over. After a skip the entry reached has not been tested
    // yet, and two disabled ones in a row stop the step.
    if (!DialDef::IsListEntryEnabled(dialog, k, next + 1)) {
        return false;
    }
    v = static_cast<std::uint8_t>(next);
    return true;
}

// A shortcut in every other open dialog, from the head of the list; TRUE when one took it.
bool ShortcutInOtherDialogs(DialogRecord* dialog, KeyCode code, char ch, ModifierSet modifiers) {
    // ShortcutKey takes its dialog from Engine.dialog and not from d, so d has to be the current
    // dialog when the lambda runs.
    return DialSupport::AnyDialog(
        [=](DialogRecord* d) { return d->keysOn && ShortcutKey(code, ch, modifiers); }, dialog);
}

} // namespace

EventFilterProc EventFilter = NoEventFilter;
IdleProcedure IdleProc = NoIdle;
// ItemHit, MayUseItem and AfterItem are called without a null test, so a hook is switched off by
// putting back its default, not by storing null.
ItemHitProc ItemHit = NoItemHit;
ItemQueryHook MayUseItem = AnyItem;
ItemHitProc AfterItem = NoItemHit;

void Reset() {
    Engine = {&EmptyDialog, 0, 0, '\0', 0, 0};
    ClickDeadline = 0;
    OpenListItem = 0;
    DialEdit::EditBuffer[0] = '\0';
    DialEdit::EditAccepted = true;
    Recording = false;
    ConfigClicks = false;
    RelativeStep = false;
    RelativeNext = false;
    // IdleProc stays: the event loop's reset installs its idle filter there before this runs.
    EventFilter = NoEventFilter;
    ItemHit = NoItemHit;
    MayUseItem = AnyItem;
    AfterItem = NoItemHit;
    ExecuteItemProcs = true;
    ItemLevel = 0;
    DialDef::InitDialogRecord(EmptyDialog);
    DialogPopup::Reset();
}

// Runs the filter with the dialog entered, so that the engine's state is put back afterwards. If
// the dialog cannot be entered the filter still runs, but LeaveDialog is skipped because it has
// nothing to restore. Code, character and modifiers are references: the filter can change or
// consume the key.
void CallEventFilter(ANSITerm::TermRec* window, DialogRecord* dialog, KeyCode& code, char& ch,
                     ModifierSet& modifiers, bool wait) {
    if (EventFilter == nullptr) {
        return;
    }
    DialSupport::SavedState save;
    const bool entered = DialSupport::EnterDialog(save, dialog);
    EventFilter(window, dialog, code, ch, modifiers, wait);
    if (entered) {
        DialSupport::LeaveDialog(save);
    }
}

// Works in two stages. The switch answers the event with the dialog's port focused; keys it leaves
// over are then tried as shortcuts here, next in the other open dialogs, and finally passed to
// ItemHit as item -1. FALSE also when the dialog is not open or its port cannot be focused.
bool DialogEvent(DialogRecord*& dialog, KeyCode code, char ch, ModifierSet modifiers,
                 RedrawProc redrawOther) {
    if (!IsOpen(dialog)) {
        return false;
    }
    Host::PortRecord* focusSaved = nullptr;
    if (!Graf::Focus(dialog->port, focusSaved)) {
        return false;
    }
    Engine.dialog = dialog;
    bool handled = false;
    // Not the opposite of handled: only unhandled starts the shortcut search. An event may be
    // neither, such as keypad Enter without a usable current item, and then simply returns FALSE.
    bool unhandled = false;
    Engine.item = 0;
    Engine.keyCode = 0;
    Engine.keyModifiers = modifiers;
    Engine.eventState = 0;
    DialEdit::EditAccepted = true;
    ConfigClicks = (modifiers & caps) != 0;
    const bool ownWindow = ANSITerm::EventWindow() == dialog->window;
    std::int16_t k = 0;

    switch (code) {
    case KeyCharacter:
        if (ch == Tab && NoModifiers(modifiers)) {
            // In an array item TAB belongs to the array; elsewhere it moves on to the next
            // editable item. A TAB that ended an edit was pushed back by the line editor's caller
            // and comes through here as well, with dialog->current still at the item just edited.
            if (CurrentArrayItem(dialog, k)) {
                DialArrays::ArrayKey(code, ch, false);
                DialArrays::DefaultNoOp(k, dialog->startValues);
                AfterItem(dialog, k);
            } else {
                NextEditItem();
            }
            handled = true;
        } else if (ch == Return && NoModifiers(modifiers) && CurrentArrayItem(dialog, k)) {
            DialArrays::DefaultNoOp(k, dialog->startValues);
            AfterItem(dialog, k);
            handled = true;
        } else {
            // RETURN outside an array item also ends here, so it can serve as the shortcut of an
            // item, as can TAB with a modifier.
            unhandled = true;
        }
        break;
    case KeyUp:
    case KeyDown:
    case KeyLeft:
    case KeyRight:
        if (dialog->arrowsToItem) {
            DialArrays::ArrayKey(code, ch, true);
            handled = true;
        } else {
            unhandled = true;
        }
        break;
    case KeyPadEnter:
        k = dialog->current;
        // The current item may have been hidden or disabled since it was chosen, so it is tested
        // again before use.
        if (k >= 1 && k <= dialog->itemCount && IsItemUsable(dialog, k) && MayUseItem(dialog, k)) {
            Engine.item = k;
            if (DialDef::Item(*dialog, k)->kind == DialDef::ArrayItem) {
                DialArrays::DefaultNoOp(k, dialog->startValues);
            } else {
                EditItem(k);
            }
            AfterLiveItem(dialog, k);
            Engine.item = 0;
            handled = true;
        }
        break;
    case KeyHelp:
        handled = dialog->ItemFilter(0);
        break;
    case KeyMouse:
        if (ownWindow) {
            const std::uint32_t when = TerminalInput::HostEvent.when;
            // The deadline is tested before it is renewed. With a double-click time of 500, a
            // click at 1000 sets it to 1500; one at 1300 is compared with 1500, and only then does
            // the deadline move to 1800.
            const bool isDouble = BeforeClickDeadline(when);
            ClickDeadline = when + Host::DoubleClickTime();
            handled = Click(ch, modifiers, ConfigClicks, isDouble, redrawOther);
        }
        break;
    case KeyDoubleMouse:
        handled = Click('\0', modifiers, false, true, redrawOther);
        break;
    case KeyDeactivate:
        if (ownWindow) {
            handled = true;
            if (dialog->frameShown) {
                DialEdit::DrawGrowBox(dialog, 0, false);
            }
            DialArrays::DialogActive(dialog, false);
            // When the whole application goes to the background the dialog stays its front one and
            // remains activated. The Deactivate slot is kept for a change of window within the
            // application.
            if (!Application::InBackground) {
                if (dialog->activated) {
                    dialog->Deactivate();
                    dialog->activated = false;
                }
                dialog->front = false;
            }
        }
        break;
    case KeyActivate:
        if (ownWindow) {
            handled = true;
            DialArrays::DialogActive(dialog, true);
            if (dialog->frameShown) {
                DialEdit::DrawGrowBox(dialog, 0, false);
            }
            // The flag pairs the slots: after a return from the background, where Deactivate did
            // not run, Activate does not run a second time.
            if (!dialog->activated) {
                dialog->Activate();
                dialog->activated = true;
            }
            dialog->front = true;
        }
        break;
    case KeyUpdate:
        // Counts as handled for other windows too; their drawing is left to the caller's
        // procedure, if there is one.
        handled = true;
        if (ownWindow) {
            DrawDialog(dialog);
        } else if (redrawOther != nullptr) {
            redrawOther();
        }
        break;
    case KeyWindow:
        if (ownWindow && SelectDialogEx(dialog, false)) {
            handled = true;
            DialArrays::DialogActive(dialog, true);
            DialEdit::DrawGrowBox(dialog, 0, true);
            dialog->Activate();
            dialog->front = true;
            dialog->activated = true;
        }
        break;
    case KeyMoved:
        if (ownWindow) {
            handled = true;
            DialDef::StoreDialogBounds(dialog);
        }
        break;
    case KeyIconize:
        if (ownWindow) {
            handled = true;
            dialog->iconised = true;
            dialog->frameShown = false;
            // The bounds are stored before the Resize slot runs, so the application finds them up
            // to date there.
            DialDef::StoreDialogBounds(dialog);
            dialog->Resize(0);
        }
        break;
    case KeyResized:
        if (ownWindow) {
            handled = true;
            RestoreIconised(dialog);
            DialDef::StoreDialogBounds(dialog);
            dialog->Resize(0);
        }
        break;
    case KeyWindowClose:
        if (ownWindow && Engine.dialog == dialog) {
            handled = CloseRequest(dialog);
        }
        break;
    case KeyMenuCommand:
        // ItemHit tells its cases apart by the item number: -2 is a menu command, -1 a key nobody
        // took, and other calls pass the item. The event stays unhandled for the caller.
        ItemHit(dialog, -2);
        break;
    case KeyOSEvent:
        if (!dialog->iconised) {
            // A character other than NUL shows the dialog as active, NUL as inactive. An iconised
            // dialog has no grow box to draw.
            DialEdit::DrawGrowBox(dialog, 0, ch != '\0');
        }
        DialArrays::DialogActive(dialog, ch != '\0');
        handled = true;
        break;
    case KeyNone:
    case KeyConsumed:
    case KeyTripleMouse:
    case KeyMouseStillDown:
        break;
    default:
        unhandled = true;
        break;
    }
    // A slot or an item's action may have closed the dialog: its port is gone then.
    if (IsOpen(dialog)) {
        Graf::Unfocus(dialog->port, focusSaved);
    }

    if (unhandled && IsOpen(dialog)) {
        Engine.dialog = dialog;
        if (dialog->keysOn) {
            Host::PortRecord* saved = nullptr;
            if (Graf::Focus(dialog->port, saved)) {
                handled = ShortcutKey(code, ch, modifiers);
                if (IsOpen(dialog)) {
                    Graf::Unfocus(dialog->port, saved);
                }
            }
        }
        if (!handled) {
            handled = ShortcutInOtherDialogs(dialog, code, ch, modifiers);
        }
        // The search through the other dialogs and the actions it ran may have left another dialog
        // current.
        if (IsOpen(dialog)) {
            Engine.dialog = dialog;
        }
        if (!handled) {
            // ItemHit gets only the number -1, so the key has to be in the engine's state for
            // CurrentKey to return it.
            SetKey(code, ch, modifiers);
            ItemHit(dialog, -1);
            Engine.keyCode = 0;
        }
    }
    // Only a flag: no dialog needs entering (focusing its port) for it.
    for (DialogRecord* d = EmptyDialog.next; d != nullptr && d != &EmptyDialog; d = d->next) {
        ClearRedrawPending(d);
    }
    return handled;
}

// Looks for the item of the current dialog that owns the key and runs it. TRUE means that the key
// is used up, which does not imply that anything was executed; FALSE lets it travel on to other
// dialogs.
bool ShortcutKey(KeyCode code, char ch, ModifierSet modifiers) {
    DialogRecord* dialog = Engine.dialog;
    if (!IsOpen(dialog)) {
        return false;
    }
    // The search runs downwards, so of several usable items with the same key the one with the
    // highest number wins. If that one is then refused, the lower ones are not tried.
    std::int16_t k = dialog->highestKey;
    if (k > dialog->itemCount) {
        k = dialog->itemCount;
    }
    while (k >= 1 && !ItemKeyMatches(dialog, k, code, ch, modifiers)) {
        --k;
    }
    if (k < 1) {
        return false;
    }
    DialogItem* item = DialDef::Item(*dialog, k);
    if (item->frontOnly && !dialog->front) {
        return false;
    }
    // TRUE from the filter keeps the item from being executed, and the key counts as not taken
    // here.
    if (dialog->ItemFilter(k)) {
        return false;
    }
    // Refusal by this hook differs from the filter's: the key is swallowed, so no other dialog
    // reacts to it.
    if (!MayUseItem(dialog, k)) {
        return true; // consumed
    }
    bool done = false;
    bool startValuesTaken = false;
    switch (item->kind) {
    case DialDef::ButtonItem:
    case DialDef::SwitchItem:
        HiliteItem(k, true);
        break;
    case DialDef::MultiCheckItem:
        // ExecuteItem finds the box to toggle from the position of the click, which a key does not
        // have. The key is used up without an action.
        return true;
    case DialDef::DragItem:
    case DialDef::EditTextItem:
        // A shortcut goes straight to editing, past the waiting and dragging that ClickItem does
        // for a DragItem.
        EditItem(k);
        done = true;
        break;
    case DialDef::TrueFalseItem:
    case DialDef::HighLowItem:
    case DialDef::ListItem:
        // A list with a second key is stepped by its keys, the first forwards and the second
        // backwards; when both match, forwards wins. Without a second key the value is left to
        // ClickItem and its popup.
        if (item->tail.list.secondKeyCode > KeyConsumed && item->value != nullptr) {
            const bool forward = code == item->keyCode && KeyMatches(dialog, k, code, ch, modifiers,
                                                                     item->keyCode, item->keyChar);
            std::uint8_t v = 0;
            if (!StepListValue(*dialog, k, forward, v)) {
                // At the end of the list the key is used up without a new value, so no action
                // runs.
                done = true;
            } else {
                // The value before the step, so that it can be undone and a relative step
                // records the difference.
                SetKey(code, ch, modifiers);
                MakeItemEvent(dialog, k, dialog->startValues, false);
                startValuesTaken = true;
                *static_cast<std::uint8_t*>(item->value) = v;
            }
        }
        break;
    default:
        break;
    }
    if (!done) {
        // Called without hooks: MayUseItem was asked above and AfterItem follows below, so each
        // runs once for a shortcut.
        done = ClickItem(k, code, ch, modifiers, false, false, 0, 0, !startValuesTaken);
    }
    AfterLiveItem(dialog, k);
    return done;
}

bool KeyMatches(const DialogRecord* dialog, std::int32_t k, KeyCode code, char ch,
                ModifierSet modifiers, KeyCode itemCode, char itemChar) {
    const DialogItem* item = dialog == nullptr ? nullptr : DialDef::Item(*dialog, k);
    if (item == nullptr || code != itemCode) {
        return false;
    }
    // With anyModifier the modifiers are ignored and the typed letter is capitalised, so itemChar
    // must be a capital: 'S' is met by both s and S. A stored 's' can only match through the exact
    // comparison below.
    if (item->anyModifier && (code != KeyCharacter || Cap(ch) == itemChar)) {
        return true;
    }
    // All five modifiers must agree, not just the required ones: an item with only command in its
    // mask does not answer to command with shift.
    return (modifiers & AllModifiers) == (item->modifierMask & AllModifiers) &&
           (code != KeyCharacter || ch == itemChar);
}

bool ItemKeyMatches(const DialogRecord* dialog, std::int32_t k, KeyCode code, char ch,
                    ModifierSet modifiers) {
    if (!IsOpen(dialog)) {
        return false;
    }
    const DialogItem* item = DialDef::Item(*dialog, k);
    // A key code up to KeyConsumed means no shortcut. This holds for the second key too, which is
    // not looked at when the first is missing.
    if (k < 1 || item == nullptr || item->keyCode <= KeyConsumed) {
        return false;
    }
    if (code == item->keyCode &&
        KeyMatches(dialog, k, code, ch, modifiers, item->keyCode, item->keyChar)) {
        return IsItemUsable(dialog, k);
    }
    // The second key is in the list part of tail, so the kind is tested before it is read.
    if (IsListKind(item->kind) && item->tail.list.secondKeyCode == code &&
        KeyMatches(dialog, k, code, ch, modifiers, item->tail.list.secondKeyCode,
                   item->tail.list.secondKeyChar)) {
        return IsItemUsable(dialog, k);
    }
    return false;
}

bool IsItemShown(const DialogRecord* dialog, std::int32_t k) {
    if (dialog == nullptr) {
        return false;
    }
    const DialogItem* item = DialDef::Item(*dialog, k);
    // Group 0 belongs to every group. With currentGroup 2, visible items of groups 0 and 2 are
    // shown and those of group 3 are not.
    return item != nullptr && item->visible &&
           (item->group == 0 || item->group == dialog->currentGroup);
}

bool IsItemUsable(const DialogRecord* dialog, std::int32_t k) {
    const DialogItem* item = dialog == nullptr ? nullptr : DialDef::Item(*dialog, k);
    return item != nullptr && item->enabled && item->active && IsItemShown(dialog, k);
}

// Only asks whether the event would hit the item and changes nothing. Mouse codes compare the host
// event's position with the item's rectangle, and only in the current dialog; other codes are
// compared with the item's shortcuts.
bool EventHitsItem(const DialogRecord* dialog, std::int32_t k, KeyCode code, char ch,
                   ModifierSet modifiers) {
    if (!IsOpen(Engine.dialog) || code == KeyNone || code == KeyConsumed) {
        return false;
    }
    // Relies on the mouse codes being contiguous from KeyMouse to KeyMouseStillDown.
    if (code >= KeyMouse && code <= KeyMouseStillDown) {
        if (dialog != Engine.dialog || !IsItemUsable(dialog, k)) {
            return false;
        }
        const Host::Point global = {TerminalInput::HostEvent.x, TerminalInput::HostEvent.y};
        Host::Point p = {};
        if (!IsPointInDialog(const_cast<DialogRecord*>(dialog), global, p)) {
            return false;
        }
        return Contains(DialDef::Item(*dialog, k)->rect, p);
    }
    return ItemKeyMatches(dialog, k, code, ch, modifiers);
}

bool ItemClick(std::int16_t k, KeyCode code, char ch, ModifierSet modifiers, bool edit,
               bool useHooks, std::int32_t x, std::int32_t y) {
    return ClickItem(k, code, ch, modifiers, edit, useHooks, x, y, true);
}

namespace {

bool ClickItem(std::int16_t k, KeyCode code, char ch, ModifierSet modifiers, bool edit,
               bool useHooks, std::int32_t x, std::int32_t y, bool takeStartValues) {
    DialogRecord* dialog = Engine.dialog;
    DialogItem* item = CurrentDialogItem(k);
    // Only enabled and active are required: a hidden item or one of another group is not refused
    // here, so a caller that cares asks IsItemUsable first.
    if (item == nullptr || !item->enabled || !item->active ||
        (useHooks && !MayUseItem(dialog, k))) {
        return false;
    }
    Engine.item = k;
    SetKey(code, ch, modifiers);
    // This has to come before the switch, whose branches change the value; afterwards the old one
    // could no longer be recorded.
    if (takeStartValues) {
        MakeItemEvent(dialog, k, dialog->startValues, false);
    }
    Host::Point point = {x, y};
    bool result = true;
    switch (item->kind) {
    case DialDef::ButtonItem:
    case DialDef::SwitchItem:
    case DialDef::RadioButtonItem:
    case DialDef::CheckBoxItem:
    case DialDef::MultiCheckItem:
    case DialDef::FramedBoolItem:
    case DialDef::PaneItem: {
        // A control-click while recording records the item without changing it.
        const bool change = !(Recording && !ConfigClicks && (modifiers & control) != 0);
        // The highlight is taken off again by ExecuteItem, which clears it and redraws the item if
        // it still exists.
        HiliteItem(k, true);
        ExecuteItem(change, point, k);
        break;
    }
    case DialDef::TextItem:
    case DialDef::FramedTextItem:
    case DialDef::FramedNumberItem:
    case DialDef::OffscreenItem:
    case DialDef::GraphicsWindowItem:
    case DialDef::UserItem:
        ExecuteItem(false, point, k);
        // These kinds have nothing to toggle, so only the Action and ItemHit run.
        break;
    case DialDef::DragItem:
        if (item->alwaysExecute) {
            DialSupport::DoItemAction(k, item->Action);
        } else {
            ModifierSet second = modifiers;
            // The tests before WaitSecondClick skip the wait when editing is certain: while
            // recording, for typeOnly items and when the caller asks for it. Otherwise a single
            // click drags the number and a second one opens the edit.
            if (!Recording && !item->typeOnly && !edit && !WaitSecondClick(second)) {
                DragNumbers(k, 0, k);
            } else {
                EditItem(k);
            }
        }
        break;
    case DialDef::TrueFalseItem:
    case DialDef::HighLowItem:
    case DialDef::ListItem:
        DialogPopup::TrackPopupItem(k);
        break;
    case DialDef::Drag2Item:
        if (!Recording) {
            DragNumbers(k, item->tail.linkedHorizontal, item->tail.linkedVertical);
        }
        break;
    case DialDef::EditTextItem:
        EditItem(k);
        break;
    case DialDef::ArrayItem:
        DialArrays::DefaultNoOp(k, dialog->startValues);
        break;
    default:
        result = false;
        break;
    }
    if (useHooks) {
        AfterLiveItem(dialog, k);
    }
    // Cleared for unknown kinds too, so that CurrentItem and EventState report nothing once the
    // click is over.
    Engine.eventState = 0;
    Engine.item = 0;
    Engine.keyCode = 0;
    return result;
}

} // namespace

// Changes the value if asked, runs the Action and ItemHit, then redraws without the highlight. The
// eventState 3 set at the start doubles as the sign that something was hit; a click between the
// boxes of a MultiCheckItem takes it back.
void ExecuteItem(bool changeValue, Host::Point& point, std::int16_t& k) {
    DialogRecord* dialog = Engine.dialog;
    DialogItem* item = CurrentDialogItem(k);
    if (item == nullptr) {
        return;
    }
    Engine.eventState = 3;
    if (changeValue && item->value != nullptr) {
        auto* byte = static_cast<std::uint8_t*>(item->value);
        if (item->kind == DialDef::RadioButtonItem) {
            *byte = 1;
        } else if (item->kind == DialDef::MultiCheckItem) {
            std::uint16_t set;
            // The value is a set of 16 bits, one for each box, copied out and back so that its
            // address needs no alignment.
            std::memcpy(&set, item->value, sizeof set);
            std::int32_t bit = -1;
            if (item->digits == 1) {
                bit = 0;
            } else {
                DialDef::ItemRect box = item->tail.box.rect;
                // Each box is widened by one unit on every side, then moved by the pitch. With a
                // box from 10 to 20 and a pitch of 15, bit 0 covers 9 to 21 and bit 1 covers 24 to
                // 36; a click at 27 toggles bit 1, so the set 5 becomes 7.
                box = {box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
                for (std::int32_t i = 0; i < item->digits && i < 16; ++i) {
                    if (Contains(box, point)) {
                        bit = i;
                        break;
                    }
                    box.left += item->tail.box.pitch;
                    box.right += item->tail.box.pitch;
                }
            }
            if (bit >= 0) {
                set = static_cast<std::uint16_t>(set ^ (1u << bit));
                std::memcpy(item->value, &set, sizeof set);
            } else {
                // No box was hit: the set stays and neither the Action nor ItemHit runs, but the
                // item is still redrawn to lose its highlight.
                Engine.eventState = 0;
            }
        } else {
            *byte = *byte == 0 ? 1 : 0;
        }
    }
    if (Engine.eventState == 3) {
        // Switching ExecuteItemProcs off suppresses only the item's own Action; ItemHit is told
        // all the same.
        if (ExecuteItemProcs) {
            DialSupport::DoItemAction(k, item->Action);
        }
        ItemHit(dialog, k);
    }
    // The pointer from before may be stale after the two calls, so the item is looked up anew.
    item = LiveItem(dialog, k);
    if (item == nullptr) {
        return;
    }
    item->hilited = false;
    Host::PortRecord* saved = nullptr;
    if (Graf::Focus(dialog->port, saved)) {
        DrawItem(k, true);
        Graf::Unfocus(dialog->port, saved);
    }
}

// Edits the item in place and makes it the dialog's current one, from which TAB continues. The
// Action and ItemHit run only when the edit was accepted; the redraw follows a cancelled edit as
// well, because the field was drawn over the item.
void EditItem(std::int16_t k) {
    DialogRecord* dialog = Engine.dialog;
    DialogItem* item = CurrentDialogItem(k);
    if (item == nullptr) {
        return;
    }
    MakeItemEvent(dialog, k, dialog->startValues, false);
    dialog->current = k;
    if (DialEdit::EditItemText(k, DialDraw::HostRect(item->rect),
                               item->kind == DialDef::EditTextItem, true)) {
        if (ExecuteItemProcs) {
            Engine.eventState = 3;
            DialSupport::DoItemAction(k, item->Action);
        }
        ItemHit(dialog, dialog->current);
    }
    item = LiveItem(dialog, k);
    if (item == nullptr) {
        return;
    }
    item->BeforeDraw();
    // BeforeDraw may run application code too, hence the second lookup before drawing.
    item = LiveItem(dialog, k);
    Host::PortRecord* saved = nullptr;
    if (item != nullptr && IsItemShown(dialog, k) && Graf::Focus(dialog->port, saved)) {
        item->Draw(k);
        Graf::Unfocus(dialog->port, saved);
    }
}

// Goes round all items once, starting after the current one, and edits the first usable DragItem
// or EditTextItem. Without another such item nothing happens, even if the current one is editable.
void NextEditItem() {
    DialogRecord* dialog = Engine.dialog;
    if (!IsOpen(dialog)) {
        return;
    }
    const std::int32_t n = dialog->itemCount;
    std::int32_t start = dialog->current;
    // The loop ends when it is back at start, so start must be a number it can reach, 0 to n.
    if (start < 0 || start > n) {
        start = 0;
    }
    std::int32_t k = start;
    for (;;) {
        // With 5 items and the current one 4, the order is 5, 0, 1, 2, 3, and at 4 the search
        // gives up.
        k = (k + 1) % (n + 1);
        if (k == start) {
            return;
        }
        const DialogItem* item = DialDef::Item(*dialog, k);
        if (item != nullptr &&
            (item->kind == DialDef::DragItem || item->kind == DialDef::EditTextItem) &&
            IsItemUsable(dialog, k)) {
            break;
        }
    }
    const auto kk = static_cast<std::int16_t>(k);
    // An item held back by the filter ends the move; the search does not go on to the one after
    // it.
    if (!dialog->ItemFilter(kk)) {
        // edit is TRUE so that a DragItem opens its text instead of waiting for a drag.
        ItemClick(kk, 0, '\0', 0, true, true, 0, 0);
    }
}

// Runs an item's Action from program code, without changing the value, calling ItemHit or asking
// whether the item is usable. The engine's state is saved and restored around it, so an Action may
// itself call this for another item.
void DoItem(DialogRecord* dialog, std::int16_t k) {
    const EngineState saved = Engine;
    const DialogItem* item = IsOpen(dialog) && k >= 1 ? DialDef::Item(*dialog, k) : nullptr;
    if (item != nullptr) {
        Engine.dialog = dialog;
        Engine.item = k;
        SetKey(0, '\0', 0);
        Engine.eventState = 3;
        DialSupport::DoItemAction(k, item->Action);
    }
    Engine = saved;
    // The Action may have closed the dialog that was current before, and the restored pointer
    // would then refer to a closed one. EmptyDialog is left alone: it stands for no dialog.
    if (Engine.dialog != &EmptyDialog && !IsOpen(Engine.dialog)) {
        Engine.dialog = HeadDialog();
    }
}

// 0 for a dialog other than the current one, and also when no item is being executed.
std::int16_t CurrentItem(const DialogRecord* dialog) {
    return dialog == Engine.dialog ? Engine.item : 0;
}

// Meaningful while an Action or ItemHit runs. Afterwards the code is set to 0, but the character
// and modifiers keep their last values, so test the code first.
void CurrentKey(KeyCode& code, char& ch, ModifierSet& modifiers) {
    code = Engine.keyCode;
    ch = Engine.keyChar;
    modifiers = Engine.keyModifiers;
}

std::uint8_t EventState() {
    return Engine.eventState;
}

// TRUE only in event state 1 and for a ListItem; TrueFalseItem and HighLowItem, which use the same
// popup, give FALSE.
bool TrackingList() {
    if (Engine.eventState != 1 || !IsOpen(Engine.dialog)) {
        return false;
    }
    const DialogItem* item = CurrentDialogItem(Engine.item);
    return item != nullptr && item->kind == DialDef::ListItem;
}

} // namespace Dial
