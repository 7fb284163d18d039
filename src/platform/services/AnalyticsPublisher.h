#pragma once
// The publisher's analytics service: progress of levels. Each event carries the
// level number shown to the player and an optional parameter set (an object).
#include "platform/services/Analytics.h"

namespace eng {

class PublisherAnalytics {
  public:
    static void LevelStarted(int level, const AnalyticsParams& params = AnalyticsParams::object());
    static void LevelCompleted(int level,
                               const AnalyticsParams& params = AnalyticsParams::object());
    static void LevelFailed(int level, const AnalyticsParams& params = AnalyticsParams::object());
};

}  // namespace eng
