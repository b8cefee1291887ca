// Inside the host layer only: the window procedures of the two window classes.
#pragma once

#include <cstdint>

#include "host/Win32.h"

namespace Host {

LRESULT CALLBACK FrameWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ChildWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The item number (low byte of the command id) of the last menu command a document window saw.
extern std::int32_t LastPopUpChoice;

// The record a document window keeps in its window data.
WindowRecord* RecordOf(HWND hwnd);

} // namespace Host
