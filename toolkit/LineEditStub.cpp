// Temporary: the line editor's key hook until it is built.
#include "toolkit/LineEdit.h"

namespace LineEdit {

KeyHookProc KeyHook = NoKeyHook;

void NoKeyHook(std::uint8_t&, char&, std::uint8_t&) {}

} // namespace LineEdit
