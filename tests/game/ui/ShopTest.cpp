// The upgrade shop and the money display: prices, purchases, the need-money
// feedback, the maximum level, the shop sliding away and the banking count-up.
#include <cmath>

#include "UiFixture.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tweens.h"

using eng::HapticPreset;
using eng::Haptics;
using eng::Prefs;
using nlohmann::json;

namespace {

// The order matters: index i picks the id, the shop entry and the button "Buy" + i. Each id with
// "Level" appended is also the key of its stored level. Index 0 raises income, 1 the carving
// strength and 2 the player's size.
const char* const kIds[] = {"Income", "力量", "尺寸"};

// A small interface: the money labels and one shop entry per upgrade id, each
// with the same price list and maximum level.
eng::TemplateRef ShopUi(const std::vector<float>& costs, int maxLevel) {
    json entries = json::array(), infos = json::array();
    const json rect = {{"type", "UIRect"}, {"sizeDelta", {200, 100}}};
    // Builds two parallel lists: the objects that go under Shop, and the records that point to
    // them by path. The names given here and the paths in the records must agree.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Buy" + std::to_string(i);
        entries.push_back(
            {{"name", name},
             {"components",
              {rect,
               {{"type", "Image"}},
               {{"type", "Button"},
                {"onClick",
                 {{"object", "."},
                  {"component", "EX_UIManager"},
                  {"method", "IncButton"},
                  {"arg", kIds[i]}}}}}},
             {"children",
              {{{"name", "Cost"},
                {"position", {25, 3, 0}},
                {"components", {rect, {{"type", "Text"}}}}},
               {{"name", "Sign"}, {"components", {rect}}},
               {{"name", "Cover"},
                {"components", {rect}},
                {"children", {{{"name", "Cost"}, {"components", {rect, {{"type", "Text"}}}}}}}}}}});
        const std::string p = "Shop/" + name;
        infos.push_back({{"Id", kIds[i]},
                         {"MaxLevel", maxLevel},
                         {"IncButton", p},
                         {"DisabledButton", p + "/Cover"},
                         {"MoneyIcon", p + "/Sign"},
                         {"CostText", p + "/Cost"},
                         {"DisabledCostText", p + "/Cover/Cost"},
                         {"IncCosts", costs}});
    }
    const json bump = {
        {"length", 0.3},
        {"scale",
         {{{"time", 0}, {"value", {1, 1, 1}}}, {{"time", 0.3}, {"value", {1.2, 1.2, 1}}}}}};
    // The currency label starts as "?", a text the count-up does not produce, so a test can tell
    // that nothing has been written to it yet.
    return UiTest::MakeTemplate(
        {{"name", "UI"},
         {"components",
          {{{"type", "Canvas"}},
           {{"type", "EX_UIManager"},
            {"MoneyText", "Money"},
            {"CurrencyText", "Currency"},
            {"_incrementals", "Shop"},
            {"UpgradeParticle", "templates/ui/upgrade_particle.json"},
            {"_incrementalsInfo", infos}}}},
         {"children",
          {{{"name", "Money"},
            {"components",
             {rect,
              {{"type", "Text"}},
              {{"type", "Animation"}, {"playAutomatically", false}, {"clip", bump}}}}},
           {{"name", "Currency"}, {"components", {rect, {{"type", "Text"}, {"text", "?"}}}}},
           {{"name", "Shop"}, {"components", {rect}}, {"children", entries}}}}});
}

class ShopTest : public UiTest {
  protected:
    // A scene with the small shop and a player; the balance is stored before it loads.
    void Open(float money, const std::vector<float>& costs = {100, 200, 400}, int maxLevel = 10) {
        Prefs::SetFloat("Money", money);
        StartScene(3, ShopUi(costs, maxLevel), true);
        Frames(1);
    }
    static const EX_UIManager::IncsInfo& Entry(int i) { return Ui()->Incrementals()[size_t(i)]; }
    static std::string Price(int i) { return Entry(i).CostText->text; }
    static int UpgradeEffects() {
        // An effect already marked for destruction can still be among the engine's objects, so it
        // is left out of the count.
        int n = 0;
        for (auto& go : eng::Engine::Get().AllObjects())
            n += go->name == "UpgradeParticle" && !go->IsDestroyRequested();
        return n;
    }
};

TEST_F(ShopTest, PricesFollowTheListAndTheLastOneRepeats) {
    struct Case {
        int storedLevel;  // 0: nothing stored
        const char* price;
        bool cover;  // at a balance of 150
    };
    // Level L is priced at entry L - 1 of the list, held at the last one: level 2 costs 200, level
    // 3 costs 400 and so does level 7. With no stored level the entry starts at 1 and costs 100.
    // The cover appears where the price exceeds the balance of 150.
    for (const Case& c : {Case{0, "100", false}, Case{2, "200", true}, Case{3, "400", true},
                          Case{7, "400", true}}) {
        SCOPED_TRACE(c.storedLevel);
        SetUp();
        if (c.storedLevel) Prefs::SetInt("IncomeLevel", c.storedLevel);
        Open(150.0f);
        EXPECT_EQ(Entry(0).Level, c.storedLevel ? c.storedLevel : 1);
        EXPECT_EQ(Price(0), c.price);
        EXPECT_EQ(Entry(0).DisabledCostText->text, c.price);
        EXPECT_EQ(Entry(0).DisabledButton->activeSelf(), c.cover);
        EXPECT_TRUE(Entry(0).MoneyIcon->activeSelf());
    }
}

TEST_F(ShopTest, AtTheMaximumLevelThePriceReadsMaxAndAPressDoesNothing) {
    Prefs::SetInt("力量Level", 3);
    // The balance of 1000 would pay for another step, so only the level, 3 of 3, can block the
    // press.
    Open(1000.0f, {100, 200, 400}, 3);
    EXPECT_EQ(Price(1), "MAX");
    EXPECT_EQ(Entry(1).CostText->transform().localPosition, glm::vec3(0, 3, 0));
    EXPECT_FALSE(Entry(1).MoneyIcon->activeSelf());
    EXPECT_EQ(Price(0), "100") << "other entries are not at their maximum";
    Press("Buy1");
    EXPECT_EQ(Game()->Money(), 1000.0f);
    EXPECT_EQ(Prefs::GetInt("力量Level"), 3);
    // Counts cannot be negative, so a sum of 0 rules out both the purchase and the need-money
    // feedback.
    EXPECT_EQ(Haptics::Count(HapticPreset::Success) + Haptics::Count(HapticPreset::Warning), 0);
}

TEST_F(ShopTest, BuyingEachUpgradeWithJustEnoughMoney) {
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kIds[i]);
        SetUp();
        // The balance equals the first price, so a price exactly met must count as affordable; the
        // 0 left over is short of every further price.
        Open(150.0f, {150, 200, 400});
        PlayerController* player = Game()->PlayerController.Get();
        ASSERT_NE(player, nullptr);
        // Read before the purchase, so the check below measures the gain of 0.1 whatever strength
        // the template starts with.
        const float strength = player->_carvingStrength;
        Press("Buy" + std::to_string(i));
        EXPECT_EQ(Game()->Money(), 0.0f);
        EXPECT_EQ(Ui()->MoneyText->text, "0");
        EXPECT_EQ(Prefs::GetInt(std::string(kIds[i]) + "Level"), 2);
        EXPECT_EQ(Price(i), "200");
        EXPECT_EQ(Haptics::Count(HapticPreset::Success), 1);
        EXPECT_GE(UpgradeEffects(), 1);
        EXPECT_NEAR(Game()->Income(), i == 0 ? 1.05f : 1.0f, 1e-6f);
        EXPECT_NEAR(player->_carvingStrength, strength + (i == 1 ? 0.1f : 0.0f), 1e-6f);
        EXPECT_EQ(Prefs::HasKey("力量"), i == 1);
        EXPECT_EQ(Prefs::HasKey("尺寸"), i == 2);
        if (i == 2) {
            EXPECT_NEAR(Prefs::GetFloat("尺寸"), 1.1f, 1e-6f);
        }
        // Every entry is refreshed: the others are now out of reach.
        for (int j = 0; j < 3; ++j) EXPECT_TRUE(Entry(j).DisabledButton->activeSelf());
    }
}

TEST_F(ShopTest, TooLittleMoneyShakesTheButtonAndFlashesTheBalanceRed) {
    Open(99.0f);
    const double t0 = Now();
    Press("Buy0");
    EXPECT_EQ(Game()->Money(), 99.0f);
    EXPECT_FALSE(Prefs::HasKey("IncomeLevel"));
    EXPECT_EQ(Haptics::Count(HapticPreset::Warning), 1);
    EXPECT_EQ(Haptics::Count(HapticPreset::Success), 0);
    eng::Text& money = *Ui()->MoneyText;
    // The flash and the shake are sampled in mid-course at 0.15 s; by 0.45 s the label has its
    // normal colour again.
    Until(t0, 0.15);
    EXPECT_GT(money.color.r, 0.6f);
    EXPECT_NE(Entry(0).IncButton->transform().localEulerAngles().z, 0.0f) << "the button shakes";
    Until(t0, 0.45);
    EXPECT_EQ(money.color, EX_UIManager::kMoneyTextColor);
}

TEST_F(ShopTest, AnUnknownIdIsTreatedAsTheFirstEntry) {
    Open(50.0f);
    // No entry has this id. A warning rather than silence shows that the call still led to a
    // priced entry.
    Ui()->IncButton("Speed");
    EXPECT_EQ(Haptics::Count(HapticPreset::Warning), 1)
        << "the first entry's price, 100, is out of reach";
}

TEST_F(ShopTest, ThreeIncomePurchasesFromAFreshInstall) {
    Open(1000.0f);
    // The prices paid are 100, 200 and 400, 700 in all, which leaves 300. Each purchase adds 0.05
    // to income: 1 + 3 * 0.05 = 1.15.
    for (int i = 0; i < 3; ++i) Press("Buy0");
    EXPECT_NEAR(Game()->Income(), 1.15f, 1e-5f);
    EXPECT_EQ(Game()->Money(), 300.0f);
    EXPECT_EQ(Prefs::GetInt("IncomeLevel"), 4);
}

TEST_F(ShopTest, EverySizePurchaseGrowsStoredAndShownSizeByItsAmountHoweverFast) {
    // Frames between three size purchases: within one frame, while the 0.3 s
    // size animation runs, while only the 0.5 s punch runs, and after both.
    for (int gap : {0, 1, 10, 24, 40}) {
        SCOPED_TRACE(gap);
        SetUp();
        Open(1000.0f, {100});
        PlayerController* player = Game()->PlayerController.Get();
        ASSERT_NE(player, nullptr);
        float bought = 1.0f;
        for (int i = 0; i < 3; ++i) {
            // Press runs a frame after queueing; calling the handler directly keeps all three
            // purchases within one frame.
            if (gap == 0)
                Ui()->IncButton("尺寸");
            else
                Press("Buy2");
            // Adds up in single float steps, one per purchase, because the stored value is
            // compared exactly; 1 + 3 * 0.1 worked out in one go could round differently.
            bought += 0.1f;
            EXPECT_EQ(Prefs::GetFloat("尺寸"), bought) << "purchase " << i;
            // Press has already run one frame, so gap - 1 remain. A gap of 24 is 0.4 s, between
            // the end of the size animation and the end of the punch.
            if (gap > 1) Frames(gap - 1);
        }
        EXPECT_EQ(Game()->Money(), 700.0f);
        EXPECT_EQ(Prefs::GetInt("尺寸Level"), 4);
        Frames(60);
        EXPECT_EQ(player->transform().localScale, glm::vec3(bought))
            << "the player shows the size it paid for";
        EXPECT_FALSE(eng::Tweens::IsTweening(player)) << "the punch ran out";
    }
}

TEST_F(ShopTest, StartingTheLevelSlidesTheShopAway) {
    Open(0.0f);
    eng::GameObject* shop = Ui()->IncrementalsPanel();
    const float y = shop->transform().localPosition.y;
    Game()->GameStart();
    const double t0 = Now();
    // The slide takes 0.5 s; the panel has to stay active for its whole length and is switched off
    // at the end, 200 units lower.
    Until(t0, 0.45);
    EXPECT_TRUE(shop->activeSelf());
    Until(t0, 0.55);
    EXPECT_FALSE(shop->activeSelf());
    EXPECT_FLOAT_EQ(shop->transform().localPosition.y, y - 200.0f);
}

TEST_F(ShopTest, BankingMultipliesByIncomeAgainAndCountsUp) {
    Prefs::SetFloat("Income", 1.5f);
    Open(10.0f);
    Game()->LevelEarnedMoney(60.0f);  // 40 earned at income 1.5
    // Banks at once, without the delay that follows a win: 10 + 60 * 1.5 = 100. The currency label
    // counts up to the banked 90, not to the balance.
    Ui()->SetCurrency();
    const double t0 = Now();
    EXPECT_EQ(Game()->Money(), 100.0f);
    EXPECT_EQ(Ui()->MoneyText->text, "100");
    Until(t0, 0.78);
    EXPECT_EQ(Ui()->CurrencyText->text, "?");
    // 1.55 s is midway between the start at 0.8 s and the end at 2.3 s. Out-quad gives 0.75 there,
    // about 67 of 90, well within the bounds.
    Until(t0, 1.55);
    const int halfway = std::stoi(Ui()->CurrencyText->text);
    EXPECT_GT(halfway, 45);  // out-quad is past half at half time
    EXPECT_LT(halfway, 90);
    Until(t0, 2.32);
    EXPECT_EQ(Ui()->CurrencyText->text, "90");
}

}  // namespace
