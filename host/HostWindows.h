// Document windows inside the frame, the front window, and placing the frame itself.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// TRUE while the host itself moves, sizes, creates or selects a window: no move or resize
// events are posted then.
extern bool HostMoveFlag;

// Behind value that puts a new window in front and selects it.
inline WindowRecord* const InFront =
    reinterpret_cast<WindowRecord*>(static_cast<std::intptr_t>(-1));

// `rect` is the client area in frame-client coordinates. Behind: nil bottom, `InFront` in
// front and selected (shown even when not visible), else directly behind that window.
// Window kinds 8, 4 and 16 choose captioned styles; any other kind a dialog frame.
WindowRecord* NewDocWindow(void* storage, const Rect& rect, LengthPrefixedString title,
                           bool visible, std::int32_t windowKind, WindowRecord* behind,
                           bool closeBox, std::uintptr_t ownerValue);
// Leaves the port, selects the next visible window if it was in front, destroys and frees it.
void DisposeWindow(WindowRecord* window);
// Nil or the front window itself: nothing.
void SelectWindow(WindowRecord* window);
void SelectNextVisibleWindow();
WindowRecord* GetFrontWindow();
// TRUE while SelectWindow runs: z-order changes are let through then.
bool SelectionInProgress();
// Adds the rectangle to the update region of the current window port (no erasing); nothing
// when the current port is not a window.
void InvalidatePortRect(const Rect& rect);
WindowHandle WindowHandleOf(const WindowRecord* window);
void SetWindowOwnerValue(WindowRecord* window, std::uintptr_t value);
std::uintptr_t GetWindowOwnerValue(const WindowRecord* window);

// Host-made geometry changes (no events): client area at (x, y), client size width x height.
void MoveWindowTo(WindowRecord* window, std::int32_t x, std::int32_t y, bool flag);
void SizeWindowClient(WindowRecord* window, std::int32_t width, std::int32_t height, bool repaint);

// The frame at that size, centred, when it fits the screen less a twentieth; else maximised.
void CenterFrameWindow(std::int32_t width, std::int32_t height);
// The frame's outer rectangle in screen coordinates.
void GetFrameRect(Rect& rect);
// Stores the frame's outer width and height in the right and bottom of `ScreenRect`.
void RecordFrameSize();

// The bracket around a redraw; both do nothing on this host.
void BeginWindowUpdate(WindowRecord* window);
void EndWindowUpdate(WindowRecord* window);

// Start-up: no front window, not selecting.
void InitWindowState();

// Called for line and page clicks of scroll bars (part 20 to 23) instead of posting events;
// may be empty.
using ScrollHook = void (*)(WindowHandle control, std::int32_t part);
extern ScrollHook HScrollHook;
extern ScrollHook VScrollHook;
// Start-up: both hooks empty.
void InitScrollHooks();
void SetScrollHooks(ScrollHook horizontal, ScrollHook vertical);

} // namespace Host
