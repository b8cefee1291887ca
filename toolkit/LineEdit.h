// Editing one line of text in place at the editor terminal's cursor. This is the part the
// editor's prompts use: the answer is edited where the terminal's cursor stands.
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

// Sees every key polled while a line is edited, with the three last-key variables (code 0 when
// no key was read), before the key is handled; it may change them. `NoKeyHook` by default.
using KeyHookProc = void (*)(std::uint8_t& code, char& ch, std::uint8_t& modifiers);
extern KeyHookProc KeyHook;
void NoKeyHook(std::uint8_t& code, char& ch, std::uint8_t& modifiers);

// Edits the answer of an editor prompt in the editor terminal at its cursor, with keys from
// the editor's key source: characters of 32 and above are appended while the field has room,
// Backspace removes the last one, any other key ends the edit. A mouse, window or menu event
// (code above 47) ends it at once with s unchanged.
void EditPromptAnswer(CharArray s);

} // namespace LineEdit
