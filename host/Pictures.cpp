// Pictures recorded as Windows metafiles and written as placeable metafile files.
#include <cstring>

#include "host/HostFiles.h"
#include "host/HostPorts.h"
#include "host/HostShapes.h"
#include "host/PortRecord.h"
#include "runtime/FileReplacement.h"

namespace Host {

PortRecord* RecordingPicture = nullptr;

namespace {

struct PictureState {
    PortRecord port;
    PictureRecord record;
    PortRecord* previousPort;
    char fileName[PictureNameLength + 1];
    std::uint8_t header[PlaceableHeaderSize];
};

PictureState Picture = {};

HMETAFILE ToHmetafile(MetafileHandle handle) {
    return reinterpret_cast<HMETAFILE>(handle);
}

void PutWord(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PrepareHeader(const Rect& frame, std::uint8_t* header) {
    PutWord(header + 0, 0xCDD7);
    PutWord(header + 2, 0x9AC6);
    PutWord(header + 4, 0);
    PutWord(header + 6, static_cast<std::uint16_t>(frame.left));
    PutWord(header + 8, static_cast<std::uint16_t>(frame.top));
    PutWord(header + 10, static_cast<std::uint16_t>(frame.right));
    PutWord(header + 12, static_cast<std::uint16_t>(frame.bottom));
    PutWord(header + 14, static_cast<std::uint16_t>(WindowPixelsPerInch(nullptr, LOGPIXELSY)));
    PutWord(header + 16, 0);
    PutWord(header + 18, 0);
    PutWord(header + 20, PlaceableChecksum(header));
}

// The frame at the start of a recording: its window origin and extent, so that a player maps
// the frame onto its area; and the frame as a rectangle drawn with neither pen nor brush, which
// shows nothing but makes the frame the bounds of the drawing for readers that map those
// (libwmf). The player's own state is saved first and restored at the end (EndRecording).
void RecordFrame(HDC dc, const Rect& frame) {
    SaveDC(dc);
    SetWindowOrgEx(dc, frame.left, frame.top, nullptr);
    if (frame.right <= frame.left || frame.bottom <= frame.top) {
        return;
    }
    SetWindowExtEx(dc, frame.right - frame.left, frame.bottom - frame.top, nullptr);
    SaveDC(dc);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
    RestoreDC(dc, -1);
}

// Gives the player back the origin, extent and objects it had before the picture played.
void EndRecording(HDC dc) {
    RestoreDC(dc, -1);
}

// TRUE unless the name is that of something other than a disk file (a device, a pipe).
bool DiskFileOrNone(const char* name) {
    HANDLE file = CreateFileA(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return true;
    }
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return disk;
}

// Writes the bytes as the named file's contents through a temporary file beside it, which
// replaces it only once written whole: a picture that fails to be written (a full disk, a
// read-only or held file) leaves the previous file as it was.
bool WriteWholeFile(const char* name, const void* bytes, DWORD size) {
    if (!DiskFileOrNone(name)) {
        return false;
    }
    FileReplacement::Replacement replacement;
    if (replacement.Begin(FromCString(name)) != 0) {
        return false;
    }
    FileHandle handle = NoFile;
    std::int32_t result = OpenFileByName(replacement.Name().chars, handle, FileWrite);
    if (result == 0) {
        std::int32_t count = static_cast<std::int32_t>(size);
        result = WriteFileBytes(handle, count, bytes);
        const std::int32_t closed = CloseFileHandle(handle);
        result = result != 0 ? result : closed;
    }
    return replacement.End(result) == 0;
}

} // namespace

std::uint16_t PlaceableChecksum(const std::uint8_t* header) {
    std::uint16_t sum = 0;
    for (int i = 0; i < 10; ++i) {
        sum ^= static_cast<std::uint16_t>(header[2 * i] | (header[2 * i + 1] << 8));
    }
    return sum;
}

PortRecord* OpenPicture(const char* name, const Rect& frame) {
    // A cut name would name another file.
    if (name != nullptr && strnlen(name, PictureNameLength + 1) > PictureNameLength) {
        return nullptr;
    }
    if (RecordingPicture != nullptr || Picture.record.metafile != nullptr) {
        KillPicture();
    }
    HDC dc = CreateMetaFileA(nullptr);
    if (dc == nullptr) {
        return nullptr;
    }
    RecordFrame(dc, frame);
    PortRecord& port = Picture.port;
    port = {};
    port.kind = PortPicture;
    port.dc = dc;
    SetNewPortDefaults(port);
    port.portRect = frame;
    Picture.record = {&port, nullptr, 0, frame};
    Picture.previousPort = CurrentPort;
    SetPort(&port);
    RecordingPicture = &port;
    MoveToEx(dc, 0, 0, nullptr);
    Picture.fileName[0] = '\0';
    if (name != nullptr && name[0] != '\0') {
        std::strcpy(Picture.fileName, name);
        PrepareHeader(frame, Picture.header);
    }
    return &port;
}

void ClosePicture() {
    if (RecordingPicture == nullptr) {
        return;
    }
    RecordingPicture = nullptr;
    PortRecord* previous = Picture.previousPort;
    Picture.previousPort = nullptr;
    // Leaving the picture port puts the stock objects back into the recording.
    SetPort(previous);
    if (CurrentPort == &Picture.port) {
        SetPort(nullptr);
    }
    HDC dc = Picture.port.dc;
    Picture.port.dc = nullptr;
    EndRecording(dc);
    Picture.record.metafile = reinterpret_cast<MetafileHandle>(CloseMetaFile(dc));
}

bool WritePictureFile() {
    if (Picture.fileName[0] == '\0') {
        return true;
    }
    HMETAFILE metafile = ToHmetafile(Picture.record.metafile);
    UINT size = metafile != nullptr ? GetMetaFileBitsEx(metafile, 0, nullptr) : 0;
    if (size == 0) {
        return false;
    }
    DWORD total = PlaceableHeaderSize + size;
    auto* bytes = static_cast<std::uint8_t*>(HeapAlloc(GetProcessHeap(), 0, total));
    if (bytes == nullptr) {
        HostMessageBox(FrameHwnd(), "Out of memory.", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    std::memcpy(bytes, Picture.header, PlaceableHeaderSize);
    bool ok = GetMetaFileBitsEx(metafile, size, bytes + PlaceableHeaderSize) == size &&
              WriteWholeFile(Picture.fileName, bytes, total);
    HeapFree(GetProcessHeap(), 0, bytes);
    return ok;
}

bool KillPicture() {
    ClosePicture();
    bool written = WritePictureFile();
    if (Picture.record.metafile != nullptr) {
        DeleteMetaFile(ToHmetafile(Picture.record.metafile));
        Picture.record.metafile = nullptr;
    }
    Picture.fileName[0] = '\0';
    return written;
}

const PictureRecord& GetPicturePort() {
    return Picture.record;
}

} // namespace Host
