// Binary files through a file record: blocks of bytes, positions and lengths, whole files.
#include "runtime/BinaryFiles.h"

#include "host/HostFiles.h"
#include "runtime/CryptFiles.h"

namespace BinaryFiles {

namespace {

// Set by the first Init call, so later calls return without initialising the lower layers again.
bool initialised = false;

// Stores success as well as failure, so a 0 here replaces the error of an earlier call.
bool Done(std::int32_t result) {
    Files::LastResult = result;
    return result == 0;
}

// Closes a file after a failed step, keeping that step's result.
bool CloseAfterFailure(Files::FileRec& rec) {
    // Saved first because Files::Close reports through the same LastResult and would replace the
    // error that the caller needs to see.
    const std::int32_t failure = Files::LastResult;
    Files::Close(rec);
    Files::LastResult = failure;
    return false;
}

} // namespace

bool OpenBinary(ConstCharArray name, void* cipher, std::int16_t flags, Files::FileRec& rec) {
    return Files::Open(name, cipher, Files::TypeCodeFor("BINA"), flags, rec);
}

bool CloseBinary(Files::FileRec& rec) {
    return Files::Close(rec);
}

bool ReadBinary(Files::FileRec& rec, std::int32_t& count, void* buffer) {
    if (!rec.open || buffer == nullptr) {
        count = 0;
        // A closed record takes precedence: with a NIL buffer as well, the result is still
        // NotOpen.
        return Done(rec.open ? Files::UserError : Files::NotOpen);
    }
    // A record with a cipher goes whole to CryptFiles; without one, only its host handle is
    // needed.
    const std::int32_t result = rec.cipher != nullptr
                                    ? CryptFiles::CipherRead(rec, count, buffer)
                                    : Host::ReadFileBytes(rec.handle, count, buffer);
    // A successful read of nothing becomes EndOfFile. This also covers a request for 0 bytes, so
    // callers should skip such reads.
    if (result == 0 && count == 0) {
        return Done(Files::EndOfFile);
    }
    return Done(result);
}

bool WriteBinary(Files::FileRec& rec, std::int32_t& count, const void* buffer) {
    if (!rec.open || buffer == nullptr) {
        count = 0;
        return Done(rec.open ? Files::UserError : Files::NotOpen);
    }
    return Done(rec.cipher != nullptr ? CryptFiles::CipherWrite(rec, count, buffer)
                                      : Host::WriteFileBytes(rec.handle, count, buffer));
}

bool GetFilePos(const Files::FileRec& rec, std::int32_t& position) {
    if (!rec.open) {
        return Done(Files::NotOpen);
    }
    return Done(Host::GetFileHandlePos(rec.handle, position));
}

bool SetFilePos(const Files::FileRec& rec, std::int32_t mode, std::int32_t offset) {
    if (!rec.open) {
        return Done(Files::NotOpen);
    }
    // The host counts 1 from the current position and 2 from the end.
    constexpr std::int32_t hostModes[] = {0, 2, 1};
    // Must come before the table lookup, which has entries for 0 to 2 only. Mode 1, from the end,
    // becomes host mode 2.
    if (mode < 0 || mode > 2) {
        return Done(Files::PositionError);
    }
    return Done(Host::SeekFileHandle(rec.handle, hostModes[mode], offset));
}

bool GetFileEOF(const Files::FileRec& rec, std::int32_t& length) {
    if (!rec.open) {
        return Done(Files::NotOpen);
    }
    // The host's length is used with or without a cipher; ReadWholeFile compares its count with
    // this value.
    return Done(Host::GetFileHandleSize(rec.handle, length));
}

bool SetFileEOF(const Files::FileRec& rec, std::int32_t length) {
    if (!rec.open) {
        return Done(Files::NotOpen);
    }
    return Done(rec.cipher != nullptr ? CryptFiles::CipherSetEOF(rec, length)
                                      : Host::SetFileHandleSize(rec.handle, length));
}

bool ReadWholeFile(ConstCharArray name, void* cipher, std::int32_t& count, void* buffer) {
    Files::FileRec rec;
    std::int32_t length = 0;
    if (!OpenBinary(name, cipher, Files::OpenRead, rec)) {
        count = 0;
        return false;
    }
    if (!GetFileEOF(rec, length)) {
        count = 0;
        return CloseAfterFailure(rec);
    }
    // With count 100 and a file of 40 bytes, count becomes 40; a negative count becomes 0.
    if (count > length) {
        count = length;
    } else if (count < 0) {
        count = 0;
    }
    // Skipping the read at 0 lets an empty file succeed instead of ending in EndOfFile.
    if (count > 0 && !ReadBinary(rec, count, buffer)) {
        return CloseAfterFailure(rec);
    }
    // Close stands first so that it runs even after a partial read. With count 10 and 40 bytes in
    // the file, the answer is FALSE although each step succeeded.
    return Files::Close(rec) && count == length;
}

bool WriteWholeFile(ConstCharArray name, void* cipher, std::int32_t& count, const void* buffer) {
    Files::FileRec rec;
    if (!OpenBinary(name, cipher, Files::OpenWrite | Files::OpenCreate | Files::OpenTruncate,
                    rec)) {
        count = 0;
        return false;
    }
    if (!WriteBinary(rec, count, buffer)) {
        return CloseAfterFailure(rec);
    }
    // A failure while closing makes the whole write fail, even if WriteBinary succeeded.
    return Files::Close(rec);
}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the calls below, so a nested call to Init returns at once.
    initialised = true;
    Files::Init();
    CryptFiles::Init();
}

} // namespace BinaryFiles
