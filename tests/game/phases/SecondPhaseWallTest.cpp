/*
 * Tests the wall phase, from a waiting wall that gathers experience and soap to the player's
 * climb, descent and return to the track. Small tests feed a wall directly through SqueegeeLevelUp
 * and FillBucket. The last test runs the whole sequence in order: level up, touch, move to the
 * stand, tap, descend, come back. Walls, finish and player meet through the game manager, whose
 * SecondPhases list holds the walls not yet taken.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/track/TrackFixture.h"
#include "phases/Finish.h"
#include "phases/SecondPhaseController.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Image.h"

namespace {

class WallTest : public TrackFixture {
  protected:
    SecondPhaseController* MakeWall(const glm::vec3& at, const std::string& name = "Wall") {
        auto* w =
            SpawnComponent<SecondPhaseController>("templates/phases/second_phase_wall.json", at);
        w->gameObject().name = name;
        return w;
    }
    // The camera on its follow rig, in the running view.
    eng::Transform& MakeCamera() {
        eng::GameObject* rig = eng::Engine::Get().CreateObject("Rig");
        eng::GameObject* cam = eng::Engine::Get().CreateObject("Main Camera", &rig->transform());
        cam->tag = "MainCamera";
        cam->transform().localPosition = {2.03f, 7.65f, -6.14f};
        cam->transform().SetLocalEulerAngles({32.884f, -11.108f, 0});
        return cam->transform();
    }
    // Compares by identity, so several walls can be told apart whatever their names. A wall drops
    // out of this list when the player takes it.
    static bool Waiting(SecondPhaseController* w) {
        auto& list = EX_GameManager::Instance()->SecondPhases;
        return std::any_of(list.begin(), list.end(), [w](auto& r) { return r.Get() == w; });
    }
    static void ExpectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tol);
        EXPECT_NEAR(a.y, b.y, tol);
        EXPECT_NEAR(a.z, b.z, tol);
    }
    static int ActiveSqueegees(SecondPhaseController* w) {
        int n = 0;
        for (auto& e : w->_squeegeesList) n += e.Squeegee->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(WallTest, WaitingWallShowsLevelOneAndIsListedNearestFirst) {
    MakeLevelPlayer({0, 0, 0});
    // The far wall is made first, so a list kept in order of creation would fail the check below.
    SecondPhaseController* far = MakeWall({0, 0, 300}, "Far");
    SecondPhaseController* near = MakeWall({0, 0, 100}, "Near");
    Frame();
    EXPECT_EQ(near->_levelText->text, "等级 1");
    EXPECT_EQ(ActiveSqueegees(near), 1);
    EXPECT_TRUE(near->_squeegeesList[0].Squeegee->activeSelf());
    auto& list = EX_GameManager::Instance()->SecondPhases;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Get(), near);
    EXPECT_EQ(list[1].Get(), far);
}

// One row of the table: the amounts fed one after another, then the level, the leftover experience
// and the bar's fill expected at the end.
struct LevelCase {
    std::vector<float> exps;
    int level;
    float exp;
    float fill;
};
class WallLevelUp : public WallTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(WallLevelUp, ExperienceFillsTheBarAndLevelsUpOncePerCall) {
    const LevelCase& c = GetParam();
    SecondPhaseController* w = MakeWall({0, 0, 100});  // needs 5, then 10, then 1000
    Frame();
    for (float e : c.exps) {
        w->SqueegeeLevelUp(e);
        RunFor(0.6f);
    }
    EXPECT_EQ(w->_squeegeeLevel, c.level);
    EXPECT_NEAR(w->_currentExp, c.exp, 1e-4);
    EXPECT_NEAR(w->_expFill->fillAmount(), c.fill, 1e-4);
    EXPECT_EQ(w->_levelText->text, "等级 " + std::to_string(c.level));
    // Levels count from 1 and the list from 0, so level 2 shows entry 1.
    EXPECT_TRUE(w->_squeegeesList[c.level - 1].Squeegee->activeSelf());
    EXPECT_EQ(ActiveSqueegees(w), 1);
    EXPECT_EQ(w->_currentSqueegee.Tier, c.level);
}

// The first level needs 5 and the second 10. Feeding 12 leaves 12 - 5 = 7 at level 2 with the bar
// still full; the next call, even with 0, redraws it as 7 / 10 = 0.7. Feeding 3 instead makes
// exactly 10, which is enough for level 3 with nothing left over.
INSTANTIATE_TEST_SUITE_P(Table, WallLevelUp,
                         ::testing::Values(LevelCase{{3}, 1, 3, 0.6f}, LevelCase{{5}, 2, 0, 0},
                                           LevelCase{{12}, 2, 7, 1}, LevelCase{{12, 0}, 2, 7, 0.7f},
                                           LevelCase{{12, 3}, 3, 0, 0}));

TEST_F(WallTest, TwoWallsFedInOneFrameBothRiseAndTheFinishRisesOnce) {
    SecondPhaseController* a = MakeWall({0, 0, 100}, "WallA");
    SecondPhaseController* b = MakeWall({0, 0, 200}, "WallB");
    auto* finish = SpawnComponent<Finish>("templates/phases/finish.json", {0, 0, 400}, {0, 180, 0});
    Frame();
    const glm::vec4 pink{1, 0.4f, 0.7f, 1};
    a->FillBucket(pink, 0.25f);
    b->FillBucket(pink, 0.25f);
    RunFor(1.05f);
    EXPECT_NEAR(a->Liquid()->level(), 0.25f, 1e-5);
    EXPECT_NEAR(b->Liquid()->level(), 0.25f, 1e-5);
    // Each wall passes its soap on to the finish, but both calls fall in one frame and start from
    // the same level, so the finish ends at 0.25 and not 0.5.
    EXPECT_NEAR(finish->Liquid()->level(), 0.25f, 1e-5);
    ExpectVec(a->Liquid()->liquidColor(), pink);
    EXPECT_NEAR(a->_bucketFoamParticle->transform().localPosition.y, 0.25f * 0.09f - 0.035f, 1e-5);
}

TEST_F(WallTest, CaughtSoapPieceJumpsIntoTheBucketWithoutAddingSoap) {
    SecondPhaseController* w = MakeWall({0, 0, 100});
    eng::GameObject* piece = Spawn("templates/track/soap_piece.json", {-7.5f, 0, 100});
    eng::Ref<eng::GameObject> ref = piece;
    Frame(2);
    EXPECT_FALSE(piece->GetComponent<eng::Collider>()->enabled());
    RunFor(0.6f);
    EXPECT_FALSE(ref);
    // Unlike a piece caught by the finish, this one carries no soap into the liquid, so the level
    // stays exactly 0.
    EXPECT_EQ(w->Liquid()->level(), 0.0f);
}

TEST_F(WallTest, TakenWallHandsOverItsTierAndIsLeftAtTheTrackCentre) {
    eng::Transform& camera = MakeCamera();
    MakeLevelPlayer({0, 0, 0});
    SecondPhaseController* w = MakeWall({0, 0, 100});
    Frame();
    // Exactly the 5 that level 1 needs. The player must then receive index 1, the zero-based place
    // of tier 2.
    w->SqueegeeLevelUp(5);  // level 2: tier 2
    RunFor(0.3f);
    player->StartRun();
    eng::Engine::Get().time.timeScale = 1;
    // Puts the player straight onto the wall instead of running there; the frames that follow let
    // the contact be noticed.
    player->transform().SetPosition({0, 0, 100});
    Frame(2);
    // Taken.
    EXPECT_FALSE(Waiting(w));
    EXPECT_FALSE(w->GetComponent<eng::Collider>()->enabled());
    EXPECT_EQ(player->CurrentSqueegeeIndex(), 1);
    const eng::Transform& stand = w->_playerPos->transform();
    EXPECT_EQ(player->SecondPhasePosZ(), stand.position().z);
    EXPECT_FALSE(w->_squeegeesList[1].Squeegee->activeSelf());
    // The object two steps above the fill holds the experience bar, which is hidden once the wall
    // is taken.
    EXPECT_FALSE(w->_expFill->transform().parent()->parent()->gameObject().activeSelf());
    eng::GameObject* hint = &w->transform().Find("Hint")->gameObject();
    EXPECT_TRUE(hint->activeSelf());
    eng::Collider* phaseEnd = w->_phaseEnd->GetComponent<eng::Collider>();
    RunFor(0.76f);
    ExpectVec(player->transform().position(), stand.position());
    // The dot product of two unit vectors is 1 only when they point the same way, so the player
    // faces straight up and, below, the camera looks along negative x.
    EXPECT_NEAR(glm::dot(player->transform().forward(), glm::vec3(0, 1, 0)), 1.0f, 1e-3);
    ExpectVec(camera.localPosition, {12, 0.3f, 0});
    EXPECT_NEAR(glm::dot(camera.forward(), glm::vec3(-1, 0, 0)), 1.0f, 1e-3);
    RunFor(0.15f);
    // The end trigger is still off about 0.9 s after the touch and on by about 1.1 s, after the
    // player has reached the stand. The descent relies on it being on.
    EXPECT_FALSE(phaseEnd->enabled());
    RunFor(0.15f);
    EXPECT_TRUE(phaseEnd->enabled());
    // The wall waits for the tap on its hint; nothing descends before it.
    RunFor(0.5f);
    EXPECT_NEAR(player->transform().position().y, stand.position().y, 1e-3);
    // Press and release go into separate frames, so the tap is seen as two distinct steps.
    eng::Input::QueuePointerDown(Px(0.5f, 0.5f));
    Frame();
    eng::Input::QueuePointerUp(Px(0.5f, 0.5f));
    Frame();
    EXPECT_FALSE(hint->activeSelf());
    RunFor(1.0f);
    EXPECT_LT(player->transform().position().y, stand.position().y - 2.0f);
    // Down at the PhaseEnd trigger, then 0.5 s + 0.75 s back to the middle of the track.
    for (int i = 0; i < 60 * 8 && player->Phase().OnWall(); ++i) Frame();
    // The loop above gives up after 480 frames, so a descent that never meets the end trigger
    // fails here instead of hanging the run.
    EXPECT_FALSE(player->Phase().OnWall());
    RunFor(0.76f);
    // At the track centre, 35 past the wall's origin; the run has already carried it a little on.
    const glm::vec3 back = player->transform().position();
    EXPECT_NEAR(back.x, 0.0f, 1e-3);
    EXPECT_NEAR(back.y, 0.0f, 1e-3);
    EXPECT_GE(back.z, 135.0f);
    EXPECT_LT(back.z, 135.5f);
    // The same local pose that MakeCamera set, so the wall view has been fully undone.
    ExpectVec(camera.localPosition, {2.03f, 7.65f, -6.14f});
}

}  // namespace
