#include "runtime/Tone.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <mmsystem.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/HostSound.h"

namespace {

using Log = std::vector<std::string>;

// The host's multimedia calls, recorded: one synthesizer that opens, or none (the beep).
Log sent;
std::uint32_t synthesizers = 1;

Host::MidiHandle TheDevice() {
    return reinterpret_cast<Host::MidiHandle>(static_cast<std::uintptr_t>(0x100));
}

std::uint32_t FakeCount() {
    return synthesizers;
}

bool FakeTechnology(std::uint32_t, std::uint16_t& technology) {
    technology = MOD_SYNTH;
    return true;
}

bool FakeOpen(std::uint32_t, Host::MidiHandle& handle) {
    handle = TheDevice();
    return true;
}

void FakeShortMessage(Host::MidiHandle, std::uint32_t message) {
    sent.push_back("message " + std::to_string(message));
}

std::uint32_t FakeGetVolume(Host::MidiHandle) {
    return 0xFFFFFFFF;
}

void FakeSetVolume(Host::MidiHandle, std::uint32_t volume) {
    sent.push_back("volume " + std::to_string(volume));
}

void FakeBeep(std::uint32_t frequency, std::uint32_t duration) {
    sent.push_back("beep " + std::to_string(frequency) + " " + std::to_string(duration));
}

// An application's own tone source.
Log own;

bool OwnStart(double frequency, double amplitude) {
    own.push_back("start " + std::to_string(frequency) + " " + std::to_string(amplitude));
    return false;
}

void OwnStop() {
    own.push_back("stop");
}

bool OwnIsOn() {
    own.push_back("is on");
    return true;
}

class ToneTest : public testing::Test {
  protected:
    void SetUp() override {
        Tone::Init();
        saved = Host::Sound;
        Host::Sound = {FakeCount,     FakeTechnology, FakeOpen, FakeShortMessage,
                       FakeGetVolume, FakeSetVolume,  FakeBeep};
        UseSynthesizer(true);
        Tone::Start();
        own.clear();
    }
    // The host decides afresh whether it has a synthesizer.
    static void UseSynthesizer(bool synthesizer) {
        synthesizers = synthesizer ? 1 : 0;
        Host::InitSound();
        Host::OpenMidiOut();
        sent.clear();
    }
    void TearDown() override {
        Tone::Reset();
        Host::InitSound();
        Host::Sound = saved;
    }
    template <typename F>
    static Log Sent(F call) {
        sent.clear();
        call();
        Log log = sent;
        sent.clear();
        return log;
    }

    Host::SoundCalls saved{};
};

// The default start clamps to 20..20000 Hz before the host plays the tone: what reaches the
// device is what the host sends for the clamped frequency. Low tones are told apart by the
// synthesizer's note and bend, high ones by the beep (the synthesizer's top note ends lower).
TEST_F(ToneTest, DefaultStartClampsTheFrequency) {
    const struct {
        double asked;
        double played;
        bool synthesizer;
    } cases[] = {{5.0, 20.0, true},         {19.99, 20.0, true},    {20.0, 20.0, true},
                 {440.0, 440.0, true},      {440.0, 440.0, false},  {20000.0, 20000.0, false},
                 {30000.0, 20000.0, false}, {1.0e9, 20000.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.asked) + (c.synthesizer ? " synthesizer" : " beep"));
        UseSynthesizer(c.synthesizer);
        const Log expected = Sent([&] {
            Host::PlayTone(c.played, 0.5);
            Host::StopTone();
        });
        const Log toned = Sent([&] {
            EXPECT_TRUE(Tone::ToneOn(c.asked, 0.5));
            EXPECT_TRUE(Tone::ToneIsOn());
            Tone::ToneOff();
        });
        EXPECT_EQ(toned, expected);
        EXPECT_NE(toned, Log{});
        EXPECT_FALSE(Tone::ToneIsOn());
        EXPECT_EQ(Tone::Frequency, c.asked);
        EXPECT_EQ(Tone::Amplitude, 0.5);
        if (c.asked != c.played) {
            // The host alone would have sent something else.
            EXPECT_NE(expected, Sent([&] {
                          Host::PlayTone(c.asked, 0.5);
                          Host::StopTone();
                      }));
        }
    }
}

TEST_F(ToneTest, NoFrequencyPlaysNothing) {
    for (double frequency : {0.0, -440.0, std::nan("")}) {
        SCOPED_TRACE(frequency);
        EXPECT_EQ(Sent([&] { EXPECT_TRUE(Tone::ToneOn(frequency, 0.7)); }), Log{});
        EXPECT_FALSE(Tone::ToneIsOn());
        EXPECT_EQ(Tone::Amplitude, 0.7);
    }
}

// The host's stop comes once for a sounding tone, however often the tone is turned off.
TEST_F(ToneTest, StoppingTwiceStopsTheHostOnce) {
    const Log first = Sent([] {
        Tone::ToneOn(440.0, 1.0);
        sent.clear();
        Tone::ToneOff();
    });
    EXPECT_NE(first, Log{});
    EXPECT_EQ(Sent([] { Tone::ToneOff(); }), Log{});
    EXPECT_EQ(Sent([] { Tone::ToneOff(); }), Log{});
}

TEST_F(ToneTest, ApplicationProceduresUntilReset) {
    Tone::SetToneProcs(OwnStart, OwnStop, OwnIsOn);
    EXPECT_FALSE(Tone::ToneOn(5.0, 0.25));
    EXPECT_TRUE(Tone::ToneIsOn());
    Tone::ToneOff();
    // The application's start gets the frequency as asked; nothing reaches the host.
    EXPECT_EQ(own, (Log{"start 5.000000 0.250000", "is on", "stop"}));
    EXPECT_EQ(sent, Log{});
    own.clear();
    Tone::Reset();
    // Reset stops through the application's procedure, then the defaults are back.
    EXPECT_EQ(own, Log{"stop"});
    EXPECT_FALSE(Tone::ToneIsOn());
    EXPECT_NE(Sent([] { Tone::ToneOn(440.0, 1.0); }), Log{});
    EXPECT_TRUE(Tone::ToneIsOn());
    EXPECT_EQ(own, Log{"stop"});
    // A NIL procedure installs that default.
    Tone::SetToneProcs(OwnStart, nullptr, nullptr);
    EXPECT_TRUE(Tone::ToneIsOn());
    EXPECT_NE(Sent([] { Tone::ToneOff(); }), Log{});
    EXPECT_FALSE(Tone::ToneIsOn());
}

TEST_F(ToneTest, StartSetsTheDefaultTone) {
    Tone::ToneOn(300.0, 0.3);
    Tone::SetToneProcs(OwnStart, OwnStop, OwnIsOn);
    Tone::Start();
    EXPECT_EQ(Tone::Frequency, 1000.0);
    EXPECT_EQ(Tone::Amplitude, 1.0);
    EXPECT_FALSE(Tone::ToneIsOn());
    EXPECT_EQ(own, Log{});
}

} // namespace
