// The daily level: the start screen's button plays the generator's level for
// the date without moving the stored level; the first win of a date pays the
// bonus once, whichever way the clock is moved; the same date makes the same
// level; the last catalogue level's panel says that every level is done.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "framework/DailyRun.h"
#include "framework/EX_GameManager.h"
#include "framework/EX_Level.h"
#include "platform/assets/Template.h"
#include "platform/core/Engine.h"
#include "platform/services/Calendar.h"
#include "platform/services/Input.h"
#include "platform/services/StorePrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"
#include "tools/DailyMaker.h"
#include "tools/PlayLevels.h"
#include "ui/DailyChallenge.h"
#include "ui/EX_UIManager.h"

namespace content {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class DailyLevelTest : public ContentTest {
  protected:
    static DailyChallenge* Daily() { return eng::Engine::Get().FindFirstActive<DailyChallenge>(); }
    static std::string Note() {
        DailyChallenge* d = Daily();
        if (!d || !d->note || !d->note->gameObject().activeInHierarchy()) return {};
        return d->note->text;
    }
    static std::string LevelLabel() {
        EX_UIManager* ui = EX_UIManager::Instance();
        return ui && !ui->levelTxts.empty() && ui->levelTxts[0] ? ui->levelTxts[0]->text : "";
    }
    static std::string TrackText() {
        const auto& level = EX_LevelManager::StandIn();
        return level && level->levelPrefab && level->levelPrefab->root
                   ? level->levelPrefab->root->dump()
                   : "";
    }
    // A finger's tap on the button's centre, which must be the button there.
    static void Tap(eng::GameObject& button) {
        auto* rect = button.GetComponent<eng::UIRect>();
        ASSERT_TRUE(rect);
        const glm::vec2 c = rect->ScreenRect().center();
        ASSERT_EQ(eng::UI::ButtonAt(c), button.GetComponent<eng::Button>())
            << "something covers " << button.name;
        eng::Input::QueuePointerDown(c);
        Ticks(1);
        eng::Input::QueuePointerUp(c);
        Ticks(2);
    }
    static void Press(const std::string& control) {
        eng::Input::QueuePress(control);
        Ticks(2);
    }
};

TEST_F(DailyLevelTest, BonusPaysOncePerDateWhicheverWayTheClockMoves) {
    ASSERT_TRUE(Start(0));
    DailyRun::SetMaker([](uint32_t, int) { return std::make_shared<EX_Level>(); });
    struct Step {
        int date;
        bool pays;
    };
    const std::vector<Step> steps = {
        {20270310, true},  {20270310, false},  // the same day again
        {20270311, true},  {20270309, false},  // the next day, then the clock set back
        {20270315, true},  {20270312, false},  // forward, then back to a day never played
        {20270315, false}, {20270316, true},
    };
    EX_GameManager* gm = EX_GameManager::Instance();
    ASSERT_TRUE(gm);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.date);
        eng::Calendar::SetToday(s.date);
        ASSERT_EQ(DailyRun::Begin(), "");
        EXPECT_EQ(DailyRun::Date(), s.date);
        const float before = gm->Money();
        const float paid = DailyRun::PayWin();
        EXPECT_EQ(paid > 0.0f, s.pays);
        EXPECT_EQ(paid, s.pays ? DailyRun::BonusFor(1) : 0.0f);
        EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("Money", 0.0f), before + paid);
    }
    EXPECT_EQ(eng::Prefs::GetInt("DailyBonusDate", 0), 20270316);
    EXPECT_EQ(eng::Prefs::GetInt("level", 0), 0);
}

TEST_F(DailyLevelTest, TheButtonPlaysTodaysLevelWithoutMovingTheStoredLevel) {
    ASSERT_TRUE(Start(4));
    sudsrun::OfferDailyLevels();
    eng::Calendar::SetToday(20270315);
    Ticks(3);
    ASSERT_TRUE(Daily());
    ASSERT_TRUE(Daily()->button && Daily()->button->activeInHierarchy());

    Tap(*Daily()->button);
    ASSERT_TRUE(DailyRun::Active());
    EXPECT_EQ(DailyRun::Date(), 20270315);
    EXPECT_EQ(DailyRun::Difficulty(), DailyRun::DifficultyFor(4));
    const std::string track = TrackText();
    ASSERT_FALSE(track.empty());
    Ticks(2);
    EXPECT_EQ(LevelLabel(), "每日挑战");
    EXPECT_FALSE(Daily()->button->activeInHierarchy());

    // Won: the bonus once, the stored level where it was.
    const float before = EX_GameManager::Instance()->Money();
    sudsrun::LevelPlayer player(sudsrun::AutoplayBot::Mode::Play, kDt, 180.0);
    sudsrun::LevelResult r = player.PlayOne(false);
    ASSERT_TRUE(r.won);
    const float bonus = DailyRun::BonusFor(DailyRun::DifficultyFor(4));
    EXPECT_FLOAT_EQ(r.money, before + r.banked + bonus);
    EXPECT_EQ(eng::Prefs::GetInt("level", -1), 4);
    EXPECT_EQ(eng::Prefs::GetInt("DailyBonusDate", 0), 20270315);
    EXPECT_NE(Note().find("每日奖励"), std::string::npos) << Note();
    const float afterFirst = r.money;

    // Played again: the same level, no second bonus.
    Press("ReplayButton");
    ASSERT_TRUE(DailyRun::Active());
    EXPECT_EQ(TrackText(), track);
    r = player.PlayOne(false);
    ASSERT_TRUE(r.won);
    EXPECT_FLOAT_EQ(r.money, afterFirst + r.banked);
    EXPECT_EQ(Note().find("每日奖励"), std::string::npos) << Note();
    EXPECT_EQ(eng::Prefs::GetInt("level", -1), 4);

    // The same date makes the same level again; the next-level button goes back
    // to the stored level.
    ASSERT_EQ(DailyRun::Begin(), "");
    EXPECT_EQ(TrackText(), track);
    Press("NextLevelButton");
    EXPECT_FALSE(DailyRun::Active());
    EXPECT_EQ(LevelLabel(), "关卡 5");
}

TEST_F(DailyLevelTest, TheLastLevelSaysThatEveryLevelIsDoneAndTheRandomPicksDoNot) {
    ASSERT_TRUE(Start(29));
    ASSERT_EQ(CatalogueSize(), 30);
    sudsrun::LevelPlayer player(sudsrun::AutoplayBot::Mode::Play, kDt, 180.0);
    ASSERT_TRUE(player.PlayOne(false).won);
    EXPECT_NE(Note().find("全部关卡已完成"), std::string::npos) << Note();
    EXPECT_NE(Note().find("每日挑战"), std::string::npos) << Note();
    // The note's words come from the text tables: in English too.
    ASSERT_TRUE(eng::TextTable::SetLanguage("en"));
    eng::TextTable::Refresh();
    EXPECT_EQ(Note(), eng::TextTable::Get("daily.all_done"));
    EXPECT_EQ(Note().find("全部"), std::string::npos) << Note();
    ASSERT_TRUE(eng::TextTable::SetLanguage("zh"));
    eng::TextTable::Refresh();
    // Level 31 is a random one of the thirty, and says nothing of it.
    Press("NextLevelButton");
    sudsrun::LevelResult r = player.PlayOne(false);
    ASSERT_TRUE(r.won);
    EXPECT_EQ(r.level, 30);
    EXPECT_EQ(Note(), "");
}

}  // namespace
}  // namespace content
