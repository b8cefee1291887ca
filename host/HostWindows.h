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
// Leaves the port, selects the next visible window if it was in front, destroys the window,
// cancels its queued events and frees the record. CloseDocWindow does the same.
void DisposeWindow(WindowRecord* window);
void CloseDocWindow(WindowRecord* window);
// Makes it the front window, restoring a maximised front window first. Nil or the front
// window itself: nothing.
void SelectWindow(WindowRecord* window);
// Selects the first visible window below the topmost one; none: no front window.
void SelectNextVisibleWindow();
// Each selects the next visible window first when `window` is in front.
void HideWindow(WindowRecord* window);
void MinimizeWindow(WindowRecord* window);
// Directly behind `behind`; at the bottom when it is nil.
void SendWindowBehind(WindowRecord* window, WindowRecord* behind);
// Shown without being activated or moved in the z-order.
void ShowWindowBehind(WindowRecord* window);
// Shown on top of the other windows without being activated (a modal window in front stays).
void RaiseWindow(WindowRecord* window);
// A minimised front window is restored; the restore is reported as a resize event.
void RestoreFrontIfIconic();
// Selects it, then maximises it for part 1 and shows it normally for any other part (host-made).
void ZoomWindow(WindowRecord* window, std::int32_t part);
WindowRecord* GetFrontWindow();
// TRUE while SelectWindow runs: z-order changes are let through then.
bool SelectionInProgress();
// Add the rectangle to, or remove it from, the update region of the current window port (no
// erasing); nothing when the current port is not a window.
void InvalidatePortRect(const Rect& rect);
void ValidatePortRect(const Rect& rect);
void SetWindowTitle(WindowRecord* window, LengthPrefixedString title);
// The text of any window or control, at most 255 characters.
void GetWindowTitle(WindowHandle window, LengthPrefixedString& title);
void SetControlTitle(WindowHandle window, LengthPrefixedString title);
WindowHandle WindowHandleOf(const WindowRecord* window);
// TRUE while the record's window still exists: FALSE for nil and for a window destroyed behind
// the record's back (its handle gone, or given to another window).
bool WindowExists(const WindowRecord* window);
void SetWindowOwnerValue(WindowRecord* window, std::uintptr_t value);
std::uintptr_t GetWindowOwnerValue(const WindowRecord* window);

// Host-made geometry changes (no events): client area at (x, y), client size width x height.
void MoveWindowTo(WindowRecord* window, std::int32_t x, std::int32_t y, bool flag);
void SizeWindowClient(WindowRecord* window, std::int32_t width, std::int32_t height, bool repaint);

// The frame at that size, centred, when it fits the screen less a twentieth; else maximised.
void CenterFrameWindow(std::int32_t width, std::int32_t height);
// Maximised, or shown normally; then RecordFrameSize.
void SetFrameMaximized(bool maximized);
// A rectangle in screen coordinates with right > left and bottom > top becomes the frame's;
// otherwise the screen inset by a fortieth left, right and top and two fortieths at the
// bottom. A rectangle that lies on no monitor is moved onto the nearest. Then RecordFrameSize.
void SetFrameRect(const Rect& rect);
// The frame's outer rectangle in screen coordinates.
void GetFrameRect(Rect& rect);
// The frame's normal (restored) rectangle in screen coordinates, whether it is maximised or not,
// and whether it is maximised now.
void GetFramePlacement(Rect& normal, bool& maximized);
// Stores the frame's outer width and height in the right and bottom of `ScreenRect`.
void RecordFrameSize();

// Kept for the framework's calls; they do nothing on this host.
void BeginWindowUpdate(WindowRecord* window);
void EndWindowUpdate(WindowRecord* window);
void SetWindowHilite(WindowRecord* window, bool on);
void NoOpWindowCall(WindowRecord* window);
void HideScrollControl(WindowHandle control);
void ShowScrollControl(WindowHandle control);

// Start-up: no front window, not selecting.
void InitWindowState();

// Called for line and page clicks of scroll bars (part 20 to 23) and for every move of a
// dragged thumb (`ScrollPartThumbTracked` in the low 12 bits, the thumb's position in the high
// 16) instead of posting events; may be empty.
constexpr std::int32_t ScrollPartThumbTracked = 128;
using ScrollHook = void (*)(WindowHandle control, std::int32_t part);
extern ScrollHook HScrollHook;
extern ScrollHook VScrollHook;
// Start-up: both hooks empty.
void InitScrollHooks();
void SetScrollHooks(ScrollHook horizontal, ScrollHook vertical);

// A shown scroll-bar control in the window's client coordinates, vertical when the rectangle
// is taller than wide; range min..max, position value. Title, visible, kind and reference are
// not used. Nil when the window is nil or the control cannot be made.
WindowHandle NewScrollBar(WindowRecord* window, const Rect& rect, LengthPrefixedString title,
                          bool visible, std::int32_t value, std::int32_t min, std::int32_t max,
                          std::int32_t kind, std::intptr_t reference);
// Keeping its size, or its position; repainted.
void MoveControl(WindowHandle control, std::int32_t x, std::int32_t y);
void SizeControl(WindowHandle control, std::int32_t width, std::int32_t height);
void SetScrollValue(WindowHandle control, std::int32_t value);
// Keeps the minimum.
void SetScrollMax(WindowHandle control, std::int32_t max);
// 0 enables, 255 disables, other values do nothing.
void EnableControl(WindowHandle control, std::int32_t hilite);
// The height of a horizontal scroll bar, in pixels.
std::int32_t ScrollBarWidth();
// The record of the control's parent window; nil when it has none.
WindowRecord* ControlOwnerWindow(WindowHandle control);
// Repaints every child control; a horizontal scroll bar gets a line in the current port's pen
// from the window's left edge to its own, on its top row.
void RedrawControls(WindowRecord* window);

} // namespace Host
