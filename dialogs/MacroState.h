// Inside the macro modules only: the macro text interpreter's state, which starting and
// stopping playback and the start chain reset.
#pragma once

#include <cstdint>

namespace Macros::Interpreter {

// A BEGIN..END definition is being collected into slot 0.
extern bool Defining;
// The macro the definition goes to, and the steps collected so far (0..64).
extern std::int32_t DefineIndex;
extern std::int32_t DefineCount;
// The TARGET character put in front of step lines outside definitions; 0 none.
extern char Target;

// The control dialog's Wait item; 0 when there is none.
std::int16_t WaitItem();

} // namespace Macros::Interpreter
