// Kestrin's menus: About, the Shell's File menu with Save Settings, the encrypted files and
// Quit after it, the Shell's Edit menu, Terminal for the Shell window's terminal, Windows, which
// shows the plot, the macro buttons, the Shell window and the dialog and stores and loads the
// dialog's layout, and Trace, which asks for the dialog's trace settings, resets its values or
// runs the plot's live trace.
#include "app/KestrinMenus.h"

#include <cstdint>

#include "app/KestrinCrypt.h"
#include "app/KestrinDialog.h"
#include "app/KestrinEditor.h"
#include "app/KestrinLayout.h"
#include "app/KestrinLog.h"
#include "app/KestrinMacros.h"
#include "app/KestrinPlot.h"
#include "app/KestrinSettings.h"
#include "app/KestrinShellMenus.h"
#include "host/HostMenus.h"
#include "runtime/Strings.h"
#include "shell/EditBuffers.h"
#include "shell/EditUndo.h"
#include "shell/EditView.h"
#include "shell/KeypadCommands.h"
#include "shell/ShellCommands.h"
#include "toolkit/Application.h"
#include "toolkit/LineEdit.h"
#include "toolkit/Menus.h"
#include "toolkit/Settings.h"

namespace KestrinMenus {

namespace {

// The host's About menu: its one item opens the about box.
constexpr std::int32_t AboutMenuNumber = 1;

// Edit > Undo, enabled while the edited buffer has a change to undo.
constexpr std::int32_t UndoItem = 1;

std::int32_t saveSettingsItem = 0;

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

// Whether Edit > Undo was last enabled.
bool undoEnabled = false;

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
    saveSettingsItem = KestrinShellMenus::DefineFileAndEdit();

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
    KestrinLayout::AddMenuItems(windowsMenu, DialogItem + 1);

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
    // The Shell's other menus follow the Macros and Notebook menus (KestrinShellMenus).
    ShellCommands::SetUpShellMenus();
    Menus::SetMenuEntryProc(Menus::FileMenu, saveSettingsItem, KestrinSettings::Save);
    Menus::SetMenuEntryProc(Menus::FileMenu, saveSettingsItem + 1, KestrinCrypt::SaveEncrypted);
    Menus::SetMenuEntryProc(Menus::FileMenu, saveSettingsItem + 2, KestrinCrypt::OpenEncrypted);
    undoEnabled = true;
    Idle();
    Menus::UpdateMenus(true);
}

void Idle() {
    KestrinCrypt::Idle();
    const bool canUndo =
        EditUndo::UndoKind != EditUndo::None && EditUndo::IsOwner(EditBuffers::EditedBuffer);
    // The Shell's set-up enables the item again whenever it binds the menus.
    undoEnabled = Menus::EditMenu != 0 && Menus::MenuTable[Menus::EditMenu].enabled[UndoItem];
    if (canUndo != undoEnabled) {
        undoEnabled = canUndo;
        Menus::SetMenuEntryEnabled(Menus::EditMenu, UndoItem, canUndo);
    }
}

} // namespace KestrinMenus
