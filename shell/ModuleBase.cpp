// The base module of loaded modules.
#include "shell/ModuleBase.h"

namespace ModuleBase {

void Init() {}

} // namespace ModuleBase
