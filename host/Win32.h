// Inside the host layer only: <windows.h> and the host's own Windows-side state.
#pragma once

#include <windows.h>

#include "host/HostTypes.h"

namespace Host {

// The program's instance handle, kept by the entry.
HINSTANCE Instance();

// The frame window as a Windows handle (null before it exists).
HWND FrameHwnd();

inline HWND ToHwnd(WindowHandle w) {
    return reinterpret_cast<HWND>(w);
}
inline WindowHandle FromHwnd(HWND w) {
    return reinterpret_cast<WindowHandle>(w);
}

// A message box with no caption text, as the host's fatal failures and traps show it.
int HostMessageBox(HWND owner, const char* text, UINT style);

// One pending message through the frame's accelerators, else translated and dispatched.
void DispatchWithAccelerators(MSG& msg);

} // namespace Host
