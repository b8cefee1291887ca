// Writes picture files for outside readers: a graphics port placed away from its window's
// corner records a rectangle inset 20 pixels, an oval, a line and a text, and stops recording,
// which writes the placeable metafile named by the first argument. With a second argument, the
// host's picture port records the same shapes and "Talquin picture" in font 22 at the size a
// port starts with (none set), into the file it names. Exit code 0 when written.
#include <windows.h>

#include <cstdio>

#include "host/HostEntry.h"
#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/HostText.h"
#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"
#include "toolkit/Graf.h"
#include "toolkit/Wind.h"

namespace {

// The port's pixel rectangle in its window: the picture's frame.
constexpr std::int32_t Left = 40;
constexpr std::int32_t Top = 30;
constexpr std::int32_t Width = 200;
constexpr std::int32_t Height = 150;

bool FileExists(const char* name) {
    return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES;
}

// The frame (0, 0, 200, 150): the rectangle 20 pixels inside it, the oval round (51, 73) of
// radius 18, the line from (31, 119) to (81, 99), and the text on the baseline at row 40 from
// column 30, in font 22 with its size left as the picture port starts.
bool WriteDefaultSizePicture(const char* name) {
    DeleteFileA(name);
    if (Host::OpenPicture(name, {0, 0, Width, Height}) == nullptr) {
        return false;
    }
    Host::SetPenSize(1, 1);
    Host::SetForeColorIndex(0);
    Host::FrameRectangle({20, 20, 180, 130});
    Host::FrameOval({33, 55, 69, 91});
    Host::MovePenTo(31, 119);
    Host::DrawLineTo(81, 99);
    Host::SetTextFont(22);
    Host::MovePenTo(30, 40);
    Host::DrawTextAt("Talquin picture", 0, 15);
    return Host::KillPicture() && FileExists(name);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: picture_writer file.wmf\n");
        return 2;
    }
    DeleteFileA(argv[1]);
    Host::KeepInstance(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    Host::CopyCommandLine();
    Host::HostInit();
    Host::DrainMessages();
    Wind::Init();
    Buffer::Create("/Shell", Buffer::Directory);
    if (!Graf::InitColors()) {
        std::printf("no graphics heap\n");
        return 1;
    }
    Wind::WindowBounds bounds = {10, 10, 330, 250, 22, 12};
    Graf::GrafPort* root = Wind::OpenWind(0, bounds, 8, FromCString("Picture"), true, true, true);
    Graf::GrafPort* port =
        root != nullptr ? Graf::NewSubPort(root, Left, Top, Left + Width, Top + Height, false)
                        : nullptr;
    if (port == nullptr) {
        std::printf("no port\n");
        return 1;
    }
    Host::DrainMessages();
    // One world unit a pixel: x from the port's left + 1, y up from its bottom - 1.
    Graf::SetWorld(port, 0, 0, Width - 2, Height - 2);
    Graf::SetRecording(port, 2, FromCString(argv[1]));
    Graf::SetPenSize(port, 1);
    // Pixels 20 to 179 across and 20 to 129 down of the frame.
    Graf::FrameRectWorld(port, 19, Height - 2 - 129, Width - 2 - 19, Height - 2 - 19);
    Graf::FrameCircleWorld(port, 50, 90, 18);
    Graf::DrawLine(port, 30, 30, 80, 50);
    Graf::SetFont(port, 21, 24, 0);
    // The baseline at frame row 110, from column 110.
    Graf::DrawStringWorld(port, 109, Height - 2 - 109, "HH");
    Graf::SetRecording(port, 0, "");
    const bool second = argc < 3 || WriteDefaultSizePicture(argv[2]);
    if (argc >= 3) {
        std::printf(second ? "written %s\n" : "not written: %s\n", argv[2]);
    }
    Wind::CloseWind(root);
    Host::ShutDownHost();
    const bool written = FileExists(argv[1]);
    std::printf(written ? "written %s\n" : "not written: %s\n", argv[1]);
    return written && second ? 0 : 1;
}
