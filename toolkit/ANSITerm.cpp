// Character-grid terminal windows and their key input.
#include "toolkit/ANSITerm.h"

#include <cstring>

#include "host/HostEvents.h"
#include "toolkit/GraphicsSetup.h"
#include "toolkit/TerminalInput.h"

namespace ANSITerm {

std::int32_t CaretShape = 2;
bool KeypadAllowed = true;

namespace {

bool initialised = false;

} // namespace

bool IsTerminal(const void* record) {
    return record != nullptr &&
           std::memcmp(static_cast<const TermRec*>(record)->tag, "ANSI\0\0\0", 8) == 0;
}

bool ReadKey(TermRec* term, std::uint8_t& code, char& ch, std::uint8_t& modifiers) {
    return TerminalInput::GetTerminalKey(term, code, ch, modifiers);
}

void WaitKey(TermRec* term, std::uint8_t& code, char& ch) {
    code = 0;
    ch = '\0';
    if (term == nullptr) {
        return;
    }
    if (term->caretEnabled && !TerminalInput::PushedBack) {
        ShowCaret(term);
    }
    std::uint8_t modifiers = 0;
    while (!TerminalInput::GetTerminalKey(term, code, ch, modifiers)) {
    }
}

bool KeyAvailable() {
    return TerminalInput::PushedBack || TerminalInput::EventWaiting();
}

void PushBackKey(TermRec*) {
    TerminalInput::PushedBack = true;
    TerminalInput::PushedCode = TerminalInput::LastCode;
    TerminalInput::PushedChar = TerminalInput::LastChar;
    TerminalInput::PushedModifiers = TerminalInput::LastModifiers;
}

void FlushKeys(TermRec*) {
    if (TerminalInput::LastCode != TerminalInput::KeyUpdate) {
        TerminalInput::WindowSelected = false;
        TerminalInput::PushedBack = false;
        TerminalInput::EventWindow = nullptr;
        TerminalInput::LastCode = 0;
    }
    Host::FlushEvents(-1, 0);
}

Host::WindowRecord* EventWindow() {
    std::uint8_t code = TerminalInput::LastCode;
    return code >= TerminalInput::KeyMouse && code <= TerminalInput::KeyWindowClose
               ? TerminalInput::EventWindow
               : nullptr;
}

void GetMouseCell(TermRec* term, std::int32_t& row, std::int32_t& column) {
    row = term != nullptr ? term->mouseRow : 1;
    column = term != nullptr ? term->mouseColumn : 1;
}

std::uint8_t GetModifiers() {
    return TerminalInput::GetModifiers();
}

void HideCaret(TermRec* term) {
    if (term != nullptr) {
        term->caretDrawn = false;
    }
}

void ShowCaret(TermRec*) {}

void BlinkCaret(TermRec*) {}

void LayoutTerminal(TermRec* term) {
    if (term != nullptr) {
        term->needsLayout = true;
    }
}

void ClearScreen(TermRec* term) {
    if (term == nullptr) {
        return;
    }
    Graf::ErasePort(term->grafPort);
    term->caretDrawn = false;
    term->needsLayout = false;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    GraphicsSetup::Init();
    TerminalInput::Init();
    CaretShape = 2;
    KeypadAllowed = true;
    TerminalInput::ClearInputState();
}

} // namespace ANSITerm
