#pragma once
// The social platform's wrapper: activates the app once per process start and
// sends the game's named app events. The first wrapper survives scene loads;
// every later one (brought by a reload) removes itself at creation.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Facebook_Manager : public eng::Component {
  public:
    // The one live wrapper; none at start.
    static inline eng::Ref<Facebook_Manager> Instance;

    void OnCreate() override;

    // "fb_mobile_level_achieved": fb_level, fb_content_type, virtual_currency.
    void LogAchievedLevelEvent(const std::string& Level_Name, const std::string& Level_Type,
                               int32_t Currency);
    // "Level_End": fb_level, fb_content_type, obstacle (the rest is not sent).
    void LogRevivePanel(const std::string& Level_Name, const std::string& Level_Type,
                        int32_t Currency, int32_t Score, int32_t Time_Spent,
                        const std::string& Obstacle);
    // "Game_Over": fb_level, fb_content_type, virtual_currency, score, time_spent, obstacle.
    void LogGameOver(const std::string& Level_Name, const std::string& Level_Type, int32_t Currency,
                     int32_t Score, int32_t Time_Spent, const std::string& Obstacle);
};
