// The module manager.
#pragma once

#include <cstdint>

#include "runtime/Buffer.h"
#include "runtime/OpenArray.h"

namespace Modules {

void Init();

// A module of a library; owned by the library.
struct ModuleDescriptor;

enum ModuleState : std::uint8_t { Known = 1, Loaded = 2, Linked = 3, Ready = 4, External = 5 };

// Called once by the main module; empty.
void StartUp();

// Loading and linking object modules come with the module manager; until then no module is
// loaded or registered and these give NIL.
ModuleDescriptor* LoadModule(Buffer::Handle library, Buffer::Handle object);
ModuleDescriptor* RegisterExternal(Buffer::Handle library, void* linkArea);
// The module's state, 0 for NIL.
std::uint8_t StateOf(ModuleDescriptor* module);
// The module's name, empty for NIL.
void ModuleName(ModuleDescriptor* module, CharArray name);

} // namespace Modules
