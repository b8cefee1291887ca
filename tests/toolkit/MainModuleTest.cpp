// The main module: the start-up steps with their splash marks, seen in the logo window's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/HostEntry.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApp.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Application.h"
#include "toolkit/MainModule.h"
#include "toolkit/Settings.h"

namespace {

using TestSupport::Image;
using TestSupport::ProbeOutput;

// The mark's cell: two blanks drawn at (270, 216) and the mark at (274, 216), in logo units.
Image MarkCell() {
    Image cell;
    if (Application::LogoWindow == nullptr) {
        return cell;
    }
    Image whole =
        TestSupport::CaptureClient(Host::ToHwnd(Host::WindowHandleOf(Application::LogoWindow)));
    int left = Application::ScaleToScreen(268);
    int top = Application::ScaleToScreen(198);
    int right = std::min(Application::ScaleToScreen(294), whole.width);
    int bottom = std::min(Application::ScaleToScreen(222), whole.height);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            cell.pixels.push_back(whole.At(x, y));
        }
    }
    cell.width = right - left;
    cell.height = bottom - top;
    return cell;
}

std::vector<Image> startUpCells;   // one per splash hook call during start-up
std::vector<Image> referenceCells; // one per candidate, drawn by the main procedure
std::vector<Image>* cells = &startUpCells;

void CaptureMarkCell() {
    cells->push_back(MarkCell());
}

const char Candidates[] = "12345678 ";

bool Same(const Image& a, const Image& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// Draws every candidate mark, then names each cell seen during start-up by the candidate it
// matches ('_' the blank, '?' none, '-' no logo window).
void NameStartUpMarks() {
    char title[32] = "";
    GetWindowTextA(Host::ToHwnd(Host::WindowHandleOf(Application::LogoWindow)), title,
                   sizeof title);
    ProbeOutput(std::string("logo window ") + title);
    ProbeOutput(std::string("message ") + Application::SplashMessage);
    ProbeOutput("set-up calls " + std::to_string(TestApp::SetUpCalls));

    cells = &referenceCells;
    for (const char* c = Candidates; *c != '\0'; ++c) {
        Application::ShowProgressMark(*c);
    }
    bool distinct = referenceCells.size() == sizeof Candidates - 1;
    for (size_t i = 0; distinct && i < referenceCells.size(); ++i) {
        for (size_t j = i + 1; j < referenceCells.size(); ++j) {
            distinct = distinct && !referenceCells[i].pixels.empty() &&
                       !Same(referenceCells[i], referenceCells[j]);
        }
    }
    ProbeOutput(distinct ? "candidates distinct" : "candidates alike");

    std::string names;
    for (const Image& cell : startUpCells) {
        char name = cell.pixels.empty() ? '-' : '?';
        for (size_t i = 0; i < referenceCells.size() && name == '?'; ++i) {
            if (Same(cell, referenceCells[i])) {
                name = Candidates[i] == ' ' ? '_' : Candidates[i];
            }
        }
        names += name;
    }
    ProbeOutput("marks " + names);
}

TALQUIN_PROBE(StartUpMarks) {
    TestApp::UseFiles = false;
    Application::SplashHook = CaptureMarkCell;
    TestApp::MainProc = NameStartUpMarks;
    return Host::RunWinMain(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
}

// Without settings files: the start-up message (blank cell), marks 1 to 5, 7, 8, and the blank
// that clears the mark before the main procedure runs.
TEST(MainModuleStartUp, DrawsMarksInOrderWithoutSettings) {
    TestSupport::ProbeResult result = TestSupport::RunProbe("StartUpMarks");
    EXPECT_EQ(result.output, "logo window Talquin\n"
                             "message Initializing Test Application...\n"
                             "set-up calls 1\n"
                             "candidates distinct\n"
                             "marks _1234578_\n");
    EXPECT_EQ(result.exitCode, 0u);
}

TALQUIN_PROBE(StartUpMarksWithSettings) {
    TestApp::UseFiles = true;
    Application::SplashHook = CaptureMarkCell;
    TestApp::MainProc = NameStartUpMarks;
    return Host::RunWinMain(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
}

// A settings file read at start-up adds mark 6, before the second reading.
TEST(MainModuleStartUp, DrawsMarkSixWhenTheSettingsWereRead) {
    TestSupport::TempFolder startup;
    Settings::PrefRecord record;
    Settings::DefaultSettings(record);
    std::uint8_t image[Settings::SettingsSize];
    Settings::WriteSettingsImage(record, image);
    ASSERT_TRUE(startup.Write("TestApp.Settings",
                              std::string(reinterpret_cast<const char*>(image), sizeof image)));
    char saved[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof saved, saved);
    // The probe starts in the folder, which becomes its start-up directory.
    ASSERT_TRUE(SetCurrentDirectoryA(startup.Path().c_str()));
    TestSupport::ProbeResult result = TestSupport::RunProbe("StartUpMarksWithSettings");
    SetCurrentDirectoryA(saved);
    EXPECT_EQ(result.output, "logo window Talquin\n"
                             "message Initializing Test Application...\n"
                             "set-up calls 1\n"
                             "candidates distinct\n"
                             "marks _12345678_\n");
    EXPECT_EQ(result.exitCode, 0u);
}

void ReportSplashMessage() {
    ProbeOutput(Application::SplashMessage);
}

TALQUIN_PROBE(LongTitle) {
    TestApp::Title = "A title of thirty-nine characters, full";
    TestApp::MainProc = ReportSplashMessage;
    return Host::RunWinMain(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
}

// The message is built in 50 characters: 49 and the NUL, so "..." is cut off.
TEST(MainModuleStartUp, CutsTheStartUpMessageOfALongTitle) {
    TestSupport::ProbeResult result = TestSupport::RunProbe("LongTitle");
    EXPECT_EQ(result.output, "Initializing A title of thirty-nine characters, f\n");
    EXPECT_EQ(result.exitCode, 0u);
}

std::uint16_t X87ControlWord() {
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

std::uint32_t SseControlWord() {
    std::uint32_t word = 0;
    asm volatile("stmxcsr %0" : "=m"(word));
    return word;
}

// Both units come back with every exception masked and round to nearest, whatever was unmasked.
TEST(MainModuleResetFPU, MasksEveryException) {
    std::uint16_t x87 = 0x0C72; // zero divide and invalid unmasked, rounding toward zero
    asm volatile("fldcw %0" : : "m"(x87));
    std::uint32_t sse = 0x6D00; // zero divide and invalid unmasked, rounding toward zero
    asm volatile("ldmxcsr %0" : : "m"(sse));

    MainModule::ResetFPU();

    EXPECT_EQ(X87ControlWord() & 0x0F3F, 0x033F);
    EXPECT_EQ(SseControlWord() & 0xFF80, 0x1F80u);
    volatile double zero = 0.0;
    EXPECT_TRUE(std::isinf(1.0 / zero));
    EXPECT_TRUE(std::isnan(zero / zero));
}

} // namespace
