// The macro editor window: macro text edited with the keypad editor and executed line by line
// through the macro interpreter.
#include "dialogs/MacroEditor.h"

#include <algorithm>
#include <cstring>

#include "dialogs/MacroDefs.h"
#include "dialogs/Macros.h"
#include "host/HostEntry.h"
#include "host/HostEvents.h"
#include "host/HostWindows.h"
#include "runtime/BufferLoad.h"
#include "runtime/BufferStore.h"
#include "runtime/Clock.h"
#include "runtime/FileSelect.h"
#include "runtime/FileUtil.h"
#include "runtime/Files.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/KeypadCommands.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellGlobals.h"
#include "shell/TextTools.h"
#include "toolkit/Alerts.h"
#include "toolkit/Application.h"
#include "toolkit/Cursor.h"
#include "toolkit/Notebook.h"
#include "toolkit/TerminalInput.h"

namespace MacroEditor {

namespace {

bool initialised = false;

using namespace TerminalInput;

// The text lives in the Shell's own directory, beside its temporary buffer: the user's
// buffers are stored into files of their names (the quit's Yes, the save sets), and searched
// and changed by Find All and Replace All, and the macro text is none of them. The player's
// macro file bears the name the text would have there.
constexpr char BufferName[] = "/Shell/Macros.mac";
constexpr char MergeBufferName[] = "/Shell/MacroMerge";
// The file name the text is first offered to be saved as.
constexpr char DefaultSaveName[] = "Macros.mac";
// The name offered when the text is to be kept before it is dropped or replaced, where the
// name last used is none or the player's macro file.
constexpr char KeepName[] = "MacroText.mac";
constexpr char HelpLine1[] = "; ENTER -> Execute (selection or line)";
constexpr char HelpLine2[] = ";   ESC -> Abort execution";
// The interpreter takes lines of at most this many characters.
constexpr std::int32_t LineLimit = 255;
constexpr char ControlB = 2;
constexpr char Escape = 27;

using InterpretProc = bool (*)(CharArray line, bool begin, bool end, bool insideSelection,
                               bool allItems);

bool InterpretNothing(CharArray, bool, bool, bool, bool) {
    return false;
}

InterpretProc interpret = InterpretNothing;
// The caret is to be switched on again after the next key.
bool caretAfterKey = true;
// The buffer was made by the editor (not a user's buffer it found), so closing deletes it.
bool ownBuffer = false;
// The Shell's last-edited buffer from before the editor opened.
::Buffer::Handle savedLastBuffer = nullptr;

// The running execution: the editor terminal was the macro window at the last look; the next
// line to run and where the range starts and ends (1-based, the end column exclusive).
bool inMacroWindow = false;
std::int32_t currentLine = 0;
std::int32_t startColumn = 1;
std::int32_t endLine = 0;
std::int32_t endColumn = 1;
// A line is in the interpreter: idle time inside a modal loop it opened takes no step then.
bool lineRunning = false;

bool IsMacroWindowEdited() {
    return Terminal != nullptr && ShellGlobals::EditorTerminal == Terminal;
}

// Makes the macro buffer the edited one for a moment; the buffer edited before, NIL when the
// macro buffer already was. The Shell's last buffer stays as it was.
struct MacroBufferEdited {
    ::Buffer::Handle previous = nullptr;
    ::Buffer::Handle last = nullptr;
    MacroBufferEdited() {
        if (EditBuffers::EditedBuffer != Buffer) {
            previous = EditBuffers::EditedBuffer;
            last = EditBuffers::LastBuffer;
            EditBuffers::EditBuffer(Buffer, false, false, false);
        }
    }
    void Restore() {
        if (previous != nullptr) {
            EditBuffers::EditBuffer(previous, false, false, false);
            EditBuffers::LastBuffer = last;
            previous = nullptr;
        }
    }
};

// The text of the range's part of the current line.
std::int32_t LinePart(CharArray text) {
    const char* whole = TextLines::LineText(Buffer, currentLine);
    const std::int32_t length = TextLines::LineLength(Buffer, currentLine);
    std::int32_t to = length;
    if (currentLine == endLine) {
        to = std::min(to, std::max(endColumn - 1, 0));
    }
    const std::int32_t from = std::min(std::max(startColumn - 1, 0), to);
    const std::int32_t count = to - from;
    const std::int32_t kept = std::min(count, text.high);
    if (whole != nullptr && kept > 0) {
        std::memcpy(text.chars, whole + from, static_cast<std::size_t>(kept));
    }
    text[kept] = '\0';
    return count;
}

// The running line selected in the macro window.
void SelectRunningLine() {
    KeypadCommands::ResetSelect();
    EditView::GotoLineCol(currentLine, startColumn);
    KeypadCommands::StartSelect();
    if (currentLine == endLine) {
        EditView::GotoLineCol(endLine, endColumn);
    } else {
        EditView::GotoLineCol(currentLine + 1, 1);
    }
}

// The line number, ": " and the text in inverse on the macro window's status line.
void ShowRunningLine(ConstCharArray text) {
    char status[EditBuffers::LineSize + 16] = "";
    NumberText::AppendInt(currentLine, status, 0);
    Strings::Append(status, ": ");
    Strings::Append(status, text);
    ANSITerm::OpenStatusLine(Terminal);
    ANSITerm::SetTextMode(Terminal, 1);
    ANSITerm::WriteTerm(Terminal, status);
    ANSITerm::SetTextMode(Terminal, 0);
    ANSITerm::CloseStatusLine(Terminal);
}

void ReportLongLine() {
    char text[80] = " ## Macro line ";
    NumberText::AppendInt(currentLine, text, 0);
    Strings::Append(text, " longer than 255 characters: not executed ## ");
    Alerts::ShellNote(text);
}

void StartExecution();
void EndExecution(bool moveCursor);

void FinishExecution(bool success, bool defining) {
    if (defining) {
        Alerts::ShellNote(" ## Fewer \"END\" than \"BEGIN\" statements! ## ");
        success = false;
    }
    EndExecution(success);
}

void StartExecution() {
    Macros::Interpreting = true;
    inMacroWindow = IsMacroWindowEdited();
    caretAfterKey = true;
    if (inMacroWindow) {
        ANSITerm::DisableCaret(Terminal);
    }
    MacroBufferEdited edited;
    const EditBuffers::EditPosition& editor = EditBuffers::Editor;
    if (!editor.selectActive) {
        currentLine = editor.cursorLine;
        startColumn = 1;
        endLine = currentLine + 1;
        endColumn = 1;
    } else {
        EditBuffers::GetSelection(currentLine, startColumn, endLine, endColumn);
        KeypadCommands::ResetSelect();
    }
    edited.Restore();
    char none[1] = "";
    if (!interpret(CharArray(none), true, false, false, false)) {
        EndExecution(false);
    }
}

void EndExecution(bool moveCursor) {
    if (!Macros::Interpreting) {
        return;
    }
    MacroBufferEdited edited;
    KeypadCommands::ResetSelect();
    if (moveCursor) {
        const std::int32_t count = TextLines::LineCount(Buffer);
        if (currentLine > count) {
            if (TextLines::LineLength(Buffer, count) > 0) {
                EditView::GotoLineCol(count, TextLines::LineLength(Buffer, count) + 1);
                KeypadCommands::InsertLineBreaks(1);
            } else {
                currentLine -= 1;
            }
        }
        EditView::GotoLineCol(std::max(currentLine, 1), endColumn);
    }
    EditUndo::ResetUndo();
    if (edited.previous == nullptr) {
        EditView::RestoreStatusLine();
    } else {
        edited.Restore();
    }
    Macros::Interpreting = false;
    char none[1] = "";
    interpret(CharArray(none), false, true, false, false);
}

// Read-only text: the keys that move, scroll or count, not those that edit.
bool ReadOnlyAllows(KeyCode code, char ch) {
    if (code < KeyCharacter) {
        return true;
    }
    if (code == KeyCharacter) {
        return KeypadEditor::GoldPending() && ch >= '0' && ch <= '9';
    }
    if (code >= KeyPad0 && code <= KeyPad0 + 3) {
        return !KeypadEditor::GoldPending();
    }
    return (code >= KeyUp && code <= KeyRight) || code == KeyPad0 + 4 || code == KeyPad0 + 5 ||
           code == KeyPad0 + 7 || code == KeyPad0 + 8 || (code >= KeyPadPoint && code <= 23) ||
           (code >= KeyHome && code <= KeyHelp) || code >= KeyMouse;
}

} // namespace

::Buffer::Handle Buffer = nullptr;
Graf::GrafPort* Window = nullptr;
ANSITerm::TermRec* Terminal = nullptr;
bool Shown = false;
bool Active = false;
char SaveName[260] = "";
char MergeName[260] = "";

bool OpenMacroEditor(Wind::WindowBounds& bounds, bool shown, bool readOnly, bool protocol) {
    savedLastBuffer = EditBuffers::LastBuffer;
    Strings::Clear(SaveName);
    Shown = shown;
    Macros::ReadOnlyText = readOnly;
    Macros::ProtocolToNotebook = protocol;

    ::Buffer::Handle found = ::Buffer::Find(BufferName);
    if (found != Buffer) {
        // A buffer of that name the user made stays the user's.
        ownBuffer = false;
    }
    Buffer = found;
    if (Buffer == nullptr) {
        Buffer = ::Buffer::Create(BufferName, ::Buffer::Text);
        if (Buffer == nullptr) {
            return false;
        }
        ownBuffer = true;
        if (MergeName[0] != '\0' && FileUtil::Exists(MergeName)) {
            MergeFile(MergeName, false);
        } else {
            Strings::Clear(MergeName);
            TextLines::AppendLine(Buffer, HelpLine1);
            TextLines::AppendLine(Buffer, HelpLine2);
            TextLines::AppendLine(Buffer, "");
        }
        TextLines::SetModified(Buffer, false);
    }

    // A buffer window opens in front: opened hidden, the editor gives the front back.
    Host::WindowRecord* front = Host::GetFrontWindow();
    if (!EditBuffers::HasOwnWindow(Buffer)) {
        EditBuffers::OpenWindow(Buffer, bounds, 8, false, false, shown);
        if (!EditBuffers::HasOwnWindow(Buffer)) {
            return false;
        }
    }
    EditBuffers::EditBuffer(Buffer, shown, false, shown);

    Wind::SetWindBounds(ShellGlobals::EditorWindow, bounds);
    EditBuffers::StoreWindowBounds(Buffer);
    Window = ShellGlobals::EditorWindow;
    Terminal = ShellGlobals::EditorTerminal;
    ANSITerm::DisableCaret(Terminal);
    if (!shown) {
        Wind::HideWind(Window);
        if (front != nullptr && front != Wind::WindHost(Window)) {
            Host::SelectWindow(front);
        }
    }

    interpret = Macros::InterpretLine;
    Macros::SetEditorProcs(ShowCommand, MergeCommand, SaveText, Abort);
    // The text is asked about before the quit drops it.
    Application::AddQuitCheck(MayDropText);
    return true;
}

void HandleEvent(std::uint8_t& code, char& ch, std::uint8_t& modifiers) {
    switch (code) {
    case KeyNone:
    case KeyConsumed:
        Notebook::EventFilter(code, ch, modifiers);
        break;
    case KeyPadEnter:
        if (!Macros::Interpreting && !lineRunning) {
            StartExecution();
        } else {
            Alerts::Beep();
        }
        return;
    case KeyDeactivate:
        Deactivate();
        break;
    case KeyActivate:
    case KeyWindow:
        if (!Active) {
            Notebook::EnableEditMenu(true);
        }
        Active = true;
        Shown = true;
        break;
    case KeyWindowClose:
        Hide();
        return;
    case KeyMenuCommand:
        if (Strings::Cap(ch) == 'W') {
            Hide();
            return;
        }
        break;
    case KeyCharacter:
        if (ch == Escape || ch == ControlB) {
            if (Macros::Interpreting) {
                Abort();
            } else {
                Alerts::Beep();
            }
            return;
        }
        break;
    default:
        if (code >= KeyF1 + 4 && code <= KeyF1 + 11) {
            Notebook::EventFilter(code, ch, modifiers);
            return;
        }
        break;
    }
    if (Macros::ReadOnlyText && !ReadOnlyAllows(code, ch)) {
        Alerts::Beep();
        return;
    }
    KeypadEditor::EditorKey(code, ch, modifiers);
    if (Active && caretAfterKey) {
        ANSITerm::EnableCaret(Terminal);
        caretAfterKey = false;
    }
}

bool ExecuteMacroSelection() {
    if (!Macros::Interpreting || lineRunning) {
        return false;
    }
    if (IsMacroWindowEdited()) {
        inMacroWindow = true;
    } else if (inMacroWindow) {
        MacroBufferEdited edited;
        KeypadCommands::ResetSelect();
        edited.Restore();
        inMacroWindow = false;
    }

    bool defining = false;
    std::int32_t depth = 0;
    for (;;) {
        char line[EditBuffers::LineSize];
        const std::int32_t length = LinePart(line);
        if (length > 0) {
            if (inMacroWindow) {
                SelectRunningLine();
            } else {
                ShowRunningLine(line);
            }
            if (length > LineLimit) {
                ReportLongLine();
                FinishExecution(false, defining);
                return true;
            }
            if (!defining && MacroDefs::IsDefinitionWord(line, "BEGIN")) {
                depth += 1;
                defining = true;
            }
            const bool isEnd = defining && MacroDefs::IsDefinitionWord(line, "END");
            lineRunning = true;
            const bool ok = interpret(CharArray(line), false, false, defining, false);
            lineRunning = false;
            if (!Macros::Interpreting) {
                // Aborted while the line ran (a key read by a dialog or an alert's loop).
                return true;
            }
            if (!ok) {
                FinishExecution(false, defining);
                return true;
            }
            if (isEnd) {
                depth -= 1;
                defining = depth > 0;
            }
        }
        startColumn = 1;
        if (currentLine >= endLine) {
            FinishExecution(true, defining);
            return true;
        }
        currentLine += 1;
        if (currentLine == endLine && endColumn <= 1) {
            FinishExecution(true, defining);
            return true;
        }
        if (!defining) {
            return true;
        }
    }
}

namespace {

// Seconds between the host's messages taken while lines run from idle time.
constexpr double MessageInterval = 0.01;

// TRUE when an event other than a null event waits in the event ring. The null events before
// it are taken (the idle time they stand for is being used); the last one is kept in `idle`.
bool InputWaiting(Host::HostEventRecord& idle, bool& tookIdle) {
    Host::HostEventRecord event;
    while (Host::EventAvail(event)) {
        if (event.what != Host::EventKindNull) {
            return true;
        }
        idle = event;
        tookIdle = true;
    }
    return false;
}

} // namespace

bool ExecuteWhileIdle(double seconds) {
    const double start = Clock::Now();
    double drained = start;
    Host::HostEventRecord idle = {};
    bool tookIdle = false;
    bool ran = false;
    while (!Macros::Executing && !Macros::Waiting() && ExecuteMacroSelection()) {
        ran = true;
        // Every few milliseconds the lines' drawing, the input that came meanwhile and the
        // timer reach the host; an event in the ring is looked for after every line.
        const double now = Clock::Now();
        if (now - start >= seconds) {
            break;
        }
        if (now - drained >= MessageInterval) {
            drained = now;
            Host::DrainMessages();
        }
        if (InputWaiting(idle, tookIdle)) {
            break;
        }
    }
    if (!ran) {
        return false;
    }
    Host::DrainMessages();
    InputWaiting(idle, tookIdle);
    // The idle time taken here comes back, so that the next event step follows at once.
    if (tookIdle) {
        Host::PostEvent(idle);
    }
    return ran;
}

void Redraw() {
    if (Terminal != nullptr && Shown) {
        EditBuffers::ShowBuffer(Buffer, false);
    }
}

void Hide() {
    if (Macros::Interpreting) {
        Alerts::Beep();
        return;
    }
    Wind::HideWind(Window);
    Shown = false;
}

void Deactivate() {
    if (!Active) {
        return;
    }
    ANSITerm::DisableCaret(Terminal);
    Active = false;
    caretAfterKey = true;
}

void Close() {
    const bool open = Terminal != nullptr;
    if (open) {
        ANSITerm::EnableCaret(Terminal);
    }
    if (Buffer != nullptr && ownBuffer) {
        if (savedLastBuffer == Buffer) {
            savedLastBuffer = nullptr;
        }
        EditBuffers::DeleteEditBuffer(Buffer);
    }
    if (open) {
        EditBuffers::LastBuffer = savedLastBuffer;
    }
    Buffer = nullptr;
    Window = nullptr;
    Terminal = nullptr;
    Shown = false;
    Active = false;
    ownBuffer = false;
    savedLastBuffer = nullptr;
}

void Reset() {
    interpret = InterpretNothing;
    Strings::Clear(SaveName);
    Strings::Clear(MergeName);
    Active = false;
    Shown = false;
    caretAfterKey = true;
    Buffer = nullptr;
    Window = nullptr;
    Terminal = nullptr;
    savedLastBuffer = nullptr;
    ownBuffer = false;
    inMacroWindow = false;
    lineRunning = false;
    currentLine = 0;
    startColumn = 1;
    endLine = 0;
    endColumn = 1;
}

bool MergeFile(ConstCharArray fileName, bool replace) {
    const std::int32_t kind = Cursor::CursorKind();
    ::Buffer::Handle merge = ::Buffer::Create(MergeBufferName, ::Buffer::Text);
    if (merge == nullptr) {
        Alerts::NoteAlert("Unable to create temporary buffer.");
        return false;
    }
    Cursor::BusyA();
    if (BufferLoad::LoadText(fileName, nullptr, merge) != 0) {
        ::Buffer::Delete(merge);
        Cursor::SetCursorKind(kind);
        return false;
    }
    if (replace) {
        TextLines::DeleteLines(Buffer, 1, TextLines::LineCount(Buffer));
    }
    // Lines are copied whole: a line too long to run is refused when it runs, never cut.
    const std::int32_t count = TextLines::LineCount(merge);
    std::int32_t first = 1;
    if (count >= 1 && TextLines::LineCount(Buffer) < 2 && TextLines::LineLength(Buffer, 1) == 0) {
        const char* text = TextLines::LineText(merge, 1);
        const ConstCharArray line = FromCString(text != nullptr ? text : "");
        if (TextLines::LineCount(Buffer) == 0) {
            TextLines::AppendLine(Buffer, line);
        } else {
            TextLines::SetLine(Buffer, 1, line);
        }
        first = 2;
    }
    for (std::int32_t n = first; n <= count; ++n) {
        const char* text = TextLines::LineText(merge, n);
        TextLines::AppendLine(Buffer, FromCString(text != nullptr ? text : ""));
    }
    ::Buffer::Delete(merge);
    Wind::SetWindTitle(Window, fileName);
    Redraw();
    Cursor::SetCursorKind(kind);
    return true;
}

void ShowCommand() {
    if (Buffer == nullptr) {
        return;
    }
    EditBuffers::ShowBufferWindow(Buffer, true);
    EditBuffers::EditBuffer(Buffer, true, false, true);
    EditBuffers::EditState state;
    if (EditBuffers::GetLiveEditState(Buffer, state)) {
        // A window made anew is the editor's from now on.
        Window = state.window;
        Terminal = state.terminal;
    }
    Shown = true;
}

void MergeCommand() {
    if (MergeName[0] == '\0') {
        Strings::Assign(MergeName, Macros::FileName);
    }
    if (SaveName[0] == '\0') {
        Strings::Assign(SaveName, DefaultSaveName);
    }
    if (FileSelect::FileDialog(MergeName, "*.mac", FileSelect::OpenFile, "Merge to macros text:") &&
        !MergeFile(MergeName, false)) {
        Alerts::FileErrorAlert("Merge failed");
    }
}

void LoadCommand() {
    if (!MayDropText()) {
        return;
    }
    if (SaveName[0] == '\0') {
        Strings::Assign(SaveName, DefaultSaveName);
    }
    if (FileSelect::FileDialog(SaveName, "*.mac", FileSelect::OpenFile, "Load macros text:") &&
        !MergeFile(SaveName, true)) {
        Alerts::FileErrorAlert("Revert failed");
    }
}

namespace {

// The text stored into the file named, as Save Macros Text... stores it: the help lines and
// the empty lines at the top go first. FALSE when the store failed.
bool StoreTextIn(ConstCharArray fileName) {
    bool stored = true;
    for (;;) {
        if (TextLines::LineCount(Buffer) == 0) {
            break;
        }
        const char* first = TextLines::LineText(Buffer, 1);
        if (first != nullptr && std::strcmp(first, HelpLine1) != 0 &&
            std::strcmp(first, HelpLine2) != 0) {
            break;
        }
        TextLines::DeleteLines(Buffer, 1, 1);
    }
    if (TextLines::LineCount(Buffer) == 0) {
        Alerts::NoteAlert("Macro is empty!");
    } else if (BufferStore::StoreText(Buffer, fileName, nullptr) != 0) {
        Alerts::FileErrorAlert("Saving Failed");
        stored = false;
    }
    Redraw();
    return stored;
}

// Save Macros Text...'s dialog on `name`, the extension made ".mac". FALSE when cancelled.
bool ChooseSaveName(char (&name)[260]) {
    if (!FileSelect::FileDialog(name, "*.mac", FileSelect::SaveFile, "Save macros text as:")) {
        return false;
    }
    Files::RemoveExtension(name);
    Strings::Append(name, ".mac");
    return true;
}

// The player's macro file bears this name: the last one it was saved to or loaded from.
bool IsPlayersFileName(ConstCharArray name) {
    char own[260];
    char players[260];
    Files::GetFileName(name, own);
    Files::GetFileName(Macros::FileName, players);
    return Strings::EqualNoCase(own, players);
}

} // namespace

void SaveText() {
    if (SaveName[0] == '\0') {
        Strings::Assign(SaveName, DefaultSaveName);
    }
    if (ChooseSaveName(SaveName)) {
        StoreTextIn(SaveName);
    }
}

bool MayDropText() {
    if (Buffer == nullptr || !TextLines::IsModified(Buffer)) {
        return true;
    }
    Alerts::Beep();
    switch (Alerts::YesNoCancel("Save the macro editor's modified text ?", 2)) {
    case 1: {
        // Offered under the name it was last saved as, never the player's macro file's.
        char name[260];
        Strings::Assign(name, SaveName);
        if (name[0] == '\0' || IsPlayersFileName(name)) {
            Strings::Assign(name, KeepName);
        }
        if (!ChooseSaveName(name)) {
            return false;
        }
        Strings::Assign(SaveName, name);
        // Stored, or nothing but help and empty lines was left to store.
        return StoreTextIn(SaveName) &&
               (!TextLines::IsModified(Buffer) || TextLines::LineCount(Buffer) == 0);
    }
    case 3:
        return true;
    default:
        return false;
    }
}

void Abort() {
    EndExecution(false);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
    ::Buffer::Init();
    TextLines::Init();
    Files::Init();
    FileSelect::Init();
    BufferLoad::Init();
    BufferStore::Init();
    Alerts::Init();
    Cursor::Init();
    ShellGlobals::Init();
    EditBuffers::Init();
    EditView::Init();
    KeypadEditor::Init();
    KeypadCommands::Init();
    EditUndo::Init();
    Notebook::Init();
    MacroDefs::Init();
    Macros::Init();
}

} // namespace MacroEditor
