/*
 * Checks the record Haptics keeps of requested vibrations and what it passes on to a device. A
 * request is written to the record first and foremost, as a count per preset or a list entry per
 * constant vibration, and the JSON dump is built from that. An installed device hears presets less
 * often, since repeats of one preset are thinned out by engine time. Clearing the engine empties
 * the record and starts that timing afresh.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Haptics.h"
#include "platform/services/StateDump.h"

using namespace eng;

namespace {

class HapticsTest : public EngineFixture {
  protected:
    void TearDown() override {
        // Haptics owns the device beyond the test body, and the devices here point at locals of
        // that body. It has to be removed before anything can call it again.
        Haptics::SetDevice(nullptr);
        Log::SetEcho(true);
        EngineFixture::TearDown();
    }
};

TEST_F(HapticsTest, CountsEachPreset) {
    struct Case {
        HapticPreset preset;
        int times;
        const char* name;
    };
    // The counts differ from one another, so two mixed-up presets would show. Warning is never
    // played but must still be in the dump with 0, since at() throws on a missing key.
    const Case cases[] = {
        {HapticPreset::Success, 2, "Success"},
        {HapticPreset::Failure, 1, "Failure"},
        {HapticPreset::Warning, 0, "Warning"},
        {HapticPreset::SoftImpact, 5, "SoftImpact"},
        {HapticPreset::MediumImpact, 3, "MediumImpact"},
        {HapticPreset::RigidImpact, 4, "RigidImpact"},
    };
    for (const Case& c : cases)
        for (int i = 0; i < c.times; ++i) Haptics::Play(c.preset);
    const auto dump = Haptics::DumpJson();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Haptics::Count(c.preset), c.times);
        EXPECT_EQ(dump.at(c.name).get<int>(), c.times);
    }
    EXPECT_TRUE(dump.at("constant").empty());
    EXPECT_EQ(StateDump::Collect().at("haptics").at("SoftImpact").get<int>(), 5);
}

TEST_F(HapticsTest, RecordsConstantVibrationsInOrderAndRefusesBadDurations) {
    Haptics::PlayConstant(0.5f, 0.1f, 0.2f);
    Haptics::PlayConstant(3.0f, -1.0f, 1.0f);  // clamped
    Haptics::PlayConstant(0.5f, 0.5f, -1.0f);  // refused
    // NaN compares false with any number, so a plain test for a negative duration would let it
    // through; it has to be refused as well.
    Haptics::PlayConstant(0.5f, 0.5f, std::nanf(""));
    const auto& list = Haptics::ConstantVibrations();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_FLOAT_EQ(list[0].amplitude, 0.5f);
    EXPECT_FLOAT_EQ(list[0].frequency, 0.1f);
    EXPECT_FLOAT_EQ(list[0].duration, 0.2f);
    // Out-of-range strengths are brought to the nearest end: 3.0 becomes 1.0 and -1.0 becomes 0.0.
    // That happens without a warning; the two warnings come from the refused durations.
    EXPECT_FLOAT_EQ(list[1].amplitude, 1.0f);
    EXPECT_FLOAT_EQ(list[1].frequency, 0.0f);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
    EXPECT_EQ(Haptics::DumpJson().at("constant").size(), 2u);
    EXPECT_FLOAT_EQ(Haptics::DumpJson().at("constant")[0].at("duration").get<float>(), 0.2f);
}

TEST_F(HapticsTest, DeviceHearsEveryRequestAndClearForgetsTheRecord) {
    // The counters live outside the device because Haptics takes ownership of it, and the test has
    // no pointer of its own afterwards.
    struct Device : HapticsDevice {
        int* presets;
        int* constants;
        void Preset(HapticPreset) override { ++*presets; }
        void Constant(const ConstantVibration&) override { ++*constants; }
    };
    int presets = 0, constants = 0;
    auto d = std::make_unique<Device>();
    d->presets = &presets;
    d->constants = &constants;
    Haptics::SetDevice(std::move(d));
    Haptics::Play(HapticPreset::Warning);
    Haptics::PlayConstant(0.5f, 0.1f, 0.2f);
    EXPECT_EQ(presets, 1);
    EXPECT_EQ(constants, 1);
    Engine::Get().Clear();
    EXPECT_EQ(Haptics::Count(HapticPreset::Warning), 0);
    EXPECT_TRUE(Haptics::ConstantVibrations().empty());
}

// A preset asked for every frame reaches the device at most every 100 ms of
// real time, each preset on its own clock; the record keeps every request.
TEST_F(HapticsTest, DeviceHearsARepeatedPresetAtMostEveryTenthOfASecond) {
    struct Device : HapticsDevice {
        std::vector<std::pair<long, HapticPreset>>* sent;
        void Preset(HapticPreset p) override {
            // Stamped with the frame in which the device is called. The loop plays before it
            // ticks, so the stamp matches the loop's frame number.
            sent->push_back({Engine::Get().time.frameCount, p});
        }
        void Constant(const ConstantVibration&) override {}
    };
    std::vector<std::pair<long, HapticPreset>> sent;
    auto d = std::make_unique<Device>();
    d->sent = &sent;
    Haptics::SetDevice(std::move(d));
    // 60 frames a second, 30 frames: SoftImpact every frame (twice in frame 0),
    // Success on frames 0, 3 and 9, MediumImpact once.
    for (long frame = 0; frame < 30; ++frame) {
        Haptics::Play(HapticPreset::SoftImpact);
        if (frame == 0) Haptics::Play(HapticPreset::SoftImpact);
        if (frame == 0 || frame == 3 || frame == 9) Haptics::Play(HapticPreset::Success);
        if (frame == 4) Haptics::Play(HapticPreset::MediumImpact);
        Engine::Get().Tick(1.0f / 60.0f);
    }
    // At 60 frames a second, 100 ms are 6 frames, so SoftImpact passes on 0, 6, 12, 18 and 24.
    // Success on frame 3 comes 50 ms after the first and is held back; on frame 9, 150 ms after
    // it, it passes. A held-back request is dropped, not sent later: nothing arrives for Success
    // on frame 6.
    const std::vector<std::pair<long, HapticPreset>> expected = {
        {0, HapticPreset::SoftImpact},   {0, HapticPreset::Success},
        {4, HapticPreset::MediumImpact}, {6, HapticPreset::SoftImpact},
        {9, HapticPreset::Success},      {12, HapticPreset::SoftImpact},
        {18, HapticPreset::SoftImpact},  {24, HapticPreset::SoftImpact},
    };
    EXPECT_EQ(sent, expected);
    // 30 frames plus the second request in frame 0.
    EXPECT_EQ(Haptics::Count(HapticPreset::SoftImpact), 31) << "every request is recorded";
    EXPECT_EQ(Haptics::Count(HapticPreset::Success), 3);

    // A cleared engine starts its clock again, and the device hears the next one at once.
    Engine::Get().Clear();
    // SoftImpact was last sent at about 0.4 s. If that time outlived the clear, a request at time
    // 0 would seem to come too soon and be held back.
    sent.clear();
    Haptics::Play(HapticPreset::SoftImpact);
    EXPECT_EQ(sent.size(), 1u);
}

}  // namespace
