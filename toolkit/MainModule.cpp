// The main module: the program body that the host entry runs.
#include "toolkit/MainModule.h"

#include "host/HostEntry.h"
#include "host/HostSystem.h"
#include "runtime/Buffer.h"
#include "runtime/FileSelect.h"
#include "runtime/RealMath.h"
#include "runtime/Tone.h"
#include "shell/EditBuffers.h"
#include "shell/EditScroll.h"
#include "shell/KeypadEditor.h"
#include "shell/Modules.h"
#include "shell/ShellCommands.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellStart.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/Settings.h"

namespace MainModule {

namespace {

// Runs the whole program through `Init`: the module initialisers, then the numbered start-up
// steps, then the Shell with the application's main procedure, and `Application::Terminate` once
// the Shell returns. The order is fixed, since the steps use modules that must be initialised
// before them. This flag makes a further call of `Init` return at once.
bool initialised = false;
std::int32_t entryArgumentA = 0;
std::int32_t entryArgumentB = 0;

void InitTopModules() {
    ANSITerm::Init();
    Buffer::Init();
    KeypadEditor::Init();
    ShellGlobals::Init();
    EditBuffers::Init();
    FileSelect::Init();
    RealMath::Init();
    Application::Init();
    ShellCommands::Init();
    Modules::Init();
    Tone::Init();
    EditScroll::Init();
    Settings::Init();
    ShellStart::Init();
}

} // namespace

void ResetFPU() {
    Host::ResetFPU();
}

void StartUpSteps(void* linkAreas, void* presetBuffers) {
    Tone::Start();
    Application::StartUp();
    Application::ShowProgressMark('1');
    Modules::StartUp();
    RealMath::InitConstants();
    EditScroll::InstallScrollHooks();
    Application::ShowProgressMark('2');
    FileSelect::Start();
    Application::ShowProgressMark('3');
    ShellStart::StartShell(linkAreas, presetBuffers);
    Application::ShowProgressMark('4');
    ShellCommands::SetUpShellMenus();
    Application::ShowProgressMark('5');
    // Without settings mark 6 is left out: the marks run 5, 7, 8 and no start-up files are loaded.
    if (Application::SettingsRead) {
        Application::ShowProgressMark('6');
        Settings::LoadStartupFiles();
    }
    Application::ShowProgressMark('7');
    // Comes after the other steps, so that the main procedure begins with the masks set anew,
    // whatever those steps did to the floating-point state.
    ResetFPU();
    Application::ShowProgressMark('8');
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the work begins, so that a call arriving during start-up returns too.
    initialised = true;
    InitTopModules();
    StartUpSteps(nullptr, nullptr);
    Application::ShowProgressMark(' ');
    ShellStart::EnterShell(Application::MainProc);
    Application::Terminate();
}

std::int32_t ProgramEntry(std::int32_t a, std::int32_t b) {
    entryArgumentA = a;
    entryArgumentB = b;
    Host::EmptyProcedure();
    return 0;
}

} // namespace MainModule
