// Host sound: MIDI tones and beeps.
#pragma once

namespace Host {

// Start-up: no device, no sounding note (-1), no pitch bend (-1).
void InitSound();

} // namespace Host
