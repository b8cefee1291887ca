// The process entry: host start-up, the HALT return point and shut-down.
#include "host/HostEntry.h"

#include <csetjmp>
#include <cstring>

#include "host/HostCode.h"
#include "host/HostEvents.h"
#include "host/HostFiles.h"
#include "host/HostMenus.h"
#include "host/HostPorts.h"
#include "host/HostPrinting.h"
#include "host/HostSound.h"
#include "host/HostText.h"
#include "host/HostWindows.h"
#include "host/MenuState.h"
#include "host/WindowProcs.h"
#include "runtime/Strings.h"
#include "toolkit/MainModule.h"

namespace Host {

// Starts the host, runs the main module and takes everything down again. RunWinMain fixes the
// order: instance and show mode are kept, the command line copied, the host set up, waiting
// messages drained, then MainModule::Init runs inside CallWithHaltReturn. Halt jumps back to the
// innermost such return point, so a halted program still reaches ShutDownHost. The message pumps
// pass what they fetch through DispatchWithAccelerators.
char CommandLineBuffer[1024] = "";
// Keeps this value when ReadPlatformId cannot get the version.
std::int32_t PlatformId = 2;
WindowHandle FrameWindowHandle = nullptr;

namespace {

HINSTANCE instance = nullptr;
int showMode = SW_SHOWNORMAL;
// Innermost active return point for Halt; null outside CallWithHaltReturn.
std::jmp_buf* haltJumpBuffer = nullptr;

void RegisterWindowClasses() {
    WNDCLASSA frame = {};
    frame.style = CS_HREDRAW | CS_VREDRAW;
    frame.lpfnWndProc = FrameWindowProc;
    frame.hInstance = instance;
    frame.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(113));
    frame.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    // Windows takes a system colour as a class brush only as its index plus one.
    frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    frame.lpszClassName = "Frame Window";
    RegisterClassA(&frame);

    // With no cursor or background brush in the class, Windows neither sets a pointer nor erases
    // the background for these windows.
    WNDCLASSA child = {};
    child.style = CS_HREDRAW | CS_VREDRAW;
    child.lpfnWndProc = ChildWindowProc;
    child.hInstance = instance;
    child.hIcon = frame.hIcon;
    child.lpszClassName = "Child Window";
    RegisterClassA(&child);
}

} // namespace

// Scales a 680 by 520 frame from 80 pixels per inch, limits each side to the screen less a
// twentieth, and centres it. At 96 on 1920 by 1080 the factor is 1.2, giving 816 by 624 at (552,
// 228). On 800 by 600 the limits 760 and 570 apply, giving (20, 15, 780, 585).
Rect FrameRectFor(std::int32_t pixelsPerInch, std::int32_t screenWidth, std::int32_t screenHeight) {
    double f = pixelsPerInch * 0.0125;
    auto w = static_cast<std::int32_t>(680 * f);
    auto h = static_cast<std::int32_t>(520 * f);
    if (w > screenWidth - screenWidth / 20) {
        w = screenWidth - screenWidth / 20;
    }
    if (h > screenHeight - screenHeight / 20) {
        h = screenHeight - screenHeight / 20;
    }
    std::int32_t x = (screenWidth - w) / 2;
    std::int32_t y = (screenHeight - h) / 2;
    return {x, y, x + w, y + h};
}

HINSTANCE Instance() {
    return instance;
}

HWND FrameHwnd() {
    return ToHwnd(FrameWindowHandle);
}

int HostMessageBox(HWND owner, const char* text, UINT style) {
    DrawPending();
    return MessageBoxA(owner, text, "", style);
}

namespace {

// A raw key of a document window is reported as itself, so the character Windows would derive
// from it (the keypad's digits and signs) is never made.
bool IsRawKeyOfChildWindow(const MSG& msg) {
    return msg.message == WM_KEYDOWN &&
           GetWindowLongPtrA(msg.hwnd, GWLP_WNDPROC) ==
               reinterpret_cast<LONG_PTR>(ChildWindowProc) &&
           IsRawKey(static_cast<std::int32_t>(msg.wParam), msg.lParam);
}

} // namespace

// A message taken as a menu shortcut goes no further. Skipping TranslateMessage is what keeps a
// raw key from also producing a WM_CHAR.
void DispatchWithAccelerators(MSG& msg) {
    if (AccelTable != nullptr && TranslateAcceleratorA(FrameHwnd(), AccelTable, &msg)) {
        return;
    }
    if (!IsRawKeyOfChildWindow(msg)) {
        TranslateMessage(&msg);
    }
    DispatchMessageA(&msg);
}

// Must run before HostInit, which registers the classes and creates the frame with these values.
void KeepInstance(void* programInstance, int show) {
    instance = static_cast<HINSTANCE>(programInstance);
    showMode = show;
}

void CopyCommandLine() {
    const char* line = GetCommandLineA();
    std::int32_t i = 0;
    // Stops at 1023 characters so that the NUL always fits; a longer line is cut.
    for (; i < 1023 && line[i] != '\0'; ++i) {
        CommandLineBuffer[i] = line[i];
    }
    CommandLineBuffer[i] = '\0';
}

void ReadPlatformId() {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (GetVersionExA(&version)) {
        PlatformId = static_cast<std::int32_t>(version.dwPlatformId);
    }
#pragma GCC diagnostic pop
}

void CreateFrameWindow(ConstCharArray title, int show) {
    char text[256];
    Strings::Assign(text, title);
    RegisterWindowClasses();
    MenuBar = CreateMenu();
    HWND frame = CreateWindowExA(0, "Frame Window", text, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 nullptr, MenuBar, instance, nullptr);
    // Messages sent during CreateWindowExA arrive before this is set.
    FrameWindowHandle = FromHwnd(frame);
    Rect placed = FrameRectFor(ScreenPixelsPerInch(), GetSystemMetrics(SM_CXSCREEN),
                               GetSystemMetrics(SM_CYSCREEN));
    MoveWindow(frame, placed.left, placed.top, placed.right - placed.left,
               placed.bottom - placed.top, TRUE);
    ShowWindow(frame, show);
    UpdateWindow(frame);
    SetWindowLongPtrA(frame, GWLP_USERDATA, 0);
    // Has the title bar drawn as active.
    SendMessageA(frame, WM_NCACTIVATE, TRUE, 0);
}

void InitFrameAndDirs() {
    char directory[262];
    DWORD length = GetCurrentDirectoryA(260, directory);
    if (length == 0 || length >= 260) {
        SetDefaultDirectory("");
    } else {
        // A length of at most 259 puts the backslash and NUL at 259 and 260, inside the 262 bytes.
        directory[length] = '\\';
        directory[length + 1] = '\0';
        SetDefaultDirectory(directory);
    }
    // Comes before the frame, because PostEvent drops whatever arrives while there is no ring.
    NewEventQueue();
    CreateFrameWindow("Kestrin", showMode);
    RECT client;
    GetClientRect(FrameHwnd(), &client);
    InitDrawing({client.left, client.top, client.right, client.bottom});
}

void InitHostModules() {
    InitFontTable();
    InitPrinting();
    InitMenuHooks();
    InitScrollHooks();
    InitSound();
    InitWindowState();
}

void HostInit() {
    ReadPlatformId();
    InitFrameAndDirs();
    InitHostModules();
}

void DrainMessages() {
    DrawPending();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchWithAccelerators(msg);
    }
}

// Returns true if body ended through Halt. Calls may nest, since the outer return point is put
// back on both ways out. The jump runs no destructors, so body must not rely on them when it
// halts.
bool CallWithHaltReturn(Procedure body) {
    std::jmp_buf here;
    std::jmp_buf* outer = haltJumpBuffer;
    haltJumpBuffer = &here;
    bool halted = setjmp(here) != 0;
    if (!halted) {
        body();
    }
    haltJumpBuffer = outer;
    return halted;
}

bool HaltReturnPointSet() {
    return haltJumpBuffer != nullptr;
}

void Halt() {
    // HALT inside a loaded module's body ends that body only.
    if (LoadedCodeRunning()) {
        HaltLoadedCode();
    }
    // Reached when start-up fails before RunWinMain sets a return point, as when NewEventQueue
    // gets no memory.
    if (haltJumpBuffer == nullptr) {
        ExitProcess(1);
    }
    std::longjmp(*haltJumpBuffer, 1);
}

void EndProgram() {
    // Halt would end only the loaded body here, so the host is shut down and the process ended
    // directly.
    if (LoadedCodeRunning()) {
        ShutDownHost();
        ExitProcess(0);
    }
    Halt();
}

void EmptyProcedure() {}

void ShutDownHost() {
    DropPending(nullptr);
    DisposeFontTable();
    ReleasePrinting();
    ReleaseDrawing();
    if (FrameHwnd() != nullptr) {
        DestroyWindow(FrameHwnd());
        FrameWindowHandle = nullptr;
    }
    // Goes last, so the ring still exists while DestroyWindow sends its messages.
    DisposeEventQueue();
}

int RunWinMain(void* programInstance, int show) {
    KeepInstance(programInstance, show);
    CopyCommandLine();
    HostInit();
    DrainMessages();
    // The result is ignored: a halt and a normal return both shut down and give exit code 0.
    CallWithHaltReturn(MainModule::Init);
    ShutDownHost();
    return 0;
}

} // namespace Host

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showMode) {
    return Host::RunWinMain(instance, showMode);
}
