// What an embedding page hears while a level is played: start, stop on a
// pause, start on the resume, then stop, the level's completion and joy at the
// win; the completion names what was won, a daily or shared level included.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "ContentFixture.h"
#include "LinkFixture.h"
#include "framework/DailyRun.h"
#include "framework/EX_GameManager.h"
#include "framework/SharedRun.h"
#include "platform/services/Calendar.h"
#include "platform/services/Pause.h"
#include "tools/AutoplayDriver.h"
#include "tools/HostEvents.h"
#include "tools/PlayLevels.h"
#include "tools/SharedMaker.h"

namespace content {
namespace {

class HostEventsTest : public ContentTest {};

TEST_F(HostEventsTest, APlayedLevelStartsStopsAndCompletesInOrder) {
    ASSERT_TRUE(Start(2));
    // Each event as its name and detail: ["levelcomplete", {"level": 3}].
    nlohmann::json heard = nlohmann::json::array();
    sudsrun::HostEvents host([&heard](const std::string& name, const nlohmann::json& detail) {
        heard.push_back({name, detail});
    });
    sudsrun::AttachAutoplay(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f);
    eng::Engine& e = eng::Engine::Get();
    const auto frame = [&] {
        e.Tick(1.0f / 60.0f);
        host.Step();
    };
    for (int i = 0; i < 120; ++i) frame();
    ASSERT_EQ(EX_GameManager::Instance()->state, STATE::Play) << "the bot has started the run";
    eng::Pause::Set(true);
    host.Step();
    for (int i = 0; i < 30; ++i) frame();
    eng::Pause::Set(false);
    host.Step();
    for (int i = 0; i < 60 * 120 && EX_GameManager::Instance()->state != STATE::Win; ++i) frame();
    for (int i = 0; i < 30; ++i) frame();
    const nlohmann::json expected = nlohmann::json::parse(R"([
        ["gameplaystart", {}], ["gameplaystop", {}], ["gameplaystart", {}],
        ["gameplaystop", {}], ["levelcomplete", {"level": 3}], ["happy", {}]])");
    EXPECT_EQ(heard, expected) << heard.dump();
}

// The details of every "levelcomplete" heard while `play` runs.
nlohmann::json CompletionsWhile(const std::function<void()>& play) {
    nlohmann::json heard = nlohmann::json::array();
    sudsrun::HostEvents host([&heard](const std::string& name, const nlohmann::json& detail) {
        if (name == "levelcomplete") heard.push_back(detail);
    });
    play();
    return heard;
}

void Win() {
    sudsrun::LevelPlayer player(sudsrun::AutoplayBot::Mode::Play, 1.0f / 60.0f, 180.0);
    ASSERT_TRUE(player.PlayOne(false).won);
}

TEST_F(HostEventsTest, TheDailyLevelsCompletionNamesItsDateNotTheStoredLevel) {
    ASSERT_TRUE(Start(4));
    ASSERT_TRUE(PlayShippedAsDaily(2, 20270315));
    Ticks(3);
    const nlohmann::json heard = CompletionsWhile(Win);
    const nlohmann::json expected = nlohmann::json::array(
        {nlohmann::json{{"date", 20270315}, {"difficulty", DailyRun::DifficultyFor(4)}}});
    EXPECT_EQ(heard, expected) << heard.dump();
}

TEST_F(HostEventsTest, ASharedLevelsCompletionNamesItsLinkNotTheStoredLevel) {
    ASSERT_TRUE(Start(4));
    ASSERT_EQ(sudsrun::StartSharedLevel(LinkFor(ShippedSource(1))), "");
    Ticks(3);
    ASSERT_TRUE(SharedRun::Active());
    const nlohmann::json heard = CompletionsWhile(Win);
    const nlohmann::json expected =
        nlohmann::json::array({nlohmann::json{{"link", SharedRun::Id()}, {"name", "Level01"}}});
    EXPECT_EQ(heard, expected) << heard.dump();
}

}  // namespace
}  // namespace content
