// Support of the module manager.
#include "shell/ModuleSupport.h"

namespace ModuleSupport {

void Start() {}

void Init() {}

} // namespace ModuleSupport
