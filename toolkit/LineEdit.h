// Editing one line of text in place at the editor terminal's cursor. What is here stands in for
// the full line editor: the prompts' answers and sequential input are edited by appending
// characters and removing the last one, with every key shown to the key hook first.
#pragma once

#include <cstdint>

#include "runtime/OpenArray.h"

namespace LineEdit {

void Init();

// Columns of the terminal field; 79 at start-up.
extern std::int32_t FieldWidth;
// The last key read; after an edit, the key that ended it. Code 1 and character 0 at start-up.
extern std::uint8_t LastCode;
extern char LastChar;
extern std::uint8_t LastModifiers;

// Sees every key of an edit first, with the three last-key variables (code 0 after a poll that
// read nothing), and may change them. Persists between edits; callers that install one put
// NoKeyHook back when they are done.
using KeyHookProc = void (*)(std::uint8_t& code, char& ch, std::uint8_t& modifiers);
extern KeyHookProc KeyHook;
// Does nothing; the default of KeyHook.
void NoKeyHook(std::uint8_t& code, char& ch, std::uint8_t& modifiers);

// Edits s in the editor terminal at its cursor, keys polled from the terminal without waiting
// and handed to KeyHook after every poll: characters of 32 and above are appended while there
// is room (HIGH(s), at most 255), Backspace removes the last one, Return or keypad Enter ends
// the line; other keys are ignored. The current host port is left as it was. Without an
// editor terminal s stays as it is and the last code is 0.
void ReadTerminalLine(CharArray s);

// Edits the answer of an editor prompt in the editor terminal at its cursor, with keys from
// the editor's key source: like ReadTerminalLine with the field also limited by FieldWidth and
// the caret enabled, but any other key ends the edit. A mouse, window or menu event (code
// above 47) ends it at once, before the key hook, with s unchanged.
void EditPromptAnswer(CharArray s);

} // namespace LineEdit
