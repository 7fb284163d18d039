#pragma once
// The social platform's SDK as the game uses it: initialise (with a completion
// callback), activate the app, and log app events with an optional value to sum
// and a parameter dictionary. Initialisation completes at once; the SDK's state
// lasts for the process (the engine's Clear resets it for tests).
#include <functional>
#include <optional>
#include <string>

#include "platform/services/Analytics.h"

namespace eng {

class SocialSdk {
  public:
    static bool IsInitialized();
    // Initialises, then calls `onInitComplete` (also when already initialised).
    static void Init(const std::function<void()>& onInitComplete = {});
    // Tells the service the app came to the front. Before Init: logged and ignored.
    static void ActivateApp();
    // `name` must not be empty; `params` must be an object (or null for none).
    static void LogAppEvent(const std::string& name, std::optional<float> valueToSum = std::nullopt,
                            const AnalyticsParams& params = AnalyticsParams::object());
    static void Reset();
};

}  // namespace eng
