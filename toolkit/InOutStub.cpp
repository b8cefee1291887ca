// Temporary: the sequential output's state until it is built.
#include "toolkit/InOut.h"

namespace InOut {

bool Buffered = false;
char PendingLine[256] = "";
bool LineBreakPending = true;
bool Written = false;
bool ToNotebook = false;
BreakProcedure BreakProc = nullptr;
bool Done = false;

void FlushOutput() {
    Written = false;
    LineBreakPending = true;
}

} // namespace InOut
