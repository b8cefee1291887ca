// Editing one line of text in place at the editor terminal's cursor.
#include "toolkit/LineEdit.h"

#include <algorithm>

#include "host/HostPorts.h"
#include "runtime/Strings.h"
#include "shell/EditView.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/TerminalInput.h"

namespace LineEdit {

namespace {

bool initialised = false;
constexpr std::int32_t MaxLength = 255;

// Where the keys come from and what ends the line: sequential input polls the terminal and
// ends at Return or keypad Enter; a prompt reads the editor's keys and ends at any other key.
enum class Source { Terminal, Prompt };

// The line being edited, shown from the terminal cursor's position at the start.
struct Field {
    ANSITerm::TermRec* term = nullptr;
    char line[MaxLength + 1] = "";
    std::int32_t length = 0;
    std::int32_t limit = 0; // at most MaxLength
};

// The starting text, cut to the limit, written at the terminal's cursor.
void Start(Field& field, ConstCharArray s) {
    field.length = 0;
    while (field.length < field.limit && field.length <= s.high && s[field.length] != '\0') {
        field.line[field.length] = s[field.length];
        ++field.length;
    }
    field.line[field.length] = '\0';
    ANSITerm::WriteTerm(field.term, field.line);
    ANSITerm::ShowCaret(field.term);
}

void Append(Field& field) {
    if (field.length >= field.limit) {
        return;
    }
    const char one[2] = {LastChar, '\0'};
    field.line[field.length++] = LastChar;
    field.line[field.length] = '\0';
    ANSITerm::WriteTerm(field.term, one);
    ANSITerm::ShowCaret(field.term);
}

void RemoveLast(Field& field) {
    if (field.length == 0) {
        return;
    }
    field.line[--field.length] = '\0';
    ANSITerm::CursorLeft(field.term, 1);
    ANSITerm::WriteTerm(field.term, " ");
    ANSITerm::CursorLeft(field.term, 1);
    ANSITerm::ShowCaret(field.term);
}

bool EndsLine(Source source) {
    using namespace TerminalInput;
    return source == Source::Prompt || (LastCode == KeyCharacter && LastChar == '\r') ||
           LastCode == KeyPadEnter;
}

// The key loop of both edits: TRUE when a key ended the line, FALSE when a mouse, window or
// menu event abandoned a prompt.
bool KeyLoop(Field& field, Source source) {
    using namespace TerminalInput;
    for (;;) {
        LastCode = KeyNone;
        if (source == Source::Prompt) {
            EditView::ReadEditorKey(LastCode, LastChar, LastModifiers);
            if (LastCode > KeyDelete) {
                return false;
            }
        } else {
            ANSITerm::ReadKey(field.term, LastCode, LastChar, LastModifiers);
        }
        KeyHook(LastCode, LastChar, LastModifiers);
        if (LastCode == KeyNone || LastCode == KeyConsumed) {
            continue;
        }
        if (LastCode == KeyCharacter && static_cast<unsigned char>(LastChar) >= 32) {
            Append(field);
        } else if (LastCode == KeyBackspace) {
            RemoveLast(field);
        } else if (EndsLine(source)) {
            return true;
        }
    }
}

} // namespace

char Line[LineSize] = "";
bool Selected = false;
bool ClearOnDelete = true;
bool InsertMode = true;
bool Editing = false;
char PendingEdit = 0;
char History[HistorySize][LineSize] = {};
std::int32_t HistoryIndex = 0;
LineEditProcs Procs = {};
std::int32_t FieldWidth = 79;
std::uint8_t LastCode = 1;
char LastChar = '\0';
std::uint8_t LastModifiers = 0;
KeyHookProc KeyHook = NoKeyHook;

void NoKeyHook(std::uint8_t&, char&, std::uint8_t&) {}

void ReadTerminalLine(CharArray s) {
    Field field;
    field.term = ShellGlobals::EditorTerminal;
    if (field.term == nullptr) {
        LastCode = TerminalInput::KeyNone;
        return;
    }
    field.limit = std::clamp(s.high, 0, MaxLength);
    Host::PortRecord* port = nullptr;
    Host::GetPort(port);
    Start(field, s);
    KeyLoop(field, Source::Terminal);
    Strings::Assign(s, field.line);
    ANSITerm::HideCaret(field.term);
    Host::SetPort(port);
}

void EditPromptAnswer(CharArray s) {
    Field field;
    field.term = ShellGlobals::EditorTerminal;
    if (field.term == nullptr) {
        LastCode = TerminalInput::KeyNone;
        return;
    }
    field.limit = std::min({MaxLength, std::max(s.high, 0), std::max(FieldWidth, 0)});
    Host::PortRecord* port = nullptr;
    Host::GetPort(port);
    bool caret = field.term->caretEnabled;
    ANSITerm::EnableCaret(field.term);
    Start(field, s);
    if (KeyLoop(field, Source::Prompt)) {
        Strings::Assign(s, field.line);
    }
    ANSITerm::HideCaret(field.term);
    if (!caret) {
        ANSITerm::DisableCaret(field.term);
    }
    Host::SetPort(port);
}

void ReadLine(CharArray s) {
    ReadTerminalLine(s);
}

// Stand-in until the graphics back end: the field is left as it is and the edit cancelled.
void EditGraphicString(Graf::GrafPort*, double, double, double, CharArray, std::int32_t,
                       const Host::Rect&) {
    LastCode = TerminalInput::KeyCharacter;
    LastChar = '\x1b';
}

void SetPendingPaste() {
    PendingEdit = 1;
}

void SetPendingCut() {
    PendingEdit = 2;
}

void SetPendingCopy() {
    PendingEdit = 3;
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
    KeyHook = NoKeyHook;
}

} // namespace LineEdit
