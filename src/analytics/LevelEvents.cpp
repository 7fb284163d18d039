/*
 * Passes the game's level events on to the publisher's analytics. Install subscribes three
 * listeners, and each hands the event's level number on unchanged. The subscriptions sit in a
 * function-local static, so calling Install again adds no second set and nothing is reported
 * twice.
 */
#include "analytics/LevelEvents.h"

#include "framework/GameEvents.h"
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

void Install() {
    // For the whole run: installed once, never dropped.
    static const GameEvents::Subscription subscriptions[] = {
        GameEvents::Listen<LevelStarted>([](const LevelStarted& e) { Started(e.level); }),
        GameEvents::Listen<LevelWon>([](const LevelWon& e) { Completed(e.level); }),
        GameEvents::Listen<LevelLost>([](const LevelLost& e) { Failed(e.level); }),
    };
}

}  // namespace LevelEvents
