// The Notebook: the log window modules write to.
#include "toolkit/Notebook.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/Dial.h"
#include "dialogs/DialEdit.h"
#include "host/HostPorts.h"
#include "runtime/Buffer.h"
#include "runtime/BufferLoad.h"
#include "runtime/BufferStore.h"
#include "runtime/Clock.h"
#include "runtime/FileSelect.h"
#include "runtime/Files.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "shell/KeypadCommands.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellStart.h"
#include "shell/TextTools.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Alerts.h"
#include "toolkit/Application.h"
#include "toolkit/Cursor.h"
#include "toolkit/FontDialog.h"
#include "toolkit/InOut.h"
#include "toolkit/LineEdit.h"
#include "toolkit/Menus.h"
#include "toolkit/Settings.h"
#include "toolkit/TerminalInput.h"

namespace Notebook {

namespace {

// Borrows the Shell's List buffer, its window and its terminal for a log with a menu of its own.
// `OpenNotebook` saves the name, the bounds and the settings it changes and then routes output and
// keys here; `CloseNotebook` gives all that back. In between `NotebookEvent` passes events to the
// editor, and `Activate` and `Deactivate` switch between working in the text and following its
// end. Output has to be flushed into the buffer before the buffer is counted, saved or cleared,
// which is why so many procedures begin with a flush.
bool initialised = false;

using namespace TerminalInput;

// The Notebook menu's items that UpdateMenu marks or names.
constexpr std::int32_t ClearWhenSavedItem = 6;
// The item numbers are positions in `InstallMenu`'s list, separators included. Optional entries
// come after them there; an entry put in before them would shift the marks to the wrong items.
constexpr std::int32_t SetLengthMenuItem = 8;
constexpr std::int32_t LineNumbersItem = 9;
constexpr std::int32_t BufferedItem = 10;
// The function keys the Notebook ignores.
constexpr KeyCode KeyF4 = KeyF1 + 3;
// Both bounds rest on the function keys having consecutive codes.
constexpr KeyCode KeyF15 = KeyF1 + 14;
constexpr std::int32_t MinLines = 100;
constexpr std::int32_t MaxLines = 10000;

// Line Numbers shows the editor's position display, which Tools > Show Cursor Position switches
// too.
void MarkLineNumbers() {
    Menus::SetMenuEntryMark(Menu, LineNumbersItem, EditView::ShowPositionFlag);
}

// What CloseNotebook gives back; the saved name is empty while no Notebook was opened.
char savedListName[32] = "";
Wind::WindowBounds restoreBounds = {};
bool savedSelectSetting = true;
bool savedToNotebook = false;
LineEdit::KeyHookProc savedKeyHook = nullptr;

// Asked for at each use instead of being kept, so the present List buffer is the one worked on.
Buffer::Handle List() {
    return ShellGlobals::ListBuffer;
}

// A line of "/Shell/List", cut to the editor's line length.
void AppendText(Buffer::Handle buffer, ConstCharArray text) {
    char line[EditBuffers::LineSize + 1];
    Strings::Assign(line, text);
    TextLines::AppendLine(buffer, line);
}

// The rows of text the Notebook's terminal shows in its window (laid out anew first, or as last
// laid out): its rows less the one the status line takes where it has no band of its own (large
// fonts).
std::int32_t TextRows(bool layOut) {
    if (!ANSITerm::IsTerminal(Terminal)) {
        // A terminal that is gone shows no rows; callers that divide the text by rows raise this
        // to at least 1.
        return 0;
    }
    if (layOut) {
        ANSITerm::LayoutTerminal(Terminal);
    }
    // With 25 rows and no status band of its own, 24 are left for text.
    return Terminal->rows - (ANSITerm::HasStatusBand(Terminal) ? 0 : 1);
}

// After a change of font: a window that shows fewer than `rows` rows of text grows by the
// missing rows, downwards and, where the frame ends, upwards.
void KeepTextRows(Wind::WindowBounds& bounds, std::int32_t rows) {
    const std::int32_t missing = rows - TextRows(true);
    if (missing <= 0 || Terminal->lineHeight <= 0) {
        return;
    }
    // With 5 rows missing at a line height of 16 the window has to grow by 80.
    const std::int32_t grow = missing * Terminal->lineHeight;
    Wind::WindowBounds wanted = bounds;
    wanted.bottom += grow;
    Wind::ClampWindBounds(wanted);
    // The top takes what the bottom could not: if 80 were wanted and the frame allowed 30 below,
    // the top moves up by 50. The second clamp is needed because that may leave the frame above.
    wanted.top -= grow - (wanted.bottom - bounds.bottom);
    Wind::ClampWindBounds(wanted);
    Wind::SetWindBounds(Window, wanted);
    // The caller's copy must match the window, since it may be used again.
    bounds = wanted;
}

// While the Notebook is not active it shows its end and its position is its last line, column
// 1, as at activation: its status line follows the text written. The last line stays above a
// status line that lies over the last row.
void FollowEnd() {
    Buffer::Handle list = List();
    const std::int32_t last = std::max(TextLines::LineCount(list), 1);
    // For the buffer being edited the live position is in the editor, so the editor moves it. For
    // another buffer the stored state is changed and put back.
    if (EditBuffers::EditedBuffer == list) {
        ShowEnd();
        return;
    }
    const std::int32_t rows = std::max(TextRows(false), 1);
    EditBuffers::EditState state;
    EditBuffers::GetEditState(list, state);
    EditBuffers::EditPosition& position = state.position;
    position.cursorLine = last;
    position.cursorColumn = 1;
    position.desiredColumn = 1;
    position.leftColumn = 0;
    position.topLine = std::max(last - rows + 1, 1);
    position.selectActive = false;
    EditBuffers::PutEditState(list, state);
}

void DefaultSaveName() {
    // A name already set is kept, so the default applies once after each opening, which clears the
    // name.
    if (SaveName[0] == '\0') {
        Strings::Assign(SaveName, ShellGlobals::ListName);
        Strings::Append(SaveName, ".txt");
    }
}

} // namespace

ANSITerm::TermRec* Terminal = nullptr;
Graf::GrafPort* Window = nullptr;
bool Shown = false;
bool Active = false;
// The line count at the last `Deactivate` or `ShowEnd`. `Activate` compares with it to find out
// whether text has come since.
std::int32_t LineCountSeen = 0;
std::int32_t Menu = 0;
std::int32_t EndOfLineMenu = 0;
bool ClearWhenSaved = false;
char SaveName[260] = "";
char MergeName[260] = "";

// --- Opening and closing ------------------------------------------------------------------------

void OpenNotebook(Wind::WindowBounds& bounds, bool visible) {
    Buffer::Handle list = List();
    // The menu must not exist yet: call `OpenNotebook` before `InstallMenu`, otherwise it does
    // nothing.
    if (Menu != 0 || Terminal != nullptr || list == nullptr) {
        return;
    }
    ShellCommands::CloseBufferWindows();
    Wind::HideWind(ShellGlobals::ShellWindow);
    // Has to come before `NewName`, which overwrites the name. From here on the saved name also
    // tells `CloseNotebook` that there is something to give back.
    Strings::Assign(savedListName, ShellGlobals::ListName);
    NewName();
    Strings::Clear(SaveName);

    EditBuffers::EditState state;
    // A List window that exists is moved and its old bounds are remembered; otherwise one is made,
    // and the bounds to restore come from the settings, or from the caller if none were read.
    if (EditBuffers::GetLiveEditState(list, state)) {
        EditBuffers::EditBuffer(list, false, false, false);
        restoreBounds = state.bounds;
        Wind::SetWindBounds(state.window, bounds);
        EditBuffers::StoreWindowBounds(list);
    } else {
        const Settings::PrefRecord& prefs = Settings::Prefs;
        restoreBounds = Application::SettingsRead ? prefs.listBounds : bounds;
        restoreBounds.font = static_cast<std::int16_t>(prefs.textFont);
        restoreBounds.size = static_cast<std::int16_t>(prefs.textSize);
        EditBuffers::OpenWindow(list, bounds, 8, false, visible, true);
    }
    if (!EditBuffers::GetLiveEditState(list, state)) {
        // No window could be made: nothing is open, and the name goes back.
        Strings::Assign(ShellGlobals::ListName, savedListName);
        // An empty saved name makes a later `CloseNotebook` do nothing.
        Strings::Clear(savedListName);
        return;
    }

    EditBuffers::EditBuffer(list, visible, true, visible);
    // The Notebook starts inactive; `Activate` turns the caret on.
    ANSITerm::DisableCaret(state.terminal);
    savedSelectSetting = TerminalInput::SelectSetting;
    TerminalInput::SelectSetting = true;
    Window = state.window;
    Shown = visible;
    Terminal = state.terminal;
    savedToNotebook = InOut::ToNotebook;
    InOut::ToNotebook = true;
    // The old hook must be saved before `EventFilter` replaces it.
    savedKeyHook = LineEdit::KeyHook;
    LineEdit::KeyHook = EventFilter;
    if (!visible) {
        Wind::HideWind(Window);
    }
}

void CloseNotebook() {
    if (savedListName[0] == '\0') {
        return;
    }
    Buffer::Handle list = List();
    char name[32];
    // Copied and cleared at the start, so that a second call during closing finds nothing left to
    // do.
    Strings::Assign(name, savedListName);
    Strings::Clear(savedListName);
    SetNotebookName(name);
    if (Wind::IsOpenWind(Window)) {
        Wind::SetWindBounds(Window, restoreBounds);
        EditBuffers::StoreWindowBounds(list);
    }
    EditBuffers::EditBuffer(list, false, false, false);
    // The List window may have been closed while the Notebook was open.
    if (ANSITerm::IsTerminal(Terminal)) {
        ANSITerm::EnableCaret(Terminal);
    }
    // The submenu is discarded before the menu that holds it; its number is 0 when the menu was
    // installed without file formats.
    if (EndOfLineMenu != 0) {
        Menus::DiscardMenu(EndOfLineMenu);
    }
    Menus::DiscardMenu(Menu);
    TerminalInput::SelectSetting = savedSelectSetting;
    InOut::ToNotebook = savedToNotebook;
    // The line editor needs a hook it can call, so a nil one is replaced by the empty procedure.
    LineEdit::KeyHook = savedKeyHook != nullptr ? savedKeyHook : LineEdit::NoKeyHook;
    // Buffered output ends with the Notebook: the open line is finished and flushed before the
    // mode is switched off.
    if (InOut::Buffered) {
        InOut::WriteLn();
        InOut::FlushOutput();
        InOut::Buffered = false;
    }
    Terminal = nullptr;
    Window = nullptr;
    Shown = false;
    Active = false;
}

// Forgets window, terminal and menus without closing or discarding them. It is meant for the
// start; an open Notebook is ended with `CloseNotebook`.
void ResetNotebook() {
    Terminal = nullptr;
    Window = nullptr;
    Shown = false;
    Active = false;
    LineCountSeen = 0;
    Menu = 0;
    EndOfLineMenu = 0;
    ClearWhenSaved = false;
    Strings::Clear(SaveName);
    Strings::Clear(MergeName);
    Strings::Clear(savedListName);
    restoreBounds = {};
    savedSelectSetting = true;
    savedToNotebook = false;
    savedKeyHook = nullptr;
}

// --- Events -------------------------------------------------------------------------------------

void FlushNotebook() {
    if (Terminal == nullptr || !Shown) {
        return;
    }
    // Flushed first, so that the end `FollowEnd` looks for includes the new text. An active
    // Notebook keeps the user's position.
    InOut::FlushOutput();
    if (!Active) {
        FollowEnd();
    }
    EditBuffers::ShowBuffer(List(), false);
}

void NotebookEvent(std::uint8_t& code, char& ch, std::uint8_t& modifiers) {
    // These keys are dropped before the editor can see them.
    if (code >= KeyF4 && code <= KeyF15) {
        return;
    }
    if (code == KeyWindowClose) {
        // Closing the window hides it: the text, the menu and the routing of output stay until
        // `CloseNotebook`.
        HideNotebook();
        return;
    }
    if (code == KeyActivate || code == KeyWindow) {
        // An activation needs the pending text in the buffer and no redraw, since `Activate`
        // compares the line count and shows the end itself.
        InOut::FlushOutput();
    } else if (code > KeyConsumed && InOut::Written) {
        FlushNotebook();
    }
    KeypadEditor::EditorKey(code, ch, modifiers);
    if (code == KeyDeactivate) {
        // Flushed before `Deactivate` stores the line count; otherwise the late lines would count
        // as new at the next activation.
        InOut::FlushOutput();
        Deactivate();
    } else if (code == KeyActivate || code == KeyWindow) {
        Activate();
    }
}

void EventFilter(std::uint8_t& code, char& ch, std::uint8_t& modifiers) {
    Dial::CallEventFilter(ShellGlobals::EditorTerminal, Dial::Engine.dialog, code, ch, modifiers,
                          true);
}

void Activate() {
    // Skipped when already active, which spares a redraw of the menu bar.
    if (!Active) {
        EnableEditMenu(true);
    }
    // Set before `ShowEnd`, which otherwise places the cursor as for an inactive window.
    Active = true;
    Shown = true;
    // With an unchanged count the position the user left is kept.
    if (TextLines::LineCount(List()) != LineCountSeen) {
        ShowEnd();
    }
    ANSITerm::EnableCaret(Terminal);
}

void Deactivate() {
    if (Active) {
        Active = false;
        ANSITerm::DisableCaret(Terminal);
    }
    LineCountSeen = TextLines::LineCount(List());
}

void ShowEnd() {
    // The steps below move the editor's own position, so they must not run while the editor works
    // in another terminal.
    if (Terminal == nullptr || ShellGlobals::EditorTerminal != Terminal) {
        return;
    }
    KeypadCommands::ResetSelect();
    const std::int32_t count = TextLines::LineCount(List());
    LineCountSeen = count;
    const std::int32_t last = std::max(count, 1);
    if (EditBuffers::Editor.cursorLine != last || EditBuffers::Editor.cursorColumn != 1) {
        EditView::GotoLineCol(last, 1);
    }
    // For an inactive window the terminal's cursor goes to the last row and keeps its column.
    if (!Active) {
        std::int32_t rows = 0;
        std::int32_t columns = 0;
        ANSITerm::GetSize(Terminal, rows, columns);
        std::int32_t line = 0;
        std::int32_t column = 0;
        ANSITerm::GetCursor(Terminal, line, column);
        ANSITerm::SetCursor(Terminal, rows, column);
    }
}

void HideNotebook() {
    Wind::HideWind(Window);
    Shown = false;
}

void EnableEditMenu(bool on) {
    Menus::SetMenuEnabled(Menus::EditMenu, on);
    Menus::UpdateMenus(true);
}

// --- The Notebook menu --------------------------------------------------------------------------

void InstallMenu(bool withOpenItem, bool withFileFormat) {
    if (Menu != 0) {
        return;
    }
    Menus::DefineMenu(Menu, "Notebook");
    // All menu numbers may be in use; then the Notebook goes on without a menu.
    if (Menu == 0) {
        return;
    }
    struct Entry {
        const char* text;
        Menus::Procedure proc;
    };
    std::vector<Entry> entries = {
        {"Save", Save},
        {"Save As...", SaveAs},
        {"Merge...", MergeItem},
        {"Print...", PrintItem},
        {"-", nullptr},
        {"Clear when Saved", ToggleClearWhenSaved},
        {"Clear", ClearNotebook},
        {"Set Length...", SetLengthItem},
        {"Line Numbers", ToggleLineNumbers},
        {"Buffered Output", ToggleBuffered},
        {"-", nullptr},
        {"Font Size...", FontSizeItem},
    };
    // Taken before the entry is added: twelve entries stand in the list, so File Format becomes
    // item 13.
    const auto fileFormatItem = static_cast<std::int32_t>(entries.size()) + 1;
    if (withFileFormat) {
        entries.push_back({"File Format", nullptr});
    }
    entries.push_back({"-", nullptr});
    entries.push_back({"Zoom In", ShellCommands::RestoreEditWindow});
    entries.push_back({"Zoom Out", ShellCommands::MaximizeEditWindow});
    if (withOpenItem) {
        entries.push_back({"Open Notebook", OpenNotebookItem});
    }
    // All items are appended before the procedures are set, and the count below includes
    // separators, so that both loops arrive at the same numbers.
    for (const Entry& entry : entries) {
        Menus::AddMenuEntry(Menu, FromCString(entry.text));
    }
    Menus::AddMenuToBar(Menu);
    std::int32_t item = 0;
    for (const Entry& entry : entries) {
        ++item;
        if (entry.proc != nullptr) {
            Menus::SetMenuEntryProc(Menu, item, entry.proc);
        }
    }
    if (withFileFormat) {
        Menus::DefineMenu(EndOfLineMenu, "EndOfLine");
        Menus::AddMenuEntry(EndOfLineMenu, "end of line = CR (MacOS_9)");
        Menus::AddMenuEntry(EndOfLineMenu, "end of line = CR+LF (Windows)");
        Menus::AddMenuEntry(EndOfLineMenu, "end of line = LF (UNIX)");
        Menus::SetMenuEntryProc(EndOfLineMenu, 1, SetEndOfLineCR);
        Menus::SetMenuEntryProc(EndOfLineMenu, 2, SetEndOfLineCRLF);
        Menus::SetMenuEntryProc(EndOfLineMenu, 3, SetEndOfLineLF);
        // Gives the File Format item its procedure, which the list leaves nil. If no number was
        // free for the submenu, this and the calls above do nothing.
        Menus::AttachSubMenu(EndOfLineMenu, Menu, fileFormatItem);
    }
    EditView::AddPositionMark(MarkLineNumbers);
    UpdateMenu();
    Menus::UpdateMenus(true);
}

// May be called without a menu: the menu number 0 makes each call do nothing, so the switches
// below work before `InstallMenu` as well.
void UpdateMenu() {
    Menus::SetMenuEntryMark(Menu, ClearWhenSavedItem, ClearWhenSaved);
    char text[40] = "Set Length... (";
    NumberText::AppendInt(TextLines::GetMaxLines(List()), text, 0);
    Strings::Append(text, ")");
    Menus::SetMenuEntryText(Menu, SetLengthMenuItem, text);
    MarkLineNumbers();
    Menus::SetMenuEntryMark(Menu, BufferedItem, InOut::Buffered);
    // The settings 0, 1 and 2 belong to items 1, 2 and 3; marking by comparison also takes the
    // mark off the item chosen before.
    for (std::int32_t setting = 0; setting <= 2; ++setting) {
        Menus::SetMenuEntryMark(EndOfLineMenu, setting + 1, Files::EndOfLine == setting);
    }
}

void Save() {
    DefaultSaveName();
    SaveTo(SaveName);
}

void SaveAs() {
    DefaultSaveName();
    if (FileSelect::FileDialog(SaveName, "*.txt", FileSelect::SaveFile, "SAVE Notebook AS:")) {
        SaveTo(SaveName);
    }
}

void SaveTo(ConstCharArray name) {
    // Pending output must be in the buffer, or the file would lack the latest text.
    InOut::FlushOutput();
    if (BufferStore::StoreText(List(), name, nullptr) != 0) {
        Alerts::FileErrorAlert("Saving Failed");
    } else if (ClearWhenSaved) {
        // Reached after a successful save only, so a failed one loses no text.
        ClearNotebook();
    }
}

void MergeItem() {
    // Cancelling the dialog ends the condition early and gives no alert.
    if (FileSelect::FileDialog(MergeName, "*.txt", FileSelect::OpenFile, "Merge to Notebook:") &&
        !MergeFile(MergeName, true)) {
        Alerts::FileErrorAlert("Merge failed");
    }
}

bool MergeFile(ConstCharArray name, bool append) {
    // The Shell's own directory, where no user buffer lives: a buffer of the user's named
    // "NotebookMerge" in the current directory is not emptied.
    Buffer::Handle merge = Buffer::Create("/Shell/NotebookMerge", Buffer::Text);
    if (merge == nullptr) {
        Alerts::NoteAlert("Unable to create temporary buffer.");
        return false;
    }
    const std::int32_t kind = Cursor::CursorKind();
    Cursor::AnimateBusy();
    // Loading goes into the temporary buffer first, so a file that cannot be read leaves the
    // Notebook as it was.
    if (BufferLoad::LoadText(name, nullptr, merge) != 0) {
        Buffer::Delete(merge);
        Cursor::SetCursorKind(kind);
        return false;
    }
    Buffer::Handle list = List();
    if (append) {
        TextLines::AppendLine(list, "");
        char label[EditBuffers::LineSize + 1] = "Merged file: ";
        Strings::Append(label, name);
        AppendText(list, label);
    } else {
        // Without `append` the file's lines replace the text, and no label is written.
        TextLines::DeleteLines(list, 1, TextLines::LineCount(list));
    }
    // ReadLine cuts each line to the editor's line length.
    const std::int32_t count = TextLines::LineCount(merge);
    for (std::int32_t n = 1; n <= count; ++n) {
        AppendText(list, FromCString(EditBuffers::ReadLine(merge, n).c_str()));
    }
    Buffer::Delete(merge);
    FlushNotebook();
    Cursor::SetCursorKind(kind);
    return true;
}

void ClearNotebook() {
    KeypadCommands::ResetSelect();
    // Output still pending belongs to the old text and must not turn up in the cleared Notebook.
    InOut::FlushOutput();
    ShellStart::ClearList();
    char date[40];
    Clock::DateMonthText(Clock::Now(), date, true, false);
    TextLines::SetLine(List(), 1, date);
    TextLines::AppendLine(List(), "");
    FlushNotebook();
}

void SetLengthItem() {
    Buffer::Handle list = List();
    const std::int32_t current = TextLines::GetMaxLines(list);
    std::int32_t answer = Alerts::AskInteger("Maximal Lines in Notebook:", current);
    if (answer != current) {
        // An answer of 50 becomes 100 and one of 20000 becomes 10000; the present length given
        // back unchanged is not touched.
        answer = std::clamp(answer, MinLines, MaxLines);
        TextLines::SetMaxLines(list, answer);
        FlushNotebook();
    }
    UpdateMenu();
}

void FontSizeItem() {
    if (!Wind::IsOpenWind(Window)) {
        return;
    }
    Wind::WindowBounds bounds;
    Wind::GetWindBounds(Window, bounds);
    // Measured before the font changes, as the number of rows `KeepTextRows` has to reach again.
    const std::int32_t rows = std::max(TextRows(true), 1);
    const Buffer::Handle edited = EditBuffers::EditedBuffer;
    FontDialog::ChooseFont(bounds.font, bounds.size);
    Wind::SetWindBounds(Window, bounds);
    KeepTextRows(bounds, rows);
    // A window that changed size was edited anew by its resize procedure: the editor goes back
    // to the buffer it worked on.
    if (edited != nullptr && EditBuffers::EditedBuffer != edited) {
        EditBuffers::EditBuffer(edited, false, false, false);
    }
    FlushNotebook();
}

void PrintItem() {
    TextTools::PrintText(List());
}

void OpenNotebookItem() {
    Buffer::Handle list = List();
    EditBuffers::ShowBufferWindow(list, true);
    EditBuffers::EditBuffer(list, true, false, true);
    EditBuffers::EditState state;
    // Adopts the window only while a Notebook is open; without one the List window is just shown.
    if (Terminal != nullptr && EditBuffers::GetLiveEditState(list, state)) {
        // A List window made anew is the Notebook's from now on.
        Window = state.window;
        Terminal = state.terminal;
    }
    Activate();
}

void ToggleBuffered() {
    // Text collected so far goes out before the mode changes, which keeps the output in order.
    InOut::FlushOutput();
    InOut::Buffered = !InOut::Buffered;
    UpdateMenu();
}

void ToggleClearWhenSaved() {
    SetClearWhenSaved(!ClearWhenSaved);
}

void ToggleLineNumbers() {
    EditView::SetShowPosition(!EditView::ShowPositionFlag);
}

void SetEndOfLineCR() {
    Files::EndOfLine = 0;
    UpdateMenu();
}

void SetEndOfLineCRLF() {
    Files::EndOfLine = 1;
    UpdateMenu();
}

void SetEndOfLineLF() {
    Files::EndOfLine = 2;
    UpdateMenu();
}

void BufferedOn() {
    InOut::Buffered = true;
    UpdateMenu();
}

void BufferedOff() {
    InOut::Buffered = false;
    UpdateMenu();
}

void SetClearWhenSaved(bool on) {
    ClearWhenSaved = on;
    UpdateMenu();
}

void SetNotebookName(ConstCharArray name) {
    // The name changes even without a window; the title follows where there is one.
    Strings::Assign(ShellGlobals::ListName, name);
    EditBuffers::EditState state;
    if (EditBuffers::GetLiveEditState(List(), state)) {
        EditBuffers::SetBufferTitle(List(), state.window);
    }
}

void MakeName(CharArray name) {
    char date[40];
    Clock::DateMonthText(Clock::Now(), date, false, false);
    // The prefix takes 9 characters, so `NewName`'s array of 32 leaves 22 for the date.
    Strings::Assign(name, "Notebook_");
    Strings::Append(name, date);
}

void NewName() {
    char name[32];
    MakeName(name);
    SetNotebookName(name);
}

void SetItemProc(std::int32_t item, Host::Procedure proc) {
    Menus::SetMenuEntryProc(Menu, item, proc);
}

void PlaceWindow(Host::Rect& rect, std::int32_t x, std::int32_t y, std::int32_t minWidth,
                 std::int32_t width, std::int32_t minHeight, std::int32_t height) {
    Menus::UpdateMenus(true);
    const Host::Rect& frame = Host::ScreenRect;
    // A frame under 100 either way is not used for placing, and `rect` keeps what the caller put
    // in.
    if (frame.right - frame.left < 100 || frame.bottom - frame.top < 100) {
        return;
    }
    const double factor = Application::ScreenFactor;
    // Only the left and top of this rectangle are used; the sizes are scaled on their own below.
    Host::Rect scaled = {x, y, x + width, y + height};
    DialEdit::ScaleItemRect(scaled, factor);
    const std::int32_t minW = Application::ScaleToScreen(minWidth);
    const std::int32_t w = Application::ScaleToScreen(width);
    const std::int32_t minH = Application::ScaleToScreen(minHeight);
    const std::int32_t h = Application::ScaleToScreen(height);

    // Bounds far larger than any screen are clamped, which yields the area a window may take.
    Wind::WindowBounds area = {-1000000000, -1000000000, 1000000000, 1000000000, 12, 12};
    Wind::ClampWindBounds(area);
    area.left += Application::ScaleToScreen(4);
    area.top += Application::ScaleToScreen(6);
    area.bottom -= Application::ScaleToScreen(44);

    rect.left = area.left + scaled.left;
    // With the area's right edge at 800, a left edge at 700 and a minimum width of 200, the left
    // edge moves back to 600. The wanted width is then cut at 800. Top and bottom are treated the
    // same way with the minimum height.
    if (area.right - rect.left < minW) {
        rect.left = area.right - minW;
    }
    rect.right = std::min(area.right, rect.left + w);
    rect.top = std::min(area.top + scaled.top, area.bottom - minH);
    rect.bottom = std::min(area.bottom, rect.top + h);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
    Buffer::Init();
    TextLines::Init();
    Clock::Init();
    Files::Init();
    FileSelect::Init();
    BufferLoad::Init();
    BufferStore::Init();
    Menus::Init();
    InOut::Init();
    LineEdit::Init();
    Alerts::Init();
    FontDialog::Init();
    Cursor::Init();
    Settings::Init();
    Application::Init();
    ANSITerm::Init();
    TerminalInput::Init();
    Dial::Init();
    ShellGlobals::Init();
    EditBuffers::Init();
    EditView::Init();
    KeypadEditor::Init();
    KeypadCommands::Init();
    ShellCommands::Init();
    ShellStart::Init();
    TextTools::Init();
    // Comes after the modules it relies on and sets the variables to the closed state.
    ResetNotebook();
}

} // namespace Notebook
