// The module manager.
#include "shell/Modules.h"

#include "runtime/Strings.h"

namespace Modules {

namespace {

bool initialised = false;

} // namespace

void StartUp() {}

ModuleDescriptor* LoadModule(Buffer::Handle, Buffer::Handle) {
    return nullptr;
}

ModuleDescriptor* RegisterExternal(Buffer::Handle, void*) {
    return nullptr;
}

std::uint8_t StateOf(ModuleDescriptor*) {
    return 0;
}

void ModuleName(ModuleDescriptor*, CharArray name) {
    Strings::Clear(name);
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Strings::Init();
    Buffer::Init();
}

} // namespace Modules
