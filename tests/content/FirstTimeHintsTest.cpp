// A new player's gestures: each shows the first time its mechanic comes up, one
// at a time, and never again once seen; the cheat panel's reset brings them back.
#include <gtest/gtest.h>

#include <vector>

#include "ContentFixture.h"
#include "framework/EX_GameManager.h"
#include "platform/services/StorePrefs.h"
#include "tools/AutoplayDriver.h"
#include "ui/CheatManager.h"
#include "ui/FirstTimeHints.h"

namespace content {
namespace {

using Gesture = FirstTimeHints::Gesture;

class FirstTimeHintsTest : public ContentTest {
  protected:
    // Plays the stored level with the bot to its end, and returns the gestures
    // in the order they showed.
    static std::vector<Gesture> PlayLevel(FirstTimeHints* hints) {
        std::vector<Gesture> seen;
        sudsrun::AttachAutoplay(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f);
        eng::Engine& e = eng::Engine::Get();
        for (int i = 0; i < 60 * 120; ++i) {
            e.Tick(1.0f / 60.0f);
            const Gesture now = hints->Showing();
            if (now != Gesture::None && (seen.empty() || seen.back() != now)) seen.push_back(now);
            const STATE state = EX_GameManager::Instance()->state;
            if (state == STATE::Win || state == STATE::Lose) break;
        }
        EXPECT_EQ(EX_GameManager::Instance()->state, STATE::Win);
        return seen;
    }
    static int StoredFlags() {
        int n = 0;
        for (const char* key : FirstTimeHints::kShownKeys) n += eng::Prefs::GetInt(key, 0);
        return n;
    }
};

TEST_F(FirstTimeHintsTest, EachGestureShowsOnceAndTheResetBringsThemBack) {
    // Level 8: the drag, buckets and the first wall.
    ASSERT_TRUE(Start(7));
    FirstTimeHints* hints = FirstTimeHints::Attach();
    EXPECT_EQ(FirstTimeHints::Attach(), hints) << "attached once";
    const std::vector<Gesture> first = {Gesture::Drag, Gesture::Bucket, Gesture::Wall};
    EXPECT_EQ(PlayLevel(hints), first);
    EXPECT_EQ(StoredFlags(), 3);

    // The same player again, after a restart on the same save: nothing shows.
    sudsrun::StopGame();
    ASSERT_TRUE(Start(7));
    hints = FirstTimeHints::Attach();
    EXPECT_EQ(PlayLevel(hints), std::vector<Gesture>{});

    // The cheat panel's reset forgets them: the drag's hand is back on the start screen.
    CheatManager::Instance()->ResetGame();
    for (int i = 0; i < 30; ++i) eng::Engine::Get().Tick(1.0f / 60.0f);
    hints = FirstTimeHints::Attach();
    EXPECT_EQ(StoredFlags(), 0);
    EXPECT_EQ(hints->Showing(), Gesture::Drag);
}

}  // namespace
}  // namespace content
