// The module manager: object modules loaded into Library buffers and linked by name and key.
#include "shell/Modules.h"

#include <cstring>
#include <vector>

#include "host/HostCode.h"
#include "host/RuntimeSupport.h"
#include "runtime/ByteOrder.h"
#include "runtime/Strings.h"
#include "shell/ModuleBase.h"
#include "shell/ModuleSupport.h"

namespace Modules {

namespace {

bool initialised = false;

// The table starts with 64 places and grows by 16 at a time: 64, 80, 96 and so on.
constexpr std::int32_t FirstCapacity = 64; // descriptors
constexpr std::int32_t CapacityGrowth = 16;

// Section tags and the fixed places of the object format.
constexpr std::uint16_t HeaderTag = 1;
constexpr std::uint16_t ImportsTag = 2;
constexpr std::uint16_t CodeTag = 3;
constexpr std::uint16_t LinkTag = 4;
constexpr std::int32_t HeaderLength = 34;
// 16 characters of name and three 16-bit key words: 16 + 6 = 22 bytes.
constexpr std::int32_t ImportEntrySize = 22;
// The header section ends here: a 4-byte head and 34 bytes of content make 38.
constexpr std::int32_t ImportsAt = 38;
// The code's first word becomes the link area's address; the entry lies after it.
constexpr std::int32_t LinkWordSize = 4;
// CopyIn adds this to link word 0 only; BodyAddress later hands that word out as the entry.
constexpr std::uint32_t EntryOffset = 6;

// The object file and the link area hold their words least significant byte first.
std::uint16_t Word16(const std::uint8_t* at) {
    return ByteOrder::GetLE16(at, 0);
}

std::uint32_t Word32(const std::uint8_t* at) {
    return ByteOrder::GetLE32(at, 0);
}

void PutWord32(std::uint8_t* at, std::uint32_t value) {
    ByteOrder::PutLE32(at, 0, value);
}

// A low address as the 32-bit word a link area holds.
std::uint32_t LowWord(const void* address) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(address));
}

// Link words and slots hold addresses in 32 bits, so an address above FFFFFFFFH would lose its
// upper half in LowWord. RegisterExternal refuses such a link area.
bool FitsLowWord(const void* address) {
    return reinterpret_cast<std::uintptr_t>(address) <= 0xFFFFFFFFu;
}

// --- The object format ----------------------------------------------------------------------

struct ObjectLayout {
    // The pointers here lead into the object buffer's own data; nothing is copied. That data must
    // stay in place until CopyIn and LinkImports have finished with it.
    const std::uint8_t* data;
    const std::uint8_t* name; // 16 characters
    std::uint16_t key[3];
    std::int32_t codeSize, dataSize, extra, relocations, slots;
    const std::uint8_t* imports; // S - 1 entries of 22 bytes
    const std::uint8_t* code;
    const std::uint8_t* link; // (R + S) * 4 + X bytes
};

// A section head at `at` lies wholly inside the data and has the tag and the length.
bool SectionAt(const std::uint8_t* data, std::int32_t size, std::int32_t at, std::uint16_t tag,
               std::int32_t length) {
    // The bounds are tested before the two words are read. Only the head is proved to lie inside;
    // a section's body is proved by finding the next head behind it.
    return at >= 0 && at <= size - 4 && Word16(data + at) == tag &&
           static_cast<std::int32_t>(Word16(data + at + 2)) == length;
}

// Every section lies in the data, in order and without gaps; S and CS leave room for the own
// slot and the link-area word. All sums in 32-bit signed arithmetic, which they cannot leave.
bool ReadObject(Buffer::Handle object, ObjectLayout& layout) {
    if (object == nullptr) {
        return false;
    }
    Buffer::Kind kind = Buffer::Block;
    void* address = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(object, kind, address, size);
    if (kind != Buffer::Block || address == nullptr || size < ImportsAt) {
        return false;
    }
    const auto* data = static_cast<const std::uint8_t*>(address);
    if (!SectionAt(data, size, 0, HeaderTag, HeaderLength) || Word16(data + 4) != 0) {
        return false;
    }
    layout.data = data;
    layout.name = data + 6;
    for (std::int32_t i = 0; i < 3; ++i) {
        layout.key[i] = Word16(data + 22 + 2 * i);
    }
    layout.codeSize = Word16(data + 28);
    layout.dataSize = Word16(data + 30);
    layout.extra = Word16(data + 32);
    layout.relocations = Word16(data + 34);
    layout.slots = Word16(data + 36);
    // S counts the module's own slot 0, so S = 0 would make the import length negative. Code
    // shorter than 4 bytes could not take the link-area address that CopyIn writes over its start.
    if (layout.slots < 1 || layout.codeSize < LinkWordSize) {
        return false;
    }
    // This must equal a 16-bit length word, so an object with more than 2978 imports (2978 * 22 =
    // 65516) is refused.
    const std::int32_t importsLength = (layout.slots - 1) * ImportEntrySize;
    if (!SectionAt(data, size, ImportsAt, ImportsTag, importsLength)) {
        return false;
    }
    const std::int32_t codeAt = ImportsAt + 4 + importsLength;
    if (!SectionAt(data, size, codeAt, CodeTag, layout.codeSize)) {
        return false;
    }
    // With S = 3, R = 2, 100 bytes of code and X = 8: imports take 44 bytes, the code head is at
    // 38 + 4 + 44 = 86, the link head at 86 + 4 + 100 = 190, and the link area has (2 + 3) * 4 + 8
    // = 28 bytes. The data must then be at least 222 bytes long.
    const std::int32_t linkAt = codeAt + 4 + layout.codeSize;
    const std::int32_t linkLength = (layout.relocations + layout.slots) * 4 + layout.extra;
    // No head follows the last section, so its end is compared with the size directly. Bytes after
    // it are accepted and ignored.
    if (!SectionAt(data, size, linkAt, LinkTag, linkLength) || linkAt + 4 + linkLength > size) {
        return false;
    }
    layout.imports = data + ImportsAt + 4;
    layout.code = data + codeAt + 4;
    layout.link = data + linkAt + 4;
    return true;
}

// A key of three zero words on either side matches whatever the other side holds; otherwise all
// three words must agree.
bool KeysMatch(const std::uint16_t* a, const std::uint16_t* b) {
    const bool aZero = a[0] == 0 && a[1] == 0 && a[2] == 0;
    const bool bZero = b[0] == 0 && b[1] == 0 && b[2] == 0;
    return aZero || bZero || (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]);
}

// --- The library and its table --------------------------------------------------------------

ConstCharArray NameOf(const char (&name)[NameSize]) {
    // The view covers all 16 places. A name that fills them has no closing NUL, so the array must
    // not be handed on as a C string.
    return ConstCharArray(name, NameSize - 1);
}

// A module name: the text's first 16 characters (up to a NUL), the rest of the array NULs.
void CopyName(char (&name)[NameSize], ConstCharArray text) {
    std::memset(name, 0, NameSize);
    for (std::int32_t i = 0; i < NameSize && i <= text.high && text[i] != '\0'; ++i) {
        name[i] = text[i];
    }
}

// The library's header, made on first use; nil for a buffer that is not a Library, or one
// whose data is not a header (or, with make FALSE, has none yet).
LibraryHeader* HeaderOf(Buffer::Handle library, bool make) {
    if (library == nullptr || Buffer::GetKind(library) != Buffer::Library) {
        return nullptr;
    }
    Buffer::Kind kind = Buffer::Library;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(library, kind, data, size);
    if (data != nullptr) {
        // The size is the one sign by which a header is told from other data in the buffer.
        if (size != static_cast<std::int32_t>(sizeof(LibraryHeader))) {
            return nullptr;
        }
        auto* header = static_cast<LibraryHeader*>(data);
        header->library = library; // a renamed buffer has a new handle
        return header;
    }
    if (!make) {
        return nullptr;
    }
    // Header and table are both allocated before SetData ties them to the buffer, so a failure
    // half-way leaves the library without data and a later call can start again.
    void* place = nullptr;
    Buffer::Allocate(library, sizeof(LibraryHeader), place);
    if (place == nullptr) {
        return nullptr;
    }
    void* table = nullptr;
    Buffer::Allocate(library, FirstCapacity * static_cast<std::int32_t>(sizeof(void*)), table);
    if (table == nullptr) {
        Buffer::Deallocate(library, sizeof(LibraryHeader), place);
        return nullptr;
    }
    auto* header = static_cast<LibraryHeader*>(place);
    header->library = library;
    header->table = static_cast<ModuleDescriptor**>(table);
    header->capacity = FirstCapacity;
    header->used = 0;
    Buffer::SetData(library, header, sizeof(LibraryHeader));
    return header;
}

// The position of the name in the table, or where it would go; found := its descriptor.
std::int32_t Search(const LibraryHeader* header, ConstCharArray name, ModuleDescriptor*& found) {
    found = nullptr;
    // Binary search over the half-open range low to high; it relies on the table being sorted by
    // name. With A, C, E and the name D: middle 1 (C) is too small, low becomes 2; middle 2 (E) is
    // too large, high becomes 2; the result is 2 with found nil, the place where D belongs.
    std::int32_t low = 0;
    std::int32_t high = header->used;
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        ModuleDescriptor* module = header->table[middle];
        const std::int32_t order = Strings::Compare(NameOf(module->name), name);
        if (order == 0) {
            found = module;
            return middle;
        }
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

// The size must be the one the block was allocated with, which is why descriptors keep codeSize
// and dataSize and the header keeps its capacity.
void Release(LibraryHeader* header, void* record, std::int32_t size) {
    Buffer::Deallocate(header->library, size, record);
}

ModuleDescriptor* FindOrCreate(LibraryHeader* header, ConstCharArray name) {
    char wanted[NameSize];
    CopyName(wanted, name);
    ModuleDescriptor* found = nullptr;
    const std::int32_t position = Search(header, NameOf(wanted), found);
    if (found != nullptr) {
        return found;
    }
    // Growing keeps the order, so the position found above still holds. If the descriptor itself
    // cannot be allocated afterwards, the larger table simply stays and the used count is
    // unchanged.
    if (header->used == header->capacity) {
        const std::int32_t capacity = header->capacity + CapacityGrowth;
        void* grown = nullptr;
        Buffer::Allocate(header->library, capacity * static_cast<std::int32_t>(sizeof(void*)),
                         grown);
        if (grown == nullptr) {
            return nullptr;
        }
        std::memcpy(grown, header->table, sizeof(void*) * header->capacity);
        void* old = header->table;
        Release(header, old, header->capacity * static_cast<std::int32_t>(sizeof(void*)));
        header->table = static_cast<ModuleDescriptor**>(grown);
        header->capacity = capacity;
    }
    void* place = nullptr;
    Buffer::Allocate(header->library, sizeof(ModuleDescriptor), place);
    if (place == nullptr) {
        return nullptr;
    }
    // A new descriptor is a mere name: Known, with no blocks, imports or importers. It stays so
    // until an object or an external module of that name arrives.
    auto* module = static_cast<ModuleDescriptor*>(place);
    std::memset(module, 0, sizeof *module);
    module->library = header;
    module->state = Known;
    std::memcpy(module->name, wanted, NameSize);
    // Moves the later pointers up one place to keep the table sorted: with 5 in use and position
    // 2, three pointers move.
    std::memmove(header->table + position + 1, header->table + position,
                 sizeof(void*) * (header->used - position));
    header->table[position] = module;
    ++header->used;
    return module;
}

// Takes the descriptor out of the table and gives it back; a descriptor missing from the
// table is a run-time fault.
void RemoveDescriptor(ModuleDescriptor* module) {
    // The caller makes sure that no import record still names the module; its pointer is dead
    // after this call.
    LibraryHeader* header = module->library;
    ModuleDescriptor* found = nullptr;
    const std::int32_t position = Search(header, NameOf(module->name), found);
    if (found != module) {
        Host::HaltTrap();
    }
    std::memmove(header->table + position, header->table + position + 1,
                 sizeof(void*) * (header->used - position - 1));
    --header->used;
    Release(header, module, sizeof(ModuleDescriptor));
}

// --- Linking ----------------------------------------------------------------------------------

bool IsLoaded(const ModuleDescriptor* module) {
    // A range test, so it depends on the numeric order of the states. Callers test External
    // separately, since such a module has no blocks or import records here.
    return module->state >= Loaded && module->state <= Ready;
}

// The state is left alone, so IsLoaded stays true for the steps that follow. The link area lies
// inside the data block and goes with it; slots of importers keep the old address until
// PutBackToKnown clears them.
void GiveBlocksBack(ModuleDescriptor* module) {
    LibraryHeader* header = module->library;
    if (module->codeBlock != nullptr) {
        Release(header, module->codeBlock, module->codeSize);
    }
    if (module->dataBlock != nullptr) {
        Release(header, module->dataBlock, module->dataSize);
    }
    module->codeBlock = nullptr;
    module->dataBlock = nullptr;
    module->codeSize = 0;
    module->dataSize = 0;
    module->linkArea = nullptr;
}

// Frees the module's import records and takes each out of the importer list of the module it
// names. It must run before PutBackToKnown when the blocks are gone: a module that imports itself
// has a record whose slot lies in the freed data block, and PutBackToKnown would write to it.
void UnlinkImports(ModuleDescriptor* module) {
    LibraryHeader* header = module->library;
    ImportRecord* record = module->imports;
    module->imports = nullptr;
    while (record != nullptr) {
        ImportRecord* next = record->nextImport;
        ModuleDescriptor* imported = record->imported;
        if (record->previousImporter != nullptr) {
            record->previousImporter->nextImporter = record->nextImporter;
        } else {
            imported->importers = record->nextImporter;
        }
        if (record->nextImporter != nullptr) {
            record->nextImporter->previousImporter = record->previousImporter;
        }
        Release(header, record, sizeof(ImportRecord));
        // A Known descriptor exists only for the sake of its importers, so it goes with the last
        // of them. The module itself is excepted because the caller is still using its descriptor.
        if (imported->state == Known && imported->importers == nullptr && imported != module) {
            RemoveDescriptor(imported);
        }
        record = next;
    }
}

// A Ready or External module becomes Linked, and so in turn do those that rely on it. Without
// recursion: a chain of importers may be as long as the library.
std::vector<ModuleDescriptor*> pending; // kept between calls, so that it seldom allocates

// The given module keeps its state; only those above it change. Each importer leaves Ready before
// it is pushed, so it is pushed once at most and import cycles come to an end: if A and B import
// each other, Demote(A) changes B, then A, and stops.
void Demote(ModuleDescriptor* module) {
    pending.clear();
    pending.push_back(module);
    while (!pending.empty()) {
        ModuleDescriptor* next = pending.back();
        pending.pop_back();
        for (ImportRecord* r = next->importers; r != nullptr; r = r->nextImporter) {
            ModuleDescriptor* importer = r->importer;
            if (importer->state == Ready || importer->state == External) {
                importer->state = Linked;
                pending.push_back(importer);
            }
        }
    }
}

// Every record naming the module becomes "not loaded" with its slot 0; the importers of the
// records that were linked lose an import. A key conflict was never counted as linked, so it
// adds nothing.
void PutBackToKnown(ModuleDescriptor* module) {
    for (ImportRecord* r = module->importers; r != nullptr; r = r->nextImporter) {
        if (r->state == NotLoaded) {
            continue;
        }
        ModuleDescriptor* importer = r->importer;
        // Example: of three imports two are linked and one is in conflict, so unresolved is 1.
        // Losing a linked one makes it 2; losing the conflicting one leaves it at 1.
        if (r->state == ImportLinked) {
            ++importer->unresolved;
        }
        r->state = NotLoaded;
        *r->slot = 0;
        // Noted before the state is overwritten: Demote is needed only when modules above the
        // importer may have counted on it being Ready.
        const bool wasReady = importer->state == Ready || importer->state == External;
        importer->state = Loaded;
        if (wasReady) {
            Demote(importer);
        }
    }
    module->state = Known;
    module->linkArea = nullptr;
    module->relocations = 0;
    module->slots = 0;
}

void UpdateStates(LibraryHeader* header) {
    // Every Linked module is first taken to be Ready, then those that reach a Loaded one are put
    // back. Working upwards from finished modules would never finish two that import each other;
    // this way both become Ready.
    for (std::int32_t i = 0; i < header->used; ++i) {
        if (header->table[i]->state == Linked) {
            header->table[i]->state = Ready;
        }
    }
    for (std::int32_t i = 0; i < header->used; ++i) {
        // Example: A imports B, B imports C, and C lacks an import. The first pass makes A and B
        // Ready; Demote(C) returns B and then A to Linked.
        if (header->table[i]->state == Loaded) {
            Demote(header->table[i]);
        }
    }
}

bool CopyIn(ModuleDescriptor* module, const ObjectLayout& object) {
    LibraryHeader* header = module->library;
    const std::int32_t linkLength = (object.relocations + object.slots) * 4 + object.extra;
    // One block holds the variables, the module header and the link area, in that order, so the
    // header is always found just below the link area.
    const std::int32_t dataSize = object.dataSize + ModuleHeaderSize + linkLength;
    void* code = nullptr;
    Buffer::Allocate(header->library, object.codeSize, code);
    if (code == nullptr) {
        return false;
    }
    void* data = nullptr;
    Buffer::Allocate(header->library, dataSize, data);
    if (data == nullptr) {
        Release(header, code, object.codeSize);
        return false;
    }
    module->codeBlock = static_cast<std::uint8_t*>(code);
    module->codeSize = object.codeSize;
    module->dataBlock = static_cast<std::uint8_t*>(data);
    module->dataSize = dataSize;
    std::uint8_t* area = module->dataBlock;
    // The variables are not zeroed: each 16-bit word, read least significant byte first, starts as
    // 8000H.
    for (std::int32_t i = 0; i < object.dataSize; ++i) {
        area[i] = (i & 1) == 0 ? 0x00 : 0x80;
    }
    std::uint8_t* moduleHeader = area + object.dataSize;
    std::memset(moduleHeader, 0, ModuleHeaderSize);
    // Name at 4 and key at 20, low byte first: the same places from which RegisterExternal reads
    // them.
    std::memcpy(moduleHeader + 4, object.name, NameSize);
    for (std::int32_t i = 0; i < 3; ++i) {
        moduleHeader[20 + 2 * i] = static_cast<std::uint8_t>(object.key[i]);
        moduleHeader[21 + 2 * i] = static_cast<std::uint8_t>(object.key[i] >> 8);
    }
    std::uint8_t* link = moduleHeader + ModuleHeaderSize;
    std::memcpy(link, object.link, static_cast<std::size_t>(linkLength));
    std::memcpy(module->codeBlock, object.code, static_cast<std::size_t>(object.codeSize));
    module->linkArea = link;
    // Overwrites the first four code bytes, so it must come after the code has been copied.
    PutWord32(module->codeBlock, LowWord(link));
    const std::uint32_t codeAddress = LowWord(module->codeBlock);
    for (std::int32_t i = 0; i < object.relocations; ++i) {
        std::uint8_t* word = link + 4 * i;
        // The object holds offsets into the code, made absolute here. With the code at 400000H, a
        // word 0 of 10H becomes 400016H, while a word 1 of 20H becomes 400020H.
        PutWord32(word, Word32(word) + codeAddress + (i == 0 ? EntryOffset : 0));
    }
    std::memcpy(module->key, object.key, sizeof module->key);
    module->relocations = object.relocations;
    module->slots = object.slots;
    // State and key are set before LinkImports runs, so that a module importing itself is found
    // loaded with the right key. If linking fails, this state also tells Unload that there are
    // blocks to give back.
    module->state = Loaded;
    module->unresolved = object.slots - 1;
    // Follows the last write to the code block. Later linking changes only slots, which lie in the
    // data block, so it needs no further flush.
    Host::FlushCode(module->codeBlock, module->codeSize);
    return true;
}

// Slots follow the relocation words: with R = 2, slot 3 is at byte 4 * (2 + 3) = 20 of the link
// area.
std::uint32_t* SlotOf(ModuleDescriptor* module, std::int32_t i) {
    return reinterpret_cast<std::uint32_t*>(module->linkArea + 4 * (module->relocations + i));
}

bool LinkImports(ModuleDescriptor* module, const ObjectLayout& object) {
    LibraryHeader* header = module->library;
    *SlotOf(module, 0) = LowWord(module->linkArea);
    // Appending through the tail pointer keeps the imports in the object's order, with slot i
    // belonging to entry i - 1. Importer lists grow at the front instead.
    ImportRecord** last = &module->imports;
    for (std::int32_t i = 1; i < object.slots; ++i) {
        const std::uint8_t* entry = object.imports + (i - 1) * ImportEntrySize;
        ModuleDescriptor* imported =
            FindOrCreate(header, ConstCharArray(reinterpret_cast<const char*>(entry), 15));
        void* place = nullptr;
        if (imported != nullptr) {
            Buffer::Allocate(header->library, sizeof(ImportRecord), place);
        }
        if (place == nullptr) {
            // The name may have been entered just now for this import; with no record to hold it,
            // it would stay in the table for nothing. UnlinkImports then undoes the earlier
            // entries.
            if (imported != nullptr && imported->state == Known && imported->importers == nullptr) {
                RemoveDescriptor(imported);
            }
            UnlinkImports(module);
            return false;
        }
        auto* record = static_cast<ImportRecord*>(place);
        std::memset(record, 0, sizeof *record);
        for (std::int32_t k = 0; k < 3; ++k) {
            record->key[k] = Word16(entry + 16 + 2 * k);
        }
        record->slot = SlotOf(module, i);
        record->importer = module;
        record->imported = imported;
        *last = record;
        last = &record->nextImport;
        record->nextImporter = imported->importers;
        if (imported->importers != nullptr) {
            imported->importers->previousImporter = record;
        }
        imported->importers = record;
        *record->slot = 0;
        // An import whose module is not loaded keeps slot 0 and stays counted in unresolved until
        // ResolveImporters meets it. A key conflict stays counted too, which keeps the importer
        // from becoming Linked.
        if (IsLoaded(imported) || imported->state == External) {
            if (KeysMatch(imported->key, record->key)) {
                record->state = ImportLinked;
                *record->slot = LowWord(imported->linkArea);
                --module->unresolved;
            } else {
                record->state = KeyConflict;
            }
        }
    }
    return true;
}

// The records still "not loaded" that name the module; those linked when it linked its own
// imports (it imports itself) are done.
void ResolveImporters(ModuleDescriptor* module) {
    for (ImportRecord* r = module->importers; r != nullptr; r = r->nextImporter) {
        if (r->state != NotLoaded) {
            continue;
        }
        if (!KeysMatch(module->key, r->key)) {
            r->state = KeyConflict;
            continue;
        }
        r->state = ImportLinked;
        *r->slot = LowWord(module->linkArea);
        ModuleDescriptor* importer = r->importer;
        // The last missing import makes the importer Linked, not yet Ready; UpdateStates decides
        // that from the whole library.
        if (--importer->unresolved == 0 && importer->state == Loaded) {
            importer->state = Linked;
        }
    }
}

// Unloads without calling Changed.
void Unload(ModuleDescriptor* module) {
    // The order matters: blocks, then own import records, then the importers' records. The first
    // two steps leave the state unchanged, so the second test still holds for a loaded module.
    if (IsLoaded(module)) {
        GiveBlocksBack(module);
        UnlinkImports(module);
    }
    if (IsLoaded(module) || module->state == External) {
        PutBackToKnown(module);
    }
    // With importers left, the descriptor stays as Known so that their records keep something to
    // name and a later load can link them again. Otherwise it is freed and the caller's pointer is
    // dead.
    if (module->importers == nullptr) {
        RemoveDescriptor(module);
    }
}

// The object is checked in full before the library's modules are touched, so a malformed one
// cannot displace a loaded module. Loading over a module keeps its descriptor, and its importers
// are linked again to the new link area if the keys match.
ModuleDescriptor* Load(Buffer::Handle library, Buffer::Handle object, bool onlyNew) {
    if (library == nullptr || object == nullptr) {
        return nullptr;
    }
    LibraryHeader* header = HeaderOf(library, true);
    ObjectLayout layout = {};
    if (header == nullptr || !ReadObject(object, layout)) {
        return nullptr;
    }
    ModuleDescriptor* module =
        FindOrCreate(header, ConstCharArray(reinterpret_cast<const char*>(layout.name), 15));
    if (module == nullptr) {
        return nullptr;
    }
    if (onlyNew && module->state != Known) {
        return nullptr;
    }
    if (IsLoaded(module)) {
        GiveBlocksBack(module);
        UnlinkImports(module);
    }
    if (IsLoaded(module) || module->state == External) {
        PutBackToKnown(module);
    }
    // If CopyIn fails the state is still Known, so Unload only drops an unneeded descriptor; if
    // LinkImports fails it gives the new blocks back as well. In either case a module that was
    // replaced is not restored.
    if (!CopyIn(module, layout) || !LinkImports(module, layout)) {
        Unload(module);
        Changed();
        return nullptr;
    }
    if (module->unresolved == 0) {
        module->state = Linked;
    }
    // Needs the new key and link area from CopyIn, and must precede UpdateStates, which works from
    // the Linked and Loaded states set here.
    ResolveImporters(module);
    UpdateStates(header);
    Changed();
    return module;
}

} // namespace

ModuleDescriptor* LoadModule(Buffer::Handle library, Buffer::Handle object) {
    return Load(library, object, false);
}

ModuleDescriptor* LoadNewModule(Buffer::Handle library, Buffer::Handle object) {
    return Load(library, object, true);
}

void UnloadModule(ModuleDescriptor* module) {
    if (module == nullptr) {
        return;
    }
    Unload(module);
    Changed();
}

ModuleDescriptor* RegisterExternal(Buffer::Handle library, void* linkArea) {
    LibraryHeader* header = HeaderOf(library, true);
    if (header == nullptr || linkArea == nullptr || !FitsLowWord(linkArea)) {
        return nullptr;
    }
    auto* link = static_cast<std::uint8_t*>(linkArea);
    // The caller's memory must have a module header directly below the link area, laid out as
    // CopyIn builds it. The descriptor keeps pointing there, so the memory must outlast the
    // registration.
    const std::uint8_t* moduleHeader = link - ModuleHeaderSize;
    ModuleDescriptor* module =
        FindOrCreate(header, ConstCharArray(reinterpret_cast<const char*>(moduleHeader + 4), 15));
    if (module == nullptr || module->state != Known) {
        return nullptr;
    }
    module->state = External;
    module->linkArea = link;
    for (std::int32_t i = 0; i < 3; ++i) {
        module->key[i] = Word16(moduleHeader + 20 + 2 * i);
    }
    UpdateStates(header);
    Changed();
    return module;
}

ModuleDescriptor* FindModule(Buffer::Handle library, ConstCharArray name) {
    LibraryHeader* header = HeaderOf(library, false);
    if (header == nullptr) {
        return nullptr;
    }
    // Cut and padded as when the name was entered, so a longer text finds the module that shares
    // its first 16 characters. Modules that are merely Known are found too.
    char wanted[NameSize];
    CopyName(wanted, name);
    ModuleDescriptor* found = nullptr;
    Search(header, NameOf(wanted), found);
    return found;
}

void ModuleCount(Buffer::Handle library, std::int32_t& n) {
    LibraryHeader* header = HeaderOf(library, false);
    n = header != nullptr ? header->used : 0;
}

void ForEachModule(Buffer::Handle library, void (*visit)(ModuleDescriptor* module)) {
    LibraryHeader* header = HeaderOf(library, false);
    if (header == nullptr || visit == nullptr) {
        return;
    }
    // The visitor must not load or unload modules: removing an entry moves the later ones down,
    // and the next would be passed over.
    for (std::int32_t i = 0; i < header->used; ++i) {
        visit(header->table[i]);
    }
}

void ForEachImport(ModuleDescriptor* module,
                   void (*visit)(ModuleDescriptor* module, ModuleDescriptor* imported,
                                 std::uint8_t state)) {
    if (module == nullptr || visit == nullptr) {
        return;
    }
    // The link is read after the visit, so the visitor must not free this record, as unloading the
    // module would.
    for (ImportRecord* r = module->imports; r != nullptr; r = r->nextImport) {
        visit(module, r->imported, r->state);
    }
}

void ForEachImporter(ModuleDescriptor* module,
                     void (*visit)(ModuleDescriptor* importer, ModuleDescriptor* module,
                                   std::uint8_t state)) {
    if (module == nullptr || visit == nullptr) {
        return;
    }
    for (ImportRecord* r = module->importers; r != nullptr; r = r->nextImporter) {
        visit(r->importer, module, r->state);
    }
}

void ModuleInfo(ModuleDescriptor* module, std::uint8_t& state, void*& linkArea, void*& dataBlock,
                std::int32_t& dataSize, void*& codeBlock, std::int32_t& codeSize,
                std::int32_t& relocations, std::int32_t& slots) {
    if (module == nullptr) {
        state = 0;
        linkArea = dataBlock = codeBlock = nullptr;
        dataSize = codeSize = relocations = slots = 0;
        return;
    }
    // For an External module the blocks are nil and the sizes 0, though the link area is set.
    state = module->state;
    linkArea = module->linkArea;
    dataBlock = module->dataBlock;
    dataSize = module->dataSize;
    codeBlock = module->codeBlock;
    codeSize = module->codeSize;
    relocations = module->relocations;
    slots = module->slots;
}

std::uint8_t StateOf(ModuleDescriptor* module) {
    return module != nullptr ? module->state : 0;
}

void ModuleName(ModuleDescriptor* module, CharArray name) {
    if (module == nullptr) {
        Strings::Clear(name);
        return;
    }
    Strings::Assign(name, NameOf(module->name));
}

void BodyAddress(ModuleDescriptor* module, void*& entry) {
    entry = nullptr;
    if (module == nullptr || (module->state != Ready && module->state != External) ||
        module->linkArea == nullptr) {
        return;
    }
    // Word 0 is the relocated entry. In a loaded module without relocation words it is slot 0, the
    // link area's own address, which the range test below turns away.
    const std::uintptr_t word = Word32(module->linkArea);
    if (module->state == Ready) {
        const auto code = reinterpret_cast<std::uintptr_t>(module->codeBlock);
        // With 100H bytes of code at 400000H, 400006H passes, while 400003H (inside the link-area
        // address) and 400100H (past the end) give nil. An External module has no known code block
        // to test against.
        if (word < code + LinkWordSize ||
            word >= code + static_cast<std::uintptr_t>(module->codeSize)) {
            return;
        }
    }
    // Asking for the entry has an effect: the flag in the word just below the link area is
    // cleared, but only when an entry is handed out.
    std::uint8_t* flags = module->linkArea - 2;
    flags[1] = static_cast<std::uint8_t>(flags[1] & ~(BodyFlag >> 8));
    entry = reinterpret_cast<void*>(word);
}

void StartUp() {}

// Called once the table and states have settled after a load, a failed link, an unload or a
// registration.
void Changed() {}

void Init() {
    if (initialised) {
        return;
    }
    // Set before the calls below, so an Init among them that leads back here returns at once.
    initialised = true;
    Strings::Init();
    Buffer::Init();
    ModuleSupport::Init();
    ModuleBase::Init();
}

} // namespace Modules
