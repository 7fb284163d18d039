// What the bot reads of a level: the objects it finds, their footprints, what
// it drops once spent, and where a swinging obstacle will be.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "tools/BotTrackView.h"
#include "track/Gate.h"
#include "track/Obstacle.h"
#include "track/ObstacleMovement.h"

namespace {

using sudsrun::BotThingKind;
using sudsrun::BotTrackView;

class TrackView : public EngineFixture {
  protected:
    // The base SetUp turns the log's echo off for the test; it is turned on again here before the
    // engine is reset.
    void TearDown() override {
        eng::Log::SetEcho(true);
        EngineFixture::TearDown();
    }
    // The position is the box's centre. The collider keeps its default size, which the footprint
    // checks below take as 1 m: a box at x 2 starts at 1.5.
    static eng::GameObject* Box(const char* name, glm::vec3 at) {
        eng::GameObject* go = eng::Engine::Get().CreateObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<eng::BoxCollider>()->isTrigger = true;
        return go;
    }
    // The half rounds to the nearest whole frame, so 0.7 s is 42 frames even if the float product
    // falls just short of 42.
    static void Run(float seconds) {
        for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i) eng::Engine::Get().Tick(1.0f / 60.0f);
    }
};

TEST_F(TrackView, FindsObstaclesAndGatesWithTheirFootprints) {
    eng::GameObject* rock = Box("Rock", {2.0f, 0.5f, 30.0f});
    rock->AddComponent<Obstacle>();
    // The gate object has no collider of its own; its footprint comes from the child that carries
    // the trigger.
    eng::GameObject* gate = eng::Engine::Get().CreateObject("Gate");
    gate->transform().SetPosition({-3.0f, 0.0f, 40.0f});
    gate->AddComponent<Gate>()->_increase = 25;
    eng::GameObject* pass = Box("Pass", {-3.0f, 1.0f, 40.0f});
    // The child keeps its place in the world when it gets its parent. Read as a local position,
    // its -3 would be added to the gate's -3 and put it at -6, while the check below expects a
    // centre at -3.
    pass->transform().SetParent(&gate->transform(), true);
    Run(0.1f);

    BotTrackView view;
    view.Scan();
    // The trigger box under the gate is not listed as a thing of its own, so two things are
    // expected from three objects.
    ASSERT_EQ(view.Things().size(), 2u);
    for (const auto& t : view.Things()) {
        ASSERT_TRUE(t.live);
        if (t.kind == BotThingKind::Obstacle) {
            EXPECT_FALSE(t.moves);
            EXPECT_NEAR(t.min.x, 1.5f, 1e-4f);
            EXPECT_NEAR(t.max.z, 30.5f, 1e-4f);
        } else {
            EXPECT_EQ(t.kind, BotThingKind::Gate);
            EXPECT_EQ(t.gateValue, 25);
            EXPECT_NEAR(0.5f * (t.min.x + t.max.x), -3.0f, 1e-4f);
        }
    }
    // A gate that has been passed (its trigger off) is no longer worth steering for.
    pass->GetComponent<eng::Collider>()->SetEnabled(false);
    // Updating refreshes the things already found. The passed gate stays in the list and is only
    // marked as spent.
    view.Update();
    for (const auto& t : view.Things())
        if (t.kind == BotThingKind::Gate) {
            EXPECT_FALSE(t.live);
        }
}

TEST_F(TrackView, ForeseesAnIdleSwing) {
    eng::GameObject* go = Box("Swinger", {-2.0f, 0.5f, 20.0f});
    go->AddComponent<Obstacle>();
    auto* m = go->AddComponent<ObstacleMovement>();
    m->hasIdleMovement = true;
    m->target = {4.0f, 0.0f, 0.0f};
    m->targetTime = 1.0f;
    Run(0.3f);
    BotTrackView view;
    view.Scan();
    ASSERT_EQ(view.Things().size(), 1u);
    ASSERT_TRUE(view.Things()[0].moves);
    // Each forecast starts where the last run ended, so the swing is tested from different
    // moments: 0.3, 0.55 and 1.25 s after the start.
    for (float ahead : {0.25f, 0.7f, 1.4f}) {
        BotTrackView later;
        const double now = eng::Engine::Get().time.time;
        // The forecast is taken before the engine moves on. A second view then scans the real
        // position, so the forecast is compared with a reading it had no part in.
        const float predicted = BotTrackView::PredictCentreX(view.Things()[0], now, ahead);
        Run(ahead);
        later.Scan();
        const auto& t = later.Things()[0];
        EXPECT_NEAR(predicted, 0.5f * (t.min.x + t.max.x), 0.15f) << "ahead " << ahead;
        // The first view has to catch up with the present, or the next forecast would start from
        // an old position.
        view.Update();
    }
    // Its sweep so far stays known.
    EXPECT_LT(view.Things()[0].envelopeX.x, -1.0f);
    EXPECT_GT(view.Things()[0].envelopeX.y, 1.0f);
}

}  // namespace
