// Kestrin: the application module linked with the framework. Its main window, the Shell
// window, shows Kestrin's text buffer, which the keypad editor edits with the keys and clicks
// the window is given (KestrinEditor); its plot window draws a picture in world coordinates
// through a graphics port.
#include <cmath>
#include <numbers>

#include "app/KestrinDialog.h"
#include "app/KestrinEditor.h"
#include "app/KestrinLog.h"
#include "app/KestrinMacros.h"
#include "app/KestrinMenus.h"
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
#include "toolkit/Graf.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

bool initialised = false;
bool done = false;

// --- The plot window: one period of a sine and a cosine over axes, with a few shapes -------

Graf::GrafPort* plotPort = nullptr;

constexpr double Pi = std::numbers::pi;
constexpr int CurveSteps = 120;

void DrawCurve(double (*f)(double)) {
    double x0 = 0;
    double y0 = f(0);
    for (int i = 1; i <= CurveSteps; ++i) {
        double x1 = 2 * Pi * i / CurveSteps;
        double y1 = f(x1);
        Graf::DrawLine(plotPort, x0, y0, x1, y1);
        x0 = x1;
        y0 = y1;
    }
}

void DrawPlot() {
    Graf::GrafPort* port = plotPort;
    Graf::SetWorld(port, -0.6, -1.5, 2 * Pi + 0.3, 1.5);
    Graf::SetBackRGB(port, Graf::White);
    Graf::ErasePort(port);

    // A yellow band of the upper half-period and a green bar at the cosine's trough.
    Graf::SetForeRGB(port, Graf::Yellow);
    Graf::PaintRectWorld(port, 0, 0, Pi, 1.2);
    Graf::SetForeRGB(port, Graf::Green);
    Graf::PaintRectWorld(port, Pi - 0.25, -1, Pi + 0.25, -0.6);

    Graf::SetForeRGB(port, Graf::Black);
    Graf::SetPenSize(port, 1);
    Graf::DrawLine(port, -0.5, 0, 2 * Pi + 0.2, 0);
    Graf::DrawLine(port, 0, -1.4, 0, 1.4);
    for (int k = 1; k <= 6; ++k) {
        Graf::DrawLine(port, k, -0.05, k, 0.05);
    }
    Graf::DrawStringWorld(port, 0.1, 1.25, "sin x, cos x");

    Graf::SetForeRGB(port, Graf::Blue);
    Graf::SetPenSize(port, 2);
    DrawCurve([](double x) { return std::sin(x); });
    Graf::SetForeRGB(port, Graf::Red);
    DrawCurve([](double x) { return std::cos(x); });

    Graf::SetPenSize(port, 1);
    Graf::SetForeRGB(port, Graf::Magenta);
    Graf::FrameCircleWorld(port, Pi / 2, 1, 0.15);
    Graf::SetMarkerKind(port, 5);
    Graf::SetMarkerSize(port, 4);
    for (int k = 0; k <= 2; ++k) {
        Graf::DrawMarkerWorld(port, k * Pi, 0);
    }
}

void OpenPlotWindow() {
    Wind::WindowBounds bounds = {556, 20, 796, 340, 22, 12};
    plotPort = Wind::OpenWind(0, bounds, 8, "Kestrin Plot", false, true, true);
    if (plotPort != nullptr) {
        DrawPlot();
    }
}

// The plot's close box hides it; the Windows menu shows it again.
void ShowPlot() {
    Wind::SelectWind(plotPort);
    KestrinLog::Line("Plot shown");
}

bool IsPlot(Host::WindowRecord* window) {
    return plotPort != nullptr && window == Wind::WindHost(plotPort);
}

// Kestrin's own windows: the Shell window and the plot. The keypad editor takes the keys and
// clicks of its windows (KestrinEditor::Event); a click on either window brings it to the front.
// The Notebook's window is left to the Notebook, which the event step gives its events. Null
// events are the macros' idle time.
void MainFilter(ANSITerm::TermRec*, DialDef::DialogRecord*, TerminalInput::KeyCode& code, char&,
                TerminalInput::ModifierSet&, bool) {
    if (code == TerminalInput::KeyNone) {
        KestrinMacros::Idle();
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
        } else if (IsPlot(window) && code == TerminalInput::KeyWindow) {
            Wind::SelectWind(plotPort);
        }
        break;
    case TerminalInput::KeyWindowClose:
        if (IsPlot(window)) {
            Wind::HideWind(plotPort);
            KestrinLog::Line("Plot hidden");
        }
        break;
    case TerminalInput::KeyUpdate:
        if (IsPlot(window)) {
            DrawPlot();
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
    KestrinMenus::Install(ShowPlot);
    // Before Kestrin's windows: opening the Notebook hides the Shell window and edits its own
    // buffer, and Kestrin's editor then takes the Shell window back.
    KestrinLog::Open();
    if (KestrinEditor::Open(ShellGlobals::ShellTerminal)) {
        OpenPlotWindow();
        KestrinDialog::Open();
        KestrinMacros::Open();
        KestrinShellMenus::DefineOthersAndBind();
        ANSITerm::SelectTerminal(KestrinEditor::Terminal());
        KestrinShellMenus::OpenCommandLineFile();
        done = false;
        EventLoop::RunModal(KestrinEditor::Terminal(), nullptr, MainFilter, done);
    }
    KestrinDialog::Close();
    KestrinMacros::Close();
    EventLoop::QuitChain();
    Wind::CloseWind(plotPort);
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
}

void SettingsDefaults() {}

} // namespace AppModule
