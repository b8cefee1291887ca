// Object modules written byte by byte for the tests, the fuzzers and the benchmarks, with the
// few x86-64 bodies they run; and External modules laid out in low memory.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "host/HostCode.h"
#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"

namespace ObjectWriter {

using Key = std::array<std::uint16_t, 3>;

struct Import {
    std::string name;
    Key key = {0, 0, 0};
};

struct Object {
    std::string name;
    Key key = {0, 0, 0};
    // The code section; its first 4 bytes become the link area's address, the entry is at
    // byte 6 plus link word 0.
    std::vector<std::uint8_t> code = {0, 0, 0, 0, 0x90, 0x90, 0xC3};
    std::uint16_t dataSize = 0;
    std::vector<std::uint32_t> relocations = {0}; // R words; word 0 the entry's offset
    std::vector<Import> imports;                  // slots 1 to S - 1
    std::vector<std::uint8_t> extra;              // X further link bytes
};

// Offsets of the header's fields in every object.
enum Offset : std::int32_t {
    HeadTag = 0,
    HeadLength = 2,
    FirstWord = 4,
    NameAt = 6,
    KeyAt = 22,
    CodeSizeAt = 28,
    DataSizeAt = 30,
    ExtraAt = 32,
    RelocationsAt = 34,
    SlotsAt = 36,
    ImportsHead = 38,
};

inline void Put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

inline void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

inline void PutName(std::string& out, const std::string& name) {
    for (std::size_t i = 0; i < 16; ++i) {
        out.push_back(i < name.size() ? name[i] : '\0');
    }
}

inline void Set16(std::string& bytes, std::int32_t at, std::uint32_t value) {
    bytes[static_cast<std::size_t>(at)] = static_cast<char>(value & 0xFF);
    bytes[static_cast<std::size_t>(at) + 1] = static_cast<char>((value >> 8) & 0xFF);
}

inline std::int32_t CodeHead(const Object& o) {
    return ImportsHead + 4 + static_cast<std::int32_t>(o.imports.size()) * 22;
}
inline std::int32_t LinkHead(const Object& o) {
    return CodeHead(o) + 4 + static_cast<std::int32_t>(o.code.size());
}

// The object's bytes: header, imports, code and link sections.
inline std::string Bytes(const Object& o) {
    std::string out;
    const auto slots = static_cast<std::uint32_t>(o.imports.size() + 1);
    Put16(out, 1);
    Put16(out, 34);
    Put16(out, 0);
    PutName(out, o.name);
    for (std::uint16_t k : o.key) {
        Put16(out, k);
    }
    Put16(out, static_cast<std::uint32_t>(o.code.size()));
    Put16(out, o.dataSize);
    Put16(out, static_cast<std::uint32_t>(o.extra.size()));
    Put16(out, static_cast<std::uint32_t>(o.relocations.size()));
    Put16(out, slots);
    Put16(out, 2);
    Put16(out, (slots - 1) * 22);
    for (const Import& i : o.imports) {
        PutName(out, i.name);
        for (std::uint16_t k : i.key) {
            Put16(out, k);
        }
    }
    Put16(out, 3);
    Put16(out, static_cast<std::uint32_t>(o.code.size()));
    out.append(o.code.begin(), o.code.end());
    Put16(out, 4);
    Put16(out, static_cast<std::uint32_t>((o.relocations.size() + slots) * 4 + o.extra.size()));
    for (std::uint32_t word : o.relocations) {
        Put32(out, word);
    }
    for (std::uint32_t s = 0; s < slots; ++s) {
        Put32(out, 0);
    }
    out.append(o.extra.begin(), o.extra.end());
    return out;
}

// A Block buffer holding the bytes; nil when it cannot be made.
inline Buffer::Handle MakeObjectBuffer(const std::string& path, const std::string& bytes) {
    Buffer::Handle buffer = Buffer::Create(
        ConstCharArray(path.c_str(), static_cast<std::int32_t>(path.size())), Buffer::Block);
    if (buffer == nullptr || bytes.empty()) {
        return buffer;
    }
    void* data = nullptr;
    Buffer::AllocateData(buffer, static_cast<std::int32_t>(bytes.size()), data);
    if (data == nullptr) {
        return nullptr;
    }
    std::memcpy(data, bytes.data(), bytes.size());
    return buffer;
}

// --- Bodies: x86-64 code for the Windows x64 convention, the entry at byte 6 ----------------

using Code = std::vector<std::uint8_t>;

inline void Emit32(Code& code, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        code.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// The link-area word and two filler bytes, then `mov eax, [code + 0]`: rax := the link area.
inline Code LoadLinkArea() {
    Code code = {0, 0, 0, 0, 0x90, 0x90, 0x8B, 0x05};
    Emit32(code, static_cast<std::uint32_t>(-12)); // from the end of this 6-byte instruction
    return code;
}

// Returns at once.
inline Code ReturnOnly() {
    return {0, 0, 0, 0, 0x90, 0x90, 0xC3};
}

// Writes the 32-bit value into the first word of the module's data area (dataSize bytes in
// front of the 28-byte module header), then returns.
inline Code StoreInData(std::uint32_t value, std::uint16_t dataSize) {
    Code code = LoadLinkArea();
    code.insert(code.end(), {0xC7, 0x80}); // mov dword [rax + disp32], imm32
    Emit32(code, static_cast<std::uint32_t>(-(28 + static_cast<std::int32_t>(dataSize))));
    Emit32(code, value);
    code.push_back(0xC3);
    return code;
}

// Calls the procedure whose address is word `word` of the link area in slot `slot` (after the
// R relocation words), then returns.
inline Code CallThroughSlot(std::int32_t relocations, std::int32_t slot, std::int32_t word) {
    Code code = {0, 0, 0, 0, 0x90, 0x90, 0x48, 0x83, 0xEC, 0x28}; // sub rsp, 40
    code.insert(code.end(), {0x8B, 0x05});                        // mov eax, [code + 0]
    Emit32(code, static_cast<std::uint32_t>(-16));
    code.insert(code.end(), {0x8B, 0x80}); // mov eax, [rax + disp32]: the slot
    Emit32(code, static_cast<std::uint32_t>(4 * (relocations + slot)));
    code.insert(code.end(), {0x8B, 0x80}); // mov eax, [rax + disp32]: the procedure
    Emit32(code, static_cast<std::uint32_t>(4 * word));
    code.insert(code.end(), {0xFF, 0xD0});             // call rax
    code.insert(code.end(), {0x48, 0x83, 0xC4, 0x28}); // add rsp, 40
    code.push_back(0xC3);
    return code;
}

// Writes to address 0: an access violation.
inline Code WriteToZero() {
    return {0, 0, 0, 0, 0x90, 0x90, 0xC7, 0x04, 0x25, 0, 0, 0, 0, 1, 0, 0, 0, 0xC3};
}

// An undefined instruction.
inline Code Undefined() {
    return {0, 0, 0, 0, 0x90, 0x90, 0x0F, 0x0B, 0xC3};
}

// A call of itself, without end: the stack overflows.
inline Code RecursesForever() {
    return {0, 0, 0, 0, 0x90, 0x90, 0xE8, 0xFB, 0xFF, 0xFF, 0xFF, 0xC3};
}

// The module Kestrin ships as Hello.obj: its body calls word 1 of the External module "Out"
// that it imports, which writes "Hello" into the List.
inline Object HelloObject() {
    Object o;
    o.name = "Hello";
    o.imports = {{"Out"}};
    o.code = CallThroughSlot(1, 1, 1);
    return o;
}

// --- External modules ---------------------------------------------------------------------

// A module of the program laid out in low memory: the 28-byte header, then the link area
// whose word k is a low jump to procedure k (word 0 the body). Free with Release.
struct External {
    std::uint8_t* block = nullptr;
    std::uint8_t* linkArea = nullptr;
    std::vector<void*> jumps;

    External(const std::string& name, Key key, const std::vector<void (*)()>& procedures) {
        const auto size = static_cast<std::int32_t>(28 + 4 * procedures.size() + 4);
        block = static_cast<std::uint8_t*>(Host::NewLowBlock(size));
        if (block == nullptr) {
            return;
        }
        std::memcpy(block + 4, name.data(), name.size() < 16 ? name.size() : 16);
        for (int i = 0; i < 3; ++i) {
            block[20 + 2 * i] = static_cast<std::uint8_t>(key[i]);
            block[21 + 2 * i] = static_cast<std::uint8_t>(key[i] >> 8);
        }
        block[27] = 0x01; // the flags' bit 8 set
        linkArea = block + 28;
        for (std::size_t k = 0; k < procedures.size(); ++k) {
            void* jump = Host::NewLowJump(procedures[k]);
            jumps.push_back(jump);
            const auto word = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(jump));
            std::memcpy(linkArea + 4 * k, &word, 4);
        }
    }
    External(const External&) = delete;
    External& operator=(const External&) = delete;
    ~External() {
        for (void* jump : jumps) {
            Host::DisposeLowBlock(jump);
        }
        Host::DisposeLowBlock(block);
    }
    std::uint16_t Flags() const { return static_cast<std::uint16_t>(block[26] | block[27] << 8); }
};

} // namespace ObjectWriter
