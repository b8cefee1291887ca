// The host clipboard: text both ways with another window as owner, the change counter, the
// types put, the last closed picture.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/HostClipboard.h"
#include "host/HostShapes.h"
#include "host/HostSystem.h"
#include "tests/host/DrawingWindow.h"
#include "tests/support/ClipboardOwner.h"
#include "tests/support/TestSupport.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

class ClipboardHost : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(other.hwnd, nullptr);
        Host::KillPicture(); // no closed picture
    }
    void TearDown() override {
        if (GetOpenClipboardWindow() != nullptr) {
            CloseClipboard();
        }
    }
    // The frame's read of the clipboard text: the bytes of the block, or none.
    static Bytes FrameReads() {
        EXPECT_TRUE(Host::OpenClipboardHost());
        void* block = nullptr;
        std::int32_t size = Host::GetClipboardText(block);
        Bytes bytes;
        if (size > 0 && block != nullptr) {
            const auto* first = static_cast<const std::uint8_t*>(block);
            bytes.assign(first, first + size);
        } else {
            EXPECT_EQ(size, 0);
            EXPECT_EQ(block, nullptr);
        }
        Host::DisposeBlock(block);
        Host::CloseClipboardHost();
        return bytes;
    }
    // The frame empties the clipboard and puts the type; the result of PutClipboard.
    static std::int32_t FramePuts(std::uint32_t type, const Bytes& bytes) {
        EXPECT_TRUE(Host::OpenClipboardHost());
        Host::EmptyClipboardHost();
        std::int32_t result =
            Host::PutClipboard(static_cast<std::int32_t>(bytes.size()), type, bytes.data());
        Host::CloseClipboardHost();
        return result;
    }

    TestSupport::ClipboardOwner other;
};

TEST_F(ClipboardHost, TypesPackTheirFirstCharacterHighest) {
    EXPECT_EQ(Host::ClipboardText, 0x54455854u);
    EXPECT_EQ(Host::ClipboardPicture, 0x50494354u);
}

TEST_F(ClipboardHost, TextOfAnotherOwnerIsReadWithItsNul) {
    const Bytes text = BytesOf(std::string("two\r\nlines", 11));
    ASSERT_TRUE(other.PutText(text));
    EXPECT_EQ(FrameReads(), text);
}

// Text from another program need not end with a NUL: the copy is the clipboard's block, byte
// for byte, and no further (Wine puts a NUL into the last byte of such a block).
TEST_F(ClipboardHost, TextWithoutANulIsCopiedAsItsBlockAndNoFurther) {
    ASSERT_TRUE(other.PutText(BytesOf("abc")));
    const Bytes block = other.TextBlock();
    ASSERT_EQ(block.size(), 3u);
    EXPECT_EQ(FrameReads(), block);
}

TEST_F(ClipboardHost, NoTextGivesNothing) {
    ASSERT_TRUE(Host::OpenClipboardHost());
    Host::EmptyClipboardHost();
    Host::CloseClipboardHost();
    EXPECT_EQ(FrameReads(), Bytes{});
}

TEST_F(ClipboardHost, TextAnnouncedWithoutDataClosesTheClipboard) {
    ASSERT_TRUE(other.PromiseText());
    ASSERT_TRUE(Host::OpenClipboardHost());
    void* block = reinterpret_cast<void*>(1);
    EXPECT_EQ(Host::GetClipboardText(block), 0);
    EXPECT_EQ(block, nullptr);
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
}

TEST_F(ClipboardHost, TextPutByTheFrameIsReadByAnotherWindow) {
    EXPECT_EQ(FramePuts(Host::ClipboardText, BytesOf(std::string("ab\r\nc", 6))), 0);
    EXPECT_EQ(GetClipboardOwner(), TestSupport::Frame());
    EXPECT_EQ(other.Text(), "ab\r\nc");
}

TEST_F(ClipboardHost, OnlyTextAndPicturesArePut) {
    struct Case {
        const char* type;
        Bytes bytes;
        std::int32_t result;
    };
    const Case cases[] = {
        {"BINA", BytesOf("data"), 0},
        {"TEXT", Bytes{}, 1}, // no bytes: nothing to put
        {"PICT", Bytes{}, 1}, // no closed picture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        char type[5] = {};
        std::memcpy(type, c.type, 4);
        EXPECT_EQ(FramePuts(Host::ClipboardType(type), c.bytes), c.result);
        EXPECT_EQ(other.FormatCount(), 0);
    }
}

TEST_F(ClipboardHost, TheCounterRisesWhileAnotherWindowOwnsTheClipboard) {
    ASSERT_TRUE(other.PutText(BytesOf(std::string("x", 2))));
    const std::uint32_t first = Host::ClipboardChangeCount();
    const std::uint32_t second = Host::ClipboardChangeCount();
    EXPECT_GT(second, first);

    // Emptying counts once; while the frame owns the clipboard the counter stands.
    ASSERT_TRUE(Host::OpenClipboardHost());
    Host::EmptyClipboardHost();
    Host::CloseClipboardHost();
    ASSERT_EQ(GetClipboardOwner(), TestSupport::Frame());
    EXPECT_EQ(Host::ClipboardChangeCount(), second + 1);
    EXPECT_EQ(Host::ClipboardChangeCount(), second + 1);
}

class ClipboardPicture : public DrawingWindow::Fixture {
  protected:
    void TearDown() override {
        Host::KillPicture();
        DrawingWindow::Fixture::TearDown();
    }
    static Bytes BitsOf(HMETAFILE metafile) {
        Bytes bits(GetMetaFileBitsEx(metafile, 0, nullptr));
        GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data());
        return bits;
    }
};

// The clipboard gets its own copy of the closed picture, which outlives the picture.
TEST_F(ClipboardPicture, TheClosedPictureGoesAsACopyInAPictureOfItsFrame) {
    const Host::Rect frame = {10, 20, 110, 70};
    ASSERT_NE(Host::OpenPicture(nullptr, frame), nullptr);
    Host::PaintRectangle({15, 25, 40, 50});
    EXPECT_EQ(Host::PutClipboard(0, Host::ClipboardPicture, nullptr), 1) << "still recording";
    Host::ClosePicture();
    HMETAFILE recorded = reinterpret_cast<HMETAFILE>(Host::GetPicturePort().metafile);
    ASSERT_NE(recorded, nullptr);
    const Bytes bits = BitsOf(recorded);

    ASSERT_TRUE(Host::OpenClipboardHost());
    Host::EmptyClipboardHost();
    EXPECT_EQ(Host::PutClipboard(0, Host::ClipboardPicture, nullptr), 0);
    Host::CloseClipboardHost();
    Host::KillPicture();

    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_METAFILEPICT);
    ASSERT_NE(data, nullptr);
    const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(data));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->mm, MM_TEXT);
    EXPECT_EQ(picture->xExt, 100);
    EXPECT_EQ(picture->yExt, 50);
    EXPECT_NE(picture->hMF, recorded);
    EXPECT_EQ(BitsOf(picture->hMF), bits);
    GlobalUnlock(data);
    CloseClipboard();
}

} // namespace
