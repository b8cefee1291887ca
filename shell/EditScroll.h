// The editor's scroll bars: a vertical bar along the right edge of every editor window showing
// and setting the top line, a horizontal bar in the right part of its bottom edge showing and
// setting the left column.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"
#include "toolkit/ANSITerm.h"

namespace EditScroll {

// Reads the bar width, clears the tracking flag and the hooks' cache.
void Init();

// The host's scroll bar width in pixels, read by Init.
extern std::int32_t BarWidth;
// TRUE while a scroll event or a dragged thumb is handled: the bars' ranges stay then.
extern bool Tracking;
// The terminal whose bar the hooks handled last; NIL once a bar of another terminal came.
extern ANSITerm::TermRec* ScrollTerminal;
// TRUE (the default): the bars' controls are set only when they can be seen (Host::HoldControls:
// the event loop, pixel reads, dialogs, any operation on a control), with the settings the last
// update before wanted; FALSE: at every update.
extern bool HoldBars;

// The left edge of the horizontal bar in a window of that client rectangle: a quarter of the
// width left of the vertical bar's column, at least 4 bar widths less 4, at most all of it.
std::int32_t HScrollBarLeft(const Host::Rect& rect);

// Both bars of the terminal's window, shown, value, minimum and maximum 0; the handles go into
// the terminal. Nothing for NIL or a terminal without a window.
void CreateScrollBars(ANSITerm::TermRec* term);
// The bars placed again along the window's right and bottom edges after a resize.
void PlaceScrollBars(ANSITerm::TermRec* term);
// Shown when `show` and the program is in the foreground, else hidden; nothing for a terminal
// without a vertical bar.
void ShowScrollBars(ANSITerm::TermRec* term, bool show);
// The bars in step with the view the terminal shows (the editor's for the editor terminal,
// else its buffer's stored one): the vertical one disabled while every line fits, else its
// range at most 255 (the terminal's scroll scale maps lines to steps, at once); the horizontal
// one disabled for 254 columns or more. While tracking only the values change. The controls
// take it when they can be seen (HoldBars); `front` is not needed then.
void UpdateScrollBars(ANSITerm::TermRec* term, bool front);
// UpdateScrollBars for a terminal with bars while the program is in the foreground.
void UpdateIfShown(ANSITerm::TermRec* term);
// The scroll event in TerminalInput::HostEvent: a released thumb scrolls the view there, the
// end of scrolling brings the bars up to date. FALSE when the event's control is not the
// terminal's bar of that direction.
bool ScrollEvent(ANSITerm::TermRec* term);

// Lines the view moves per notch of the mouse wheel.
constexpr std::int32_t WheelLines = 3;

// The wheel event in TerminalInput::HostEvent: the editor window it was turned over (the Shell
// window or a buffer window with bars, edited or not) scrolls by WheelLines a notch, up for
// notches away from the user, bounded as the arrows are; the cursor stays where it is. FALSE
// when the event's window is no editor window.
bool WheelEvent();

// Line and page clicks (parts 20 to 23) on a bar of the editor terminal scroll its view, and
// so does every move of its dragged thumb (Host::ScrollPartThumbTracked); bars of other
// terminals are left alone.
void VScrollHook(Host::WindowHandle control, std::int32_t part);
void HScrollHook(Host::WindowHandle control, std::int32_t part);
// Both hooks become the host's scroll hooks.
void InstallScrollHooks();

} // namespace EditScroll
