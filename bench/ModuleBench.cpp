// A library of modules that import each other in a chain (each module the one before it),
// loaded, linked and unloaded by the module manager, against the same bookkeeping of names,
// blocks, slots, importer lists and states in std::map; loaded in the chain's order and against
// it, at 200 and 2,000 modules. Each pattern prints its ratio; the last line gives the worst.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchTimer.h"
#include "runtime/Buffer.h"
#include "shell/Modules.h"
#include "tests/support/ObjectWriter.h"

namespace {

constexpr int Repeats = 5; // each figure is the best of this many runs

std::string ModuleName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "M%05d", i);
    return name;
}

// Module i imports module i - 1; each has a little code, data and one relocation.
std::vector<std::string> ChainObjects(int count) {
    std::vector<std::string> objects;
    for (int i = 0; i < count; ++i) {
        ObjectWriter::Object o;
        o.name = ModuleName(i);
        // Module i + 1 asks for exactly this key, so every import in the chain matches. The
        // leading 1 keeps module 0's key from being all zero, which KeysMatch would accept against
        // anything.
        o.key = {1, static_cast<std::uint16_t>(i), 0};
        o.dataSize = 64;
        o.code.resize(48, 0x90);
        if (i > 0) {
            o.imports = {{ModuleName(i - 1), {1, static_cast<std::uint16_t>(i - 1), 0}}};
        }
        objects.push_back(ObjectWriter::Bytes(o));
    }
    return objects;
}

// --- The same bookkeeping in std::map ---------------------------------------------------------

struct MapModule;
// One import, owned by the importer's `imports`; the imported module's `importers` holds a plain
// pointer to the same record. The module pointers survive other loads and unloads because std::map
// never moves its nodes.
struct MapImport {
    std::uint8_t state = 0;
    std::uint16_t key[3] = {};
    std::uint32_t* slot = nullptr;
    MapModule* importer = nullptr;
    MapModule* imported = nullptr;
};

struct MapModule {
    std::string name;
    std::uint8_t state = Modules::Known;
    // Counts the imports that are not ImportLinked, a key conflict included; the module leaves
    // Loaded when this reaches 0.
    std::int32_t unresolved = 0;
    std::uint16_t key[3] = {};
    std::vector<std::uint8_t> code, data;
    // Points into `data`, so it has to be set again whenever that vector is refilled; null while
    // the module is Known.
    std::uint8_t* linkArea = nullptr;
    std::int32_t relocations = 0;
    std::vector<std::unique_ptr<MapImport>> imports;
    std::vector<MapImport*> importers;
};

// Reads the low byte first and byte by byte, so `at` may be unaligned: 0x34, 0x12 gives 0x1234.
std::uint16_t U16(const std::uint8_t* at) {
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

// Slots are 32 bits wide, so a 64-bit address loses its upper half here; the map library writes
// slots but never follows them.
std::uint32_t Low(const void* at) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(at));
}

// A key of three zero words matches any key; otherwise all three words must agree, so {1, 4, 0}
// does not match {1, 5, 0}.
bool KeysMatch(const std::uint16_t* a, const std::uint16_t* b) {
    const bool aZero = (a[0] | a[1] | a[2]) == 0, bZero = (b[0] | b[1] | b[2]) == 0;
    return aZero || bZero || (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]);
}

struct MapLibrary {
    std::map<std::string, MapModule> modules;

    // Takes every Ready module that imports `start`, directly or through others, back to Linked;
    // `start` itself keeps its state. The explicit stack avoids recursion as deep as the chain.
    // Changing the state before pushing means no module is pushed twice, so even an import cycle
    // ends.
    void Demote(MapModule& start) {
        std::vector<MapModule*> pending = {&start};
        while (!pending.empty()) {
            MapModule* m = pending.back();
            pending.pop_back();
            for (MapImport* r : m->importers) {
                if (r->importer->state == Modules::Ready) {
                    r->importer->state = Modules::Linked;
                    pending.push_back(r->importer);
                }
            }
        }
    }
    // Ready means that everything below is linked too. All Linked modules are first promoted on
    // trial, then those above a Loaded module are taken back, so the two passes can't be swapped.
    // With M00199 Linked and M00198 still Loaded, M00199 becomes Ready and returns to Linked.
    void UpdateStates() {
        for (auto& [name, m] : modules) {
            if (m.state == Modules::Linked) {
                m.state = Modules::Ready;
            }
        }
        for (auto& [name, m] : modules) {
            if (m.state == Modules::Loaded) {
                Demote(m);
            }
        }
    }
    void DropImports(MapModule& m) {
        // The plain pointers must leave the importer lists before `imports` is cleared, which
        // frees the records. The imported modules are noted first for the same reason.
        for (auto& r : m.imports) {
            auto& list = r->imported->importers;
            list.erase(std::find(list.begin(), list.end(), r.get()));
        }
        std::vector<MapModule*> imported;
        for (auto& r : m.imports) {
            imported.push_back(r->imported);
        }
        m.imports.clear();
        for (MapModule* i : imported) {
            // A Known module exists just as a name for its importers to refer to, so it goes with
            // the last of them.
            if (i->state == Modules::Known && i->importers.empty()) {
                modules.erase(i->name);
            }
        }
    }
    void BackToKnown(MapModule& m) {
        for (MapImport* r : m.importers) {
            // A conflicting import was never taken off the count, so adding one is right for
            // linked imports alone.
            if (r->state == Modules::ImportLinked) {
                ++r->importer->unresolved;
            }
            if (r->state != Modules::NotLoaded) {
                r->state = Modules::NotLoaded;
                *r->slot = 0;
                // Read before the state is overwritten: if the importer was not Ready, nothing
                // above it is Ready either and no walk is needed. Unloading M00000 first walks the
                // whole chain once; unloading M00001 next finds M00002 merely Linked.
                const bool ready = r->importer->state == Modules::Ready;
                r->importer->state = Modules::Loaded;
                if (ready) {
                    Demote(*r->importer);
                }
            }
        }
        m.state = Modules::Known;
        m.linkArea = nullptr;
    }
    void Load(const std::string& object) {
        const auto* d = reinterpret_cast<const std::uint8_t*>(object.data());
        const std::int32_t cs = U16(d + 28), ds = U16(d + 30), x = U16(d + 32), r = U16(d + 34),
                           s = U16(d + 36);
        // The import table starts at 42 with 22 bytes an entry, 16 of name and 6 of key. `s`
        // counts the module's own slot as well, hence s - 1 entries: with s = 2 the code starts at
        // 42 + 22 + 4 = 68.
        const std::uint8_t* code = d + 42 + (s - 1) * 22 + 4;
        const std::uint8_t* link = code + cs + 4;
        const std::string name(reinterpret_cast<const char*>(d + 6),
                               strnlen(reinterpret_cast<const char*>(d + 6), 16));
        // May find the Known entry made by an earlier importer; its `importers` list is kept and
        // served further down.
        MapModule& m = modules[name];
        m.name = name;
        m.code.assign(code, code + cs);
        m.data.assign(static_cast<std::size_t>(ds + 28 + (r + s) * 4 + x), 0);
        m.linkArea = m.data.data() + ds + 28;
        std::memcpy(m.linkArea, link, static_cast<std::size_t>((r + s) * 4 + x));
        for (int k = 0; k < 3; ++k) {
            m.key[k] = U16(d + 22 + 2 * k);
        }
        m.relocations = r;
        m.state = Modules::Loaded;
        m.unresolved = s - 1;
        // The slots follow the r relocation words: slot 0 holds the module's own link area, slot i
        // that of import i.
        auto* slots = reinterpret_cast<std::uint32_t*>(m.linkArea + 4 * r);
        slots[0] = Low(m.linkArea);
        for (std::int32_t i = 1; i < s; ++i) {
            const std::uint8_t* entry = d + 42 + (i - 1) * 22;
            auto record = std::make_unique<MapImport>();
            const std::string importedName(reinterpret_cast<const char*>(entry),
                                           strnlen(reinterpret_cast<const char*>(entry), 16));
            // Creates a Known entry if the imported module is not there yet; `m` stays valid
            // across the insertion.
            MapModule& imported = modules[importedName];
            imported.name = importedName;
            for (int k = 0; k < 3; ++k) {
                record->key[k] = U16(entry + 16 + 2 * k);
            }
            record->slot = slots + i;
            record->importer = &m;
            record->imported = &imported;
            *record->slot = 0;
            if (imported.state >= Modules::Loaded) {
                if (KeysMatch(imported.key, record->key)) {
                    record->state = Modules::ImportLinked;
                    *record->slot = Low(imported.linkArea);
                    --m.unresolved;
                } else {
                    record->state = Modules::KeyConflict;
                }
            }
            imported.importers.push_back(record.get());
            m.imports.push_back(std::move(record));
        }
        if (m.unresolved == 0) {
            m.state = Modules::Linked;
        }
        // Importers loaded earlier have waited for this module; one whose last open import is
        // filled here becomes Linked. Against the chain, each load after the first completes its
        // importer this way.
        for (MapImport* rec : m.importers) {
            if (rec->state == Modules::NotLoaded && KeysMatch(m.key, rec->key)) {
                rec->state = Modules::ImportLinked;
                *rec->slot = Low(m.linkArea);
                if (--rec->importer->unresolved == 0 && rec->importer->state == Modules::Loaded) {
                    rec->importer->state = Modules::Linked;
                }
            }
        }
        UpdateStates();
    }
    // The name must be present. While importers remain, the entry stays as Known and is erased by
    // the DropImports of the last one: in chain order, M00000 disappears when M00001 is unloaded.
    void Unload(const std::string& name) {
        auto found = modules.find(name);
        MapModule& m = found->second;
        DropImports(m);
        m.code.clear();
        m.data.clear();
        BackToKnown(m);
        if (m.importers.empty()) {
            modules.erase(modules.find(name));
        }
    }
};

// --- The runs ---------------------------------------------------------------------------------

struct Pattern {
    const char* title;
    int count;
    bool againstTheChain; // loaded from the last module to the first
};

// Used for loading and unloading alike; a count of 3 against the chain gives 2, 1, 0.
std::vector<int> Order(const Pattern& p) {
    std::vector<int> order(static_cast<std::size_t>(p.count));
    for (int i = 0; i < p.count; ++i) {
        order[static_cast<std::size_t>(i)] = p.againstTheChain ? p.count - 1 - i : i;
    }
    return order;
}

double ManagerRun(const Pattern& p, const std::vector<std::string>& objects) {
    std::vector<Buffer::Handle> buffers;
    // Object buffers are made before the clock starts, so their cost stays out of the figure.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        buffers.push_back(
            ObjectWriter::MakeObjectBuffer("/BenchObject" + std::to_string(i), objects[i]));
    }
    Buffer::Handle library = Buffer::Create("/BenchLibrary", Buffer::Library);
    const std::vector<int> order = Order(p);
    bool ready = true;
    const double seconds = Timed([&] {
        for (int i : order) {
            Modules::LoadModule(library, buffers[static_cast<std::size_t>(i)]);
        }
        ready = Modules::FindModule(library, FromCString(ModuleName(p.count - 1).c_str()))->state ==
                Modules::Ready;
        for (int i : order) {
            Modules::UnloadModule(Modules::FindModule(library, FromCString(ModuleName(i).c_str())));
        }
    });
    // Starts at -1 so that a count that was never stored fails the check too.
    std::int32_t left = -1;
    Modules::ModuleCount(library, left);
    if (!ready || left != 0) {
        std::printf("the module manager's library went wrong\n");
        std::exit(1);
    }
    // The next run creates buffers under the same names, so these are deleted first.
    Buffer::Delete(library);
    for (Buffer::Handle& b : buffers) {
        Buffer::Delete(b);
    }
    return seconds;
}

double MapRun(const Pattern& p, const std::vector<std::string>& objects) {
    MapLibrary library;
    const std::vector<int> order = Order(p);
    bool ready = true;
    const double seconds = Timed([&] {
        for (int i : order) {
            library.Load(objects[static_cast<std::size_t>(i)]);
        }
        // The last module depends on the whole chain, so its being Ready covers every link. It
        // must be read before unloading; a missing name would be inserted as Known and fail.
        ready = library.modules[ModuleName(p.count - 1)].state == Modules::Ready;
        for (int i : order) {
            library.Unload(ModuleName(i));
        }
    });
    if (!ready || !library.modules.empty()) {
        std::printf("the std::map library went wrong\n");
        std::exit(1);
    }
    return seconds;
}

} // namespace

int main() {
    Buffer::Init();
    Modules::Init();
    const Pattern patterns[] = {
        {"200 modules, in chain order", 200, false},
        {"2000 modules, in chain order", 2000, false},
        {"200 modules, against the chain", 200, true},
        {"2000 modules, against the chain", 2000, true},
    };
    double worst = 0;
    for (const Pattern& p : patterns) {
        const std::vector<std::string> objects = ChainObjects(p.count);
        double manager = 1e9, map = 1e9;
        // Both sides run in turn within each repeat, so a change in machine load touches both; the
        // minimum drops disturbed runs.
        for (int r = 0; r < Repeats; ++r) {
            manager = std::min(manager, ManagerRun(p, objects));
            map = std::min(map, MapRun(p, objects));
        }
        // Above 1 the module manager is the slower: 0.03 s against 0.02 s gives 1.50.
        const double ratio = manager / map;
        worst = std::max(worst, ratio);
        std::printf("%-34s Modules %9.5f s  std::map %9.5f s  ratio %.2f\n", p.title, manager, map,
                    ratio);
    }
    std::printf("ratio: %.2f\n", worst);
    return 0;
}
