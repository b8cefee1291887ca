// A text file of mixed line lengths loaded into a Text buffer and stored again, against a
// plain reader in the same run: ReadFile of the whole file, lines split with memchr into a
// vector of strings, and the lines joined and written back with WriteFile and flushed to the
// disk before the file is closed, as the store flushes its new file before it keeps it. Two
// sizes 10x apart show how the cost grows.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/BenchTimer.h"
#include "runtime/Buffer.h"
#include "runtime/BufferLoad.h"
#include "runtime/BufferStore.h"
#include "runtime/Files.h"
#include "runtime/TextLines.h"
#include "toolkit/Settings.h"

namespace {

constexpr int Repeats = 3; // each figure is the best of this many runs

// The unsigned state wraps at 32 bits and the result is its upper half, 0 to 65535, since the low
// bits of such a generator repeat after short cycles. The same seed gives the same sequence on
// every run.
std::uint32_t NextRandom(std::uint32_t& state) {
    state = state * 1103515245u + 12345u;
    return state >> 16;
}

// About `size` bytes of lines ending in CR LF: mostly 0 to 100 characters, now and then a few
// hundred or a few thousand.
std::string MixedText(std::size_t size) {
    std::string text;
    // The loop stops at the first line that reaches `size`, so the text can overrun it by almost
    // one line. The longest line is 4999 characters plus CR LF, 5001 bytes, so the 8192 spare
    // bytes keep the string from growing again.
    text.reserve(size + 8192);
    std::uint32_t state = 4711;
    while (text.size() < size) {
        // Of 100 kinds, 0 to 89 give 0 to 100 characters, 90 to 98 give 100 to 499, and 99 gives
        // 1000 to 4999. Kind 95 with a next random number of 1234, for example, makes a line of
        // 100 + 34 = 134 characters.
        const std::uint32_t kind = NextRandom(state) % 100;
        const std::uint32_t length = kind < 90   ? NextRandom(state) % 101
                                     : kind < 99 ? 100 + NextRandom(state) % 400
                                                 : 1000 + NextRandom(state) % 4000;
        for (std::uint32_t i = 0; i < length; ++i) {
            const std::uint32_t r = NextRandom(state);
            // Only spaces and small letters are put in, so the CR LF added after each line is the
            // only line end in the text and both readers should count the same lines.
            text += r % 6 == 0 ? ' ' : static_cast<char>('a' + r % 26);
        }
        text += "\r\n";
    }
    return text;
}

// Replaces a file that is already there, so repeated runs can write to the same path. The size
// must fit in a DWORD.
bool WriteAll(const std::string& path, const char* bytes, std::size_t size) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    // The flush is part of the time that PlainStore is charged with; it is skipped when the write
    // has failed.
    const BOOL ok = WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr) &&
                    FlushFileBuffers(file);
    CloseHandle(file);
    // The handle is closed by now on success and failure alike. A write that reports success but
    // stores fewer bytes counts as failed.
    return ok && written == size;
}

// The plain reader: the whole file read, its lines split at CR, LF and CR LF.
std::vector<std::string> PlainLoad(const std::string& path) {
    std::vector<std::string> lines;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // A file that cannot be opened gives no lines, which Compare then reports as a disagreement
    // between the readers.
    if (file == INVALID_HANDLE_VALUE) {
        return lines;
    }
    const DWORD size = GetFileSize(file, nullptr);
    std::vector<char> bytes(size);
    DWORD read = 0;
    ReadFile(file, bytes.data(), size, &read, nullptr);
    CloseHandle(file);
    const char* p = bytes.data();
    // The end comes from the bytes really read, not from the file's size, so a short read never
    // has the loop scan the unfilled rest of the vector.
    const char* const end = p + read;
    while (p < end) {
        // A line runs to the next LF or to the end of the bytes, and one CR just before that point
        // is dropped: "ab\r\n\r\ncd" gives "ab", an empty line and "cd". When the last byte is an
        // LF, p reaches end and no extra empty line follows.
        const char* lineFeed = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* stop = lineFeed != nullptr ? lineFeed : end;
        const char* text = p;
        if (stop > text && stop[-1] == '\r') {
            --stop;
        }
        lines.emplace_back(text, stop);
        p = lineFeed != nullptr ? lineFeed + 1 : end;
    }
    return lines;
}

void PlainStore(const std::vector<std::string>& lines, const std::string& path) {
    // The first pass adds up the exact size, two bytes a line for CR LF, so that the second can
    // copy into one block without bounds checks. Lines of 3 and 0 characters need 5 + 2 = 7 bytes.
    std::size_t size = 0;
    for (const std::string& line : lines) {
        size += line.size() + 2;
    }
    std::vector<char> image(size);
    char* at = image.data();
    for (const std::string& line : lines) {
        std::memcpy(at, line.data(), line.size());
        at += line.size();
        *at++ = '\r';
        *at++ = '\n';
    }
    WriteAll(path, image.data(), size);
}

double worst = 0;

void Report(const char* title, double framework, double plain) {
    // Above 1 the framework is the slower one: 0.06 s against 0.04 s gives 1.50. `worst` keeps the
    // highest ratio over loads, stores and both sizes.
    const double ratio = framework / plain;
    worst = std::max(worst, ratio);
    std::printf("%-28s BufferLoad/Store %8.4f s  ReadFile/WriteFile %8.4f s  ratio %.2f\n", title,
                framework, plain, ratio);
}

// Measures one size and prints its two figures, or prints a reason and returns false at the first
// step that fails. `folder` must end in a backslash, as the file names are simply appended.
bool Compare(const std::string& folder, std::size_t size) {
    const std::string in = folder + "in.txt";
    const std::string out = folder + "out.txt";
    const std::string text = MixedText(size);
    if (!WriteAll(in, text.data(), text.size())) {
        std::printf("cannot write %s\n", in.c_str());
        return false;
    }
    // Far above any real time, so the first run always replaces it.
    double loadSeconds = 1e30;
    double storeSeconds = 1e30;
    double plainLoadSeconds = 1e30;
    double plainStoreSeconds = 1e30;
    for (int repeat = 0; repeat < Repeats; ++repeat) {
        Buffer::Handle buffer = Buffer::Create("/Bench.txt", Buffer::Text);
        std::int32_t result = 0;
        loadSeconds =
            std::min(loadSeconds, Timed([&] {
                         // Timed drops what its body returns, so the result code leaves through
                         // the captured variable and is tested outside the measured time.
                         result = BufferLoad::LoadText(
                             ConstCharArray(in.c_str(), static_cast<std::int32_t>(in.size())),
                             nullptr, buffer);
                     }));
        if (result != 0) {
            std::printf("load failed: %d\n", result);
            return false;
        }
        storeSeconds = std::min(
            storeSeconds, Timed([&] {
                result = BufferStore::StoreText(
                    buffer, ConstCharArray(out.c_str(), static_cast<std::int32_t>(out.size())),
                    nullptr);
            }));
        // The count has to be taken while the buffer still exists. The store's result is tested
        // only after the Delete, so a failed store does not leave the buffer behind.
        const std::int32_t lines = TextLines::LineCount(buffer);
        Buffer::Delete(buffer);
        if (result != 0) {
            std::printf("store failed: %d\n", result);
            return false;
        }
        // Declared outside the timed body, so that freeing the strings is not charged to the load
        // and the lines are still there for PlainStore.
        std::vector<std::string> plain;
        plainLoadSeconds = std::min(plainLoadSeconds, Timed([&] { plain = PlainLoad(in); }));
        // Guards the comparison: times mean little if one side split the file differently. Only
        // the number of lines is compared, not their text.
        if (static_cast<std::int32_t>(plain.size()) != lines) {
            std::printf("the readers disagree: %d lines against %zu\n", lines, plain.size());
            return false;
        }
        // Writes over the file that StoreText has just made, so both stores end at the same path.
        plainStoreSeconds = std::min(plainStoreSeconds, Timed([&] { PlainStore(plain, out); }));
    }
    char title[64];
    std::snprintf(title, sizeof title, "load %zu MB", size >> 20);
    Report(title, loadSeconds, plainLoadSeconds);
    std::snprintf(title, sizeof title, "store %zu MB", size >> 20);
    Report(title, storeSeconds, plainStoreSeconds);
    // Both files must go before main removes the folder, since RemoveDirectoryA takes only an
    // empty one.
    DeleteFileA(in.c_str());
    DeleteFileA(out.c_str());
    return true;
}

} // namespace

int main() {
    StartBenchHost();
    BufferLoad::Init();
    BufferStore::Init();
    Settings::ResetSettings();
    Files::EndOfLine = 1;
    Buffer::Create("/Shell", Buffer::Directory);
    char temp[MAX_PATH + 1] = "";
    GetTempPathA(sizeof temp, temp);
    char name[64];
    // The process id keeps two benches running at once out of each other's files. GetTempPathA
    // ends its path with a backslash, so the name can follow directly.
    std::snprintf(name, sizeof name, "talquin-bench-%lu\\", GetCurrentProcessId());
    const std::string folder = std::string(temp) + name;
    CreateDirectoryA(folder.c_str(), nullptr);
    bool ok = true;
    for (std::size_t size : {std::size_t{2} << 20, std::size_t{20} << 20}) {
        // After a failure the && skips the remaining size, and the program ends with exit code 1
        // and no ratio line.
        ok = ok && Compare(folder, size);
    }
    RemoveDirectoryA(folder.c_str());
    if (!ok) {
        return 1;
    }
    std::printf("ratio: %.2f\n", worst);
    return 0;
}
