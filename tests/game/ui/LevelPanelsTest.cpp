// The level panels: stars and the next-level button after a win, replay and
// next level, the level-design shortcuts, the revive countdown, labels, progress.
#include "UiFixture.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

using eng::HapticPreset;
using eng::Haptics;
using eng::Prefs;

namespace {

class LevelPanelsTest : public UiTest {
  protected:
    // Counts stars that are really on screen: one that is switched on under a hidden panel does
    // not count, and an empty reference is passed over.
    static int StarsShown() {
        int n = 0;
        for (auto& s : Ui()->stars) n += s && s->activeInHierarchy() ? 1 : 0;
        return n;
    }
    static int ParticlesShown() {
        int n = 0;
        for (auto& s : Ui()->starParticles) n += s && s->activeInHierarchy() ? 1 : 0;
        return n;
    }
};

TEST_F(LevelPanelsTest, AWinShowsTheStarsInTurnAndTheNextLevelButtonAfterOneSecond) {
    StartScene();
    Frames(1);
    ASSERT_TRUE(Shown("PlayUi"));
    Game()->Win();
    // Taken right after the win, so the times in the table are seconds since the panel opened.
    const double t0 = Now();
    EXPECT_FALSE(Shown("PlayUi"));
    EXPECT_TRUE(Shown("LevelCompletePanel"));
    EXPECT_TRUE(Shown("Confetti"));

    struct Step {
        double at;
        int stars, particles, rigidImpacts;
        bool nextButton;
    };
    // Stars start at 0.3, 0.5 and 0.7 s; their particles and taps follow 0.4 s later.
    const Step steps[] = {
        {0.25, 0, 0, 0, false}, {0.4, 1, 0, 0, false}, {0.6, 2, 0, 0, false}, {0.8, 3, 1, 1, false},
        {0.95, 3, 2, 2, false}, {1.05, 3, 2, 2, true}, {1.2, 3, 3, 3, true},
    };
    for (const Step& s : steps) {
        Until(t0, s.at);
        SCOPED_TRACE(s.at);
        EXPECT_EQ(StarsShown(), s.stars);
        EXPECT_EQ(ParticlesShown(), s.particles);
        EXPECT_EQ(Haptics::Count(HapticPreset::RigidImpact), s.rigidImpacts);
        EXPECT_EQ(Shown("LevelCompletePanel/NextLevelButton"), s.nextButton);
    }
    // By 1.2 s the stars' entry animations have ended and must leave full size and full opacity
    // behind, not a value just short of it.
    for (auto& star : Ui()->stars) {
        EXPECT_FLOAT_EQ(star->transform().localScale.x, 1.0f);
        EXPECT_FLOAT_EQ(star->GetComponent<eng::Image>()->alpha(), 1.0f);
    }
}

TEST_F(LevelPanelsTest, APanelWithNoStarsStillGetsItsNextLevelButton) {
    StartScene();
    Frames(1);
    // Opened directly, because a win here brings three stars. The button must not depend on the
    // last star's animation to appear.
    Ui()->ShowLevelCompletePanel(0);
    const double t0 = Now();
    Until(t0, 1.5);
    EXPECT_TRUE(Shown("LevelCompletePanel"));
    EXPECT_TRUE(Shown("LevelCompletePanel/NextLevelButton"));
    EXPECT_EQ(StarsShown(), 0);
    EXPECT_EQ(Haptics::Count(HapticPreset::RigidImpact), 0);
}

TEST_F(LevelPanelsTest, NextLevelAndReplayAfterAWin) {
    struct Case {
        const char* button;
        int playedNext;
    };
    // The win has already stored 5. The next-level button keeps that, while replay has to step
    // back to 4.
    for (const Case& c : {Case{"NextLevelButton", 5}, Case{"ReplayButton", 4}}) {
        SCOPED_TRACE(c.button);
        SetUp();
        Prefs::SetInt("level", 4);
        StartScene(8);
        Frames(1);
        Game()->Win();
        EXPECT_EQ(Prefs::GetInt("level"), 5);
        Frames(70);  // the next-level button shows after 1 s
        Press(c.button);
        Frames(1);
        EXPECT_EQ(Prefs::GetInt("level"), c.playedNext);
        EXPECT_EQ(eng::Engine::Get().SceneLoadCount(), 2);
        // The stored level and the one the reloaded scene plays are checked apart, since a button
        // could store the right number after the scene had read the old one.
        EXPECT_EQ(EX_LevelManager::Instance()->currentLevelNumber, c.playedNext);
        EXPECT_EQ(Game()->state, STATE::Pause);
        EXPECT_FALSE(Shown("LevelCompletePanel"));
    }
}

TEST_F(LevelPanelsTest, ReplayAfterALossKeepsTheStoredLevel) {
    Prefs::SetInt("level", 2);
    StartScene(8);
    Frames(1);
    // A loss does not advance the stored level, so a retry has nothing to take back. Stepping back
    // here as after a win would drop the player to level 1.
    Game()->Lose();
    EXPECT_TRUE(Shown("GameOverPanel"));
    EXPECT_FALSE(Shown("PlayUi"));
    Press("RetryButton");
    Frames(1);
    EXPECT_EQ(Prefs::GetInt("level"), 2);
    EXPECT_EQ(EX_LevelManager::Instance()->currentLevelNumber, 2);
    EXPECT_FALSE(Shown("GameOverPanel"));
}

TEST_F(LevelPanelsTest, LevelDesignShortcutsStayInsideTheCatalogue) {
    struct Case {
        int level;
        const char* key;
        int expected;  // stored level afterwards; no reload when unchanged
    };
    const Case cases[] = {
        {0, "left", 0}, {0, "right", 1}, {2, "right", 2}, {2, "left", 1}, {7, "right", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.key);
        SetUp();
        Prefs::SetInt("level", c.level);
        StartScene(3);  // entries 0..2; 7 is beyond the catalogue
        Frames(1);
        // Read before the key press, so the check below counts the reloads this key caused.
        const int loads = eng::Engine::Get().SceneLoadCount();
        Key(c.key);
        EXPECT_EQ(Prefs::GetInt("level"), c.expected);
        // A refused shortcut must not restart the level the designer is looking at, so the count
        // goes up only when the stored level changes.
        EXPECT_EQ(eng::Engine::Get().SceneLoadCount(), loads + (c.expected != c.level ? 1 : 0));
    }
}

TEST_F(LevelPanelsTest, TheReviveCountdownEndsInTheGameOverPanel) {
    StartScene();
    Frames(1);
    Ui()->ShowRevivePanel();
    const double t0 = Now();
    EXPECT_TRUE(Shown("RevivePanel"));
    EXPECT_FLOAT_EQ(Ui()->fillbar->fillAmount(), 0.0f);
    EXPECT_EQ(Ui()->fillbar->type, eng::ImageType::Filled);
    Until(t0, 1.5);
    // The bar fills in 3 s. Halfway, out-quad gives 1 - 0.5 * 0.5 = 0.75, where an even fill would
    // show 0.5; the tolerance allows for the frame that lands nearest.
    EXPECT_NEAR(Ui()->fillbar->fillAmount(), 0.75f, 0.03f);  // out-quad halfway
    Until(t0, 2.95);
    // The two samples on either side of 3 s pin the switch to the end of the countdown.
    EXPECT_FALSE(Shown("GameOverPanel"));
    Until(t0, 3.05);
    EXPECT_FALSE(Shown("RevivePanel"));
    EXPECT_TRUE(Shown("GameOverPanel"));
}

TEST_F(LevelPanelsTest, SkipAndReviveStopTheCountdown) {
    for (const char* button : {"SkipButton", "ReviveButton"}) {
        SCOPED_TRACE(button);
        SetUp();
        StartScene();
        Frames(1);
        Ui()->ShowRevivePanel();
        // Lets the countdown get under way first, so there is something running for the button to
        // stop.
        Frames(30);
        Press(button);
        const bool skip = std::string(button) == "SkipButton";
        EXPECT_FALSE(Shown("RevivePanel"));
        EXPECT_EQ(Shown("GameOverPanel"), skip);
        // Reviving returns to the play interface, skipping goes on to the game-over panel. Exactly
        // one of the two shows.
        EXPECT_EQ(Shown("PlayUi"), !skip);
        EXPECT_EQ(Game()->state, STATE::Pause);
        // Outlasts what was left of the 3 s. A countdown still running after a revive would bring
        // up the game-over panel here.
        Frames(240);
        EXPECT_EQ(Shown("GameOverPanel"), skip) << "the countdown was stopped";
    }
}

TEST_F(LevelPanelsTest, LabelsShowTheLevelNumberPlusOne) {
    // Levels are stored from 0 and shown from 1, so the stored 7 reads as 8 on all three labels.
    Prefs::SetInt("level", 7);
    StartScene(10);
    Frames(1);
    for (auto& label : Ui()->levelTxts) EXPECT_EQ(label->text, "关卡 8");
    EXPECT_EQ(Ui()->levelTxts.size(), 3u);
}

TEST_F(LevelPanelsTest, TheProgressBarShowsTheShareOfTheWay) {
    StartScene();
    // The arguments are the distance covered and the whole distance: 25 of 100 fills a quarter.
    Ui()->UpdateProgressBar(25.0f, 100.0f);
    EXPECT_FLOAT_EQ(Ui()->progressionSlider->value(), 0.25f);
}

}  // namespace
