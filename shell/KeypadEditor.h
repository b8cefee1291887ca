// The keypad editor, driven one key at a time: the GOLD prefix (the Insert key) with typed
// repeat counts, the plain and GOLD key tables, mouse and window codes, the editor macro, the
// editor's reset and the entry that runs the application from the command buffer.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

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

// GOLD is pending; the count for the next command (1 unless typed) and whether a digit was
// typed after GOLD.
extern bool Gold;
extern std::int32_t RepeatCount;
extern bool CountTyped;
// FNDNXT takes a search string that is a positive number as a line number.
extern bool LineMode;

constexpr std::uint8_t GoldKey = 45;

// Carries out one key on the edited buffer; FALSE for the window codes that the caller must
// also see (activate, window selected). While a line is edited (LineEdit.Editing) keys are
// dropped: they belong to that edit.
bool EditorKey(std::uint8_t& code, char& ch, std::uint8_t& modifiers);
bool GoldPending();
bool IsGoldKey(std::uint8_t code);
// "Invalid key: " with the code, the character's number and the modifiers held.
void InvalidKey(std::uint8_t code, char ch, std::uint8_t modifiers);
// The text followed by ": ON." or ": OFF.".
void ShowToggle(ConstCharArray text, bool on);
void ResetSelectUnlessShift(std::uint8_t modifiers);
// The mouse and window codes; TRUE when the key was taken, with the editor's result.
bool MouseAndWindowKey(std::uint8_t& code, char& ch, std::uint8_t& modifiers, bool& result);
void SelectWord();
// GOLD L, GOLD S, GOLD X.
void LearnMacro();
void StopMacro();
void ExecuteMacro(std::int32_t count);
// An executing macro stops, with no GOLD prefix or count of its keys left pending; the screen is
// redrawn when it ran without showing updates.
void EndMacroExecution();
// While a macro executes: TRUE when ESC or control-B was typed meanwhile (the key is taken). The
// host is asked at most every tenth of a second, running the Windows messages that wait.
bool MacroBreakTyped();
// I-beam over the editor terminal of the front editor window, else the arrow.
void SetEditCursorShape();
void ResetEditor();
void ClearGold();
// Makes the command buffer the edited one and runs the Shell's main procedure; its result.
bool EditCommandBuffer();
void GetShellParameters(CharArray directory, bool& flag1, CharArray text, std::int32_t& number,
                        bool& flag2);
// Edits until a key's result is FALSE: the first with its set-up, the second as it stands.
void RunEditor();
bool EditLoop(std::uint8_t& code, char& ch, std::uint8_t& modifiers);

} // namespace KeypadEditor
