// What a gate or a pour changed pops over the player with its number, and the
// pop rises, fades and goes within a second.
#include <gtest/gtest.h>

#include "effects/ChangePop.h"
#include "framework/GameEvents.h"
#include "game/player/PlayerFixture.h"
#include "ui/GameSettings.h"

namespace {

class ChangePopTest : public PlayerFixture {
  protected:
    static std::vector<ChangePop*> Pops() { return eng::Engine::Get().FindAllActive<ChangePop>(); }
};

TEST_F(ChangePopTest, AGateOrAPourPopsWhatItChangedAndThePopGoes) {
    ASSERT_NE(MakePlayer({0, 0, 10}), nullptr);
    EX_GameManager::Instance()->PlayerController = player;
    Frame();
    GameEvents::Raise(GatePassed{GateSkills::Size, 20, 0.2f, {0, 0, 12}});
    ASSERT_EQ(Pops().size(), 1u);
    EXPECT_EQ(Pops()[0]->label->text, "尺寸 +20");
    const float startY = Pops()[0]->transform().position().y;
    EXPECT_GT(startY, player->transform().position().y + 2.0f);  // over the head
    Frame(30);
    ASSERT_EQ(Pops().size(), 1u);
    EXPECT_GT(Pops()[0]->transform().position().y, startY + 0.3f);
    EXPECT_LT(Pops()[0]->label->color.a, 0.8f);
    Frame(40);
    EXPECT_TRUE(Pops().empty());

    // A pour that changed both: one pop each; a losing gate in its own colour.
    GameEvents::Raise(BucketFilled{0.5f, 0.05f, 0.05f, {0, 0, 12}});
    ASSERT_EQ(Pops().size(), 2u);
    GameEvents::Raise(GatePassed{GateSkills::Strength, -10, -0.1f, {0, 0, 12}});
    ASSERT_EQ(Pops().size(), 3u);
    std::vector<std::string> texts;
    for (ChangePop* p : Pops()) texts.push_back(p->label->text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "尺寸 +5"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "力量 +5"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "力量 -10"), texts.end());
}

// Under reduced motion a pop rises a third as far, in the same time.
TEST_F(ChangePopTest, UnderReducedMotionAPopRisesAThirdAsFar) {
    ASSERT_NE(MakePlayer({0, 0, 10}), nullptr);
    EX_GameManager::Instance()->PlayerController = player;
    Frame();
    float rise[2] = {};
    for (bool reduced : {false, true}) {
        GameSettings::SetReduceMotion(reduced);
        GameEvents::Raise(GatePassed{GateSkills::Size, 20, 0.2f, {0, 0, 12}});
        ASSERT_EQ(Pops().size(), 1u);
        const float startY = Pops()[0]->transform().position().y;
        Frame(int(ChangePop::kSeconds * 60.0f) - 2);
        ASSERT_EQ(Pops().size(), 1u);
        rise[reduced ? 1 : 0] = Pops()[0]->transform().position().y - startY;
        Frame(10);
        ASSERT_TRUE(Pops().empty());
    }
    EXPECT_NEAR(rise[0], ChangePop::kRise, 0.05f);
    EXPECT_NEAR(rise[1], ChangePop::kRise / 3.0f, 0.05f);
}

}  // namespace
