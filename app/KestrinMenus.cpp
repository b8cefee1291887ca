// Kestrin's menus: About, File with Save Settings, the encrypted files and Quit, Edit, Terminal for
// the Shell window's terminal, Windows, which shows the plot, the macro buttons, the Shell window
// and the dialog, and Trace, which asks for the dialog's trace settings, resets its values or
// runs the plot's live trace.
#include "app/KestrinMenus.h"

#include <cstdint>

#include "app/KestrinCrypt.h"
#include "app/KestrinDialog.h"
#include "app/KestrinEditor.h"
#include "app/KestrinLog.h"
#include "app/KestrinMacros.h"
#include "app/KestrinPlot.h"
#include "app/KestrinPrint.h"
#include "host/HostMenus.h"
#include "runtime/Strings.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/KeypadCommands.h"
#include "toolkit/Application.h"
#include "toolkit/LineEdit.h"
#include "toolkit/Menus.h"
#include "toolkit/Settings.h"

namespace KestrinMenus {

namespace {

// The host's About menu: its one item opens the about box.
constexpr std::int32_t AboutMenuNumber = 1;

constexpr std::int32_t SaveSettingsItem = 1;

// The items of the standard Edit menu that work on the editor's selection and undo.
constexpr std::int32_t UndoItem = 1;
constexpr std::int32_t CutItem = 3;
constexpr std::int32_t CopyItem = 4;
constexpr std::int32_t PasteItem = 5;

std::int32_t terminalMenu = 0;
constexpr std::int32_t ClearItem = 1;
constexpr std::int32_t CaretItem = 3;

std::int32_t windowsMenu = 0;
constexpr std::int32_t PlotItem = 1;
constexpr std::int32_t MacroButtonsItem = 2;
constexpr std::int32_t ShellWindowItem = 3;
constexpr std::int32_t DialogItem = 4;

std::int32_t traceMenu = 0;
constexpr std::int32_t NameItem = 1;
constexpr std::int32_t GainOffsetItem = 2;
constexpr std::int32_t ResetItem = 3;
constexpr std::int32_t RunItem = 4;

// Whether Edit > Undo was last enabled; it is enabled while the edited buffer has a change
// to undo.
bool undoEnabled = false;

// The editor's undo (GOLD !); the line editor keeps none.
void Undo() {
    if (LineEdit::Editing) {
        return;
    }
    EditView::ClearMessage();
    EditUndo::Undo();
}

// While a line is edited they go to the line editor; else the editor's message goes, as
// before any key.
void Cut() {
    if (LineEdit::Editing) {
        LineEdit::SetPendingCut();
        return;
    }
    EditView::ClearMessage();
    KeypadCommands::CutCommand();
}

void Copy() {
    if (LineEdit::Editing) {
        LineEdit::SetPendingCopy();
        return;
    }
    EditView::ClearMessage();
    KeypadCommands::CopyCommand();
}

void Paste() {
    if (LineEdit::Editing) {
        LineEdit::SetPendingPaste();
        return;
    }
    EditView::ClearMessage();
    KeypadCommands::PasteCommand(1);
}

// The settings file is written into the start-up directory and read at the next start.
void SaveSettings() {
    KestrinLog::Line(Settings::SaveSettings() ? FromCString("Settings saved")
                                              : FromCString("Settings could not be saved"));
}

void ClearScreen() {
    KestrinEditor::Clear();
    KestrinLog::Line("Screen cleared");
}

void ToggleCaret() {
    bool blinking = !Menus::GetMenuEntryMark(terminalMenu, CaretItem);
    Menus::SetMenuEntryMark(terminalMenu, CaretItem, blinking);
    KestrinEditor::SetBlinking(blinking);
    KestrinLog::Line(blinking ? FromCString("Caret blinking") : FromCString("Caret steady"));
}

void InstallAboutMenu() {
    LengthPrefixedString title;
    Strings::ToLengthPrefixed("About", title);
    Host::MenuRecord* about = Host::NewMenu(AboutMenuNumber, &title);
    if (about == nullptr) {
        return;
    }
    char item[80] = "About ";
    Strings::Append(item, Application::AppTitle);
    Strings::Append(item, "...");
    Host::AppendMenuItemC(about, item);
    Host::InsertMenuInBar(about, 1);
}

} // namespace

void Install(void (*showPlot)()) {
    Menus::DiscardAllMenus();
    InstallAboutMenu();
    Menus::DefineMenu(Menus::FileMenu, "File");
    Menus::AddMenuEntry(Menus::FileMenu, "Save Settings");
    Menus::AddMenuEntry(Menus::FileMenu, "Save Encrypted...");
    Menus::AddMenuEntry(Menus::FileMenu, "Open Encrypted...");
    Menus::AddMenuEntry(Menus::FileMenu, "Quit");
    Menus::AddMenuToBar(Menus::FileMenu);
    Menus::SetMenuEntryProc(Menus::FileMenu, SaveSettingsItem, SaveSettings);
    Menus::SetMenuEntryProc(Menus::FileMenu, SaveSettingsItem + 1, KestrinCrypt::SaveEncrypted);
    Menus::SetMenuEntryProc(Menus::FileMenu, SaveSettingsItem + 2, KestrinCrypt::OpenEncrypted);
    Menus::InstallQuitItem(Application::DefaultQuit, Application::DefaultQuit);
    KestrinPrint::AddFileItems();
    Menus::DefineEditMenu();
    // Undo, Cut, Copy and Paste (Ctrl+Z, X, C and V) work on the editor's text, its selection
    // and the Windows clipboard; the Shell's other edit commands stay in the menu, grey.
    for (std::int32_t item = 1; item <= Menus::MenuEntryCount(Menus::EditMenu); ++item) {
        Menus::SetMenuEntryEnabled(Menus::EditMenu, item, false);
    }
    Menus::SetMenuEntryProc(Menus::EditMenu, UndoItem, Undo);
    undoEnabled = true;
    Idle();
    Menus::SetMenuEntryProc(Menus::EditMenu, CutItem, Cut);
    Menus::SetMenuEntryProc(Menus::EditMenu, CopyItem, Copy);
    Menus::SetMenuEntryProc(Menus::EditMenu, PasteItem, Paste);

    Menus::DefineMenu(terminalMenu, "Terminal");
    Menus::AddMenuEntry(terminalMenu, "Clear Screen");
    Menus::AddMenuEntry(terminalMenu, "-");
    Menus::AddMenuEntry(terminalMenu, "Blinking Caret");
    Menus::AddMenuEntry(terminalMenu, "Play Tone");
    Menus::SetMenuEntryKey(terminalMenu, ClearItem, 'L');
    Menus::SetMenuEntryMark(terminalMenu, CaretItem, true);
    Menus::AddMenuToBar(terminalMenu);
    Menus::SetMenuEntryProc(terminalMenu, ClearItem, ClearScreen);
    Menus::SetMenuEntryProc(terminalMenu, CaretItem, ToggleCaret);
    Menus::SetMenuEntryProc(terminalMenu, CaretItem + 1, KestrinCrypt::PlayTone);

    Menus::DefineMenu(windowsMenu, "Windows");
    Menus::AddMenuEntry(windowsMenu, "Plot");
    Menus::AddMenuEntry(windowsMenu, "Macro Buttons");
    Menus::AddMenuEntry(windowsMenu, "Shell Window");
    Menus::AddMenuEntry(windowsMenu, "Dialog");
    Menus::AddMenuToBar(windowsMenu);
    Menus::SetMenuEntryProc(windowsMenu, PlotItem, showPlot);
    Menus::SetMenuEntryProc(windowsMenu, MacroButtonsItem, KestrinMacros::ShowButtons);
    Menus::SetMenuEntryProc(windowsMenu, ShellWindowItem, KestrinEditor::Show);
    Menus::SetMenuEntryProc(windowsMenu, DialogItem, KestrinDialog::Show);

    // Alt+T opens Terminal: Trace opens with Alt+R.
    Menus::DefineMenu(traceMenu, "T&race");
    Menus::AddMenuEntry(traceMenu, "Name...");
    Menus::AddMenuEntry(traceMenu, "Gain and Offset...");
    Menus::AddMenuEntry(traceMenu, "Reset Values");
    Menus::AddMenuEntry(traceMenu, "Run");
    Menus::SetMenuEntryKey(traceMenu, RunItem, 'R');
    Menus::AddMenuToBar(traceMenu);
    Menus::SetMenuEntryProc(traceMenu, NameItem, KestrinDialog::AskName);
    Menus::SetMenuEntryProc(traceMenu, GainOffsetItem, KestrinDialog::AskGainOffset);
    Menus::SetMenuEntryProc(traceMenu, ResetItem, KestrinDialog::ResetValues);
    Menus::SetMenuEntryProc(traceMenu, RunItem, KestrinPlot::Run);
    Menus::UpdateMenus(true);
}

void Idle() {
    KestrinCrypt::Idle();
    const bool canUndo =
        EditUndo::UndoKind != EditUndo::None && EditUndo::IsOwner(EditBuffers::EditedBuffer);
    if (canUndo != undoEnabled) {
        undoEnabled = canUndo;
        Menus::SetMenuEntryEnabled(Menus::EditMenu, UndoItem, canUndo);
    }
}

} // namespace KestrinMenus
