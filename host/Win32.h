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

// A Windows error as a host result code: minus its number.
inline std::int32_t NegatedError(DWORD error) {
    return -static_cast<std::int32_t>(error);
}
// The calling thread's last Windows error as a host result code.
inline std::int32_t LastError() {
    return NegatedError(GetLastError());
}
// 0 when a Windows call succeeded, else its last error as a host result code.
inline std::int32_t ResultOf(BOOL ok) {
    return ok ? 0 : LastError();
}

// Copies a NUL-terminated text (nil as "") into a buffer of `size` characters, cut to leave
// room for its NUL; nothing for size < 1.
inline void CopyCut(const char* text, char* buffer, std::int32_t size) {
    if (size < 1) {
        return;
    }
    std::int32_t i = 0;
    for (; text != nullptr && i < size - 1 && text[i] != '\0'; ++i) {
        buffer[i] = text[i];
    }
    buffer[i] = '\0';
}

// A message box with no caption text, as the host's fatal failures and traps show it.
int HostMessageBox(HWND owner, const char* text, UINT style);

// One pending message through the frame's accelerators, else translated and dispatched.
void DispatchWithAccelerators(MSG& msg);

} // namespace Host
