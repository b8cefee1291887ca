// Editing one line of text in place at the editor terminal's cursor.
#include "toolkit/LineEdit.h"

#include <algorithm>

#include "runtime/Strings.h"
#include "shell/EditView.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/TerminalInput.h"

namespace LineEdit {

namespace {

bool initialised = false;
constexpr std::int32_t MaxLength = 255;

} // namespace

std::int32_t FieldWidth = 79;
std::uint8_t LastCode = 1;
char LastChar = '\0';
std::uint8_t LastModifiers = 0;

void EditPromptAnswer(CharArray s) {
    ANSITerm::TermRec* term = ShellGlobals::EditorTerminal;
    char line[MaxLength + 1] = "";
    std::int32_t limit = std::min({MaxLength, s.high, std::max(FieldWidth, 0)});
    std::int32_t length = 0;
    for (; length < limit && length <= s.high && s[length] != '\0'; ++length) {
        line[length] = s[length];
    }
    line[length] = '\0';
    if (term == nullptr) {
        LastCode = 0;
        return;
    }
    ANSITerm::WriteTerm(term, line);
    bool caret = term->caretEnabled;
    ANSITerm::EnableCaret(term);
    ANSITerm::ShowCaret(term);
    for (;;) {
        LastCode = 0;
        EditView::ReadEditorKey(LastCode, LastChar, LastModifiers);
        if (LastCode == TerminalInput::KeyNone || LastCode == TerminalInput::KeyConsumed) {
            continue;
        }
        if (LastCode > TerminalInput::KeyDelete) {
            break;
        }
        if (LastCode == TerminalInput::KeyCharacter && static_cast<unsigned char>(LastChar) >= 32) {
            if (length < limit) {
                const char one[2] = {LastChar, '\0'};
                line[length++] = LastChar;
                line[length] = '\0';
                ANSITerm::WriteTerm(term, one);
                ANSITerm::ShowCaret(term);
            }
        } else if (LastCode == TerminalInput::KeyBackspace) {
            if (length > 0) {
                line[--length] = '\0';
                ANSITerm::CursorLeft(term, 1);
                ANSITerm::WriteTerm(term, " ");
                ANSITerm::CursorLeft(term, 1);
                ANSITerm::ShowCaret(term);
            }
        } else {
            Strings::Assign(s, line);
            break;
        }
    }
    ANSITerm::HideCaret(term);
    if (!caret) {
        ANSITerm::DisableCaret(term);
    }
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    ANSITerm::Init();
    Strings::Init();
    FieldWidth = 79;
    LastCode = 1;
    LastChar = '\0';
    LastModifiers = 0;
}

} // namespace LineEdit
