// The drawn-only presentation on a real level: while a renderer draws, the
// figure strides, the camera shakes at a knock, the columns stand in their tubes
// and the squeegee wipes a trail through the soap; the game plays exactly as it
// does headless.
#include <gtest/gtest.h>

#include <algorithm>

#include "ContentFixture.h"
#include "framework/EX_GameManager.h"
#include "platform/media/DisplayPose.h"
#include "platform/services/InputTrace.h"
#include "platform/services/StateDump.h"
#include "player/PlayerController.h"

namespace content {
namespace {

// A level with obstacles in the way of a player that runs straight.
constexpr int kLevel = 4;
constexpr int kFrames = 60 * 12;

class DrawnMotion : public ContentTest {
  protected:
    void TearDown() override {
        eng::Input::StopTrace();
        eng::DisplayPose::Reset();
        ContentTest::TearDown();
    }
    // Plays the level from a tap; with `drawn`, the drawing's animators run every frame.
    nlohmann::json Play(bool drawn, const std::string& save, int* posedFrames, int* shakenFrames,
                        size_t* mostShapes) {
        EXPECT_TRUE(Start(kLevel, 7, save));
        auto parsed = eng::InputTrace::Parse("10 down 0.5 0.3\n12 up 0.5 0.3\n");
        eng::Input::PlayTrace(parsed.trace);
        for (int i = 0; i < kFrames; ++i) {
            eng::Engine::Get().Tick(1.0f / 60.0f);
            if (!drawn) continue;
            eng::DisplayPose::Advance(1.0f / 60.0f);
            PlayerController* player = EX_GameManager::Instance()->PlayerController.Get();
            eng::Transform* leg = player->transform().Find("Body/LegLeft");
            const glm::mat4 world = leg->localToWorldMatrix();
            if (eng::DisplayPose::Apply(*leg, world) != world) ++*posedFrames;
            if (eng::DisplayPose::cameraJolt() != glm::vec3(0.0f)) ++*shakenFrames;
            *mostShapes = std::max(*mostShapes, eng::DisplayPose::shapes().size());
        }
        nlohmann::json dump = eng::StateDump::Collect();
        eng::Input::StopTrace();
        sudsrun::StopGame();
        started_ = false;
        return dump;
    }
};

TEST_F(DrawnMotion, TheFigureMovesWhenDrawnAndTheGameIsTheSame) {
    int posed = 0, shaken = 0;
    size_t shapes = 0;
    const nlohmann::json headless = Play(false, "headless.db", &posed, &shaken, &shapes);
    const nlohmann::json drawn = Play(true, "drawn.db", &posed, &shaken, &shapes);
    EXPECT_EQ(drawn, headless);
    EXPECT_GT(posed, kFrames / 2);  // striding for most of the run
    EXPECT_GT(shaken, 0);           // knocked at least once
    // Two tubes of glass, rims and fill, and a trail of wiped strips through the patches.
    EXPECT_GT(shapes, 30u);
    EXPECT_GT(headless["player"].dump().size(), 10u);
}

}  // namespace
}  // namespace content
