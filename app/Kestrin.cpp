// Kestrin: the application module linked with the framework. Its main window shows the keys
// typed into it and marks where it was clicked; its plot window draws a picture in world
// coordinates through a graphics port.
#include <cmath>
#include <cstring>

#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostText.h"
#include "host/HostWindows.h"
#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/EventLoop.h"
#include "toolkit/Graf.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

bool initialised = false;

// Colours of the host's eight-colour table.
constexpr std::int32_t Black = 0;
constexpr std::int32_t Blue = 6;
constexpr std::int32_t White = 7;

constexpr std::int32_t MarkSize = 8;

Host::WindowRecord* mainWindow = nullptr;
ANSITerm::TermRec mainTerminal = {};
bool done = false;

char typed[64] = "";
std::int32_t clicks = 0;
Host::Point lastClick = {0, 0};

void DrawLine(std::int32_t y, ConstCharArray text) {
    LengthPrefixedString line;
    Strings::ToLengthPrefixed(text, line);
    Host::MovePenTo(10, y);
    Host::DrawString(line);
}

void DrawMainWindow(ANSITerm::TermRec*) {
    Host::PortRecord* saved = nullptr;
    Host::GetPort(saved);
    Host::SetPort(mainWindow);
    Host::Rect bounds;
    Host::GetPortBounds(mainWindow, bounds);
    Host::SetBackColorIndex(White);
    Host::EraseRectangle(bounds);
    Host::SetForeColorIndex(Black);
    Host::SetPortTextMode(0);
    char line[96] = "Keys: ";
    Strings::Append(line, typed);
    DrawLine(24, line);
    Strings::Assign(line, "Clicks:");
    NumberText::AppendInt(clicks, line, 4);
    DrawLine(44, line);
    if (clicks > 0) {
        Host::SetForeColorIndex(Blue);
        Host::PaintRectangle({lastClick.x - MarkSize / 2, lastClick.y - MarkSize / 2,
                              lastClick.x + MarkSize / 2, lastClick.y + MarkSize / 2});
    }
    Host::SetPort(saved);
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

void KeepCharacter(char ch) {
    std::int32_t length = Strings::Length(typed);
    if (length >= static_cast<std::int32_t>(sizeof typed) - 1) {
        std::memmove(typed, typed + 1, sizeof typed - 1);
        --length;
    }
    typed[length] = ch >= ' ' ? ch : '?';
    typed[length + 1] = '\0';
}

void MainFilter(ANSITerm::TermRec*, DialDef::DialogRecord*, TerminalInput::KeyCode& code, char& ch,
                TerminalInput::ModifierSet&, bool) {
    switch (code) {
    case TerminalInput::KeyCharacter:
        KeepCharacter(ch);
        DrawMainWindow(&mainTerminal);
        break;
    case TerminalInput::KeyMouse:
    case TerminalInput::KeyDoubleMouse:
    case TerminalInput::KeyTripleMouse:
        if (ANSITerm::EventWindow() == mainWindow) {
            ++clicks;
            lastClick = {TerminalInput::HostEvent.x, TerminalInput::HostEvent.y};
            Host::SetPort(mainWindow);
            Host::GlobalToLocal(lastClick);
            DrawMainWindow(&mainTerminal);
        }
        break;
    case TerminalInput::KeyUpdate:
        if (plotPort != nullptr && ANSITerm::EventWindow() == Wind::WindHost(plotPort)) {
            DrawPlot();
        }
        break;
    case TerminalInput::KeyWindowClose:
        done = done || ANSITerm::EventWindow() == mainWindow;
        break;
    default:
        break;
    }
}

// The main window and the terminal record its events are read through.
bool OpenMainWindow() {
    LengthPrefixedString title;
    Strings::ToLengthPrefixed("Kestrin", title);
    mainWindow =
        Host::NewDocWindow(nullptr, Host::Rect{20, 20, 540, 340}, title, true, 8, Host::InFront,
                           true, reinterpret_cast<std::uintptr_t>(&mainTerminal));
    if (mainWindow == nullptr) {
        return false;
    }
    std::memset(&mainTerminal, 0, sizeof mainTerminal);
    std::memcpy(mainTerminal.tag, "ANSI", 4);
    mainTerminal.hostWindow = mainWindow;
    mainTerminal.updateProc = DrawMainWindow;
    Host::SetPort(mainWindow);
    Host::FontMetrics metrics;
    Host::GetFontMetrics(metrics);
    mainTerminal.lineHeight = metrics.ascent + metrics.descent;
    mainTerminal.charWidth = Host::CharWidth('M');
    Host::SetPort(nullptr);
    DrawMainWindow(&mainTerminal);
    return true;
}

void KestrinMain() {
    EventLoop::StartChain();
    if (OpenMainWindow()) {
        OpenPlotWindow();
        done = false;
        EventLoop::RunModal(&mainTerminal, nullptr, MainFilter, done);
    }
    EventLoop::QuitChain();
    Wind::CloseWind(plotPort);
    Host::DisposeWindow(mainWindow);
    mainWindow = nullptr;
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
