// The procedures of the Shell's menus and their bindings; the file commands are in
// ShellFileCommands.cpp.
#include "shell/ShellCommands.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/Clipboard.h"
#include "shell/Compiler.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/FunctionKeys.h"
#include "shell/KeypadCommands.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellStart.h"
#include "shell/ShellTools.h"
#include "shell/TextTools.h"
#include "toolkit/Alerts.h"
#include "toolkit/Application.h"
#include "toolkit/LineEdit.h"
#include "toolkit/Menus.h"
#include "toolkit/Notebook.h"
#include "toolkit/Process.h"
#include "toolkit/Settings.h"
#include "toolkit/TerminalInput.h"

namespace ShellCommands {

namespace {

namespace In = TerminalInput;
using KeypadEditor::EditorMacro;

// Carries out the commands of the Shell's menus and keeps the menu entries in step with the state
// behind them. SetUpShellMenus gets the menus and binds a procedure to each item; these procedures
// take no arguments and read the picked item, the edited buffer and the search string from shared
// variables. Most edit commands first record the equivalent keys in the macro being learned, then
// hand the work to KeypadCommands, EditView or EditUndo. Stored macros are copied into EditorMacro
// and run from there. Init clears the menu numbers, so it has to come before SetUpShellMenus.
bool initialised = false;

// Item positions: 15 and 17 in ProgramMenu, 16 in MacroMenu, 10 in ToolsMenu. They have to agree
// with the tables in SetUpShellMenus.
constexpr std::int32_t ExecuteItem = 15;
constexpr std::int32_t ProcessItem = 17;
constexpr std::int32_t ShowUpdatesItem = 16;
// Stored macro k stands at item FirstStoredItem - 1 + k, so macro 1 is item 5 and macro 3 is item
// 7.
constexpr std::int32_t FirstStoredItem = 5;
constexpr std::int32_t PositionItem = 10;

// --- Recording into the editor macro being learned ------------------------------------------

void Record(std::uint8_t code, char ch = '\0') {
    // The state is tested here, so commands can record without asking whether a macro is being
    // learned.
    if (EditorMacro.state != KeypadEditor::MacroLearning) {
        return;
    }
    // The position counts from 1 and names the next free place. Once the last place is filled it
    // stands at MacroKeyLimit + 1, and further keys are dropped without a message.
    if (EditorMacro.position >= 1 && EditorMacro.position <= KeypadEditor::MacroKeyLimit) {
        EditorMacro.keys[EditorMacro.position - 1] = {0, code, ch};
        ++EditorMacro.position;
    }
}

void RecordGold(std::uint8_t code, char ch = '\0') {
    Record(KeypadEditor::GoldKey);
    Record(code, ch);
}

bool ShiftHeld() {
    return (In::GetModifiers() & In::shift) != 0;
}

// Shift held: BACKUP (keypad 5 recorded when the direction changes); else ADVANCE (keypad 4).
void TakeDirection() {
    if (ShiftHeld()) {
        // The key is recorded only when the direction really changes. The test has to come before
        // the assignment, which would hide the change.
        if (EditBuffers::Direction == EditBuffers::Advance) {
            Record(In::KeyPad0 + 5);
        }
        EditBuffers::Direction = EditBuffers::Backup;
    } else {
        if (EditBuffers::Direction == EditBuffers::Backup) {
            Record(In::KeyPad0 + 4);
        }
        EditBuffers::Direction = EditBuffers::Advance;
    }
    EditView::ClearMessage();
}

// Records the keys that end a selection and then ends it; with no selection active nothing is
// recorded, so a replay gets no stray keys.
void EndSelection() {
    if (EditBuffers::Editor.selectActive) {
        RecordGold(In::KeyPadPoint);
        KeypadCommands::ResetSelect();
    }
}

bool Editing() {
    return EditBuffers::EditedBuffer != nullptr;
}

// The start of the find and replace commands: nothing without an edited buffer, then the
// direction taken from shift. The commands that repeat the last search (`again`) first need a
// search string ("No search string" without one) and end the selection after the direction.
bool BeginSearchCommand(bool again) {
    // The search string is tested before the buffer, so the message also appears when no buffer is
    // edited. Both tests precede TakeDirection: a refused command leaves the direction as it was.
    if (again && KeypadCommands::SearchString[0] == '\0') {
        EditView::ShowMessage("No search string");
        return false;
    }
    if (!Editing()) {
        return false;
    }
    TakeDirection();
    if (again) {
        EndSelection();
    }
    return true;
}

// --- Menu bindings ----------------------------------------------------------------------------

struct Binding {
    std::int32_t item;
    Menus::Procedure proc;
    // TRUE for items that need the compiler; Bind gives them no procedure while
    // Compiler::State.available is FALSE.
    bool compiler;
};

void Bind(std::int32_t& menu, std::initializer_list<Binding> bindings) {
    // 0 means that the menu resource was not had; the whole table is then skipped.
    if (menu == 0) {
        return;
    }
    for (const Binding& b : bindings) {
        char text[80] = "";
        Menus::GetMenuEntryText(menu, b.item, text);
        if (text[0] == '-') {
            continue; // a separator stays one
        }
        // Availability is read while binding. A compiler that becomes available later has its
        // items bound only by another SetUpShellMenus.
        const bool on = !b.compiler || Compiler::State.available;
        Menus::SetMenuEntryProc(menu, b.item, on ? b.proc : nullptr);
    }
}

void TakeResource(std::int32_t& menu, std::int32_t id) {
    // A menu that already has its number is kept, so SetUpShellMenus can run again without
    // fetching it twice.
    if (menu == 0) {
        menu = Menus::GetMenuResource(id);
    }
}

// Shows the List: F7 while no user process runs, else the List redrawn at its end.
void ShowList() {
    // Function key codes follow one another from KeyF1, so KeyF1 + 6 is F7.
    if (!UserProcessRunning) {
        EditView::MessageShown = false;
        FunctionKeys::FunctionKey(In::KeyF1 + 6, 1);
    } else {
        EditBuffers::ShowBuffer(ShellGlobals::ListBuffer, true);
    }
}

// Here and in the three items below the report runs first and the List is shown afterwards, so
// that what is drawn includes the report.
void MemoryReportItem() {
    ShellTools::MemoryReport();
    ShowList();
}

void ListBuffersItem() {
    ShellTools::ListCurrentBuffers();
    ShowList();
}

void ModuleListItem() {
    ShellTools::ModuleListCmd();
    ShowList();
}

void ModuleConflictsItem() {
    ShellTools::ModuleConflictsCmd();
    ShowList();
}

void F5() {
    FunctionKeys::FunctionKey(In::KeyF1 + 4, 1);
}
void F7() {
    FunctionKeys::FunctionKey(In::KeyF1 + 6, 1);
}
void F8() {
    FunctionKeys::FunctionKey(In::KeyF1 + 7, 1);
}
void CompileItem() {
    // Shown before the key is handed on, as FunctionKey returns only when its work is done.
    EditView::ShowMessage("Compiling ...");
    FunctionKeys::FunctionKey(In::KeyF1 + 11, 1);
}
void ClearMessageItem() {
    EditView::ClearMessage();
}
// For items that are to have a procedure but no action.
void Nothing() {}

void CloseOtherWindows() {
    // CloseWindowOfEntry is a callback with no room for a further argument, so the buffer to spare
    // goes through this variable. It keeps its value after the walk; every caller of
    // CloseWindowsWalk sets it first.
    ExcludedBuffer = EditBuffers::EditedBuffer;
    CloseWindowsWalk();
    EditBuffers::ResetBufferWindows();
}

void ProcessCommand() {
    // SetUserProcessRunning leaves the menu item enabled in either state, so the item can be
    // picked with no user process, and this test is what makes it do nothing.
    if (UserProcessRunning) {
        Process::UserProcessCommand();
    }
}

void Hook1Item() {
    // Tested again when the item is picked, as the hook may have changed since SetUpShellMenus
    // looked at it.
    if (Compiler::Hook1 != nullptr) {
        Compiler::Hook1(true, 0);
    }
}
void Hook2Item() {
    if (Compiler::Hook2 != nullptr) {
        Compiler::Hook2(true, 0);
    }
}

void ToggleShowUpdates() {
    KeypadEditor::ShowUpdates = !KeypadEditor::ShowUpdates;
    Menus::SetMenuEntryMark(MacroMenu, ShowUpdatesItem, KeypadEditor::ShowUpdates);
}

void TogglePosition() {
    EditView::MessageShown = false;
    // The check mark is not set here: MarkPositionItem does that, and SetUpShellMenus has handed
    // it to EditView::AddPositionMark.
    EditView::SetShowPosition(!EditView::ShowPositionFlag);
}

void KeyHelp() {
    KeypadCommands::ShowKeyHelp();
}

// Called for every entry of the current directory. Buffers that are not Text are passed over, and
// so are those whose zone holds no block.
void CloseWindowOfEntry(Buffer::Handle entry) {
    if (entry == ExcludedBuffer || Buffer::GetKind(entry) != Buffer::Text) {
        return;
    }
    std::int32_t blockBytes = 0;
    std::int32_t blockCount = 0;
    std::int32_t freeBytes = 0;
    std::int32_t freeCount = 0;
    Buffer::GetZoneInfo(entry, blockBytes, blockCount, freeBytes, freeCount);
    if (blockCount >= 1) {
        EditBuffers::CloseBufferWindow(entry);
    }
}

} // namespace

// Menu numbers, 0 until SetUpShellMenus has the resource. Bind and the procedures that update
// entries skip a menu whose number is 0, so the state can be set before the menus exist.
std::int32_t ProgramMenu = 0;
std::int32_t MacroMenu = 0;
std::int32_t ToolsMenu = 0;
std::int32_t BufferMenu = 0;
// The buffer whose window CloseWindowsWalk leaves open; nullptr spares none.
Buffer::Handle ExcludedBuffer = nullptr;

void MarkPositionItem() {
    if (ToolsMenu != 0) {
        Menus::SetMenuEntryMark(ToolsMenu, PositionItem, EditView::ShowPositionFlag);
    }
}

// The menus come first, then the bindings, then the calls that show the current state in the
// entries; UpdateMenus comes last, when everything is in place.
void SetUpShellMenus() {
    TakeResource(Menus::FileMenu, 2);
    TakeResource(Menus::EditMenu, 3);
    TakeResource(ProgramMenu, 4);
    TakeResource(MacroMenu, 5);
    TakeResource(ToolsMenu, 6);
    TakeResource(BufferMenu, 7);
    // The numbers are positions in the menu. 5, 10, 17 and 19 are left out and keep what the
    // resource gives them.
    Bind(Menus::FileMenu, {{1, CreateFileCommand, false},
                           {2, OpenFileCommand, false},
                           {3, OpenRenameCommand, false},
                           {4, LoadAllCommand, false},
                           {6, CloseWindowCommand, false},
                           {7, SaveCommand, false},
                           {8, SaveAsCommand, false},
                           {9, RevertCommand, false},
                           {11, SaveDefModules, false},
                           {12, SaveModModules, false},
                           {13, SaveDefAndModModules, false},
                           {14, SaveExistingModules, false},
                           {15, SaveModifiedAsking, false},
                           {16, SaveModifiedModules, false},
                           {18, SetDirectoryCommand, false},
                           {20, TextTools::PageSetupCommand, false},
                           {21, TextTools::PrintOptionsCommand, false},
                           {22, TextTools::PrintCommand, false}});
    if (Menus::FileMenu != 0) {
        Menus::InstallQuitItem(Application::DefaultQuit, Application::DefaultQuit);
    }
    Bind(Menus::EditMenu, {{1, Undo, false},
                           {3, Cut, false},
                           {4, Copy, false},
                           {5, Paste, false},
                           {6, Clear, false},
                           {7, SelectAll, false},
                           {9, Find, false},
                           {10, FindSame, false},
                           {11, FindSelection, false},
                           {12, Replace, false},
                           {13, ReplaceSame, false},
                           {15, TextTools::StripMarks, false},
                           {16, TextTools::StripTabs, false},
                           {18, RestoreEditWindow, false},
                           {19, MaximizeEditWindow, false},
                           {20, Settings::EmptyItemProcA, false}});
    Bind(ProgramMenu, {{1, F5, false},
                       {2, F7, false},
                       {3, F8, false},
                       {5, CompileItem, true},
                       {7, ClearMessageItem, false},
                       {8, Nothing, false},
                       {9, RenameCommand, false},
                       {10, CloseOtherWindows, false},
                       {12, Nothing, true},
                       {13, Nothing, true},
                       {14, Nothing, true},
                       {15, ExecuteCommand, true},
                       {17, ProcessCommand, true},
                       {19, Compiler::Hook1 != nullptr ? Hook1Item : nullptr, false},
                       {20, Compiler::Hook2 != nullptr ? Hook2Item : nullptr, false}});
    Bind(MacroMenu, {{1, KeypadEditor::LearnMacro, false},
                     {2, KeypadEditor::StopMacro, false},
                     {3, RunEditorMacro, false},
                     {15, StoreEditorMacro, false},
                     {16, ToggleShowUpdates, false}});
    // The stored macros share one procedure; RunStoredMacro works out the macro from the item last
    // picked.
    for (std::int32_t k = 1; k <= Settings::StoredMacroCount; ++k) {
        Bind(MacroMenu, {{FirstStoredItem - 1 + k, RunStoredMacro, false}});
    }
    Bind(ToolsMenu, {{1, MemoryReportItem, false},
                     {3, ListBuffersItem, false},
                     {4, ModuleListItem, false},
                     {5, ModuleConflictsItem, false},
                     {7, Settings::EmptyItemProcA, false},
                     {8, Compiler::NotImplemented, true},
                     {10, TogglePosition, false},
                     {11, TextTools::FindAllCommand, false},
                     {12, TextTools::ReplaceAllCommand, false},
                     {13, Settings::EmptyItemProcB, false},
                     {14, TextTools::CheckSumDirectory, false},
                     {16, KeyHelp, false}});
    // Every possible item is bound at once, whatever it shows now. SelectBufferItem reads the
    // entry's text when it is picked, so the entries can change without a new binding.
    for (std::int32_t item = 1; item <= Menus::ItemLimit; ++item) {
        Bind(BufferMenu, {{item, SelectBufferItem, false}});
    }
    EditView::AddPositionMark(MarkPositionItem);
    MarkPositionItem();
    // These calls pass the values they already hold. They change no state, but bring menus that
    // have only just been loaded into line with it.
    SetUserProcessRunning(UserProcessRunning);
    SetExecuteItem(ExecuteItemOn);
    UpdateMacroItems();
    EditUndo::ResetUndo();
    Menus::UpdateMenus(true);
}

bool UserProcessRunning = false;

void SetUserProcessRunning(bool running) {
    UserProcessRunning = running;
    if (ProgramMenu != 0) {
        Menus::SetMenuEntryEnabled(ProgramMenu, ProcessItem, true);
    }
}

char ExecuteName[80] = "";
bool ExecuteItemOn = false;

// Takes the name after the last separator and refuses one with an extension. The earlier name is
// lost even then: the new one is left empty, the item is switched off and the result is FALSE.
bool SetExecuteName(ConstCharArray path) {
    const std::int32_t length = Strings::Length(path);
    std::int32_t start = 0;
    bool extension = false;
    for (std::int32_t i = 0; i < length; ++i) {
        char ch = path.chars[i];
        if (ch == ':' || ch == '/' || ch == '\\') {
            start = i + 1;
            // A dot in a directory does not count, so the flag starts anew after each separator.
            // "bin.d/demo" gives "demo", while "bin/demo.txt" ends with the flag set and gives no
            // name.
            extension = false;
        } else if (ch == '.') {
            extension = true;
        }
    }
    Strings::Clear(ExecuteName);
    if (!extension) {
        Strings::Copy(ExecuteName, path, start, length - start);
    }
    SetExecuteItem(ExecuteName[0] != '\0');
    return ExecuteName[0] != '\0';
}

void SetExecuteItem(bool on) {
    // Set before the menu is tested, so that SetUpShellMenus can pass it on once the menu is
    // there.
    ExecuteItemOn = on && ExecuteName[0] != '\0';
    if (ProgramMenu == 0) {
        return;
    }
    // The entry follows the argument alone, while its text also depends on the name: TRUE with an
    // empty name gives an enabled "Execute Same".
    Menus::SetMenuEntryEnabled(ProgramMenu, ExecuteItem, on);
    char text[100] = "Execute Same";
    if (ExecuteItemOn) {
        // The text takes 9 characters, a name from an array of 80 and the closing quote: 90 at
        // most, which fits in 100.
        Strings::Assign(text, "Execute \"");
        Strings::Append(text, ExecuteName);
        Strings::Append(text, "\"");
    }
    Menus::SetMenuEntryText(ProgramMenu, ExecuteItem, text);
    Menus::UpdateMenus(false);
}

void ExecuteCommand() {
    EditView::ClearMessage();
    // The question comes only while a user process runs; the dialog's second argument, FALSE, and
    // the early return leave everything but the message line unchanged on a no.
    if (UserProcessRunning && !Alerts::AskYesNo("Execute an additional user process?", false)) {
        return;
    }
    SetExecuteItem(true);
    ShellTools::ExecuteCmd(ExecuteName);
}

// --- Edit commands ----------------------------------------------------------------------------

std::uint8_t FindNextKey() {
    // The key that stands for a command depends on the keypad layout, so a learned macro holds the
    // codes of the layout in use while it was recorded.
    return Settings::Prefs.keypadLayout == 0 ? In::KeyPadMinus : In::KeyPadMultiply;
}

std::uint8_t FindKey() {
    // The same key as for the next match. Find records it after the Gold key and FindSame without,
    // which tells the two apart in a macro.
    return FindNextKey();
}

std::uint8_t FindSelectionKey() {
    // In layout 0 this is the multiply key, which in the other layouts stands for finding the next
    // match.
    return Settings::Prefs.keypadLayout == 0 ? In::KeyPadMultiply : In::KeyPadDivide;
}

void Undo() {
    if (LineEdit::Editing || !Editing()) {
        return;
    }
    EditView::ClearMessage();
    // Menu commands without a key of their own are recorded as Gold and a character: '!' here, '@'
    // for Cut, '#' for Copy and '$' for Paste. Whatever replays the macro has to know the same
    // characters.
    RecordGold(In::KeyCharacter, '!');
    EditUndo::Undo();
}

void Cut() {
    // While a line of input is being edited the command belongs to that line: it is left there as
    // pending, and neither the buffer nor the macro is touched. Copy and Paste do the same.
    if (LineEdit::Editing) {
        LineEdit::SetPendingCut();
        return;
    }
    if (!Editing()) {
        return;
    }
    EditView::ClearMessage();
    RecordGold(In::KeyCharacter, '@');
    KeypadCommands::CutCommand();
}

void Copy() {
    if (LineEdit::Editing) {
        LineEdit::SetPendingCopy();
        return;
    }
    if (!Editing()) {
        return;
    }
    EditView::ClearMessage();
    RecordGold(In::KeyCharacter, '#');
    KeypadCommands::CopyCommand();
}

void Paste() {
    if (LineEdit::Editing) {
        LineEdit::SetPendingPaste();
        return;
    }
    if (!Editing()) {
        return;
    }
    EditView::ClearMessage();
    RecordGold(In::KeyCharacter, '$');
    KeypadCommands::PasteCommand(1);
}

void Clear() {
    if (!Editing()) {
        return;
    }
    Record(In::KeyBackspace);
    EditUndo::DeleteSelection();
}

void SelectAll() {
    Buffer::Handle buffer = EditBuffers::EditedBuffer;
    if (!Editing()) {
        return;
    }
    // Recorded as three keys: to the top, start a selection, to the end. The code below sets the
    // same selection directly instead of moving the cursor through these steps.
    Record(In::KeyHome);
    Record(In::KeyPadPoint);
    Record(In::KeyEnd);
    EditBuffers::EditPosition& editor = EditBuffers::Editor;
    // A buffer without lines counts as having one, so that the cursor gets a valid line number.
    const std::int32_t last = std::max(TextLines::LineCount(buffer), 1);
    editor.selectActive = true;
    editor.anchorLine = 1;
    editor.anchorColumn = 1;
    editor.cursorLine = last;
    // One past the last character, so that the character is part of the selection: a last line of
    // 12 characters gives column 13.
    editor.cursorColumn = TextLines::LineLength(buffer, last) + 1;
    EditView::RedrawAll();
    KeypadCommands::MoveBottom();
}

void FindSame() {
    if (!BeginSearchCommand(true)) {
        return;
    }
    Record(FindNextKey());
    KeypadCommands::FindNext(1);
}

void Find() {
    if (!BeginSearchCommand(false)) {
        return;
    }
    char search[256];
    char replacement[256] = "";
    // The dialog works on a copy, so cancelling keeps the old search string. The direction has
    // been taken from shift by then and stays.
    Strings::Assign(search, KeypadCommands::SearchString);
    bool lineMode = KeypadEditor::LineMode;
    const bool before = lineMode;
    if (Settings::StringDialog(search, replacement, 155, false, lineMode) != 1) {
        return;
    }
    // An empty text that is accepted is stored as well; FindSame then answers "No search string".
    Strings::Assign(KeypadCommands::SearchString, search);
    if (search[0] == '\0') {
        return;
    }
    EndSelection();
    // Only a change of the line mode is recorded, as 29 for on and 28 for off. It goes in front of
    // the search keys, so that a replay searches in the same mode.
    if (lineMode != before) {
        KeypadEditor::LineMode = lineMode;
        Record(In::KeyCharacter, lineMode ? char(29) : char(28));
    }
    RecordGold(FindKey());
    // The text is recorded one character at a time and closed by a carriage return: "ab" takes
    // five places, Gold, the find key, a, b and the return.
    for (std::int32_t i = 0; search[i] != '\0'; ++i) {
        Record(In::KeyCharacter, search[i]);
    }
    Record(In::KeyCharacter, '\r');
    KeypadCommands::FindNext(1);
}

void FindSelection() {
    if (!BeginSearchCommand(false)) {
        return;
    }
    // The selection has not been ended before this, unlike in FindSame, because its text is what
    // is to be searched for.
    RecordGold(FindSelectionKey());
    KeypadCommands::FindSelection(1);
}

namespace {

// Every occurrence in the edited buffer replaced by the paste buffer's line, from the cursor on
// in the search direction; unless that began at the top (the end, searching backwards), the
// user is asked whether to go on from there up to the cursor. Drawn once at the end; the count
// goes to the status line.
void ReplaceEverywhere(const std::string& search) {
    Buffer::Handle buffer = EditBuffers::EditedBuffer;
    Buffer::Handle paste = Buffer::Find(KeypadCommands::PasteBufferName);
    // Without a paste buffer the replacement is empty, so the occurrences are simply removed.
    const std::string replacement =
        paste != nullptr ? EditBuffers::ReadWholeLine(paste, 1) : std::string();
    EditBuffers::EditPosition& editor = EditBuffers::Editor;
    std::int32_t line = editor.cursorLine;
    std::int32_t column = editor.cursorColumn;
    std::int32_t count = 0;
    using EditBuffers::Overflow;
    Overflow overflow = Overflow::None;
    // One helper for all ranges. Any overflow is remembered across the calls, and the end is
    // passed by reference, so that it can follow when replacements in front of it make the text
    // longer or shorter.
    auto replace = [&](std::int32_t fromLine, std::int32_t fromCol, std::int32_t& toLine,
                       std::int32_t& toCol) {
        if (EditBuffers::ReplaceInRange(buffer, search, replacement, fromLine, fromCol, toLine,
                                        toCol, count) != Overflow::None) {
            overflow = Overflow::Split;
        }
    };
    auto toEnd = [&](std::int32_t fromLine, std::int32_t fromCol) {
        // The end is column 1 of the line after the last, so the last line belongs to the range in
        // full: with 10 lines it is (11, 1).
        std::int32_t endLine = TextLines::LineCount(buffer) + 1;
        std::int32_t endCol = 1;
        replace(fromLine, fromCol, endLine, endCol);
    };
    if (EditBuffers::Direction == EditBuffers::Advance) {
        toEnd(line, column);
        if ((line > 1 || column > 1) &&
            Alerts::AskYesNo("Replace All reached the end of the text. Go on from the top ?",
                             true)) {
            replace(1, 1, line, column);
        }
    } else {
        replace(1, 1, line, column);
        const std::int32_t last = TextLines::LineCount(buffer);
        // Backwards the same holds at the end of the text: on a last line of 5 characters, column
        // 6 is behind everything and nothing is asked.
        if ((line < last || column <= TextLines::LineLength(buffer, last)) &&
            Alerts::AskYesNo("Replace All reached the start of the text. Go on from the end ?",
                             true)) {
            toEnd(line, column);
        }
    }
    // The replacements may have changed the lines around the old cursor, so line and column are
    // brought back within the text before anything is drawn.
    const std::int32_t lines = std::max(TextLines::LineCount(buffer), 1);
    line = std::min(line, lines);
    editor.cursorLine = line;
    editor.cursorColumn = std::min(column, TextLines::LineLength(buffer, line) + 1);
    editor.desiredColumn = editor.cursorColumn;
    EditView::RedrawAll();
    EditView::UpdateView();
    KeypadCommands::ReportOverflow(overflow);
    std::string message = std::to_string(count) + " replaced.";
    if (overflow != Overflow::None) {
        message += " Line too long";
    }
    EditView::ShowMessage(FromCString(message.c_str()));
}

} // namespace

void ReplaceFound(bool all) {
    const char(&search)[256] = KeypadCommands::SearchString;
    if (search[0] == '\0' || !Editing()) {
        return;
    }
    // Replace All is finished in this branch; what follows deals with the occurrence at the
    // cursor.
    if (all) {
        ReplaceEverywhere(search);
        EditUndo::ResetUndo();
        return;
    }
    const std::int32_t length = Strings::Length(search);
    // With no match at the cursor the command only searches and returns. Replace Same thus goes to
    // the next occurrence first, and replaces it when called again.
    if (!EditBuffers::MatchesAtCursor(search)) {
        if (!EditBuffers::FindString(search) || !all) {
            return;
        }
    }
    do {
        const std::int32_t line = EditBuffers::Editor.cursorLine;
        const std::int32_t column = EditBuffers::Editor.cursorColumn;
        // A match lies within one line, so its end is the column plus the length: "abc" found at
        // column 5 is deleted up to column 8. The replacement is then pasted in its place.
        EditView::DeleteTo(line, column + length);
        KeypadCommands::Paste(1);
        // Searching backwards, the cursor goes back to where the match began; left behind the
        // replacement, the next search would start within or after the new text.
        if (EditBuffers::Direction == EditBuffers::Backup) {
            EditView::GotoLineCol(line, column);
        }
        // A search always comes before the next test: in the BACKUP direction the cursor stands
        // where the replacement began, which may itself begin with the search text.
        if (!all || !EditBuffers::FindString(search)) {
            break;
        }
    } while (EditBuffers::MatchesAtCursor(search));
    EditUndo::ResetUndo();
}

void ReplaceSame() {
    if (!BeginSearchCommand(true)) {
        return;
    }
    RecordGold(In::KeyPadEnter);
    ReplaceFound(false);
}

void Replace() {
    if (!BeginSearchCommand(false)) {
        return;
    }
    char search[256];
    char replacement[256] = "";
    Strings::Assign(search, KeypadCommands::SearchString);
    Buffer::Handle paste = Buffer::Find(KeypadCommands::PasteBufferName);
    // The dialog offers the first line of the paste buffer as the replacement, if there is one.
    if (paste != nullptr && Buffer::GetKind(paste) == Buffer::Text &&
        TextLines::LineCount(paste) >= 1) {
        TextLines::GetLine(paste, 1, replacement);
    }
    bool lineMode = KeypadEditor::LineMode;
    const std::int32_t answer = Settings::StringDialog(search, replacement, 154, true, lineMode);
    // 1 replaces one occurrence, 10 replaces all and 11 only searches; any other answer leaves the
    // search string and the paste buffer as they are.
    if (answer != 1 && answer != 10 && answer != 11) {
        return;
    }
    Strings::Assign(KeypadCommands::SearchString, search);
    KeypadCommands::EndSelection();
    KeypadEditor::LineMode = false;
    // The paste buffer is made anew, so that the replacement is its first and only line.
    // ReplaceFound takes the text from there, which is why this comes before the call.
    if (paste != nullptr) {
        Buffer::Delete(paste);
    }
    paste = Buffer::Create(KeypadCommands::PasteBufferName, Buffer::Text);
    if (paste != nullptr) {
        TextLines::AppendLine(paste, replacement);
        Clipboard::PasteBufferToClipboard();
    }
    if (answer == 11) {
        KeypadCommands::FindNext(1);
    } else {
        ReplaceFound(answer == 10);
    }
}

void RestoreEditWindow() {
    EditBuffers::ZoomEditWindow(EditBuffers::EditedBuffer, false);
}

void MaximizeEditWindow() {
    EditBuffers::ZoomEditWindow(EditBuffers::EditedBuffer, true);
}

// --- Editor macros ----------------------------------------------------------------------------

void UpdateMacroItems() {
    if (MacroMenu == 0) {
        return;
    }
    Menus::SetMenuEntryMark(MacroMenu, ShowUpdatesItem, KeypadEditor::ShowUpdates);
    for (std::int32_t k = 1; k <= Settings::StoredMacroCount; ++k) {
        const Settings::StoredMacro& stored = Settings::MacroKeys.macros[k - 1];
        char text[40] = "";
        // A name may fill its field without a closing NUL, so its length is taken with strnlen,
        // bounded by the field.
        Strings::Copy(text, ConstCharArray(stored.name, sizeof stored.name), 0,
                      static_cast<std::int32_t>(strnlen(stored.name, sizeof stored.name)));
        if (text[0] == '\0') {
            Strings::Assign(text, "Macro ");
            NumberText::AppendInt(k, text, 0);
        }
        Menus::SetMenuEntryText(MacroMenu, FirstStoredItem - 1 + k, text);
        // The count is one more than the number of keys, so an entry is enabled from three keys
        // on.
        Menus::SetMenuEntryEnabled(MacroMenu, FirstStoredItem - 1 + k, stored.count >= 4);
    }
}

void RunEditorMacro() {
    if (EditorMacro.state == KeypadEditor::MacroLearning) {
        EditView::ShowMessage("Macro execution not allowed in macro definition.  Ignored.");
        return;
    }
    // The length too is one more than the number of keys: 1 means an empty macro.
    if (EditorMacro.length <= 1) {
        EditView::ShowMessage("No macro defined.");
        return;
    }
    KeypadEditor::ExecuteMacro(1);
    // The macro's keys are read and carried out here, so it has run to its end when the menu
    // command returns, unless EditorKey answers FALSE before that.
    while (EditorMacro.state == KeypadEditor::MacroExecuting) {
        std::uint8_t code = 0;
        char ch = '\0';
        std::uint8_t modifiers = 0;
        EditView::ReadEditorKey(code, ch, modifiers);
        if (!KeypadEditor::EditorKey(code, ch, modifiers)) {
            break;
        }
    }
}

void RunStoredMacroNumber(std::int32_t k) {
    // The stored keys are copied over those in EditorMacro, which would destroy a macro that is
    // being learned or executed.
    if (EditorMacro.state != KeypadEditor::MacroIdle) {
        EditView::ShowMessage("Macro not loaded: a Macro is still active!");
        return;
    }
    if (k < 1 || k > Settings::StoredMacroCount) {
        return;
    }
    // Kept so that StoreEditorMacro offers the same number when the macro is stored again.
    Settings::CurrentMacro = k;
    const Settings::StoredMacro& stored = Settings::MacroKeys.macros[k - 1];
    // All the stored places are copied, used or not, so EditorMacro.keys must have room for at
    // least as many.
    std::copy(std::begin(stored.keys), std::end(stored.keys), std::begin(EditorMacro.keys));
    // The count comes from the key-macro file: never past the keys it holds.
    const std::int32_t count = static_cast<std::int32_t>(
        std::min<std::uint32_t>(stored.count, KeypadEditor::MacroKeyLimit + 1));
    // Both stand one past the last key, as after learning. A stored count of 0 or 1 therefore ends
    // in "No macro defined."
    EditorMacro.position = count;
    EditorMacro.length = count;
    RunEditorMacro();
}

void RunStoredMacro() {
    // Turns the item back into a macro number: item 7 gives 7 - 4 = 3.
    RunStoredMacroNumber(Menus::LastItem - (FirstStoredItem - 1));
}

void StoreEditorMacro() {
    if (EditorMacro.state == KeypadEditor::MacroLearning) {
        EditView::ShowMessage("Cannot store Macro: a Macro is still being recorded!");
        return;
    }
    if (EditorMacro.state == KeypadEditor::MacroExecuting) {
        EditView::ShowMessage("Cannot store Macro: a Macro is still executing!");
        return;
    }
    EditView::ClearMessage();
    // Storing an empty macro is how a stored one is cleared; the prompt and the final message
    // differ accordingly.
    const bool empty = EditorMacro.length < 2;
    std::int32_t k = 0;
    for (;;) {
        char answer[40] = "";
        NumberText::AppendInt(Settings::CurrentMacro, answer, 0);
        if (!Alerts::AskString(empty ? FromCString("Macro to clear [1..9]:")
                                     : FromCString("Macro index [1..9]: "),
                               answer)) {
            return;
        }
        // Exactly one digit from 1 to 9 is taken; "12" or an empty answer beeps and asks again,
        // and only cancelling leaves the loop without a number. The stored array needs nine
        // entries for this.
        if (answer[0] >= '1' && answer[0] <= '9' && answer[1] == '\0') {
            k = answer[0] - '0';
            break;
        }
        Alerts::Beep();
    }
    Settings::CurrentMacro = k;
    Settings::StoredMacro& stored = Settings::MacroKeys.macros[k - 1];
    std::copy(std::begin(EditorMacro.keys), std::end(EditorMacro.keys), std::begin(stored.keys));
    // The clamp keeps the count from 1, no keys, to one past the last place, the same range that
    // RunStoredMacroNumber allows when loading.
    stored.count = static_cast<std::uint32_t>(
        std::clamp(EditorMacro.position, 1, KeypadEditor::MacroKeyLimit + 1));
    char message[120];
    if (!empty) {
        char name[33] = "";
        Strings::Copy(name, ConstCharArray(stored.name, sizeof stored.name), 0,
                      static_cast<std::int32_t>(strnlen(stored.name, sizeof stored.name)));
        Alerts::AskString("Macro name: ", name);
        // The field is cleared first, so that nothing of a longer old name remains behind a
        // shorter new one. A name that fills the field is stored without a NUL.
        std::memset(stored.name, 0, sizeof stored.name);
        std::memcpy(stored.name, name, strnlen(name, sizeof stored.name));
        Strings::Assign(message, "Macro \"");
        Strings::Append(message, name);
        Strings::Append(message, "\" saved in buffer ");
        NumberText::AppendInt(k, message, 0);
    } else {
        std::memset(stored.name, 0, sizeof stored.name);
        Strings::Assign(message, "Macro[");
        NumberText::AppendInt(k, message, 0);
        Strings::Append(message, "] cleared.");
    }
    EditView::ShowMessage(message);
    // Comes after the name and count are stored, as both decide how the entry reads and whether it
    // can be picked.
    UpdateMacroItems();
    // The macro is already in the settings in memory, so a failed save does not undo it. When the
    // application uses no files, nothing is reported.
    if (!Settings::SaveMacroKeys() && Application::UseFiles) {
        char failure[400];
        Settings::StoreFailureText(true, failure);
        ShellStart::WriteList(failure);
        Alerts::NoteAlert(failure);
    }
    Menus::UpdateMenus(true);
}

// --- Buffers and windows ----------------------------------------------------------------------

void CloseBufferWindows() {
    ExcludedBuffer = nullptr;
    CloseWindowsWalk();
}

// Spares the window of ExcludedBuffer, so that variable has to be set before each call.
void CloseWindowsWalk() {
    EditView::ClearMessage();
    Buffer::ForEachEntry(Buffer::CurrentDir(), CloseWindowOfEntry);
}

// TRUE only for the command buffer and the List. For any other name the result is FALSE even when
// a buffer was found, so callers have to look at the buffer itself.
bool FindShellBuffer(ConstCharArray name, Buffer::Handle& buffer) {
    switch (EditBuffers::ClassifyShellName(name)) {
    case 1:
        buffer = ShellGlobals::CommandBuffer;
        return true;
    case 2:
        buffer = ShellGlobals::ListBuffer;
        return true;
    default:
        buffer = Buffer::Find(name);
        return false;
    }
}

void ShowBufferByNameEx(ConstCharArray name, bool select) {
    Buffer::Handle buffer = nullptr;
    FindShellBuffer(name, buffer);
    // A name without a buffer, or with one that is not Text, is ignored without a message.
    if (buffer == nullptr || Buffer::GetKind(buffer) != Buffer::Text) {
        return;
    }
    if (Settings::Prefs.multipleWindows != 0) {
        EditBuffers::ShowBufferWindow(buffer, select);
    }
    // The third argument is TRUE for the List alone, as it also is where ShowList shows that
    // buffer through EditBuffers::ShowBuffer.
    EditBuffers::EditBuffer(buffer, true, buffer == ShellGlobals::ListBuffer, select);
}

void ShowBufferByName(ConstCharArray name) {
    ShowBufferByNameEx(name, true);
}

void SelectBufferItem() {
    char name[256] = "";
    // The text of the entry is used as the buffer name just as it stands, so entries of this menu
    // must hold nothing but the name.
    Menus::GetMenuEntryText(BufferMenu, Menus::LastItem, name);
    ShowBufferByName(name);
}

void Init() {
    // A second run would set the menu numbers back to 0, and the entries would no longer follow
    // the state.
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
    EditBuffers::Init();
    EditView::Init();
    ProgramMenu = 0;
    MacroMenu = 0;
    ToolsMenu = 0;
    BufferMenu = 0;
    ExcludedBuffer = nullptr;
    Strings::Clear(ExecuteName);
    ExecuteItemOn = false;
}

} // namespace ShellCommands
