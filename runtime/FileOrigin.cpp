// Where a buffer's text came from.
#include "runtime/FileOrigin.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "host/HostFileStamps.h"
#include "runtime/Files.h"
#include "runtime/Strings.h"

namespace FileOrigin {

namespace {

// Keeps, per buffer handle, which file its text belongs to and that file's stamp at the time, so
// that a later store can be compared with the disk. The Note functions start a record afresh and
// stamp the file; Check takes a new stamp and sets it against the old one. Records are found by
// handle value alone, so Move and Forget have to follow each rename or deletion of a buffer. Init
// empties the list, so it has to run before the first note.
bool initialised = false;

struct Record {
    Buffer::Handle buffer;
    char file[256]; // full path
    bool found;
    Host::FileStamp stamp;
    bool unread;
    std::int32_t unreadCode;
    std::int32_t droppedBytes;
    bool encrypted;
};

// Kept until the process ends: buffers are deleted after static objects may have gone.
std::vector<Record>& records = *new std::vector<Record>;

// The last file result is put back afterwards, so noting a file does not disturb the code its
// caller may still report. When no full path can be made, the name as given stands in for it.
bool FullPath(ConstCharArray name, char (&full)[256]) {
    const std::int32_t saved = Files::LastResult;
    const bool made = Files::MakeFullPath(name, full);
    Files::LastResult = saved;
    if (!made) {
        Strings::Assign(full, name);
    }
    return made;
}

// Windows names compare without regard to case, "/" and "\" alike.
bool SameFile(const char* a, const char* b) {
    // Both strings are folded one character at a time, so "C:/a.txt" equals "c:\A.TXT". A shorter
    // name differs where its NUL meets a character.
    for (;; ++a, ++b) {
        char x = *a == '/' ? '\\' : *a;
        char y = *b == '/' ? '\\' : *b;
        if (x >= 'a' && x <= 'z') {
            x = static_cast<char>(x - 'a' + 'A');
        }
        if (y >= 'a' && y <= 'z') {
            y = static_cast<char>(y - 'a' + 'A');
        }
        if (x != y) {
            return false;
        }
        if (x == '\0') {
            return true;
        }
    }
}

Record* Find(Buffer::Handle buffer) {
    for (Record& record : records) {
        if (record.buffer == buffer) {
            return &record;
        }
    }
    return nullptr;
}

// Wipes an earlier record of the buffer, so no unread flag or dropped count survives into the new
// note. The reference points into the vector and holds only until the next insertion or removal.
Record& Fresh(Buffer::Handle buffer, ConstCharArray file) {
    Record* record = Find(buffer);
    if (record == nullptr) {
        records.push_back(Record{});
        record = &records.back();
    }
    *record = Record{};
    record->buffer = buffer;
    FullPath(file, record->file);
    return *record;
}

void TakeStamp(Record& record) {
    record.found = Host::GetFileStampByName(record.file, record.stamp) == 0;
}

} // namespace

void NoteRead(Buffer::Handle buffer, ConstCharArray file, std::int32_t droppedBytes,
              bool encrypted) {
    if (buffer == nullptr) {
        return;
    }
    Record& record = Fresh(buffer, file);
    TakeStamp(record);
    record.droppedBytes = droppedBytes;
    record.encrypted = encrypted;
}

void NoteUnread(Buffer::Handle buffer, ConstCharArray file, std::int32_t code) {
    if (buffer == nullptr) {
        return;
    }
    Record& record = Fresh(buffer, file);
    TakeStamp(record);
    record.unread = true;
    record.unreadCode = code;
}

void NoteStored(Buffer::Handle buffer, ConstCharArray file, bool encrypted) {
    // Taking the stamp again keeps the program's own store from looking like an outside change, so
    // this belongs after the file is completely written.
    NoteRead(buffer, file, 0, encrypted);
}

void Move(Buffer::Handle from, Buffer::Handle to) {
    // Without the test for equal handles, the Forget below would throw away the very record to be
    // kept.
    if (from == to || to == nullptr) {
        return;
    }
    // Forgetting comes before Find because erasing shifts the vector's elements and would leave a
    // found pointer wrong. It happens even when `from` has no record, so `to` then ends with none.
    Forget(to);
    Record* record = Find(from);
    if (record != nullptr) {
        record->buffer = to;
    }
}

void Forget(Buffer::Handle buffer) {
    records.erase(std::remove_if(records.begin(), records.end(),
                                 [buffer](const Record& r) { return r.buffer == buffer; }),
                  records.end());
}

Hazards Check(Buffer::Handle buffer, ConstCharArray file) {
    Hazards hazards = {};
    const Record* record = Find(buffer);
    if (record == nullptr) {
        return hazards;
    }
    // Told before the names are compared, since storing under another name also takes the text out
    // of its encrypted file.
    if (record->encrypted) {
        hazards.encrypted = true;
        Strings::Assign(hazards.encryptedFile, record->file);
    }
    char full[256];
    FullPath(file, full);
    if (!SameFile(full, record->file)) {
        return hazards;
    }
    Host::FileStamp now = {};
    const bool found = Host::GetFileStampByName(full, now) == 0;
    if (record->unread) {
        // If the unread file has gone by now, there is nothing left to overwrite and the flag
        // stays false.
        hazards.unread = found;
        hazards.unreadCode = record->unreadCode;
        return hazards;
    }
    hazards.droppedBytes = record->droppedBytes;
    // A file of 100 bytes when read and 120 now counts as changed, as does one now missing. One
    // that was absent when noted has no stamp to compare and never does.
    hazards.changedOnDisk = record->found && (!found || now.size != record->stamp.size ||
                                              now.writeTime != record->stamp.writeTime);
    return hazards;
}

std::int32_t DroppedBytes(Buffer::Handle buffer) {
    const Record* record = Find(buffer);
    return record != nullptr ? record->droppedBytes : 0;
}

bool EncryptedSource(Buffer::Handle buffer, CharArray file) {
    const Record* record = Find(buffer);
    if (record == nullptr || !record->encrypted) {
        return false;
    }
    Strings::Assign(file, record->file);
    return true;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Files::Init();
    Strings::Init();
    records.clear();
}

} // namespace FileOrigin
