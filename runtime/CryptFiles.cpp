// File contents read and written through a cipher context: every whole 8-byte group at a
// multiple of 8 is stored enciphered by itself, a final shorter group plain; no header.
#include "runtime/CryptFiles.h"

#include <algorithm>
#include <cstring>

#include "host/HostFiles.h"
#include "runtime/BlowFish.h"
#include "runtime/Buffer.h"

namespace CryptFiles {

namespace {

bool initialised = false;

constexpr std::int32_t RefusedResult = -1;
constexpr std::int32_t WorkBytes = 20480;
// Room in the work buffer for up to 7 bytes before a chunk and 8 after it.
constexpr std::int32_t ChunkBytes = WorkBytes - 16;

std::uint8_t work[WorkBytes];
// The bytes a gap in front of a write, or a lengthened file, is filled with.
const std::uint8_t zeros[ChunkBytes] = {};

struct Place {
    std::int32_t pos = 0;
    std::int32_t eof = 0;
};

// The host file's position as this module last left it during one call (-1: not known), so
// that a chunk that starts where the last one ended costs no seek.
std::int32_t hostPosition = -1;

std::int32_t Where(const Files::FileRec& rec, Place& place) {
    std::int32_t result = Host::GetFileHandlePos(rec.handle, place.pos);
    hostPosition = result == 0 ? place.pos : -1;
    return result != 0 ? result : Host::GetFileHandleSize(rec.handle, place.eof);
}

std::int32_t SeekTo(const Files::FileRec& rec, std::int32_t at) {
    if (at == hostPosition) {
        return 0;
    }
    const std::int32_t result = Host::SeekFileHandle(rec.handle, 0, at);
    hostPosition = result == 0 ? at : -1;
    return result;
}

// Reads all `count` bytes at `at`; a short read is the end of the file.
std::int32_t ReadAt(const Files::FileRec& rec, std::int32_t at, std::int32_t& count, void* to) {
    std::int32_t result = SeekTo(rec, at);
    if (result == 0) {
        result = Host::ReadFileBytes(rec.handle, count, to);
        hostPosition = result == 0 ? at + count : -1;
    }
    return result;
}

std::int32_t WriteAll(const Files::FileRec& rec, std::int32_t at, std::int32_t count,
                      const void* from) {
    std::int32_t result = SeekTo(rec, at);
    if (result != 0) {
        return result;
    }
    const std::int32_t wanted = count;
    result = Host::WriteFileBytes(rec.handle, count, from);
    hostPosition = result == 0 ? at + count : -1;
    return result != 0 ? result : (count == wanted ? 0 : Files::DiskFull);
}

// to := the plain bytes [from, to) of the group starting at `group`, in a file of eof bytes
// (to <= min(group + 8, eof)): deciphered when the group is whole, as stored when it is the
// file's final short group.
std::int32_t PlainGroupBytes(const Files::FileRec& rec, std::int32_t group, std::int32_t eof,
                             std::int32_t from, std::int32_t upTo, std::uint8_t* to) {
    std::uint8_t block[8];
    std::int32_t wanted = std::min<std::int32_t>(8, eof - group);
    std::int32_t count = wanted;
    const std::int32_t result = ReadAt(rec, group, count, block);
    if (result != 0) {
        return result;
    }
    if (count != wanted) {
        return Files::EndOfFile;
    }
    if (wanted == 8) {
        BlowFish::DecryptBuffer(rec.cipher, block, 8);
    }
    std::memcpy(to, block + (from - group), static_cast<std::size_t>(upTo - from));
    return 0;
}

// One chunk at the place, which moves past the bytes delivered. A chunk that starts and ends
// on group boundaries (or at the end of the file) is read and deciphered in the caller's
// buffer; any other goes through the work buffer.
std::int32_t ReadChunk(const Files::FileRec& rec, Place& at, std::int32_t n, std::uint8_t* to,
                       std::int32_t& delivered) {
    delivered = 0;
    std::int32_t result = 0;
    const std::int32_t head = at.pos % 8;
    std::int32_t length = head + n;
    if (at.pos + n < at.eof && length % 8 != 0) {
        length += 8 - length % 8;
    }
    const bool direct = head == 0 && length == n;
    std::uint8_t* into = direct ? to : work;
    std::int32_t m = length;
    result = ReadAt(rec, at.pos - head, m, into);
    if (result == 0 && m > 0) {
        BlowFish::DecryptBuffer(rec.cipher, into, m);
        // A position past the end inside the last group leaves nothing to deliver.
        delivered = std::clamp<std::int32_t>(m - head, 0, n);
        if (!direct) {
            std::memcpy(to, work + head, static_cast<std::size_t>(delivered));
        }
    }
    at.pos += delivered;
    const std::int32_t moved = SeekTo(rec, at.pos);
    if (result != 0) {
        return result;
    }
    return moved != 0 ? moved : (delivered == 0 ? Files::EndOfFile : 0);
}

// One chunk of at most ChunkBytes at a position inside the file or at its end. The data's own
// whole groups are enciphered on their way into the work buffer; a group that also holds bytes
// read back (the first, behind a head; the last, before a tail) once it is complete.
std::int32_t WriteChunk(const Files::FileRec& rec, const Place& at, std::int32_t n,
                        const std::uint8_t* from) {
    const std::int32_t head = at.pos % 8;
    const std::int32_t b = at.pos - head;
    std::int32_t result = 0;
    if (head > 0) {
        result = PlainGroupBytes(rec, b, at.eof, b, at.pos, work);
        if (result != 0) {
            return result;
        }
    }
    // The data bytes that share the first group with the head.
    const std::int32_t lead = head > 0 ? std::min(n, 8 - head) : 0;
    std::memcpy(work + head, from, static_cast<std::size_t>(lead));
    BlowFish::EncryptBufferTo(rec.cipher, from + lead, work + head + lead, n - lead);
    // Where the data's last group, not yet enciphered, starts when it is not the first.
    const std::int32_t last = head + lead + (n - lead) / 8 * 8;
    const std::int32_t e = at.pos + n;
    std::int32_t length = head + n;
    if (e < at.eof && e % 8 != 0) {
        const std::int32_t group = e - e % 8;
        const std::int32_t upTo = std::min(group + 8, at.eof);
        result = PlainGroupBytes(rec, group, at.eof, e, upTo, work + length);
        if (result != 0) {
            return result;
        }
        length += upTo - e;
    }
    if (head > 0) {
        BlowFish::EncryptBuffer(rec.cipher, work, std::min(length, 8));
    }
    if (last % 8 == 0) {
        BlowFish::EncryptBuffer(rec.cipher, work + last, length - last);
    }
    result = WriteAll(rec, b, length, work);
    return result != 0 ? result : SeekTo(rec, e);
}

// Writes count bytes from the position on, chunk by chunk; handled adds up the bytes of the
// chunks written.
std::int32_t WriteChunks(const Files::FileRec& rec, std::int32_t count, const std::uint8_t* from,
                         bool fromZeros, std::int32_t& handled) {
    handled = 0;
    Place at;
    std::int32_t result = Where(rec, at);
    while (result == 0 && handled < count) {
        const std::int32_t n = std::min(count - handled, ChunkBytes);
        result = WriteChunk(rec, at, n, fromZeros ? zeros : from + handled);
        if (result == 0) {
            handled += n;
            at.pos += n;
            at.eof = std::max(at.eof, at.pos);
        }
    }
    return result;
}

// Lengthens a file of eof bytes to `length` with enciphered zeros; the position ends there.
std::int32_t FillTo(const Files::FileRec& rec, std::int32_t eof, std::int32_t length) {
    std::int32_t result = SeekTo(rec, eof);
    std::int32_t handled = 0;
    return result != 0 ? result : WriteChunks(rec, length - eof, nullptr, true, handled);
}

} // namespace

bool CreateCipher(const void* key, std::int32_t length, std::int32_t mode, void*& context) {
    context = nullptr;
    Buffer::Handle heap = Buffer::Open(BufferName, Buffer::Heap);
    if (heap == nullptr) {
        return false;
    }
    void* made = nullptr;
    Buffer::Allocate(heap, BlowFish::ContextSize(), made);
    if (made == nullptr) {
        return false;
    }
    if (!BlowFish::SetKey(made, key, length, mode)) {
        Buffer::Deallocate(heap, BlowFish::ContextSize(), made);
        return false;
    }
    context = made;
    return true;
}

void DisposeCipher(void*& context) {
    if (context == nullptr) {
        return;
    }
    // The key schedule would tell the key; it does not stay behind in the zone.
    Buffer::Fill(context, BlowFish::ContextSize(), 0);
    Buffer::Handle heap = Buffer::Find(BufferName);
    if (heap != nullptr) {
        Buffer::Deallocate(heap, BlowFish::ContextSize(), context);
    }
    context = nullptr;
}

std::int32_t CipherRead(Files::FileRec& rec, std::int32_t& count, void* buffer) {
    const std::int32_t wanted = count;
    count = 0;
    if (rec.cipher == nullptr) {
        return RefusedResult;
    }
    auto* to = static_cast<std::uint8_t*>(buffer);
    Place at;
    const std::int32_t found = Where(rec, at);
    if (found != 0) {
        return found;
    }
    while (count < wanted) {
        const std::int32_t n = std::min(wanted - count, ChunkBytes);
        std::int32_t delivered = 0;
        const std::int32_t result = ReadChunk(rec, at, n, to + count, delivered);
        count += delivered;
        if (result != 0) {
            return result;
        }
        // A short chunk reached the end: the bytes read so far are the read, as for a plain
        // file.
        if (delivered < n) {
            break;
        }
    }
    return 0;
}

std::int32_t CipherWrite(Files::FileRec& rec, std::int32_t& count, const void* buffer) {
    const std::int32_t wanted = count;
    count = 0;
    if (rec.cipher == nullptr) {
        return RefusedResult;
    }
    if (wanted <= 0) {
        return 0;
    }
    Place at;
    std::int32_t result = Where(rec, at);
    if (result != 0) {
        return result;
    }
    // Bytes written past the end would make whole groups of a plain short group and of the
    // gap: the gap is written as enciphered zeros first.
    if (at.pos > at.eof) {
        result = FillTo(rec, at.eof, at.pos);
        if (result != 0) {
            return result;
        }
    }
    return WriteChunks(rec, wanted, static_cast<const std::uint8_t*>(buffer), false, count);
}

std::int32_t CipherSetEOF(const Files::FileRec& rec, std::int32_t length) {
    if (rec.cipher == nullptr) {
        return RefusedResult;
    }
    Place at;
    std::int32_t result = Where(rec, at);
    if (result != 0 || length < 0) {
        return result != 0 ? result : Host::SetFileHandleSize(rec.handle, length);
    }
    if (length > at.eof) {
        return FillTo(rec, at.eof, length);
    }
    // A whole group cut short becomes the file's plain last bytes.
    const std::int32_t group = length - length % 8;
    std::uint8_t plain[8];
    const bool cut = length % 8 != 0 && group + 8 <= at.eof;
    if (cut) {
        result = PlainGroupBytes(rec, group, at.eof, group, length, plain);
        if (result != 0) {
            return result;
        }
    }
    result = Host::SetFileHandleSize(rec.handle, length);
    hostPosition = result == 0 ? length : -1;
    if (result == 0 && cut) {
        result = WriteAll(rec, group, length - group, plain);
    }
    return result;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Files::Init();
    Buffer::Init();
    BlowFish::Init();
}

} // namespace CryptFiles
