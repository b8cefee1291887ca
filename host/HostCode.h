// Memory for loaded object modules below 4 GB, and running their code with faults caught.
#pragma once

#include <cstdint>

namespace Host {

// A zero-filled block of the low arena (every byte below 4 GB); nil when size < 1 or no low
// memory can be had. The arena's pages are readable and writable, executable only while
// `RunLoadedCode` runs.
void* NewLowBlock(std::int32_t size);
// Gives a low block back; nil or an address the arena did not give does nothing.
void DisposeLowBlock(void* block);
// TRUE for an address inside a block the arena holds.
bool InLowArena(const void* address);
// Bytes of the arena's blocks in use.
std::int64_t LowArenaInUse();
// TRUE while the page that holds the address may be executed.
bool IsExecutable(const void* address);

// A jump to one of the program's own procedures, placed in the low arena so that a 32-bit
// word of a link area can hold its address; nil when no low memory can be had.
void* NewLowJump(void (*procedure)());

// Makes freshly written code visible to the processor's instruction fetch.
void FlushCode(const void* address, std::int32_t size);

// A run's outcome: `Returned`, `Halted` (HALT was called inside the code), or the Windows
// exception code of a fault inside it.
constexpr std::uint32_t Returned = 0;
constexpr std::uint32_t Halted = 1;
// Calls entry as a parameterless procedure (the Windows x64 convention) with the arena
// executable; the arena is readable and writable only again when the outermost run ends,
// however it ends. A fault or HALT inside the code ends that run only: faultAddress := where it
// happened (0 for HALT or a return).
std::uint32_t RunLoadedCode(const void* entry, std::uintptr_t& faultAddress);
// TRUE while loaded code runs.
bool LoadedCodeRunning();
// Ends the innermost run of loaded code as `Halted`; only while LoadedCodeRunning().
[[noreturn]] void HaltLoadedCode();

} // namespace Host
