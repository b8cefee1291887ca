// The tone generator, through replaceable start and stop procedures.
#pragma once

#include <cstdint>

namespace Tone {

void Init();

using StopProcedure = void (*)();
// Stops the tone; the default one does nothing while nothing sounds.
extern StopProcedure StopProc;

// Start-up: default procedures, nothing sounding.
void Start();
// Calls the stop procedure.
void ToneOff();
// ToneOff, then the default procedures again and nothing sounding; after every user process.
void Reset();

} // namespace Tone
