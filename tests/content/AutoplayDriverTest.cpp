// The bot attached to a loop that only ticks the engine (the drawing shells)
// plays as it does headless, and lets go when the engine is cleared.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "framework/EX_GameManager.h"
#include "tools/AutoplayDriver.h"

namespace content {
namespace {

class AutoplayDriver : public ContentTest {};

TEST_F(AutoplayDriver, WinsALevelFromTheFrameLoopAlone) {
    ASSERT_TRUE(Start(0));
    sudsrun::AttachAutoplay(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f);
    ASSERT_NE(sudsrun::AttachedAutoplay(), nullptr);
    eng::Engine& e = eng::Engine::Get();
    for (int i = 0; i < 60 * 120 && EX_GameManager::Instance()->state != STATE::Win; ++i)
        e.Tick(1.0f / 60.0f);
    EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Win);
    EXPECT_EQ(sudsrun::AttachedAutoplay()->StartPresses(), 1);
    EXPECT_GT(EX_GameManager::Instance()->LevelEarnedMoney(), 0.0f);
    sudsrun::StopGame();
    started_ = false;
    EXPECT_EQ(sudsrun::AttachedAutoplay(), nullptr);
}

}  // namespace
}  // namespace content
