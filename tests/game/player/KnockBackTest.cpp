#include <gtest/gtest.h>

#include "ContactsFixture.h"
#include "platform/media/Renderer.h"
#include "platform/physics/Collider.h"

namespace {

class KnockBack : public ContactsFixture {
  protected:
    eng::GameObject* MakeObstacle(const std::string& name, float z) {
        eng::GameObject* go = MakeBox(name, {0.0f, 1.0f, z}, {4.0f, 2.0f, 0.5f});
        go->AddComponent<KnockingObject>();
        return go;
    }
    std::vector<eng::GameObject*> Roots(const std::string& name) {
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* go : eng::Engine::Get().RootObjects())
            if (go->name == name) out.push_back(go);
        return out;
    }
    size_t Explosions() { return Roots("SoapExplosion").size(); }
    static bool ColliderOn(eng::GameObject* go) {
        return go->GetComponent<eng::Collider>()->enabled();
    }
};

TEST_F(KnockBack, RunningIntoAnObstacleThreeTimesSinksItAndCostsSoapEachTime) {
    Grow(0, 0.5f);
    Grow(1, 0.5f, SoapGroundType::Strength);
    eng::GameObject* obstacle = MakeGround("templates/track/obstacle.json", {0.0f, 0.0f, 4.0f});
    int hits = 0;
    auto runUntilHit = [&](int cap) {
        const float before = Column(0).SoapAmount;
        for (int i = 0; i < cap && Column(0).SoapAmount == before; ++i) Frame();
        if (Column(0).SoapAmount != before) ++hits;
    };
    player->StartRun();

    runUntilHit(120);  // until the first touch
    ASSERT_EQ(hits, 1);
    const float zAtHit = player->transform().position().z;
    EXPECT_TRUE(player->Run().KnockedBack());
    EXPECT_EQ(player->Run().Knocks(), 1);
    EXPECT_NEAR(Column(0).SoapAmount, 0.4f, 1e-6);
    EXPECT_NEAR(Column(1).SoapAmount, 0.4f, 1e-6);
    ASSERT_EQ(eng::Haptics::ConstantVibrations().size(), 1u);
    EXPECT_FLOAT_EQ(eng::Haptics::ConstantVibrations()[0].amplitude, 0.5f);
    EXPECT_FLOAT_EQ(eng::Haptics::ConstantVibrations()[0].frequency, 0.1f);
    EXPECT_FLOAT_EQ(eng::Haptics::ConstantVibrations()[0].duration, 0.2f);

    RunFor(0.25f);  // half-way: the camera dips back and the player is pushed back
    EXPECT_LT(camera->transform().localPosition.z, -6.5f);
    EXPECT_LT(player->transform().position().z, zAtHit - 1.0f);
    RunFor(0.27f);
    EXPECT_FALSE(player->Run().KnockedBack());
    // Three units back from where the touch was, less a frame's run forward since.
    EXPECT_LT(player->transform().position().z, zAtHit - 2.0f);

    // Running on, the player meets the same obstacle twice more; the third touch sinks it.
    runUntilHit(300);
    EXPECT_EQ(player->Run().Knocks(), 2);
    EXPECT_TRUE(ColliderOn(obstacle));
    runUntilHit(300);
    ASSERT_EQ(hits, 3);
    EXPECT_EQ(player->Run().Knocks(), 0);
    EXPECT_FALSE(ColliderOn(obstacle));
    EXPECT_NEAR(Column(0).SoapAmount, 0.2f, 1e-5);
    RunFor(1.1f);
    EXPECT_NEAR(obstacle->transform().position().y, -10.0f, 1e-4);
    RunFor(1.0f);
    EXPECT_NEAR(Column(0).SoapAmount, 0.2f, 1e-5);      // no fourth hit
    EXPECT_GT(player->transform().position().z, 4.0f);  // through
}

TEST_F(KnockBack, HitsCountAcrossObstaclesAndContactsDuringAKnockBackAreIgnored) {
    Grow(0, 1.0f);
    eng::GameObject* a = MakeObstacle("A", 50.0f);
    eng::GameObject* b = MakeObstacle("B", 60.0f);

    player->KickBack(a);
    player->KickBack(b);  // during the knock-back: nothing at all
    EXPECT_EQ(player->Run().Knocks(), 1);
    EXPECT_NEAR(Column(0).SoapAmount, 0.9f, 1e-6);
    EXPECT_EQ(eng::Haptics::ConstantVibrations().size(), 1u);
    RunFor(0.5f);  // the dip, then back to the running view over 0.5 s
    EXPECT_NEAR(camera->transform().localPosition.z, -7.14f, 1e-4);
    RunFor(0.55f);
    EXPECT_NEAR(camera->transform().localPosition.z, -6.14f, 1e-4);

    player->KickBack(a);
    RunFor(0.6f);
    EXPECT_EQ(player->Run().Knocks(), 2);
    player->KickBack(b);  // the third hit, on the next obstacle, sinks that one
    EXPECT_EQ(player->Run().Knocks(), 0);
    EXPECT_TRUE(ColliderOn(a));
    EXPECT_FALSE(ColliderOn(b));
    EXPECT_NEAR(Column(0).SoapAmount, 0.7f, 1e-6);
}

struct LossCase {
    float before, after;
};
class SoapLoss : public ContactsFixture, public ::testing::WithParamInterface<LossCase> {};

TEST_P(SoapLoss, AColumnAboveATenthLosesATenth) {
    Column(0).SoapAmount = GetParam().before;
    Column(1).SoapAmount = GetParam().before;
    player->LoseSoapObstacle();
    EXPECT_NEAR(Column(0).SoapAmount, GetParam().after, 1e-6);
    EXPECT_NEAR(Column(1).SoapAmount, GetParam().after, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Table, SoapLoss,
                         ::testing::Values(LossCase{1.0f, 0.9f}, LossCase{0.35f, 0.25f},
                                           LossCase{0.1f, 0.1f}, LossCase{0.05f, 0.05f},
                                           LossCase{0.0f, 0.0f}));

TEST_F(KnockBack, FirstHitBurstsTheSideSoapsOffLaterHitsHalveTheMidSoap) {
    Grow(0, 1.0f);  // full column 0; column 1 empty (blocks at 0)
    const glm::vec3 mid = Column(0).MidSoap->transform().localScale;

    player->LoseSoapObstacle();
    // One explosion per side soap of column 0; column 1 has nothing to lose.
    EXPECT_EQ(Explosions(), 2u);
    const eng::Renderer* look = Column(0).SideSoaps[0]->GetComponentInChildren<eng::Renderer>(true);
    EXPECT_EQ(Roots("SoapExplosion")
                  .front()
                  ->GetComponentInChildren<eng::Renderer>(true)
                  ->sharedMaterial(),
              look->sharedMaterial());
    RunFor(0.55f);
    EXPECT_EQ(Column(0).SideSoaps[0]->transform().localScale, glm::vec3(0.0f));
    EXPECT_EQ(Column(0).MidSoap->transform().localScale, mid);

    player->LoseSoapObstacle();
    EXPECT_EQ(Explosions(), 3u);  // the mid soap's
    RunFor(0.55f);
    EXPECT_NEAR(Column(0).MidSoap->transform().localScale.x, mid.x * 0.5f, 1e-5);
    player->LoseSoapObstacle();
    RunFor(0.55f);
    EXPECT_NEAR(Column(0).MidSoap->transform().localScale.x, mid.x * 0.25f, 1e-5);
    RunFor(2.0f);  // each copy is gone 2 s after it was spawned
    EXPECT_EQ(Explosions(), 0u);
    // A column without side soaps and with no mid soap left spawns nothing.
    Column(0).MidSoap->transform().localScale = glm::vec3(0.0f);
    player->LoseSoapObstacle();
    EXPECT_EQ(Explosions(), 0u);
}

}  // namespace
