// Brings up the terminal, buffer, graphics heap and window modules together.
#pragma once

namespace GraphicsSetup {

void Init();

} // namespace GraphicsSetup
