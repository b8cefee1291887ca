// The function keys in the editor. The Shell's built-in actions are not there yet: a key
// without an installed procedure reports itself undefined.
#include "shell/FunctionKeys.h"

#include "shell/EditView.h"

namespace FunctionKeys {

namespace {

bool initialised = false;

FunctionKeyProc ProcOf(std::uint8_t code) {
    return code >= FirstKey && code <= LastKey ? FunctionKeyProcs[code - FirstKey] : nullptr;
}

} // namespace

FunctionKeyProc FunctionKeyProcs[LastKey - FirstKey + 1] = {};

void ClearFunctionKeyProcs() {
    for (FunctionKeyProc& proc : FunctionKeyProcs) {
        proc = nullptr;
    }
}

void FunctionKey(std::uint8_t code, std::int32_t count) {
    if (FunctionKeyProc proc = ProcOf(code)) {
        proc(count, false);
    } else {
        EditView::ShowMessage("Undefined function key.");
    }
}

void GoldFunctionKey(std::uint8_t code, std::int32_t count) {
    if (FunctionKeyProc proc = ProcOf(code)) {
        proc(count, true);
    } else {
        EditView::ShowMessage("Undefined function key with GOLD.");
    }
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    EditView::Init();
    ClearFunctionKeyProcs();
}

} // namespace FunctionKeys
