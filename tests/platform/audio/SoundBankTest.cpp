/*
 * Checks that a clip served by the sound bank has the same hash as one rendered directly from the
 * same JSON, and that a faulty sound file is reported while loading. Each test writes files into
 * scratch assets, runs SoundBank::LoadAll with a LoadContext and looks the sounds up in Audio by
 * file name without extension. The engine and the bank's cache outlive a test, so the fixture
 * clears both before the next one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>

#include "ScratchAssets.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadContext.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"

using namespace eng;

namespace {

constexpr const char* kBell =
    R"({"seconds": 0.4, "seed": 3, "layers": [{"wave": "noise", "lowpass": 900},
        {"wave": "triangle", "notes": [440, 660], "noteSeconds": 0.2}]})";
constexpr const char* kThud = R"({"seconds": 0.3, "layers": [{"wave": "sine", "freq": 90}]})";

// The reference hash, reached without the bank, its cache or its thread.
uint64_t InPlace(const char* text) {
    SynthParams p;
    std::string error;
    EXPECT_TRUE(ReadSynthParams(nlohmann::json::parse(text), p, &error)) << error;
    return HashClip(RenderSound(p));
}

class SoundBankTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::Get().Clear();
        SoundBank::ClearCache();
        assets.emplace("soundbank");
    }
    void TearDown() override {
        SoundBank::ClearCache();
        assets.reset();
    }
    // Optional, so that SetUp can create it after the clearing and TearDown can drop it after the
    // bank's cache.
    std::optional<ScratchAssets> assets;
};

TEST_F(SoundBankTest, SoundsRenderedWhileTheGameStartsEqualThoseRenderedInPlace) {
    assets->Write("sounds/bell.json", kBell);
    assets->Write("sounds/thud.json", kThud);
    // Asked for at once, racing the renderer thread; again after a restart with
    // one file changed. Without the thread each renders on first play.
    for (const char* thud : {kThud, kBell}) {
        // The second round puts the bell's text into thud.json, so a clip kept from the first
        // round would show as a wrong hash.
        SCOPED_TRACE(thud);
        assets->Write("sounds/thud.json", thud);
        AssetDatabase::Get().ClearCache();
        LoadContext ctx;
        EXPECT_EQ(SoundBank::LoadAll(ctx), 2);
        ASSERT_TRUE(ctx.ok());
        SoundBank::RenderInBackground();
        EXPECT_EQ(Audio::Names(), (std::vector<std::string>{"bell", "thud"}));
        ASSERT_NE(Audio::Find("thud"), nullptr);
        EXPECT_EQ(HashClip(*Audio::Find("thud")), InPlace(thud));
        ASSERT_NE(Audio::Find("bell"), nullptr);
        EXPECT_EQ(HashClip(*Audio::Find("bell")), InPlace(kBell));
    }
    assets->Write("sounds/thud.json", kThud);
    AssetDatabase::Get().ClearCache();
    LoadContext ctx;
    EXPECT_EQ(SoundBank::LoadAll(ctx), 2);
    ASSERT_NE(Audio::Find("thud"), nullptr);
    EXPECT_EQ(HashClip(*Audio::Find("thud")), InPlace(kThud));
}

TEST_F(SoundBankTest, ABadSoundFileIsAnErrorAtStartNotAtItsFirstPlay) {
    assets->Write("sounds/bell.json", kBell);
    assets->Write("sounds/broken.json", R"({"layers": [{"wave": "organ"}]})");
    LoadContext ctx;
    // Two files, but the one with the unknown wave is not counted.
    EXPECT_EQ(SoundBank::LoadAll(ctx), 1);
    ASSERT_EQ(ctx.errors().size(), 1u);
    EXPECT_NE(ctx.errors()[0].find("sounds/broken.json"), std::string::npos) << ctx.errors()[0];
    EXPECT_FALSE(Audio::Has("broken"));
}

}  // namespace
