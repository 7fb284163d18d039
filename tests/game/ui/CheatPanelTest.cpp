// The cheat and level-design panel: the tap code, the panel surviving a reload,
// the speed button, money, the reset and the level shortcuts.
#include "UiFixture.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

using eng::Prefs;

namespace {

class CheatPanelTest : public UiTest {
  protected:
    // An L presses the left area and every other character the right one, so a typing slip in a
    // code string counts as R.
    static void Taps(const std::string& code) {
        for (char c : code) Press(c == 'L' ? "CheatLeft" : "CheatRight");
    }
    static bool PanelOpen() { return Cheat()->CheatPanel->activeInHierarchy(); }
};

TEST_F(CheatPanelTest, TheLastSixTapsOpenThePanel) {
    struct Case {
        const char* taps;
        bool opens;
    };
    // The template's code is LRLRRL.
    for (const Case& c : {Case{"LRLRRL", true}, Case{"RRRLLLRLRRL", true}, Case{"LRLRR", false},
                          Case{"LRLRRR", false}}) {
        SCOPED_TRACE(c.taps);
        // The first case leaves CheatPanelOn stored as 1, and the later ones expect 0, so each
        // case needs the state that SetUp resets.
        SetUp();
        StartScene();
        Frames(1);
        Taps(c.taps);
        EXPECT_EQ(PanelOpen(), c.opens);
        EXPECT_EQ(Prefs::GetInt("CheatPanelOn"), c.opens ? 1 : 0);
        // An open panel halts game time, so a panel opened by mistake would also show here.
        EXPECT_EQ(eng::Time::timeScale(), c.opens ? 0.0f : 1.0f);
        EXPECT_LE(Cheat()->CurrentCheatText.size(), CheatManager::kTapsKept);
    }
}

TEST_F(CheatPanelTest, AnOpenPanelOpensAgainAfterAReloadUntilClosed) {
    StartScene();
    Frames(1);
    Taps("LRLRRL");
    Press("CheatNextLevelButton");  // stores level 1 and reloads
    Frames(2);
    EXPECT_EQ(EX_LevelManager::Instance()->currentLevelNumber, 1);
    EXPECT_TRUE(PanelOpen());
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    // The six taps that opened the panel must not carry over into the reloaded scene, where they
    // would count towards the next code.
    EXPECT_TRUE(Cheat()->CurrentCheatText.empty());
    Press("CloseCheatPanelButton");
    EXPECT_FALSE(PanelOpen());
    // The default of -1 tells a stored 0 from a key that was removed; closing has to store the 0.
    EXPECT_EQ(Prefs::GetInt("CheatPanelOn", -1), 0);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(CheatPanelTest, LevelShortcutsAtBothEndsOfTheCatalogue) {
    struct Case {
        int level;
        const char* button;
        int expected;
    };
    // The catalogue has three entries, 0 to 2. Going back from 0 or on from 2 must change nothing,
    // and both steps from 1 must work.
    for (const Case& c : {Case{0, "CheatPrevLevelButton", 0}, Case{2, "CheatNextLevelButton", 2},
                          Case{1, "CheatPrevLevelButton", 0}, Case{1, "CheatNextLevelButton", 2}}) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.button);
        SetUp();
        Prefs::SetInt("level", c.level);
        // The stored flag opens the panel as the scene loads, which makes its buttons pressable
        // without the tap code.
        Prefs::SetInt("CheatPanelOn", 1);
        StartScene(3);
        Frames(1);
        Press(c.button);
        Frames(1);
        EXPECT_EQ(EX_LevelManager::Instance()->currentLevelNumber, c.expected);
        // StartScene accounts for the first load. A step that is refused must not reload, so the
        // count stays at 1; a step that is taken makes it 2.
        EXPECT_EQ(eng::Engine::Get().SceneLoadCount(), c.expected == c.level ? 1 : 2);
    }
}

TEST_F(CheatPanelTest, TheSpeedButtonSwitchShowsAndHidesIt) {
    StartScene();
    Frames(1);
    Prefs::SetInt("CheatPanelOn", 1);
    eng::Text* label = Cheat()->SpeedONOFFButton->GetComponentInChildren<eng::Text>(true);
    EXPECT_FALSE(Cheat()->SpeedButton->activeSelf());
    EXPECT_EQ(label->text, "Speed: OFF");
    // Each call flips the switch: the first shows the button and stores 1, the second below hides
    // it and stores 0. Label, button and stored value have to change together.
    Cheat()->ShowSpeedButton();
    EXPECT_TRUE(Cheat()->SpeedButton->activeSelf());
    EXPECT_EQ(label->text, "Speed: ON");
    EXPECT_EQ(Prefs::GetInt("CheatSpeedBtn"), 1);
    Press("SpeedButton");
    EXPECT_TRUE(Cheat()->speedMode);
    Cheat()->ShowSpeedButton();
    EXPECT_FALSE(Cheat()->SpeedButton->activeSelf());
    EXPECT_EQ(label->text, "Speed: OFF");
    EXPECT_EQ(Prefs::GetInt("CheatSpeedBtn", -1), 0);
}

// The panel stays closed here, so the button has to appear from the stored switch alone.
TEST_F(CheatPanelTest, TheSpeedButtonShowsAfterAReloadWhenStored) {
    Prefs::SetInt("CheatSpeedBtn", 1);
    StartScene();
    Frames(1);
    EXPECT_TRUE(Cheat()->SpeedButton->activeInHierarchy());
    EXPECT_EQ(Cheat()->SpeedONOFFButton->GetComponentInChildren<eng::Text>(true)->text,
              "Speed: ON");
}

TEST_F(CheatPanelTest, TapAreasAreInvisibleAndCanBeHidden) {
    Prefs::SetInt("CheatSpeedBtn", 1);
    StartScene();
    Frames(1);
    // The areas are drawn fully transparent but stay active, so they can still take the taps of
    // the code.
    for (auto* image : Cheat()->Buttons->GetComponentsInChildren<eng::Image>())
        EXPECT_EQ(image->color, glm::vec4(0.0f));
    Cheat()->CloseCheatButtons();
    EXPECT_FALSE(Cheat()->Buttons->activeSelf());
    EXPECT_EQ(Cheat()->SpeedButton->GetComponent<eng::Image>()->color, glm::vec4(0.0f));
    EXPECT_EQ(Cheat()
                  ->SpeedButton->transform()
                  .GetChild(0)
                  ->gameObject()
                  .GetComponent<eng::Image>()
                  ->color,
              glm::vec4(0.0f));
}

TEST_F(CheatPanelTest, AddMoneyShowsTheNewBalance) {
    Prefs::SetFloat("Money", 300.0f);
    StartScene();
    Frames(1);
    EXPECT_EQ(Ui()->MoneyText->text, "300");
    Cheat()->AddMoney();
    // 300 plus 1000 gives 1300. The label switches to thousands with one decimal, while the
    // balance itself keeps the full number.
    EXPECT_EQ(Game()->Money(), 1300.0f);
    EXPECT_EQ(Ui()->MoneyText->text, "1.3K");
}

TEST_F(CheatPanelTest, ResetOnTheLevelCompleteScreenStartsAFreshGame) {
    Prefs::SetInt("level", 6);
    Prefs::SetFloat("Money", 500.0f);
    Prefs::SetFloat("Income", 1.2f);
    Prefs::SetInt("IncomeLevel", 4);
    Prefs::SetInt("CurrentSqueegee", 2);
    Prefs::SetInt("CheatSpeedBtn", 1);
    StartScene(10);
    Frames(1);
    Game()->Win();
    // The win comes first, so the reset is pressed with the level-complete screen up and the level
    // already advanced. The taps also store CheatPanelOn, which is one of the keys that must be
    // gone afterwards.
    Taps("LRLRRL");
    Press("ResetGameButton");
    Frames(2);
    EXPECT_EQ(EX_LevelManager::Instance()->currentLevelNumber, 0);
    EXPECT_EQ(Game()->Money(), 0.0f);
    EXPECT_EQ(Game()->Income(), 1.0f);
    // The keys are looked up two frames after the press, so the fresh scene must not write its
    // defaults back either. Without stored levels each upgrade reads as level 1.
    for (const char* key :
         {"IncomeLevel", "CurrentSqueegee", "CheatSpeedBtn", "CheatPanelOn", "level"})
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
    for (auto& inc : Ui()->Incrementals()) EXPECT_EQ(inc.Level, 1);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(Ui()->MoneyText->text, "0");
}

TEST_F(CheatPanelTest, TheZKeyTogglesTripleSpeedDuringARun) {
    StartScene(3, nullptr, true);
    Frames(1);
    Game()->GameStart();
    // The run is started first because the key is tested as a shortcut during play. The second
    // press must bring the time scale back to exactly 1.
    Key("z");
    EXPECT_TRUE(Cheat()->speedMode);
    EXPECT_EQ(eng::Time::timeScale(), 3.0f);
    Key("z");
    EXPECT_FALSE(Cheat()->speedMode);
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

}  // namespace
