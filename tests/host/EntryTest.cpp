// The program entry: the frame, the command line, the default directory, and HALT from every
// kind of loop ending in the host's shut-down.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/HostEntry.h"
#include "host/HostFiles.h"
#include "host/HostPorts.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Alerts.h"
#include "toolkit/Application.h"

namespace {

using TestSupport::ProbeOutput;

// --- Probe side: main procedures that leave in different ways --------------------------------

HWND probeFrame = nullptr;
HWND openModal = nullptr; // the box or dialog that was open when Halt was called

// EnumThreadWindows calls this for each top-level window of the thread until it returns FALSE.
// "#32770" is the class name Windows gives its dialogs, message boxes included. The match is
// handed back through the pointer in found, which stays untouched when there is none.
BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (IsWindowVisible(window) && std::strcmp(name, "#32770") == 0) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The line is written before Halt because nothing after Halt runs. Each main procedure that halts
// therefore ends with an output line that must not appear.
[[noreturn]] void HaltIn(const char* where) {
    ProbeOutput(std::string("halting in ") + where);
    Host::Halt();
}

void CALLBACK HaltFromNestedLoop(HWND, UINT, UINT_PTR, DWORD) {
    HaltIn("nested loop");
}

// The timer repeats, so a tick that comes before the box is visible does no harm: openModal is
// still null and the next tick looks again.
void CALLBACK HaltFromMessageBox(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&openModal));
    if (openModal != nullptr) {
        HaltIn("message box");
    }
}

// WM_APP arrives through SendMessageA, so Halt is called with that call still open underneath.
LRESULT CALLBACK HaltingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        HaltIn("window procedure");
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The value travels as the dialog's creation parameter and reaches the procedure in the lParam of
// WM_INITDIALOG.
enum DialogHalt : LPARAM { HaltInInitDialog = 0, HaltInDialogLoop = 1 };

INT_PTR CALLBACK HaltingDialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // Noted before any halt, so that the probe can ask after the shut-down whether this window
        // still exists.
        openModal = dialog;
        if (lParam == HaltInInitDialog) {
            HaltIn("WM_INITDIALOG");
        }
        // The 20 ms timer lets WM_INITDIALOG finish first; WM_TIMER then arrives from the dialog's
        // own modal loop.
        SetTimer(dialog, 1, 20, nullptr);
        return TRUE;
    case WM_TIMER:
        // HaltIn does not return, so control cannot run on into the default case.
        HaltIn("dialog loop");
    default:
        return FALSE;
    }
}

// A modal dialog from an in-memory template: no items, a caption.
void RunDialog(DialogHalt when) {
    // Windows wants a dialog template aligned to four bytes. The header takes 9 words, menu and
    // class one each and the caption 12, which makes 23 of the 32; the zeros left over end the
    // caption.
    alignas(4) WORD words[32] = {};
    DLGTEMPLATE header = {};
    header.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    header.cx = 120;
    header.cy = 60;
    std::memcpy(words, &header, sizeof header);
    WORD* tail = words + sizeof header / sizeof(WORD);
    *tail++ = 0; // no menu
    *tail++ = 0; // the standard dialog class
    // Template strings are UTF-16, and plain ASCII letters become that by widening each to a word.
    for (const char* c = "Probe dialog"; *c != '\0'; ++c) {
        *tail++ = static_cast<WORD>(*c);
    }
    DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<DLGTEMPLATE*>(words),
                            probeFrame, HaltingDialogProc, when);
    ProbeOutput("dialog returned");
}

void ReturnsNormally() {}

// Terminate must not come back: the table expects no line from this procedure, so the one after
// the call would make the case fail.
void CallsTerminate() {
    Application::Terminate();
    ProbeOutput("Terminate returned");
}

void HaltsInWindowProcedure() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HaltingWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "HaltingWindow";
    RegisterClassA(&windowClass);
    // The frame is given as the owner of this popup, so Windows destroys it together with the
    // frame.
    HWND window = CreateWindowExA(0, "HaltingWindow", "", WS_POPUP, 0, 0, 10, 10, probeFrame,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(window, WM_APP, 0, 0);
    ProbeOutput("SendMessage returned");
}

void HaltsInNestedLoop() {
    // A timer without a window puts WM_TIMER in the thread's queue, and DispatchMessageA calls the
    // procedure from inside the loop below. A loop that merely ended on WM_QUIT would go on to
    // print its last line.
    SetTimer(nullptr, 0, 20, HaltFromNestedLoop);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        DispatchMessageA(&msg);
    }
    ProbeOutput("loop ended");
}

// The alert waits in a message loop inside Windows, which also dispatches this thread's timers.
// That is how Halt can be called beneath a box that has not been answered.
void HaltsInMessageBox() {
    SetTimer(nullptr, 0, 50, HaltFromMessageBox);
    Alerts::NoteAlert("Halt is called while this box is open.");
    ProbeOutput("message box returned");
}

void HaltsInDialogInit() {
    RunDialog(HaltInInitDialog);
}

void HaltsInDialogLoop() {
    RunDialog(HaltInDialogLoop);
}

struct EntryCase {
    const char* name;
    Host::Procedure main;
    const char* halting; // the probe's line from where Halt was called; "" for none
    bool modal;          // a box or dialog was open at the Halt
};

const EntryCase EntryCases[] = {
    {"ReturnsNormally", ReturnsNormally, "", false},
    {"CallsTerminate", CallsTerminate, "", false},
    {"HaltInWindowProcedure", HaltsInWindowProcedure, "halting in window procedure\n", false},
    {"HaltInNestedLoop", HaltsInNestedLoop, "halting in nested loop\n", false},
    {"HaltInMessageBox", HaltsInMessageBox, "halting in message box\n", true},
    {"HaltInInitDialog", HaltsInDialogInit, "halting in WM_INITDIALOG\n", true},
    {"HaltInDialogLoop", HaltsInDialogLoop, "halting in dialog loop\n", true},
};

// A main procedure takes no arguments, so the chosen case reaches ProbeMain through this variable.
Host::Procedure selectedMain = nullptr;

void ProbeMain() {
    // The frame's handle is copied while the program runs, because the host's own handle is
    // expected to be null after the shut-down.
    probeFrame = TestSupport::Frame();
    ProbeOutput("main");
    selectedMain();
}

// Runs the program with the case's main procedure, then reports what the shut-down left.
TALQUIN_PROBE(Entry) {
    std::string name = TestSupport::ProbeArgument("case");
    for (const EntryCase& entry : EntryCases) {
        if (name == entry.name) {
            selectedMain = entry.main;
        }
    }
    if (selectedMain == nullptr) {
        // An unknown case name gives an exit code of its own, and the program is not started.
        return 98;
    }
    TestApp::MainProc = ProbeMain;
    // Even after Halt, control has to come back here; the lines below report on the state it
    // leaves, in the order the test expects them.
    int code = Host::RunWinMain(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    ProbeOutput(IsWindow(probeFrame) ? "frame still open" : "frame destroyed");
    if (Host::FrameWindowHandle != nullptr) {
        ProbeOutput("frame handle kept");
    }
    if (openModal != nullptr) {
        ProbeOutput(IsWindow(openModal) ? "modal window still open" : "modal window destroyed");
    }
    ProbeOutput("RunWinMain returned " + std::to_string(code));
    return code;
}

// GoogleTest finds this by its name and prints the case's name in place of its raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class EntryLeaves : public testing::TestWithParam<EntryCase> {};

TEST_P(EntryLeaves, ThroughShutDownWithExitCodeZero) {
    const EntryCase& entry = GetParam();
    std::string argument = std::string("--case=") + entry.name;
    TestSupport::ProbeResult result = TestSupport::RunProbe("Entry", argument.c_str());
    // The whole output is compared, so an extra line fails the case as surely as a missing one: a
    // procedure that went on after Halt, or a frame handle that was kept.
    std::string expected = std::string("main\n") + entry.halting + "frame destroyed\n" +
                           (entry.modal ? "modal window destroyed\n" : "") +
                           "RunWinMain returned 0\n";
    EXPECT_EQ(result.output, expected);
    EXPECT_EQ(result.exitCode, 0u);
}

INSTANTIATE_TEST_SUITE_P(Entry, EntryLeaves, testing::ValuesIn(EntryCases),
                         [](const testing::TestParamInfo<EntryCase>& info) {
                             // GoogleTest accepts letters, digits and underscores in these names,
                             // so the names in the table have no spaces.
                             return std::string(info.param.name);
                         });

// --- Command line -----------------------------------------------------------------------------

void ReportCommandLine() {
    ProbeOutput(GetCommandLineA());
    ProbeOutput(Host::CommandLineBuffer);
}

TALQUIN_PROBE(CommandLine) {
    TestApp::MainProc = ReportCommandLine;
    return Host::RunWinMain(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
}

// Splits the probe's two lines: the process command line and the buffer's copy.
void CommandLineReport(const char* extra, std::string& whole, std::string& copy) {
    TestSupport::ProbeResult result = TestSupport::RunProbe("CommandLine", extra);
    // ASSERT needs a function returning void, hence the results through references. A failure
    // leaves this helper alone; the calling test runs on, already marked as failed.
    ASSERT_EQ(result.exitCode, 0u);
    // The first line break separates the two lines, so the command line itself must not contain
    // one.
    size_t end = result.output.find('\n');
    ASSERT_NE(end, std::string::npos);
    whole = result.output.substr(0, end);
    copy = result.output.substr(end + 1);
    // pop_back on an empty string is undefined, so this check has to come first.
    ASSERT_FALSE(copy.empty());
    copy.pop_back(); // the line's own '\n'
}

TEST(EntryCommandLine, ShortLineIsKeptWhole) {
    std::string whole;
    std::string copy;
    CommandLineReport("short.txt", whole, copy);
    EXPECT_LT(whole.size(), 1023u);
    EXPECT_EQ(copy, whole);
}

TEST(EntryCommandLine, LongLineKeepsFirst1023Characters) {
    std::string extra;
    // The arguments alone pass 1200 characters, so the line exceeds 1023 whatever the length of
    // the program's path. The running numbers make each stretch different, so a copy of the wrong
    // part would show.
    for (int i = 0; extra.size() < 1200; ++i) {
        extra += "arg" + std::to_string(i) + " ";
    }
    std::string whole;
    std::string copy;
    CommandLineReport(extra.c_str(), whole, copy);
    ASSERT_GT(whole.size(), 1023u);
    EXPECT_EQ(copy, whole.substr(0, 1023));
}

// --- Default directory ------------------------------------------------------------------------

std::string DefaultDirectory() {
    char directory[600] = "";
    // One byte less than the buffer is offered. Any result but 0 becomes a text that cannot be a
    // path, since Windows allows no angle brackets in one.
    if (Host::GetDefaultDirectory(directory, sizeof directory - 1) != 0) {
        return "<too long>";
    }
    return directory;
}

TEST(EntryDefaultDirectory, IsTheStartDirectoryWithABackslash) {
    char current[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof current, current);
    // Started in a drive's root, the current directory would already end in a backslash; that case
    // has its own test below.
    ASSERT_NE(current[std::strlen(current) - 1], '\\');
    EXPECT_EQ(DefaultDirectory(), std::string(current) + "\\");
}

void ReportDefaultDirectory() {
    ProbeOutput(DefaultDirectory());
}

TALQUIN_PROBE(RootDirectory) {
    // The directory is changed before RunWinMain, so the root is the program's start directory.
    // The code 97 tells a failed change from a wrong result.
    if (!SetCurrentDirectoryA("C:\\")) {
        return 97;
    }
    TestApp::MainProc = ReportDefaultDirectory;
    return Host::RunWinMain(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
}

TEST(EntryDefaultDirectory, DriveRootGetsASecondBackslash) {
    TestSupport::ProbeResult result = TestSupport::RunProbe("RootDirectory");
    EXPECT_EQ(result.exitCode, 0u);
    // Unescaped, this is C: with two backslashes and the line end: one is appended even where the
    // directory already ends in one.
    EXPECT_EQ(result.output, "C:\\\\\n");
}

// --- Frame and platform -----------------------------------------------------------------------

TEST(EntryFrame, IsSizedByResolutionAndCentred) {
    // The numbers below hold for just this screen and resolution, so the test stops here on any
    // other.
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    ASSERT_EQ(Host::ScreenPixelsPerInch(), 96);
    RECT frame;
    ASSERT_TRUE(GetWindowRect(TestSupport::Frame(), &frame));
    // At 96 pixels per inch the frame is 8.5 x 6.5 inches, 816 x 624. Centred, that leaves (1024 -
    // 816) / 2 = 104 at the left and (768 - 624) / 2 = 72 at the top.
    EXPECT_EQ(frame.left, 104);
    EXPECT_EQ(frame.top, 72);
    EXPECT_EQ(frame.right - frame.left, 816);
    EXPECT_EQ(frame.bottom - frame.top, 624);
    char title[32] = "";
    GetWindowTextA(TestSupport::Frame(), title, sizeof title);
    EXPECT_STREQ(title, "Kestrin");
}

struct FrameSizeCase {
    std::int32_t ppi;
    std::int32_t screenWidth;
    std::int32_t screenHeight;
    Host::Rect expected;
};

// The size follows the resolution and is capped by the screen less a twentieth.
TEST(EntryFrame, RuleForOtherScreens) {
    // In the third row the cap is 1024 - 51 = 973 and 768 - 38 = 730, and the odd pixel left over
    // goes to the right: 51 / 2 = 25. The last row needs no cap: 680 x 520 at (300, 252).
    const FrameSizeCase cases[] = {
        {96, 1024, 768, {104, 72, 920, 696}},
        {96, 800, 600, {20, 15, 780, 585}},   // 816 x 624 capped to 760 x 570
        {120, 1024, 768, {25, 19, 998, 749}}, // 1020 x 780 capped to 973 x 730
        {80, 1280, 1024, {300, 252, 980, 772}},
    };
    for (const FrameSizeCase& c : cases) {
        Host::Rect r = Host::FrameRectFor(c.ppi, c.screenWidth, c.screenHeight);
        EXPECT_EQ(r.left, c.expected.left) << c.ppi << " ppi, " << c.screenWidth;
        EXPECT_EQ(r.top, c.expected.top) << c.ppi << " ppi, " << c.screenWidth;
        EXPECT_EQ(r.right, c.expected.right) << c.ppi << " ppi, " << c.screenWidth;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.ppi << " ppi, " << c.screenWidth;
    }
}

TEST(EntryPlatform, WineReportsTheNtFamily) {
    // 2 is the Windows platform number VER_PLATFORM_WIN32_NT.
    EXPECT_EQ(Host::PlatformId, 2);
}

} // namespace
