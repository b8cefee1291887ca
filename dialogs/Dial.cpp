// The dialog engine: its hooks, the empty dialog record and the answer to one event.
#include "dialogs/Dial.h"

#include "host/HostWindows.h"

namespace Dial {

DialogRecord EmptyDialog = {};
bool Recording = false;

namespace {

bool initialised = false;

void NoEventFilter(ANSITerm::TermRec*, DialogRecord*, KeyCode&, char&, ModifierSet&, bool) {}

void NoIdle(std::int16_t) {}

} // namespace

EventFilterProc EventFilter = NoEventFilter;
IdleProcedure IdleProc = NoIdle;

void Reset() {
    Recording = false;
    DialDef::InitDialogRecord(EmptyDialog);
}

void CallEventFilter(ANSITerm::TermRec* window, DialogRecord* dialog, KeyCode& code, char& ch,
                     ModifierSet& modifiers, bool wait) {
    if (EventFilter != nullptr) {
        EventFilter(window, dialog, code, ch, modifiers, wait);
    }
}

bool DialogEvent(DialogRecord*&, KeyCode, char, ModifierSet, RedrawProc) {
    return false;
}

void DrawDialog(DialogRecord* dialog) {
    if (dialog != nullptr) {
        dialog->redrawPending = false;
    }
}

void RequestClose(DialogRecord*) {}

void RestoreIconised(DialogRecord* dialog) {
    if (dialog != nullptr) {
        dialog->iconised = false;
    }
}

bool SelectDialog(DialogRecord* dialog) {
    if (dialog == nullptr || !dialog->open) {
        return false;
    }
    Host::SelectWindow(dialog->window);
    return true;
}

void CloseDialog(DialogRecord* dialog) {
    if (dialog == nullptr || dialog == &EmptyDialog) {
        return;
    }
    if (dialog->previous != nullptr) {
        dialog->previous->next = dialog->next;
    }
    if (dialog->next != nullptr) {
        dialog->next->previous = dialog->previous;
    }
    DialDef::InitDialogRecord(*dialog);
}

void ClearRedrawPending(DialogRecord* dialog) {
    if (dialog != nullptr) {
        dialog->redrawPending = false;
    }
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    DialDef::Init();
}

} // namespace Dial
