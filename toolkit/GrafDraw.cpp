// Drawing in world coordinates, markers, the standard colours and picture recording.
#include <cmath>

#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostText.h"
#include "runtime/Strings.h"
#include "shell/Clipboard.h"
#include "toolkit/ColorQuery.h"
#include "toolkit/Graf.h"
#include "toolkit/GrafPixels.h"
#include "toolkit/GraphicsHeap.h"

namespace Graf {

// The host's eight-colour table; InitColors reads them again from the host.
RGBColor Black = {0, 0, 0};
RGBColor White = {65535, 65535, 65535};
RGBColor Red = {65535, 0, 0};
RGBColor Green = {0, 65535, 0};
RGBColor Blue = {0, 0, 65535};
RGBColor Cyan = {0, 65535, 65535};
RGBColor Magenta = {65535, 0, 65535};
RGBColor Yellow = {65535, 65535, 0};
// Grey is about half of full scale in each channel. It is not among the colours read from the
// host, so InitColors sets it to this constant again.
RGBColor Grey = {32768, 32768, 32768};
RGBColor DefaultFore = {0, 0, 0};
RGBColor DefaultBack = {65535, 65535, 65535};
RGBColor HighlightColor = {0, 0, 0};
std::int32_t DarkLimit = 78000;
// One pointer serves every port. After a mode 3 recording it stays set although the picture is
// closed, and that is how SetRecording knows there is an old picture to kill before it opens the
// next one.
Host::PortRecord* CurrentPicture = nullptr;

namespace {

constexpr std::int32_t PictureNameLength = 387;

// The pixel circle of world radius r (measured in y units) round a world point.
Host::Rect CircleRect(GrafPort* port, double x, double y, double r) {
    std::int32_t px = 0, py = 0;
    WorldToPixel(port, x, y, px, py);
    // Only yscale sets the radius, so the figure stays round in pixels even where the two scales
    // differ. The absolute value allows for a negative scale: r = 5 with yscale = -2 gives 10, and
    // round pixel (100, 50) the rectangle is (90, 40, 110, 60).
    std::int32_t radius = std::abs(RoundPixel(r * port->yscale));
    return {px - radius, py - radius, px + radius, py + radius};
}

// Draws the pixel rectangle of a world rectangle with `draw` in the focused port.
void DrawRectWorld(GrafPort* port, double x0, double y0, double x1, double y1,
                   void (*draw)(const Host::Rect& rect)) {
    Host::PortRecord* saved = nullptr;
    // A failed Focus leaves nothing to undo. Once it succeeds, each path has to reach Unfocus with
    // the same saved port, or the caller's host port would not come back.
    if (!Focus(port, saved)) {
        return;
    }
    Host::Rect r;
    WorldRectToRect(port, x0, y0, x1, y1, r);
    draw(r);
    Unfocus(port, saved);
}

// A line from the pen by (dx, dy) with its end pixel, which the host's lines leave out; the
// pen stays at the end.
void DrawWholeLineBy(std::int32_t dx, std::int32_t dy) {
    Host::DrawLineBy(dx, dy);
    // One step to the right lights the end pixel, and the move back undoes that step, so callers
    // can chain relative moves from the exact end point.
    Host::DrawLineBy(1, 0);
    Host::MovePenBy(-1, 0);
}

} // namespace

// --- Lines, shapes and text -------------------------------------------------------------------

void DrawLine(GrafPort* port, double x0, double y0, double x1, double y1) {
    Host::PortRecord* saved = nullptr;
    if (!Focus(port, saved)) {
        return;
    }
    std::int32_t ax = 0, ay = 0, bx = 0, by = 0;
    WorldToPixel(port, x0, y0, ax, ay);
    WorldToPixel(port, x1, y1, bx, by);
    Host::MovePenTo(ax, ay);
    Host::DrawLineTo(bx, by);
    Unfocus(port, saved);
}

void DrawLineReal(GrafPort* port, float x0, float y0, float x1, float y1) {
    DrawLine(port, x0, y0, x1, y1);
}

void FrameRectWorld(GrafPort* port, double x0, double y0, double x1, double y1) {
    DrawRectWorld(port, x0, y0, x1, y1, Host::FrameRectangle);
}

void PaintRectWorld(GrafPort* port, double x0, double y0, double x1, double y1) {
    DrawRectWorld(port, x0, y0, x1, y1, Host::PaintRectangle);
}

void FrameCircleWorld(GrafPort* port, double x, double y, double r) {
    Host::PortRecord* saved = nullptr;
    // Written as !(r > 0) so that NaN is turned away along with zero and negative radii. The test
    // runs before Focus, so this return owes no Unfocus.
    if (!(r > 0) || !Focus(port, saved)) {
        return;
    }
    Host::FrameOval(CircleRect(port, x, y, r));
    Unfocus(port, saved);
}

void FrameArcWorld(GrafPort* port, double x, double y, double r, double a, double b) {
    Host::PortRecord* saved = nullptr;
    if (!(r > 0) || !Focus(port, saved)) {
        return;
    }
    // The host gets a start angle and an extent, not two end angles: a = 90 and b = 30 pass 90 and
    // 60. The extent is rounded from the unrounded difference.
    Host::FrameArc(CircleRect(port, x, y, r), RoundPixel(a), RoundPixel(a - b));
    Unfocus(port, saved);
}

void DrawStringWorld(GrafPort* port, double x, double y, ConstCharArray s) {
    Host::PortRecord* saved = nullptr;
    if (!Focus(port, saved)) {
        return;
    }
    std::int32_t px = 0, py = 0;
    WorldToPixel(port, x, y, px, py);
    Host::MovePenTo(px, py);
    std::int32_t length = Strings::Length(s);
    // An empty string draws nothing, but the pen has still moved and the port is still restored
    // below.
    if (length > 0) {
        Host::DrawTextAt(s.chars, 0, length);
    }
    Unfocus(port, saved);
}

double TextHeightWorld(GrafPort* port) {
    Host::PortRecord* saved = nullptr;
    if (!Focus(port, saved)) {
        return 0;
    }
    Host::FontMetrics metrics;
    // The call names no port, so it has to stand between Focus and Unfocus to measure the font of
    // this port.
    Host::GetFontMetrics(metrics);
    Unfocus(port, saved);
    // Pixels divided by the scale give world units, and fabs keeps the height positive where
    // yscale is negative. Only the ascent counts; descent and leading are left out.
    return std::fabs(metrics.ascent / port->yscale);
}

double TextWidthWorld(GrafPort* port, ConstCharArray s) {
    std::int32_t length = Strings::Length(s);
    Host::PortRecord* saved = nullptr;
    if (length == 0 || !Focus(port, saved)) {
        return 0;
    }
    std::int32_t width = Host::TextWidth(s.chars, 0, length);
    Unfocus(port, saved);
    return std::fabs(width / port->xscale);
}

// Moves the pixels of a world rectangle so that its bottom left corner lands on (x, y). All the
// checks are made in pixels before the port is focused, and a move that fails one of them is
// dropped whole, not clipped.
void ScrollRectWorld(GrafPort* port, double x0, double y0, double x1, double y1, double x,
                     double y) {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (port == nullptr || !WorldRectToPixels(port, x0, y0, x1, y1, left, top, right, bottom)) {
        return;
    }
    std::int32_t px = 0, py = 0;
    WorldToPixel(port, x, y, px, py);
    if (px < port->left || px > port->right || py < port->top || py > port->bottom) {
        return;
    }
    // The size is kept and the new top is counted up from the target's bottom edge. For a
    // rectangle (10, 20, 50, 60) and target pixel (30, 90), newRight is 70 and newTop is 50, so
    // the scroll is by (20, 30).
    std::int32_t newRight = px + (right - left);
    std::int32_t newTop = py - (bottom - top);
    if (newRight > port->right || (px == left && newTop == top)) {
        return;
    }
    Host::PortRecord* saved = nullptr;
    if (!Focus(port, saved)) {
        return;
    }
    Host::ScrollRect({left, top, right, bottom}, px - left, newTop - top, nullptr);
    Unfocus(port, saved);
}

void ErasePort(GrafPort* port) {
    Host::PortRecord* saved = nullptr;
    if (!Focus(port, saved)) {
        return;
    }
    Host::EraseRectangle({port->left, port->top, port->right, port->bottom});
    Unfocus(port, saved);
}

// --- Markers ----------------------------------------------------------------------------------

void DrawMarker(GrafPort* port, std::int32_t x, std::int32_t y) {
    if (port == nullptr || port->markerKind > 5) {
        return;
    }
    const std::int32_t h = port->markerSize * MarkerScale(port);
    // h is the half extent of the plus, asterisk and diamond, q the shorter one of the cross and
    // square. Integer division rounds q down: h = 4 gives 3, but h = 1 gives 0, which is why those
    // two kinds can shrink to a dot.
    const std::int32_t q = (3 * h) / 4;
    const std::uint8_t kind = port->markerKind;
    // Every line lights both its ends; a figure of no extent is its centre pixel.
    if (kind == 0 || h == 0 || (q == 0 && (kind == 4 || kind == 5))) {
        Host::MovePenTo(x, y);
        Host::DrawLineBy(1, 0);
        return;
    }
    switch (kind) {
    case 1: // plus
        Host::MovePenTo(x - h, y);
        DrawWholeLineBy(2 * h, 0);
        // The pen is at the right end, (x + h, y), so this step leads to the top of the upright,
        // (x, y - h).
        Host::MovePenBy(-h, -h);
        DrawWholeLineBy(0, 2 * h);
        break;
    case 2: // asterisk
        Host::MovePenTo(x - h, y);
        DrawWholeLineBy(2 * h, 0);
        // From (x + h, y) to the top of the first slanted stroke. With h = 4 and q = 3 that is (x
        // - 2, y - 4); the stroke ends at (x + 2, y + 4), and the second one mirrors it from (x -
        // 2, y + 4).
        Host::MovePenBy(-2 * q, -h);
        DrawWholeLineBy(h, 2 * h);
        Host::MovePenBy(-h, 0);
        DrawWholeLineBy(h, -2 * h);
        break;
    case 3: // diamond: closed, so its last line ends on its first pixel
        Host::MovePenTo(x - h, y);
        Host::DrawLineBy(h, -h);
        Host::DrawLineBy(h, h);
        Host::DrawLineBy(-h, h);
        Host::DrawLineBy(-h, -h);
        break;
    case 4: // cross
        Host::MovePenTo(x - q, y - q);
        DrawWholeLineBy(2 * q, 2 * q);
        Host::MovePenBy(-2 * q, 0);
        DrawWholeLineBy(2 * q, -2 * q);
        break;
    // Only kind 5 gets here, since 0 has returned as a dot and larger values were refused at the
    // top.
    default: // square, closed
        Host::MovePenTo(x - q, y - q);
        Host::DrawLineBy(2 * q, 0);
        Host::DrawLineBy(0, 2 * q);
        Host::DrawLineBy(-2 * q, 0);
        Host::DrawLineBy(0, -2 * q);
        break;
    }
}

void DrawMarkerWorld(GrafPort* port, double x, double y) {
    Host::PortRecord* saved = nullptr;
    if (!Focus(port, saved)) {
        return;
    }
    std::int32_t px = 0, py = 0;
    WorldToPixel(port, x, y, px, py);
    DrawMarker(port, px, py);
    Unfocus(port, saved);
}

void DrawMarkerWorldReal(GrafPort* port, float x, float y) {
    DrawMarkerWorld(port, x, y);
}

// --- Colours ----------------------------------------------------------------------------------

void SetForeRGB(GrafPort* port, const RGBColor& c) {
    Host::PortRecord* saved = nullptr;
    if (!Focus(port, saved)) {
        return;
    }
    // The port's record and the host colour change together; when Focus fails neither does.
    port->foreColor = c;
    Host::SetForeColorRGB(c);
    Unfocus(port, saved);
}

void SetBackRGB(GrafPort* port, const RGBColor& c) {
    Host::PortRecord* saved = nullptr;
    if (!Focus(port, saved)) {
        return;
    }
    port->backColor = c;
    Host::SetBackColorRGB(c);
    Unfocus(port, saved);
}

bool InitColors() {
    CurrentPicture = nullptr;
    DarkLimit = 78000;
    InitHighlightColor();
    // The colours are read through the current host port; without one the table's values stay.
    Host::PortRecord* current = nullptr;
    Host::GetPort(current);
    if (current != nullptr) {
        RGBColor saved;
        Host::GetForeColorRGB(saved);
        // Entry i is the host index of the colour at the same place in the next array, so the two
        // lists must be reordered together: White pairs with 7 and Black with 0.
        const std::int32_t indexes[8] = {7, 3, 5, 6, 4, 2, 1, 0};
        RGBColor* colours[8] = {&White, &Red, &Green, &Blue, &Cyan, &Magenta, &Yellow, &Black};
        for (int i = 0; i < 8; ++i) {
            Host::SetForeColorIndex(indexes[i]);
            Host::GetForeColorRGB(*colours[i]);
        }
        // The loop leaves the port's foreground at index 0, so the caller's colour is put back.
        Host::SetForeColorRGB(saved);
    }
    // Copied after the loop, so that the defaults follow what the host reported and not the
    // initial table.
    DefaultFore = Black;
    DefaultBack = White;
    Grey = {32768, 32768, 32768};
    for (std::int32_t i = 0; i < 4; ++i) {
        PenStyles[i] = i;
    }
    return GraphicsHeap::OpenGraphicsHeap() != nullptr;
}

void InitHighlightColor() {
    ColorQuery::GetHostColor(HighlightColor);
}

// --- Pictures ---------------------------------------------------------------------------------

void SetRecording(GrafPort* port, std::int32_t mode, ConstCharArray fileName) {
    if (port == nullptr) {
        return;
    }
    // Whatever the new mode is, a running recording is ended first. Mode 2 discards its picture at
    // once, while mode 3 keeps it for the clipboard.
    if (port->recordingMode == 2) {
        Host::ClosePicture();
        Host::KillPicture();
        CurrentPicture = nullptr;
        port->recordingMode = 0;
        RefreshPort(port);
    } else if (port->recordingMode == 3) {
        Host::ClosePicture();
        port->recordingMode = 0;
        RefreshPort(port);
        // Comes after ClosePicture, as the copy needs a finished picture.
        Clipboard::CopyPictureToClipboard();
    }
    // This also ends mode 1, which has no picture to close. An offscreen port asked for mode 2 or
    // 3 stays at 0.
    port->recordingMode = 0;
    if (mode == 1) {
        port->recordingMode = 1;
        RefreshPort(port);
    } else if ((mode == 2 || mode == 3) && !port->offscreen) {
        if (CurrentPicture != nullptr) {
            Host::KillPicture();
            CurrentPicture = nullptr;
        }
        char name[PictureNameLength + 1] = "";
        Strings::Assign(name, fileName);
        CurrentPicture =
            Host::OpenPicture(name, {port->left, port->top, port->right, port->bottom});
        // No picture device: the port goes on drawing and reports no recording.
        if (CurrentPicture != nullptr) {
            // The mode is stored only once a picture is open, so a later call never closes one
            // that was not started. It is 2 or 3 here, so the narrowing loses nothing.
            port->recordingMode = static_cast<std::uint8_t>(mode);
            RefreshPort(port);
        }
    }
}

} // namespace Graf
