// The progress bar under the level label follows the player towards the finish.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "platform/ui/Slider.h"
#include "tools/AutoplayBot.h"
#include "ui/EX_UIManager.h"

namespace content {
namespace {

class LevelProgressTest : public ContentTest {};

TEST_F(LevelProgressTest, TheBarFillsAsThePlayerRunsTowardsTheFinish) {
    ASSERT_TRUE(Start(0));
    // The bot is made after the game has started and acts before each tick, so its input is there
    // for the frame it is meant for.
    sudsrun::AutoplayBot bot(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f);
    eng::Engine& e = eng::Engine::Get();
    auto bar = [] { return EX_UIManager::Instance()->progressionSlider->value(); };
    e.Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(bar(), 0.0f) << "at the start";
    float last = 0.0f;
    // Eight seconds stay well short of the finish, since a level takes at least 25 s to win. The
    // bar must therefore grow every second without reaching 1.
    for (int second = 1; second <= 8; ++second) {
        for (int i = 0; i < 60; ++i) {
            bot.BeforeFrame();
            e.Tick(1.0f / 60.0f);
        }
        EXPECT_GT(bar(), last) << "after " << second << " s";
        EXPECT_LT(bar(), 1.0f);
        last = bar();
    }
}

}  // namespace
}  // namespace content
