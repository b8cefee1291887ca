// A hundred thousand posted key messages carried through the event ring and the event step,
// against a bare Win32 message loop that only dispatches the same messages.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "bench/BenchHost.h"
#include "bench/BenchTimer.h"
#include "dialogs/Dial.h"
#include "host/HostEntry.h"
#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Strings.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/EventLoop.h"
#include "toolkit/TerminalInput.h"

namespace {

constexpr int Count = 100000;
// Posted in batches, so that the thread's message queue never holds more than this.
constexpr int Batch = 1000;
constexpr int Rounds = 3;

void PostKeys(HWND window) {
    for (int i = 0; i < Batch; ++i) {
        PostMessageA(window, WM_CHAR, 'a' + i % 26, 1);
    }
}

// --- Baseline: a window procedure that counts the characters, a bare message loop -----------

int bareCount = 0;

LRESULT CALLBACK BareWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR) {
        ++bareCount;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

double BareLoop(HWND window) {
    bareCount = 0;
    return Timed([window] {
        for (int sent = 0; sent < Count; sent += Batch) {
            PostKeys(window);
            MSG msg;
            while (bareCount < sent + Batch && GetMessageA(&msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    });
}

// --- The framework: the ring, terminal input and the event step, with a counting filter -----

int eventCount = 0;

void CountingFilter(ANSITerm::TermRec*, DialDef::DialogRecord*, TerminalInput::KeyCode& code, char&,
                    TerminalInput::ModifierSet&, bool) {
    if (code == TerminalInput::KeyCharacter) {
        ++eventCount;
    }
}

double EventSteps(HWND window) {
    eventCount = 0;
    return Timed([window] {
        for (int sent = 0; sent < Count; sent += Batch) {
            PostKeys(window);
            while (eventCount < sent + Batch) {
                EventLoop::DoEvent(true);
            }
        }
    });
}

ANSITerm::TermRec term = {};

} // namespace

int main() {
    StartBenchHost();

    WNDCLASSA bareClass = {};
    bareClass.lpfnWndProc = BareWindowProc;
    bareClass.hInstance = GetModuleHandleA(nullptr);
    bareClass.lpszClassName = "Bare Window";
    RegisterClassA(&bareClass);
    HWND bare = CreateWindowExA(0, "Bare Window", "Bare", WS_CHILD | WS_VISIBLE, 20, 20, 200, 150,
                                Host::FrameHwnd(), nullptr, GetModuleHandleA(nullptr), nullptr);

    EventLoop::Init();
    EventLoop::StartChain();
    std::memcpy(term.tag, "ANSI", 4);
    term.lineHeight = 16;
    term.charWidth = 8;
    LengthPrefixedString title;
    Strings::ToLengthPrefixed("Events", title);
    Host::WindowRecord* window =
        Host::NewDocWindow(nullptr, {240, 20, 440, 170}, title, true, 8, Host::InFront, true,
                           reinterpret_cast<std::uintptr_t>(&term));
    term.hostWindow = window;
    HWND framework = Host::ToHwnd(Host::WindowHandleOf(window));
    EventLoop::CurrentWindow = &term;
    EventLoop::CurrentDialog = nullptr;
    Dial::EventFilter = CountingFilter;
    // The steady state of a program that draws into its window: that window's port is current,
    // so the step's switch to the terminal's port and back costs nothing.
    Host::SetPort(window);
    Host::DrainMessages();

    double bareBest = 1e30;
    double eventBest = 1e30;
    for (int round = 0; round < Rounds; ++round) {
        double b = BareLoop(bare);
        double e = EventSteps(framework);
        bareBest = b < bareBest ? b : bareBest;
        eventBest = e < eventBest ? e : eventBest;
    }
    std::printf("bare message loop: %.0f events/s (%d messages dispatched)\n", Count / bareBest,
                bareCount);
    std::printf("ring and event step: %.0f events/s (%d characters delivered)\n", Count / eventBest,
                eventCount);
    std::printf("ratio: %.2f\n", eventBest / bareBest);

    Host::DisposeWindow(window);
    DestroyWindow(bare);
    Host::ShutDownHost();
    return 0;
}
