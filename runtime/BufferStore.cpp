// Storing buffers into files.
#include "runtime/BufferStore.h"

#include <cstring>
#include <vector>

#include "runtime/BinaryFiles.h"
#include "runtime/BufferLoad.h"
#include "runtime/FileReplacement.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "runtime/TextFiles.h"
#include "runtime/TextLines.h"
#include "toolkit/Cursor.h"
#include "toolkit/Settings.h"

namespace BufferStore {

namespace {

bool initialised = false;

// The type code of new files is set for one store and put back afterwards.
void SwapTypeCode(char (&code)[4]) {
    char previous[4];
    std::memcpy(previous, Files::TypeCode, sizeof previous);
    std::memcpy(Files::TypeCode, code, sizeof previous);
    std::memcpy(code, previous, sizeof previous);
}

// Whether a stored line is followed by the end of line. In wrap mode a line ending in the mark
// has the end of line in the mark's place (length loses the mark), any other non-empty line
// runs on into the next, and an empty line is an end of line; without wrap every line has one,
// the last one included.
bool TakesLineEnd(const char* text, std::int32_t& length, bool wrap) {
    if (!wrap) {
        return true;
    }
    if (length == 0) {
        return true;
    }
    const bool marked = text[length - 1] == BufferLoad::MarkChar;
    length -= marked ? 1 : 0;
    return marked;
}

// What an empty file is written from.
const char nothing = 0;

// Builds the whole-file image in "/Shell/Store.tmp" and writes it; FALSE when the image
// cannot be had, else TRUE with the write's result.
bool WriteImage(Buffer::Handle buffer, ConstCharArray name, void* cipher, bool wrap,
                std::int32_t& result) {
    const ConstCharArray endOfLine = Files::EndOfLineText();
    const std::int32_t endLength = endOfLine.high;
    const std::int32_t count = TextLines::LineCount(buffer);
    std::vector<std::int32_t> lengths(static_cast<std::size_t>(count));
    std::int64_t total = 0;
    for (std::int32_t n = 1; n <= count; ++n) {
        lengths[static_cast<std::size_t>(n) - 1] = TextLines::LineLength(buffer, n);
        total += lengths[static_cast<std::size_t>(n) - 1] + endLength;
    }
    if (total > 0x7FFFFFFF - Buffer::SystemBlockSize) {
        return false;
    }
    Buffer::Handle store = Buffer::Create("/Shell/Store.tmp", Buffer::Block);
    if (store == nullptr) {
        return false;
    }
    const char* image = &nothing;
    std::int32_t size = 0;
    if (total > 0) {
        void* adr = nullptr;
        Buffer::AllocateData(store, static_cast<std::int32_t>(total), adr);
        if (adr == nullptr) {
            Buffer::Delete(store);
            return false;
        }
        char* at = static_cast<char*>(adr);
        image = at;
        for (std::int32_t n = 1; n <= count; ++n) {
            std::int32_t length = lengths[static_cast<std::size_t>(n) - 1];
            if (length > 0) {
                std::memcpy(at, TextLines::LineText(buffer, n), static_cast<std::size_t>(length));
            }
            const bool end = TakesLineEnd(at, length, wrap);
            at += length;
            if (end) {
                std::memcpy(at, endOfLine.chars, static_cast<std::size_t>(endLength));
                at += endLength;
            }
        }
        size = static_cast<std::int32_t>(at - image);
    }
    BinaryFiles::WriteWholeFile(name, cipher, size, image);
    result = Files::LastResult;
    Buffer::Delete(store);
    return true;
}

// Writes the lines one at a time, with the same joins as the image in wrap mode.
std::int32_t WriteLines(Buffer::Handle buffer, ConstCharArray name, void* cipher, bool wrap) {
    Files::FileRec rec;
    if (!TextFiles::OpenText(name, cipher,
                             Files::OpenWrite | Files::OpenCreate | Files::OpenTruncate, rec)) {
        return Files::LastResult;
    }
    std::int32_t result = 0;
    const std::int32_t count = TextLines::LineCount(buffer);
    for (std::int32_t n = 1; n <= count && result == 0; ++n) {
        Cursor::AnimateBusy();
        const char* text = TextLines::LineText(buffer, n);
        const char* line = text != nullptr ? text : "";
        std::int32_t length = static_cast<std::int32_t>(std::strlen(line));
        const bool end = TakesLineEnd(line, length, wrap);
        const bool written = end ? TextFiles::WriteLine(rec, length, line)
                                 : BinaryFiles::WriteBinary(rec, length, line);
        if (!written) {
            result = Files::LastResult;
        }
    }
    if (!TextFiles::CloseText(rec) && result == 0) {
        result = Files::LastResult;
    }
    return result;
}

std::int32_t Finished(std::int32_t result) {
    Files::LastResult = result;
    return result;
}

} // namespace

std::int32_t StoreText(Buffer::Handle buffer, ConstCharArray name, void* cipher) {
    if (buffer == nullptr || Buffer::GetKind(buffer) != Buffer::Text) {
        return Finished(Files::UserError);
    }
    const std::int32_t cursorKind = Cursor::CursorKind();
    Cursor::AnimateBusy();
    // Wrap mode goes with the whole-file route.
    const bool wrap = Settings::Prefs.wholeFileMode != 0 && Settings::Prefs.lineWrapMode != 0;
    char type[4] = {'T', 'E', 'X', 'T'};
    SwapTypeCode(type);
    FileReplacement::Replacement replacement;
    std::int32_t result = replacement.Begin(name);
    if (result == 0) {
        bool built = false;
        if (Settings::Prefs.wholeFileMode != 0) {
            // Off while the image is built; on again once it was, else until the settings
            // set it again.
            Settings::Prefs.wholeFileMode = 0;
            built = WriteImage(buffer, replacement.Name(), cipher, wrap, result);
            if (built) {
                Settings::Prefs.wholeFileMode = 1;
            }
        }
        if (!built) {
            result = WriteLines(buffer, replacement.Name(), cipher, wrap);
        }
        result = replacement.End(result);
        if (result == 0) {
            TextLines::SetModified(buffer, false);
        }
    }
    SwapTypeCode(type);
    Cursor::SetCursorKind(cursorKind);
    return Finished(result);
}

std::int32_t StoreBinary(Buffer::Handle buffer, ConstCharArray name, void* cipher) {
    Buffer::Kind kind = Buffer::Heap;
    void* data = nullptr;
    std::int32_t size = 0;
    if (buffer != nullptr) {
        Buffer::GetData(buffer, kind, data, size);
    }
    if (kind != Buffer::Block) {
        return Finished(Files::UserError);
    }
    char type[4] = {'B', 'I', 'N', 'A'};
    SwapTypeCode(type);
    FileReplacement::Replacement replacement;
    std::int32_t result = replacement.Begin(name);
    if (result == 0) {
        std::int32_t count = data != nullptr ? size : 0;
        BinaryFiles::WriteWholeFile(replacement.Name(), cipher, count,
                                    data != nullptr ? data : &nothing);
        result = replacement.End(Files::LastResult);
    }
    SwapTypeCode(type);
    return Finished(result);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Buffer::Init();
    Files::Init();
    BinaryFiles::Init();
    TextFiles::Init();
    TextLines::Init();
    Strings::Init();
    Cursor::Init();
    Settings::Init();
}

} // namespace BufferStore
