/*
 * Sends events through the publisher and social front ends and checks that they arrive alike in
 * the in-memory list, in a file with one JSON object per line and in the state dump. Other tests
 * cover the file being appended to, truncated or impossible to write, calls made before the social
 * SDK is initialised, and how settings are read from JSON text and environment variables. Event
 * path, settings and SDK state are shared by the whole process, so the fixture resets the settings
 * before each test and lets go of the path afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsPublisher.h"
#include "platform/services/AnalyticsSettings.h"
#include "platform/services/AnalyticsSocial.h"
#include "platform/services/StateDump.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class AnalyticsTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AnalyticsSettings::Set({});
        // The process id keeps test processes running side by side out of each other's files.
        dir_ = fs::temp_directory_path() / ("sudsrun_analytics_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // Clears the path before the folder is deleted, so that events logged later do not go to a
        // file in a folder that no longer exists.
        Analytics::SetEventsPath("");
        fs::remove_all(dir_);
        Log::SetEcho(true);
        EngineFixture::TearDown();
    }
    // ordered_json keeps the keys in file order, which the text comparisons rely on. parse throws
    // on a malformed or blank line, so such a line fails the test instead of being skipped.
    static std::vector<nlohmann::ordered_json> ReadLines(const fs::path& p) {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(p);
        std::string line;
        while (std::getline(in, line)) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
    fs::path dir_;
};

TEST_F(AnalyticsTest, WritesOneJsonLinePerEventInOrder) {
    const fs::path path = dir_ / "events.jsonl";
    // The true asks for an existing file to be emptied first.
    Analytics::SetEventsPath(path.string(), true);
    // Moves the frame counter to 1, the frame expected of the first three events. The second Tick
    // below separates them from the rest.
    Engine::Get().Tick(1.0f / 60);
    PublisherAnalytics::LevelStarted(5);
    bool activated = false;
    // The callback has to run before Init returns, as activated is checked right after. The init
    // event must be recorded before it runs, because activate_app comes second in the expected
    // list.
    SocialSdk::Init([&] {
        activated = true;
        SocialSdk::ActivateApp();
    });
    EXPECT_TRUE(activated);
    EXPECT_TRUE(SocialSdk::IsInitialized());
    Engine::Get().Tick(1.0f / 60);
    PublisherAnalytics::LevelCompleted(5, {{"mode", "normal"}});
    PublisherAnalytics::LevelFailed(6);
    AnalyticsParams params = AnalyticsParams::object();
    params["fb_level"] = "3";
    params["fb_content_type"] = "runner";
    params["obstacle"] = "saw";
    SocialSdk::LogAppEvent("Level_End", std::nullopt, params);
    // Without a value, as in the call above, the valueToSum key is left out. Empty params are
    // still written for social events, while the publisher's level_failed leaves the key out. 4.5
    // has an exact float form, so it prints without stray digits.
    SocialSdk::LogAppEvent("Purchase", 4.5f, {});

    struct Want {
        long frame;
        const char* service;
        const char* name;
        const char* fields;
    };
    const Want want[] = {
        {1, "publisher", "level_started", R"({"level":5})"},
        {1, "social", "init", R"({})"},
        {1, "social", "activate_app", R"({})"},
        {2, "publisher", "level_completed", R"({"level":5,"params":{"mode":"normal"}})"},
        {2, "publisher", "level_failed", R"({"level":6})"},
        {2, "social", "app_event",
         R"({"event":"Level_End","params":{"fb_level":"3","fb_content_type":"runner","obstacle":"saw"}})"},
        {2, "social", "app_event", R"({"event":"Purchase","valueToSum":4.5,"params":{}})"},
    };
    const auto lines = ReadLines(path);
    const auto& mem = Analytics::Events();
    // These two must stop the test on a mismatch, since the loop indexes both lists.
    ASSERT_EQ(lines.size(), std::size(want));
    ASSERT_EQ(mem.size(), std::size(want));
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].at("frame").get<long>(), want[i].frame);
        EXPECT_EQ(lines[i].at("service").get<std::string>(), want[i].service);
        EXPECT_EQ(lines[i].at("name").get<std::string>(), want[i].name);
        // Compared as text: the parameters keep the order they were added in.
        EXPECT_EQ(lines[i].at("fields").dump(), want[i].fields);
        EXPECT_EQ(mem[i].fields.dump(), want[i].fields);
        EXPECT_EQ(mem[i].name, want[i].name);
    }
    EXPECT_EQ(Analytics::Find("publisher", "level_completed").size(), 1u);
    const auto dumped = StateDump::Collect().at("analytics");
    ASSERT_EQ(dumped.size(), std::size(want));
    // Index 3 is level_completed, the first event in the list that carries params.
    EXPECT_EQ(dumped[3].at("fields").at("params").at("mode"), "normal");
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(AnalyticsTest, AppendsUnlessTruncated) {
    const fs::path path = dir_ / "events.jsonl";
    Analytics::SetEventsPath(path.string(), true);
    PublisherAnalytics::LevelStarted(1);
    Analytics::SetEventsPath(path.string());
    PublisherAnalytics::LevelStarted(2);
    // Read while the file is still the active sink, so both events must have reached it already.
    EXPECT_EQ(ReadLines(path).size(), 2u);
    Analytics::SetEventsPath(path.string(), true);
    // Truncation must happen when the path is set: no event has been logged since.
    EXPECT_EQ(ReadLines(path).size(), 0u);
}

TEST_F(AnalyticsTest, UnwritableSinkWarnsOnceAndTheGameGoesOn) {
    struct Case {
        const char* label;
        std::string path;
    };
    // The three fail at different moments. The first two cannot be opened as a file for writing,
    // while /dev/full opens normally and then refuses the data.
    const Case cases[] = {
        {"missing folder", (dir_ / "no" / "such" / "events.jsonl").string()},
        {"a folder", dir_.string()},
        {"a full device", "/dev/full"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Not each system has this device. The label is wrapped in std::string so that the text is
        // compared and not the pointer.
        if (std::string(c.label) == "a full device" && !fs::exists("/dev/full")) continue;
        Log::Clear();
        // Empties the event list, so that the count of 2 at the end of the loop belongs to this
        // case alone.
        Analytics::Reset();
        Analytics::SetEventsPath(c.path);
        PublisherAnalytics::LevelStarted(1);
        PublisherAnalytics::LevelCompleted(1);
        // Two events were logged against a bad path, but just the first may warn.
        EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, c.path));
        EXPECT_FALSE(Analytics::EventsFileHealthy());
        // Losing the file must not lose the events in memory.
        EXPECT_EQ(Analytics::Events().size(), 2u);
    }
    // A new path is tried afresh.
    Analytics::SetEventsPath((dir_ / "ok.jsonl").string());
    PublisherAnalytics::LevelStarted(2);
    EXPECT_TRUE(Analytics::EventsFileHealthy());
    // One line: the events that failed to reach the earlier paths are not written to the new one
    // later.
    EXPECT_EQ(ReadLines(dir_ / "ok.jsonl").size(), 1u);
}

TEST_F(AnalyticsTest, SocialCallsBeforeInitAreIgnoredAndClearResetsTheSdk) {
    SocialSdk::ActivateApp();
    SocialSdk::LogAppEvent("x");
    EXPECT_TRUE(Analytics::Events().empty());
    // One warning for each of the two ignored calls.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
    SocialSdk::Init();
    SocialSdk::Init();  // once only
    EXPECT_EQ(Analytics::Find("social", "init").size(), 1u);
    SocialSdk::LogAppEvent("");  // no name
    // The one event is still init, so the call with an empty name added nothing.
    EXPECT_EQ(Analytics::Events().size(), 1u);
    // Clearing the engine takes both the recorded events and the SDK's initialised state with it.
    Engine::Get().Clear();
    EXPECT_FALSE(SocialSdk::IsInitialized());
    EXPECT_TRUE(Analytics::Events().empty());
}

TEST_F(AnalyticsTest, SettingsComeFromTheFileAndTheEnvironmentButSecretsOnlyFromTheEnvironment) {
    std::vector<std::string> errors;
    auto s = AnalyticsSettings::FromText(
        R"({"publisher": {"gameKey": "gk"}, "social": {"appId": "app"}})", "config/analytics.json",
        errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(s.publisherGameKey, "gk");
    EXPECT_EQ(s.socialAppId, "app");
    EXPECT_TRUE(s.PublisherConfigured() && s.SocialConfigured());

    struct Case {
        const char* text;
        const char* error;
    };
    // Each text has one fault and must give one error naming its JSON path. Keys are case
    // sensitive, so appid is unknown beside appId. An array and cut-off JSON share the same
    // message, reported at the root.
    const Case bad[] = {
        {R"({"social": {"clientToken": "t"}})",
         "/social/clientToken: secret keys do not belong in the assets"},
        {R"({"publisher": {"secretKey": "k"}})",
         "/publisher/secretKey: secret keys do not belong in the assets"},
        {R"({"social": {"appId": 12}})", "/social/appId: expected a string"},
        {R"({"social": {"appid": "x"}})", "/social/appid: unknown setting"},
        {R"({"other": {}})", "/other: unknown section"},
        {R"([1, 2])", "/: expected a JSON object"},
        {R"({"social": )", "/: expected a JSON object"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.text);
        errors.clear();
        auto r = AnalyticsSettings::FromText(c.text, "config/analytics.json", errors);
        ASSERT_EQ(errors.size(), 1u);
        // Searches for the message instead of comparing the whole string, which leaves room for
        // other text such as the file label around it.
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        // A token in the text must be dropped, not merely reported. The variable may be set on the
        // machine running the test, and then a value is legitimate.
        EXPECT_TRUE(r.socialClientToken.empty() || std::getenv("SUDSRUN_SOCIAL_CLIENT_TOKEN"));
    }

    ::setenv("SUDSRUN_SOCIAL_APP_ID", "from-env", 1);
    ::setenv("SUDSRUN_SOCIAL_CLIENT_TOKEN", "token", 1);
    // The loop above left the last error in the list.
    errors.clear();
    // Both variables must be set during this call and are removed right after it, so later tests
    // do not see them. The text also gives an appId, which shows that the environment wins.
    s = AnalyticsSettings::FromText(R"({"social": {"appId": "app"}})", "f", errors);
    ::unsetenv("SUDSRUN_SOCIAL_APP_ID");
    ::unsetenv("SUDSRUN_SOCIAL_CLIENT_TOKEN");
    EXPECT_EQ(s.socialAppId, "from-env");
    EXPECT_EQ(s.socialClientToken, "token");

    // Secrets never reach the events.
    AnalyticsSettings::Set(s);
    SocialSdk::Init();
    PublisherAnalytics::LevelStarted(1);
    // Searches the complete dump as text, so the value would be found under any key or nesting.
    EXPECT_EQ(Analytics::DumpJson().dump().find("token"), std::string::npos);
}

}  // namespace
