// A file written and read back through a cipher context (BinaryFiles with CryptFiles) against
// the same bytes written and read plainly with WriteFile and ReadFile in the same run: the
// cipher's cost on top of the disk's. Two sizes 10x apart show how the cost grows; the raw
// cipher's throughput in memory, and the plain calls in the cipher's chunk size, are printed
// too.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/BenchTimer.h"
#include "runtime/BinaryFiles.h"
#include "runtime/BlowFish.h"
#include "runtime/Buffer.h"
#include "runtime/CryptFiles.h"

namespace {

constexpr int Repeats = 3; // each figure is the best of this many runs

// The fixed seed makes the same bytes for the same size. Each byte is bits 16 to 23 of the state,
// as the cast keeps the low eight bits of the shifted value.
std::vector<char> Data(std::size_t size) {
    std::vector<char> data(size);
    std::uint32_t state = 4711;
    for (char& c : data) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return data;
}

// The length leaves out the terminating null. It is 32 bits wide, like the byte counts below.
ConstCharArray Name(const std::string& path) {
    return ConstCharArray(path.c_str(), static_cast<std::int32_t>(path.size()));
}

// Opens, writes and closes in one go, so Compare's time includes all three. The context is only
// used here; main creates and disposes of it.
bool CipherWrite(const std::string& path, void* context, const std::vector<char>& data) {
    Files::FileRec rec;
    if (!BinaryFiles::OpenBinary(Name(path), context,
                                 Files::OpenWrite | Files::OpenCreate | Files::OpenTruncate, rec)) {
        return false;
    }
    std::int32_t count = static_cast<std::int32_t>(data.size());
    const bool ok = BinaryFiles::WriteBinary(rec, count, data.data());
    // CloseBinary stands first so that && cannot skip it after a failed write. A failed close also
    // makes the whole write fail.
    return BinaryFiles::CloseBinary(rec) && ok;
}

// The size of `data` says how many bytes to read, so the caller must size it beforehand.
bool CipherRead(const std::string& path, void* context, std::vector<char>& data) {
    Files::FileRec rec;
    if (!BinaryFiles::OpenBinary(Name(path), context, Files::OpenRead, rec)) {
        return false;
    }
    std::int32_t count = static_cast<std::int32_t>(data.size());
    const bool ok = BinaryFiles::ReadBinary(rec, count, data.data());
    // The count is compared with the size asked for after the read, so a count that comes back
    // smaller fails even when the call itself succeeded.
    return BinaryFiles::CloseBinary(rec) && ok && count == static_cast<std::int32_t>(data.size());
}

// The cipher's own chunks of the file: its work buffer less room for a group on each side.
constexpr std::size_t ChunkBytes = 20464;

// The whole file in one WriteFile, or (callBytes > 0) in WriteFile calls of that many bytes.
bool PlainWrite(const std::string& path, const std::vector<char>& data, std::size_t callBytes = 0) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool ok = true;
    // With callBytes 0 the first pass takes everything and the loop ends. With 20464 and 64 MB
    // (67108864 bytes) it makes 3279 full calls and a last one of 7408 bytes. Empty data makes no
    // call and counts as success.
    for (std::size_t at = 0; ok && at < data.size();) {
        const std::size_t n = callBytes > 0 ? std::min(callBytes, data.size() - at) : data.size();
        DWORD written = 0;
        // A partial write stops the loop as a failure instead of being continued, so the number of
        // calls stays the planned one.
        ok = WriteFile(file, data.data() + at, static_cast<DWORD>(n), &written, nullptr) &&
             written == n;
        at += n;
    }
    CloseHandle(file);
    return ok;
}

// Fills `data` to the size it already has, in the same call pattern as PlainWrite; bytes in the
// file beyond that size are not noticed.
bool PlainRead(const std::string& path, std::vector<char>& data, std::size_t callBytes = 0) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    bool ok = true;
    for (std::size_t at = 0; ok && at < data.size();) {
        const std::size_t n = callBytes > 0 ? std::min(callBytes, data.size() - at) : data.size();
        DWORD read = 0;
        // ReadFile succeeds with 0 bytes at the end of a file, so its return value alone would let
        // a file that is too short pass.
        ok = ReadFile(file, data.data() + at, static_cast<DWORD>(n), &read, nullptr) && read == n;
        at += n;
    }
    CloseHandle(file);
    return ok;
}

double worst = 0;

// Runs the three round trips in turn on the same path, each writing over the file of the one
// before, so that a single file is left for main to delete. Returns false at the first failure or
// difference.
bool Compare(const std::string& path, void* context, std::size_t size) {
    // The data is made and `back` allocated before any timing starts, so neither is charged to a
    // round trip.
    const std::vector<char> data = Data(size);
    std::vector<char> back(size);
    double cipher = 1e30;
    double plain = 1e30;
    double chunked = 1e30;
    for (int repeat = 0; repeat < Repeats; ++repeat) {
        bool ok = true;
        cipher =
            std::min(cipher, Timed([&] {
                         // Write and read are timed together, and && skips the read when the write
                         // has failed. The comparison of the bytes below stays outside the
                         // measured time.
                         ok = CipherWrite(path, context, data) && CipherRead(path, context, back);
                     }));
        if (!ok || back != data) {
            std::printf("the cipher's round trip failed (%d)\n", Files::LastResult);
            return false;
        }
        plain =
            std::min(plain, Timed([&] { ok = PlainWrite(path, data) && PlainRead(path, back); }));
        if (!ok || back != data) {
            std::printf("the plain round trip failed\n");
            return false;
        }
        // Has the same checks as the other two, so that its figure also stands for a complete
        // round trip.
        chunked = std::min(chunked, Timed([&] {
                               ok = PlainWrite(path, data, ChunkBytes) &&
                                    PlainRead(path, back, ChunkBytes);
                           }));
        if (!ok || back != data) {
            std::printf("the plain round trip in chunks failed\n");
            return false;
        }
    }
    // The base is the plain run with one call for the whole file. The cost of many small calls
    // therefore counts against the cipher: 0.9 s against 0.3 s gives 3.00, whatever the chunked
    // run took.
    const double ratio = cipher / plain;
    worst = std::max(worst, ratio);
    std::printf("write+read %5.1f MB  cipher %8.4f s  WriteFile/ReadFile %8.4f s  ratio %.2f\n",
                static_cast<double>(size) / (1 << 20), cipher, plain, ratio);
    // For reading the figures only: the share of the cipher's time that its chunked calls cost.
    std::printf("  (WriteFile/ReadFile in %zu-byte calls, as the cipher makes them: %8.4f s)\n",
                ChunkBytes, chunked);
    return true;
}

// Leaves files out altogether, to show how much of Compare's time is the cipher's own work. Both
// calls get the same buffer, so each repeat decrypts what it has just encrypted.
void RawThroughput(void* context) {
    std::vector<char> data = Data(std::size_t{64} << 20);
    const std::int32_t size = static_cast<std::int32_t>(data.size());
    double encrypt = 1e30;
    double decrypt = 1e30;
    for (int repeat = 0; repeat < Repeats; ++repeat) {
        encrypt =
            std::min(encrypt, Timed([&] { BlowFish::EncryptBuffer(context, data.data(), size); }));
        decrypt =
            std::min(decrypt, Timed([&] { BlowFish::DecryptBuffer(context, data.data(), size); }));
    }
    const double bytes = static_cast<double>(size);
    // The 64.0 is the buffer's size in MB and must change with it. A pass of 0.671 s, for example,
    // prints as about 95.4 MB/s and 10.00 ns a byte.
    std::printf("raw cipher: encrypt %.1f MB/s, decrypt %.1f MB/s (%.2f and %.2f ns a byte)\n",
                64.0 / encrypt, 64.0 / decrypt, encrypt / bytes * 1e9, decrypt / bytes * 1e9);
}

} // namespace

int main() {
    StartBenchHost();
    BinaryFiles::Init();
    CryptFiles::Init();
    Buffer::Create("/Shell", Buffer::Directory);
    void* context = nullptr;
    // One context serves the raw passes and both file sizes, so it has to exist before
    // RawThroughput and stay until the last Compare is done.
    if (!CryptFiles::CreateCipher("bench key", 9, 2, context)) {
        std::printf("no cipher context\n");
        return 1;
    }
    char temp[MAX_PATH + 1] = "";
    GetTempPathA(sizeof temp, temp);
    char name[64];
    // The process id keeps benches that run at the same time from writing to one file.
    std::snprintf(name, sizeof name, "talquin-cipher-bench-%lu.bin", GetCurrentProcessId());
    const std::string path = std::string(temp) + name;
    RawThroughput(context);
    bool ok = true;
    // The division cuts the smaller size to 6710886 bytes, printed as 6.4 MB. That is no multiple
    // of Blowfish's 8-byte block (6 bytes are left over), so the round trip also covers a file
    // that ends in a partial block.
    for (std::size_t size : {(std::size_t{64} << 20) / 10, std::size_t{64} << 20}) {
        ok = ok && Compare(path, context, size);
    }
    // The file and the context are released before `ok` is tested, so a failed comparison cleans
    // up as well.
    DeleteFileA(path.c_str());
    CryptFiles::DisposeCipher(context);
    if (!ok) {
        return 1;
    }
    std::printf("ratio: %.2f\n", worst);
    return 0;
}
