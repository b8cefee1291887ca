// Kestrin: the application module linked with the framework. Its main window, the Shell
// window's terminal, echoes the keys typed into it and marks where it was clicked; its plot window
// draws a picture in world coordinates through a graphics port.
#include <cmath>
#include <cstring>

#include "app/KestrinDialog.h"
#include "app/KestrinMenus.h"
#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostText.h"
#include "host/HostWindows.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Graf.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

bool initialised = false;

// Colours of the host's eight-colour table.
constexpr std::int32_t Blue = 6;

constexpr std::int32_t MarkSize = 8;
constexpr char Greeting[] = "Kestrin: type into this window.";

ANSITerm::TermRec* terminal = nullptr;
bool done = false;

// The line being typed, kept for redrawing; its length follows the terminal's column.
char typed[256] = "";
std::int32_t clicks = 0;
Host::Point lastClick = {0, 0};

void DrawMark() {
    Host::PortRecord* saved = nullptr;
    if (clicks == 0 || !Graf::Focus(terminal->grafPort, saved)) {
        return;
    }
    Host::SetForeColorIndex(Blue);
    Host::PaintRectangle({lastClick.x - MarkSize / 2, lastClick.y - MarkSize / 2,
                          lastClick.x + MarkSize / 2, lastClick.y + MarkSize / 2});
    Graf::Unfocus(terminal->grafPort, saved);
    // The terminal's text colours come back with its text mode.
    ANSITerm::SetTextMode(terminal, 0);
}

void RedrawTerminal(ANSITerm::TermRec* term) {
    ANSITerm::ClearScreen(term);
    ANSITerm::WriteTerm(term, Greeting);
    ANSITerm::NewLine(term);
    ANSITerm::WriteTerm(term, typed);
    ANSITerm::FlushTerminal(term);
    DrawMark();
}

void Echo(char ch) {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    ANSITerm::GetSize(terminal, rows, columns);
    std::int32_t length = Strings::Length(typed);
    if (ch == '\r' || length >= columns || length >= static_cast<std::int32_t>(sizeof typed) - 1) {
        ANSITerm::NewLine(terminal);
        typed[0] = '\0';
        length = 0;
        if (ch == '\r') {
            return;
        }
    }
    char text[2] = {ch, '\0'};
    typed[length] = ch;
    typed[length + 1] = '\0';
    ANSITerm::WriteTerm(terminal, text);
    ANSITerm::FlushTerminal(terminal);
}

void Rubout() {
    std::int32_t length = Strings::Length(typed);
    if (length > 0) {
        typed[length - 1] = '\0';
        ANSITerm::CursorLeft(terminal, 1);
        ANSITerm::EraseChars(terminal, 1);
    }
}

void ShowClick() {
    std::int32_t row = 0;
    std::int32_t column = 0;
    ANSITerm::GetMouseCell(terminal, row, column);
    char line[64] = "Click: row";
    NumberText::AppendInt(row, line, 4);
    Strings::Append(line, ", column");
    NumberText::AppendInt(column, line, 4);
    ANSITerm::OpenStatusLine(terminal);
    ANSITerm::WriteTerm(terminal, line);
    ANSITerm::CloseStatusLine(terminal);
    DrawMark();
}

// --- The plot window: one period of a sine and a cosine over axes, with a few shapes -------

Graf::GrafPort* plotPort = nullptr;

constexpr double Pi = 3.14159265358979323846;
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
    plotPort = Wind::OpenWind(0, bounds, 8, "Kestrin Plot", false, false, true);
    if (plotPort != nullptr) {
        DrawPlot();
    }
}

void MainFilter(ANSITerm::TermRec*, DialDef::DialogRecord*, TerminalInput::KeyCode& code, char& ch,
                TerminalInput::ModifierSet&, bool) {
    switch (code) {
    case TerminalInput::KeyCharacter:
        Echo(ch);
        break;
    case TerminalInput::KeyBackspace:
        Rubout();
        break;
    case TerminalInput::KeyMouse:
    case TerminalInput::KeyDoubleMouse:
    case TerminalInput::KeyTripleMouse:
        if (ANSITerm::EventWindow() == terminal->hostWindow) {
            ++clicks;
            lastClick = {TerminalInput::HostEvent.x, TerminalInput::HostEvent.y};
            Host::SetPort(terminal->hostWindow);
            Host::GlobalToLocal(lastClick);
            ShowClick();
        }
        break;
    case TerminalInput::KeyUpdate:
        if (plotPort != nullptr && ANSITerm::EventWindow() == Wind::WindHost(plotPort)) {
            DrawPlot();
        }
        break;
    default:
        break;
    }
}

// The Shell window's terminal, shown in front with the greeting; its updates redraw it.
bool OpenMainWindow() {
    terminal = ShellGlobals::ShellTerminal;
    if (terminal == nullptr) {
        return false;
    }
    Wind::SetWindTitle(terminal->grafPort, "Kestrin");
    ANSITerm::SetTermProcs(terminal, RedrawTerminal, nullptr, terminal->userValue);
    ANSITerm::SelectTerminal(terminal);
    terminal->needsLayout = true;
    RedrawTerminal(terminal);
    ANSITerm::EnableCaret(terminal);
    return true;
}

void KestrinMain() {
    EventLoop::StartChain();
    KestrinMenus::Install();
    if (OpenMainWindow()) {
        OpenPlotWindow();
        KestrinDialog::Open();
        ANSITerm::SelectTerminal(terminal);
        done = false;
        EventLoop::RunModal(terminal, nullptr, MainFilter, done);
    }
    KestrinDialog::Close();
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
