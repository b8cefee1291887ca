// Step lines in both directions, not built yet: no line makes a step and no step has a text.
#include "dialogs/MacroDefs.h"

namespace MacroDefs {

bool ParseMacroStep(CharArray, DialDef::MacroEntry& step, DialogFinder, bool) {
    step.item = 0;
    return false;
}

void ParseKeySpec(ConstCharArray, std::int32_t, std::uint8_t& keyCode, char& ch,
                  std::uint8_t& modifiers, bool& anyModifier, bool& frontOnly, bool&) {
    keyCode = 0;
    ch = 0;
    modifiers = 0;
    anyModifier = false;
    frontOnly = true;
}

void KeyToText(std::uint8_t, char, std::uint8_t, bool, bool, bool, CharArray) {}

void ParseMenuStep(CharArray, DialDef::MacroEntry& step, std::int32_t&) {
    step.item = 0;
}

void ParseItemStep(DialDef::DialogRecord*, CharArray, DialDef::MacroEntry& step, std::int32_t&,
                   bool) {
    step.item = 0;
}

bool FormatStep(const DialDef::MacroEntry&, CharArray line, bool& written, DialogFinder) {
    if (line.high >= 0) {
        line[0] = '\0';
    }
    written = false;
    return false;
}

bool WriteMacroStep(const DialDef::MacroEntry&, DialogFinder) {
    return false;
}

bool WriteStepOfMacro(std::int32_t i, const DialDef::MacroEntry* steps, std::int32_t high,
                      std::int32_t stepCount, DialogFinder) {
    if (steps == nullptr || i < 0 || i > high || i >= stepCount) {
        return false;
    }
    for (std::int32_t s = 0; s <= i; ++s) {
        if (steps[s].item == 0 || steps[s].item < -2) {
            return false;
        }
    }
    return true;
}

bool AppendItemValue(DialDef::DialogRecord*, const DialDef::MacroEntry&, CharArray) {
    return false;
}

void FormatMenuStep(const DialDef::MacroEntry&, CharArray) {}

void MenuItemName(std::int32_t, std::int32_t, CharArray text, bool) {
    if (text.high >= 0) {
        text[0] = '\0';
    }
}

} // namespace MacroDefs
