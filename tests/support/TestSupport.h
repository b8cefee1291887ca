// The test harness: the host started once per test executable, input sent the way a user's
// input arrives, pixels read back, modal boxes answered, child-process probes of the entry.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

// The frame window of the host that the test executable started.
HWND Frame();

// Runs `body` behind a HALT return point; TRUE when it left through Host::Halt.
bool RunUntilHalt(void (*body)());

// Dispatches pending messages (accelerators first) until none arrive for `quietMs`.
void PumpUntilIdle(int quietMs = 50);

// Window messages as Windows sends them for a key, a character and mouse buttons.
void SendKeyDown(HWND window, UINT virtualKey, bool extended = false);
void SendKeyUp(HWND window, UINT virtualKey, bool extended = false);
void SendChar(HWND window, char ch);
void SendMouseDown(HWND window, int x, int y, int button = 1); // 1 left, 2 middle, 3 right
void SendMouseUp(HWND window, int x, int y, int button = 1);
// Key state through SendInput, where the program reads GetKeyState.
void PressKeyWithSendInput(WORD virtualKey, bool down);

// Pixels of a window's client area, copied into a 32-bit DIB (0x00RRGGBB per pixel).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
Image CaptureClient(HWND window);
std::uint32_t ReadPixel(HWND window, int x, int y);

// Answers the next modal message box or dialog of this thread by pressing the button with
// that text (ampersands ignored) as soon as it shows. Text() is the box's static text.
class ModalAnswerer {
public:
    explicit ModalAnswerer(const char* buttonText);
    ~ModalAnswerer();
    bool Answered() const;
    const std::string& Text() const;
    const std::string& Caption() const;
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;
};

// Child-process probes: the test executable started again with "--probe=<name>" runs the
// probe registered under that name (with TALQUIN_PROBE) instead of the tests, and ends with
// its result as the exit code. `output` receives what the probe wrote with ProbeOutput.
struct ProbeResult {
    DWORD exitCode = 0;
    std::string output;
};
ProbeResult RunProbe(const char* name, const char* extraCommandLine = "");
void ProbeOutput(const std::string& line);

using ProbeFunction = int (*)();
bool RegisterProbe(const char* name, ProbeFunction probe);

} // namespace TestSupport

#define TALQUIN_PROBE(name)                                                                    \
    static int name##Probe();                                                                  \
    static const bool name##ProbeRegistered = TestSupport::RegisterProbe(#name, name##Probe);  \
    static int name##Probe()
