/*
 * Builds the records for the three level events of the "publisher" service and passes them to
 * Analytics::Record, with Send doing the shared work. A missing game key does not stop an event
 * from being recorded.
 */
#include "platform/services/AnalyticsPublisher.h"

#include "platform/core/Log.h"
#include "platform/services/AnalyticsSettings.h"

namespace eng {

namespace {

void Send(const char* name, int level, const AnalyticsParams& params) {
    // Lasts for the process, so the notice appears at most once.
    static bool toldUnconfigured = false;
    if (!toldUnconfigured && !AnalyticsSettings::Current().PublisherConfigured()) {
        toldUnconfigured = true;
        Log::Info(
            "analytics: no publisher game key configured; level events are recorded locally only");
    }
    AnalyticsParams fields = AnalyticsParams::object();
    fields["level"] = level;
    if (params.is_object()) {
        // Empty or null parameters add no key: level 3 without any gives {"level": 3}.
        if (!params.empty()) fields["params"] = params;
    } else if (!params.is_null()) {
        Log::Warning(std::string("analytics: ") + name +
                     ": parameters must be an object; sent without them");
    }
    Analytics::Record("publisher", name, std::move(fields));
}

}  // namespace

void PublisherAnalytics::LevelStarted(int level, const AnalyticsParams& params) {
    Send("level_started", level, params);
}
void PublisherAnalytics::LevelCompleted(int level, const AnalyticsParams& params) {
    Send("level_completed", level, params);
}
void PublisherAnalytics::LevelFailed(int level, const AnalyticsParams& params) {
    Send("level_failed", level, params);
}

}  // namespace eng
