// The function keys in the editor. The Shell's built-in actions are not there yet: a key
// without an installed procedure reports itself undefined.
#include "shell/FunctionKeys.h"

#include "runtime/OpenArray.h"
#include "shell/EditView.h"

namespace FunctionKeys {

namespace {

bool initialised = false;

// The key's installed procedure with (count, gold), else the message.
void RunKey(std::uint8_t code, std::int32_t count, bool gold, ConstCharArray undefined) {
    FunctionKeyProc proc = IsFunctionKey(code) ? FunctionKeyProcs[code - FirstKey] : nullptr;
    if (proc != nullptr) {
        proc(count, gold);
    } else {
        EditView::ShowMessage(undefined);
    }
}

} // namespace

FunctionKeyProc FunctionKeyProcs[LastKey - FirstKey + 1] = {};

bool IsFunctionKey(std::uint8_t code) {
    return code >= FirstKey && code <= LastKey;
}

void ClearFunctionKeyProcs() {
    for (FunctionKeyProc& proc : FunctionKeyProcs) {
        proc = nullptr;
    }
}

void FunctionKey(std::uint8_t code, std::int32_t count) {
    RunKey(code, count, false, "Undefined function key.");
}

void GoldFunctionKey(std::uint8_t code, std::int32_t count) {
    RunKey(code, count, true, "Undefined function key with GOLD.");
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
