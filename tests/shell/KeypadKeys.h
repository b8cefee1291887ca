// Key input for the keypad editor's tests: window messages posted to the Shell window as a
// user's keys arrive, then read and dispatched the way the application runs the editor.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace KeypadKeys {

// The Shell window's host window.
HWND ShellHwnd();

// Characters as typed (WM_CHAR), control characters included.
void Type(const std::string& text);
// A key pressed and released; `extended` tells the navigation keys from the keypad's.
void Press(UINT virtualKey, bool extended = false);
// GOLD: the Insert key.
void Gold();
// GOLD followed by the text typed: a repeat count or a letter command.
void Gold(const std::string& text);
// Keypad 0 to 9 (as with Num Lock on); Enter, -, +, ., / and * of the keypad.
void Keypad(int digit);
void KeypadEnter();
void KeypadMinus();
void KeypadPlus();
void KeypadPoint();
void KeypadDivide();
void KeypadMultiply();

// While it lives, the key is held down for the input posted (Shift, Ctrl, a Windows key).
class Hold {
  public:
    explicit Hold(UINT virtualKey);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

  private:
    UINT key;
};

// The left button pressed and released over a cell of the Shell terminal (1-based row and
// column); twice or three times quickly for a double or triple click.
void Click(std::int32_t row, std::int32_t column, int times = 1);

// Dispatches the posted messages, then reads the editor's keys (EditView::ReadEditorKey) and
// carries each out (KeypadEditor::EditorKey) until no key is left and no editor macro runs.
void Run();
// One key handed to the editor as it stands, for the codes no host key gives (^H, 28, 29).
void Dispatch(std::uint8_t code, char ch, std::uint8_t modifiers = 0);

} // namespace KeypadKeys
