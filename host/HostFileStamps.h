// What a file is like on disk, read without opening it: another program holding the file,
// even without sharing, does not hide it.
#pragma once

#include <cstdint>

namespace Host {

struct FileStamp {
    std::uint64_t size;
    std::uint64_t writeTime; // the last write, in 100 ns since 1601
    bool directory;
};

// 0 with the stamp, else a result code (-2 file not found, -3 directory not found, ...).
std::int32_t GetFileStampByName(const char* name, FileStamp& stamp);

} // namespace Host
