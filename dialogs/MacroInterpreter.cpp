// The macro text interpreter, not built yet: every line is accepted and nothing runs.
#include "dialogs/MacroState.h"
#include "dialogs/Macros.h"

namespace Macros {

namespace Interpreter {

bool Defining = false;
std::int32_t DefineIndex = 0;
std::int32_t DefineCount = 0;
char Target = 0;

} // namespace Interpreter

bool InterpretLine(CharArray, bool, bool, bool, bool) {
    return true;
}

bool ExecuteMacroText(ConstCharArray, bool) {
    return false;
}

} // namespace Macros
