// The function keys F1 to F15 (event codes 25 to 39) in the editor: a procedure an application
// installs, or the Shell's built-in action: line copy and paste, the jumps to the command
// buffer, the List and the last edited buffer, and compiling the edited buffer.
#pragma once

#include <cstdint>

#include "shell/Modules.h"

namespace FunctionKeys {

void Init();

constexpr std::uint8_t FirstKey = 25;
constexpr std::uint8_t LastKey = 39;

using FunctionKeyProc = void (*)(std::int32_t count, bool gold);

// Per code 25 to 39 (index code - 25); NIL: the built-in action.
extern FunctionKeyProc FunctionKeyProcs[LastKey - FirstKey + 1];

// Codes 25 to 39.
bool IsFunctionKey(std::uint8_t code);
void ClearFunctionKeyProcs();
// The key's installed procedure with (count, FALSE), else its built-in action (F2 paste line,
// F3 cut line, F4 copy line, F5 command buffer, F7 the List, F8 the last buffer, F12 compile;
// the count is ignored), else "Undefined function key.".
void FunctionKey(std::uint8_t code, std::int32_t count);
// The key's installed procedure with (count, TRUE), else "Undefined function key with GOLD.".
void GoldFunctionKey(std::uint8_t code, std::int32_t count);

// The cursor line whole into the line delete buffer, its line-break flag TRUE and the cursor
// to column 1 of the next line; on the last line the flag FALSE and the cursor to its end.
void CopyLine();
// "/Shell/Command" edited, redrawn and selected; a cursor on line 1 goes to the screen row of
// the template's body.
void GotoCommandBuffer();
// Compiles the edited buffer with the Shell's symbol and object directories; FALSE, with a
// message, when there is no compiler or the compilation failed (the cursor then stands
// before the error).
bool CompileEditBuffer();
// Compiles and loads the object into the current library, with a message either way.
void CompileAndLoad();
// Compiles, loads and executes the module (returned in `module`); TRUE when it ran.
bool CompileAndRun(Modules::ModuleDescriptor*& module);
// CompileAndRun; a module that ran names the Shell's Execute item.
void CompileRunAndName();

} // namespace FunctionKeys
