// A document window to draw in: current, white, and read back from its own device context.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostWindows.h"
#include "host/PortRecord.h"
#include "runtime/Strings.h"
#include "tests/host/RingEvents.h"
#include "tests/support/TestSupport.h"

namespace DrawingWindow {

constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;

inline Host::WindowRecord* NewWindow(const Host::Rect& rect, Host::WindowRecord* behind,
                                     bool visible = true, std::int32_t kind = 8) {
    LengthPrefixedString title;
    Strings::ToLengthPrefixed("Drawing", title);
    return Host::NewDocWindow(nullptr, rect, title, visible, kind, behind, true, 0);
}

inline HWND HwndOf(const Host::WindowRecord* w) {
    return Host::ToHwnd(Host::WindowHandleOf(w));
}

// Black fore colour and white back colour in the current port, the rectangle erased white.
inline void PaintWhite(const Host::Rect& rect) {
    Host::SetForeColorIndex(0);
    Host::SetBackColorIndex(7);
    Host::SetFillPattern(5);
    Host::EraseRectangle(rect);
}

// The window port current and white; pending paints served first so none erases the drawing.
class Fixture : public testing::Test {
  protected:
    static constexpr std::int32_t Width = 200;
    static constexpr std::int32_t Height = 150;

    void SetUp() override {
        window = NewWindow({20, 20, 20 + Width, 20 + Height}, Host::InFront);
        ASSERT_NE(window, nullptr);
        hwnd = HwndOf(window);
        TestSupport::PumpUntilIdle();
        TakeAll();
        Host::SetPort(window);
        PaintWhite();
    }
    void TearDown() override {
        Host::SetPort(nullptr);
        Host::DisposeWindow(window);
        TestSupport::PumpUntilIdle();
        TakeAll();
    }
    void PaintWhite() { DrawingWindow::PaintWhite({0, 0, Width, Height}); }
    std::uint32_t Pixel(int x, int y) const { return TestSupport::ReadPixel(hwnd, x, y); }
    // TRUE when any pixel of the 3 x 3 square around (x, y) is not white.
    bool InkNear(int x, int y) const {
        TestSupport::Image image = TestSupport::CaptureClient(hwnd);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (image.At(x + dx, y + dy) != White) {
                    return true;
                }
            }
        }
        return false;
    }

    Host::WindowRecord* window = nullptr;
    HWND hwnd = nullptr;
};

// A Windows colour as 0x00RRGGBB, the form in which the window's pixels are read.
inline std::uint32_t AsPixel(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

// A bitmap pixel as 0x00RRGGBB, like the window reads.
inline std::uint32_t BitmapPixel(const Host::PortRecord* port, int x, int y) {
    return AsPixel(GetPixel(port->dc, x, y));
}

} // namespace DrawingWindow
