// Where a buffer's text came from: the file it was read from, as that file was on disk then
// (found, size, last write), whether the file was there but could not be read, how many bytes
// the reading could not keep, and whether it was read through a cipher. A store asks it what
// replacing a file with the buffer's text would lose.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"

namespace FileOrigin {

void Init();

// The buffer's text was read from the file (a file that is not there reads as no text);
// `droppedBytes` bytes of it could not be kept.
void NoteRead(Buffer::Handle buffer, ConstCharArray file, std::int32_t droppedBytes,
              bool encrypted);
// The file is there but could not be read (`code`, a file result): its text was never seen.
void NoteUnread(Buffer::Handle buffer, ConstCharArray file, std::int32_t code);
// The buffer's text was just stored whole into the file.
void NoteStored(Buffer::Handle buffer, ConstCharArray file, bool encrypted);
// The record of `from` becomes that of `to` (a renamed buffer's new handle, or the buffer whose
// text was replaced by `from`'s lines); `from` keeps none. A deleted buffer's record goes.
void Move(Buffer::Handle from, Buffer::Handle to);
void Forget(Buffer::Handle buffer);

// What replacing `file` with the buffer's text meets.
struct Hazards {
    bool changedOnDisk;        // it was read from this file, which changed or went since
    bool unread;               // this file is there but was never read
    std::int32_t unreadCode;   // why not
    std::int32_t droppedBytes; // it was read from this file, less these bytes
    bool encrypted;            // the text came from an encrypted file (any file)
    char encryptedFile[256];   // that file
};
Hazards Check(Buffer::Handle buffer, ConstCharArray file);

// The bytes the last read of the buffer could not keep.
std::int32_t DroppedBytes(Buffer::Handle buffer);
// TRUE with the file when the buffer's text came from an encrypted file.
bool EncryptedSource(Buffer::Handle buffer, CharArray file);

} // namespace FileOrigin
