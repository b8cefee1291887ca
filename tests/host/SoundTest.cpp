// Host tones through a recording table of the multimedia calls: which device opens, the notes,
// pitch bends and volumes sent, the beep when no synthesizer opens, and stopping.
#include <gtest/gtest.h>

#include <windows.h>

#include <mmsystem.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/HostSound.h"

namespace {

using Host::MidiHandle;
using Log = std::vector<std::string>;

// One entry of the pretended device list: the kind it reports and whether opening it succeeds.
struct FakeDevice {
    std::uint16_t technology;
    bool opens;
};

// The index in this list is the device number. A test fills it before the first tone.
std::vector<FakeDevice> devices;
// What the host code asked for, in order, as short texts that a test can compare whole.
Log sent;
int countCalls = 0;
// Unlike any volume the tested tones set, so "volume 12345678" in the log can only be the old
// volume coming back.
constexpr std::uint32_t DeviceVolume = 0x12345678;

// The offset keeps the handle of device 0 different from null.
MidiHandle HandleOf(std::uint32_t device) {
    return reinterpret_cast<MidiHandle>(static_cast<std::uintptr_t>(device) + 0x100);
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

std::uint32_t FakeCount() {
    // Counted because the tests check how often the host looks through the devices.
    ++countCalls;
    return static_cast<std::uint32_t>(devices.size());
}

bool FakeTechnology(std::uint32_t device, std::uint16_t& technology) {
    if (device >= devices.size()) {
        return false;
    }
    technology = devices[device].technology;
    return true;
}

bool FakeOpen(std::uint32_t device, MidiHandle& handle) {
    // Logged before the outcome is known, so failed attempts show up too. The handle is written
    // only on success.
    sent.push_back("open " + std::to_string(device));
    if (!devices[device].opens) {
        return false;
    }
    handle = HandleOf(device);
    return true;
}

// The handle each message went to is checked against the one device that opened.
MidiHandle opened = nullptr;

// A test has to set `opened` before the first tone, since opening already asks for the volume
// through the handle.
void CheckHandle(MidiHandle handle) {
    EXPECT_EQ(handle, opened) << "a message to a device that was not opened";
}

void FakeShortMessage(MidiHandle handle, std::uint32_t message) {
    CheckHandle(handle);
    // The status is in the lowest byte and the two data bytes follow. The whole byte is compared,
    // channel bits included, so a message on any channel but the first is logged as hex and fails
    // the comparison.
    std::uint32_t status = message & 0xFF;
    std::uint32_t data1 = (message >> 8) & 0xFF;
    std::uint32_t data2 = (message >> 16) & 0xFF;
    switch (status) {
    case 0x90:
        sent.push_back("on " + std::to_string(data1) + " " + std::to_string(data2));
        break;
    case 0x80:
        sent.push_back("off " + std::to_string(data1) + " " + std::to_string(data2));
        break;
    case 0xE0:
        // The bend is a 14-bit number sent as two 7-bit halves, the low one first. The centre,
        // 8192, arrives as 0 and 64.
        sent.push_back("bend " + std::to_string(data1 + data2 * 128));
        break;
    case 0xC0:
        sent.push_back("program " + std::to_string(data1));
        break;
    default:
        sent.push_back("message " + Hex(message));
        break;
    }
}

std::uint32_t FakeGetVolume(MidiHandle handle) {
    CheckHandle(handle);
    sent.push_back("get volume");
    return DeviceVolume;
}

void FakeSetVolume(MidiHandle handle, std::uint32_t volume) {
    CheckHandle(handle);
    sent.push_back("volume " + Hex(volume));
}

void FakeBeep(std::uint32_t frequency, std::uint32_t duration) {
    sent.push_back("beep " + std::to_string(frequency) + " " +
                   (duration == 0xFFFFFFFF ? std::string("held") : std::to_string(duration)));
}

class SoundTest : public testing::Test {
  protected:
    // The host keeps its device and note from one tone to the next, so InitSound makes it forget
    // them once the fakes are in place.
    void SetUp() override {
        saved = Host::Sound;
        Host::Sound = {FakeCount,     FakeTechnology, FakeOpen, FakeShortMessage,
                       FakeGetVolume, FakeSetVolume,  FakeBeep};
        devices.clear();
        sent.clear();
        countCalls = 0;
        opened = nullptr;
        Host::InitSound();
    }
    void TearDown() override {
        // Forgets the fake device before the real calls return; otherwise a later tone could use a
        // made-up handle.
        Host::InitSound();
        Host::Sound = saved;
    }
    // A synthesizer as device 0, opened by the first tone; what that sent is forgotten.
    static void WithSynthesizer() {
        // Call it only after InitSound, as the log expected here is that of a first opening.
        devices = {{MOD_SYNTH, true}};
        opened = HandleOf(0);
        sent.clear();
        Host::OpenMidiOut();
        ASSERT_EQ(sent, (Log{"open 0", "get volume", "program 80"}));
        sent.clear();
    }
    // What the call sent.
    template <typename F>
    static Log Sent(F call) {
        // Clears before the call and not after it, so the result holds just this call's messages.
        // They also stay in `sent` until the next clearing.
        sent.clear();
        call();
        return sent;
    }

    Host::SoundCalls saved{};
};

TEST_F(SoundTest, TheFirstToneOpensTheFirstSynthesizerThatOpens) {
    // Devices 0 to 3 are of kinds that are passed over without an attempt to open them. Device 4
    // is tried and fails, 5 opens, and 6 is not tried any more.
    devices = {{MOD_MIDIPORT, true}, {MOD_WAVETABLE, true}, {MOD_SWSYNTH, true}, {MOD_MAPPER, true},
               {MOD_FMSYNTH, false}, {MOD_SQSYNTH, true},   {MOD_SYNTH, true}};
    opened = HandleOf(5);
    Host::PlayTone(440.0, 1.0);
    EXPECT_EQ(sent, (Log{"open 4", "open 5", "get volume", "program 80", "volume FFFFFFFF",
                         "on 69 64", "bend 8192"}));
    // The volume it had comes back when the tone stops.
    EXPECT_EQ(Sent([] { Host::StopTone(); }), (Log{"off 69 64", "volume 12345678"}));
}

TEST_F(SoundTest, EachSynthesizerKindIsUsedAndNoOtherKind) {
    struct Case {
        std::uint16_t technology;
        bool used;
    };
    for (Case c : {Case{MOD_SYNTH, true}, Case{MOD_SQSYNTH, true}, Case{MOD_FMSYNTH, true},
                   Case{MOD_MIDIPORT, false}, Case{MOD_MAPPER, false}, Case{MOD_WAVETABLE, false},
                   Case{MOD_SWSYNTH, false}}) {
        SCOPED_TRACE(c.technology);
        // Drops the device chosen for the row before, so that each kind is judged by itself.
        Host::InitSound();
        devices = {{c.technology, true}};
        opened = HandleOf(0);
        Log log = Sent([] { Host::PlayTone(880.0, 1.0); });
        if (c.used) {
            EXPECT_EQ(log, (Log{"open 0", "get volume", "program 80", "volume FFFFFFFF", "on 81 64",
                                "bend 8192"}));
        } else {
            EXPECT_EQ(log, (Log{"beep 880 held"}));
        }
    }
}

TEST_F(SoundTest, TheNoteIsEqualTemperedWithItsFractionInThePitchBend) {
    struct Case {
        double frequency;
        int note;
        int bend;
    };
    // The note is 69 + 12 * log2(f / 440), rounded down, and the rest bends it by 4096 steps to a
    // semitone. 1000 Hz gives 83.2131: note 83 and 8192 + 872 = 9064. 453 Hz gives 69.504 and
    // stays on note 69. 20000 Hz would be note 135, so both numbers stop at their upper limits.
    for (Case c : {Case{440.0, 69, 8192}, Case{880.0, 81, 8192}, Case{220.0, 57, 8192},
                   Case{1000.0, 83, 9064}, Case{453.0, 69, 10256}, Case{20.0, 15, 10186},
                   Case{20000.0, 127, 16383}}) {
        SCOPED_TRACE(c.frequency);
        // Starting afresh makes the host send the note and the bend in every row, even where they
        // equal those of the row before.
        Host::InitSound();
        WithSynthesizer();
        EXPECT_EQ(Sent([&] { Host::PlayTone(c.frequency, 1.0); }),
                  (Log{"volume FFFFFFFF", "on " + std::to_string(c.note) + " 64",
                       "bend " + std::to_string(c.bend)}));
    }
}

TEST_F(SoundTest, OnlyWhatChangesIsSent) {
    WithSynthesizer();
    // Sets the state the next calls are compared with: note 69, centred bend. The volume is sent
    // with every tone, changed or not; notes and bends only when they differ. 470 Hz is 70.1419,
    // so the last call moves to note 70 with the bend 8192 + 581 = 8773.
    Host::PlayTone(440.0, 1.0);
    // The same note: the volume only.
    EXPECT_EQ(Sent([] { Host::PlayTone(440.0, 0.5); }), (Log{"volume 3FFF3FFF"}));
    // Another bend on the same note: no note on.
    EXPECT_EQ(Sent([] { Host::PlayTone(453.0, 0.5); }), (Log{"volume 3FFF3FFF", "bend 10256"}));
    // A new note sounds before the old one stops.
    EXPECT_EQ(Sent([] { Host::PlayTone(470.0, 0.5); }),
              (Log{"volume 3FFF3FFF", "on 70 64", "off 69 64", "bend 8773"}));
}

TEST_F(SoundTest, TheAmplitudeIsClampedBeforeTheVolumeIsMade) {
    struct Case {
        double amplitude;
        const char* volume;
    };
    // Both 16-bit halves get the same value. An amplitude of 0.5 gives a quarter of 65535, 16383
    // or 3FFF, which fits a square. Squared without the clamp, -3.0 would come out loud instead of
    // silent.
    for (Case c :
         {Case{2.0, "volume FFFFFFFF"}, Case{1.0, "volume FFFFFFFF"}, Case{0.5, "volume 3FFF3FFF"},
          Case{0.0, "volume 00000000"}, Case{-3.0, "volume 00000000"}}) {
        SCOPED_TRACE(c.amplitude);
        Host::InitSound();
        WithSynthesizer();
        Log log = Sent([&] { Host::PlayTone(440.0, c.amplitude); });
        // Stops here when nothing was sent, because front() on an empty vector is undefined.
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), c.volume);
    }
}

TEST_F(SoundTest, WithoutASynthesizerEveryToneBeepsAndTheDevicesAreWalkedOnce) {
    devices = {{MOD_MIDIPORT, true}, {MOD_SYNTH, false}};
    // The failed opening appears in this log only; the next tones beep without trying again. The
    // frequency is kept within 37 to 32767 and its fraction is cut off, so 523.7 becomes 523.
    EXPECT_EQ(Sent([] { Host::PlayTone(20.0, 1.0); }), (Log{"open 1", "beep 37 held"}));
    EXPECT_EQ(Sent([] { Host::PlayTone(440.0, 1.0); }), (Log{"beep 440 held"}));
    EXPECT_EQ(Sent([] { Host::PlayTone(40000.0, 1.0); }), (Log{"beep 32767 held"}));
    EXPECT_EQ(Sent([] { Host::PlayTone(523.7, 1.0); }), (Log{"beep 523 held"}));
    EXPECT_EQ(countCalls, 1);
    // A held beep is ended by another one of zero length, at the lowest frequency.
    EXPECT_EQ(Sent([] { Host::StopTone(); }), (Log{"beep 37 0"}));
    // Start-up forgets the decision.
    Host::InitSound();
    Host::PlayTone(440.0, 1.0);
    EXPECT_EQ(countCalls, 2);
}

TEST_F(SoundTest, StoppingLeavesNoNoteOrBendBehind) {
    WithSynthesizer();
    // This tone has a bend off the centre, so the last check can show that the bend is sent again
    // after a stop, although it is the same one.
    Host::PlayTone(453.0, 1.0);
    EXPECT_EQ(Sent([] { Host::StopTone(); }), (Log{"off 69 64", "volume 12345678"}));
    // Nothing sounds now: only the volume.
    EXPECT_EQ(Sent([] { Host::StopTone(); }), (Log{"volume 12345678"}));
    // The same tone again starts afresh.
    EXPECT_EQ(Sent([] { Host::PlayTone(453.0, 1.0); }),
              (Log{"volume FFFFFFFF", "on 69 64", "bend 10256"}));
}

} // namespace
