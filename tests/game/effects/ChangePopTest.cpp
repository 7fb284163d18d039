// What a gate or a pour changed pops over the player with its number, and the
// pop rises, fades and goes within a second.
#include <gtest/gtest.h>

#include "effects/ChangePop.h"
#include "framework/GameEvents.h"
#include "game/player/PlayerFixture.h"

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

}  // namespace
