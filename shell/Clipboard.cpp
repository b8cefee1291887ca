// Exchange of text and pictures with the Windows clipboard.
#include "shell/Clipboard.h"

#include <cstdint>

#include "host/HostClipboard.h"
#include "host/HostSystem.h"
#include "runtime/Buffer.h"
#include "runtime/TextLines.h"
#include "shell/KeypadCommands.h"
#include "toolkit/Graf.h"

namespace Clipboard {

namespace {

bool initialised = false;

constexpr char CR = 13;
constexpr char LF = 10;
constexpr std::int32_t LineLimit = 256;

// The bytes of the clipboard text of the buffer's lines: their lengths, a CR LF between two
// lines and the NUL. -1 when that passes what a block can hold.
std::int32_t TextSize(Buffer::Handle paste) {
    if (paste == nullptr) {
        return 1;
    }
    const std::int32_t lines = TextLines::LineCount(paste);
    std::int64_t size = 1;
    for (std::int32_t n = 1; n <= lines; ++n) {
        size += TextLines::LineLength(paste, n) + (n < lines ? 2 : 0);
        if (size > INT32_MAX) {
            return -1;
        }
    }
    return static_cast<std::int32_t>(size);
}

// The buffer's lines as clipboard text into `text`, which holds TextSize bytes, zero-filled.
void WriteText(Buffer::Handle paste, char* text) {
    const std::int32_t lines = paste != nullptr ? TextLines::LineCount(paste) : 0;
    for (std::int32_t n = 1; n <= lines; ++n) {
        const std::int32_t length = TextLines::LineLength(paste, n);
        if (length > 0) {
            TextLines::GetLine(paste, n, CharArray(text, length - 1));
            text += length;
        }
        if (n < lines) {
            *text++ = CR;
            *text++ = LF;
        }
    }
}

} // namespace

bool AppendClipboardLines(Buffer::Handle buffer, const char* text, std::int32_t size) {
    if (text == nullptr || size < 1 || text[0] == '\0') {
        return false;
    }
    bool cut = false;
    char line[LineLimit + 1];
    std::int32_t length = 0;
    auto endLine = [&] {
        line[length] = '\0';
        TextLines::AppendLine(buffer, line);
        length = 0;
    };
    for (std::int32_t i = 0; i < size && text[i] != '\0'; ++i) {
        const char ch = text[i];
        if (ch == CR) {
            endLine();
        } else if (ch != LF) {
            // A full line ends only when more text follows it on its line, so that a CR
            // after it ends no second, empty line.
            if (length == LineLimit) {
                endLine();
                cut = true;
            }
            line[length++] = ch;
        }
    }
    endLine();
    return cut;
}

bool LinesCut = false;

void ZeroClipboard() {
    if (!Host::OpenClipboardHost()) {
        return;
    }
    Host::EmptyClipboardHost();
    Host::CloseClipboardHost();
}

void PasteBufferToClipboard() {
    if (!Host::OpenClipboardHost()) {
        return;
    }
    Host::EmptyClipboardHost();
    Buffer::Handle paste = Buffer::Find(KeypadCommands::PasteBufferName);
    const std::int32_t size = TextSize(paste);
    char* text = size > 0 ? static_cast<char*>(Host::NewBlock(size)) : nullptr;
    if (text != nullptr) {
        WriteText(paste, text);
        Host::PutClipboard(size, Host::ClipboardText, text);
        Host::DisposeBlock(text);
    }
    Host::CloseClipboardHost();
}

void ClipboardToPasteBuffer() {
    LinesCut = false;
    Buffer::Handle paste = Buffer::Create(KeypadCommands::PasteBufferName, Buffer::Text);
    if (paste == nullptr || !Host::OpenClipboardHost()) {
        return;
    }
    void* block = nullptr;
    const std::int32_t size = Host::GetClipboardText(block);
    LinesCut = AppendClipboardLines(paste, static_cast<const char*>(block), size);
    Host::DisposeBlock(block);
    Host::CloseClipboardHost();
}

void CopyPictureToClipboard() {
    if (!Host::OpenClipboardHost()) {
        return;
    }
    Host::EmptyClipboardHost();
    if (Graf::CurrentPicture != nullptr) {
        Host::PutClipboard(0, Host::ClipboardPicture, nullptr);
    }
    Host::CloseClipboardHost();
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Buffer::Init();
    TextLines::Init();
    Graf::Init();
    LinesCut = false;
}

} // namespace Clipboard
