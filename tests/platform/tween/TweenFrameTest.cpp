// Tweens inside the engine's frame: after the frame hooks of the same frame, on component fields.
#include "TweenFixture.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

using namespace eng;

namespace {

// Starts a tween on its own field from its frame hook, on the frame asked for.
class Fader : public Component {
  public:
    float alpha = 1.0f;
    int startOnFrame = 1;
    int frame = 0;
    float seenInHook = -1.0f;
    void OnFrame() override {
        ++frame;
        seenInHook = alpha;
        if (frame == startOnFrame) Tweens::To(&alpha, 0.0f, 1.0f, this).SetEase(Ease::Linear);
    }
};

}  // namespace

TEST_F(TweenTest, TweenStartedInAFrameHookStepsInThatFrame) {
    Fader* f = Make()->AddComponent<Fader>();
    Engine::Get().Tick(0.25f);
    EXPECT_NEAR(f->alpha, 0.75f, 1e-5f);  // tweens run after the frame hooks
    Engine::Get().Tick(0.25f);
    EXPECT_NEAR(f->seenInHook, 0.75f, 1e-5f);
    EXPECT_NEAR(f->alpha, 0.5f, 1e-5f);
}

TEST_F(TweenTest, FieldTweenEndsWithItsComponent) {
    GameObject* go = Make();
    Fader* f = go->AddComponent<Fader>();
    Engine::Get().Tick(0.25f);
    EXPECT_TRUE(Tweens::IsTweening(f));
    EXPECT_EQ(Tweens::Kill(go), 0);  // the component is the target, not its object
    Engine::Get().Destroy(f);
    Engine::Get().Tick(0.25f);
    Engine::Get().Tick(0.25f);
    EXPECT_EQ(Tweens::Count(), 0u);
}
