// The application frame: start-up, splash and about box, quitting and the command line.
#include "toolkit/Application.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/HostEntry.h"
#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostSystem.h"
#include "host/HostText.h"
#include "host/HostWindows.h"
#include "host/RuntimeSupport.h"
#include "runtime/Buffer.h"
#include "runtime/Clock.h"
#include "runtime/FileUtil.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "runtime/Tone.h"
#include "shell/ShellGlobals.h"
#include "shell/ShellStart.h"
#include "shell/TextTools.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Alerts.h"
#include "toolkit/Cursor.h"
#include "toolkit/Graf.h"
#include "toolkit/GraphicsHeap.h"
#include "toolkit/Menus.h"
#include "toolkit/Process.h"
#include "toolkit/Settings.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace Application {

char AppName[40] = "";
// Used in the splash, the start message and the quit question. When it contains "Talquin", the
// logo window also shows the subtitle and the about box its credits.
char AppTitle[40] = "";
// Four characters without a closing NUL, so not to be handled as a C string.
char FileCode[4] = {' ', ' ', ' ', ' '};
bool UseFiles = false;
Host::Procedure MainProc = nullptr;
// StartUp sets it to DefaultQuit. CallQuitProc calls it without a test, so StartUp has to run
// first.
Host::Procedure QuitProc = nullptr;
bool SettingsRead = false;
bool InBackground = false;
double ScreenFactor = 1.0;
double FontFactor = 1.0;
Host::WindowRecord* MainWindow = nullptr;
// One window serves both the splash and the about box; it is null while neither is open.
Host::WindowRecord* LogoWindow = nullptr;
char VersionLine[80] = "";
// The last start message, kept so that RedrawSplash can draw it again.
char SplashMessage[80] = "";
std::uint32_t AppWords[10] = {};

namespace {

bool initialised = false;

// Stands in SplashHook by default, so the hook can be called without a test for null.
void EmptySplashHook() {}

// Colours of the host's eight-colour table.
constexpr std::int32_t Black = 0;
constexpr std::int32_t Red = 3;
constexpr std::int32_t Blue = 6;
constexpr std::int32_t White = 7;

// Logo shapes are placed at this origin, in logo units, before scaling.
constexpr std::int32_t LogoLeft = 11;
constexpr std::int32_t LogoTop = 94;

// Texts of the about box. The addresses at x 205 must end inside the window's 328 units.
const char LegalNotice[] = "Copyright (c) 2026 the Talquin developers.";
const char Subtitle[] = "Application framework for Windows";
const char OrganisationLine1[] = "Talquin Framework Project";
const char OrganisationLine2[] = "Kestrin Application Group";
const char WebAddress[] = "www.talquin.test";
const char MailAddress1[] = "info@talquin.test";
const char MailAddress2[] = "help@talquin.test";
const char TelNumber[] = "+00 555 0100";
const char FaxNumber[] = "+00 555 0199";
const char CreditsHeading[] = "Developed by:";
const char CreditLine1[] = "The Talquin framework team";
const char CreditLine2[] = "The Kestrin application team";

// Each edge is scaled by itself, not the width, so shapes that share an edge in units share it in
// pixels. At a factor of 1.2 the bottom of the T's bar and the top of its stem, both at unit 102,
// land on pixel 122.
Host::Rect ScaledRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    return {ScaleToScreen(l), ScaleToScreen(t), ScaleToScreen(r), ScaleToScreen(b)};
}

void SelectFont(ConstCharArray face) {
    std::int32_t number = 0;
    Host::FontNumberOf(face, number);
    Host::SetTextFont(number);
}

// Only the position is scaled. Font, size and colour are those the port has at the moment, so a
// run of calls keeps what the last DrawSizedText set.
void DrawTextAt(std::int32_t x, std::int32_t y, ConstCharArray text) {
    LengthPrefixedString lps;
    Host::CToLengthPrefixed(lps, text);
    Host::MovePenTo(ScaleToScreen(x), ScaleToScreen(y));
    Host::DrawString(lps);
}

void DrawSizedText(std::int32_t x, std::int32_t y, std::int32_t points, std::int32_t colour,
                   ConstCharArray text) {
    Host::SetTextSize(ScaleText(points));
    Host::SetForeColorIndex(colour);
    DrawTextAt(x, y, text);
}

void PaintLogoRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    Host::PaintRectangle(ScaledRect(LogoLeft + l, LogoTop + t, LogoLeft + r, LogoTop + b));
}

void PaintLogoTriangle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                       std::int32_t x2, std::int32_t y2) {
    // When the host opens no polygon, the wedge is simply left out and the rest of the logo is
    // still drawn.
    if (!Host::OpenPolygon()) {
        return;
    }
    Host::PolygonMoveTo(ScaleToScreen(LogoLeft + x0), ScaleToScreen(LogoTop + y0));
    Host::PolygonLineTo(ScaleToScreen(LogoLeft + x1), ScaleToScreen(LogoTop + y1));
    Host::PolygonLineTo(ScaleToScreen(LogoLeft + x2), ScaleToScreen(LogoTop + y2));
    Host::PolygonLineTo(ScaleToScreen(LogoLeft + x0), ScaleToScreen(LogoTop + y0));
    Host::ClosePolygon();
    Host::PaintPolygon();
    Host::DisposePolygon();
}

// The logo block: a "T" and a "K" of bars with two wedges, about 131 x 37 units.
void PaintLogo() {
    PaintLogoRect(0, 0, 40, 8);                // T, top bar
    PaintLogoRect(16, 8, 24, 37);              // T, stem
    PaintLogoRect(48, 0, 56, 37);              // K, stem
    PaintLogoRect(88, 0, 96, 37);              // bar
    PaintLogoRect(104, 0, 131, 8);             // bar, top
    PaintLogoRect(104, 29, 131, 37);           // bar, bottom
    PaintLogoTriangle(56, 18, 80, 0, 80, 10);  // K, upper wedge
    PaintLogoTriangle(56, 18, 80, 37, 80, 27); // K, lower wedge
}

// Subtitle, credits, button position and window height all depend on this one test, which keeps
// the drawing and the window size in step. A match at index 0 counts.
bool TitleNamesFramework() {
    return Strings::Pos(AppTitle, "Talquin", 0) >= 0;
}

// The next event of the about box without the Shell's terminal, taken straight from the host
// (waiting for it) and named by its event code as a terminal names it, clicks of a sequence
// included (`TerminalInput.HostClicks`); `window` is the event's window.
std::uint8_t NextHostEventCode(Host::WindowRecord*& window) {
    using namespace TerminalInput;
    Host::HostEventRecord event;
    ModifierSet modifiers = 0;
    window = nullptr;
    if (!GetHostEvent(0, 0, event, modifiers)) {
        return KeyNone;
    }
    window = event.window;
    KeyCode code = KeyNone;
    switch (event.what) {
    case Host::EventKindMouseDown:
        code = ClickCode(event, HostClicks.deadline, HostClicks.lastX, HostClicks.lastY);
        break;
    case Host::EventKindMouseUp:
        // The time for a second click runs from the release, not the press: a release at 1000 with
        // a double-click time of 500 sets the deadline to 1500. Returning here also leaves the
        // last position and LastCode alone.
        HostClicks.deadline = event.when + Host::DoubleClickTime();
        return KeyNone;
    case Host::EventKindKeyDown:
        code = KeyCharacter;
        break;
    case Host::EventKindUpdate:
        code = KeyUpdate;
        break;
    case Host::EventKindActivate:
        // ShowAboutBox closes on this code, while it ignores the activation codes of the window
        // events below unless they fall in its key range.
        code = KeyOSEvent;
        break;
    case Host::EventKindWindow:
        switch (event.subCode) {
        case Host::SubCodeMenuCommand:
            code = KeyMenuCommand;
            break;
        case Host::SubCodeSelectWindow:
            code = KeyWindow;
            break;
        case Host::SubCodeMoved:
            code = KeyMoved;
            break;
        case Host::SubCodeResized:
            code = KeyResized;
            break;
        case Host::SubCodeMinimised:
            code = KeyIconize;
            break;
        case Host::SubCodeCloseRequest:
            code = KeyWindowClose;
            break;
        case Host::SubCodeFocusGained:
            code = KeyActivate;
            break;
        case Host::SubCodeFocusLost:
            code = KeyDeactivate;
            break;
        default:
            return KeyNone;
        }
        break;
    default:
        return KeyNone;
    }
    // Done after the switch, because ClickCode needs the position of the event before this one.
    // Window events do not change the position.
    if (event.what != Host::EventKindWindow) {
        HostClicks.lastX = event.x;
        HostClicks.lastY = event.y;
    }
    // Reached only by events that were given a code; those answered with KeyNone leave LastCode as
    // it was.
    LastCode = code;
    return code;
}

bool IsSeparator(char ch) {
    return ch == ' ' || ch == ',';
}

} // namespace

// Called after each start message and progress mark, even when there is no logo window to draw in,
// so it must never be null.
Host::Procedure SplashHook = EmptySplashHook;

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    // Alerts::Init already starts some of the modules below, such as Strings, Tone and Cursor, so
    // their Init must bear being called twice.
    Alerts::Init();
    ANSITerm::Init();
    Buffer::Init();
    GraphicsHeap::Init();
    Graf::Init();
    Files::Init();
    FileUtil::Init();
    TextTools::Init();
    Menus::Init();
    Tone::Init();
    Wind::Init();
    Cursor::Init();
    AppModule::Init();
    Clock::Init();
    Settings::Init();
    ShellStart::Init();
    Strings::Init();
    Process::Init();
}

std::int32_t RoundHalfAway(double v) {
    // Written as a negated test so that NaN lands here too and gives 0. The two range checks keep
    // lround within a 32-bit long; between them halves go away from zero, 2.5 to 3 and -2.5 to -3.
    if (!(v > -2147483648.0)) {
        return v != v ? 0 : INT32_MIN;
    }
    if (v >= 2147483647.0) {
        return INT32_MAX;
    }
    return static_cast<std::int32_t>(std::lround(v));
}

std::int32_t ScaleText(std::int32_t points) {
    // Text follows FontFactor alone, not ScreenFactor: 14 points at 1.25 is 17.5, which becomes
    // 18.
    return RoundHalfAway(points * FontFactor);
}

std::int32_t ScaleToScreen(double v) {
    return RoundHalfAway(v * ScreenFactor);
}

void StartUp() {
    // The defaults are set before AppModule::SetUp and the startup files, so whatever those assign
    // stays in force.
    QuitProc = DefaultQuit;
    InBackground = false;
    MainWindow = nullptr;
    LogoWindow = nullptr;
    // Pixels for one unit of 1/72 inch, reduced to nine tenths: 96 pixels per inch give 96 * 0.9 /
    // 72 = 1.2.
    ScreenFactor = Host::ScreenPixelsPerInch() * 0.9 / 72.0;
    FontFactor = 1.0;
    for (std::uint32_t& word : AppWords) {
        word = 0;
    }
    Process::Reset();
    Files::SetDefaults();
    Settings::ResetSettings();
    AppModule::SetUp();
    Settings::LoadStartupFiles();
    Clock::Start();
    Cursor::AnimateBusy();
    Menus::InitMenus();
    // Has to come before the start message, since the splash draws this line.
    Host::LoadStringResource(VersionLine, sizeof VersionLine, 0);
    // Holds 49 characters and a NUL; the opening word and its blank take 13, which leaves 36 for
    // the title and the dots.
    char message[50] = "Initializing ";
    Strings::Append(message, AppTitle);
    Strings::Append(message, "...");
    ShowStartupMessage(message);
}

// The bounds count only when the window is created. One that is already open is just brought to
// the front with its old place and size.
bool OpenLogoWindow(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (LogoWindow == nullptr) {
        LengthPrefixedString title;
        Host::CToLengthPrefixed(title, "Talquin");
        LogoWindow = Host::NewDocWindow(nullptr, ScaledRect(left, top, right, bottom), title, true,
                                        1, Host::InFront, false, 0);
    } else {
        Host::SelectWindow(LogoWindow);
    }
    return LogoWindow != nullptr;
}

void DrawLogoWindow() {
    if (LogoWindow == nullptr) {
        return;
    }
    // The port stays on the logo window on return, and the callers go on drawing in it.
    Host::SetPort(LogoWindow);
    Host::Rect bounds;
    Host::GetPortBounds(LogoWindow, bounds);
    Host::SetBackColorIndex(White);
    Host::EraseRectangle(bounds);
    Host::SetForeColorIndex(Blue);
    PaintLogo();
    Host::SetPortTextMode(0);
    SelectFont("MS Sans");
    DrawSizedText(10, 24, 18, Blue, AppTitle);
    DrawSizedText(10, 62, 14, Red, VersionLine);
    DrawSizedText(10, 80, 14, Red, LegalNotice);
    if (TitleNamesFramework()) {
        DrawSizedText(10, 44, 14, Red, Subtitle);
    }
    // Sets size 12 and black for all the lines that follow.
    DrawSizedText(148, 103, 12, Black, OrganisationLine1);
    DrawTextAt(148, 117, OrganisationLine2);
    DrawTextAt(148, 136, "web");
    DrawTextAt(205, 136, WebAddress);
    DrawTextAt(148, 150, "e-mail");
    DrawTextAt(205, 150, MailAddress1);
    DrawTextAt(205, 164, MailAddress2);
    DrawTextAt(148, 183, "Tel");
    DrawTextAt(178, 183, TelNumber);
    DrawTextAt(148, 197, "Fax");
    DrawTextAt(178, 197, FaxNumber);
}

void ShowStartupMessage(ConstCharArray text) {
    Host::PortRecord* saved = nullptr;
    Host::GetPort(saved);
    if (OpenLogoWindow(140, 102, 478, 328)) {
        DrawLogoWindow();
        Host::EraseRectangle(ScaledRect(0, 201, 324, 220));
        Host::SetForeColorIndex(Blue);
        DrawTextAt(10, 216, text);
    }
    // Kept, and the hook called, even when the window could not be opened.
    Strings::Assign(SplashMessage, text);
    SplashHook();
    // DrawLogoWindow has changed the current port, so the caller's is put back.
    Host::SetPort(saved);
}

void ShowProgressMark(char ch) {
    if (LogoWindow != nullptr) {
        Host::SelectWindow(LogoWindow);
        Host::SetPort(LogoWindow);
        SelectFont("Courier New");
        // Two blanks go over the place of the previous mark first, so that successive marks appear
        // in one spot.
        DrawTextAt(270, 216, "  ");
        char mark[2] = {ch, '\0'};
        DrawTextAt(274, 216, mark);
    }
    SplashHook();
}

void RedrawSplash() {
    // Without this test ShowStartupMessage would open a new splash after the old one was closed.
    if (LogoWindow != nullptr) {
        ShowStartupMessage(SplashMessage);
    }
}

void DrawAboutBox() {
    DrawLogoWindow();
    if (LogoWindow == nullptr) {
        return;
    }
    // The button ends 19 units lower, at 240 or 280, inside the window heights of 249 and 289
    // units that ShowAboutBox asks for.
    std::int32_t buttonTop = 221;
    if (TitleNamesFramework()) {
        Host::SetForeColorIndex(Red);
        DrawTextAt(10, 216, CreditsHeading);
        DrawTextAt(20, 230, CreditLine1);
        DrawTextAt(20, 244, CreditLine2);
        Host::SetForeColorIndex(Black);
        buttonTop = 261;
    }
    Host::Rect button = ScaledRect(120, buttonTop, 200, buttonTop + 19);
    Host::FrameRoundRectangle(button, 10, 10);
    Host::SetPenSize(3, 3);
    // A negative inset enlarges the rectangle by 4 pixels on each side for the thick outer ring.
    // Its centre does not move, so the label can still be centred on it below.
    Host::InsetRectangle(button, -4, -4);
    Host::FrameRoundRectangle(button, 16, 16);
    Host::SetPenSize(1, 1);
    Host::SetTextFont(0);
    LengthPrefixedString ok;
    Host::CToLengthPrefixed(ok, "OK");
    Host::FontMetrics metrics;
    Host::GetFontMetrics(metrics);
    std::int32_t x = (button.left + button.right - Host::StringWidth(ok)) / 2;
    // The baseline that centres the text's height: with top 10, bottom 30, ascent 12 and descent 4
    // it is (40 + 8) / 2 = 24, and the text covers 12 to 28.
    std::int32_t y = (button.top + button.bottom + metrics.ascent - metrics.descent) / 2;
    Host::MovePenTo(x, y);
    Host::DrawString(ok);
}

void ShowAboutBox() {
    // A splash still open would otherwise be reused at its own smaller size.
    CloseAboutBox();
    // The credits block moves the button 40 units down: the window grows with it.
    if (!OpenLogoWindow(150, 100, 478, TitleNamesFramework() ? 389 : 349)) {
        return;
    }
    Tone::ToneOff();
    while (Host::PumpOneMessage()) {
    }
    // Nothing is painted before the loop; the box is drawn each time an update event for it
    // arrives.
    for (;;) {
        std::uint8_t code = 0;
        Host::WindowRecord* window = nullptr;
        if (ShellGlobals::ShellTerminal != nullptr) {
            char ch = '\0';
            ANSITerm::WaitKey(ShellGlobals::ShellTerminal, code, ch);
            window = ANSITerm::EventWindow();
        } else {
            // Without a terminal WaitKey answers at once: wait on the host's events instead.
            code = NextHostEventCode(window);
        }
        using namespace TerminalInput;
        // A key, a click, a menu command or an OS event closes the box. Codes not handled here,
        // KeyNone among them, just go round again.
        if ((code >= KeyCharacter && code <= KeyMouse) || code == KeyMenuCommand ||
            code == KeyOSEvent) {
            break;
        }
        if (code == KeyUpdate && window == LogoWindow) {
            DrawAboutBox();
        } else if (code == KeyWindow && window != LogoWindow) {
            break;
        }
    }
    CloseAboutBox();
}

void CloseAboutBox() {
    if (LogoWindow != nullptr) {
        // Keys typed ahead while the box had the focus are the next reader's.
        Host::KeepWindowKeys(LogoWindow);
        Host::DisposeWindow(LogoWindow);
        // Cleared so that later drawing calls and a second close do nothing.
        LogoWindow = nullptr;
    }
}

void Terminate() {
    Buffer::OutputCheck = false;
    Buffer::InputCheck = false;
    // The termination procedures run first, while windows, clock and buffers are still there for
    // them.
    Process::RunTermProcs();
    Wind::Terminate();
    ExitProgram();
}

// The short way out: no termination procedures and no Wind::Terminate. HaltWithMessage uses it
// directly.
void ExitProgram() {
    Tone::ToneOff();
    Clock::Terminate();
    Buffer::Terminate();
    Host::EndProgram();
}

void HaltWithMessage(ConstCharArray text) {
    // An empty text ends the program without a beep or a note.
    if (Strings::Length(text) > 0) {
        Alerts::Beep();
        Alerts::NoteAlert(text);
    }
    ExitProgram();
}

namespace {

std::vector<QuitCheck>& QuitChecks() {
    // Built on first use, so a module can register a check even while static objects are still
    // being constructed.
    static std::vector<QuitCheck> checks;
    return checks;
}

// A question box holds this many characters.
constexpr std::size_t QuestionLimit = 255;

// The question after failed stores: the sentence, then each file that failed with its reason,
// one to a line, as many as the box holds; those left out are counted.
std::string FailedStoresQuestion() {
    std::string question = "An error occurred while saving files. QUIT anyway ?";
    question += Alerts::LineBreak;
    const std::vector<TextTools::StoreFailure>& failed = TextTools::StoreFailures();
    for (std::size_t k = 0; k < failed.size(); ++k) {
        std::string line = Alerts::LineBreak;
        line += "\"" + failed[k].file + "\": " + failed[k].reason;
        const std::size_t left = failed.size() - k - 1;
        // Room is kept for the count of the files that may not fit after this one.
        const std::size_t countRoom = left > 0 ? 40 : 0;
        // With 200 characters so far, a line of 20 and 2 more files after it, 200 + 20 + 40 = 260
        // is over 255: the line is dropped and "and 3 more" counts this file with the other two.
        // The 40 kept free earlier make sure that count still fits.
        if (question.size() + line.size() + countRoom > QuestionLimit) {
            question += Alerts::LineBreak;
            question += "and " + std::to_string(failed.size() - k) + " more (see the List)";
            break;
        }
        question += line;
    }
    return question.substr(0, QuestionLimit);
}

} // namespace

// Registering the same function again changes nothing. Checks are asked in the order they were
// added and called without a test for null.
void AddQuitCheck(QuitCheck check) {
    std::vector<QuitCheck>& checks = QuitChecks();
    for (QuitCheck registered : checks) {
        if (registered == check) {
            return;
        }
    }
    checks.push_back(check);
}

bool RunQuitChecks() {
    // The first FALSE ends the round, and the later checks are not asked. A check must not
    // register a new one while it runs, since push_back may move the vector being walked.
    for (QuitCheck check : QuitChecks()) {
        if (!check()) {
            return false;
        }
    }
    return true;
}

// Returning from here means the program goes on; every way out is through Terminate.
void DefaultQuit() {
    Tone::ToneOff();
    std::int32_t kind = Cursor::CursorKind();
    Cursor::Arrow();
    // Text that is no file of the user's is offered first, each by the module that holds it.
    if (!RunQuitChecks()) {
        Cursor::SetCursorKind(kind);
        return;
    }
    if (TextTools::CountModifiedBuffers() < 1) {
        // The code below relies on Terminate not coming back, or the question would be asked with
        // nothing to save.
        Terminate();
    }
    char question[80] = "Quitting ";
    Strings::Append(question, AppTitle);
    Strings::Append(question, ":");
    Strings::Append(question, Alerts::LineBreak);
    Strings::Append(question, Alerts::LineBreak);
    Strings::Append(question, "Save Modified Text ?");
    Alerts::Beep();
    std::int32_t answer = Alerts::YesNoCancel(question, 2);
    if (answer == 3) {
        Terminate();
    }
    if (answer == 1) {
        std::int32_t failed = TextTools::StoreModifiedBuffers();
        // 0 means that everything was stored. A positive count leads to a second question, and a
        // negative result just leaves the program running.
        if (failed == 0) {
            Terminate();
        }
        if (failed > 0) {
            Alerts::BeepKind(0.02, 3);
            const std::string question = FailedStoresQuestion();
            // No is the default button, so leaving with unsaved text takes a deliberate Yes.
            if (Alerts::AskYesNo(FromCString(question.c_str()), false)) {
                Terminate();
            }
        }
    }
    Cursor::SetCursorKind(kind);
}

void CallQuitProc() {
    QuitProc();
}

bool GetCommandLineOption(CharArray value, ConstCharArray key) {
    constexpr std::int32_t LineLimit = 1023;
    char upperLine[1024];
    char upperKey[17];
    // Line and key are both put in capitals, so case does not matter in the search. The value is
    // read from the original line at the same positions, which needs CapCopy to keep every
    // character in its place. At most 1023 characters of the line and 16 of the key are used.
    Strings::CapCopy(ConstCharArray(Host::CommandLineBuffer, LineLimit - 1), upperLine);
    upperLine[LineLimit] = '\0';
    Strings::CapCopy(ConstCharArray(key.chars, key.high < 15 ? key.high : 15), upperKey);
    upperKey[16] = '\0';
    std::int32_t found = Strings::Pos(upperLine, upperKey, 0);
    if (found < 0) {
        return false;
    }
    // The first position after the key; a word that ends here or later is the one wanted. For
    // "prog /F=abc x" and the key "/f=" the key is found at 5 and this is 8. The blank at 11 ends
    // the word, and the value is "/F=abc", with the key and in its original case.
    std::int32_t p = found + Strings::Length(upperKey);

    char token[256];
    std::int32_t length = 0;
    bool quoted = false;
    for (std::int32_t i = 0; i < LineLimit; ++i) {
        char ch = Host::CommandLineBuffer[i];
        if (ch == '\0') {
            // The end of the line closes a word as a separator does, except inside an open quote,
            // where the answer is FALSE.
            if (!quoted && i >= p) {
                token[length] = '\0';
                Strings::Assign(value, token);
                return true;
            }
            return false;
        }
        // Inside quotes blanks and commas are ordinary characters. A word that ends before the
        // key's end is thrown away by setting the length back to 0.
        if (!quoted && IsSeparator(ch)) {
            if (i >= p) {
                token[length] = '\0';
                Strings::Assign(value, token);
                return true;
            }
            length = 0;
        } else if (ch == '"') {
            if (quoted && i == p) {
                token[length] = '\0';
                Strings::Assign(value, token);
                return true;
            }
            quoted = !quoted;
            length = 0;
        } else {
            token[length++] = ch;
            // Gives up before the array can overflow; this holds for long words ahead of the key
            // as well.
            if (length >= 255) {
                return false;
            }
        }
    }
    return false;
}

std::uint32_t OSKind() {
    switch (Host::HostOSKind()) {
    case 1:
        return 3;
    case 2:
        return 4;
    // Any host answer other than 1 and 2 is reported as 2.
    default:
        return 2;
    }
}

void CenterMainWindow(std::int32_t width, std::int32_t height) {
    // The size is cut to whole pixels, not rounded as in ScaleToScreen: 333 at 1.2 is 399.6 and
    // gives 399.
    Host::CenterFrameWindow(static_cast<std::int32_t>(width * ScreenFactor),
                            static_cast<std::int32_t>(height * ScreenFactor));
}

} // namespace Application
