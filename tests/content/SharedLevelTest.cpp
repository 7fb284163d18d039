// A level by link plays in place of the stored level on a copy of the store:
// its win, replay and return leave the stored level, money and upgrades as
// they were; the level-complete panel goes back to the player's own game; the
// designers' events count its tries apart from the catalogue's; a link that
// cannot be played leaves the player's own game and says why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFixture.h"
#include "LinkFixture.h"
#include "framework/EX_GameManager.h"
#include "framework/SharedRun.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/Input.h"
#include "platform/services/StorePrefs.h"
#include "platform/ui/Text.h"
#include "tools/PlayLevels.h"
#include "tools/SharedMaker.h"
#include "ui/EX_UIManager.h"

namespace content {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The label and shop helpers return an empty string or false when a piece of the UI is missing, so
// a test fails on its expectation instead of following a null pointer.
class SharedLevelTest : public ContentTest {
  protected:
    static std::string LevelLabel() {
        EX_UIManager* ui = EX_UIManager::Instance();
        return ui && !ui->levelTxts.empty() && ui->levelTxts[0] ? ui->levelTxts[0]->text : "";
    }
    static std::string NextButtonLabel() {
        EX_UIManager* ui = EX_UIManager::Instance();
        if (!ui || !ui->nextLevelButton) return {};
        eng::Transform* label = ui->nextLevelButton->transform().Find("Label");
        auto* text = label ? label->gameObject().GetComponent<eng::Text>() : nullptr;
        return text ? text->text : "";
    }
    static bool ShopShown() {
        EX_UIManager* ui = EX_UIManager::Instance();
        return ui && ui->IncrementalsPanel() && ui->IncrementalsPanel()->activeInHierarchy();
    }
    // The player's progress in the store: every key but the designers' counters.
    static std::vector<std::string> Progress() {
        std::vector<std::string> out;
        // rfind from position 0 matches only at the start of the key, so "Attempts_3" is dropped
        // while a key with that text further in is kept.
        for (const eng::StoreEntry& e : eng::Prefs::AllEntries())
            if (e.key.rfind("Attempts_", 0) != 0 && e.key != "Sessions")
                out.push_back(e.key + "=" + e.ValueText());
        return out;
    }
    // Copies the fields of the matching events; tests index the result, so they assert its size
    // first.
    static std::vector<nlohmann::json> Design(const std::string& name) {
        std::vector<nlohmann::json> out;
        for (const auto& e : eng::Analytics::Find("design", name)) out.push_back(e.fields);
        return out;
    }
    // The press is only queued; the ticks that follow let the control act on it before the test
    // looks.
    static void Press(const std::string& control) {
        eng::Input::QueuePress(control);
        Ticks(3);
    }
};

// Goes through the whole visit on one store: start, win, replay, win again, return. The stored
// progress is compared only after the return, since during the run the store in use is the copy.
TEST_F(SharedLevelTest, PlaysWinsAndReplaysWithoutTouchingTheStoredProgress) {
    // Counts from 0, so the player's own game is at level 4, the number its label must show again
    // at the end.
    ASSERT_TRUE(Start(3));
    eng::Prefs::SetFloat("Money", 500.0f);
    eng::Prefs::SetFloat("尺寸", 1.3f);
    eng::Prefs::SetInt("尺寸Level", 4);
    // Taken after the money and upgrade are set and before the shared level starts; anywhere else
    // it would not be the state to come back to.
    const std::vector<std::string> before = Progress();
    // Shipped sources count from 1, so this is level_01, a different level from the player's own.
    // An empty result means the link was accepted.
    ASSERT_EQ(sudsrun::StartSharedLevel(LinkFor(ShippedSource(1))), "");
    Ticks(3);
    ASSERT_TRUE(SharedRun::Active());
    EXPECT_EQ(SharedRun::Name(), "Level01");
    EXPECT_EQ(LevelLabel(), "分享的关卡");
    EXPECT_FALSE(ShopShown()) << "nothing bought in a shared level would be kept";
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("尺寸", 0.0f), 1.3f)
        << "it plays on the player's upgrades";

    sudsrun::LevelPlayer player(sudsrun::AutoplayBot::Mode::Play, kDt, 180.0);
    const sudsrun::LevelResult won = player.PlayOne(false);
    ASSERT_TRUE(won.won);
    EXPECT_GT(won.earned, 0.0f);
    // RoadTest expects the next-level button about 60 frames after a win; 70 ticks go past that
    // and past the payout at about 30.
    Ticks(70);
    EXPECT_EQ(NextButtonLabel(), "回到游戏");
    ASSERT_EQ(Design("shared_attempt").size(), 1u);
    EXPECT_EQ(Design("shared_attempt")[0]["attempt"], 1);
    ASSERT_EQ(Design("shared_won").size(), 1u);
    const nlohmann::json w = Design("shared_won")[0];
    EXPECT_EQ(w["link"], SharedRun::Id());
    EXPECT_NEAR(w["earned"].get<double>(), won.earned, 0.01);
    EXPECT_GT(w["seconds"].get<double>(), 10.0);
    EXPECT_TRUE(Design("level_won").empty()) << "a shared win is no catalogue win";

    // Played again: the same shared level, its second try.
    Press("ReplayButton");
    ASSERT_TRUE(SharedRun::Active());
    EXPECT_EQ(LevelLabel(), "分享的关卡");
    // Events pile up across the replay, so the second try is entry 1 and the first is still entry
    // 0.
    ASSERT_EQ(Design("shared_attempt").size(), 2u);
    EXPECT_EQ(Design("shared_attempt")[1]["attempt"], 2);
    ASSERT_TRUE(player.PlayOne(false).won);
    Ticks(70);

    // Back to the game: the stored level, money and upgrades as they were.
    Press("NextLevelButton");
    EXPECT_FALSE(SharedRun::Active());
    EXPECT_EQ(Progress(), before);
    EXPECT_EQ(LevelLabel(), "关卡 4");
    ASSERT_TRUE(EX_GameManager::Instance());
    // Both wins earned money, yet the balance is the 500 set at the start: the earnings went to
    // the copy.
    EXPECT_FLOAT_EQ(EX_GameManager::Instance()->Money(), 500.0f);
    EXPECT_TRUE(ShopShown());
}

// Tries three links in one session against a single snapshot, so anything an earlier refusal left
// behind would also show in the later cases.
TEST_F(SharedLevelTest, ABadLinkLeavesThePlayersOwnGameAndSaysWhy) {
    ASSERT_TRUE(Start(2));
    const std::vector<std::string> before = Progress();
    struct Case {
        // `what` names the case in a failure, and `why` is a fragment the reason must contain,
        // which leaves the rest of its wording free.
        const char* what;
        std::string address;
        std::string why;
    };
    const std::string link = LinkFor(ShippedSource(3));
    // Each link fails differently. Cutting 30 base64 characters loses about 22 bytes, so the last
    // stored block is shorter than its header says. The second unpacks but lacks a required field.
    // The third has its fields but names an unknown theme.
    const std::vector<Case> cases = {
        {"cut short", link.substr(0, link.size() - 30), "cannot be unpacked"},
        {"not a level", LinkFor(R"({"name": "x"})"), "needs \"purpose\""},
        {"a theme that is not there",
         LinkFor(
             R"({"name": "n", "purpose": "p", "theme": "nowhere", "track": [{"ground": 16, "finish": true}, {"runout": [10]}]})"),
         "nowhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string why = sudsrun::StartSharedLevel(c.address);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // The reason is kept as well as returned, and both must be the same text.
        EXPECT_EQ(SharedRun::Refused(), why);
        Ticks(2);
        EXPECT_FALSE(SharedRun::Active());
        // Start(2) counts from 0, hence level 3 on the label.
        EXPECT_EQ(LevelLabel(), "关卡 3");
        EXPECT_EQ(Progress(), before);
    }
    // One event for each refusal, in the order of the cases, so entry 0 is the link cut short.
    ASSERT_EQ(Design("shared_refused").size(), cases.size());
    EXPECT_NE(Design("shared_refused")[0]["why"].get<std::string>().find("cannot be unpacked"),
              std::string::npos);
}

}  // namespace
}  // namespace content
