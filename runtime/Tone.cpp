// The tone generator: one continuous tone at a time, through replaceable start, stop and
// is-on procedures that default to the host's tones.
#include "runtime/Tone.h"

#include <algorithm>

#include "host/HostSound.h"
#include "runtime/RealMath.h"
#include "runtime/Strings.h"

namespace Tone {

namespace {

// Passes tone requests on through three procedure pointers: ToneOn records the request and calls
// the start pointer, ToneOff and ToneIsOn call the other two. The default procedures share the
// flag sounding, which procedures installed from outside cannot reach.
bool initialised = false;

constexpr double LowestFrequency = 20.0;
constexpr double HighestFrequency = 20000.0;

bool sounding = false;

bool DefaultStart(double frequency, double amplitude) {
    Host::PlayTone(std::clamp(frequency, LowestFrequency, HighestFrequency), amplitude);
    sounding = true;
    return true;
}

void DefaultStop() {
    if (sounding) {
        Host::StopTone();
        sounding = false;
    }
}

bool DefaultIsOn() {
    return sounding;
}

} // namespace

StartProcedure StartProc = DefaultStart;
StopProcedure StopProc = DefaultStop;
IsOnProcedure IsOnProc = DefaultIsOn;

double Frequency = 1000.0;
double Amplitude = 1.0;

void SetToneProcs(StartProcedure start, StopProcedure stop, IsOnProcedure isOn) {
    StartProc = start != nullptr ? start : DefaultStart;
    StopProc = stop != nullptr ? stop : DefaultStop;
    IsOnProc = isOn != nullptr ? isOn : DefaultIsOn;
}

bool ToneOn(double frequency, double amplitude) {
    // The request is recorded even when its frequency means that no sound follows.
    Frequency = frequency;
    Amplitude = amplitude;
    // Not a number fails the comparison too.
    if (!(frequency > 0.0)) {
        // The stop procedure is not called here, so a tone already sounding goes on.
        return true;
    }
    return StartProc(frequency, amplitude);
}

void ToneOff() {
    StopProc();
}

bool ToneIsOn() {
    return IsOnProc();
}

void Start() {
    // Unlike Reset, this sets the recorded tone and calls no stop procedure.
    Frequency = 1000.0;
    Amplitude = 1.0;
    SetToneProcs(nullptr, nullptr, nullptr);
    sounding = false;
}

void Reset() {
    // This must come before the defaults return, or an installed stop procedure would not be
    // called to end its own tone.
    ToneOff();
    SetToneProcs(nullptr, nullptr, nullptr);
    sounding = false;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    RealMath::Init();
    Strings::Init();
}

} // namespace Tone
