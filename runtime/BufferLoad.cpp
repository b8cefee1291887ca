// Loading files into buffers.
#include "runtime/BufferLoad.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/BinaryFiles.h"
#include "runtime/FileOrigin.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"
#include "runtime/TextFiles.h"
#include "runtime/TextLines.h"
#include "shell/ShellGlobals.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Cursor.h"
#include "toolkit/Settings.h"

namespace BufferLoad {

namespace {

bool initialised = false;

constexpr std::int32_t DefaultWrapWidth = 80;

// Appends lines to a Text buffer that holds none. Without a line limit the table is reserved
// in steps that double, so that a file of many lines costs linear time; with one, every line
// is appended (the oldest dropping out at the limit).
class LineSink {
  public:
    explicit LineSink(Buffer::Handle target) : buffer(target) {
        const std::int32_t limit = TextLines::GetMaxLines(buffer);
        reserving = limit == 0 || limit == TextLines::NoLimit;
    }

    // A line of `length` characters, none of them NUL.
    void Add(const char* text, std::int32_t length) {
        if (reserving && filled == reserved) {
            const std::int32_t step = std::max(TextLines::Growth, reserved);
            if (step <= TextLines::NoLimit - reserved &&
                TextLines::InsertLines(buffer, reserved + 1, step)) {
                reserved += step;
            } else {
                reserving = false;
            }
        }
        const ConstCharArray line = length > 0 ? ConstCharArray(text, length - 1) : "";
        if (!reserving) {
            TextLines::AppendLine(buffer, line);
            return;
        }
        ++filled;
        if (length > 0) {
            TextLines::SetLine(buffer, filled, line);
        }
    }

    // Removes the lines reserved but not used; the modified flag stays as it was.
    void Finish() {
        if (reserved > filled) {
            const bool modified = TextLines::IsModified(buffer);
            TextLines::DeleteLines(buffer, filled + 1, reserved - filled);
            TextLines::SetModified(buffer, modified);
        }
        reserved = filled;
    }

  private:
    Buffer::Handle buffer;
    bool reserving;
    std::int32_t filled = 0;   // lines given their text
    std::int32_t reserved = 0; // empty lines inserted ahead; at least `filled`
};

// Wrap mode breaks lines at the columns of the editor's terminal.
std::int32_t WrapWidth() {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    ANSITerm::GetSize(ShellGlobals::EditorTerminal, rows, columns);
    return columns > 0 ? columns : DefaultWrapWidth;
}

// The buffer's path: the name's directory up to its last separator, else the current
// directory.
void SetBufferPath(Buffer::Handle buffer, ConstCharArray name) {
    char normal[256];
    Strings::Assign(normal, name);
    bool changed = false;
    Files::NormalizePath(normal, changed);
    char path[Buffer::PathSize] = "";
    if (Files::GetDirectory(normal, path) <= 0) {
        Strings::Assign(path, Files::CurrentDirectory);
    }
    Buffer::SetPath(buffer, path);
}

// Reads the whole file into the data block of a Block buffer that has none; an empty file
// allocates nothing (data nil, size 0).
std::int32_t ReadImage(ConstCharArray name, void* cipher, Buffer::Handle buffer, char*& data,
                       std::int32_t& size) {
    data = nullptr;
    size = 0;
    Files::FileRec rec;
    if (!BinaryFiles::OpenBinary(name, cipher, Files::OpenRead, rec)) {
        return Files::LastResult;
    }
    std::int32_t length = 0;
    std::int32_t result = 0;
    if (!BinaryFiles::GetFileEOF(rec, length)) {
        result = Files::LastResult;
    } else if (length > 0) {
        void* adr = nullptr;
        Buffer::AllocateData(buffer, length, adr);
        if (adr == nullptr) {
            result = Files::UserError;
        } else {
            char* bytes = static_cast<char*>(adr);
            std::int32_t got = 0;
            while (got < length) {
                std::int32_t count = length - got;
                if (!BinaryFiles::ReadBinary(rec, count, bytes + got)) {
                    result = Files::LastResult;
                    break;
                }
                got += count;
            }
            data = bytes;
            size = got;
        }
    }
    if (!BinaryFiles::CloseBinary(rec) && result == 0) {
        result = Files::LastResult;
    }
    return result;
}

// The line [text, text + length) broken into lines of the buffer at `width`: each holds at
// most width characters and ends after its last blank or backslash at index 2 or later, when
// there is one. The last part is left for the caller.
void BreakLine(LineSink& sink, const char*& text, std::int32_t& length, std::int32_t width) {
    while (length >= width) {
        std::int32_t part = width;
        for (std::int32_t i = width - 1; i >= 2; --i) {
            if (text[i] == ' ' || text[i] == '\\') {
                part = i + 1;
                break;
            }
        }
        sink.Add(text, part);
        text += part;
        length -= part;
    }
}

char* Next(char* from, char* end, char c) {
    void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return found != nullptr ? static_cast<char*>(found) : end;
}

// Splits a whole-file image into lines: NULs are dropped; CR, LF and CR LF end a line. In
// wrap mode (width > 0) a line with its end gets the mark, and lines break at the width. The
// result: the number of NULs dropped.
std::int32_t SplitImage(char* image, std::int32_t size, LineSink& sink, std::int32_t width) {
    char* const end = std::memchr(image, '\0', static_cast<std::size_t>(size)) != nullptr
                          ? std::remove(image, image + size, '\0')
                          : image + size;
    const auto dropped = static_cast<std::int32_t>(image + size - end);
    // The next LF and the next CR at or after the line's start (end when there is none).
    char* lineFeed = Next(image, end, '\n');
    char* carriageReturn = Next(image, end, '\r');
    char* p = image;
    while (p < end) {
        if (lineFeed < p) {
            lineFeed = Next(p, end, '\n');
        }
        if (carriageReturn < p) {
            carriageReturn = Next(p, end, '\r');
        }
        char* stop = std::min(lineFeed, carriageReturn);
        const char* text = p;
        std::int32_t length = static_cast<std::int32_t>(stop - p);
        if (width > 0) {
            BreakLine(sink, text, length, width);
        }
        if (stop == end) {
            if (length > 0) {
                sink.Add(text, length);
            }
            break;
        }
        p = stop + (*stop == '\r' && stop + 1 < end && stop[1] == '\n' ? 2 : 1);
        if (width > 0) {
            *stop = MarkChar;
            ++length;
        }
        sink.Add(text, length);
    }
    sink.Finish();
    return dropped;
}

// Reads the file line by line into the buffer, joining the pieces of a line longer than a
// piece. The end of the file clears the modified flag; a read error keeps the lines read.
std::int32_t LoadLines(ConstCharArray name, void* cipher, Buffer::Handle buffer) {
    Files::FileRec rec;
    if (!TextFiles::OpenText(name, cipher, Files::OpenRead, rec)) {
        return Files::LastResult;
    }
    LineSink sink(buffer);
    std::string line;
    bool pending = false; // the line has pieces not yet added
    char piece[PieceLength + 1];
    std::int32_t result = 0;
    for (;;) {
        if (!pending) {
            Cursor::AnimateBusy();
        }
        std::int32_t count = PieceLength;
        if (!TextFiles::ReadLine(rec, count, piece)) {
            result = Files::LastResult == Files::EndOfFile ? 0 : Files::LastResult;
            if (pending) {
                sink.Add(line.data(), static_cast<std::int32_t>(line.size()));
            }
            break;
        }
        if (count == PieceLength) {
            // No line end among the bytes read: the line goes on.
            line.append(piece, static_cast<std::size_t>(count));
            pending = true;
            continue;
        }
        if (pending) {
            line.append(piece, static_cast<std::size_t>(count));
            sink.Add(line.data(), static_cast<std::int32_t>(line.size()));
            line.clear();
            pending = false;
        } else {
            sink.Add(piece, count);
        }
    }
    sink.Finish();
    if (result == 0) {
        TextLines::SetModified(buffer, false);
    }
    TextFiles::CloseText(rec);
    SetBufferPath(buffer, name);
    return result;
}

// What the buffer's text was read from: a file that is there but could not be read is told
// from one that is not there.
void NoteOrigin(Buffer::Handle buffer, ConstCharArray name, std::int32_t result,
                std::int32_t dropped, void* cipher) {
    if (result == 0 || Files::IsAbsent(result)) {
        FileOrigin::NoteRead(buffer, name, dropped, cipher != nullptr);
    } else {
        FileOrigin::NoteUnread(buffer, name, result);
    }
}

std::int32_t Finished(std::int32_t result, std::int32_t cursorKind) {
    Cursor::SetCursorKind(cursorKind);
    Files::LastResult = result;
    return result;
}

} // namespace

std::int32_t LoadText(ConstCharArray name, void* cipher, Buffer::Handle buffer) {
    if (buffer == nullptr || Buffer::GetKind(buffer) != Buffer::Text ||
        TextLines::LineCount(buffer) != 0) {
        Files::LastResult = Files::UserError;
        return Files::LastResult;
    }
    const std::int32_t kind = Cursor::CursorKind();
    Cursor::AnimateBusy();
    Buffer::Handle image = Settings::Prefs.wholeFileMode != 0
                               ? Buffer::Create("/Shell/Load.tmp", Buffer::Block)
                               : nullptr;
    if (image == nullptr) {
        const std::int32_t result = LoadLines(name, cipher, buffer);
        NoteOrigin(buffer, name, result, 0, cipher);
        return Finished(result, kind);
    }
    char* data = nullptr;
    std::int32_t size = 0;
    std::int32_t dropped = 0;
    const std::int32_t result = ReadImage(name, cipher, image, data, size);
    if (result == 0 && size > 0) {
        LineSink sink(buffer);
        dropped =
            SplitImage(data, size, sink,
                       Settings::Prefs.lineWrapMode != 0 ? std::min(WrapWidth(), PieceLength) : 0);
        SetBufferPath(buffer, name);
        TextLines::SetModified(buffer, false);
    }
    Buffer::Delete(image);
    NoteOrigin(buffer, name, result, dropped, cipher);
    return Finished(result, kind);
}

std::int32_t LoadBinary(ConstCharArray name, void* cipher, Buffer::Handle buffer) {
    Buffer::Kind kind = Buffer::Heap;
    void* data = nullptr;
    std::int32_t size = 0;
    if (buffer != nullptr) {
        Buffer::GetData(buffer, kind, data, size);
    }
    if (kind != Buffer::Block || data != nullptr) {
        Files::LastResult = Files::UserError;
        return Files::LastResult;
    }
    const std::int32_t cursorKind = Cursor::CursorKind();
    Cursor::AnimateBusy();
    char* image = nullptr;
    const std::int32_t result = ReadImage(name, cipher, buffer, image, size);
    if (result == 0) {
        SetBufferPath(buffer, name);
    }
    return Finished(result, cursorKind);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Buffer::Init();
    Files::Init();
    FileOrigin::Init();
    BinaryFiles::Init();
    TextFiles::Init();
    TextLines::Init();
    Strings::Init();
    Cursor::Init();
    Settings::Init();
    ShellGlobals::Init();
}

} // namespace BufferLoad
