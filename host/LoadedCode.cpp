// Memory for loaded object modules below 4 GB, and running their code with faults caught.
#include "host/HostCode.h"

#include <cstring>
#include <iterator>
#include <map>
#include <unordered_map>
#include <vector>

#include <malloc.h>

#include "host/Win32.h"

namespace Host {

namespace {

// The arena is made of chunks reserved and committed at chosen addresses below 4 GB, the first
// when the first block is asked for; blocks are carved from them first fit.
constexpr std::uintptr_t ChunkSize = 16u << 20;
constexpr std::uintptr_t FirstCandidate = 0x10000000u;
constexpr std::uintptr_t LastCandidate = 0xF0000000u;
constexpr std::size_t ChunkLimit = 16;
constexpr std::uintptr_t BlockGranule = 16;

struct Chunk {
    std::uintptr_t start;
    std::uintptr_t size;
};

std::vector<Chunk> chunks;
std::map<std::uintptr_t, std::uintptr_t> freeRanges; // start -> size, none touching another
std::unordered_map<std::uintptr_t, std::uintptr_t> usedBlocks; // start -> size
std::int64_t bytesInUse = 0;
std::uintptr_t nextCandidate = FirstCandidate;
bool executable = false;

void AddFree(std::uintptr_t start, std::uintptr_t size) {
    auto next = freeRanges.lower_bound(start);
    if (next != freeRanges.begin()) {
        auto before = std::prev(next);
        if (before->first + before->second == start) {
            start = before->first;
            size += before->second;
            freeRanges.erase(before);
        }
    }
    if (next != freeRanges.end() && start + size == next->first) {
        size += next->second;
        freeRanges.erase(next);
    }
    freeRanges[start] = size;
}

bool AddChunk() {
    if (chunks.size() >= ChunkLimit) {
        return false;
    }
    for (; nextCandidate <= LastCandidate; nextCandidate += ChunkSize) {
        void* at = VirtualAlloc(reinterpret_cast<void*>(nextCandidate), ChunkSize,
                                MEM_RESERVE | MEM_COMMIT,
                                executable ? PAGE_EXECUTE_READWRITE : PAGE_READWRITE);
        if (at == nullptr) {
            continue;
        }
        const auto start = reinterpret_cast<std::uintptr_t>(at);
        if (start + ChunkSize > 0x100000000ull) {
            VirtualFree(at, 0, MEM_RELEASE);
            continue;
        }
        nextCandidate += ChunkSize;
        chunks.push_back({start, ChunkSize});
        AddFree(start, ChunkSize);
        return true;
    }
    return false;
}

void SetArenaProtection(bool execute) {
    executable = execute;
    for (const Chunk& chunk : chunks) {
        DWORD former = 0;
        VirtualProtect(reinterpret_cast<void*>(chunk.start), chunk.size,
                       execute ? PAGE_EXECUTE_READWRITE : PAGE_READWRITE, &former);
    }
}

// --- Running loaded code ------------------------------------------------------------------

// The jump buffer of the innermost run (`__builtin_setjmp`'s five words): it restores only
// the frame, stack and resume point, so nothing tries to unwind through the loaded code.
using JumpBuffer = void* [5];
JumpBuffer* innermost = nullptr;
std::int32_t depth = 0;
// The thread that runs loaded code: a fault of any other thread is not the body's.
DWORD runningThread = 0;
volatile std::uint32_t lastOutcome = Returned;
volatile std::uintptr_t lastFaultAddress = 0;
PVOID handler = nullptr;

// The stack the fault handler resumes on before jumping back; the faulting stack may be the
// fault's cause.
alignas(16) unsigned char landingStack[16384];

[[noreturn]] void JumpBack() {
    __builtin_longjmp(*innermost, 1);
}

bool IsFaultCode(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_BREAKPOINT:
    case EXCEPTION_SINGLE_STEP:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_STACK_OVERFLOW:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_STACK_CHECK:
        return true;
    default:
        return false;
    }
}

LONG CALLBACK CatchFault(EXCEPTION_POINTERS* info) {
    const DWORD code = info->ExceptionRecord->ExceptionCode;
    if (depth == 0 || innermost == nullptr || !IsFaultCode(code) ||
        GetCurrentThreadId() != runningThread) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    lastOutcome = code;
    lastFaultAddress = reinterpret_cast<std::uintptr_t>(info->ExceptionRecord->ExceptionAddress);
    CONTEXT* context = info->ContextRecord;
    // As if JumpBack had been called: a 16-byte aligned stack less the return address.
    const auto top = reinterpret_cast<std::uintptr_t>(landingStack + sizeof landingStack);
    context->Rsp = (top & ~static_cast<std::uintptr_t>(15)) - 8;
    context->Rip = reinterpret_cast<DWORD64>(&JumpBack);
    return EXCEPTION_CONTINUE_EXECUTION;
}

// FALSE when the run ended through JumpBack.
__attribute__((noinline)) bool CallGuarded(const void* entry, JumpBuffer& here) {
    if (__builtin_setjmp(here) != 0) {
        return false;
    }
    reinterpret_cast<void (*)()>(const_cast<void*>(entry))();
    return true;
}

} // namespace

void* NewLowBlock(std::int32_t size) {
    if (size < 1) {
        return nullptr;
    }
    const std::uintptr_t rounded =
        (static_cast<std::uintptr_t>(size) + BlockGranule - 1) & ~(BlockGranule - 1);
    for (;;) {
        for (auto range = freeRanges.begin(); range != freeRanges.end(); ++range) {
            if (range->second < rounded) {
                continue;
            }
            const std::uintptr_t start = range->first;
            const std::uintptr_t rest = range->second - rounded;
            freeRanges.erase(range);
            if (rest > 0) {
                freeRanges[start + rounded] = rest;
            }
            usedBlocks[start] = rounded;
            bytesInUse += static_cast<std::int64_t>(rounded);
            void* block = reinterpret_cast<void*>(start);
            std::memset(block, 0, rounded);
            return block;
        }
        if (rounded > ChunkSize || !AddChunk()) {
            return nullptr;
        }
    }
}

void DisposeLowBlock(void* block) {
    auto found = usedBlocks.find(reinterpret_cast<std::uintptr_t>(block));
    if (block == nullptr || found == usedBlocks.end()) {
        return;
    }
    bytesInUse -= static_cast<std::int64_t>(found->second);
    AddFree(found->first, found->second);
    usedBlocks.erase(found);
}

bool InLowArena(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    auto block = usedBlocks.empty() ? usedBlocks.end() : usedBlocks.find(at);
    if (block != usedBlocks.end()) {
        return true;
    }
    for (const Chunk& chunk : chunks) {
        if (at >= chunk.start && at < chunk.start + chunk.size) {
            // Inside a chunk: in a block unless a free range holds it.
            auto range = freeRanges.upper_bound(at);
            if (range == freeRanges.begin()) {
                return true;
            }
            --range;
            return at >= range->first + range->second;
        }
    }
    return false;
}

std::int64_t LowArenaInUse() {
    return bytesInUse;
}

bool IsExecutable(const void* address) {
    MEMORY_BASIC_INFORMATION info = {};
    if (VirtualQuery(address, &info, sizeof info) == 0 || info.State != MEM_COMMIT) {
        return false;
    }
    const DWORD protect = info.Protect & 0xFF;
    return protect == PAGE_EXECUTE || protect == PAGE_EXECUTE_READ ||
           protect == PAGE_EXECUTE_READWRITE || protect == PAGE_EXECUTE_WRITECOPY;
}

void* NewLowJump(void (*procedure)()) {
    auto* jump = static_cast<std::uint8_t*>(NewLowBlock(16));
    if (jump == nullptr) {
        return nullptr;
    }
    // mov rax, procedure; jmp rax
    const auto target = reinterpret_cast<std::uint64_t>(procedure);
    jump[0] = 0x48;
    jump[1] = 0xB8;
    std::memcpy(jump + 2, &target, sizeof target);
    jump[10] = 0xFF;
    jump[11] = 0xE0;
    FlushCode(jump, 12);
    return jump;
}

void FlushCode(const void* address, std::int32_t size) {
    if (address != nullptr && size > 0) {
        FlushInstructionCache(GetCurrentProcess(), address, static_cast<SIZE_T>(size));
    }
}

std::uint32_t RunLoadedCode(const void* entry, std::uintptr_t& faultAddress) {
    faultAddress = 0;
    if (entry == nullptr) {
        return Returned;
    }
    if (handler == nullptr) {
        handler = AddVectoredExceptionHandler(1, CatchFault);
    }
    JumpBuffer here;
    JumpBuffer* outer = innermost;
    innermost = &here;
    if (depth++ == 0) {
        runningThread = GetCurrentThreadId();
        SetArenaProtection(true);
    }
    lastOutcome = Returned;
    lastFaultAddress = 0;
    const bool returned = CallGuarded(entry, here);
    const std::uint32_t outcome = returned ? Returned : lastOutcome;
    faultAddress = returned ? 0 : lastFaultAddress;
    // The guard page an overflow used up goes back, so that a second overflow is caught too.
    if (outcome == EXCEPTION_STACK_OVERFLOW) {
        _resetstkoflw();
    }
    innermost = outer;
    if (--depth == 0) {
        SetArenaProtection(false);
    }
    return outcome;
}

bool LoadedCodeRunning() {
    return depth > 0;
}

void HaltLoadedCode() {
    lastOutcome = Halted;
    lastFaultAddress = 0;
    JumpBack();
}

} // namespace Host
