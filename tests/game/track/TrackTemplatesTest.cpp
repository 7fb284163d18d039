/*
 * Builds the track and phase templates as the game would and checks that they start cleanly. The
 * table test loads each listed template, runs a few frames and demands that no error or warning
 * was logged. Two further tests read the state of particular templates once they have started: a
 * dirt ground ready for paint, and the labels of a bucket and a wall.
 */
#include <gtest/gtest.h>

#include "TrackFixture.h"
#include "phases/SecondPhaseController.h"
#include "platform/media/PaintableTexture.h"
#include "track/Bucket.h"
#include "track/SoapGround.h"

namespace {

class TrackTemplates : public TrackFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(TrackTemplates, BuildAndStartWithoutComplaint) {
    // The player stands 50 behind the origin, where the template is built, so contact with it
    // doesn't add to the log.
    MakeLevelPlayer({0, 0, -50});
    Frame();
    eng::Log::Clear();  // what the managers say at their start is theirs
    eng::LoadContext ctx("test");
    auto tpl = eng::LoadTemplate(GetParam(), ctx);
    ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    eng::GameObject* go = eng::Instantiate(tpl, nullptr, ctx);
    // The same context is checked again, as building the objects can add errors that loading did
    // not.
    ASSERT_TRUE(ctx.ok()) << ctx.errors().front();
    ASSERT_NE(go, nullptr);
    // Start and the first updates run in these frames, so what they log is counted too.
    Frame(3);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(
    All, TrackTemplates,
    ::testing::Values("templates/track/bucket.json", "templates/track/soap_piece.json",
                      "templates/track/gate_size.json", "templates/track/gate_strength.json",
                      "templates/track/obstacle.json", "templates/track/obstacle_moving.json",
                      "templates/track/trap.json", "templates/track/dirt_ground.json",
                      "templates/phases/second_phase_wall.json", "templates/phases/finish.json",
                      "templates/phases/squeegee_burst.json"));

TEST_F(TrackFixture, DirtGroundShowsTheMoneySignAndTakesPaint) {
    auto* ground = SpawnComponent<SoapGround>("templates/track/dirt_ground.json");
    Frame();
    EXPECT_EQ(ground->Type, SoapGroundType::Dirt);
    EXPECT_EQ(ground->gameObject().tag, "SoapGround");
    EXPECT_FALSE(ground->_signText->gameObject().activeSelf());
    EXPECT_TRUE(ground->_moneyIcon->gameObject().activeSelf());
    // Start alone leaves a dirt ground's bubbles as they are, so this state has to come from the
    // template.
    EXPECT_FALSE(ground->_bubblesParticle->gameObject().activeSelf());
    auto* paint = ground->GetComponent<eng::PaintableTexture>();
    ASSERT_NE(paint, nullptr);
    EXPECT_TRUE(paint->enabled());
    // Exactly zero: a fresh ground must not count as partly painted.
    EXPECT_EQ(paint->PaintedFraction(), 0.0);
}

TEST_F(TrackFixture, LabelsReadPoundsAndLevel) {
    auto* bucket = SpawnComponent<Bucket>("templates/track/bucket.json", {0, 1.2f, 10});
    auto* wall = SpawnComponent<SecondPhaseController>("templates/phases/second_phase_wall.json",
                                                       {0, 0, 50});
    RunFor(1.05f);
    EXPECT_EQ(bucket->_fillRateText->text, "0 磅");
    EXPECT_EQ(wall->_levelText->text, "等级 1");
    EXPECT_EQ(wall->_expFill->type, eng::ImageType::Filled);
    EXPECT_EQ(wall->_expFill->fillAmount(), 0.0f);
}

}  // namespace
