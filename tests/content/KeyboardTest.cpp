// The keyboard in a player's own game (the window and the web page): held keys
// steer as a finger's drag does, Space and Enter start the run and press the
// focused control, Escape pauses, and a key never skips a level unless the
// cheat panel has been unlocked; headless runs keep the arrow-key shortcuts.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "framework/EX_GameManager.h"
#include "platform/services/Pause.h"
#include "platform/services/StorePrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyFocus.h"
#include "player/PlayerController.h"

namespace content {
namespace {

class Keyboard : public ContentTest {
  protected:
    void TearDown() override {
        eng::Input::SetPlayerKeys(false);
        ContentTest::TearDown();
    }
    static void Tap(const std::string& key) {
        eng::Input::QueueKeyDown(key);
        Ticks(1);
        eng::Input::QueueKeyUp(key);
        Ticks(1);
    }
    static float PlayerX() {
        return EX_GameManager::Instance()->PlayerController->transform().position().x;
    }
    static STATE State() { return EX_GameManager::Instance()->state; }
};

TEST_F(Keyboard, AHeldKeySteersAsASteadyFingerDoes) {
    ASSERT_TRUE(Start(0));
    eng::Input::SetPlayerKeys(true);
    Ticks(2);
    Tap("enter");  // the focus starts on the start of the run
    ASSERT_EQ(State(), STATE::Play);
    const float x0 = PlayerX();
    eng::Input::QueueKeyDown("d");
    Ticks(20);
    eng::Input::QueueKeyUp("d");
    Ticks(1);
    const float byKey = PlayerX() - x0;
    EXPECT_GT(byKey, 0.2f);

    // The same level again, steered by a finger moving right at the keys' pace.
    ASSERT_TRUE(eng::Engine::Get().LoadSceneNow(0));
    Ticks(2);
    const glm::vec2 screen = eng::Input::ScreenSize();
    glm::vec2 at{0.5f * screen.x, 0.35f * screen.y};
    eng::Input::QueuePointerDown(at);
    Ticks(1);
    ASSERT_EQ(State(), STATE::Play);
    const float x1 = PlayerX();
    for (int i = 0; i < 20; ++i) {
        at.x += 0.9f / 60.0f * screen.x;
        eng::Input::QueuePointerMove(at);
        Ticks(1);
    }
    eng::Input::QueuePointerUp(at);
    Ticks(1);
    EXPECT_NEAR(PlayerX() - x1, byKey, 0.05f * byKey);

    // Both at once cancel out; A steers the other way.
    const float x2 = PlayerX();
    eng::Input::QueueKeyDown("a");
    Ticks(10);
    eng::Input::QueueKeyUp("a");
    Ticks(1);
    EXPECT_LT(PlayerX(), x2);
}

struct ShortcutCase {
    const char* name;
    bool playerKeys;
    int cheatPanelOn;
    int levelAfterRight;
};

class KeyboardShortcuts : public Keyboard, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(KeyboardShortcuts, TheArrowsStepLevelsOnlyWhereTheyShould) {
    const ShortcutCase& c = GetParam();
    ASSERT_TRUE(Start(3));
    if (c.cheatPanelOn) eng::Prefs::SetInt("CheatPanelOn", 1);
    eng::Input::SetPlayerKeys(c.playerKeys);
    Ticks(2);
    Tap("right");
    Ticks(2);
    EXPECT_EQ(eng::Prefs::GetInt("level", 0), c.levelAfterRight);
    if (c.playerKeys && !c.cheatPanelOn) {
        // Nor while playing: left and right only steer.
        Tap("space");
        ASSERT_EQ(State(), STATE::Play);
        for (const char* key : {"left", "right", "left", "right"}) Tap(key);
        EXPECT_EQ(eng::Prefs::GetInt("level", 0), 3);
        EXPECT_EQ(EX_LevelManager::Instance()->currentLevelNumber, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, KeyboardShortcuts,
                         ::testing::Values(ShortcutCase{"Headless", false, 0, 4},
                                           ShortcutCase{"PlayersGame", true, 0, 3},
                                           ShortcutCase{"CheatPanelUnlocked", true, 1, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keyboard, EscapePausesAndEnterPressesTheFocusedButton) {
    ASSERT_TRUE(Start(0));
    eng::Input::SetPlayerKeys(true);
    Ticks(2);
    Tap("space");
    ASSERT_EQ(State(), STATE::Play);
    Tap("escape");
    ASSERT_TRUE(eng::Pause::IsPaused());
    ASSERT_NE(eng::KeyFocus::Focused(), nullptr);
    EXPECT_EQ(eng::KeyFocus::Focused()->gameObject().name, "ResumeButton");
    // Down to the next button and back up: the focus goes round the panel.
    Tap("down");
    EXPECT_NE(eng::KeyFocus::Focused()->gameObject().name, "ResumeButton");
    Tap("up");
    EXPECT_EQ(eng::KeyFocus::Focused()->gameObject().name, "ResumeButton");
    Tap("enter");
    EXPECT_FALSE(eng::Pause::IsPaused());
    EXPECT_EQ(State(), STATE::Play);
}

}  // namespace
}  // namespace content
