/*
 * Thin forwarders that pass the number through unchanged, so the caller must already have added
 * the 1 that players see.
 */
#include "analytics/LevelEvents.h"

#include "platform/services/AnalyticsPublisher.h"

namespace LevelEvents {

void Started(int shownLevelNumber) {
    eng::PublisherAnalytics::LevelStarted(shownLevelNumber);
}
void Completed(int shownLevelNumber) {
    eng::PublisherAnalytics::LevelCompleted(shownLevelNumber);
}
void Failed(int shownLevelNumber) {
    eng::PublisherAnalytics::LevelFailed(shownLevelNumber);
}

}  // namespace LevelEvents
