// The engine's answer to one event: keys, shortcuts, hit tests and item execution, with the
// engine's state and hooks.
#include "dialogs/Dial.h"

#include "dialogs/DialSupport.h"

namespace Dial {

using DialDef::DialogItem;

EngineState Engine = {&EmptyDialog, 0, 0, '\0', 0, 0};
std::int16_t OpenListItem = 0;
bool Recording = false;
bool RelativeStep = false;
bool RelativeNext = false;
bool ExecuteItemProcs = true;
bool ConfigClicks = false;
std::uint32_t ClickDeadline = 0;
std::uint8_t ItemLevel = 0;

namespace {

void NoEventFilter(ANSITerm::TermRec*, DialogRecord*, KeyCode&, char&, ModifierSet&, bool) {}

void NoIdle(std::int16_t) {}

void NoItemHit(DialogRecord*, std::int16_t) {}

bool AnyItem(DialogRecord*, std::int16_t) {
    return true;
}

} // namespace

EventFilterProc EventFilter = NoEventFilter;
IdleProcedure IdleProc = NoIdle;
ItemHitProc ItemHit = NoItemHit;
ItemQueryHook MayUseItem = AnyItem;
ItemHitProc AfterItem = NoItemHit;

void Reset() {
    Recording = false;
    DialDef::InitDialogRecord(EmptyDialog);
    Engine = {&EmptyDialog, 0, 0, '\0', 0, 0};
    OpenListItem = 0;
}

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

bool DialogEvent(DialogRecord*&, KeyCode, char, ModifierSet, RedrawProc) {
    return false;
}

bool ShortcutKey(KeyCode, char, ModifierSet) {
    return false;
}

bool ItemKeyMatches(const DialogRecord*, std::int32_t, KeyCode, char, ModifierSet) {
    return false;
}

bool KeyMatches(const DialogRecord*, std::int32_t, KeyCode, char, ModifierSet, KeyCode, char) {
    return false;
}

bool IsItemShown(const DialogRecord* dialog, std::int32_t k) {
    if (dialog == nullptr) {
        return false;
    }
    const DialogItem* item = DialDef::Item(*dialog, k);
    return item != nullptr && item->visible &&
           (item->group == 0 || item->group == dialog->currentGroup);
}

bool IsItemUsable(const DialogRecord* dialog, std::int32_t k) {
    const DialogItem* item = dialog == nullptr ? nullptr : DialDef::Item(*dialog, k);
    return item != nullptr && item->enabled && item->active && IsItemShown(dialog, k);
}

bool EventHitsItem(const DialogRecord*, std::int32_t, KeyCode, char, ModifierSet) {
    return false;
}

bool ItemClick(std::int16_t, KeyCode, char, ModifierSet, bool, bool, std::int32_t, std::int32_t) {
    return false;
}

void ExecuteItem(bool, Host::Point&, std::int16_t&) {}

void EditItem(std::int16_t) {}

void NextEditItem() {}

void DoItem(DialogRecord*, std::int16_t) {}

std::int16_t CurrentItem(const DialogRecord* dialog) {
    return dialog == Engine.dialog ? Engine.item : 0;
}

void CurrentKey(KeyCode& code, char& ch, ModifierSet& modifiers) {
    code = Engine.keyCode;
    ch = Engine.keyChar;
    modifiers = Engine.keyModifiers;
}

std::uint8_t EventState() {
    return Engine.eventState;
}

bool TrackingList() {
    return false;
}

} // namespace Dial
