// Program entry: start-up of the host services, the HALT return point and shut-down.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// The whole command line (program path included): at most 1023 characters, NUL-terminated.
// Files dropped on the frame window are appended to it.
extern char CommandLineBuffer[1024];

// 0 Win32s, 1 Windows 9x, 2 Windows NT.
extern std::int32_t PlatformId;

// The frame window: parent of every document window, owner of message boxes and dialogs.
extern WindowHandle FrameWindowHandle;

// The process entry's steps in order; returns the process exit code (0). `instance` is the
// program's module instance as Windows passes it to WinMain.
int RunWinMain(void* instance, int showMode);

// Entry step 1 and 2: keeps the instance and show mode, copies the process command line.
void KeepInstance(void* instance, int showMode);
void CopyCommandLine();

// Entry step 3 and its sub-steps.
void HostInit();
void ReadPlatformId();
void InitFrameAndDirs();
void InitHostModules();

// Registers the window classes, creates the menu bar and the frame, sizes, centres and shows it.
void CreateFrameWindow(ConstCharArray title, int showMode);
// The frame's outer rectangle on a screen: 680 x 520 times ppi / 80, each capped at the screen
// size less a twentieth, centred.
Rect FrameRectFor(std::int32_t pixelsPerInch, std::int32_t screenWidth, std::int32_t screenHeight);

// Entry step 4: takes every pending message (accelerators first) until none is left.
void DrainMessages();

// Runs `body` behind a HALT return point. Returns TRUE when `body` left through `Halt`, FALSE
// when it returned. Nests: the previous return point is restored afterwards.
bool CallWithHaltReturn(Procedure body);

// TRUE while a HALT return point is set.
bool HaltReturnPointSet();

// Font table, drawing objects, frame window, event ring, in that order.
void ShutDownHost();

// Never returns: long-jumps to the HALT return point. Before one exists it ends the process
// (exit code 1: a fatal failure during start-up).
[[noreturn]] void Halt();

// Never returns: the program's own end after its termination. `Halt`, except while loaded code
// runs: that HALT is not the body's, and the body's frames cannot be unwound, so the host is
// shut down and the process ends at once.
[[noreturn]] void EndProgram();

// Does nothing; the host run procedure of the alternative entry.
void EmptyProcedure();

} // namespace Host
