// The mouse side of the engine: which item a click hits and how a pressed item is tracked.
// Layout editing, button tracking, the wait for a second click and number dragging are not
// built yet: a click acts on the item it hits.
#include "dialogs/Dial.h"

#include "dialogs/DialShared.h"
#include "toolkit/TerminalInput.h"

namespace Dial {

namespace {

using DialDef::Contains;
using namespace TerminalInput;

// The first item that the point hits, from N down to 1 or from 1 up to N; 0 none.
std::int16_t HitItem(const DialogRecord& dialog, const Host::Point& p, bool downwards,
                     bool anyShown, bool anyActive) {
    const std::int32_t n = dialog.itemCount;
    for (std::int32_t i = 1; i <= n; ++i) {
        const std::int32_t k = downwards ? n + 1 - i : i;
        const DialDef::DialogItem* item = DialDef::Item(dialog, k);
        if (item != nullptr && (anyShown || IsItemShown(&dialog, k)) &&
            (anyActive || item->active) && Contains(item->rect, p)) {
            return static_cast<std::int16_t>(k);
        }
    }
    return 0;
}

void Unhilite(DialogRecord* dialog, std::int16_t k) {
    DialDef::DialogItem* item = DialDef::Item(*dialog, k);
    if (dialog->open && item != nullptr && item->hilited) {
        item->hilited = false;
        if (IsItemShown(dialog, k)) {
            RedrawItem(dialog, k);
        }
    }
}

} // namespace

bool Click(char, ModifierSet modifiers, bool configClicks, bool isDouble, RedrawProc) {
    DialogRecord* dialog = Engine.dialog;
    if (!IsOpen(dialog)) {
        return false;
    }
    const bool optionDown = configClicks && (modifiers & option) != 0;
    const bool controlDown = configClicks && (modifiers & control) != 0;
    const bool both = optionDown && controlDown;
    const bool either = optionDown || controlDown;
    const bool shiftControl = controlDown && (modifiers & shift) != 0;
    if (!dialog->configurable && either) {
        return false;
    }
    const Host::Point global = {HostEvent.x, HostEvent.y};
    Host::Point point = {};
    if (!IsPointInDialog(dialog, global, point)) {
        return false;
    }
    const std::int16_t k = HitItem(*dialog, point, both || shiftControl, shiftControl, either);
    if (k == 0) {
        return false;
    }
    if (optionDown) {
        return true; // moving items by the mouse comes with layout editing
    }
    const DialDef::DialogItem* item = DialDef::Item(*dialog, k);
    if (item->value == nullptr || !TrackClick(k, either)) {
        return true;
    }
    if (controlDown) {
        HiliteItem(k, false); // the configuration editor comes with layout editing
        return true;
    }
    if (!dialog->ItemFilter(k) && item->enabled && item->active) {
        const bool edit = isDouble || (modifiers & (option | shift)) != 0;
        if (!ItemClick(k, isDouble ? KeyDoubleMouse : KeyMouse, '\0', modifiers, edit, true,
                       point.x, point.y)) {
            Unhilite(dialog, k);
        }
    } else {
        Unhilite(dialog, k);
    }
    return true;
}

bool TrackClick(std::int16_t, bool) {
    return true;
}

bool WaitSecondClick(ModifierSet&) {
    return false;
}

void DragNumbers(std::int16_t, std::int16_t, std::int16_t) {}

} // namespace Dial
