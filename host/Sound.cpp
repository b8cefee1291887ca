// Host sound state.
#include "host/HostSound.h"

#include <cstdint>

namespace Host {

namespace {

void* midiDevice = nullptr;
std::int32_t soundingNote = -1;
std::int32_t pitchBend = -1;

} // namespace

void InitSound() {
    midiDevice = nullptr;
    soundingNote = -1;
    pitchBend = -1;
}

} // namespace Host
