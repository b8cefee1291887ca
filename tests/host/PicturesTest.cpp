// Pictures: recording through the picture port, playback, placeable metafile files.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>

#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/PortRecord.h"
#include "tests/host/DrawingWindow.h"

namespace {

using DrawingWindow::BitmapPixel;
using DrawingWindow::Black;
using DrawingWindow::White;

constexpr std::int32_t Side = 60;

// A window to be current before recording, two white bitmaps and a scratch folder.
class Pictures : public DrawingWindow::Fixture {
  protected:
    void SetUp() override {
        DrawingWindow::Fixture::SetUp();
        ASSERT_EQ(Host::NewOffscreenPort(window, direct, {0, 0, Side, Side}), 0);
        ASSERT_EQ(Host::NewOffscreenPort(window, played, {0, 0, Side, Side}), 0);
        char temp[MAX_PATH];
        ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
        folder = std::string(temp) + "pictures-" + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(GetTickCount());
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        Host::SetPort(window);
    }
    void TearDown() override {
        Host::KillPicture();
        Host::SetPort(nullptr);
        Host::DisposeOffscreenPort(direct);
        Host::DisposeOffscreenPort(played);
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                DeleteFileA((folder + "\\" + found.cFileName).c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        RemoveDirectoryA(folder.c_str());
        DrawingWindow::Fixture::TearDown();
    }
    static void Whiten(Host::PortRecord* port) {
        Host::SetPort(port);
        DrawingWindow::PaintWhite({0, 0, Side, Side});
    }
    // The closed picture played back into the second bitmap.
    void PlayInto(Host::PortRecord* port) {
        Whiten(port);
        HMETAFILE metafile = reinterpret_cast<HMETAFILE>(Host::GetPicturePort().metafile);
        ASSERT_NE(metafile, nullptr);
        ASSERT_TRUE(PlayMetaFile(port->dc, metafile));
        GdiFlush();
    }
    std::string Path(const char* name) const { return folder + "\\" + name; }

    Host::PortRecord* direct = nullptr;
    Host::PortRecord* played = nullptr;
    std::string folder;
};

TEST_F(Pictures, WhileRecordingOnlyThePicturePortCanBeMadeCurrent) {
    Host::PortRecord* port = Host::OpenPicture(nullptr, {0, 0, Side, Side});
    ASSERT_NE(port, nullptr);
    Host::PortRecord* current = nullptr;
    for (Host::PortRecord* other : {static_cast<Host::PortRecord*>(window), direct,
                                    static_cast<Host::PortRecord*>(nullptr)}) {
        Host::SetPort(other);
        Host::GetPort(current);
        EXPECT_EQ(current, port);
    }
    Host::ClosePicture();
    Host::GetPort(current);
    EXPECT_EQ(current, window);
    Host::SetPort(direct);
    Host::GetPort(current);
    EXPECT_EQ(current, direct);
}

TEST_F(Pictures, ABitCopyGoesIntoTheRecordingNotTheDestination) {
    Whiten(direct);
    Host::SetForeColorIndex(0);
    Host::PaintRectangle({0, 0, 20, Side});
    Host::SetPort(window);
    ASSERT_NE(Host::OpenPicture(nullptr, {0, 0, Side, Side}), nullptr);
    Host::CopyBits(direct, window, {0, 0, Side, Side}, {30, 0, 30 + Side, Side}, 0);
    Host::ClosePicture();
    EXPECT_EQ(Pixel(35, 10), White);
    PlayInto(played);
    EXPECT_EQ(BitmapPixel(played, 35, 10), Black);
    EXPECT_EQ(BitmapPixel(played, 55, 10), White);
    EXPECT_EQ(BitmapPixel(played, 10, 10), White);
}

TEST_F(Pictures, ANameTooLongForTheFileNameRecordsNothing) {
    std::string name = Path("") + std::string(Host::PictureNameLength, 'p');
    EXPECT_EQ(Host::OpenPicture(name.c_str(), {0, 0, 10, 10}), nullptr);
    Host::PortRecord* current = nullptr;
    Host::GetPort(current);
    EXPECT_EQ(current, window);
    Host::SetPort(direct);
    Host::GetPort(current);
    EXPECT_EQ(current, direct);
}

struct ChecksumCase {
    std::uint16_t words[10];
    std::uint16_t checksum;
};

const ChecksumCase ChecksumCases[] = {
    {{0xCDD7, 0x9AC6, 0, 0, 0, 640, 480, 96, 0, 0}, 0x5411},
    {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
    {{0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x00FF}, 0xFF00},
    {{1, 2, 4, 8, 16, 32, 64, 128, 256, 512}, 0x03FF},
};

TEST(PlaceableHeaders, TheChecksumIsTheXorOfTheFirstTenWords) {
    for (const ChecksumCase& c : ChecksumCases) {
        std::uint8_t header[Host::PlaceableHeaderSize] = {};
        for (int i = 0; i < 10; ++i) {
            header[2 * i] = static_cast<std::uint8_t>(c.words[i] & 0xFF);
            header[2 * i + 1] = static_cast<std::uint8_t>(c.words[i] >> 8);
        }
        // The checksum's own word never counts.
        header[20] = 0xAB;
        header[21] = 0xCD;
        EXPECT_EQ(Host::PlaceableChecksum(header), c.checksum);
    }
}

} // namespace
