// The tone generator, through replaceable start and stop procedures.
#include "runtime/Tone.h"

namespace Tone {

namespace {

bool initialised = false;

} // namespace

namespace {

bool sounding = false;

void DefaultStop() {
    sounding = false;
}

} // namespace

StopProcedure StopProc = DefaultStop;

void Start() {
    StopProc = DefaultStop;
    sounding = false;
}

void ToneOff() {
    StopProc();
}

void Reset() {
    ToneOff();
    StopProc = DefaultStop;
    sounding = false;
}

void Init() {
    if (initialised) {
        return;
    }
    initialised = true;
}

} // namespace Tone
