/*
 * Tests keyframe animation, animator parameters and the liquid level. An Animation samples its
 * clip at the current time and writes the pose to its object's transform, or a colour to its
 * renderer's material. Time moves on with game frames or is set directly by SetTime, which applies
 * the pose at once. Several tests fill components from JSON through ReadFields, and so check the
 * field names, defaults and error paths as well.
 */
#include <gtest/gtest.h>

#include "MediaTestUtil.h"
#include "platform/media/Animation.h"
#include "platform/media/Animator.h"
#include "platform/media/LiquidVolume.h"
#include "platform/media/MeshRenderer.h"

using namespace eng;

namespace {

class AnimationTest : public media_test::AssetTest {
  protected:
    // A bump: scale 1 -> 2 -> 1 over 1 s, and x position 0 -> 4.
    static AnimationClipPtr Bump(WrapMode wrap = WrapMode::Once) {
        auto clip = std::make_shared<AnimationClip>();
        clip->wrapMode = wrap;
        clip->scale = {{0.0f, glm::vec3(1)}, {0.5f, glm::vec3(2)}, {1.0f, glm::vec3(1)}};
        clip->position = {{0.0f, glm::vec3(0)}, {1.0f, glm::vec3(4, 0, 0)}};
        return clip;
    }
    // The batch delays the creation hooks until clip and playAutomatically are set. Outside one
    // they would run inside AddComponent, before either field has its value.
    Animation* MakeAnimated(AnimationClipPtr clip, bool automatic = false) {
        GameObject* go = Make("animated");
        Engine::Get().BeginCreate();
        auto* a = go->AddComponent<Animation>();
        a->clip = std::move(clip);
        a->playAutomatically = automatic;
        Engine::Get().EndCreate();
        return a;
    }
};

// Every wrapped time comes back to a moment inside the 1 s clip: looping takes 1.25 to 0.25,
// ping-pong takes 1.75 to 2 - 1.75 = 0.25. There the scale is halfway from 1 to 2 and x is a
// quarter of 4.
TEST_F(AnimationTest, SamplesKeysWithEachWrapMode) {
    struct Case {
        const char* name;
        WrapMode wrap;
        float time;
        float scale, x;
    };
    const Case cases[] = {
        {"start", WrapMode::Once, 0.0f, 1.0f, 0.0f},
        {"between keys", WrapMode::Once, 0.25f, 1.5f, 1.0f},
        {"peak", WrapMode::Once, 0.5f, 2.0f, 2.0f},
        {"once holds the end", WrapMode::Once, 3.0f, 1.0f, 4.0f},
        {"loop wraps", WrapMode::Loop, 1.25f, 1.5f, 1.0f},
        {"ping-pong comes back", WrapMode::PingPong, 1.75f, 1.5f, 1.0f},
        {"clamp forever", WrapMode::ClampForever, 9.0f, 1.0f, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Animation* a = MakeAnimated(Bump(c.wrap));
        a->SetTime(c.time);
        EXPECT_NEAR(a->transform().localScale.y, c.scale, 1e-5);
        EXPECT_NEAR(a->transform().localPosition.x, c.x, 1e-5);
    }
}

TEST_F(AnimationTest, PlaysInGameTimeAndRestartsFromTheBeginning) {
    Animation* a = MakeAnimated(Bump());
    // A value the clip never produces, so any write by the animation would show.
    a->transform().localScale = glm::vec3(7);
    EXPECT_FALSE(a->isPlaying());
    Frame(0.25f);
    EXPECT_EQ(a->transform().localScale, glm::vec3(7)) << "not played yet";
    a->Play();
    EXPECT_EQ(a->transform().localScale, glm::vec3(1)) << "the first pose at once";
    Frame(0.25f);
    EXPECT_NEAR(a->transform().localScale.x, 1.5f, 1e-5);
    Time::SetTimeScale(0.0f);
    Frame(0.25f);
    EXPECT_NEAR(a->transform().localScale.x, 1.5f, 1e-5) << "frozen with game time";
    Time::SetTimeScale(1.0f);
    Frame(0.2f);
    // 0.25 + 0.2: the frozen frame in between added nothing.
    EXPECT_NEAR(a->time(), 0.45f, 1e-5);
    a->Play();  // restart while playing: back to the beginning
    EXPECT_FLOAT_EQ(a->time(), 0.0f);
    EXPECT_EQ(a->transform().localScale, glm::vec3(1));
    Frame(0.1f);
    EXPECT_NEAR(a->time(), 0.1f, 1e-5);
    // Carries the time from 0.1 s to about 1.1 s, past the end of the clip.
    for (int i = 0; i < 10; ++i) Frame(0.1f);
    EXPECT_FALSE(a->isPlaying()) << "a clip played once ends";
    EXPECT_NEAR(a->transform().localPosition.x, 4.0f, 1e-5) << "on its last pose";
}

TEST_F(AnimationTest, PlayAutomaticallyAndRewind) {
    Animation* a = MakeAnimated(Bump(WrapMode::Loop), true);
    EXPECT_TRUE(a->isPlaying());
    Frame(0.3f);
    a->Rewind();
    EXPECT_FLOAT_EQ(a->time(), 0.0f);
    // Rewinding changes only the time; it does not stop playback.
    EXPECT_TRUE(a->isPlaying());
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    // Switched off while stopped, so what plays after the return comes from playAutomatically and
    // not from a playback that was still going.
    a->gameObject().SetActive(false);
    Frame(0.1f);
    a->gameObject().SetActive(true);
    Frame(0.1f);
    EXPECT_TRUE(a->isPlaying()) << "plays again when its object comes back";
}

TEST_F(AnimationTest, ColourKeysGoToTheRenderersOwnMaterial) {
    auto clip = std::make_shared<AnimationClip>();
    clip->color = {{0.0f, glm::vec4(1, 0, 0, 1)}, {1.0f, glm::vec4(0, 0, 1, 1)}};
    Animation* a = MakeAnimated(clip);
    auto shared = std::make_shared<Material>();
    // Added after the animation's creation hooks have run, so the animation has to cope with a
    // renderer that arrives later.
    auto* r = a->gameObject().AddComponent<MeshRenderer>();
    r->SetSharedMaterial(shared);
    a->SetTime(0.5f);
    // Halfway from red to blue. The renderer now holds a material of its own, since the one it was
    // given must stay white for others that use it.
    EXPECT_EQ(r->sharedMaterial()->color(), glm::vec4(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(shared->color(), glm::vec4(1.0f));
    EXPECT_EQ(a->transform().localScale, glm::vec3(1)) << "unkeyed properties are left alone";
}

TEST_F(AnimationTest, ClipsFromFilesAndFields) {
    Write("animations/bump.json", R"({"wrapMode": "Loop", "length": 2,
        "scale": [{"time": 1, "value": [2, 2, 2]}, {"time": 0, "value": [1, 1, 1]}]})");
    Animation* a = MakeAnimated(nullptr);
    auto ctx = media_test::ReadFields(*a, "Animation",
                                      nlohmann::json::parse(R"({"clip": "animations/bump.json"})"));
    ASSERT_TRUE(ctx.ok()) << media_test::Joined(ctx);
    ASSERT_TRUE(a->clip);
    EXPECT_EQ(a->clip->wrapMode, WrapMode::Loop);
    // The length given in the file wins over the last key, which is at 1 s.
    EXPECT_FLOAT_EQ(a->clip->Length(), 2.0f);
    a->SetTime(0.5f);
    EXPECT_NEAR(a->transform().localScale.x, 1.5f, 1e-5) << "keys sorted on load";
    Animation* b = MakeAnimated(nullptr);
    media_test::ReadFields(*b, "Animation",
                           nlohmann::json::parse(R"({"clip": "animations/bump.json"})"));
    // Equal pointers: two components that name the same file share one clip.
    EXPECT_EQ(a->clip, b->clip);

    // Here the clip is written in place as an object instead of a file path, and the error names
    // the path down to the bad field.
    auto bad = media_test::ReadFields(
        *b, "Animation",
        nlohmann::json::parse(R"({"clip": {"wrapMode": "Bounce", "scale": [{"time": 0}]}})"));
    EXPECT_NE(media_test::Joined(bad).find("/clip/wrapMode"), std::string::npos)
        << media_test::Joined(bad);
    // A registered operation, so that asset events and buttons can restart it.
    ASSERT_TRUE(Registry::Get().Find("Animation")->methods.count("Play"));
}

TEST_F(AnimationTest, AnimatorParameters) {
    auto* anim = Make()->AddComponent<Animator>();
    auto ctx = media_test::ReadFields(
        *anim, "Animator",
        nlohmann::json::parse(R"({"bools": {"Running": false, "Ragdoll": true}})"));
    ASSERT_TRUE(ctx.ok()) << media_test::Joined(ctx);
    EXPECT_FALSE(anim->GetBool("Running"));
    EXPECT_TRUE(anim->GetBool("Ragdoll"));
    // A name that was never set reads as false.
    EXPECT_FALSE(anim->GetBool("Never"));
    anim->SetBool("Running", true);
    EXPECT_TRUE(anim->GetBool("Running"));
    // Parameters need no declaration: "Speed" is not among the fields read above.
    anim->SetFloat("Speed", 2.5f);
    EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 2.5f);
    anim->SetTrigger("Jump");
    EXPECT_TRUE(anim->GetTrigger("Jump"));
    anim->ResetTrigger("Jump");
    EXPECT_FALSE(anim->GetTrigger("Jump"));
    anim->SetEnabled(false);
    EXPECT_FALSE(anim->isActiveAndEnabled());
}

TEST_F(AnimationTest, LiquidLevelIsNotClamped) {
    auto* liquid = Make()->AddComponent<LiquidVolume>();
    auto ctx = media_test::ReadFields(
        *liquid, "LiquidVolume",
        nlohmann::json::parse(R"({"level": 0.2, "liquidColor": [0, 1, 0]})"));
    ASSERT_TRUE(ctx.ok()) << media_test::Joined(ctx);
    EXPECT_FLOAT_EQ(liquid->level(), 0.2f);
    // Three colour components are enough; alpha then becomes 1.
    EXPECT_EQ(liquid->liquidColor(), glm::vec4(0, 1, 0, 1));
    struct Case {
        float level, visible;
    };
    // The stored level keeps what was set, 1.7 or -0.3, while the visible level is held between 0
    // and 1.
    for (Case c : {Case{1.7f, 1.0f}, Case{-0.3f, 0.0f}, Case{0.37f, 0.37f}}) {
        liquid->SetLevel(c.level);
        EXPECT_FLOAT_EQ(liquid->level(), c.level);
        EXPECT_FLOAT_EQ(liquid->VisibleLevel(), c.visible);
    }
}

}  // namespace
