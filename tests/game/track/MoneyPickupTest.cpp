// Money pickups: coins leave every 0.2 s and land 0.5 s later, each crediting
// its share times income; the final pickup stops the run at the touch and wins
// with its last coin, then the level-complete panel banks and counts up.
#include "game/ui/UiFixture.h"
#include "platform/services/Haptics.h"
#include "track/Money.h"

using eng::HapticPreset;
using eng::Haptics;
using eng::Prefs;

namespace {

class MoneyPickupTest : public UiTest {
  protected:
    // A parent holding the given number of pickups (coins of 30 in all, three each),
    // placed far ahead of the player.
    static std::vector<Money*> Pickups(int count, float value = 30.0f) {
        eng::GameObject* row = eng::Engine::Get().CreateObject("Row");
        row->transform().localPosition = {0, 0, 100};
        std::vector<Money*> out;
        for (int p = 0; p < count; ++p) {
            eng::GameObject* go =
                eng::Engine::Get().CreateObject("Money" + std::to_string(p), &row->transform());
            go->tag = "Money";
            auto* money = go->AddComponent<Money>();
            money->_value = value;
            for (int i = 0; i < 3; ++i) {
                eng::GameObject* coin =
                    eng::Engine::Get().CreateObject("Coin" + std::to_string(i), &go->transform());
                coin->transform().localPosition = {float(i), 0, 0};
                money->_moneys.push_back(coin);
            }
            out.push_back(money);
        }
        return out;
    }
    static int CoinsLeft(Money* m) {
        int n = 0;
        for (auto& c : m->_moneys) n += c ? 1 : 0;
        return n;
    }
    static int CoinsShrinking(Money* m) {
        int n = 0;
        // The null test has to come before the scale is read, since a landed coin's entry may be
        // empty. A coin still waiting sits at scale 1, so anything below 1 marks one in flight.
        for (auto& c : m->_moneys) n += c && c->transform().localScale.x < 1.0f ? 1 : 0;
        return n;
    }
};

TEST_F(MoneyPickupTest, CoinsLeaveInTurnAndEachLandingPaysItsShareTimesIncome) {
    Prefs::SetFloat("Income", 1.5f);
    Prefs::SetFloat("Money", 1000.0f);
    StartScene(3, nullptr, true);
    Frames(1);
    Game()->GameStart();
    Money* money = Pickups(2).front();  // not the last child
    money->Collect();
    const double t0 = Now();
    EXPECT_EQ(Game()->state, STATE::Play);
    struct Step {
        double at;
        int leaving, left;
        float earned;
    };
    // Coins leave at 0.2, 0.4 and 0.6 s and land at 0.7, 0.9 and 1.1 s; each sample keeps about
    // 0.05 s, three frames, or more from these moments. At 0.8 s all three have left and one has
    // landed, so two shrink, two are left and 30 / 3 * 1.5 = 15 is earned.
    const Step steps[] = {{0.15, 0, 3, 0}, {0.3, 1, 3, 0},  {0.5, 2, 3, 0}, {0.65, 3, 3, 0},
                          {0.8, 2, 2, 15}, {1.0, 1, 1, 30}, {1.2, 0, 0, 45}};
    for (const Step& s : steps) {
        // Each wait counts from t0 rather than from the previous sample, so frame rounding does
        // not add up over the steps.
        Until(t0, s.at);
        SCOPED_TRACE(s.at);
        EXPECT_EQ(CoinsShrinking(money), s.leaving);
        EXPECT_EQ(CoinsLeft(money), s.left);
        EXPECT_FLOAT_EQ(Game()->LevelEarnedMoney(), s.earned);
        EXPECT_EQ(Haptics::Count(HapticPreset::RigidImpact), 3 - s.left);
    }
    EXPECT_EQ(Ui()->MoneyText->text, "45") << "the label shows the level's earnings alone";
    EXPECT_EQ(Game()->state, STATE::Play)
        << "a pickup that is not the last child never ends the run";
    EXPECT_FALSE(Shown("LevelCompletePanel"));
}

TEST_F(MoneyPickupTest, TheFinalPickupStopsTheRunAndWinsWithItsLastCoin) {
    Prefs::SetFloat("Income", 1.5f);
    StartScene(3, nullptr, true);
    Frames(1);
    Game()->GameStart();
    // back() is the row's last child; that position alone makes it the final pickup, for both are
    // built alike.
    Money* last = Pickups(2).back();
    last->Collect();
    const double t0 = Now();
    EXPECT_EQ(Game()->state, STATE::Pause);
    Until(t0, 1.05);
    EXPECT_EQ(Game()->state, STATE::Pause) << "two coins landed, piece 0 has not";
    while (Game()->state != STATE::Win && Now() - t0 < 1.3) Frames(1);
    // The loop above steps one frame at a time to catch the frame of the win, and gives up at 1.3
    // s so that a win that never comes fails the test instead of hanging it. The tolerance of 0.02
    // s is just over one frame.
    const double win = Now();
    EXPECT_NEAR(win - t0, 1.1, 0.02);
    EXPECT_TRUE(Shown("LevelCompletePanel"));
    EXPECT_FLOAT_EQ(Game()->LevelEarnedMoney(), 45.0f);

    // Banking 0.5 s after the win: 45 earned times income again; the count-up
    // runs 0.8 s to 2.3 s after the banking; the next-level button at 1 s.
    Until(win, 0.45);
    EXPECT_EQ(Game()->Money(), 0.0f);
    Until(win, 0.55);
    // No balance was stored beforehand, so this is the banked sum alone: 45 * 1.5 = 67.5.
    EXPECT_FLOAT_EQ(Game()->Money(), 67.5f);
    Until(win, 0.95);
    EXPECT_FALSE(Shown("LevelCompletePanel/NextLevelButton"));
    Until(win, 1.05);
    EXPECT_TRUE(Shown("LevelCompletePanel/NextLevelButton"));
    EXPECT_EQ(TextAt("LevelCompletePanel/Earnings/CurrencyText"), "0");
    // The count-up ends 0.5 + 2.3 = 2.8 s after the win, so 2.9 s reads the final value; the
    // labels round 67.5 up to 68.
    Until(win, 2.9);
    EXPECT_EQ(TextAt("LevelCompletePanel/Earnings/CurrencyText"), "68");
    EXPECT_EQ(Ui()->MoneyText->text, "68");
    int stars = 0;
    for (auto& s : Ui()->stars) stars += s->activeInHierarchy();
    EXPECT_EQ(stars, 3);
}

TEST_F(MoneyPickupTest, APickupIsCollectedOnceThroughThePlayersTrigger) {
    StartScene(3, nullptr, true);
    Frames(1);
    eng::GameObject* pickup = eng::Instantiate(Load("templates/money_row.json"));
    ASSERT_NE(pickup, nullptr);
    pickup->transform().SetPosition({0, 0, 50});
    eng::Transform& first = *pickup->transform().GetChild(0);
    const glm::vec3 far = first.position();
    const glm::vec3 player = Game()->PlayerController->transform().position();
    Frames(3);
    EXPECT_EQ(Game()->LevelEarnedMoney(), 0.0f) << "nothing is collected from afar";
    for (int pass = 0; pass < 2; ++pass) {
        first.SetPosition(player);
        Frames(3);
        // Moving the pickup away ends the contact, so the second pass is a new entry into the
        // trigger. A pickup that paid twice would give 100 and ten impacts.
        first.SetPosition(far);
        Frames(3);
    }
    // Five coins need 5 * 0.2 + 0.5 = 1.5 s from the touch to the last landing; these 90 frames
    // alone cover that.
    Frames(90);
    EXPECT_FLOAT_EQ(Game()->LevelEarnedMoney(), 50.0f);
    EXPECT_EQ(Haptics::Count(HapticPreset::RigidImpact), 5);
    // GameStart was not called here, so Pause is just the waiting state; a final pickup would have
    // gone on to Win by now.
    EXPECT_EQ(Game()->state, STATE::Pause) << "the first of the row is not the final pickup";
}

}  // namespace
