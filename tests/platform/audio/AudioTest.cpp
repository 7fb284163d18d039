/*
 * Tests the game's sound layer without real audio output. Audio keeps clips by name, decides
 * whether and how loudly each play sounds, and records it with its game time, which the tests move
 * forward through Engine::Tick. Where the traffic to the hardware matters, a recording device is
 * plugged in and the order of its calls is compared. Clips, device and switches are shared static
 * state, so the fixture loads its two clips anew for each test and detaches the device afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Pause.h"

using namespace eng;

namespace {

// A clip of constant level `peak` lasting `seconds`.
SoundClip Flat(float peak, float seconds) {
    SoundClip c;
    // A peak of 0.5 gives samples of 16384, since 0.5 * 32767 = 16383.5 is rounded away from zero.
    // The count is seconds times the clip's own sample rate.
    c.samples.assign(size_t(seconds * float(c.sampleRate)), int16_t(std::lround(peak * 32767.0f)));
    c.peak = peak;
    return c;
}

// Kept apart from the device because Audio takes ownership of the device, while the test still
// needs to read the calls.
struct DeviceLog {
    std::vector<std::string> calls;
};

// Turns each device call into a short word in the log. It leaves out ids, volumes and pitches, so
// tests compare the order and kind of calls. The log is borrowed and has to outlive the device's
// use of it.
class RecordingDevice : public AudioDevice {
  public:
    explicit RecordingDevice(DeviceLog* log) : log_(log) {}
    void Load(const std::string& name, const SoundClip&) override {
        log_->calls.push_back("load " + name);
    }
    void Play(int, const std::string& name, float, float, bool loop) override {
        log_->calls.push_back(std::string(loop ? "loop " : "play ") + name);
    }
    void Stop(int) override { log_->calls.push_back("stop"); }
    void SetPaused(bool paused) override { log_->calls.push_back(paused ? "pause" : "resume"); }

  private:
    DeviceLog* log_;
};

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Engine::Get().Clear();
        Audio::Load("blip", Flat(0.5f, 0.1f));
        Audio::Load("hum", Flat(0.3f, 1.0f));
    }
    void TearDown() override {
        Audio::SetDevice(nullptr);
        Engine::Get().Clear();
        Log::SetEcho(true);
    }
    Engine& e = Engine::Get();
};

TEST_F(AudioTest, RecordsEachPlayWithItsGameTimeAndTheSwitchSilencesAll) {
    e.Tick(0.5f);
    EXPECT_NE(Audio::Play("blip"), 0);
    e.Tick(0.25f);
    EXPECT_NE(Audio::Play("hum", 0.5f, 1.5f), 0);
    EXPECT_EQ(Audio::Play("missing"), 0);
    const auto played = Audio::Played();
    // Three plays were asked for, but the unknown clip returned 0 and left no record.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].sound, "blip");
    EXPECT_NEAR(played[0].time, 1.0 / 3.0, 1e-6);  // a frame is capped at 1/3 s
    EXPECT_EQ(played[1].sound, "hum");
    EXPECT_FLOAT_EQ(played[1].pitch, 1.5f);
    const nlohmann::json dump = Audio::DumpJson();
    EXPECT_EQ(dump["counts"], nlohmann::json({{"blip", 1}, {"hum", 1}}));
    EXPECT_EQ(dump["recent"].size(), 2u);

    // A looping sound does not end by itself, so when it stops below, the switch must be the
    // cause.
    const int loop = Audio::Play("hum", 1.0f, 1.0f, true);
    EXPECT_TRUE(Audio::IsPlaying(loop));
    Audio::SetEnabled(false);
    EXPECT_FALSE(Audio::IsPlaying(loop));
    EXPECT_EQ(Audio::Play("blip"), 0);
    // Still 1: the play refused while sound was off is not counted.
    EXPECT_EQ(Audio::PlayCount("blip"), 1);
    EXPECT_EQ(Audio::DumpJson()["enabled"], false);
}

TEST_F(AudioTest, ManyAtOnceNeverAddUpPastMinusOneDb) {
    // Minus one decibel as a factor is 10^(-1/20), about 0.891. A blip peaks at 0.5, so two at
    // full gain would reach 1.0 and already exceed it.
    const float headroom = std::pow(10.0f, -1.0f / 20.0f);
    int played = 0;
    std::vector<float> gains;
    for (int i = 0; i < 20; ++i)
        if (Audio::Play("blip")) ++played;
    for (const auto& p : Audio::Played()) gains.push_back(p.gain);
    EXPECT_LE(Audio::MixLevel(), headroom + 1e-5f);
    EXPECT_GT(played, 1);
    // Fewer than 20 must start: once the room is used up, Play returns 0 instead of adding a
    // sound.
    EXPECT_LT(played, 20);
    EXPECT_FLOAT_EQ(gains.front(), 1.0f);
    EXPECT_LT(gains.back(), 1.0f);  // the last one was turned down to fit
    // Once they have finished there is room again.
    e.Tick(0.2f);
    // The 0.2 s tick outlasts the 0.1 s blips and stays under the frame cap, so their share of the
    // mix is free again.
    EXPECT_FLOAT_EQ(Audio::MixLevel(), 0.0f);
    EXPECT_NE(Audio::Play("blip"), 0);
}

TEST_F(AudioTest, TheDeviceGetsTheClipsThePlaysAndThePause) {
    DeviceLog log;
    Audio::SetDevice(std::make_unique<RecordingDevice>(&log));
    // A device attached late is given the clips that are already loaded, here in order of name.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"load blip", "load hum"}));
    log.calls.clear();
    const int hum = Audio::Play("hum", 1.0f, 1.0f, true);
    // The test doesn't tell the device to pause; the pause service must pass the change on to it.
    Pause::Set(true);
    Pause::Set(false);
    Audio::Stop(hum);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"loop hum", "pause", "resume", "stop"}));
}

TEST_F(AudioTest, AClipLoadedForLaterIsMadeOnceWhenFirstPlayedAndOnlyThenGoesToTheDevice) {
    DeviceLog log;
    Audio::SetDevice(std::make_unique<RecordingDevice>(&log));
    log.calls.clear();
    int made = 0;
    // LoadLater takes a function that makes the clip. Counting its calls shows when the work is
    // done and that it isn't repeated.
    Audio::LoadLater("chime", [&made] {
        ++made;
        return Flat(0.4f, 0.2f);
    });
    // Loaded for later over a clip already there: the old one stays until the new one is made.
    Audio::LoadLater("blip", [&made] {
        ++made;
        return Flat(0.25f, 0.1f);
    });
    // A clip not yet made already counts as present and is listed by name, so callers need not
    // know that it is pending.
    EXPECT_TRUE(Audio::Has("chime"));
    EXPECT_EQ(Audio::Names(), (std::vector<std::string>{"blip", "chime", "hum"}));
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(log.calls.empty());

    EXPECT_NE(Audio::Play("chime"), 0);
    EXPECT_NE(Audio::Play("chime"), 0);
    EXPECT_EQ(made, 1);
    // The device receives the clip just before its first play, and the second play reuses it
    // without another load.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"load chime", "play chime", "play chime"}));
    ASSERT_NE(Audio::Find("blip"), nullptr);
    // Looking a clip up makes it too: the peak is now 0.25 from the new blip instead of 0.5 from
    // the fixture's, and the count of clips made rises to 2.
    EXPECT_NEAR(Audio::Find("blip")->peak, 0.25f, 1e-4f);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(Audio::PlayCount("chime"), 2);
    Audio::SetDevice(nullptr);  // the log goes with this test
}

}  // namespace
