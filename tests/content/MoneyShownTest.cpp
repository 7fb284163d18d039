// After a win has banked the level's earnings, the money display shows the
// stored balance at every frame, whatever the income and however late the
// level's last money pieces land.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "framework/EX_GameManager.h"
#include "framework/MoneyFormat.h"
#include "platform/ui/Text.h"
#include "tools/AutoplayDriver.h"
#include "ui/EX_UIManager.h"

namespace content {
namespace {

class MoneyShown : public ContentTest {};

TEST_F(MoneyShown, DisplayIsTheStoredBalanceAfterBanking) {
    struct Case {
        int level;  // 0-based: 15 is the sixteenth level, whose last pieces land after the bank
        float income;
    };
    const Case cases[] = {{15, 1.0f}, {15, 1.5f}, {22, 1.25f}, {28, 1.0f}, {0, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", income " + std::to_string(c.income));
        ASSERT_TRUE(Start(
            c.level, 7,
            "save" + std::to_string(c.level) + "_" + std::to_string(int(c.income * 100)) + ".db"));
        EX_GameManager* gm = EX_GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        gm->Income(c.income);
        gm->Money(40.0f);
        sudsrun::AttachAutoplay(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f);
        eng::Engine& e = eng::Engine::Get();
        for (int i = 0; i < 60 * 120 && gm->state != STATE::Win; ++i) e.Tick(1.0f / 60.0f);
        ASSERT_EQ(gm->state, STATE::Win);
        const float earned = gm->LevelEarnedMoney();
        EXPECT_GT(earned, 0.0f);

        int framesChecked = 0;
        for (int i = 0; i < 60 * 4; ++i) {
            e.Tick(1.0f / 60.0f);
            if (!gm->wallet().Banked()) continue;
            ++framesChecked;
            EX_UIManager* ui = EX_UIManager::Instance();
            ASSERT_TRUE(ui && ui->MoneyText);
            ASSERT_EQ(ui->MoneyText->text, MoneyFormat::Compact(gm->Money()))
                << "frame " << i << " after the win";
        }
        EXPECT_GT(framesChecked, 60 * 3) << "the earnings are banked 0.5 s after the win";
        // What was banked is what the earning Parts collected, times Income once more.
        EXPECT_FLOAT_EQ(gm->Money(), 40.0f + gm->LevelEarnedMoney());
        sudsrun::StopGame();
        started_ = false;
    }
}

}  // namespace
}  // namespace content
