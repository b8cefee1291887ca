// The Windows clipboard: text in and out, the last closed picture out, the change counter.
#include <climits>
#include <cstring>

#include "host/HostClipboard.h"
#include "host/HostShapes.h"
#include "host/HostSystem.h"
#include "host/Win32.h"

namespace Host {

namespace {

std::uint32_t changeCount = 0;

constexpr int OpenAttempts = 10;
constexpr DWORD OpenRetryMilliseconds = 20;

// A moveable shareable block of `size` bytes holding `data`, for the clipboard to own; nil
// without memory.
HGLOBAL SharedCopy(const void* data, SIZE_T size) {
    HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    if (global == nullptr) {
        return nullptr;
    }
    void* bytes = GlobalLock(global);
    if (bytes == nullptr) {
        GlobalFree(global);
        return nullptr;
    }
    std::memcpy(bytes, data, size);
    GlobalUnlock(global);
    return global;
}

// Hands the block over; on refusal it is still ours and freed. 0 when the clipboard took it.
std::int32_t HandOver(UINT format, HGLOBAL global) {
    if (SetClipboardData(format, global) == nullptr) {
        GlobalFree(global);
        return 1;
    }
    return 0;
}

std::int32_t PutText(std::int32_t size, const void* data) {
    if (size < 1 || data == nullptr) {
        return 1;
    }
    HGLOBAL global = SharedCopy(data, static_cast<SIZE_T>(size));
    return global == nullptr ? 1 : HandOver(CF_TEXT, global);
}

// The last closed picture: a copy of its metafile in a metafile picture of its frame, in
// pixels (one unit per pixel).
std::int32_t PutPicture() {
    const PictureRecord& picture = GetPicturePort();
    if (picture.metafile == nullptr) {
        return 1;
    }
    HMETAFILE copy = CopyMetaFileA(reinterpret_cast<HMETAFILE>(picture.metafile), nullptr);
    if (copy == nullptr) {
        return 1;
    }
    METAFILEPICT block = {};
    block.mm = MM_TEXT;
    block.xExt = picture.frame.right - picture.frame.left;
    block.yExt = picture.frame.bottom - picture.frame.top;
    block.hMF = copy;
    HGLOBAL global = SharedCopy(&block, sizeof block);
    if (global == nullptr) {
        DeleteMetaFile(copy);
        return 1;
    }
    if (HandOver(CF_METAFILEPICT, global) != 0) {
        DeleteMetaFile(copy);
        return 1;
    }
    return 0;
}

} // namespace

bool OpenClipboardHost() {
    // Another program (a clipboard viewer or manager) may hold the clipboard open for a moment.
    for (int attempt = 0; attempt < OpenAttempts; ++attempt) {
        if (OpenClipboard(FrameHwnd()) != FALSE) {
            return true;
        }
        Sleep(OpenRetryMilliseconds);
    }
    return false;
}

void CloseClipboardHost() {
    CloseClipboard();
}

void EmptyClipboardHost() {
    ++changeCount;
    EmptyClipboard();
}

std::uint32_t ClipboardChangeCount() {
    if (GetClipboardOwner() != FrameHwnd()) {
        ++changeCount;
    }
    return changeCount;
}

std::int32_t GetClipboardText(void*& block) {
    block = nullptr;
    if (!IsClipboardFormatAvailable(CF_TEXT)) {
        return 0;
    }
    HANDLE data = GetClipboardData(CF_TEXT);
    if (data == nullptr) {
        CloseClipboard();
        return 0;
    }
    const SIZE_T size = GlobalSize(data);
    const void* text = GlobalLock(data);
    if (text == nullptr) {
        return 0;
    }
    // Text beyond 2 GB is cut to what a block size can name.
    const std::int32_t length = size > INT_MAX ? INT_MAX : static_cast<std::int32_t>(size);
    block = NewBlock(length);
    if (block != nullptr) {
        std::memcpy(block, text, static_cast<std::size_t>(length));
    }
    GlobalUnlock(data);
    return block == nullptr ? 0 : length;
}

std::int32_t PutClipboard(std::int32_t size, std::uint32_t type, const void* data) {
    if (type == ClipboardText) {
        return PutText(size, data);
    }
    if (type == ClipboardPicture) {
        return PutPicture();
    }
    return 0;
}

} // namespace Host
