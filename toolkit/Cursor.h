// The mouse cursor: arrow (help arrow in help mode), I-beam, two animated busy cursors and the
// cursor animated while Control is held; the kind showing, kept for save and restore; the
// button state and the mouse in a port's world coordinates.
#pragma once

#include <cstdint>

namespace Graf {
struct GrafPort;
}

namespace Cursor {

void Init();

// Kinds.
enum : std::int32_t { ArrowKind = 0, BusyAKind = 1, BusyBKind = 2, IBeamKind = 3, CtrlKind = 4 };

// The arrow kind shows the help shape.
extern bool HelpMode;

// The kind showing.
std::int32_t CursorKind();
// 1 busy A, 2 busy B, 3 I-beam, 4 control-animated, any other value the arrow.
void SetCursorKind(std::int32_t kind);

// Kind 0: host shape 6 in help mode, else 0.
void Arrow();
// Kind 3, host shape 2.
void IBeam();
// Busy A (shapes 19 to 25): the next frame once its time has come, one second a frame and a
// tenth of a second for the last; from another kind it starts again at the first frame.
void BusyA();
// Busy B (shapes 11 to 18): the next frame once its second is up; from another kind it shows
// its current frame until then.
void BusyB();
// BusyB while busy B shows, else BusyA.
void AnimateBusy();
// Kind 4, shapes 7 to 10: one frame on every half second while Control is held.
void CtrlAnimated();
// When the mode changes, keeps it and shows the arrow again if the arrow kind shows.
void SetHelpMode(bool on);
// Frames and times to their start, the arrow shown.
void ResetCursors();

// The host's show and hide of the pointer (counted).
void ShowCursor();
void HideCursor();

// Takes at most one pending host message; whether a mouse button was down.
bool Button();
// Calls Button until it reports the button up.
void WaitMouseUp();

// The mouse now in the port's world (an offscreen port: its parent's); TRUE strictly inside
// the pixel rectangle. modifiers: 0 with the button up; else 2 shift, 4 caps lock, 16 control,
// 8 right button, 1 for none of these.
bool GetMouseWorld(Graf::GrafPort* port, double& x, double& y, std::int32_t& modifiers);
// The point of the last host event when it is a mouse-down, else FALSE with modifiers 0.
// modifiers from the event: 32 Alt, 2 shift, 4 caps lock, 8 option, 16 control, 1 for none.
bool GetEventMouseWorld(Graf::GrafPort* port, double& x, double& y, std::int32_t& modifiers);

} // namespace Cursor
