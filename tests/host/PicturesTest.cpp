// Pictures: recording through the picture port, playback, placeable metafile files.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostText.h"
#include "host/PortRecord.h"
#include "tests/host/DrawingWindow.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TempFolder.h"

namespace {

using DrawingWindow::BitmapPixel;
using DrawingWindow::Black;
using DrawingWindow::White;

// Draws through a picture port and checks the result in three ways: pixels of a bitmap the
// metafile is played into, bytes of the file written on disk, and records inside the metafile. A
// test makes the window current, calls OpenPicture, draws, and ends with ClosePicture, which
// leaves a finished metafile for PlayInto. KillPicture comes last: it writes the file if the
// picture was named and gives up the metafile, so playback has to happen before it. The bitmaps
// and most recorded frames are Side pixels square, so that played-back pixels can be compared at
// the same coordinates.
constexpr std::int32_t Side = 60;

// Reads the low byte first, so the bytes D7 CD give 0xCDD7. The caller has to make sure that
// offset + 1 is still inside the vector.
std::uint16_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Binary mode keeps carriage returns and the like untouched. A file that cannot be opened yields
// an empty vector, which the callers' size or content checks then report.
std::vector<std::uint8_t> ReadFileBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Asks for the attributes only, so it needs no read access to the contents. It is true for a
// folder as well.
bool FileExists(const std::string& name) {
    return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The names of the files (not folders) in the folder.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    // The separator is added here, so the folder comes without a trailing backslash. The pattern
    // also matches subfolders and the entries "." and "..", which the attribute test below drops.
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    // A search that cannot start gives an empty list, just like an empty folder. The loop tests at
    // its end because FindFirstFileA has already filled in the first entry.
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                names.emplace_back(found.cFileName);
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return names;
}

// The vertical resolution of the screen, which a picture file's header gives.
int ScreenPixelsPerInch() {
    HDC screen = GetDC(nullptr);
    int ppi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return ppi;
}

// GetPort answers through its reference argument; returning the value lets a test compare the
// current port inside one expectation.
Host::PortRecord* Current() {
    Host::PortRecord* current = nullptr;
    Host::GetPort(current);
    return current;
}

// A right triangle with its corner at (10, 10), traced as a closed polygon.
void TraceTriangle() {
    // A failed ASSERT returns from this helper only, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(Host::OpenPolygon());
    Host::PolygonMoveTo(10, 10);
    Host::PolygonLineTo(50, 10);
    Host::PolygonLineTo(10, 50);
    Host::PolygonLineTo(10, 10);
    Host::ClosePolygon();
}

// A window to be current before recording, two white bitmaps and a scratch folder.
class Pictures : public DrawingWindow::Fixture {
  protected:
    // The base fixture goes first because the window it provides is the base of both offscreen
    // ports.
    void SetUp() override {
        DrawingWindow::Fixture::SetUp();
        ASSERT_EQ(Host::NewOffscreenPort(window, direct, {0, 0, Side, Side}), 0);
        ASSERT_EQ(Host::NewOffscreenPort(window, played, {0, 0, Side, Side}), 0);
        char temp[MAX_PATH];
        ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
        // GetTempPathA returns a path that already ends in a backslash, so none is added. The
        // process id and tick count keep the folders of different runs apart.
        folder = std::string(temp) + "pictures-" + std::to_string(GetCurrentProcessId()) + "-" +
                 std::to_string(GetTickCount());
        // Creation fails if the folder exists, so a test does not start among files left by
        // another run.
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        // Done last, so that each test begins with the window current and a closed picture has the
        // window to return to.
        Host::SetPort(window);
    }
    // The picture goes first, because a test that stopped early may still be recording, and a
    // named picture writes its file at this point. The files are listed after that, and they have
    // to be deleted before RemoveDirectoryA, which removes only an empty folder.
    void TearDown() override {
        Host::KillPicture();
        Host::SetPort(nullptr);
        Host::DisposeOffscreenPort(direct);
        Host::DisposeOffscreenPort(played);
        for (const std::string& file : FilesIn(folder)) {
            DeleteFileA((folder + "\\" + file).c_str());
        }
        RemoveDirectoryA(folder.c_str());
        DrawingWindow::Fixture::TearDown();
    }
    // Leaves the given port current. A test that records next therefore sets the window again
    // before OpenPicture.
    static void Whiten(Host::PortRecord* port) {
        Host::SetPort(port);
        DrawingWindow::PaintWhite({0, 0, Side, Side});
    }
    // The closed picture played back into the second bitmap.
    void PlayInto(Host::PortRecord* port) {
        // Whitening first means that the ink found afterwards comes from the playback alone, even
        // if the bitmap was drawn on earlier in the test.
        Whiten(port);
        // The handle is there only between ClosePicture and KillPicture; after the latter it is
        // null and the assertion below stops the playback.
        HMETAFILE metafile = reinterpret_cast<HMETAFILE>(Host::GetPicturePort().metafile);
        ASSERT_NE(metafile, nullptr);
        ASSERT_TRUE(PlayMetaFile(port->dc, metafile));
        // GDI may hold drawing calls back in a batch; flushing completes them before the bitmap's
        // pixels are read.
        GdiFlush();
    }
    std::string Path(const char* name) const { return folder + "\\" + name; }
    // The played-back bitmap equals the directly drawn one, which holds some ink.
    void ExpectPlayedAsDrawn() const {
        // Without the ink count, two blank bitmaps would pass as equal, and a shape that drew
        // nothing at all would go unnoticed.
        int ink = 0;
        int differing = 0;
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) {
                std::uint32_t pixel = BitmapPixel(direct, x, y);
                ink += pixel != White ? 1 : 0;
                differing += BitmapPixel(played, x, y) != pixel ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 0);
        EXPECT_EQ(differing, 0);
    }

    // Takes the drawing made without a picture, which serves as the reference.
    Host::PortRecord* direct = nullptr;
    // Takes the metafile's playback, and in one test also a direct bit copy.
    Host::PortRecord* played = nullptr;
    // Has no trailing backslash; Path adds it. TearDown deletes the files in it and then the
    // folder itself.
    std::string folder;
};

// While a picture records, it stands for every port but an offscreen one: drawing into an
// offscreen port, and copying into it, go into its bitmap only, never into the picture.
TEST_F(Pictures, WhileRecordingOnlyOffscreenPortsDrawElsewhere) {
    Whiten(direct);
    Whiten(played);
    Host::SetPort(window);
    Host::PortRecord* port = Host::OpenPicture(nullptr, {0, 0, Side, Side});
    ASSERT_NE(port, nullptr);
    // Neither the window nor a null port takes over while a picture records: after both calls the
    // picture port is still the current one.
    for (Host::PortRecord* other :
         {static_cast<Host::PortRecord*>(window), static_cast<Host::PortRecord*>(nullptr)}) {
        Host::SetPort(other);
        EXPECT_EQ(Current(), port);
    }
    Host::SetPort(direct);
    EXPECT_EQ(Current(), direct);
    Host::SetForeColorIndex(0);
    // Blackens columns 0 to 19 of the bitmap, so that (10, 10) tells whether the drawing arrived.
    Host::PaintRectangle({0, 0, 20, Side});
    Host::SetPort(window);
    EXPECT_EQ(Current(), port) << "leaving the offscreen port gives the picture back";
    // Source and destination are both offscreen, so the copy has to take effect at once, although
    // the picture port is current.
    Host::CopyBits(direct, played, {0, 0, Side, Side}, {0, 0, Side, Side}, 0);
    Host::ClosePicture();
    EXPECT_EQ(Current(), window);
    GdiFlush();
    EXPECT_EQ(BitmapPixel(direct, 10, 10), Black);
    EXPECT_EQ(BitmapPixel(played, 10, 10), Black);
    // The copy had made (10, 10) black. PlayInto whitens the bitmap first, so a white pixel
    // afterwards proves that neither the rectangle nor the copy was recorded.
    PlayInto(played);
    EXPECT_EQ(BitmapPixel(played, 10, 10), White);
    Host::SetPort(direct);
    EXPECT_EQ(Current(), direct);
}

TEST_F(Pictures, ABitCopyGoesIntoTheRecordingNotTheDestination) {
    Whiten(direct);
    Host::SetForeColorIndex(0);
    Host::PaintRectangle({0, 0, 20, Side});
    Host::SetPort(window);
    ASSERT_NE(Host::OpenPicture(nullptr, {0, 0, Side, Side}), nullptr);
    // The source is black in columns 0 to 19 and the destination starts at x = 30, so playback has
    // black in columns 30 to 49. Column 35 is therefore black, column 55 shows the white source
    // column 25, and column 10 lies outside the copy.
    Host::CopyBits(direct, window, {0, 0, Side, Side}, {30, 0, 30 + Side, Side}, 0);
    Host::ClosePicture();
    // Although the window was named as the destination, it must stay untouched, because the
    // recording stands in for it.
    EXPECT_EQ(Pixel(35, 10), White);
    PlayInto(played);
    EXPECT_EQ(BitmapPixel(played, 35, 10), Black);
    EXPECT_EQ(BitmapPixel(played, 55, 10), White);
    EXPECT_EQ(BitmapPixel(played, 10, 10), White);
}

TEST_F(Pictures, AKilledPictureWithANameIsWrittenAsAPlaceableMetafile) {
    std::string name = Path("plot.wmf");
    // Four different sides reveal fields written in the wrong order, and the negative left side
    // checks signed values: -3 is stored as the 16-bit word 0xFFFD.
    const Host::Rect frame = {-3, 5, 640, 480};
    ASSERT_NE(Host::OpenPicture(name.c_str(), frame), nullptr);
    Host::SetForeColorIndex(0);
    Host::PaintRectangle({10, 10, 30, 30});
    Host::ClosePicture();
    // ClosePicture ends the recording without touching the disk. The file appears only when
    // KillPicture runs, which also clears the metafile handle.
    EXPECT_FALSE(FileExists(name));
    ASSERT_TRUE(Host::KillPicture());
    EXPECT_EQ(Host::GetPicturePort().metafile, nullptr);

    std::vector<std::uint8_t> bytes = ReadFileBytes(name);
    ASSERT_GT(bytes.size(), 22u);
    int ppi = ScreenPixelsPerInch();
    const std::uint16_t expected[] = {
        0xCDD7, 0x9AC6, 0, 0xFFFD, 5, 640, 480, static_cast<std::uint16_t>(ppi), 0, 0};
    // The resolution depends on the screen, so the expected checksum is computed along with the
    // comparison instead of being a constant.
    std::uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(WordAt(bytes, 2 * i), expected[i]) << "word " << i;
        sum ^= expected[i];
    }
    EXPECT_EQ(WordAt(bytes, 20), sum);

    // SetMetaFileBitsEx takes a bare metafile, so the 22 bytes of the placeable header are
    // skipped.
    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bytes.size() - 22), &bytes[22]);
    ASSERT_NE(metafile, nullptr);
    // With a null buffer the call returns the metafile's size. Equality shows that the rest of the
    // file is the metafile and nothing more.
    EXPECT_EQ(GetMetaFileBitsEx(metafile, 0, nullptr), bytes.size() - 22);
    Whiten(played);
    EXPECT_TRUE(PlayMetaFile(played->dc, metafile));
    DeleteMetaFile(metafile);
    // The frame's corner (-3, 5) lands on the bitmap's origin, so the rectangle from (10, 10) to
    // (30, 30) appears from (13, 5) to (33, 25). That covers (20, 20) but not (40, 40).
    EXPECT_EQ(BitmapPixel(played, 20, 20), Black);
    EXPECT_EQ(BitmapPixel(played, 40, 40), White);
}

// The header of a 640 x 480 frame at 96 pixels per inch, byte for byte.
TEST_F(Pictures, TheHeaderOfAScreenSizedFrame) {
    int ppi = ScreenPixelsPerInch();
    // The expected bytes contain the resolution, and the checksum depends on it, so they hold for
    // 96 pixels per inch only.
    if (ppi != 96) {
        GTEST_SKIP() << "the screen has " << ppi << " pixels per inch";
    }
    std::string name = Path("screen.wmf");
    ASSERT_NE(Host::OpenPicture(name.c_str(), {0, 0, 640, 480}), nullptr);
    Host::PaintRectangle({0, 0, 5, 5});
    // There is no ClosePicture before this; KillPicture ends a running recording itself.
    ASSERT_TRUE(Host::KillPicture());
    // Words are stored low byte first: 640 is 0x0280 and becomes 80 02, 480 is 0x01E0 and becomes
    // E0 01, 96 is 0x60. The XOR of the ten words is 0x5411, stored as 11 54.
    const std::uint8_t expected[Host::PlaceableHeaderSize] = {
        0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0,    0x80,
        0x02, 0xE0, 0x01, 0x60, 0, 0, 0, 0, 0, 0x11, 0x54};
    std::vector<std::uint8_t> bytes = ReadFileBytes(name);
    ASSERT_GT(bytes.size(), sizeof expected);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + sizeof expected),
              std::vector<std::uint8_t>(expected, expected + sizeof expected));
}

TEST_F(Pictures, AnExistingFileIsReplacedWhole) {
    std::string name = Path("old.wmf");
    {
        std::ofstream out(name, std::ios::binary);
        // The old contents are made much longer than the new picture, so that writing over them
        // without shortening the file would leave it at 5000 bytes.
        out << std::string(5000, 'x');
    }
    ASSERT_NE(Host::OpenPicture(name.c_str(), {0, 0, 10, 10}), nullptr);
    Host::PaintRectangle({0, 0, 5, 5});
    ASSERT_TRUE(Host::KillPicture());
    std::vector<std::uint8_t> bytes = ReadFileBytes(name);
    ASSERT_GT(bytes.size(), 22u);
    EXPECT_LT(bytes.size(), 5000u);
    EXPECT_EQ(WordAt(bytes, 0), 0xCDD7);
    EXPECT_NE(SetMetaFileBitsEx(static_cast<UINT>(bytes.size() - 22), &bytes[22]), nullptr);
}

TEST_F(Pictures, AFileThatCannotBeReplacedKeepsItsBytes) {
    struct Case {
        const char* what;
        bool readOnly; // else held open without sharing
    };
    const Case cases[] = {{"held open", false}, {"read-only", true}};
    const std::string old(300, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own file, so a lock or attribute from one cannot influence the other.
        std::string name = Path(c.readOnly ? "locked.wmf" : "held.wmf");
        {
            std::ofstream out(name, std::ios::binary);
            out << old;
        }
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.readOnly) {
            ASSERT_TRUE(SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_READONLY));
        } else {
            // A share mode of 0 makes other attempts to open the file for reading, writing or
            // deleting fail until this handle is closed.
            held = CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
        }
        ASSERT_NE(Host::OpenPicture(name.c_str(), {0, 0, 10, 10}), nullptr);
        Host::PaintRectangle({0, 0, 5, 5});
        // The failure has to be reported through the return value; the old bytes are compared
        // separately below.
        EXPECT_FALSE(Host::KillPicture());
        // The handle has to go before the check, since ReadFileBytes could not open the file while
        // it is held.
        if (held != INVALID_HANDLE_VALUE) {
            CloseHandle(held);
        }
        std::vector<std::uint8_t> bytes = ReadFileBytes(name);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), old);
        if (c.readOnly) {
            // The file must also stay read-only: the attribute may not be lifted in order to get
            // the picture written.
            EXPECT_NE(GetFileAttributesA(name.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
            // DeleteFileA refuses read-only files, so without this TearDown could not empty the
            // folder.
            SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    }
}

// A picture that did not fit the disk once deleted the picture file it was to replace.
TEST_F(Pictures, APictureThatDoesNotFitTheDiskKeepsTheOldFile) {
    TestSupport::SmallDisk disk(64);
    // Where the disk cannot be mounted, the test is skipped with the reason instead of failing.
    if (!disk.Mounted()) {
        GTEST_SKIP() << "no small disk for the full-disk picture: " << disk.Why();
    }
    const std::string name = disk.File("plot.wmf");
    const std::string old(300, 'x');
    ASSERT_TRUE(TestSupport::WriteFileContents(name, old));
    ASSERT_NE(Host::OpenPicture(name.c_str(), {0, 0, 100, 100}), nullptr);
    // So many records are meant to outgrow the disk. The rectangles move about but stay inside the
    // frame: the largest right side is 89 + 10 = 99 and the largest bottom is 79 + 20 = 99.
    for (int i = 0; i < 10000; ++i) {
        Host::PaintRectangle({i % 90, i % 80, i % 90 + 10, i % 80 + 20});
    }
    EXPECT_FALSE(Host::KillPicture());
    EXPECT_EQ(TestSupport::ReadFileContents(name), old);
    // One file means that no partly written picture stays behind next to the old one. The path's
    // last character is cut off because FilesIn adds its own separator.
    EXPECT_EQ(FilesIn(disk.Path().substr(0, disk.Path().size() - 1)).size(), 1u);
}

TEST_F(Pictures, WithoutANameOrAWritableFileNothingIsWritten) {
    struct Case {
        const char* what;
        // False passes a null pointer to OpenPicture, which is a different case from an empty
        // string.
        bool named;
        const char* name;
        // The result expected from KillPicture. It is true for a picture without a name too:
        // having nothing to write counts as success.
        bool written;
    };
    const Case cases[] = {
        {"no name", false, nullptr, true},
        {"empty name", true, "", true},
        {"missing folder", true, "missing\\plot.wmf", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty name has to stay empty here, since Path would turn it into the folder's own
        // path.
        std::string name = c.name != nullptr && c.name[0] != '\0' ? Path(c.name) : "";
        // Recording starts even when the target folder is missing; that failure shows up only when
        // the picture is killed.
        ASSERT_NE(Host::OpenPicture(c.named ? name.c_str() : nullptr, {0, 0, 10, 10}), nullptr);
        Host::PaintRectangle({0, 0, 5, 5});
        Host::ClosePicture();
        EXPECT_EQ(Host::KillPicture(), c.written);
        EXPECT_EQ(FilesIn(folder).size(), 0u);
    }
}

struct ShapeCase {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. They draw into
    // whichever port is current, so one entry serves both the bitmap and the recording.
    void (*draw)();
};

// The coordinates keep every shape within the 60 x 60 bitmaps, also with the wider pen, so no part
// of a shape escapes the comparison.
const ShapeCase ShapeCases[] = {
    {"painted rectangle",
     [] {
         Host::PaintRectangle({10, 10, 30, 25});
     }},
    {"framed rectangle",
     [] {
         Host::FrameRectangle({10, 10, 30, 25});
     }},
    {"painted oval",
     [] {
         Host::PaintOval({10, 10, 31, 26});
     }},
    {"framed oval",
     [] {
         Host::FrameOval({10, 10, 31, 26});
     }},
    {"framed round rectangle",
     [] {
         Host::FrameRoundRectangle({10, 10, 40, 30}, 9, 7);
     }},
    {"erased round rectangle",
     [] {
         Host::EraseRoundRectangle({10, 10, 40, 30}, 9, 7);
     }},
    {"inverted round rectangle",
     [] {
         Host::InvertRoundRectangle({10, 10, 40, 30}, 9, 7);
     }},
    {"arc",
     [] {
         Host::FrameArc({5, 5, 45, 35}, 30, 200);
     }},
    {"line",
     [] {
         Host::MovePenTo(5, 50);
         Host::DrawLineTo(50, 7);
     }},
};

// The same drawing in a bitmap and in a recording played back into another bitmap.
TEST_F(Pictures, PlaybackMatchesDirectDrawingPixelForPixel) {
    for (std::int32_t penSize : {1, 3}) {
        for (const ShapeCase& c : ShapeCases) {
            SCOPED_TRACE(std::string(c.name) + ", pen " + std::to_string(penSize));
            // Sets colours, pattern and pen size on every call, because it runs once in the
            // bitmap's port and once in the picture's, and both need the same state.
            auto draw = [&] {
                Host::SetForeColorIndex(0);
                Host::SetBackColorIndex(3);
                Host::SetFillPattern(4);
                Host::SetPenSize(penSize, penSize);
                c.draw();
            };
            Whiten(direct);
            draw();
            Host::SetPort(window);
            ASSERT_NE(Host::OpenPicture(nullptr, {0, 0, Side, Side}), nullptr);
            draw();
            Host::ClosePicture();
            PlayInto(played);
            ExpectPlayedAsDrawn();
            // Ends this picture before the next pass opens another. It has no name, so no file is
            // written.
            Host::KillPicture();
        }
    }
}

// Text once left a picture's pen where it was, so that texts played back on top of each other.
TEST_F(Pictures, TextsRecordedOneAfterTheOtherPlayBackSideBySide) {
    // Two texts are drawn with no pen move between them, so the second lands correctly only if the
    // first advanced the pen.
    auto draw = [] {
        Host::SetForeColorIndex(0);
        Host::SetBackColorIndex(7);
        Host::SetTextFont(21);
        Host::SetTextSize(12);
        Host::MovePenTo(4, 30);
        Host::DrawTextAt("Ab", 0, 2);
        Host::DrawChar('c');
    };
    Whiten(direct);
    draw();
    // The pen position after both texts in the bitmap is the value the picture port has to reach
    // as well.
    const std::int32_t end = direct->penX;
    Host::SetPort(window);
    Host::PortRecord* port = Host::OpenPicture(nullptr, {0, 0, Side, Side});
    ASSERT_NE(port, nullptr);
    draw();
    // Read while still recording: the port's own pen must move by the text's width and stay on the
    // line at y = 30.
    EXPECT_EQ(port->penX, end);
    EXPECT_EQ(port->penY, 30);
    Host::ClosePicture();
    PlayInto(played);
    ExpectPlayedAsDrawn();
}

// The heights of the fonts the closed picture creates in the face of the font number.
std::vector<int> RecordedFontHeights(std::int32_t fontNumber) {
    char face[33] = "";
    // The face is asked from the host, so the search follows whatever face the number maps to.
    Host::FontNameOf(fontNumber, face);
    HMETAFILE metafile = reinterpret_cast<HMETAFILE>(Host::GetPicturePort().metafile);
    // The first call, with a null buffer, only asks for the size; the second one below copies the
    // bits. Without a metafile the vector is empty and the function returns no heights.
    std::vector<std::uint8_t> bits(metafile != nullptr ? GetMetaFileBitsEx(metafile, 0, nullptr)
                                                       : 0);
    if (bits.empty() ||
        GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data()) != bits.size()) {
        return {};
    }
    // A record: its size in 16-bit words (32 bits), its function (16 bits), its parameters; a
    // font's parameters are its 16-bit logical font, the height first and the face at byte 18.
    constexpr std::uint16_t CreateFontRecord = 0x02FB;
    std::vector<int> heights;
    // The header's second word is its own length in words, so a header of 9 words puts the first
    // record at byte 18.
    std::size_t at = WordAt(bits, 2) * 2u;
    while (at + 6 <= bits.size()) {
        const std::size_t words = WordAt(bits, at) | (WordAt(bits, at + 2) << 16);
        // A record needs at least 3 words for its size and function. A size of 0 would keep the
        // loop in place forever, and one past the end would read outside the buffer.
        if (words < 3 || at + words * 2 > bits.size()) {
            break;
        }
        // The comparison includes the terminating zero, so a face that merely begins with the
        // wanted name does not match.
        if (WordAt(bits, at + 4) == CreateFontRecord && words * 2 >= 6 + 18 + std::strlen(face) &&
            std::strncmp(reinterpret_cast<const char*>(&bits[at + 6 + 18]), face,
                         std::strlen(face) + 1) == 0) {
            // The height is signed, and the cast restores the sign: 0xFFF3 becomes -13.
            heights.push_back(static_cast<std::int16_t>(WordAt(bits, at + 6)));
        }
        at += words * 2;
    }
    return heights;
}

// A text in a font whose size was never set: the screen draws it at a default height, and the
// recording names that height (a font made 0 high is drawn invisibly by some players).
TEST_F(Pictures, TextAtTheDefaultSizeIsRecordedAtTheHeightItIsDrawnAt) {
    auto draw = [] {
        Host::SetTextFont(22);
        Host::MovePenTo(4, 30);
        Host::DrawTextAt("Tp", 0, 2);
    };
    Whiten(direct);
    draw();
    TEXTMETRICA drawn = {};
    ASSERT_TRUE(GetTextMetricsA(direct->dc, &drawn));
    // A negative font height means character height, that is, the cell without its internal
    // leading. A cell of 16 with a leading of 3 gives -13.
    const int height = -(drawn.tmHeight - drawn.tmInternalLeading);
    ASSERT_LT(height, 0);
    Host::SetPort(window);
    ASSERT_NE(Host::OpenPicture(nullptr, {0, 0, Side, Side}), nullptr);
    draw();
    Host::ClosePicture();
    // Comparing whole lists also demands that the face is created exactly once, with no extra
    // record of height 0.
    EXPECT_EQ(RecordedFontHeights(22), std::vector<int>{height});
}

// The recording starts with its frame's window origin and extent (and the frame drawn with
// neither pen nor brush, for readers that map the bounds of the drawing): played back 1:1, the
// frame's top-left corner lands on the player's origin and nothing else shows.
TEST_F(Pictures, PlaybackPutsTheFramesCornerAtThePlayersOrigin) {
    // The frame is as large as the bitmap but starts at (20, 10), so playback has to shift the
    // drawing by that much.
    ASSERT_NE(Host::OpenPicture(nullptr, {20, 10, 20 + Side, 10 + Side}), nullptr);
    Host::SetForeColorIndex(0);
    Host::PaintRectangle({30, 20, 40, 30});
    Host::ClosePicture();
    PlayInto(played);
    int ink = 0;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            ink += BitmapPixel(played, x, y) != White ? 1 : 0;
        }
    }
    // Subtracting (20, 10) moves the rectangle to columns and rows 10 to 19. The white pixel
    // checked at (35, 25) lies where it would be without the shift.
    EXPECT_EQ(BitmapPixel(played, 10, 10), Black);
    EXPECT_EQ(BitmapPixel(played, 19, 19), Black);
    EXPECT_EQ(BitmapPixel(played, 35, 25), White);
    // The rectangle has 10 x 10 pixels, so a count of 100 leaves no room for a visible frame.
    EXPECT_EQ(ink, 100);
}

// Picture ports take no clip rectangle: what lies outside it is recorded.
TEST_F(Pictures, TheRecordingIsNotClipped) {
    Host::PortRecord* port = Host::OpenPicture(nullptr, {0, 0, Side, Side});
    ASSERT_NE(port, nullptr);
    // The call has no effect on a picture port: the clip rectangle read back is still the whole
    // frame.
    Host::ClipRect({0, 0, 10, 10});
    Host::Rect clip;
    Host::GetClipRect(clip);
    EXPECT_TRUE(Host::EqualRectangles(clip, {0, 0, Side, Side}));
    Host::SetForeColorIndex(0);
    Host::PaintRectangle({0, 0, 30, 30});
    Host::ClosePicture();
    PlayInto(played);
    EXPECT_EQ(BitmapPixel(played, 5, 5), Black);
    // This point is outside the requested 10 x 10 clip but inside the painted rectangle, so it
    // must have been recorded.
    EXPECT_EQ(BitmapPixel(played, 20, 20), Black);
}

// A metafile records no path: the polygon's points are kept and recorded as one polygon.
TEST_F(Pictures, APolygonPaintedWhileRecordingIsFilledOnPlayback) {
    ASSERT_NE(Host::OpenPicture(nullptr, {0, 0, Side, Side}), nullptr);
    Host::SetForeColorIndex(0);
    ASSERT_NO_FATAL_FAILURE(TraceTriangle());
    Host::PaintPolygon();
    Host::DisposePolygon();
    Host::ClosePicture();
    PlayInto(played);
    // The slanted side runs along x + y = 60: (20, 20) lies inside it and (45, 45) beyond it.
    EXPECT_EQ(BitmapPixel(played, 20, 20), Black);
    EXPECT_EQ(BitmapPixel(played, 45, 45), White);
    // The window was left alone, and it paints polygons through a path again.
    Host::SetPort(window);
    EXPECT_EQ(Pixel(20, 20), White);
    ASSERT_NO_FATAL_FAILURE(TraceTriangle());
    // A point on the traced top edge is still white: tracing only collects the outline, and
    // PaintPolygon does the drawing.
    EXPECT_EQ(Pixel(20, 10), White);
    Host::PaintPolygon();
    Host::DisposePolygon();
    EXPECT_EQ(Pixel(20, 20), Black);
}

TEST_F(Pictures, ANameTooLongForTheFileNameRecordsNothing) {
    // The last part alone is already PictureNameLength characters long, so with the folder in
    // front the name exceeds the limit on any machine.
    std::string name = Path("") + std::string(Host::PictureNameLength, 'p');
    EXPECT_EQ(Host::OpenPicture(name.c_str(), {0, 0, 10, 10}), nullptr);
    // A refused picture must not leave a recording half started; otherwise the picture port would
    // be current here.
    EXPECT_EQ(Current(), window);
    Host::SetPort(direct);
    EXPECT_EQ(Current(), direct);
}

// Without ClosePicture, KillPicture has to finish the metafile, write it and make the window
// current again.
TEST_F(Pictures, KillingARecordingPictureEndsItFirst) {
    std::string name = Path("open.wmf");
    ASSERT_NE(Host::OpenPicture(name.c_str(), {0, 0, 10, 10}), nullptr);
    Host::PaintRectangle({0, 0, 5, 5});
    EXPECT_TRUE(Host::KillPicture());
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(Current(), window);
}

struct ChecksumCase {
    std::uint16_t words[10];
    std::uint16_t checksum;
};

// The third row cancels bits between the first and the tenth word: 0xFFFF ^ 0x00FF = 0xFF00. In
// the last row each word has a bit of its own, so a skipped word would show as a missing bit in
// 0x03FF.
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
            // Splits each word low byte first, the order in which the header is stored.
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
