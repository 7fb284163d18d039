/*
 * Checks the wrapper component that passes game events to the social SDK, reading the outcome back
 * from the "social" analytics records. The fixture registers a scene builder that creates one
 * wrapper object per load, so first loads and reloads take the same path. A test has to load scene
 * 0 before it uses the static Instance, since the fixture itself creates no object.
 */
#include "../framework/SpineFixture.h"
#include "analytics/Facebook_Manager.h"
#include "platform/services/Analytics.h"
#include "platform/services/AnalyticsSocial.h"

using eng::Analytics;
using eng::Engine;

namespace {

class FacebookManagerTest : public SpineTest {
  protected:
    void SetUp() override {
        SpineTest::SetUp();
        Engine& e = Engine::Get();
        e.SetSceneBuilder(
            [&e](int) {
                e.CreateObject("Facebook")->AddComponent<Facebook_Manager>();
                return true;
            },
            1);
    }
    // Looks through the engine's whole object list, so a duplicate left by a reload shows up as 2
    // instead of 1.
    static int WrapperObjects() {
        int n = 0;
        for (auto& go : Engine::Get().AllObjects())
            n += go->GetComponent<Facebook_Manager>() != nullptr;
        return n;
    }
    // Takes the newest record. Calling back() on an empty result is undefined, so an event must
    // have been logged first.
    static nlohmann::ordered_json LastAppEvent() {
        return Analytics::Find("social", "app_event").back().fields;
    }
};

TEST_F(FacebookManagerTest, OneWrapperSurvivesReloadsAndTheAppIsActivatedOnce) {
    Engine& e = Engine::Get();
    ASSERT_TRUE(e.LoadSceneNow(0));
    Facebook_Manager* first = Facebook_Manager::Instance.Get();
    ASSERT_NE(first, nullptr);
    for (int load = 0; load < 2; ++load) {
        // The builder runs again on a reload and adds another wrapper; the frames let the engine
        // finish the reload before the survivors are counted.
        e.ReloadScene();
        Frames(2);
    }
    EXPECT_EQ(WrapperObjects(), 1);
    EXPECT_EQ(Facebook_Manager::Instance.Get(), first);
    EXPECT_EQ(Analytics::Find("social", "init").size(), 1u);
    EXPECT_EQ(Analytics::Find("social", "activate_app").size(), 1u);
}

TEST_F(FacebookManagerTest, AnInitialisedSdkIsActivatedAtOnce) {
    // With the SDK ready before the load, the wrapper must not initialise it again: the init count
    // stays at 1.
    eng::SocialSdk::Init();
    ASSERT_TRUE(Engine::Get().LoadSceneNow(0));
    EXPECT_EQ(Analytics::Find("social", "init").size(), 1u);
    EXPECT_EQ(Analytics::Find("social", "activate_app").size(), 1u);
}

TEST_F(FacebookManagerTest, AppEventsCarryTheirParametersInOrder) {
    ASSERT_TRUE(Engine::Get().LoadSceneNow(0));
    Facebook_Manager* fb = Facebook_Manager::Instance.Get();

    fb->LogAchievedLevelEvent("7", "runner", 120);
    nlohmann::ordered_json ev = LastAppEvent();
    EXPECT_EQ(ev["event"], "fb_mobile_level_achieved");
    EXPECT_FALSE(ev.contains("valueToSum"));
    // An ordered_json dumps its keys in insertion order, so comparing the text checks the order as
    // well as the values.
    EXPECT_EQ(ev["params"].dump(),
              R"({"fb_level":"7","fb_content_type":"runner","virtual_currency":120})");

    // Takes the same six arguments as LogGameOver, but 120, 10 and 33 do not reach the event.
    fb->LogRevivePanel("7", "runner", 120, 10, 33, "saw");
    ev = LastAppEvent();
    EXPECT_EQ(ev["event"], "Level_End");
    EXPECT_EQ(ev["params"].dump(),
              R"({"fb_level":"7","fb_content_type":"runner","obstacle":"saw"})");

    fb->LogGameOver("7", "runner", 120, 10, 33, "saw");
    ev = LastAppEvent();
    EXPECT_EQ(ev["event"], "Game_Over");
    EXPECT_EQ(
        ev["params"].dump(),
        R"({"fb_level":"7","fb_content_type":"runner","virtual_currency":120,"score":10,"time_spent":33,"obstacle":"saw"})");
}

}  // namespace
