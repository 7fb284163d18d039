#pragma once
// Identifiers and keys of the two analytics services. Identifiers come from the
// asset file config/analytics.json, e.g.
//   { "publisher": { "gameKey": "..." }, "social": { "appId": "...", "displayName": "..." } }
// and may be overridden by the environment (SUDSRUN_PUBLISHER_GAME_KEY,
// SUDSRUN_SOCIAL_APP_ID). Secret keys (SUDSRUN_PUBLISHER_SECRET_KEY,
// SUDSRUN_SOCIAL_CLIENT_TOKEN) come from the environment only: they never sit in
// the assets, in a log or in the events file.
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct AnalyticsSettings {
    std::string publisherGameKey;
    std::string publisherSecretKey;
    std::string socialAppId;
    std::string socialClientToken;
    std::string socialDisplayName;

    bool PublisherConfigured() const { return !publisherGameKey.empty(); }
    bool SocialConfigured() const { return !socialAppId.empty(); }

    // The identifiers' file, from the asset root.
    static constexpr const char* kConfigAsset = "config/analytics.json";
    // Reads kConfigAsset's text ("" when there is none); problems go to `errors`. The
    // engine's registration (RegisterPlatformComponents) sets the one that reads the
    // asset root; without one only the environment counts.
    using ConfigReader = std::function<std::string(std::vector<std::string>& errors)>;
    static void SetConfigReader(ConfigReader reader);

    // The settings in use: loaded on first use from the asset root and the environment.
    static const AnalyticsSettings& Current();
    // Replaces the settings in use (tests, shells with their own configuration).
    static void Set(const AnalyticsSettings& settings);
    // Loads again from the asset root and the environment.
    static void Reload();
    // What was wrong with the configuration file at the last load (empty if nothing).
    static const std::vector<std::string>& Errors();

    // Reads settings from a file's text plus the environment; problems go to `errors`.
    static AnalyticsSettings FromText(const std::string& text, const std::string& file,
                                      std::vector<std::string>& errors);
};

}  // namespace eng
