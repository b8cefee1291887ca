// Key input for the keypad editor's tests.
#include "tests/shell/KeypadKeys.h"

#include <gtest/gtest.h>

#include "host/HostEvents.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "shell/EditView.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellGlobals.h"
#include "tests/support/TestSupport.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/TerminalInput.h"

namespace KeypadKeys {

namespace {

constexpr int ReadLimit = 20000;

// An event queued (a null event in front of it does not hide it), a key pushed back, or the
// editor macro running.
bool Pending() {
    Host::HostEventRecord event;
    return Host::EventAvail(event) || TerminalInput::PushedBack ||
           KeypadEditor::EditorMacro.state == KeypadEditor::MacroExecuting;
}

} // namespace

HWND ShellHwnd() {
    return Host::ToHwnd(Host::WindowHandleOf(ShellGlobals::ShellHostWindow));
}

void Type(const std::string& text) {
    for (char ch : text) {
        TestSupport::SendChar(ShellHwnd(), ch);
    }
}

void Press(UINT virtualKey, bool extended) {
    TestSupport::SendKeyDown(ShellHwnd(), virtualKey, extended);
    TestSupport::SendKeyUp(ShellHwnd(), virtualKey, extended);
    TestSupport::PumpUntilIdle(0);
}

void Gold() {
    Press(VK_INSERT, true);
}

void Gold(const std::string& text) {
    Gold();
    Type(text);
}

void Keypad(int digit) {
    Press(static_cast<UINT>(VK_NUMPAD0 + digit));
}

void KeypadEnter() {
    Press(VK_RETURN, true);
}

void KeypadMinus() {
    Press(VK_SUBTRACT);
}

void KeypadPlus() {
    Press(VK_ADD);
}

void KeypadPoint() {
    Press(VK_DECIMAL);
}

void KeypadDivide() {
    Press(VK_DIVIDE, true);
}

void KeypadMultiply() {
    Press(VK_MULTIPLY);
}

// The key state is read when the posted messages are dispatched: they are dispatched before
// the key goes up.
Hold::Hold(UINT virtualKey) : key(virtualKey) {
    TestSupport::PressKeyWithSendInput(static_cast<WORD>(key), true);
}

Hold::~Hold() {
    TestSupport::PumpUntilIdle();
    TestSupport::PressKeyWithSendInput(static_cast<WORD>(key), false);
}

void Click(std::int32_t row, std::int32_t column, int times) {
    const ANSITerm::TermRec* term = ShellGlobals::ShellTerminal;
    // The middle of the cell, in the window's client pixels.
    const int x = term->leftEdge + (column - 1) * term->charWidth + term->charWidth / 2;
    const int y = term->topEdge + (row - 1) * term->lineHeight + term->lineHeight / 2;
    for (int n = 0; n < times; ++n) {
        TestSupport::SendMouseDown(ShellHwnd(), x, y);
        TestSupport::SendMouseUp(ShellHwnd(), x, y);
    }
}

void Run() {
    TestSupport::PumpUntilIdle();
    // A bound on the reads, so that a macro that never ends fails the test instead of hanging.
    for (int reads = 0; Pending(); ++reads) {
        if (reads == ReadLimit) {
            ADD_FAILURE() << "the editor still had keys after " << ReadLimit << " reads";
            KeypadEditor::EditorMacro.state = KeypadEditor::MacroIdle;
            break;
        }
        std::uint8_t code = 0;
        char ch = '\0';
        std::uint8_t modifiers = 0;
        EditView::ReadEditorKey(code, ch, modifiers);
        KeypadEditor::EditorKey(code, ch, modifiers);
    }
}

void Dispatch(std::uint8_t code, char ch, std::uint8_t modifiers) {
    KeypadEditor::EditorKey(code, ch, modifiers);
}

} // namespace KeypadKeys
