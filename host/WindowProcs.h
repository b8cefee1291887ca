// Inside the host layer only: the window procedures of the two window classes.
#pragma once

#include "host/Win32.h"

namespace Host {

LRESULT CALLBACK FrameWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ChildWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace Host
