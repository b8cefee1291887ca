// Pop-up lists: the item's host menu popped up over the item, its highlighted entries
// previewed, the choice read back into the value or the mark set.
#include "dialogs/DialogPopup.h"

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialDraw.h"
#include "dialogs/DialShared.h"
#include "dialogs/DialSupport.h"
#include "host/HostMenus.h"
#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "runtime/Strings.h"
#include "toolkit/Graf.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace DialogPopup {

namespace {

using DialDef::DialogItem;
using DialDef::DialogRecord;

// Entries from the first mark entry on stand for the 16 bits of the mark set.
constexpr std::int32_t MarkEntries = 16;
// The menu's current entry is placed this far above the item's text baseline.
constexpr std::int32_t EntryAboveBaseline = 12;

bool initialised = false;
// The dialog of the item whose menu is open (`Dial::OpenListItem`); NIL when none.
DialogRecord* trackedDialog = nullptr;

bool IsMouse(DialDef::KeyCode code) {
    return code == TerminalInput::KeyMouse || code == TerminalInput::KeyDoubleMouse;
}

std::uint8_t& Value(DialogItem& item) {
    return *static_cast<std::uint8_t*>(item.value);
}

// The item keeps a set of marks.
bool HasMarks(const DialogItem& item) {
    return item.tail.list.firstMarkEntry > 0 && item.tail.list.markSetPointer != nullptr;
}

// Item k of the dialog while the dialog is open and current: an Action may have closed it,
// which frees its items.
DialogItem* LiveItem(DialogRecord* dialog, std::int16_t k) {
    return Dial::IsOpen(dialog) && Dial::Engine.dialog == dialog ? Dial::CurrentDialogItem(k)
                                                                 : nullptr;
}

void RunAction(std::int16_t k, const DialogItem& item) {
    if (Dial::ExecuteItemProcs) {
        DialSupport::DoItemAction(k, item.Action);
    }
}

// Pops the menu of item k up and reads the choice back; TRUE when the linked item was
// inverted. Leaves the event state 2 (no choice) or 3.
bool PopUp(DialogRecord* dialog, std::int16_t k, DialogItem& item) {
    Host::MenuRecord* menu = item.tail.list.menu;
    const std::int16_t linked = item.tail.list.linkedItem;
    Host::Point at = {item.rect.left, item.rect.top - EntryAboveBaseline + item.vInset};
    {
        DialDraw::FocusedPort focus;
        if (!focus.Ok()) {
            return false;
        }
        if (linked > 0) {
            Dial::InvertItem(linked);
        }
        Host::EraseRectangle(DialDraw::HostRect(item.rect));
        Host::LocalToGlobal(at);
    }
    Host::SetMenuSelectHook(PreviewEntry);
    item.tail.list.entryCount = static_cast<std::int16_t>(Host::CountMenuItems(menu));
    Dial::OpenListItem = k;
    trackedDialog = dialog;
    const std::uint8_t oldValue = Value(item);
    const std::uint16_t oldMarks = HasMarks(item) ? *item.tail.list.markSetPointer : 0;
    SetChecks(k, oldValue, true);

    const std::int32_t chosen = Host::PopUpMenuAt(menu, at.y, at.x, oldValue + 1) & 0xFF;

    Host::SetMenuSelectHook(nullptr);
    Dial::OpenListItem = 0;
    trackedDialog = nullptr;
    if (LiveItem(dialog, k) == nullptr) {
        return false; // a preview's Action closed the dialog
    }
    SetChecks(k, oldValue, false);
    bool changed = false;
    if (chosen < 1 || chosen > item.tail.list.entryCount) {
        Dial::Engine.eventState = 2;
        Value(item) = oldValue;
        if (HasMarks(item)) {
            *item.tail.list.markSetPointer = oldMarks;
        }
    } else {
        Dial::Engine.eventState = 3;
        Value(item) = static_cast<std::uint8_t>(chosen - 1);
        changed = Value(item) != oldValue;
        const std::int32_t bit = chosen - item.tail.list.firstMarkEntry;
        if (HasMarks(item) && bit >= 0 && bit < MarkEntries) {
            std::uint16_t& marks = *item.tail.list.markSetPointer;
            marks = static_cast<std::uint16_t>(marks ^ (1u << bit));
            Value(item) = oldValue;
            changed = marks != oldMarks;
        }
    }
    DialDraw::ListItemText(k);
    if (changed || item.alwaysExecute || Dial::Engine.eventState == 2) {
        RunAction(k, item);
    }
    return linked > 0;
}

// The item drawn again after its menu closed, the linked item's inversion undone.
void Redraw(DialogRecord* dialog, std::int16_t k, bool linkedInverted) {
    DialogItem* item = LiveItem(dialog, k);
    if (item == nullptr) {
        return;
    }
    {
        DialDraw::FocusedPort focus;
        if (!focus.Ok()) {
            return;
        }
        if (linkedInverted) {
            Dial::InvertItem(item->tail.list.linkedItem);
        }
        if (Dial::IsItemShown(dialog, k)) {
            Host::EraseRectangle(DialDraw::HostRect(item->rect));
        }
    }
    Dial::DrawItem(k, true);
}

} // namespace

void Reset() {}

void TrackPopupItem(std::int16_t k) {
    DialogRecord* dialog = Dial::Engine.dialog;
    DialogItem* item = Dial::CurrentDialogItem(k);
    if (item == nullptr || item->tail.list.menu == nullptr || item->value == nullptr) {
        return;
    }
    Dial::Engine.eventState = 1;
    const bool front = Wind::IsFrontWind(dialog->port);
    bool linkedInverted = false;
    if (!front || !IsMouse(Dial::Engine.keyCode)) {
        Dial::Engine.eventState = 3;
        RunAction(k, *item);
    } else {
        linkedInverted = PopUp(dialog, k, *item);
    }
    Dial::ItemHit(dialog, k);
    Redraw(dialog, k, linkedInverted);
}

void PreviewEntry(std::int32_t n) {
    DialogRecord* dialog = trackedDialog;
    const std::int16_t k = Dial::OpenListItem;
    DialogItem* item = LiveItem(dialog, k);
    if (item == nullptr) {
        return;
    }
    Host::PortRecord* saved = nullptr;
    Host::GetPort(saved);
    Host::PortRecord* focusSaved = nullptr;
    if (Graf::Focus(dialog->port, focusSaved)) {
        Host::MenuRecord* menu = item->tail.list.menu;
        if (n > 0 && n <= item->tail.list.entryCount && n - 1 != Value(*item)) {
            LengthPrefixedString entry;
            Host::GetMenuItemText(menu, n, entry);
            Strings::FromLengthPrefixed(entry, item->text);
            if (item->text[0] != '\0' && item->text[0] != '-' && Host::IsMenuItemEnabled(menu, n)) {
                Value(*item) = static_cast<std::uint8_t>(n - 1);
                Strings::Append(item->text, item->unit);
                RunAction(k, *item);
            }
        }
        item = LiveItem(dialog, k);
        if (item != nullptr && item->Tracking != nullptr) {
            item->Tracking(k);
        }
        Graf::Unfocus(dialog->port, focusSaved);
    }
    if (Dial::IsOpen(dialog)) {
        DialDef::KeyCode code = 0;
        char ch = '\0';
        DialDef::ModifierSet modifiers = 0;
        Dial::CallEventFilter(dialog->terminal, dialog, code, ch, modifiers, false);
    }
    Host::SetPort(saved);
}

void SetChecks(std::int16_t k, std::uint8_t value, bool on) {
    DialogItem* item = Dial::CurrentDialogItem(k);
    if (item == nullptr || item->tail.list.menu == nullptr) {
        return;
    }
    Host::MenuRecord* menu = item->tail.list.menu;
    const bool marks = HasMarks(*item);
    const std::int32_t firstMark = item->tail.list.firstMarkEntry;
    if (value >= item->tail.list.firstValueEntry && (!marks || value + 1 < firstMark)) {
        Host::SetItemCheck(menu, value + 1, on);
    }
    if (!marks) {
        return;
    }
    const std::uint16_t set = *item->tail.list.markSetPointer;
    for (std::int32_t i = 0; i < MarkEntries && firstMark + i <= item->tail.list.entryCount; ++i) {
        Host::SetItemCheck(menu, firstMark + i, on && ((set >> i) & 1u) != 0);
    }
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Dial::Init();
    DialSupport::Init();
    DialDraw::Init();
    Wind::Init();
}

} // namespace DialogPopup
