// The tone generator: one continuous tone at a time, through replaceable start, stop and
// is-on procedures that default to the host's tones.
#pragma once

#include <cstdint>

namespace Tone {

void Init();

using StartProcedure = bool (*)(double frequency, double amplitude);
using StopProcedure = void (*)();
using IsOnProcedure = bool (*)();

// Never NIL. The default start clamps the frequency to 20..20000 Hz, plays it on the host and
// gives TRUE whatever the host did; the default stop stops the host's tone when one sounds;
// the default is-on tells whether one sounds.
extern StartProcedure StartProc;
extern StopProcedure StopProc;
extern IsOnProcedure IsOnProc;

// The tone last asked for: 1000.0 Hz and 1.0 after Start.
extern double Frequency;
extern double Amplitude;

// Installs the three procedures; a NIL one installs that default.
void SetToneProcs(StartProcedure start, StopProcedure stop, IsOnProcedure isOn);
// Records the tone; a frequency of 0 or below, or not a number, gives TRUE without a sound,
// any other the start procedure's result.
bool ToneOn(double frequency, double amplitude);
// Calls the stop procedure.
void ToneOff();
// Calls the is-on procedure.
bool ToneIsOn();
// Start-up: 1000.0 Hz, amplitude 1.0, default procedures, nothing sounding.
void Start();
// ToneOff, then the default procedures again and nothing sounding; before every user process.
void Reset();

} // namespace Tone
