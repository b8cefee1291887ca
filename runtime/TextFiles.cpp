// Text files through a file record: lines with the file layer's end of line.
#include "runtime/TextFiles.h"

#include "runtime/BinaryFiles.h"

namespace TextFiles {

namespace {

// Handles text a line at a time on top of the binary file calls. ReadLine fetches a whole block,
// looks for the first line end and moves the file position back over what follows it, so the next
// call starts at the next line. WriteLine sends the text, then the file layer's end of line. No
// text is kept between calls: the file position alone says where the next line begins.
bool initialised = false;

constexpr char CR = '\r';
constexpr char LF = '\n';

bool IsLineEnd(char c) {
    return c == '\0' || c == LF || c == CR;
}

// Reads the byte after the block: an LF there belongs to the line end just read, any other
// byte is given back. At the end of the file there is nothing to give back.
bool ConsumeFollowingLF(Files::FileRec& rec) {
    char next = 0;
    std::int32_t one = 1;
    if (!BinaryFiles::ReadBinary(rec, one, &next)) {
        return Files::LastResult == Files::EndOfFile;
    }
    // Reading the byte has already moved the position, so anything but an LF needs one step back.
    return next == LF || BinaryFiles::SetFilePos(rec, 2, -1);
}

} // namespace

bool OpenText(ConstCharArray name, void* cipher, std::int16_t flags, Files::FileRec& rec) {
    return Files::Open(name, cipher, Files::TypeCodeFor("TEXT"), flags, rec);
}

bool CloseText(Files::FileRec& rec) {
    return Files::Close(rec);
}

bool GetPos(const Files::FileRec& rec, std::int32_t& position) {
    return BinaryFiles::GetFilePos(rec, position);
}

bool SetPos(const Files::FileRec& rec, std::int32_t mode, std::int32_t offset) {
    return BinaryFiles::SetFilePos(rec, mode, offset);
}

bool GetEOF(const Files::FileRec& rec, std::int32_t& length) {
    return BinaryFiles::GetFileEOF(rec, length);
}

bool ReadLine(Files::FileRec& rec, std::int32_t& count, char* buffer) {
    const std::int32_t max = count;
    if (!BinaryFiles::ReadBinary(rec, count, buffer)) {
        if (buffer != nullptr && count < max) {
            buffer[count] = '\0';
        }
        return false;
    }
    const std::int32_t read = count;
    std::int32_t i = 0;
    while (i < read && !IsLineEnd(buffer[i])) {
        ++i;
    }
    if (i == read) {
        if (read < max) {
            buffer[read] = '\0';
        }
        Files::LastResult = 0;
        return true;
    }
    const char end = buffer[i];
    // With a 10-byte block of "ab", CR, LF, "cdefgh", i is 2 and giveBack starts at 7; the LF
    // lowers it to 6, and the position goes back 6 bytes to the "c".
    std::int32_t giveBack = read - i - 1;
    bool positioned = true;
    if (end != LF) {
        if (giveBack > 0 && buffer[i + 1] == LF) {
            --giveBack;
        } else if (giveBack == 0) {
            // The CR or NUL was the block's last byte, so only another read can tell whether an LF
            // follows.
            positioned = ConsumeFollowingLF(rec);
        }
    }
    if (giveBack > 0) {
        positioned = BinaryFiles::SetFilePos(rec, 2, -giveBack);
    }
    count = i;
    buffer[i] = '\0';
    // ConsumeFollowingLF can succeed with EndOfFile still in LastResult, which would contradict
    // the TRUE given here.
    if (positioned) {
        Files::LastResult = 0;
    }
    return positioned;
}

bool WriteLine(Files::FileRec& rec, std::int32_t& count, const char* buffer) {
    std::int32_t written = 0;
    if (count >= 1) {
        written = count;
        if (!BinaryFiles::WriteBinary(rec, written, buffer)) {
            count = written;
            return false;
        }
    }
    const ConstCharArray end = Files::EndOfLineText();
    // high is the last index, so the final element is not written: an array of CR, LF, NUL has
    // high 2 and sends two bytes.
    std::int32_t endLength = end.high;
    const bool ok = BinaryFiles::WriteBinary(rec, endLength, end.chars);
    count = written + endLength;
    return ok;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Files::Init();
    BinaryFiles::Init();
}

} // namespace TextFiles
