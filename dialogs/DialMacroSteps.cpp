// Macro steps of items, keys and menu commands: made from the engine's state and replayed.
#include <cstring>

#include "dialogs/Dial.h"
#include "dialogs/DialEdit.h"
#include "dialogs/DialShared.h"
#include "dialogs/DialSupport.h"
#include "runtime/Strings.h"
#include "toolkit/Menus.h"

namespace Dial {

using DialDef::DialogItem;
using DialDef::IsListKind;
using DialDef::KeyStep;
using DialDef::MacroEntry;
using DialDef::MenuStep;
using DialDef::ReadAs;
using DialDef::WriteAs;

namespace {

constexpr std::int32_t FirstMenu = 2;
constexpr std::uint8_t ByteLimit = 255;
constexpr std::uint8_t ByteOverflow = 173;

// A secret: its text never goes into a step, and a step never overwrites it.
bool HoldsSecret(const DialogItem& item) {
    return item.hiddenText;
}

std::uint16_t Marks(const DialogItem& item) {
    const std::uint16_t* marks = item.tail.list.markSetPointer;
    return marks != nullptr ? *marks : 0;
}

// The item's value into the step by type; rel subtracts the start values' same field.
void TakeValue(const DialogItem& item, MacroEntry& step, const MacroEntry& start, bool rel) {
    const void* v = item.value;
    switch (item.valueType) {
    case DialDef::LongRealValue:
        WriteAs(step.value, ReadAs<double>(v) - (rel ? ReadAs<double>(start.value) : 0.0));
        break;
    case DialDef::RealValue:
        WriteAs(step.value, ReadAs<float>(v) - (rel ? ReadAs<float>(start.value) : 0.0f));
        break;
    case DialDef::LongIntValue: {
        const std::int64_t d =
            std::int64_t{ReadAs<std::int32_t>(v)} - (rel ? ReadAs<std::int32_t>(start.value) : 0);
        WriteAs(step.value, static_cast<std::int32_t>(d));
        break;
    }
    case DialDef::IntegerValue:
    case DialDef::Set16Value: {
        const std::int32_t d =
            ReadAs<std::int16_t>(v) - (rel ? ReadAs<std::int16_t>(start.value) : 0);
        WriteAs(step.value, static_cast<std::int16_t>(d));
        break;
    }
    case DialDef::BooleanValue:
        step.value[0] = *static_cast<const std::uint8_t*>(v);
        break;
    case DialDef::ByteValue: {
        const std::int32_t b = *static_cast<const std::uint8_t*>(v);
        WriteAs(step.value,
                static_cast<std::int16_t>(b - (rel ? ReadAs<std::int16_t>(start.value) : 0)));
        if (IsListKind(item.kind)) {
            std::uint16_t marks = Marks(item);
            if (rel) {
                marks = static_cast<std::uint16_t>(marks & ~ReadAs<std::uint16_t>(start.value + 2));
            }
            WriteAs(step.value + 2, marks);
        }
        break;
    }
    case DialDef::StringValue:
        if (!HoldsSecret(item) && item.length >= 1) {
            DialDef::CopyString(static_cast<const char*>(v), item.length - 1, step.text,
                                item.length, DialDef::TextSize);
        }
        break;
    default:
        break;
    }
}

// A list index set from a step: absolutely onto an enabled entry, or moved by a difference
// past one disabled entry and held within the entries.
void SetListValue(const DialogRecord& dialog, std::int16_t k, DialogItem& item,
                  const MacroEntry& step, bool relative) {
    auto* index = static_cast<std::uint8_t*>(item.value);
    std::uint16_t* marks = item.tail.list.markSetPointer;
    const std::int16_t stepIndex = ReadAs<std::int16_t>(step.value);
    const std::uint16_t stepMarks = ReadAs<std::uint16_t>(step.value + 2);
    if (!relative) {
        if (DialDef::IsListEntryEnabled(dialog, k, stepIndex + 1)) {
            *index = static_cast<std::uint8_t>(stepIndex);
            if (marks != nullptr) {
                *marks = stepMarks;
            }
        }
        return;
    }
    const std::int32_t count = item.tail.list.entryCount;
    std::int32_t v = *index + stepIndex;
    if (v < 1) {
        v = 0;
    } else if (v >= count) {
        v = count - 1;
    }
    if (stepIndex < 0 && v > 0 && !DialDef::IsListEntryEnabled(dialog, k, v + 1)) {
        v -= 1;
    } else if (stepIndex >= 1 && v < count && !DialDef::IsListEntryEnabled(dialog, k, v + 1)) {
        v += 1;
    }
    if (DialDef::IsListEntryEnabled(dialog, k, v + 1)) {
        *index = static_cast<std::uint8_t>(v);
        if (marks != nullptr) {
            *marks = static_cast<std::uint16_t>(*marks | stepMarks);
        }
    }
}

// The step's value into the item by type: assigned, or added when relative.
void SetValue(const DialogRecord& dialog, std::int16_t k, DialogItem& item, const MacroEntry& step,
              bool relative) {
    void* v = item.value;
    switch (item.valueType) {
    case DialDef::LongRealValue:
        WriteAs(v, ReadAs<double>(step.value) + (relative ? ReadAs<double>(v) : 0.0));
        break;
    case DialDef::RealValue:
        WriteAs(v, ReadAs<float>(step.value) + (relative ? ReadAs<float>(v) : 0.0f));
        break;
    case DialDef::LongIntValue: {
        const std::int64_t sum = std::int64_t{ReadAs<std::int32_t>(step.value)} +
                                 (relative ? ReadAs<std::int32_t>(v) : 0);
        WriteAs(v, static_cast<std::int32_t>(sum));
        break;
    }
    case DialDef::IntegerValue:
    case DialDef::Set16Value: {
        const std::int32_t sum =
            ReadAs<std::int16_t>(step.value) + (relative ? ReadAs<std::int16_t>(v) : 0);
        WriteAs(v, static_cast<std::int16_t>(sum));
        break;
    }
    case DialDef::BooleanValue:
        *static_cast<std::uint8_t*>(v) = step.value[0];
        break;
    case DialDef::ByteValue:
        if (IsListKind(item.kind)) {
            SetListValue(dialog, k, item, step, relative);
        } else if (!relative) {
            *static_cast<std::uint8_t*>(v) =
                static_cast<std::uint8_t>(ReadAs<std::int16_t>(step.value));
        } else {
            const std::int32_t sum =
                *static_cast<std::uint8_t*>(v) + ReadAs<std::int16_t>(step.value);
            *static_cast<std::uint8_t*>(v) =
                sum <= 0 ? 0 : (sum < ByteLimit ? static_cast<std::uint8_t>(sum) : ByteOverflow);
        }
        break;
    case DialDef::StringValue:
        if (item.length >= 1) {
            DialDef::CopyString(step.text, DialDef::TextSize - 1,
                                CharArray(static_cast<char*>(v), item.length - 1),
                                DialDef::TextSize, item.length);
        }
        break;
    default:
        break;
    }
}

void MoveRelativeFlags() {
    RelativeStep = RelativeNext;
    RelativeNext = false;
}

void PlayMenuStep(const MacroEntry& step, bool execute) {
    for (std::int32_t m = FirstMenu; m <= Menus::MenuLimit; ++m) {
        const Menus::MenuRec& menu = Menus::MenuTable[m];
        if (menu.hostMenu == nullptr ||
            !Strings::EqualNoCase(menu.title, ConstCharArray(step.text, DialDef::TextSize - 1))) {
            continue;
        }
        std::int32_t number = m;
        const std::int32_t entry = ReadAs<std::int32_t>(step.value);
        if (!step.keyAssignment && execute) {
            Menus::DoMenuCommand(number, entry);
        } else if (step.keyAssignment) {
            Menus::SetMenuEntryKey(number, entry, step.character);
        }
        return;
    }
}

void PlayItemStep(DialogRecord* dialog, const MacroEntry& step, bool execute) {
    const std::int16_t k = step.item;
    DialogItem* item = DialDef::Item(*dialog, k);
    if (step.keyAssignment && !step.secondKey) {
        DialDef::SetItemKey(*dialog, k, step.keyCode, step.character, step.modifiers,
                            step.anyModifier, step.frontOnly);
        return;
    }
    if (step.keyAssignment) {
        if (IsListKind(item->kind)) {
            const bool upper = item->anyModifier && step.keyCode == TerminalInput::KeyCharacter;
            item->tail.list.secondKeyChar = upper ? DialDef::Cap(step.character) : step.character;
            item->tail.list.secondKeyCode = step.keyCode;
        }
        return;
    }
    if (!IsItemUsable(dialog, k) || dialog->ItemFilter(k) || !MayUseItem(dialog, k) ||
        item->value == nullptr) {
        return;
    }
    if (item->valueType == DialDef::StringValue && HoldsSecret(*item)) {
        return; // a step never carries the secret, so it has nothing to set
    }
    SetValue(*dialog, k, *item, step, RelativeStep);
    DialDef::WriteBack(*dialog, k);
    if (!execute) {
        MoveRelativeFlags();
    }
    Engine.item = k;
    Engine.keyCode = step.keyCode;
    Engine.keyChar = step.character;
    Engine.keyModifiers = step.modifiers;
    Engine.eventState = 3;
    if (execute && ExecuteItemProcs) {
        if ((item->kind == DialDef::ButtonItem || item->kind == DialDef::SwitchItem) &&
            IsItemShown(dialog, k)) {
            HiliteItem(k, true);
        }
        item->Action();
    }
    // The Action may have closed the dialog, which frees its items.
    if (dialog->open && Engine.dialog == dialog) {
        DialDef::Item(*dialog, k)->hilited = false;
        AfterItem(dialog, k);
    }
    if (dialog->open && Engine.dialog == dialog) {
        DrawItem(k, true);
    }
    Engine.item = 0;
    Engine.keyCode = 0;
    Engine.eventState = 0;
}

} // namespace

void MakeItemEvent(DialogRecord* dialog, std::int16_t item, MacroEntry& step, bool relative) {
    MacroEntry made = {};
    made.item = KeyStep;
    made.keyCode = Engine.keyCode;
    made.character = Engine.keyChar;
    made.modifiers = Engine.keyModifiers;
    if (IsOpen(dialog)) {
        made.dialogId = dialog->idChar;
        made.item = item;
        const bool rel = relative && RelativeStep;
        if (item == MenuStep) {
            made.dialogId = '@';
            made.menuNumber = Menus::LastMenu;
            WriteAs(made.value, Menus::LastItem);
            if (Menus::LastMenu >= 0 && Menus::LastMenu <= Menus::MenuLimit) {
                const char* title = Menus::MenuTable[Menus::LastMenu].title;
                DialDef::CopyString(title, DialDef::TextSize - 1, made.text, DialDef::TextSize,
                                    DialDef::TextSize);
            }
        } else if (item != KeyStep) {
            const DialogItem* it = item >= 1 ? DialDef::Item(*dialog, item) : nullptr;
            if (it == nullptr) {
                made.item = 0; // no such item
            } else {
                made.anyModifier = it->anyModifier;
                if (it->value != nullptr) {
                    TakeValue(*it, made, dialog->startValues, rel);
                }
                if (relative) {
                    MoveRelativeFlags();
                }
            }
        }
    }
    step = made;
}

void PlayItemEvent(DialogRecord* dialog, MacroEntry& step, bool execute) {
    DialSupport::SavedState save;
    if (!IsOpen(dialog) || !DialSupport::EnterDialog(save, dialog)) {
        return;
    }
    const MacroEntry played = step;
    if (played.item == MenuStep) {
        PlayMenuStep(played, execute);
    } else if (played.item == KeyStep) {
        if (execute) {
            KeyCode code = played.keyCode;
            char ch = played.character;
            ModifierSet modifiers = played.modifiers;
            dialog->UnhandledEvent(code, ch, modifiers);
        }
    } else if (played.item >= 1 && played.item <= dialog->itemCount) {
        PlayItemStep(dialog, played, execute);
    }
    MoveRelativeFlags();
    DialSupport::LeaveDialog(save);
}

void PlayItemEvents(DialogRecord* dialog, MacroEntry* steps, std::int32_t count) {
    if (steps == nullptr) {
        return;
    }
    for (std::int32_t i = 0; i < count && steps[i].item != 0; ++i) {
        PlayItemEvent(dialog, steps[i], true);
    }
}

void RestoreStartValues(DialogRecord* dialog) {
    DialEdit::EditAccepted = true;
    if (!IsOpen(dialog)) {
        return;
    }
    // The start values are absolute: they are put back as they are, and the one-shot relative
    // flags of the recording stay as they were.
    const bool step = RelativeStep;
    const bool next = RelativeNext;
    RelativeStep = false;
    RelativeNext = false;
    MacroEntry start = dialog->startValues;
    PlayItemEvent(dialog, start, false);
    RelativeStep = step;
    RelativeNext = next;
}

} // namespace Dial
