/*
 * Checks calls to the social SDK and passes them on as "social" events to the analytics record.
 * One flag gates this: app activation and app events are refused with a warning until
 * initialisation has set it, and Reset clears it again.
 */
#include "platform/services/AnalyticsSocial.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/AnalyticsSettings.h"

namespace eng {

namespace {

bool g_initialized = false;

}  // namespace

bool SocialSdk::IsInitialized() {
    return g_initialized;
}

void SocialSdk::Init(const std::function<void()>& onInitComplete) {
    if (!g_initialized) {
        // Kept apart from the flag that Reset clears, so the notice appears at most once in a
        // process even when Reset and Init are repeated.
        static bool toldUnconfigured = false;
        if (!toldUnconfigured && !AnalyticsSettings::Current().SocialConfigured()) {
            toldUnconfigured = true;
            Log::Info(
                "analytics: no social app id configured; app events are recorded locally only");
        }
        // Set before the callback runs, so the callback may already log events.
        g_initialized = true;
        Analytics::Record("social", "init", AnalyticsParams::object());
    }
    if (onInitComplete) onInitComplete();
}

void SocialSdk::ActivateApp() {
    if (!g_initialized) {
        Log::Warning("analytics: ActivateApp before the social SDK was initialised; ignored");
        return;
    }
    Analytics::Record("social", "activate_app", AnalyticsParams::object());
}

void SocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const AnalyticsParams& params) {
    if (name.empty()) {
        Log::Warning("analytics: an app event needs a name; ignored");
        return;
    }
    if (!g_initialized) {
        Log::Warning("analytics: app event \"" + name +
                     "\" before the social SDK was initialised; ignored");
        return;
    }
    AnalyticsParams fields = AnalyticsParams::object();
    fields["event"] = name;
    if (valueToSum) {
        // JSON has no form for NaN or infinity, so such a value is left out and the event still
        // goes.
        if (std::isfinite(*valueToSum))
            fields["valueToSum"] = *valueToSum;
        else
            Log::Warning("analytics: app event \"" + name +
                         "\": value to sum is not a number; sent without it");
    }
    // With name "buy", value 2.5 and null parameters, the fields become {"event": "buy",
    // "valueToSum": 2.5, "params": {}}; `params` is present in all three cases.
    if (params.is_object())
        fields["params"] = params;
    else if (params.is_null())
        fields["params"] = AnalyticsParams::object();
    else {
        Log::Warning("analytics: app event \"" + name +
                     "\": parameters must be an object; sent without them");
        fields["params"] = AnalyticsParams::object();
    }
    Analytics::Record("social", "app_event", std::move(fields));
}

void SocialSdk::Reset() {
    g_initialized = false;
}

}  // namespace eng
