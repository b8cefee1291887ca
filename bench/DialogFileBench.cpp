// A dialog layout of 1,000 items (and one of 10,000, to show the cost per item stays flat) stored
// into a .dia file and loaded back, against WriteFile and ReadFile of the same bytes into a
// file of the same folder, the written file flushed to the disk before it is closed, as the
// store flushes its new file before it replaces the old one; the best of ten rounds of each.
// The worst ratio is printed last.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchHost.h"
#include "bench/BenchTimer.h"
#include "dialogs/Dial.h"
#include "dialogs/DialDef.h"
#include "dialogs/DialogFiles.h"
#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"
#include "runtime/Strings.h"
#include "toolkit/ANSITerm.h"
#include "toolkit/Application.h"

namespace {

constexpr int Rounds = 10;

DialDef::DialogRecord dialog;
// Sized in Measure to one null slot more than the item count, since items are numbered from 1 to
// itemCount.
std::vector<DialDef::DialogItem*> items;
int itemCount = 0;

// Cycles through six kinds by remainder, so each run mixes them almost evenly: k = 1 gives
// CheckBoxItem, k = 6 wraps to ButtonItem. k must not be negative, or the index would be too.
std::uint8_t KindOf(int k) {
    static const std::uint8_t kinds[] = {DialDef::ButtonItem,       DialDef::CheckBoxItem,
                                         DialDef::FramedNumberItem, DialDef::DragItem,
                                         DialDef::ListItem,         DialDef::TextItem};
    return kinds[k % 6];
}

// Needs itemCount set and the dialog already opened by NewDialog. Positions form a grid ten items
// wide: k = 1 lands at (68, 24), k = 10 starts the next row at (8, 44), and k = 1000 is at (8,
// 2024).
void DefineItems() {
    for (int k = 1; k <= itemCount; ++k) {
        const std::string name = "item" + std::to_string(k);
        DialDef::DefineItem(dialog, k, KindOf(k),
                            {name.c_str(), static_cast<std::int32_t>(name.size())}, true, "Text",
                            8 + (k % 10) * 60, 24 + (k / 10) * 20, 56, 16);
    }
}

// CREATE_ALWAYS empties an existing file, so every round writes the whole content again. The flush
// runs only after a successful write, the handle is closed either way, and a short write counts as
// failure.
bool WritePlain(const char* name, const std::string& bytes) {
    HANDLE h =
        CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    const BOOL ok =
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        FlushFileBuffers(h);
    CloseHandle(h);
    return ok && written == bytes.size();
}

// The caller sizes the string beforehand: its length is the number of bytes requested, and nothing
// is allocated here while the clock runs. A file shorter than that returns false.
bool ReadPlain(const char* name, std::string& bytes) {
    HANDLE h = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD read = 0;
    const BOOL ok = ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(h);
    return ok && read == bytes.size();
}

// Gives an empty string when the file can't be opened.
std::string FileBytes(const char* name) {
    std::string bytes;
    HANDLE h = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return bytes;
    }
    bytes.resize(GetFileSize(h, nullptr));
    DWORD read = 0;
    ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(h);
    return bytes;
}

// The ratio of the layout's store and load to the plain write and read, printed; -1 when
// anything failed.
double Measure(int n) {
    itemCount = n;
    items.assign(static_cast<std::size_t>(n) + 1, nullptr);
    DialDef::InitDialogRecord(dialog);
    if (!DialDef::NewDialog(dialog, DialDef::ItemArray(items.data(), n), true, true, "Bench",
                            "Bench", 0, 12, n, 20, 560, 540, 540, 1)) {
        std::printf("no dialog of %d items\n", n);
        return -1;
    }
    DefineItems();
    char name[261] = "DialogFileBench.dia";
    // This first store is not timed; it makes the file whose bytes the plain side then writes, so
    // both sides handle the same amount of data.
    if (!DialogFiles::StoreDialogFile(dialog, name)) {
        return -1;
    }
    const std::string bytes = FileBytes(name);
    std::string readBack(bytes.size(), '\0');
    double plainBest = 1e30;
    double layoutBest = 1e30;
    double storeBest = 1e30;
    double loadBest = 1e30;
    bool ok = true;
    // A failure makes the later steps of its round short-circuit and ends the loop. Their
    // near-zero times may reach the minimums, but the check after the loop returns before these
    // are used.
    for (int round = 0; round < Rounds && ok; ++round) {
        const double p = Timed([&] {
            ok = WritePlain("DialogFileBench.bin", bytes) &&
                 ReadPlain("DialogFileBench.bin", readBack);
        });
        const double s = Timed([&] { ok = ok && DialogFiles::StoreDialogFile(dialog, name); });
        const double l =
            Timed([&] { ok = ok && DialogFiles::LoadDialogFile(dialog, name, false); });
        // The best sum is taken within one round, so it can exceed the two separate bests added:
        // rounds of 2 + 6 and 5 + 2 ms print store 2, load 2, but store + load 7.
        const double d = s + l;
        storeBest = s < storeBest ? s : storeBest;
        loadBest = l < loadBest ? l : loadBest;
        plainBest = p < plainBest ? p : plainBest;
        layoutBest = d < layoutBest ? d : layoutBest;
    }
    if (!ok || readBack != bytes) {
        std::printf("a store or load of %d items failed\n", n);
        return -1;
    }
    std::printf("%6d items, %7zu bytes: WriteFile + ReadFile %.3f ms, store + load %.3f ms "
                "(store %.3f, load %.3f)\n",
                n, bytes.size(), plainBest * 1000, layoutBest * 1000, storeBest * 1000,
                loadBest * 1000);
    const double ratio = layoutBest / plainBest;
    std::printf("%6d items ratio: %.2f\n", n, ratio);
    // Released before the next Measure call initialises the shared record again.
    Buffer::Delete(dialog.itemBuffer);
    DeleteFileA(name);
    DeleteFileA("DialogFileBench.bin");
    return ratio;
}

} // namespace

int main() {
    StartBenchHost();
    Dial::Init();
    DialogFiles::Init();
    Buffer::Create("/Shell", Buffer::Directory);
    Application::ScreenFactor = 1.2;
    Application::FontFactor = 1.0;
    const double small = Measure(1000);
    const double large = Measure(10000);
    // Measured ratios are positive, so a negative value can only be the failure mark.
    if (small < 0 || large < 0) {
        return 1;
    }
    std::printf("ratio: %.2f\n", small > large ? small : large);
    return 0;
}
