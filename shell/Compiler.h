// The interface to a module compiler. The framework carries no compiler: the interface reports
// itself not available and every compilation fails with a message.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"
#include "toolkit/Settings.h"

namespace Compiler {

void Init();

struct CompilerState {
    Buffer::Handle object;    // the object module of the last compilation; NIL when none
    std::int32_t errorColumn; // with errorLine, where the editor puts the cursor after a failure
    Buffer::Handle symbolDir; // handed in by the caller before compiling
    bool available;           // FALSE: there is no compiler
    Buffer::Handle objectDir; // handed in by the caller before compiling
    std::uint8_t flags;       // cleared by Reset and Compile, read by nothing
    std::int32_t count;       // cleared by Reset and Compile, read by nothing
    std::int32_t errorLine;
    char message[80]; // the compiler's last message, shown by the editor
};

extern CompilerState State;

using CompilerHook = void (*)(bool on, std::int32_t value);
// Installed by nothing in the framework; the Shell's menus call them only when set.
extern CompilerHook Hook1;
extern CompilerHook Hook2;

// For a source buffer: the object, flags and count cleared, the error at line 1, column 1, the
// message "Compiler not available.", the note "Compiler not implemented !" shown; FALSE.
bool Compile(Buffer::Handle source);
// Not available, no object, flags and count 0, line and column 1, "Compiler not implemented.".
void Reset();
// The note alert "Compiler not implemented !".
void NotImplemented();
// Clears the compiler's part of the settings record.
void ClearCompilerSettings(Settings::PrefRecord& settings);

} // namespace Compiler
