// Dialog support: the dialog bracket, the open dialogs, the dialog that owns a window, item
// actions and the per-kind set-up of items.
#include "dialogs/DialSupport.h"

#include <cstring>

#include "dialogs/Dial.h"
#include "dialogs/DialDraw.h"
#include "dialogs/DialShared.h"
#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "toolkit/Graf.h"

namespace DialSupport {

using DialDef::DialogItem;
using DialDef::DialogRecord;

namespace {

// Work on a dialog runs inside a bracket: EnterDialog saves the engine's shared state and makes
// one dialog current, and LeaveDialog puts that state back. DoItemAction and ItemFontMetrics use
// the current dialog, the first through the full bracket, the second by focusing the port alone.
// SetupItem gives an item its procedures, value pointer and lists by kind, then passes it to
// CenterItemText, which measures the item's font through ItemFontMetrics. Items are addressed by
// number within Dial::Engine.dialog, so that pointer must be set before the item routines are
// called.
bool initialised = false;

// Dereferences the current dialog without a test, so there must be one. The result can be null,
// and callers that use it check for that.
DialogItem* CurrentItem(std::int16_t k) {
    return DialDef::Item(*Dial::Engine.dialog, k);
}

// The value points into the item's own text buffer, so an edit through the value changes the text
// itself.
void SetOwnText(DialogItem& item) {
    item.value = item.text;
    item.length = DialDef::OwnTextLength;
}

// For kinds whose value is a boolean: the value pointer stays on the inline value and the text is
// reached through the tail instead.
void SetTextPointer(DialogItem& item) {
    item.tail.textPointer = item.text;
    item.length = DialDef::OwnTextLength;
}

void MakeList(std::int16_t k, ConstCharArray first, ConstCharArray second) {
    DialogRecord& dialog = *Dial::Engine.dialog;
    DialDef::NewItemList(dialog, k, 0, "");
    DialDef::AppendListEntry(dialog, k, first);
    DialDef::AppendListEntry(dialog, k, second);
}

} // namespace

bool EnterDialog(SavedState& save, DialogRecord* dialog) {
    if (!Dial::IsOpen(dialog)) {
        return false;
    }
    // Collected in a local and copied to the caller's record only once the port is focused, so a
    // failed entry leaves that record as it was.
    SavedState s = {};
    s.dialog = dialog;
    s.previousDialog = Dial::Engine.dialog;
    // Taken before the focus call, because both the failure path and LeaveDialog return to this
    // port.
    Host::GetPort(s.hostPort);
    s.openListItem = Dial::OpenListItem;
    s.item = Dial::Engine.item;
    s.keyCode = Dial::Engine.keyCode;
    s.keyChar = Dial::Engine.keyChar;
    s.keyModifiers = Dial::Engine.keyModifiers;
    s.eventState = Dial::Engine.eventState;
    if (!Graf::Focus(dialog->port, s.focusSaved)) {
        // Nothing changed: the caller will not leave.
        Host::SetPort(s.hostPort);
        return false;
    }
    save = s;
    Dial::Engine.dialog = dialog;
    return true;
}

void LeaveDialog(SavedState& save) {
    if (save.dialog != nullptr) {
        Graf::Unfocus(save.dialog->port, save.focusSaved);
    }
    Host::SetPort(save.hostPort);
    DialogRecord* previous = save.previousDialog;
    // The previous dialog may have been closed since EnterDialog, so its open flag is read again
    // here. EmptyDialog is recognised by its address and accepted whatever its flag says.
    if (previous == nullptr || (previous != &Dial::EmptyDialog && !previous->open)) {
        // Closed inside the bracket: the head of the open list is current, as after a close.
        previous = Dial::HeadDialog();
    }
    Dial::Engine.dialog = previous;
    Dial::OpenListItem = save.openListItem;
    Dial::Engine.item = save.item;
    Dial::Engine.keyCode = save.keyCode;
    Dial::Engine.keyChar = save.keyChar;
    Dial::Engine.keyModifiers = save.keyModifiers;
    Dial::Engine.eventState = save.eventState;
    // Refreshes the port of the dialog that is current now, which need not be the one just
    // unfocused.
    Graf::RefreshPort(Dial::Engine.dialog->port);
}

void ForEachDialog(DialogProc proc) {
    AnyDialog([proc](DialogRecord* d) {
        proc(d);
        // False tells AnyDialog to go on, so the walk does not stop at the first dialog.
        return false;
    });
}

DialogRecord* DialogOfWindow(Host::WindowRecord* window) {
    if (window == nullptr) {
        return nullptr;
    }
    auto* record = reinterpret_cast<DialogRecord*>(Host::GetWindowOwnerValue(window));
    // The tag is compared over 8 bytes: the seven written in the literal and its terminating NUL.
    // A window with a nonzero owner value must therefore have it point to at least 8 readable
    // bytes, whoever owns the window.
    if (record == nullptr || std::memcmp(record->tag, "DIAL\0\0\0", 8) != 0 ||
        record->window != window) {
        return nullptr;
    }
    return record;
}

void DoItemAction(std::int16_t k, DialDef::ActionProc action) {
    SavedState save;
    DialogRecord* dialog = Dial::Engine.dialog;
    if (!EnterDialog(save, dialog)) {
        return;
    }
    // The ItemAction slot is asked first and runs even when action is null; only the action itself
    // is skipped then.
    if (dialog->ItemAction(k) && action != nullptr) {
        action();
    }
    LeaveDialog(save);
}

void ItemFontMetrics(std::int16_t k, Host::FontMetrics& metrics) {
    // Cleared first, so a missing item or a port that cannot be focused yields zero metrics rather
    // than leftovers.
    metrics = {};
    DialogRecord* dialog = Dial::Engine.dialog;
    const DialogItem* item = CurrentItem(k);
    Host::PortRecord* saved = nullptr;
    if (item == nullptr || !Graf::Focus(dialog->port, saved)) {
        return;
    }
    DialDef::SetPortFont(dialog->port, item->font, item->size, item->style);
    Host::GetFontMetrics(metrics);
    Graf::Unfocus(dialog->port, saved);
}

void CenterItemText(std::int16_t k) {
    DialogItem* item = CurrentItem(k);
    if (item == nullptr || (item->hInset >= 1 && item->vInset >= 1)) {
        return;
    }
    Host::FontMetrics metrics;
    ItemFontMetrics(k, metrics);
    // Alignment 2 is right alignment, whose horizontal inset is left as it stands.
    if (item->hInset < 1 && item->alignment != 2) {
        item->hInset = 3;
    }
    // With a height of 20, ascent 12 and descent 4 the baseline is (20 + 12 - 4) / 2 = 14, so the
    // text spans 2 to 18 with 2 free on either side. With zero metrics it falls at half the
    // height.
    item->vInset = static_cast<std::int16_t>(
        ((item->rect.bottom - item->rect.top) + metrics.ascent - metrics.descent) / 2);
}

void SetupItem(std::int16_t k) {
    DialogItem* item = CurrentItem(k);
    if (k < 1 || item == nullptr) {
        return;
    }
    // Defaults for every kind; the switch replaces only what a kind needs. Kinds that set no
    // valueType, such as framed numbers and arrays, keep the one they had.
    item->Action = DialDef::NoSlot;
    item->Tracking = Dial::IdleProc;
    item->BeforeDraw = DialDef::NoSlot;
    item->Draw = DialDef::NoItemSlot;
    item->value = item->inlineValue;
    item->tipIndex = 0;
    item->group = 0;
    switch (item->kind) {
    case DialDef::ButtonItem:
    case DialDef::SwitchItem:
        item->Draw = DialDraw::DrawButton;
        item->valueType = DialDef::BooleanValue;
        SetTextPointer(*item);
        break;
    case DialDef::RadioButtonItem:
        item->Draw = DialDraw::DrawRadioButton;
        item->valueType = DialDef::BooleanValue;
        break;
    case DialDef::CheckBoxItem:
        item->Draw = DialDraw::DrawCheckbox;
        item->valueType = DialDef::BooleanValue;
        break;
    case DialDef::MultiCheckItem:
        item->Draw = DialDraw::DrawMulticheck;
        item->valueType = DialDef::Set16Value;
        item->length = DialDef::OwnTextLength;
        // For this kind digits is the number of boxes, one for each member of the 16-bit set.
        item->digits = 16;
        break;
    case DialDef::TextItem:
        item->Draw = DialDraw::DrawText;
        item->valueType = DialDef::StringValue;
        SetOwnText(*item);
        break;
    case DialDef::FramedTextItem:
        item->Draw = DialDraw::DrawFramedText;
        item->valueType = DialDef::StringValue;
        SetOwnText(*item);
        break;
    case DialDef::FramedNumberItem:
        item->Draw = DialDraw::DrawFramedNumber;
        break;
    case DialDef::FramedBoolItem:
        item->Draw = DialDraw::DrawFramedText;
        item->valueType = DialDef::BooleanValue;
        break;
    case DialDef::DragItem:
        item->Draw = DialDraw::DrawDrag;
        item->tail.drag.state = 0;
        break;
    case DialDef::TrueFalseItem:
    case DialDef::HighLowItem:
    case DialDef::ListItem:
        item->Draw = DialDraw::DrawList;
        item->valueType = DialDef::ByteValue;
        // Points into the item itself, so an item copied to another place needs this pointer set
        // again.
        item->tail.list.markSetPointer = &item->tail.list.markSet;
        item->tail.list.markSet = 0;
        item->tail.list.firstMarkEntry = 0;
        item->tail.list.firstValueEntry = 0;
        break;
    case DialDef::Drag2Item:
        item->Draw = DialDraw::DrawButton;
        item->valueType = DialDef::BooleanValue;
        SetTextPointer(*item);
        // The links are item numbers in the same dialog; ResetDrag ignores a link of 0 or below,
        // which means no linked item.
        ResetDrag(item->tail.linkedHorizontal);
        ResetDrag(item->tail.linkedVertical);
        break;
    case DialDef::EditTextItem:
        item->Draw = DialDraw::DrawEditText;
        item->valueType = DialDef::StringValue;
        SetOwnText(*item);
        break;
    case DialDef::ArrayItem:
        item->Draw = DialDraw::DrawArray;
        break;
    case DialDef::OffscreenItem:
    case DialDef::GraphicsWindowItem:
        item->Draw = DialDraw::DrawPortItem;
        break;
    case DialDef::UserItem:
        break;
    case DialDef::PaneItem:
        item->Draw = DialDraw::DrawPane;
        item->valueType = DialDef::BooleanValue;
        SetTextPointer(*item);
        break;
    default:
        // An unknown kind is switched off and hidden, and keeps the empty slots set above.
        item->enabled = false;
        item->visible = false;
        item->active = false;
        break;
    }
    // Done after the switch, which has by then cleared the mark and first-entry fields of the
    // list.
    if (item->kind == DialDef::TrueFalseItem) {
        MakeList(k, "FALSE", "TRUE");
    } else if (item->kind == DialDef::HighLowItem) {
        MakeList(k, "LOW", "HIGH");
    }
    CenterItemText(k);
}

void ResetDrag(std::int16_t k) {
    DialogItem* item = CurrentItem(k);
    if (k > 0 && item != nullptr) {
        item->tail.drag.state = 0;
    }
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the calls below, so that an Init that leads back here returns at once instead of
    // recursing.
    initialised = true;
    Dial::Init();
    DialDef::Init();
    DialDraw::Init();
    Graf::Init();
}

} // namespace DialSupport
