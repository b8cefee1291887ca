// A window opened through Wind with a root port of 130 x 66 pixels, erased white, read back
// from its own device context. With the default world one world unit is 128 pixels across and
// 64 up, so that every scale and offset is exact in binary.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "host/HostEvents.h"
#include "host/HostPorts.h"
#include "host/HostWindows.h"
#include "host/Win32.h"
#include "runtime/Buffer.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Graf.h"
#include "toolkit/Wind.h"

namespace GrafWindow {

constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Black = 0x000000;

// The graphics heap lives in the Shell's directory.
inline void EnsureShellDirectory() {
    if (Buffer::Find("/Shell") == nullptr) {
        Buffer::Create("/Shell", Buffer::Directory);
    }
}

inline HWND HwndOf(Graf::GrafPort* port) {
    return Host::ToHwnd(Host::WindowHandleOf(Wind::WindHost(port)));
}

// The bounding box of every pixel that is not white; empty (right < left) when none.
struct Box {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
};

class Fixture : public testing::Test {
  protected:
    static constexpr std::int32_t Width = 130;
    static constexpr std::int32_t Height = 66;

    void SetUp() override {
        Wind::Init();
        EnsureShellDirectory();
        Wind::WindowBounds bounds = {20, 20, 20 + Width, 20 + Height, 22, 12};
        root = Wind::OpenWind(0, bounds, 8, "Graf", true, true, true);
        ASSERT_NE(root, nullptr);
        hwnd = HwndOf(root);
        TestSupport::PumpUntilIdle();
        Host::CancelEvents();
        ASSERT_EQ(root->right, Width);
        ASSERT_EQ(root->bottom, Height);
        Graf::ErasePort(root);
    }
    void TearDown() override {
        Wind::CloseWind(root);
        TestSupport::PumpUntilIdle();
        Host::CancelEvents();
    }
    std::uint32_t Pixel(int x, int y) const { return TestSupport::ReadPixel(hwnd, x, y); }
    Box Ink() const {
        TestSupport::Image image = TestSupport::CaptureClient(hwnd);
        Box box;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (image.At(x, y) != White) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x);
                    box.bottom = std::max(box.bottom, y);
                }
            }
        }
        return box;
    }

    Graf::GrafPort* root = nullptr;
    HWND hwnd = nullptr;
};

} // namespace GrafWindow
