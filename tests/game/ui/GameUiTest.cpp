// The game's interface template: it loads cleanly, the first press on the track
// starts the level (a press on a shop button does not), every button answers
// to its name from a trace, and the state dump reports what it shows.
#include "UiFixture.h"
#include "platform/media/Animation.h"
#include "platform/services/StateDump.h"
#include "platform/ui/Image.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"

using eng::Prefs;

namespace {

class GameUiTest : public UiTest {};

TEST_F(GameUiTest, TheTemplateLoadsWithoutErrorsAndStartsAsTheLevelWaits) {
    StartScene();
    Frames(1);
    EXPECT_EQ(eng::Log::Count(eng::LogLevel::Error), 0);
    for (const char* shown : {"StartButton", "PlayUi", "TopBar", "Shop", "CheatTapAreas"})
        EXPECT_TRUE(Shown(shown)) << shown;
    for (const char* hidden : {"LevelCompletePanel", "RevivePanel", "GameOverPanel", "Confetti",
                               "CheatPanel", "SecondPhaseTutorial", "SpeedButton"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_EQ(Ui()->Incrementals().size(), 3u);
    EXPECT_EQ(TextAt("TopBar/MoneyText"), "0");
    EXPECT_EQ(Ui()->MoneyText->color, EX_UIManager::kMoneyTextColor);
}

TEST_F(GameUiTest, ThePressThatStartsTheLevelIsTheFirstOnTheTrack) {
    Prefs::SetFloat("Money", 1000.0f);
    StartScene();
    Frames(1);
    // On a shop button: a purchase, not the start.
    const glm::vec2 buy =
        Ui()->Incrementals()[0].IncButton->GetComponent<eng::UIRect>()->ScreenRect().center();
    // Tap takes screen fractions and multiplies them by 1080 x 1920 again, so the pixel centre is
    // divided first.
    Tap(buy.x / 1080.0f, buy.y / 1920.0f);
    EXPECT_EQ(Game()->state, STATE::Pause);
    // With nothing stored an entry starts at level 1, so 2 means exactly one purchase.
    EXPECT_EQ(Prefs::GetInt("IncomeLevel"), 2);
    // On the track: the start, at the press itself (the drag begins with it).
    eng::Input::QueuePointerDown({540.0f, 900.0f});
    // The release is held back until after the checks, so the start must come from the pointer
    // going down, not from a completed tap.
    Frames(1);
    EXPECT_EQ(Game()->state, STATE::Play);
    EXPECT_FALSE(Shown("StartButton"));
    eng::Input::QueuePointerUp({540.0f, 900.0f});
    // 40 frames are about 0.67 s, longer than the 0.5 s the shop takes to slide away.
    Frames(40);
    EXPECT_FALSE(Shown("Shop"));
    EXPECT_EQ(Prefs::GetInt("IncomeLevel"), 2) << "the shop took no further press";
}

TEST_F(GameUiTest, EveryButtonAnswersToItsNameFromATrace) {
    // Each control with the state that shows it, and what its press does.
    struct Case {
        const char* control;
        std::function<void()> before;
        std::function<bool()> pressed;
    };
    auto win = [] {
        // The next-level button appears only 1 s after the win; 70 frames are about 1.17 s, enough
        // for a press on it to land.
        Game()->Win();
        Frames(70);
    };
    auto lose = [] { Game()->Lose(); };
    auto revive = [] { Ui()->ShowRevivePanel(); };
    auto cheat = [] { Cheat()->OpenCheatPanel(); };
    // StartScene makes the first load, so a count of 2 means the press reloaded the scene once.
    // This relies on the count starting afresh for each case.
    auto reloaded = [] { return eng::Engine::Get().SceneLoadCount() == 2; };
    const Case cases[] = {
        {"StartButton", [] {}, [] { return Game()->state == STATE::Play; }},
        {"IncomeButton", [] { Game()->Money(500.0f); },
         [] { return Prefs::GetInt("IncomeLevel") == 2; }},
        {"NextLevelButton", win, reloaded},
        {"ReplayButton", win, reloaded},
        {"RetryButton", lose, reloaded},
        {"HomeButton", lose, reloaded},
        {"ReviveButton", revive, [] { return !Shown("RevivePanel") && !Shown("GameOverPanel"); }},
        {"SkipButton", revive, [] { return Shown("GameOverPanel"); }},
        {"CheatLeft", [] {},
         [] { return Cheat()->CurrentCheatText == std::vector<std::string>{"L"}; }},
        {"CheatRight", [] {},
         [] { return Cheat()->CurrentCheatText == std::vector<std::string>{"R"}; }},
        {"CloseCheatPanelButton", cheat, [] { return !Shown("CheatPanel"); }},
        {"CloseCheatButtonsButton", cheat, [] { return !Shown("CheatTapAreas"); }},
        {"ResetGameButton", cheat, reloaded},
        {"AddMoneyButton", cheat, [] { return Game()->Money() == 1000.0f; }},
        {"CheatNextLevelButton", cheat, reloaded},
        {"CheatPrevLevelButton",
         [] {
             Prefs::SetInt("level", 1);
             Cheat()->OpenCheatPanel();
         },
         reloaded},
        {"SpeedONOFFButton", cheat, [] { return Shown("SpeedButton"); }},
        {"SpeedButton", [] { Cheat()->ShowSpeedButton(); }, [] { return Cheat()->speedMode; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // The test framework runs SetUp once per test, so the loop calls it again to give each
        // control a fresh engine and store; otherwise a balance, level or open panel could carry
        // over from the case before.
        SetUp();
        Prefs::SetInt("level", 1);
        StartScene(3);
        Frames(1);
        c.before();
        // A trace line holds a frame number, the word "press" and the control's name. Adding 1 to
        // the current count puts the press on a frame still to come.
        auto parsed = eng::InputTrace::Parse(
            std::to_string(eng::Engine::Get().time.frameCount + 1) + " press " + c.control);
        ASSERT_TRUE(parsed.trace);
        eng::Input::PlayTrace(parsed.trace);
        Frames(2);
        eng::Input::StopTrace();
        EXPECT_TRUE(c.pressed());
        // Tells a press that reached its control from one dropped with a warning.
        EXPECT_FALSE(eng::Log::Contains(eng::LogLevel::Warning, "press ignored"));
    }
}

TEST_F(GameUiTest, TheStateDumpShowsPanelsAndLabels) {
    Prefs::SetFloat("Money", 1500.0f);
    StartScene();
    Frames(1);
    nlohmann::json ui = eng::StateDump::Collect()["ui"];
    EXPECT_EQ(ui["panels"], nlohmann::json({"playUi", "shop", "start"}));
    EXPECT_EQ(ui["money"], "1.5K");
    EXPECT_EQ(ui["earnings"], "0");
    EXPECT_EQ(ui["prices"], nlohmann::json({{"Income", "100"}, {"力量", "150"}, {"尺寸", "150"}}));
    Game()->LevelEarnedMoney(20.0f);
    Game()->Win();
    // 200 frames are about 3.3 s, past the end of the count-up 2.8 s after the win. The balance
    // goes from 1500 to 1520, and both read 1.5K.
    Frames(200);
    ui = eng::StateDump::Collect()["ui"];
    // "start" and "shop" stay listed because Win is called without the level having been started.
    EXPECT_EQ(ui["panels"], nlohmann::json({"shop", "levelCompletePanel", "nextLevelButton",
                                            "confetti", "start"}));
    EXPECT_EQ(ui["stars"], 3);
    EXPECT_EQ(ui["money"], "1.5K");
    EXPECT_EQ(ui["earnings"], "20");
}

}  // namespace

namespace {

class GameUiPlayerTest : public UiTest {};

TEST_F(GameUiPlayerTest, TheSecondPhaseTutorialShowsOnTheWallAndHidesAfterIt) {
    StartScene(3, nullptr, true);
    Frames(1);
    PlayerController* player = Game()->PlayerController.Get();
    player->PassSecondPhase(1);
    Frames(2);
    EXPECT_TRUE(Shown("SecondPhaseTutorial"));
    player->Phase().LeaveWall();  // what leaving the wall does
    Frames(1);
    EXPECT_FALSE(Shown("SecondPhaseTutorial"));
}

TEST_F(GameUiPlayerTest, AMoneyTickShowsTheBalancePlusTheLevelsEarningsAndBumpsTheDisplay) {
    Prefs::SetFloat("Money", 1000.0f);
    StartScene(3, nullptr, true);
    Frames(1);
    PlayerController* player = Game()->PlayerController.Get();
    Squeegees tier = player->CurrentSqueegee();
    // This is a copy of the current tier, so the changed value has to be given back through Take
    // before the routine can use it.
    tier.MoneyEarn = 250.0f;
    player->Tier().Take(tier);
    player->StartRoutine(
        player->EarnMoneyCoroutine(glm::vec3(0.0f), glm::vec3(0.0f), 10.0f, false));
    // No frame runs between starting the routine and these checks, so the label and both
    // animations must be set off before the routine's first wait. 1000 + 250 = 1250 reads 1.3K
    // with one decimal.
    EXPECT_EQ(Ui()->MoneyText->text, "1.3K");
    EXPECT_TRUE(Ui()->MoneyText->GetComponent<eng::Animation>()->isPlaying());
    EXPECT_TRUE(Ui()->MoneyIcon->GetComponent<eng::Animation>()->isPlaying());
}

}  // namespace
