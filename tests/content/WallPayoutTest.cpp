// A wall pays only while the player slides down it: standing at its top, whether
// the finger is still down from the track or up, earns nothing; a finger still
// down when the wall is armed starts the slide, a finger that is up taps.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "framework/EX_GameManager.h"
#include "platform/services/InputTrace.h"
#include "player/PlayerController.h"
#include "ui/EX_UIManager.h"

namespace content {
namespace {

// The first level with a wall on its road.
constexpr int kWallLevel = 7;

struct WallCase {
    const char* name;
    const char* trace;  // from the start of the level
    bool held;          // the finger stays down from the track into the wall
};

class WallPayout : public ContentTest, public ::testing::WithParamInterface<WallCase> {
  protected:
    void TearDown() override {
        eng::Input::StopTrace();
        ContentTest::TearDown();
    }
    static PlayerController* Player() { return EX_GameManager::Instance()->PlayerController.Get(); }
    static float Earned() { return EX_GameManager::Instance()->LevelEarnedMoney(); }
    static float Height() { return Player()->transform().position().y; }
    // Reaches the wall as the case's finger does.
    void ToTheWall() {
        ASSERT_TRUE(Start(kWallLevel));
        auto parsed = eng::InputTrace::Parse(GetParam().trace);
        ASSERT_TRUE(parsed.errors.empty()) << parsed.errors.front();
        eng::Input::PlayTrace(parsed.trace);
        for (int i = 0; i < 60 * 60 && !Player()->Phase().OnWall(); ++i) Ticks(1);
        ASSERT_TRUE(Player()->Phase().OnWall()) << "the road never reached its wall";
    }
};

TEST_P(WallPayout, StandingAtTheTopEarnsNothingAndTheSlidePays) {
    const WallCase& c = GetParam();
    ToTheWall();
    if (HasFatalFailure()) return;
    const float atTake = Earned();
    Ticks(46);  // moved onto the stand point in 0.75 s
    const float top = Height();
    EXPECT_FALSE(Player()->Phase().Sliding());

    // Standing at the top until the slide begins: the armed wall (1 s after the
    // take) starts it for a held finger; an idle finger stands until it taps.
    const int wait = c.held ? 30 : 60 * 20;
    for (int i = 0; i < wait && !Player()->Phase().Sliding(); ++i) {
        Ticks(1);
        ASSERT_EQ(Earned(), atTake) << "paid for standing, " << i << " frames after arriving";
    }
    EXPECT_EQ(Player()->Phase().Sliding(), c.held);
    if (!c.held) {
        EXPECT_NEAR(Height(), top, 1e-3f);
        eng::Input::QueuePointerDown({540.0f, 960.0f});
        Ticks(1);
        eng::Input::QueuePointerUp({540.0f, 960.0f});
        Ticks(1);
        EXPECT_TRUE(Player()->Phase().Sliding());
    }
    Ticks(30);
    EXPECT_LT(Height(), top - 1.0f);
    // The slide pays on the way down.
    for (int i = 0; i < 60 * 30 && Player()->Phase().OnWall(); ++i) Ticks(1);
    EXPECT_FALSE(Player()->Phase().OnWall()) << "the slide never reached the bottom";
    EXPECT_GT(Earned(), atTake);
}

TEST_P(WallPayout, OneHintAtATimeTheTapHintThenTheSwipeHint) {
    ToTheWall();
    if (HasFatalFailure()) return;
    eng::GameObject* swipe = EX_UIManager::Instance()->SecondPhaseTutorial.Get();
    ASSERT_NE(swipe, nullptr);
    eng::GameObject* tap = nullptr;
    for (int i = 0; i < 60 * 3 && !Player()->Phase().Sliding(); ++i) {
        Ticks(1);
        if (!tap) tap = eng::Engine::Get().FindObject("SecondPhaseHint");
        ASSERT_NE(tap, nullptr);
        if (Player()->Phase().Sliding()) break;  // started this frame
        EXPECT_TRUE(tap->activeInHierarchy());
        ASSERT_FALSE(swipe->activeInHierarchy()) << "both hints show, " << i << " frames in";
    }
    if (!GetParam().held) {
        eng::Input::QueuePointerDown({540.0f, 960.0f});
        Ticks(1);
        eng::Input::QueuePointerUp({540.0f, 960.0f});
        Ticks(1);
    }
    Ticks(1);
    EXPECT_FALSE(tap->activeInHierarchy());
    EXPECT_TRUE(swipe->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(
    Fingers, WallPayout,
    ::testing::Values(WallCase{"Held", "10 down 0.5 0.3\n20 move 0.5 0.3\n", true},
                      WallCase{"Tapped", "10 down 0.5 0.3\n12 up 0.5 0.3\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace content
