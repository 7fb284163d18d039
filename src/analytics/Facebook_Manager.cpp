/*
 * Keeps a single component alive across scene loads and reports level results to the social SDK.
 * The first copy to be created registers itself in Instance and activates the app. The logging
 * methods use no state of the component: each builds a fresh JSON object of parameters and hands
 * it to LogAppEvent.
 */
#include "analytics/Facebook_Manager.h"

#include "platform/assets/Registry.h"
#include "platform/core/Engine.h"
#include "platform/services/AnalyticsSocial.h"

void Facebook_Manager::OnCreate() {
    if (Instance) {
        // Removes the whole game object, not just this component, and returns so that Instance
        // still names the first copy and the app is not activated again.
        eng::Destroy(&gameObject());
        return;
    }
    Instance = this;
    eng::Engine::Get().DontDestroyOnLoad(&gameObject());
    // Activation has to follow initialization, so it runs at once when the SDK is ready and
    // otherwise from Init's callback.
    if (eng::SocialSdk::IsInitialized())
        eng::SocialSdk::ActivateApp();
    else
        eng::SocialSdk::Init([] { eng::SocialSdk::ActivateApp(); });
}

void Facebook_Manager::LogAchievedLevelEvent(const std::string& Level_Name,
                                             const std::string& Level_Type, int32_t Currency) {
    eng::AnalyticsParams params = eng::AnalyticsParams::object();
    params["fb_level"] = Level_Name;
    params["fb_content_type"] = Level_Type;
    params["virtual_currency"] = Currency;
    eng::SocialSdk::LogAppEvent("fb_mobile_level_achieved", std::nullopt, params);
}

void Facebook_Manager::LogRevivePanel(const std::string& Level_Name, const std::string& Level_Type,
                                      int32_t Currency, int32_t Score, int32_t Time_Spent,
                                      const std::string& Obstacle) {
    eng::AnalyticsParams params = eng::AnalyticsParams::object();
    params["fb_level"] = Level_Name;
    params["fb_content_type"] = Level_Type;
    params["obstacle"] = Obstacle;
    eng::SocialSdk::LogAppEvent("Level_End", std::nullopt, params);
}

void Facebook_Manager::LogGameOver(const std::string& Level_Name, const std::string& Level_Type,
                                   int32_t Currency, int32_t Score, int32_t Time_Spent,
                                   const std::string& Obstacle) {
    eng::AnalyticsParams params = eng::AnalyticsParams::object();
    params["fb_level"] = Level_Name;
    params["fb_content_type"] = Level_Type;
    params["virtual_currency"] = Currency;
    params["score"] = Score;
    params["time_spent"] = Time_Spent;
    params["obstacle"] = Obstacle;
    eng::SocialSdk::LogAppEvent("Game_Over", std::nullopt, params);
}
