// The application frame: command-line options, the system kind, the about box's drawing and
// its wait without the Shell's terminal, and the ways out (quit, Terminate, HaltWithMessage).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/HostEntry.h"
#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "host/HostSystem.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/ShellGlobals.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestSupport.h"
#include "tests/toolkit/GrafWindow.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"
#include "toolkit/TerminalInput.h"
#include "toolkit/Wind.h"

namespace {

using TestSupport::ProbeOutput;

// --- GetCommandLineOption ---------------------------------------------------------------------

struct OptionCase {
    // Also the last part of the test's name, so it has to be unique in the table and made of
    // letters and digits.
    const char* name;
    // The whole command line with the program's own name in front, which may be quoted because of
    // its blanks.
    std::string line;
    const char* key;
    bool found;
    const char* value; // the value afterwards; "unchanged" when not found
};

// The value is the whole token that holds the key, not just what follows it: SIZE finds
// "-size=12". Blanks, commas and quotes bound a token, and case is ignored. A key counts to 16
// characters: "-abcdefghijklmnoXYZ" becomes "-abcdefghijklmno", which passes over the first token,
// without the o, and finds the second. An unclosed quote or a token too long for the value gives
// nothing.
const OptionCase OptionCases[] = {
    {"BlankSeparated", R"("C:\Program Files\Kestrin.exe" -log=out.txt -v)", "-log=", true,
     "-log=out.txt"},
    {"KeyInOtherCase", R"("C:\Program Files\Kestrin.exe" -log=out.txt -v)", "-LOG=", true,
     "-log=out.txt"},
    {"CommaSeparated", "Kestrin.exe a.txt,-size=12,b", "SIZE", true, "-size=12"},
    {"FirstOccurrence", "Kestrin.exe -o=a.txt -o=b.txt", "-o=", true, "-o=a.txt"},
    {"DroppedFileAfterText", R"(Kestrin.exe -v, "C:\Data\run 1.dat")", ".dat", true,
     R"(C:\Data\run 1.dat)"},
    {"DroppedFileOnEmptyLine", R"("C:\Data\run.dat")", ".DAT", true, R"(C:\Data\run.dat)"},
    {"QuotedTokenEndingWithKey", R"(Kestrin.exe "my.cfg" other)", ".cfg", true, "my.cfg"},
    {"KeyAtVeryEnd", "Kestrin.exe -fast", "fast", true, "-fast"},
    // An option in the last token was once missed unless the key ended the whole line.
    {"KeyInsideLastToken", "Kestrin.exe -size=12", "-size=", true, "-size=12"},
    {"KeyMissing", "Kestrin.exe -fast", "-slow", false, "unchanged"},
    {"KeyCutTo16", "Kestrin.exe -abcdefghijklmn,-abcdefghijklmnoQ x", "-abcdefghijklmnoXYZ", true,
     "-abcdefghijklmnoQ"},
    {"UnclosedQuote", R"(Kestrin.exe "C:\a.txt)", ".txt", false, "unchanged"},
    {"TokenOf255", "Kestrin.exe " + std::string(300, 'x') + ".txt", ".txt", false, "unchanged"},
};

// The test framework finds this overload by the type and prints the name in its messages, instead
// of the bytes of the structure.
void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandLineOption : public testing::TestWithParam<OptionCase> {
  protected:
    // The whole buffer is kept, not only the text up to its terminator, so that TearDown gives
    // back the process's real command line byte for byte.
    void SetUp() override { std::memcpy(saved, Host::CommandLineBuffer, sizeof saved); }
    void TearDown() override { std::memcpy(Host::CommandLineBuffer, saved, sizeof saved); }
    char saved[sizeof Host::CommandLineBuffer];
};

TEST_P(CommandLineOption, FindsTheTokenInWhichTheKeyEnds) {
    const OptionCase& c = GetParam();
    // Checked before the copy, which knows no limit. The longest line here has 316 characters: 12
    // for the program, 300 x's and the 4 of ".txt".
    ASSERT_LT(c.line.size(), sizeof Host::CommandLineBuffer);
    std::strcpy(Host::CommandLineBuffer, c.line.c_str());
    // The starting text shows whether a search that fails leaves the value alone. The array's 255
    // characters and terminator are what the overlong token runs into.
    char value[256] = "unchanged";
    // Larger than the 16 characters that count, so a long key arrives whole and is shortened by
    // GetCommandLineOption, not by this copy.
    char key[64] = "";
    std::strcpy(key, c.key);
    EXPECT_EQ(Application::GetCommandLineOption(value, key), c.found);
    EXPECT_STREQ(value, c.value);
}

INSTANTIATE_TEST_SUITE_P(Application, CommandLineOption, testing::ValuesIn(OptionCases),
                         [](const testing::TestParamInfo<OptionCase>& info) {
                             return std::string(info.param.name);
                         });

// --- OSKind -----------------------------------------------------------------------------------

TEST(ApplicationOSKind, MapsThePlatform) {
    // Platform 3 is not one of the three known numbers and must give the same kind as platform 2.
    // The other two map 1 to 3 and 0 to 4, so the kind is not simply the platform's number.
    struct {
        std::int32_t platformId;
        std::uint32_t kind;
    } const cases[] = {{2, 2}, {1, 3}, {0, 4}, {3, 2}};
    // The platform number is a global of the host layer and is put back at the end for the tests
    // that follow.
    std::int32_t saved = Host::PlatformId;
    for (const auto& c : cases) {
        Host::PlatformId = c.platformId;
        EXPECT_EQ(Application::OSKind(), c.kind) << "platform " << c.platformId;
    }
    Host::PlatformId = saved;
}

// --- CenterMainWindow -------------------------------------------------------------------------

TEST(ApplicationCenterMainWindow, ScalesByTheScreenFactorAndCentres) {
    double saved = Application::ScreenFactor;
    // At 1.2 the scaled sizes differ from the ones passed in, so a size that was never scaled
    // would be noticed.
    Application::ScreenFactor = 1.2;
    HWND frame = TestSupport::Frame();

    Application::CenterMainWindow(601, 401); // 721.2 x 481.2, truncated
    RECT r;
    GetWindowRect(frame, &r);
    // The expected places assume a screen of 1024 by 768: the 721 by 481 window stands at 151,
    // 143, with the halves cut to whole pixels.
    EXPECT_EQ(r.left, (1024 - 721) / 2);
    EXPECT_EQ(r.top, (768 - 481) / 2);
    EXPECT_EQ(r.right - r.left, 721);
    EXPECT_EQ(r.bottom - r.top, 481);

    Application::CenterMainWindow(900, 400); // wider than the screen less a twentieth
    // 900 scales to 1080, more than the 973 or so that the screen leaves after a twentieth is
    // taken off, so the window is maximised instead of being placed partly outside.
    EXPECT_TRUE(IsZoomed(frame));

    Application::CenterMainWindow(680, 520); // back to the start-up frame
    GetWindowRect(frame, &r);
    // 680 by 520 scales to 816 by 624, which fits. The call must therefore also undo the
    // maximising of the step before, not just set a new size.
    EXPECT_FALSE(IsZoomed(frame));
    EXPECT_EQ(r.left, 104);
    EXPECT_EQ(r.top, 72);
    EXPECT_EQ(r.right - r.left, 816);
    EXPECT_EQ(r.bottom - r.top, 624);
    Application::ScreenFactor = saved;
}

// --- The about box's drawing ------------------------------------------------------------------

bool IsDark(std::uint32_t pixel) {
    // All three colour channels must be low, so coloured text and light grey edges do not count,
    // and the order of the channels in the pixel makes no difference.
    return (pixel >> 16 & 0xFF) < 0x60 && (pixel >> 8 & 0xFF) < 0x60 && (pixel & 0xFF) < 0x60;
}

// Starts inside out, with the smallest edges far too large and the largest at -1, so the first
// pixel found sets all four. Columns are never negative, so a right edge below 0 means that
// nothing was found. The edges are inclusive.
struct Box {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
    bool Empty() const { return right < 0; }
};

// The bounding box of dark pixels in rows [top, bottom) of the button's columns.
Box DarkPixels(const TestSupport::Image& image, int top, int bottom) {
    Box box;
    // The button spans 120 to 200 logo units; 8 pixels more on each side take in its outer frame
    // and leave texts elsewhere in the row out of the box.
    int left = Application::ScaleToScreen(120) - 8;
    int right = Application::ScaleToScreen(200) + 8;
    // The image's size limits both loops, so a band that reaches below the window reads no pixel
    // outside it.
    for (int y = top; y < bottom && y < image.height; ++y) {
        for (int x = left; x < right && x < image.width; ++x) {
            if (IsDark(image.At(x, y))) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

struct AboutCase {
    const char* name;
    const char* title;
    // The button's place depends on the title: 221 normally, 261 when the title contains the
    // framework's name.
    int buttonTop; // logo units
    // The position that belongs to the other kind of title, looked at to show that the button is
    // not drawn twice.
    int otherTop;  // where the button must not be
};

const AboutCase AboutCases[] = {
    {"PlainTitle", "Test Application", 221, 261},
    {"TitleNamingTheFramework", "Talquin Demo", 261, 221},
};

void PrintTo(const AboutCase& c, std::ostream* os) {
    *os << c.name;
}

class AboutBoxDrawing : public testing::TestWithParam<AboutCase> {
  protected:
    void SetUp() override {
        // The pixel positions below hold for 96 dots per inch, so on another setting the test
        // stops here with a clear reason.
        ASSERT_EQ(Host::ScreenPixelsPerInch(), 96);
        Application::Init();
        savedFactor = Application::ScreenFactor;
        // Factor and title are copied before they are changed, and TearDown writes both back.
        Strings::Assign(savedTitle, Application::AppTitle);
        Application::ScreenFactor = 1.2;
        Strings::Assign(Application::AppTitle, FromCString(GetParam().title));
    }
    void TearDown() override {
        // Closes the logo window also when a test stopped at a failed ASSERT or, like the splash
        // test, never closes it itself.
        Application::CloseAboutBox();
        Application::ScreenFactor = savedFactor;
        Strings::Assign(Application::AppTitle, savedTitle);
    }
    double savedFactor = 1.0;
    char savedTitle[40] = "";
};

TEST_P(AboutBoxDrawing, PlacesTheOkButtonByTitle) {
    const AboutCase& c = GetParam();
    // Tall enough for either button position.
    ASSERT_TRUE(Application::OpenLogoWindow(150, 100, 478, 389));
    // Draws straight away and does not wait for an event, unlike ShowAboutBox, so the window can
    // be captured while it stands.
    Application::DrawAboutBox();
    HWND logo = Host::ToHwnd(Host::WindowHandleOf(Application::LogoWindow));
    TestSupport::Image image = TestSupport::CaptureClient(logo);
    // 280 is the bottom of the lower button, 261 and its height of 19. In a shorter image the
    // lower band would hold no pixels and the check for an empty one would pass without proving
    // anything.
    ASSERT_GE(image.height, Application::ScaleToScreen(280) + 8);

    auto scaled = [](int v) { return Application::ScaleToScreen(v); };
    // The outer frame is the button grown by 4 pixels, drawn with a 3-pixel pen.
    Box button = DarkPixels(image, scaled(c.buttonTop) - 8, scaled(c.buttonTop + 19) + 8);
    // Checked first, since the edges of an empty box are only its starting values.
    ASSERT_FALSE(button.Empty());
    // The frame lies 4 pixels outside the button; the 2 pixels of tolerance leave room for the
    // width of the pen and for rounding in the scaling.
    EXPECT_NEAR(button.left, scaled(120) - 4, 2);
    EXPECT_NEAR(button.right, scaled(200) + 4, 2);
    EXPECT_NEAR(button.top, scaled(c.buttonTop) - 4, 2);
    EXPECT_NEAR(button.bottom, scaled(c.buttonTop + 19) + 4, 2);
    Box other = DarkPixels(image, scaled(c.otherTop) - 8, scaled(c.otherTop + 19) + 8);
    EXPECT_TRUE(other.Empty()) << "dark pixels at " << other.left << "," << other.top;

    Application::CloseAboutBox();
    // Both halves are checked: the global must be cleared and the window itself gone. The handle
    // was taken before, because the window record cannot be asked for it afterwards.
    EXPECT_EQ(Application::LogoWindow, nullptr);
    EXPECT_FALSE(IsWindow(logo));
}

// The row or column where a text reaches the logo window's top or right edge (4 pixels
// wide), or "" when both stay white.
std::string TextAtTheEdges() {
    HWND logo = Host::ToHwnd(Host::WindowHandleOf(Application::LogoWindow));
    TestSupport::Image image = TestSupport::CaptureClient(logo);
    // The mask in the comparisons drops the top byte of the pixel, so only its colour decides.
    constexpr std::uint32_t White = 0xFFFFFF;
    const int margin = 4;
    // The right edge is looked at over the full height, then the top edge over the full width. The
    // first pixel that is not white ends the search, and its row or column goes into the test's
    // message to show which text is too long.
    for (int y = 0; y < image.height; ++y) {
        for (int x = image.width - margin; x < image.width; ++x) {
            if ((image.At(x, y) & 0xFFFFFF) != White) {
                return "text at the right edge, row " + std::to_string(y);
            }
        }
    }
    for (int y = 0; y < margin; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if ((image.At(x, y) & 0xFFFFFF) != White) {
                return "text at the top edge, column " + std::to_string(x);
            }
        }
    }
    return "";
}

TEST_P(AboutBoxDrawing, KeepsItsTextsInsideTheWindow) {
    ASSERT_TRUE(Application::OpenLogoWindow(150, 100, 478, 389));
    // A text too wide for the window is clipped at its border, and the part that still shows
    // leaves ink in the last columns. That is how an overflow is seen here.
    Application::DrawAboutBox();
    EXPECT_EQ(TextAtTheEdges(), "");
}

TEST_P(AboutBoxDrawing, TheSplashKeepsItsTextsInsideTheWindow) {
    // Opens the logo window itself, with the scale and title that SetUp chose. The message and the
    // progress mark are both drawn before the edges are looked at, since either could reach one.
    Application::ShowStartupMessage("Initializing Kestrin...");
    ASSERT_NE(Application::LogoWindow, nullptr);
    Application::ShowProgressMark('8');
    EXPECT_EQ(TextAtTheEdges(), "");
}

INSTANTIATE_TEST_SUITE_P(Application, AboutBoxDrawing, testing::ValuesIn(AboutCases),
                         [](const testing::TestParamInfo<AboutCase>& info) {
                             return std::string(info.param.name);
                         });

// --- The about box without the Shell's terminal ----------------------------------------------

struct AboutEventCase {
    // The event is posted before the box opens, and closes tells whether it alone must be enough
    // to end the wait.
    const char* name;
    Host::HostEventRecord event;
    bool closes;
};

// All other members are zero, so the event has no window, place or time. The about box without a
// terminal has to decide by kind and sub-code alone.
Host::HostEventRecord MakeEvent(std::int32_t what, std::int32_t subCode = 0) {
    Host::HostEventRecord e = {};
    e.what = what;
    e.subCode = subCode;
    return e;
}

// Input closes the box: a key, a press of the button, an activation or a menu command. What only
// follows from other actions does not, such as the release of the button, a new size or the loss
// of the focus.
const AboutEventCase AboutEventCases[] = {
    {"Key", MakeEvent(Host::EventKindKeyDown), true},
    {"Click", MakeEvent(Host::EventKindMouseDown, 1), true},
    {"Activation", MakeEvent(Host::EventKindActivate), true},
    {"MenuCommand", MakeEvent(Host::EventKindWindow, Host::SubCodeMenuCommand), true},
    {"MouseUp", MakeEvent(Host::EventKindMouseUp), false},
    {"Resize", MakeEvent(Host::EventKindWindow, Host::SubCodeResized), false},
    {"FocusLost", MakeEvent(Host::EventKindWindow, Host::SubCodeFocusLost), false},
};

void PrintTo(const AboutEventCase& c, std::ostream* os) {
    *os << c.name;
}

class AboutBoxWithoutTerminal : public testing::TestWithParam<AboutEventCase> {
  protected:
    void SetUp() override {
        Application::Init();
        savedTerminal = ShellGlobals::ShellTerminal;
        // Without a terminal the about box takes its events straight from the host's queue; this
        // is the way the tests of this class are after.
        ShellGlobals::ShellTerminal = nullptr;
        // Empties the queue, as an event left over from an earlier test would close the box before
        // the case's own event is read.
        TakeLiveEvents();
    }
    void TearDown() override {
        Application::CloseAboutBox();
        ShellGlobals::ShellTerminal = savedTerminal;
    }
    // The queued events other than null events, taken.
    static std::vector<std::int32_t> TakeLiveEvents() {
        std::vector<std::int32_t> kinds;
        Host::HostEventRecord e;
        while (Host::GetNextEvent(e)) {
            // Null events only say that nothing happened and may come at any time, so they are
            // left out of the comparison.
            if (e.what != Host::EventKindNull) {
                kinds.push_back(e.what);
            }
        }
        return kinds;
    }
    ANSITerm::TermRec* savedTerminal = nullptr;
};

// The event, then a key: the box leaves at the event, or waits on to the key.
TEST_P(AboutBoxWithoutTerminal, WaitsForAnEventThatCloses) {
    const AboutEventCase& c = GetParam();
    Host::PostEvent(c.event);
    // Both events must be queued beforehand because ShowAboutBox does not return until it closes.
    // The key is the way out for events that do not close the box; without it those cases would
    // wait for ever.
    Host::PostEvent(MakeEvent(Host::EventKindKeyDown));
    Application::ShowAboutBox();
    EXPECT_EQ(Application::LogoWindow, nullptr);
    std::vector<std::int32_t> left = TakeLiveEvents();
    // If the event closed the box, the key is still in the queue. If it did not, the box read on,
    // took the key and left the queue empty.
    if (c.closes) {
        EXPECT_EQ(left, std::vector<std::int32_t>{Host::EventKindKeyDown});
    } else {
        EXPECT_TRUE(left.empty()) << left.size() << " events left";
    }
}

INSTANTIATE_TEST_SUITE_P(Application, AboutBoxWithoutTerminal, testing::ValuesIn(AboutEventCases),
                         [](const testing::TestParamInfo<AboutEventCase>& info) {
                             return std::string(info.param.name);
                         });

// --- The about box on the Shell's terminal ---------------------------------------------------

// Which window an event code of the table names.
enum class CodeWindow { None, Logo, Other };

// Pairs a code as the terminal input reports it with the window it refers to. The window matters
// for KeyWindow, which closes the box only when it names a window other than the box.
struct AboutCodeCase {
    const char* name;
    TerminalInput::KeyCode code;
    CodeWindow window;
    bool closes;
};

using namespace TerminalInput;

// A first click closes the box, but the codes of a double or triple click do not, so a fast series
// of clicks that opened the box cannot close it at once. Changes to the box's own window, even its
// close box, keep it waiting, as does a deactivation.
const AboutCodeCase AboutCodeCases[] = {
    {"Character", KeyCharacter, CodeWindow::None, true},
    {"CursorKey", KeyUp, CodeWindow::None, true},
    {"Delete", KeyDelete, CodeWindow::None, true},
    {"Click", KeyMouse, CodeWindow::Logo, true},
    {"DoubleClick", KeyDoubleMouse, CodeWindow::Logo, false},
    {"TripleClick", KeyTripleMouse, CodeWindow::Logo, false},
    {"MouseStillDown", KeyMouseStillDown, CodeWindow::Logo, false},
    {"Deactivation", KeyDeactivate, CodeWindow::Other, false},
    {"Activation", KeyActivate, CodeWindow::Logo, false},
    {"UpdateOfTheBox", KeyUpdate, CodeWindow::Logo, false},
    {"SelectionOfTheBox", KeyWindow, CodeWindow::Logo, false},
    {"SelectionOfAnotherWindow", KeyWindow, CodeWindow::Other, true},
    {"Moved", KeyMoved, CodeWindow::Logo, false},
    {"Minimised", KeyIconize, CodeWindow::Logo, false},
    {"Resized", KeyResized, CodeWindow::Logo, false},
    {"CloseBox", KeyWindowClose, CodeWindow::Logo, false},
    {"MenuCommand", KeyMenuCommand, CodeWindow::None, true},
    {"OSEvent", KeyOSEvent, CodeWindow::None, true},
};

void PrintTo(const AboutCodeCase& c, std::ostream* os) {
    *os << c.name;
}

// The timer procedures below receive no pointer of their own, so the running case and the terminal
// reach them through these globals.
const AboutCodeCase* aboutCase = nullptr;
ANSITerm::TermRec* aboutTerminal = nullptr;
// Tells the test that the key is really in the queue, which may be well after the box has closed.
bool aboutKeyPosted = false;

// The key behind the case's code, posted a little later: the box has read the code by then.
void CALLBACK PostAboutKey(HWND, UINT, UINT_PTR id, DWORD) {
    // A timer set without a window repeats until it is stopped, so stopping it first makes it fire
    // once.
    KillTimer(nullptr, id);
    Host::PostEvent(MakeEvent(Host::EventKindKeyDown));
    aboutKeyPosted = true;
}

// Fires once the box waits: the case's code comes as the next one read for the terminal. A
// selection comes as the host's event, naming its window; the other codes are pushed back
// (the window of a pushed code is the last event's, the box's).
void CALLBACK FeedAboutBox(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    // A pushed code carries no window of its own, so a selection of another window can only be
    // told by a real host event that names it.
    if (aboutCase->code == KeyWindow) {
        Host::PostEvent({Host::EventKindWindow, 0, 0, 0, 0, 0,
                         aboutCase->window == CodeWindow::Logo ? Application::LogoWindow
                                                               : aboutTerminal->hostWindow,
                         Host::SubCodeSelectWindow});
    } else {
        // The terminal input takes a pushed code before it looks at the queue and clears the flag
        // when it does, which the test checks afterwards.
        TerminalInput::PushedBack = true;
        TerminalInput::PushedCode = aboutCase->code;
        TerminalInput::PushedChar = 'a';
        TerminalInput::PushedModifiers = 0;
    }
    // The delay keeps code and key apart: by the time the key comes, a box that closes on the code
    // is already gone and cannot take it.
    SetTimer(nullptr, 0, 150, PostAboutKey);
}

// The Shell's terminal on a window of its own, for the box to read its events.
class AboutBoxTerminal : public testing::Test {
  protected:
    void SetUp() override {
        Application::Init();
        Wind::Init();
        GrafWindow::EnsureShellDirectory();
        // The terminal layer is started before the window and the terminal on it are made. Each
        // step is asserted, because the next one uses its result.
        ASSERT_TRUE(ANSITerm::StartUp());
        Wind::WindowBounds bounds = {20, 20, 340, 220, 22, 12};
        port = Wind::OpenWind(0, bounds, 8, "About terminal", true, true, true);
        ASSERT_NE(port, nullptr);
        aboutTerminal = ANSITerm::NewTerminal(true, port);
        ASSERT_NE(aboutTerminal, nullptr);
        // No caret should blink or draw in the terminal's window while the box waits.
        ANSITerm::DisableCaret(aboutTerminal);
        savedTerminal = ShellGlobals::ShellTerminal;
        // Makes the about box read its events through this terminal. The earlier value was kept in
        // the line before.
        ShellGlobals::ShellTerminal = aboutTerminal;
        // Opening the window queues events of its own. They are first brought in and then thrown
        // away, so that none of them closes the box in place of the case's code.
        TestSupport::PumpUntilIdle();
        Host::CancelEvents();
    }
    void TearDown() override {
        Application::CloseAboutBox();
        // The global is put back before the terminal is disposed of, so that it never points at a
        // terminal that no longer exists.
        ShellGlobals::ShellTerminal = savedTerminal;
        // Drops a code that a failed test left unread, which the next reader would otherwise take
        // as its own.
        TerminalInput::PushedBack = false;
        // The terminal goes before the window it was made on, the reverse of the order in SetUp.
        ANSITerm::DisposeTerminal(aboutTerminal);
        aboutTerminal = nullptr;
        Wind::CloseWind(port);
        TestSupport::PumpUntilIdle();
        Host::CancelEvents();
    }
    // The queued keys, taken: what the box left unread.
    static int TakeKeys() {
        // Empties the whole queue but counts keys only, since closing the box also queues events
        // for the windows behind it.
        int keys = 0;
        Host::HostEventRecord e;
        while (Host::GetNextEvent(e)) {
            keys += e.what == Host::EventKindKeyDown ? 1 : 0;
        }
        return keys;
    }
    Graf::GrafPort* port = nullptr;
    ANSITerm::TermRec* savedTerminal = nullptr;
};

// The parameter is added here and not in the base class, so that the same terminal can serve tests
// with another kind of parameter.
class AboutBoxOnTheTerminal : public AboutBoxTerminal,
                              public testing::WithParamInterface<AboutCodeCase> {};

// The code, then a key: the box leaves at the code, before the key comes, or waits on to the
// key.
TEST_P(AboutBoxOnTheTerminal, LeavesOnlyOnTheCodesThatClose) {
    // Case and flag are set before the timer starts, because FeedAboutBox reads the case as soon
    // as the box's loop lets it run.
    aboutCase = &GetParam();
    aboutKeyPosted = false;
    SetTimer(nullptr, 0, 100, FeedAboutBox);
    Application::ShowAboutBox();
    EXPECT_EQ(Application::LogoWindow, nullptr);
    // Makes sure that the case was really tried: a box that closed for another reason would leave
    // the code pushed back.
    EXPECT_FALSE(TerminalInput::PushedBack) << "the code was not read";
    const DWORD start = GetTickCount();
    // When the code closed the box, the key's timer has not fired yet and needs messages to be
    // pumped. The limit of two seconds keeps a lost timer from hanging the test; the unsigned
    // difference stays right when the tick count wraps round.
    while (!aboutKeyPosted && GetTickCount() - start < 2000) {
        Host::PumpOneMessage();
    }
    ASSERT_TRUE(aboutKeyPosted);
    // One key left means that the box closed at the code, before the key came. None left means
    // that it went on waiting and the key closed it.
    EXPECT_EQ(TakeKeys(), GetParam().closes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Application, AboutBoxOnTheTerminal, testing::ValuesIn(AboutCodeCases),
                         [](const testing::TestParamInfo<AboutCodeCase>& info) {
                             return std::string(info.param.name);
                         });

// --- The about box's keep-waiting list, as the host queues it ----------------------------------

// Host events of the logo window, queued while the box waits. A click sequence is under way
// when they come, so that the next two clicks are a double and a triple click.
enum class LogoEvent {
    DoubleAndTripleClick,
    Moved,
    Minimised,
    Resized,
    FocusGained,
    FocusLost,
    CloseRequest,
    Selection,
    Update
};

// The events are queued in the order listed, all before the keys that end the wait.
struct KeepWaitingCase {
    const char* name;
    std::vector<LogoEvent> events;
};

// Each kind comes alone, so that a failure names it, and then all come in one run, where one event
// could change how the next is read.
const KeepWaitingCase KeepWaitingCases[] = {
    {"DoubleAndTripleClick", {LogoEvent::DoubleAndTripleClick}},
    {"Moved", {LogoEvent::Moved}},
    {"Minimised", {LogoEvent::Minimised}},
    {"Resized", {LogoEvent::Resized}},
    {"FocusGained", {LogoEvent::FocusGained}},
    {"FocusLost", {LogoEvent::FocusLost}},
    {"CloseRequest", {LogoEvent::CloseRequest}},
    {"Selection", {LogoEvent::Selection}},
    {"Update", {LogoEvent::Update}},
    {"AllOfThem",
     {LogoEvent::DoubleAndTripleClick, LogoEvent::Moved, LogoEvent::Minimised, LogoEvent::Resized,
      LogoEvent::FocusGained, LogoEvent::FocusLost, LogoEvent::CloseRequest, LogoEvent::Selection,
      LogoEvent::Update}},
};

void PrintTo(const KeepWaitingCase& c, std::ostream* os) {
    *os << c.name;
}

const KeepWaitingCase* keepWaitingCase = nullptr;
// TRUE once the case's events are queued, for the logo window that was then open.
bool keepWaitingQueued = false;
// Kept because Application::LogoWindow is null again when the test sorts the events that are left.
// By then the window is closed, so this pointer may be compared but not followed.
Host::WindowRecord* keepWaitingLogo = nullptr;

// Unlike MakeEvent, gives the event the logo window, a place and the present time, so that it
// looks as the host would queue it. It reads LogoWindow at the moment of the call and is therefore
// used only while the box is open.
Host::HostEventRecord LogoWindowEvent(std::int32_t what, std::int32_t subCode, std::int32_t x = 0,
                                      std::int32_t y = 0) {
    Host::HostEventRecord e = {};
    e.what = what;
    e.when = GetTickCount();
    e.x = x;
    e.y = y;
    e.window = Application::LogoWindow;
    e.subCode = subCode;
    return e;
}

// Fires once the box waits: starts a click sequence at the logo window's point (40, 40), then
// queues the case's events and two keys behind them.
void CALLBACK QueueKeepWaitingEvents(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    Host::Point click = {40, 40};
    Host::PortRecord* saved = nullptr;
    Host::GetPort(saved);
    // LocalToGlobal works on the current port, so the logo window's port is set for the conversion
    // and the earlier one put back straight after. The box must not find another port than the one
    // it left.
    Host::SetPort(Application::LogoWindow);
    Host::LocalToGlobal(click);
    Host::SetPort(saved);
    // Pretends that a single click at this point has just been read. The next press then continues
    // the sequence as a double click and the one after it as a triple click, provided the place
    // matches and the deadline has not passed.
    TerminalInput::LastCode = KeyMouse;
    const std::uint32_t deadline = GetTickCount() + Host::DoubleClickTime();
    // The state of the click sequence is kept in the terminal when there is one and in HostClicks
    // otherwise, so the same three values go to whichever the box will read.
    if (ShellGlobals::ShellTerminal != nullptr) {
        aboutTerminal->lastMouseX = click.x;
        aboutTerminal->lastMouseY = click.y;
        aboutTerminal->clickDeadline = deadline;
    } else {
        TerminalInput::HostClicks = {deadline, click.x, click.y};
    }
    for (LogoEvent event : keepWaitingCase->events) {
        switch (event) {
        case LogoEvent::DoubleAndTripleClick:
            // Two presses, each with its release: the first is read as the double click, the
            // second as the triple click. Queued together, they stay well within the deadline.
            for (int i = 0; i < 2; ++i) {
                Host::PostEvent(LogoWindowEvent(Host::EventKindMouseDown, 1, click.x, click.y));
                Host::PostEvent(LogoWindowEvent(Host::EventKindMouseUp, 1, click.x, click.y));
            }
            break;
        case LogoEvent::Moved:
            Host::PostEvent(LogoWindowEvent(Host::EventKindWindow, Host::SubCodeMoved, 60, 50));
            break;
        case LogoEvent::Minimised:
            Host::PostEvent(LogoWindowEvent(Host::EventKindWindow, Host::SubCodeMinimised));
            break;
        case LogoEvent::Resized:
            Host::PostEvent(LogoWindowEvent(Host::EventKindWindow, Host::SubCodeResized, 400, 300));
            break;
        case LogoEvent::FocusGained:
            Host::PostEvent(LogoWindowEvent(Host::EventKindWindow, Host::SubCodeFocusGained));
            break;
        case LogoEvent::FocusLost:
            Host::PostEvent(LogoWindowEvent(Host::EventKindWindow, Host::SubCodeFocusLost));
            break;
        case LogoEvent::CloseRequest:
            Host::PostEvent(LogoWindowEvent(Host::EventKindWindow, Host::SubCodeCloseRequest));
            break;
        case LogoEvent::Selection:
            Host::PostEvent(LogoWindowEvent(Host::EventKindWindow, Host::SubCodeSelectWindow));
            break;
        case LogoEvent::Update:
            Host::PostEvent(LogoWindowEvent(Host::EventKindUpdate, 0));
            break;
        }
    }
    // Typed while the box has the focus: the window procedure gives keys its window.
    for (int i = 0; i < 2; ++i) {
        Host::HostEventRecord key = LogoWindowEvent(Host::EventKindKeyDown, 0);
        // A character that the test looks for in the event left over, to know it as the second of
        // these keys.
        key.message = 'k';
        Host::PostEvent(key);
    }
    // Set last, when everything is in the queue. If the box closes before this timer has fired,
    // the flag is still FALSE and the test says so.
    keepWaitingQueued = true;
    keepWaitingLogo = Application::LogoWindow;
}

class AboutBoxKeepsWaiting : public AboutBoxTerminal,
                             public testing::WithParamInterface<KeepWaitingCase> {};

// The box reads every event of the list and stays up; the first key closes it and is taken, the
// second stays queued. On the Shell's terminal and, before the Shell exists, without it.
TEST_P(AboutBoxKeepsWaiting, UntilTheKeyBehindTheLogoWindowsEvents) {
    keepWaitingCase = &GetParam();
    for (bool onTheTerminal : {true, false}) {
        SCOPED_TRACE(onTheTerminal ? "on the Shell's terminal" : "without a terminal");
        // Chooses between the two ways of reading events. It is set in each round, and TearDown
        // restores the value from before the test.
        ShellGlobals::ShellTerminal = onTheTerminal ? aboutTerminal : nullptr;
        keepWaitingQueued = false;
        // The timer fires only once ShowAboutBox runs its message loop, so the events are queued
        // for a window that is already open.
        SetTimer(nullptr, 0, 100, QueueKeepWaitingEvents);
        Application::ShowAboutBox();
        ASSERT_TRUE(keepWaitingQueued) << "the box closed before the events were queued";
        EXPECT_EQ(Application::LogoWindow, nullptr);
        std::vector<Host::HostEventRecord> left;
        Host::HostEventRecord e;
        while (Host::GetNextEvent(e)) {
            // Closing the box gives the focus back to the terminal's window.
            const bool ofTheBox = e.window == keepWaitingLogo || e.what == Host::EventKindKeyDown;
            // Null events and updates say nothing about what the box read, and events of other
            // windows come from the focus going back, so only the rest is kept. An event of the
            // logo window found here was never read by the box.
            if (ofTheBox && e.what != Host::EventKindNull && e.what != Host::EventKindUpdate) {
                left.push_back(e);
            }
        }
        // Exactly one key may remain. None would mean that the first key did not close the box;
        // more than one event that it closed too early. The message names the first event left,
        // which is the one that was not read.
        ASSERT_EQ(left.size(), 1u)
            << (left.empty() ? std::string("no event left")
                             : "first event left: kind " + std::to_string(left.front().what) +
                                   ", sub-code " + std::to_string(left.front().subCode));
        EXPECT_EQ(left[0].what, Host::EventKindKeyDown);
        EXPECT_EQ(left[0].message, 'k');
    }
}

INSTANTIATE_TEST_SUITE_P(Application, AboutBoxKeepsWaiting, testing::ValuesIn(KeepWaitingCases),
                         [](const testing::TestParamInfo<KeepWaitingCase>& info) {
                             return std::string(info.param.name);
                         });

// --- The ways out (probes: each ends its process) ---------------------------------------------

HWND probeFrame = nullptr;

// Runs the program with `main`; afterwards reports whether the host shut down.
int RunProgram(Host::Procedure main) {
    TestApp::MainProc = main;
    int code = Host::RunWinMain(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    // A handle whose window is gone no longer passes IsWindow. The test for null keeps a program
    // that never recorded its frame from being reported as shut down properly.
    ProbeOutput(probeFrame != nullptr && !IsWindow(probeFrame) ? "frame destroyed"
                                                               : "frame not destroyed");
    return code;
}

// Calls Terminate from within a dispatched message, several calls deep, where an ordinary return
// could not end the program.
void CALLBACK TerminateFromTimer(HWND, UINT, UINT_PTR, DWORD) {
    ProbeOutput("terminating");
    Application::Terminate();
}

void TerminateInNestedLoop() {
    probeFrame = TestSupport::Frame();
    SetTimer(nullptr, 0, 20, TerminateFromTimer);
    MSG msg;
    // Stands for a modal loop that knows nothing of the application's end. The text after it must
    // not appear in the probe's output, because Terminate leaves the loop without coming back to
    // it.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageA(&msg);
    }
    ProbeOutput("loop ended");
}

// The probe is run by its name in a process of its own, because it ends that process. The test
// sees only its output and its exit code.
TALQUIN_PROBE(TerminateInNestedLoop) {
    return RunProgram(TerminateInNestedLoop);
}

TEST(ApplicationTerminate, LeavesANestedLoopThroughShutDown) {
    TestSupport::ProbeResult result = TestSupport::RunProbe("TerminateInNestedLoop");
    // The frame's line comes from RunProgram, so the way out led back through the host's shutdown
    // and did not simply stop the process.
    EXPECT_EQ(result.output, "terminating\nframe destroyed\n");
    EXPECT_EQ(result.exitCode, 0u);
}

// With nothing to store, CallQuitProc must not return, so "quit returned" is missing from the
// expected output.
void QuitWithNothingModified() {
    probeFrame = TestSupport::Frame();
    Application::CallQuitProc();
    ProbeOutput("quit returned");
}

TALQUIN_PROBE(QuitWithNothingModified) {
    // Nothing should be asked here. If a box did come, Cancel would answer it, and both the count
    // and the returned call would show up in the output instead of a process that hangs.
    TestSupport::ModalAnswerer answerer("Cancel");
    int code = RunProgram(QuitWithNothingModified);
    ProbeOutput("boxes " + std::to_string(answerer.Count()));
    return code;
}

TEST(ApplicationQuit, WithoutModifiedTextTerminatesWithoutAsking) {
    TestSupport::ProbeResult result = TestSupport::RunProbe("QuitWithNothingModified");
    EXPECT_EQ(result.output, "frame destroyed\nboxes 0\n");
    EXPECT_EQ(result.exitCode, 0u);
}

// A modified buffer of the current directory whose file lies in the folder the test names: the
// quit question stores it on Yes.
void QuitWithModifiedText() {
    probeFrame = TestSupport::Frame();
    Buffer::Handle buffer = Buffer::Create("quit.txt", Buffer::Text);
    // The added line makes the buffer modified, which is what brings up the quit question. It is
    // also the text looked for in the stored file.
    TextLines::AppendLine(buffer, "kept text");
    // The folder comes without its last separator, which has to be added here before it can serve
    // as the buffer's path.
    const std::string folder = TestSupport::ProbeArgument("folder") + "\\";
    Buffer::SetPath(buffer, FromCString(folder.c_str()));
    // Comes back only when the user decides to stay; the line below then reports it.
    Application::CallQuitProc();
    ProbeOutput("quit returned");
}

TALQUIN_PROBE(QuitWithModifiedText) {
    const std::string answers = TestSupport::ProbeArgument("answers");
    std::vector<std::string> words;
    for (std::size_t at = 0; at < answers.size();) {
        // Without another comma find gives the largest value, and the minimum turns that into the
        // end of the text. "Yes,No" gives "Yes" from 0 to 3 and then "No" from 4 to 6, after which
        // the position lies behind the end and the loop stops.
        std::size_t comma = std::min(answers.find(',', at), answers.size());
        words.push_back(answers.substr(at, comma - at));
        at = comma + 1;
    }
    std::vector<TestSupport::BoxAnswer> replies;
    for (const std::string& word : words) {
        replies.push_back(TestSupport::PressButton(word.c_str()));
    }
    // The replies are used up in order, one for each box, so the list must match the questions the
    // program will ask.
    TestSupport::ModalAnswerer answerer(replies);
    int code = RunProgram(QuitWithModifiedText);
    // Carriage returns are shown as '|' and the line feeds that join a box's texts as '/': the
    // output is read back line by line.
    for (std::string text : answerer.Texts()) {
        std::replace(text.begin(), text.end(), '\r', '|');
        std::replace(text.begin(), text.end(), '\n', '/');
        ProbeOutput("box: " + text);
    }
    return code;
}

// A store that fails asks again, naming the file and the reason.
TEST(ApplicationQuit, WithModifiedTextStoresOnYesAndAsksAgainAfterAFailedStore) {
    // The answers go to the boxes in order. The other members say what must follow: whether the
    // file is stored, what is printed before the program ends, and which questions were asked.
    struct Case {
        const char* answers;
        bool folderExists;
        bool stored;
        std::vector<std::string> after; // the lines after the boxes' texts
        std::vector<std::string> questions;
    };
    // The two questions are message boxes of two static texts, the second empty.
    const std::string quit = "Quitting Test Application:||Save Modified Text ?/";
    // Only the beginning of the question: the file's path and the closing quote are added in the
    // loop, as the folder is known only there.
    const std::string save = "Save modified file :|\"";
    const std::string again = "An error occurred while saving files. QUIT anyway ?/";
    // No quits without storing and Cancel stays, both without a second question. Yes leads on to
    // the question for the file, where Cancel also stays. When the folder is missing the store
    // fails and a third question follows: No stays in the program, and Yes quits although the text
    // is lost.
    const Case cases[] = {
        {"Yes,Yes", true, true, {}, {quit, save}},
        {"No", true, false, {}, {quit}},
        {"Cancel", true, false, {"quit returned"}, {quit}},
        {"Yes,Cancel", true, false, {"quit returned"}, {quit, save}},
        {"Yes,Yes,No", false, false, {"quit returned"}, {quit, save, again}},
        {"Yes,Yes,Yes", false, false, {}, {quit, save, again}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        // Each case has a folder of its own, so a file stored by the first cannot be taken for the
        // result of a later one.
        TestSupport::TempFolder folder;
        // Without its last separator: a backslash before the closing quote would escape it.
        std::string where = c.folderExists ? folder.Path() : folder.File("missing\\");
        where.pop_back();
        // The folder's argument is quoted as a whole because a path may contain blanks.
        const std::string arguments =
            std::string("--answers=") + c.answers + " \"--folder=" + where + "\"";
        TestSupport::ProbeResult result =
            TestSupport::RunProbe("QuitWithModifiedText", arguments.c_str());
        EXPECT_EQ(result.exitCode, 0u);
        std::vector<std::string> lines;
        // Every line of the output ends in a line feed, so the last find succeeds as well and no
        // empty line is added at the end.
        for (std::size_t at = 0; at < result.output.size();) {
            std::size_t end = result.output.find('\n', at);
            lines.push_back(result.output.substr(at, end - at));
            at = end + 1;
        }
        // The order follows the probe: first what the program prints, then the frame's line from
        // RunProgram, and the boxes last, since their texts are printed after the program has
        // ended.
        std::vector<std::string> expected = c.after;
        expected.push_back("frame destroyed");
        std::vector<std::string> boxes;
        for (const std::string& question : c.questions) {
            // The question after a failed store names the file and why it failed.
            const std::string file = where + "\\quit.txt";
            boxes.push_back("box: " + (question == save    ? save + file + "\" ?"
                                       : question == again ? "An error occurred while saving "
                                                             "files. QUIT anyway ?||\"" +
                                                                 file + "\": directory not found/"
                                                           : question));
        }
        // Needed before the comparisons below, which take ranges and single lines by position and
        // would read past the end of a shorter output.
        ASSERT_EQ(lines.size(), expected.size() + boxes.size()) << result.output;
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()),
                  expected);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(lines[expected.size() + i], boxes[i]);
        }
        // A file that was not stored is expected to read as an empty text. The stored line ends in
        // a carriage return and line feed, though the buffer was given neither.
        EXPECT_EQ(folder.Read("quit.txt"), c.stored ? "kept text\r\n" : "");
    }
}

// The line after the call must never be printed: HaltWithMessage ends the program once its note is
// answered.
void HaltWithNote() {
    probeFrame = TestSupport::Frame();
    Application::HaltWithMessage("Graphics not initialized!");
    ProbeOutput("HaltWithMessage returned");
}

// A function of its own because the program's main procedure takes no arguments, so the text
// cannot be handed to it.
void HaltWithoutNote() {
    probeFrame = TestSupport::Frame();
    Application::HaltWithMessage("");
    ProbeOutput("HaltWithMessage returned");
}

TALQUIN_PROBE(HaltWithMessage) {
    TestSupport::ModalAnswerer answerer("OK");
    int code =
        RunProgram(TestSupport::ProbeArgument("text") == "none" ? HaltWithoutNote : HaltWithNote);
    ProbeOutput("boxes " + std::to_string(answerer.Count()));
    // Without a box there is no text or caption to report, so the run with the empty text prints
    // only the count.
    if (answerer.Answered()) {
        std::string text = answerer.Text();
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
            text.pop_back();
        }
        ProbeOutput("text " + text);
        // The quotes make an empty caption visible in the output, which is what the test expects.
        ProbeOutput("caption \"" + answerer.Caption() + "\"");
    }
    return code;
}

// The frame's line stands before the box's lines only because the probe reports the box
// afterwards; the note itself was shown and answered while the program still ran.
TEST(ApplicationHaltWithMessage, ShowsTheNoteThenHalts) {
    TestSupport::ProbeResult result = TestSupport::RunProbe("HaltWithMessage");
    EXPECT_EQ(result.output, "frame destroyed\nboxes 1\ntext Graphics not initialized!\n"
                             "caption \"\"\n");
    EXPECT_EQ(result.exitCode, 0u);
}

// Halting goes the same way with or without a note: the frame is destroyed and the exit code is 0,
// so the code alone does not tell a halt from a normal end.
TEST(ApplicationHaltWithMessage, EmptyTextHaltsWithoutANote) {
    TestSupport::ProbeResult result = TestSupport::RunProbe("HaltWithMessage", "--text=none");
    EXPECT_EQ(result.output, "frame destroyed\nboxes 0\n");
    EXPECT_EQ(result.exitCode, 0u);
}

} // namespace
