// A walk over every descriptor and import record of a library that reports the first thing
// found inconsistent.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/Buffer.h"
#include "runtime/Strings.h"
#include "shell/Modules.h"

namespace ModuleCheck {

// Walks the library's module table once and returns at the first broken rule, with a text that
// starts with the module's name when a module is at fault. A module's state decides which blocks,
// imports and counts it may have. Its import records are then held against the table, the slots in
// its link area and the importer list of the module they name, while the unlinked ones are counted
// for comparison with the stored number. The last steps check the module's own importer list and
// where its link area lies.
inline std::string Name(const Modules::ModuleDescriptor* m) {
    return std::string(m->name, strnlen(m->name, Modules::NameSize));
}

// The whole range of length bytes has to fit, not just its first byte. The addresses are compared
// as integers because the two pointers may belong to different blocks. A size of 0 admits nothing:
// with length 4, a + 4 <= b fails for every a >= b.
inline bool Inside(const void* at, const void* block, std::int32_t size, std::int32_t length) {
    const auto a = reinterpret_cast<std::uintptr_t>(at);
    const auto b = reinterpret_cast<std::uintptr_t>(block);
    return a >= b &&
           a + static_cast<std::uintptr_t>(length) <= b + static_cast<std::uintptr_t>(size);
}

// Slots and the first word of the code are 4 bytes wide, so addresses are compared by their lower
// 32 bits.
inline std::uint32_t Low(const void* at) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(at));
}

// "" when the library is consistent, else what is wrong.
inline std::string Check(Buffer::Handle library) {
    using namespace Modules;
    Buffer::Kind kind = Buffer::Block;
    void* data = nullptr;
    std::int32_t size = 0;
    Buffer::GetData(library, kind, data, size);
    // A library without data has no table to contradict and counts as consistent.
    if (data == nullptr) {
        return "";
    }
    if (size != static_cast<std::int32_t>(sizeof(LibraryHeader))) {
        return "library data of another size";
    }
    auto* header = static_cast<LibraryHeader*>(data);
    // Checked first because used bounds the loop below; a full table, with used equal to capacity,
    // is valid.
    if (header->used < 0 || header->used > header->capacity) {
        return "table count out of range";
    }
    for (std::int32_t i = 0; i < header->used; ++i) {
        ModuleDescriptor* m = header->table[i];
        const std::string name = Name(m);
        if (m->library != header) {
            return name + ": of another library";
        }
        // Names must strictly ascend, so an equal neighbour fails too and no name can be in the
        // table twice.
        if (i > 0 && Strings::Compare(ConstCharArray(header->table[i - 1]->name, 15),
                                      ConstCharArray(m->name, 15)) >= 0) {
            return name + ": table out of order";
        }
        if (m->state < Known || m->state > External) {
            return name + ": state " + std::to_string(m->state);
        }
        // External is the highest state and lies outside this span, so External modules skip the
        // count and link area checks below.
        const bool loaded = m->state >= Loaded && m->state <= Ready;
        if (m->state == Known && (m->importers == nullptr || m->imports != nullptr)) {
            return name + ": Known without importers or with imports";
        }
        if (loaded != (m->codeBlock != nullptr && m->dataBlock != nullptr)) {
            return name + ": blocks do not fit the state";
        }
        std::int32_t unlinked = 0;
        std::int32_t count = 0;
        for (ImportRecord* r = m->imports; r != nullptr; r = r->nextImport) {
            ++count;
            if (r->importer != m) {
                return name + ": import of another importer";
            }
            // Looking up the name must lead back to this very descriptor, not to another one of
            // the same name.
            if (FindModule(library, ConstCharArray(r->imported->name, 15)) != r->imported) {
                return name + ": imports a module missing from the table";
            }
            // Slots follow the relocation words, and slot 0 is no import, hence the + 1 and the -
            // 1. With 1 relocation and 2 slots, the one import slot is bytes 8 to 11 of the link
            // area.
            if (!Inside(r->slot, m->linkArea + 4 * (m->relocations + 1), 4 * (m->slots - 1), 4)) {
                return name + ": slot outside its link area";
            }
            bool listed = false;
            for (ImportRecord* q = r->imported->importers; q != nullptr; q = q->nextImporter) {
                listed = listed || q == r;
            }
            if (!listed) {
                return name + ": import not among the importers of " + Name(r->imported);
            }
            if (r->state == ImportLinked) {
                if (*r->slot != Low(r->imported->linkArea)) {
                    return name + ": linked slot does not hold the link area";
                }
                const std::uint8_t s = r->imported->state;
                if (s < Loaded) {
                    return name + ": linked to a module not loaded";
                }
                // A Linked module may still import one that is merely Loaded; Ready demands that
                // its direct imports are Ready or External.
                if (m->state == Ready && s != Ready && s != External) {
                    return name + ": Ready with an import " + Name(r->imported) + " not Ready";
                }
            } else {
                ++unlinked;
                if (*r->slot != 0) {
                    return name + ": unlinked slot not 0";
                }
            }
        }
        if (loaded && count != m->slots - 1) {
            return name + ": import count";
        }
        if (loaded && m->unresolved != unlinked) {
            return name + ": unresolved " + std::to_string(m->unresolved) + " for " +
                   std::to_string(unlinked) + " imports not linked";
        }
        if ((m->state == Linked || m->state == Ready) && m->unresolved != 0) {
            return name + ": Linked with unresolved imports";
        }
        // A module without imports has nothing unresolved, so it may not stay Loaded either.
        if (m->state == Loaded && m->unresolved == 0) {
            return name + ": Loaded with every import linked";
        }
        // The first importer must have no predecessor, and each later one must point back to the
        // record before it.
        ImportRecord* previous = nullptr;
        for (ImportRecord* r = m->importers; r != nullptr; r = r->nextImporter) {
            if (r->imported != m || r->previousImporter != previous) {
                return name + ": importer list broken";
            }
            previous = r;
        }
        if (loaded) {
            // Bytes from the link area to the end of the data block: with a dataSize of 100 and
            // the link area at offset 60, 40 are left.
            const std::int32_t linkBytes = m->dataSize - (m->linkArea - m->dataBlock);
            if (!Inside(m->linkArea, m->dataBlock, m->dataSize, 4 * (m->relocations + m->slots)) ||
                linkBytes < 4 * (m->relocations + m->slots)) {
                return name + ": link area outside its data block";
            }
            std::uint32_t first = 0;
            std::memcpy(&first, m->codeBlock, 4);
            if (first != Low(m->linkArea)) {
                return name + ": code does not hold its link area";
            }
        }
    }
    return "";
}

} // namespace ModuleCheck
