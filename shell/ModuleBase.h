// The base module of loaded modules; it holds no state.
#pragma once

namespace ModuleBase {

void Init();

} // namespace ModuleBase
