// The Shell's tool commands on the buffer tree and the listings its menus show.
#include "shell/ShellTools.h"

#include "runtime/NumberText.h"
#include "runtime/Strings.h"
#include "runtime/TextLines.h"
#include "shell/ShellStart.h"

namespace ShellTools {

namespace {

bool initialised = false;

// No entry was listed yet by the running ListDirectory.
bool nothingListed = true;

// Column where the file path of a Text buffer's line starts, less the two blanks before it.
constexpr std::int32_t PathColumn = 54;

void AppendKilobytes(std::int32_t bytes, CharArray line, std::int32_t width) {
    NumberText::AppendInt(bytes > 0 ? bytes / 1024 : 0, line, width);
}

void ListOneEntry(Buffer::Handle entry) {
    nothingListed = false;
    ListEntry(entry);
}

} // namespace

void SdirCmd(ConstCharArray path) {
    Buffer::Handle directory = Buffer::Find(path);
    if (directory == nullptr) {
        ShellStart::ListMessage("sdir - No such directory.");
    } else if (Buffer::GetKind(directory) != Buffer::Directory) {
        ShellStart::ListMessage("sdir - Buffer is not a directory.");
    } else {
        Buffer::SetCurrentDir(directory);
    }
}

void MemoryReport() {
    std::int32_t total = 0;
    std::int32_t total2 = 0;
    std::int32_t hostFree = 0;
    Buffer::GetMemoryInfo(total, total2, hostFree);
    ShellStart::WriteList("");
    ShellStart::WriteList("kbytes:  allocated    free");
    char line[40] = "  Buffer ";
    AppendKilobytes(total, line, 8);
    AppendKilobytes(hostFree, line, 8);
    ShellStart::WriteList(line);
}

void ListCurrentBuffers() {
    ShellStart::WriteList("");
    ShellStart::WriteList("Current Buffer listing:");
    ListDirectory(Buffer::CurrentDir());
}

void ListDirectory(Buffer::Handle directory) {
    const bool outer = nothingListed;
    nothingListed = true;
    Buffer::ForEachEntry(directory, ListOneEntry);
    if (nothingListed) {
        ShellStart::WriteList("        directory is empty.");
    }
    nothingListed = outer;
}

void ListEntry(Buffer::Handle buffer) {
    std::int32_t blockBytes = 0;
    std::int32_t blockCount = 0;
    std::int32_t freeBytes = 0;
    std::int32_t freeCount = 0;
    Buffer::GetZoneInfo(buffer, blockBytes, blockCount, freeBytes, freeCount);
    char line[2 * Buffer::PathSize + 64] = "";
    if (blockCount > 0) {
        AppendKilobytes(blockBytes, line, 6);
        Strings::Append(line, "kb  ");
    } else {
        Strings::Append(line, "          ");
    }
    const Buffer::Kind kind = Buffer::GetKind(buffer);
    switch (kind) {
    case Buffer::Block:
        Strings::Append(line, "                Block  ");
        break;
    case Buffer::Directory:
        Strings::Append(line, "            Directory  ");
        break;
    case Buffer::Heap:
        AppendKilobytes(freeBytes, line, 6);
        Strings::Append(line, "kb Free    Heap  ");
        break;
    case Buffer::Text:
        NumberText::AppendInt(TextLines::LineCount(buffer), line, 6);
        Strings::Append(line, " Lines     Text  ");
        break;
    case Buffer::Library:
        Strings::Append(line, "              Library  ");
        break;
    default:
        Strings::Append(line, "              Unknown  ");
        break;
    }
    char name[Buffer::PathSize];
    Buffer::GetFullName(buffer, name);
    Strings::Append(line, name);
    char path[Buffer::PathSize + 1] = "";
    Buffer::GetPath(buffer, CharArray(path, Buffer::PathSize - 1));
    if (kind == Buffer::Text && path[0] != '\0') {
        while (Strings::Length(line) < PathColumn) {
            Strings::Append(line, " ");
        }
        Strings::Append(line, "  ");
        Strings::Append(line, path);
    }
    ShellStart::WriteList(line);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Buffer::Init();
    Strings::Init();
    NumberText::Init();
    TextLines::Init();
    ShellStart::Init();
    nothingListed = true;
}

} // namespace ShellTools
