// The test harness: the host started once per test executable, input sent the way a user's
// input arrives, pixels read back, modal boxes answered, child-process probes of the entry.
#pragma once

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// The frame window of the host that the test executable started.
HWND Frame();

// Runs `body` behind a HALT return point; TRUE when it left through Host::Halt. Nothing
// created inside `body` is cleaned up when it halts.
bool RunUntilHalt(void (*body)());

// Dispatches pending messages (accelerators first) until none but timer messages arrive for
// `quietMs`, or at most two seconds. A quit message is put back and ends the pump.
void PumpUntilIdle(int quietMs = 50);

// Window messages as Windows delivers a user's input: posted to the window, dispatched by the
// next message loop or PumpUntilIdle (accelerators first; TranslateMessage then makes WM_CHAR
// from a key-down). lParam carries the key's scan code and extended bit; mouse messages carry
// the button's MK_ flag and MK_SHIFT / MK_CONTROL as GetKeyState reports them.
void SendKeyDown(HWND window, UINT virtualKey, bool extended = false);
void SendKeyUp(HWND window, UINT virtualKey, bool extended = false);
void SendChar(HWND window, char ch);
void SendMouseDown(HWND window, int x, int y, int button = 1); // 1 left, 2 middle, 3 right
void SendMouseUp(HWND window, int x, int y, int button = 1);
// Key state through SendInput, where the program reads GetKeyState: dispatches pending
// messages (the key's own included) until this thread's key state shows the change.
void PressKeyWithSendInput(WORD virtualKey, bool down);

// Pixels of a window's client area, copied into a 32-bit DIB (0x00RRGGBB per pixel).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
Image CaptureClient(HWND window);
// Where two captures of one width differ, as the box around the differing pixels
// ("pixels left,top to right,bottom"), for a failing check's message.
std::string DifferingPixels(const std::vector<std::uint32_t>& a,
                            const std::vector<std::uint32_t>& b, int width);
// 0xFFFFFFFF outside the client area.
std::uint32_t ReadPixel(HWND window, int x, int y);

// One answer to a modal box: the edit fields given their texts (by control id, as if typed),
// the combo boxes' items picked (by control id and item index, as the user picks one), the
// controls clicked in order (check boxes), the characters `typed` to the control with the
// focus, then the ending: the button with that text pressed (ampersands ignored), Escape,
// Return or the close box. With `again` the answer acts on the box the previous answer left
// open (a dialog that refused its input and stays).
struct BoxAnswer {
    enum Ending { Button, Escape, Return, CloseBox };
    std::vector<std::pair<int, std::string>> fields;
    std::vector<std::pair<int, int>> picks = {};
    std::vector<int> clicks;
    Ending ending = Button;
    std::string button;
    bool again = false;
    std::string typed = {};
};
// Presses the button of that text, after typing the fields' texts and clicking the controls.
BoxAnswer PressButton(const char* text, std::vector<std::pair<int, std::string>> fields = {},
                      std::vector<int> clicks = {}, bool again = false);

// What a box showed when an answer reached it, read before the answer acted.
struct BoxSnapshot {
    std::string caption;
    std::string text; // the static texts of the box, joined by line feeds
    std::vector<std::pair<int, std::string>> statics; // visible static controls: id, text
    std::vector<std::pair<int, std::string>> fields;  // edit fields: id, text
    std::vector<std::string> buttons;                 // visible push buttons' texts, in order
    std::string defaultButton;                        // the default push button's text; "" none
    int focus = 0;                                    // the id of the control with the focus
    std::string selected;                             // the focused field's selected text
    std::vector<int> checked;                         // ids of the check boxes checked
    std::vector<int> multiLineFields;                 // ids of the multi-line edit fields
    struct ComboBox {
        int id = 0;
        std::vector<std::string> items;
        int selected = -1; // -1: none
    };
    std::vector<ComboBox> comboBoxes; // the visible combo boxes, in z-order
    std::string Field(int id) const;  // "" when there is no such field
    std::string Static(int id) const;
    const ComboBox* Combo(int id) const; // null when there is no such combo box
};

// While it lives, answers every modal message box or dialog of this thread as soon as it
// shows, inside the box's own modal loop. Text() is the first box's static text, Caption() its
// title. A box without the button to press is a test failure; its first button is pressed so
// that the test still ends. A box still up once its answer was handled gets the answer's ending
// again (a key it was not ready for), until it goes; one that is still up after 50 acts is a
// test failure naming it, and is ended (IDCANCEL) so that the test ends. One answerer at a time:
// create it outside the code that may reach Host::Halt.
class ModalAnswerer {
  public:
    // Presses the button with that text.
    explicit ModalAnswerer(const char* buttonText);
    // The first box gets the first button, the next box the next one; the last one repeats.
    explicit ModalAnswerer(std::initializer_list<const char*> buttonTexts);
    // The answers in turn; the last one repeats.
    explicit ModalAnswerer(std::vector<BoxAnswer> answers);
    ~ModalAnswerer();
    bool Answered() const;
    int Count() const;
    const std::string& Text() const;
    const std::string& Caption() const;
    // The static text of every box answered, in order.
    const std::vector<std::string>& Texts() const;
    // Every box as each answer found it, in order (one per answer).
    const std::vector<BoxSnapshot>& Snapshots() const;
    ModalAnswerer(const ModalAnswerer&) = delete;
    ModalAnswerer& operator=(const ModalAnswerer&) = delete;
};

// Child-process probes: the test executable started again with "--probe=<name>" runs the
// probe registered under that name (with TALQUIN_PROBE) instead of the tests, and ends with
// its result as the exit code. `output` receives what the probe wrote with ProbeOutput, one
// line each. A probe that has not ended after a minute is terminated and fails the test.
struct ProbeResult {
    DWORD exitCode = 0;
    std::string output;
};
ProbeResult RunProbe(const char* name, const char* extraCommandLine = "");
void ProbeOutput(const std::string& line);
// In a probe: the value of a "--key=value" argument of its command line; "" when absent.
std::string ProbeArgument(const char* key);

// The entries of the host's accelerator table; none while it has no table.
std::vector<ACCEL> Accelerators();

using ProbeFunction = int (*)();
bool RegisterProbe(const char* name, ProbeFunction probe);

} // namespace TestSupport

#define TALQUIN_PROBE(name)                                                                        \
    static int name##Probe();                                                                      \
    static const bool name##ProbeRegistered = TestSupport::RegisterProbe(#name, name##Probe);      \
    static int name##Probe()
