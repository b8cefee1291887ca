// Host sound: MIDI tones on channel 1 with pitch bend, or the system beep.
#include "host/HostSound.h"

#include <atomic>
#include <cmath>

#include "host/Win32.h"

#include <mmsystem.h>

namespace Host {

namespace {

// Plays one tone at a time, through the first MIDI synthesizer that opens or else through the
// system beep. The playing code reaches the hardware only through the Sound table, which starts
// out filled with the Win functions at the top. PlayTone looks for a device on its first call,
// then hands each tone to MidiTone or to the beep, and StopTone silences whichever is in use. The
// note and bend last sent are remembered between calls, so a gliding tone sends just the messages
// that changed.
std::uint32_t WinDeviceCount() {
    return midiOutGetNumDevs();
}

bool WinDeviceTechnology(std::uint32_t device, std::uint16_t& technology) {
    MIDIOUTCAPSA caps = {};
    if (midiOutGetDevCapsA(device, &caps, sizeof caps) != MMSYSERR_NOERROR) {
        return false;
    }
    technology = caps.wTechnology;
    return true;
}

bool WinOpen(std::uint32_t device, MidiHandle& handle) {
    HMIDIOUT out = nullptr;
    if (midiOutOpen(&out, device, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
        return false;
    }
    handle = reinterpret_cast<MidiHandle>(out);
    return true;
}

void WinShortMessage(MidiHandle handle, std::uint32_t message) {
    midiOutShortMsg(reinterpret_cast<HMIDIOUT>(handle), message);
}

std::uint32_t WinGetVolume(MidiHandle handle) {
    // A device that cannot report its volume counts as full on both channels, and StopTone later
    // writes that value back.
    DWORD volume = 0xFFFFFFFF;
    if (midiOutGetVolume(reinterpret_cast<HMIDIOUT>(handle), &volume) != MMSYSERR_NOERROR) {
        return 0xFFFFFFFF;
    }
    return volume;
}

void WinSetVolume(MidiHandle handle, std::uint32_t volume) {
    midiOutSetVolume(reinterpret_cast<HMIDIOUT>(handle), volume);
}

// Beep does not return before its sound ends, so a held beep sounds on a thread of its own in
// short slices, at the latest frequency asked, until a beep of another length stops it.
constexpr DWORD HeldSlice = 100;
// Shared by the caller's thread, which writes it, and the beeper thread, which reads it; 0 tells
// the thread to end.
std::atomic<std::uint32_t> heldFrequency{0};
HANDLE heldBeeper = nullptr;

DWORD WINAPI SoundHeldBeep(void*) {
    for (std::uint32_t frequency = heldFrequency; frequency != 0; frequency = heldFrequency) {
        const DWORD start = GetTickCount();
        Beep(frequency, HeldSlice);
        // Where Beep does not wait, the slice is waited here rather than spun.
        const DWORD spent = GetTickCount() - start;
        if (spent < HeldSlice) {
            Sleep(HeldSlice - spent);
        }
    }
    return 0;
}

void StopHeldBeep() {
    // The 0 must be stored before the wait, or the thread would never leave its loop. The wait
    // lasts about one slice at most.
    heldFrequency = 0;
    if (heldBeeper != nullptr) {
        WaitForSingleObject(heldBeeper, INFINITE);
        CloseHandle(heldBeeper);
        heldBeeper = nullptr;
    }
}

void WinBeep(std::uint32_t frequency, std::uint32_t duration) {
    // 0xFFFFFFFF holds the beep and returns at once. Another length first ends a held beep, then
    // blocks while it sounds; 0 only ends the held one.
    if (duration != 0xFFFFFFFF) {
        StopHeldBeep();
        if (duration > 0) {
            Beep(frequency, duration);
        }
        return;
    }
    // Stored before the thread starts, since a thread that read 0 would end at once. With the
    // thread already running, this store alone changes the pitch.
    heldFrequency = frequency;
    if (heldBeeper == nullptr) {
        heldBeeper = CreateThread(nullptr, 0, SoundHeldBeep, nullptr, 0, nullptr);
    }
}

constexpr std::uint8_t ProgramChange = 0xC0;
constexpr std::uint8_t NoteOn = 0x90;
constexpr std::uint8_t NoteOff = 0x80;
constexpr std::uint8_t PitchBend = 0xE0;
constexpr std::uint32_t Velocity = 64;
constexpr std::uint32_t Program = 80;
constexpr std::uint32_t UntilStopped = 0xFFFFFFFF;

std::uint32_t savedVolume = 0;
bool midiOpen = false;
MidiHandle midiDevice = nullptr;
// Set even when no device opens, so that the search is not repeated for every tone.
bool openTried = false;
std::int32_t soundingNote = -1;
// -1 lies outside the bends 0..16383, so the first bend after a start or stop is sent.
std::int32_t pitchBend = -1;

void Send(std::uint8_t status, std::uint32_t data1, std::uint32_t data2) {
    // The status goes in the low byte and the data bytes, each 0..127, above it: note 69 on at
    // velocity 64 is 0x404590.
    Sound.shortMessage(midiDevice, status | (data1 << 8) | (data2 << 16));
}

// `value` limited to lo..hi and truncated toward zero; not a number gives lo.
std::int32_t TruncClamped(double value, std::int32_t lo, std::int32_t hi) {
    if (!(value >= lo)) {
        return lo;
    }
    if (value >= hi) {
        return hi;
    }
    return static_cast<std::int32_t>(value);
}

bool IsSynthesizer(std::uint16_t technology) {
    return technology == MOD_SYNTH || technology == MOD_SQSYNTH || technology == MOD_FMSYNTH;
}

void MidiTone(double frequency, double amplitude) {
    // Equal temperament: 440 Hz is note 69, twelve notes to the octave; the fraction of a note
    // goes to the pitch bend on a range of +-2 notes (4096 per note).
    const double x = 69.0 + 12.0 * std::log2(frequency / 440.0);
    // 450 Hz gives x = 69.389, so note 69 and bend 0.389 * 4096 + 8192, cut to 9785.
    const std::int32_t note = TruncClamped(x, 0, 127);
    const std::int32_t bend = TruncClamped((x - note) * 4096.0 + 8192.0, 0, 16383);
    if (!(amplitude >= 0.0)) {
        amplitude = 0.0;
    } else if (amplitude > 1.0) {
        amplitude = 1.0;
    }
    // Loudness follows the square of the amplitude: 0.5 gives 16383 of 65535. The same value goes
    // to the left and right halves.
    const auto v = static_cast<std::uint32_t>(amplitude * amplitude * 65535.0);
    Sound.setVolume(midiDevice, v | (v << 16));
    // The new note starts before the old one ends, so a glide has no gap. An unchanged note is not
    // sent again, which would strike it anew.
    if (note != soundingNote) {
        Send(NoteOn, static_cast<std::uint32_t>(note), Velocity);
        if (soundingNote >= 0) {
            Send(NoteOff, static_cast<std::uint32_t>(soundingNote), Velocity);
        }
        soundingNote = note;
    }
    if (bend != pitchBend) {
        // A bend is sent as its low seven bits, then its high seven: 9785 goes as 57 and 76.
        Send(PitchBend, static_cast<std::uint32_t>(bend) % 128,
             static_cast<std::uint32_t>(bend) / 128);
        pitchBend = bend;
    }
}

} // namespace

SoundCalls Sound = {WinDeviceCount, WinDeviceTechnology, WinOpen, WinShortMessage,
                    WinGetVolume,   WinSetVolume,        WinBeep};

void InitSound() {
    savedVolume = 0;
    midiOpen = false;
    midiDevice = nullptr;
    openTried = false;
    soundingNote = -1;
    pitchBend = -1;
}

void OpenMidiOut() {
    openTried = true;
    const std::uint32_t count = Sound.deviceCount();
    for (std::uint32_t device = 0; device < count; ++device) {
        std::uint16_t technology = 0;
        MidiHandle handle = nullptr;
        // The tests run in this order, so only a synthesizer is ever opened; a failure at any step
        // moves on to the next device.
        if (!Sound.deviceTechnology(device, technology) || !IsSynthesizer(technology) ||
            !Sound.open(device, handle)) {
            continue;
        }
        midiDevice = handle;
        // Read before MidiTone first changes the volume, so that StopTone can put back what was
        // there.
        savedVolume = Sound.getVolume(handle);
        midiOpen = true;
        Send(ProgramChange, Program, 0);
        return;
    }
}

void PlayTone(double frequency, double amplitude) {
    if (!midiOpen && !openTried) {
        OpenMidiOut();
    }
    if (midiOpen) {
        MidiTone(frequency, amplitude);
    } else {
        // Beep takes 37..32767 Hz, so the frequency is held to that range. The amplitude has no
        // effect here.
        Sound.beep(static_cast<std::uint32_t>(TruncClamped(frequency, 37, 32767)), UntilStopped);
    }
}

void StopTone() {
    if (midiOpen) {
        if (soundingNote >= 0) {
            Send(NoteOff, static_cast<std::uint32_t>(soundingNote), Velocity);
        }
        Sound.setVolume(midiDevice, savedVolume);
    } else {
        Sound.beep(37, 0);
    }
    // Forgetting the note and bend makes the next PlayTone send both again; the device itself
    // stays open.
    soundingNote = -1;
    pitchBend = -1;
}

} // namespace Host
