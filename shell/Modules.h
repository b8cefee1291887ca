// The module manager: object modules loaded into Library buffers and linked by name and key.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"

namespace Modules {

void Init();

enum ModuleState : std::uint8_t { Known = 1, Loaded = 2, Linked = 3, Ready = 4, External = 5 };
enum ImportState : std::uint8_t { NotLoaded = 0, KeyConflict = 1, ImportLinked = 2 };

constexpr std::int32_t NameSize = 16;
// The module header in front of every link area: u32 0, name, key, u16 flags.
constexpr std::int32_t ModuleHeaderSize = 28;
// The flags bit cleared before a body runs.
constexpr std::uint16_t BodyFlag = 0x0100;

struct ModuleDescriptor;
struct ImportRecord;

// The data of a Library buffer; allocated in the library's own zone.
struct LibraryHeader {
    Buffer::Handle library;   // the buffer whose zone holds everything of the library
    ModuleDescriptor** table; // descriptors sorted by name (Strings.Compare)
    std::int32_t capacity;    // descriptors the table has room for
    std::int32_t used;        // descriptors in the table
};

// A module of a library; lives while it is loaded, External or imported by some module.
struct ModuleDescriptor {
    LibraryHeader* library;
    std::uint8_t state;      // a ModuleState
    std::int32_t unresolved; // imports not linked; Linked and beyond: 0
    char name[NameSize];     // NUL-terminated unless 16 long
    std::uint16_t key[3];
    std::uint8_t* linkArea;  // nil while not loaded or External
    std::uint8_t* dataBlock; // in the library's zone while loaded, else nil
    std::int32_t dataSize;
    std::uint8_t* codeBlock; // in the library's zone while loaded, else nil
    std::int32_t codeSize;
    std::int32_t relocations; // R
    std::int32_t slots;       // S: the own slot and one per import
    ImportRecord* imports;    // this module's imports, in their order
    ImportRecord* importers;  // the records that import this module
};

struct ImportRecord {
    std::uint8_t state; // an ImportState
    std::uint16_t key[3];
    std::uint32_t* slot; // the importer's link slot it fills
    ModuleDescriptor* importer;
    ImportRecord* nextImport;
    ModuleDescriptor* imported;
    ImportRecord* nextImporter;
    ImportRecord* previousImporter;
};

// Loads (or reloads) an object module, a Block buffer in the object format, into the library
// (a Library buffer, given its header on first use) and links it. NIL when either is missing,
// the library's data is not a library header, the object is refused, or the zone runs out: the
// library is then as consistent as before, the module unloaded.
ModuleDescriptor* LoadModule(Buffer::Handle library, Buffer::Handle object);
// As LoadModule, for a module not yet loaded only (new or Known); NIL for a loaded one.
ModuleDescriptor* LoadNewModule(Buffer::Handle library, Buffer::Handle object);
// Back to Known, its blocks given back; out of the table unless others import it. NIL: nothing.
void UnloadModule(ModuleDescriptor* module);
// A module of the program itself, its 28-byte header right in front of its link area (below
// 4 GB, where slots can hold it); only a new or Known module becomes External. NIL otherwise.
ModuleDescriptor* RegisterExternal(Buffer::Handle library, void* linkArea);

// Binary search, case-sensitive, on the name's first 16 characters; NIL also for a buffer that
// is not an initialised library.
ModuleDescriptor* FindModule(Buffer::Handle library, ConstCharArray name);
// 0 for a buffer that is not an initialised library.
void ModuleCount(Buffer::Handle library, std::int32_t& n);
// In name order, by position, reading the table at each step.
void ForEachModule(Buffer::Handle library, void (*visit)(ModuleDescriptor* module));
void ForEachImport(ModuleDescriptor* module,
                   void (*visit)(ModuleDescriptor* module, ModuleDescriptor* imported,
                                 std::uint8_t state));
void ForEachImporter(ModuleDescriptor* module,
                     void (*visit)(ModuleDescriptor* importer, ModuleDescriptor* module,
                                   std::uint8_t state));

// Everything 0 for NIL.
void ModuleInfo(ModuleDescriptor* module, std::uint8_t& state, void*& linkArea, void*& dataBlock,
                std::int32_t& dataSize, void*& codeBlock, std::int32_t& codeSize,
                std::int32_t& relocations, std::int32_t& slots);
// The module's state; 0 for NIL.
std::uint8_t StateOf(ModuleDescriptor* module);
// Empty for NIL.
void ModuleName(ModuleDescriptor* module, CharArray name);
// A Ready or External module: link word 0, and the BodyFlag of its header cleared; else nil.
// A loaded module's entry must lie in its code block after the link-area word, else nil.
void BodyAddress(ModuleDescriptor* module, void*& entry);

// Called once by the main module; empty.
void StartUp();
// Called after every load, unload and registration; empty.
void Changed();

} // namespace Modules
