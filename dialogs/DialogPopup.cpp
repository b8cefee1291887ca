// Pop-up lists. Until the pop-up menu exists a click steps to the next enabled entry.
#include "dialogs/DialogPopup.h"

#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialSupport.h"

namespace DialogPopup {

namespace {

bool initialised = false;

bool IsMouse(DialDef::KeyCode code) {
    return code == TerminalInput::KeyMouse || code == TerminalInput::KeyDoubleMouse;
}

// The next enabled entry after the value's, wrapping round; the value itself when none.
std::uint8_t NextEnabled(const DialDef::DialogRecord& dialog, std::int16_t k, std::uint8_t value,
                         std::int32_t count) {
    for (std::int32_t step = 1; step <= count; ++step) {
        const std::int32_t v = (value + step) % count;
        if (DialDef::IsListEntryEnabled(dialog, k, v + 1)) {
            return static_cast<std::uint8_t>(v);
        }
    }
    return value;
}

} // namespace

void Reset() {}

void TrackPopupItem(std::int16_t k) {
    DialDef::DialogRecord* dialog = Dial::Engine.dialog;
    DialDef::DialogItem* item = DialDef::Item(*dialog, k);
    if (k < 1 || item == nullptr || item->tail.list.menu == nullptr || item->value == nullptr) {
        return;
    }
    Dial::Engine.eventState = 1;
    bool act = true;
    if (IsMouse(Dial::Engine.keyCode)) {
        auto* value = static_cast<std::uint8_t*>(item->value);
        const std::uint8_t old = *value;
        *value = NextEnabled(*dialog, k, old, item->tail.list.entryCount);
        act = *value != old || item->alwaysExecute;
    }
    Dial::Engine.eventState = 3;
    if (act && Dial::ExecuteItemProcs) {
        DialSupport::DoItemAction(k, item->Action);
    }
    Dial::ItemHit(dialog, k);
    if (dialog->open && Dial::Engine.dialog == dialog) {
        Dial::DrawItem(k, true);
    }
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Dial::Init();
    DialSupport::Init();
}

} // namespace DialogPopup
