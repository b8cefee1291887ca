// The keypad editor with its GOLD prefix key.
#pragma once

#include <cstdint>

namespace KeypadEditor {

void Init();

constexpr std::int32_t MacroKeyLimit = 512;

// One recorded key, in the order the key-macro file stores it.
struct MacroKey {
    std::uint8_t modifiers;
    std::uint8_t code;
    char ch;
};

enum MacroState : std::uint8_t { MacroIdle = 0, MacroExecuting = 1, MacroLearning = 2 };

// The editor macro: the keys, the state, the 1-based position of the next key to record or
// replay, the length (the position after the last key; 1 or less: no macro) and the
// repetitions left of an execution.
struct EditorMacroRec {
    MacroKey keys[MacroKeyLimit];
    std::uint8_t state;
    std::int32_t position;
    std::int32_t length;
    std::int32_t repetitions;
};

extern EditorMacroRec EditorMacro;
// While FALSE, an executing macro draws nothing and the screen is redrawn once at its end.
extern bool ShowUpdates;

} // namespace KeypadEditor
