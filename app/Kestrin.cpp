// Kestrin: the application module linked with the framework. Its main window, the Shell
// window, shows Kestrin's text buffer, which the keypad editor edits with the keys and clicks
// the window is given (KestrinEditor); its plot window draws a picture in world coordinates
// through a graphics port, its curves as traces (KestrinPlot); its dialog's items have tool
// tips (KestrinHelp).
#include "app/KestrinDialog.h"
#include "app/KestrinEditor.h"
#include "app/KestrinHelp.h"
#include "app/KestrinLayout.h"
#include "app/KestrinLog.h"
#include "app/KestrinMacros.h"
#include "app/KestrinMenus.h"
#include "app/KestrinPlot.h"
#include "app/KestrinSettings.h"
#include "app/KestrinShellMenus.h"
#include "host/HostWindows.h"
#include "runtime/Strings.h"
#include "shell/EditBuffers.h"
#include "shell/EditView.h"
#include "shell/KeypadEditor.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/EventLoop.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

bool initialised = false;
bool done = false;

// Kestrin's own windows: the Shell window and the plot. The keypad editor takes the keys and
// clicks of its windows (KestrinEditor::Event); a click on either window brings it to the front.
// The Notebook's window is left to the Notebook, which the event step gives its events. Null
// events are the macros' and the live trace's idle time; the tool tips see every event.
void MainFilter(ANSITerm::TermRec*, DialDef::DialogRecord*, TerminalInput::KeyCode& code, char&,
                TerminalInput::ModifierSet&, bool) {
    KestrinHelp::Event(code, '\0', 0);
    if (code == TerminalInput::KeyNone) {
        KestrinMacros::Idle();
        KestrinPlot::Idle();
    }
    ANSITerm::TermRec* terminal = KestrinEditor::Terminal();
    Host::WindowRecord* window = ANSITerm::EventWindow();
    bool result = true;
    if (KestrinEditor::Event(code, result) && result) {
        KestrinEditor::Idle();
        KestrinMenus::Idle();
        return;
    }
    switch (code) {
    case TerminalInput::KeyWindow:
    case TerminalInput::KeyActivate:
        if (window != nullptr && window == terminal->hostWindow) {
            if (code == TerminalInput::KeyWindow) {
                ANSITerm::SelectTerminal(terminal);
            }
            // Events are read for the terminal in front, so that its caret and cells follow.
            EventLoop::CurrentWindow = terminal;
        } else if (KestrinPlot::IsPlot(window) && code == TerminalInput::KeyWindow) {
            KestrinPlot::Select();
        }
        break;
    case TerminalInput::KeyWindowClose:
        if (KestrinPlot::IsPlot(window)) {
            KestrinPlot::Hide();
        }
        break;
    case TerminalInput::KeyUpdate:
        if (KestrinPlot::IsPlot(window)) {
            KestrinPlot::Draw();
        }
        break;
    default:
        break;
    }
    KestrinEditor::Idle();
    KestrinMenus::Idle();
}

void KestrinMain() {
    EventLoop::StartChain();
    KestrinMenus::Install(KestrinPlot::Show);
    // Before Kestrin's windows: opening the Notebook hides the Shell window and edits its own
    // buffer, and Kestrin's editor then takes the Shell window back.
    KestrinLog::Open();
    KestrinSettings::NoteStartupReading();
    if (KestrinEditor::Open(ShellGlobals::ShellTerminal)) {
        KestrinPlot::Open();
        KestrinDialog::Open();
        KestrinLayout::NoteStartupLoad();
        KestrinMacros::Open();
        KestrinShellMenus::DefineOthersAndBind();
        // Help is the last title, after the Shell's menus.
        KestrinHelp::Open();
        ANSITerm::SelectTerminal(KestrinEditor::Terminal());
        KestrinShellMenus::OpenCommandLineFile();
        done = false;
        EventLoop::RunModal(KestrinEditor::Terminal(), nullptr, MainFilter, done);
    }
    KestrinDialog::Close();
    KestrinMacros::Close();
    EventLoop::QuitChain();
    KestrinPlot::Close();
}

} // namespace

namespace AppModule {

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
    EventLoop::Init();
    Wind::Init();
    EditBuffers::Init();
    EditView::Init();
    KeypadEditor::Init();
}

void SetUp() {
    Strings::Assign(Application::AppName, "Kestrin");
    Strings::Assign(Application::AppTitle, "Kestrin");
    Strings::Assign(Application::FileCode, "KSTR");
    Application::UseFiles = true;
    Application::MainProc = KestrinMain;
    KestrinSettings::SetUp();
}

void SettingsDefaults() {}

} // namespace AppModule
