// The harness: halting, pumping, input messages, pixel capture and the modal answerer.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/HostEntry.h"
#include "host/HostPorts.h"
#include "host/MenuState.h"
#include "host/Win32.h"

namespace TestSupport {

HWND Frame() {
    return Host::ToHwnd(Host::FrameWindowHandle);
}

bool RunUntilHalt(void (*body)()) {
    return Host::CallWithHaltReturn(body);
}

void PumpUntilIdle(int quietMs) {
    Host::DrawPending();
    const ULONGLONG start = GetTickCount64();
    ULONGLONG lastActivity = start;
    for (;;) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            if (msg.message != WM_TIMER) {
                lastActivity = GetTickCount64();
            }
            Host::DispatchWithAccelerators(msg);
        }
        ULONGLONG now = GetTickCount64();
        if (now - lastActivity >= static_cast<ULONGLONG>(quietMs) || now - start >= 2000) {
            return;
        }
        auto wait = static_cast<DWORD>(lastActivity + quietMs - now);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
    }
}

namespace {

LPARAM KeyLParam(UINT virtualKey, bool extended, bool up) {
    UINT scan = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC) & 0xFF;
    auto bits = static_cast<std::uint32_t>(1 | (scan << 16) | (extended ? 1u << 24 : 0));
    if (up) {
        bits |= 1u << 30 | 1u << 31;
    }
    return static_cast<LPARAM>(bits);
}

struct MouseButton {
    UINT down;
    UINT up;
    WPARAM flag;
};

MouseButton ButtonOf(int button) {
    switch (button) {
    case 2:
        return {WM_MBUTTONDOWN, WM_MBUTTONUP, MK_MBUTTON};
    case 3:
        return {WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON};
    default:
        return {WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON};
    }
}

WPARAM ModifierFlags() {
    WPARAM flags = 0;
    if (GetKeyState(VK_SHIFT) < 0) {
        flags |= MK_SHIFT;
    }
    if (GetKeyState(VK_CONTROL) < 0) {
        flags |= MK_CONTROL;
    }
    return flags;
}

} // namespace

void SendKeyDown(HWND window, UINT virtualKey, bool extended) {
    PostMessageA(window, WM_KEYDOWN, virtualKey, KeyLParam(virtualKey, extended, false));
}

void SendKeyUp(HWND window, UINT virtualKey, bool extended) {
    PostMessageA(window, WM_KEYUP, virtualKey, KeyLParam(virtualKey, extended, true));
}

void SendChar(HWND window, char ch) {
    UINT virtualKey = static_cast<UINT>(VkKeyScanA(ch) & 0xFF);
    PostMessageA(window, WM_CHAR, static_cast<unsigned char>(ch),
                 KeyLParam(virtualKey, false, false));
}

void SendMouseDown(HWND window, int x, int y, int button) {
    MouseButton b = ButtonOf(button);
    PostMessageA(window, b.down, b.flag | ModifierFlags(), MAKELPARAM(x, y));
}

void SendMouseUp(HWND window, int x, int y, int button) {
    MouseButton b = ButtonOf(button);
    PostMessageA(window, b.up, ModifierFlags(), MAKELPARAM(x, y));
}

void PressKeyWithSendInput(WORD virtualKey, bool down) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
    // The thread's key state follows when the key's message is taken from the queue.
    const ULONGLONG start = GetTickCount64();
    while ((GetKeyState(virtualKey) < 0) != down && GetTickCount64() - start < 2000) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            Host::DispatchWithAccelerators(msg);
        }
        if ((GetKeyState(virtualKey) < 0) != down) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
}

Image CaptureClient(HWND window) {
    Host::DrawPending();
    Image image;
    RECT client;
    if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) {
        return image;
    }
    image.width = client.right;
    image.height = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC windowDc = GetDC(window);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memoryDc, dib);
    BitBlt(memoryDc, 0, 0, image.width, image.height, windowDc, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* source = static_cast<const std::uint32_t*>(bits);
    image.pixels.assign(source, source + static_cast<size_t>(image.width) * image.height);
    for (std::uint32_t& pixel : image.pixels) {
        pixel &= 0x00FFFFFF;
    }
    SelectObject(memoryDc, old);
    DeleteObject(dib);
    DeleteDC(memoryDc);
    ReleaseDC(window, windowDc);
    return image;
}

std::uint32_t ReadPixel(HWND window, int x, int y) {
    Image image = CaptureClient(window);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
        return 0xFFFFFFFF;
    }
    return image.At(x, y);
}

namespace {

// The one live answerer's state; static, so that a skipped destructor leaves nothing dangling.
struct AnswererState {
    bool active = false;
    UINT_PTR timer = 0;
    std::vector<std::string> buttons;
    int count = 0;
    std::vector<std::string> texts;
    std::string text;
    std::string caption;
    HWND pressed = nullptr; // the box last answered, until it has gone
};

AnswererState answerer;

std::string WindowText(HWND window) {
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

BOOL CALLBACK FindBox(HWND window, LPARAM found) {
    if (IsWindowVisible(window) && IsWindowEnabled(window) && ClassOf(window) == "#32770") {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

struct BoxContents {
    std::string text;
    std::string wanted;
    HWND button = nullptr;
    HWND firstButton = nullptr;
};

BOOL CALLBACK ReadControl(HWND control, LPARAM contents) {
    auto& box = *reinterpret_cast<BoxContents*>(contents);
    std::string cls = ClassOf(control);
    std::string text = WindowText(control);
    if (cls == "Static" && !text.empty()) {
        box.text += box.text.empty() ? text : "\n" + text;
    } else if (cls == "Button") {
        if (box.firstButton == nullptr) {
            box.firstButton = control;
        }
        std::string bare;
        for (char ch : text) {
            if (ch != '&') {
                bare += ch;
            }
        }
        if (bare == box.wanted && box.button == nullptr) {
            box.button = control;
        }
    }
    return TRUE;
}

void CALLBACK AnswerTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (!answerer.active) {
        return;
    }
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    if (box == nullptr || box == answerer.pressed) {
        return;
    }
    BoxContents contents;
    std::size_t turn = static_cast<std::size_t>(answerer.count);
    contents.wanted = answerer.buttons[std::min(turn, answerer.buttons.size() - 1)];
    EnumChildWindows(box, ReadControl, reinterpret_cast<LPARAM>(&contents));
    answerer.texts.push_back(contents.text);
    if (answerer.count++ == 0) {
        answerer.text = contents.text;
        answerer.caption = WindowText(box);
    }
    HWND button = contents.button;
    if (button == nullptr) {
        ADD_FAILURE() << "no button \"" << contents.wanted << "\" in the box \"" << contents.text
                      << "\"";
        button = contents.firstButton;
    }
    answerer.pressed = box;
    if (button != nullptr) {
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
    } else {
        PostMessageA(box, WM_CLOSE, 0, 0);
    }
}

} // namespace

ModalAnswerer::ModalAnswerer(const char* buttonText) : ModalAnswerer({buttonText}) {}

ModalAnswerer::ModalAnswerer(std::initializer_list<const char*> buttonTexts) {
    if (answerer.timer != 0) {
        KillTimer(nullptr, answerer.timer);
    }
    answerer = AnswererState();
    answerer.active = true;
    for (const char* text : buttonTexts) {
        answerer.buttons.emplace_back(text);
    }
    if (answerer.buttons.empty()) {
        answerer.buttons.emplace_back("OK");
    }
    answerer.timer = SetTimer(nullptr, 0, 20, AnswerTimer);
}

ModalAnswerer::~ModalAnswerer() {
    KillTimer(nullptr, answerer.timer);
    answerer.timer = 0;
    answerer.active = false;
}

bool ModalAnswerer::Answered() const {
    return answerer.count > 0;
}

int ModalAnswerer::Count() const {
    return answerer.count;
}

const std::string& ModalAnswerer::Text() const {
    return answerer.text;
}

const std::string& ModalAnswerer::Caption() const {
    return answerer.caption;
}

const std::vector<std::string>& ModalAnswerer::Texts() const {
    return answerer.texts;
}

std::vector<ACCEL> Accelerators() {
    std::vector<ACCEL> entries;
    if (Host::AccelTable != nullptr) {
        entries.resize(static_cast<size_t>(CopyAcceleratorTableA(Host::AccelTable, nullptr, 0)));
        CopyAcceleratorTableA(Host::AccelTable, entries.data(), static_cast<int>(entries.size()));
    }
    return entries;
}

} // namespace TestSupport
