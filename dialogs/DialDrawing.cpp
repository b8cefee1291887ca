// Drawing dialogs: the whole dialog, one item, the common body of items, inverting and erasing.
#include "dialogs/Dial.h"

#include "dialogs/DialDef.h"
#include "dialogs/DialSupport.h"
#include "toolkit/Application.h"
#include "toolkit/Graf.h"
#include "toolkit/Wind.h"

namespace Dial {

using DialDef::DialogItem;

void DrawDialog(DialogRecord* dialog) {
    if (dialog == nullptr || !dialog->shown) {
        return;
    }
    DialSupport::SavedState save;
    if (!DialSupport::EnterDialog(save, dialog)) {
        return;
    }
    OpenListItem = 0;
    DialDef::StoreDialogBounds(dialog);
    if (!Application::InBackground) {
        dialog->front = Wind::IsFrontWind(dialog->port);
    }
    dialog->frameShown = dialog->shown && !dialog->iconised;
    const DialogItem* item0 = DialDef::Item(*dialog, 0);
    if (item0 != nullptr) {
        Graf::SetBackRGB(dialog->port, item0->color);
    }
    Wind::EraseWind(dialog->port);
    dialog->DrawBackground();
    for (std::int32_t k = dialog->itemCount; k >= 1; --k) {
        DrawItem(static_cast<std::int16_t>(k), true);
    }
    Wind::ValidateWind(dialog->port);
    dialog->redrawPending = false;
    DialSupport::LeaveDialog(save);
}

void DrawItem(std::int16_t k, bool) {
    DialogRecord* dialog = Engine.dialog;
    DialogItem* item = DialDef::Item(*dialog, k);
    if (k < 1 || item == nullptr) {
        return;
    }
    Host::PortRecord* saved = nullptr;
    if (!Graf::Focus(dialog->port, saved)) {
        return;
    }
    item->BeforeDraw();
    if (IsItemShown(dialog, k)) {
        dialog->redrawPending = true;
        item->Draw(k);
    }
    Graf::Unfocus(dialog->port, saved);
}

void ClearRedrawPending(DialogRecord* dialog) {
    if (dialog != nullptr) {
        dialog->redrawPending = false;
    }
}

void DrawItemBody(std::int16_t, std::int32_t) {}
void RedrawItem(DialogRecord*, std::int16_t) {}
void RedrawValues(DialogRecord*) {}
void DoForItem(DialogRecord*, std::int16_t, ItemFlagProc, bool) {}
void DoForAllItems(DialogRecord*, ItemFlagProc, bool) {}
void HiliteItem(std::int16_t, bool) {}
void InvertItem(std::int16_t) {}
void InvertDialogItem(DialogRecord*, std::int16_t) {}
void EraseItemArea(std::int16_t) {}
void EraseItemOwnColour(std::int16_t) {}
void EraseItemDialogColour(std::int16_t) {}
void EraseItem(DialogRecord*, std::int16_t) {}
void EraseItemToBackground(DialogRecord*, std::int16_t) {}
void EraseItemWithColour(DialogRecord*, std::int16_t, const Graf::RGBColor&) {}
void SelectPane(DialogRecord*, std::int16_t, std::int16_t) {}

} // namespace Dial
