/*
 * Checks the row of numbered stage markers and how the game manager's progress changes their
 * pictures. MakeIndicator builds the manager and the row, then starts the row, which copies the
 * marker template once per stage. From then on the tests drive only NextStage() on the manager and
 * read the sprites back from the markers. The same calls are checked for the state they leave the
 * game in, pause or win.
 */
#include "SpineFixture.h"
#include "framework/EX_GameManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "ui/StageUIManager.h"

using eng::Engine;

namespace {

class StageIndicatorTest : public SpineTest {
  protected:
    // The game manager with `stages` stages and an indicator element at x = 100.
    StageUIManager* MakeIndicator(int stages) {
        Engine& e = Engine::Get();
        gm = e.CreateObject("Game")->AddComponent<EX_GameManager>();
        // The stage count has to be set before StartStageUIManager() below, which builds the
        // markers from it.
        gm->stageCount = stages;
        eng::GameObject* row = e.CreateObject("Stages");
        row->AddComponent<eng::UIRect>()->anchoredPosition = {100, 40};
        auto* ui = row->AddComponent<StageUIManager>();
        // The JSON library reads a list of name and value pairs as an object and other lists as an
        // array, so the extra braces keep components and children arrays even with one entry.
        ui->stageIndicatorPrefab = MakeTemplate(
            {{"name", "Marker"},
             {"components",
              {{{"type", "UIRect"}, {"anchoredPosition", {5, 2}}},
               {{"type", "Image"}, {"sprite", "blank"}}}},
             {"children", {{{"name", "Label"}, {"components", {{{"type", "Text"}}}}}}}});
        ui->completedSprite = "done";
        ui->currentSprite = "here";
        ui->StartStageUIManager();
        return ui;
    }
    // Sprites in stage order: "done" for a completed stage, "here" for the current one, and the
    // template's own "blank" for those still ahead.
    static std::vector<std::string> Pictures(StageUIManager* ui) {
        std::vector<std::string> out;
        for (auto& m : ui->Markers()) out.push_back(m->GetComponent<eng::Image>()->sprite);
        return out;
    }
    EX_GameManager* gm = nullptr;
};

TEST_F(StageIndicatorTest, BuildsACentredRowOfNumberedMarkers) {
    StageUIManager* ui = MakeIndicator(3);
    ASSERT_EQ(ui->Markers().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* m = ui->Markers()[size_t(i)].Get();
        EXPECT_EQ(m->transform().parent(), &ui->transform());
        // The template's own offset of 5 is kept and each marker adds 30, giving 5, 35 and 65.
        EXPECT_EQ(m->GetComponent<eng::UIRect>()->anchoredPosition, glm::vec2(5 + 30 * i, 2));
        EXPECT_EQ(m->transform().GetChild(0)->gameObject().GetComponent<eng::Text>()->text,
                  std::to_string(i + 1));
    }
    // The row moves left by half the extra width, 30 * (3 - 1) / 2 = 30, from 100 to 70. The
    // middle marker then sits at 70 + 35 = 105, where a single marker would be.
    EXPECT_EQ(ui->GetComponent<eng::UIRect>()->anchoredPosition, glm::vec2(70, 40));
    EXPECT_EQ(Pictures(ui), (std::vector<std::string>{"here", "blank", "blank"}));
}

TEST_F(StageIndicatorTest, TheGameManagersStagesMoveTheMarksAndTheLastWins) {
    StageUIManager* ui = MakeIndicator(3);
    // Play starts on the first stage, so two steps complete two stages and make the third current,
    // with the game paused. The third step has no stage to move to and wins.
    gm->NextStage();
    gm->NextStage();
    EXPECT_EQ(Pictures(ui), (std::vector<std::string>{"done", "done", "here"}));
    EXPECT_EQ(gm->state, STATE::Pause);
    gm->NextStage();
    EXPECT_EQ(Pictures(ui), (std::vector<std::string>{"done", "done", "done"}));
    EXPECT_EQ(gm->state, STATE::Win);
}

TEST_F(StageIndicatorTest, OneStageIsNotShiftedAndFinishCompletesIt) {
    StageUIManager* ui = MakeIndicator(1);
    EXPECT_EQ(ui->GetComponent<eng::UIRect>()->anchoredPosition, glm::vec2(100, 40));
    EXPECT_EQ(Pictures(ui), std::vector<std::string>{"here"});
    gm->NextStage();
    EXPECT_EQ(Pictures(ui), std::vector<std::string>{"done"});
    EXPECT_EQ(gm->state, STATE::Win);
}

}  // namespace
