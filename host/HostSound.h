// Host sound: a held tone on the first MIDI synthesizer that opens, else the system beep.
#pragma once

#include <cstdint>

namespace Host {

// An open MIDI output device.
struct MidiDevice;
using MidiHandle = MidiDevice*;

// The multimedia calls the tones make, one table so that tests can record what would be sent.
struct SoundCalls {
    std::uint32_t (*deviceCount)();
    // The device's technology (the Windows MOD_ value); FALSE when its capabilities are unknown.
    bool (*deviceTechnology)(std::uint32_t device, std::uint16_t& technology);
    // FALSE when the device does not open.
    bool (*open)(std::uint32_t device, MidiHandle& handle);
    void (*shortMessage)(MidiHandle handle, std::uint32_t message);
    // Left channel in the low 16 bits, right in the high; full volume when unreadable.
    std::uint32_t (*getVolume)(MidiHandle handle);
    void (*setVolume)(MidiHandle handle, std::uint32_t volume);
    // Duration in milliseconds; 0xFFFFFFFF lasts until the next beep.
    void (*beep)(std::uint32_t frequency, std::uint32_t duration);
};

// The Windows calls at start.
extern SoundCalls Sound;

// Start-up: no device, the opening not tried, no sounding note (-1), no pitch bend (-1).
void InitSound();
// A held tone (frequency in Hz, amplitude 0..1, clamped). The first call decides once whether
// a synthesizer is used; without one every tone is the system beep at 37..32767 Hz.
void PlayTone(double frequency, double amplitude);
// The sounding note off and the saved volume back; without a synthesizer the beep stops.
// No note or bend is current afterwards.
void StopTone();
// Opens the first synthesizer, square-wave or FM synthesizer device, saves its volume and
// selects program 80; the opening counts as tried either way.
void OpenMidiOut();

} // namespace Host
