// A window of the test program other than the frame that owns the Windows clipboard as another
// program would: it opens, empties and sets the clipboard itself, and reads it back.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace TestSupport {

class ClipboardOwner {
  public:
    using Bytes = std::vector<std::uint8_t>;

    ClipboardOwner() {
        hwnd = CreateWindowExA(0, "STATIC", "clipboard owner", WS_POPUP, 0, 0, 10, 10, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~ClipboardOwner() { DestroyWindow(hwnd); }
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    // The bytes as the clipboard's text, exactly: a missing NUL stays missing.
    bool PutText(const Bytes& bytes) const {
        if (!Open()) {
            return false;
        }
        EmptyClipboard();
        HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        bool put = false;
        if (void* data = GlobalLock(global)) {
            std::memcpy(data, bytes.data(), bytes.size());
            GlobalUnlock(global);
            put = SetClipboardData(CF_TEXT, global) != nullptr;
        }
        CloseClipboard();
        return put;
    }
    bool PutText(const std::string& text) const { return PutText(Bytes(text.begin(), text.end())); }
    // Text announced, to be rendered when asked for; this window never renders it.
    bool PromiseText() const {
        if (!Open()) {
            return false;
        }
        EmptyClipboard();
        SetClipboardData(CF_TEXT, nullptr);
        CloseClipboard();
        return IsClipboardFormatAvailable(CF_TEXT) != FALSE;
    }
    // Emptied, so that this window owns a clipboard without data.
    bool Empty() const {
        if (!Open()) {
            return false;
        }
        EmptyClipboard();
        CloseClipboard();
        return true;
    }
    // Every byte of the clipboard's text block; none without text.
    Bytes TextBlock() const {
        Bytes bytes;
        if (!Open()) {
            return bytes;
        }
        if (HANDLE data = GetClipboardData(CF_TEXT)) {
            if (const auto* first = static_cast<const std::uint8_t*>(GlobalLock(data))) {
                bytes.assign(first, first + GlobalSize(data));
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
        return bytes;
    }
    // The clipboard's text up to its NUL.
    std::string Text() const {
        Bytes bytes = TextBlock();
        std::string text(bytes.begin(), bytes.end());
        return text.substr(0, text.find('\0'));
    }
    // The formats on the clipboard; -1 when it cannot be opened.
    int FormatCount() const {
        if (!Open()) {
            return -1;
        }
        int count = CountClipboardFormats();
        CloseClipboard();
        return count;
    }

    HWND hwnd = nullptr;

  private:
    bool Open() const { return OpenClipboard(hwnd) != FALSE; }
};

} // namespace TestSupport
