/*
 * Builds the analytics settings from JSON text and the environment, and keeps the set in use. The
 * first request for the current settings triggers a load: the installed reader supplies the text,
 * the parser fills the identifiers, and environment variables are then laid over them. Problems
 * are gathered as messages, so a faulty file still yields settings, if emptier ones. A reader
 * installed after that first load has no effect until the next reload.
 */
#include "platform/services/AnalyticsSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Log.h"

namespace eng {

namespace {

// `current` stays empty until the first load or Set, which is how Current knows whether to load.
struct SettingsState {
    std::optional<AnalyticsSettings> current;
    std::vector<std::string> errors;
    AnalyticsSettings::ConfigReader reader;
};

SettingsState& S() {
    static SettingsState state;
    return state;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// An empty variable counts as unset, so the environment can replace an identifier but not blank
// it.
void Override(std::string& field, const char* envName) {
    std::string v = Env(envName);
    if (!v.empty()) field = std::move(v);
}

// Reads one service's section: known identifier fields as strings; secrets refused.
void ReadSection(const nlohmann::json& root, const char* section,
                 std::initializer_list<std::pair<const char*, std::string*>> ids,
                 std::initializer_list<std::pair<const char*, const char*>> secrets,
                 const std::string& file, std::vector<std::string>& errors) {
    auto it = root.find(section);
    if (it == root.end()) return;
    const std::string where = file + ": /" + section;
    if (!it->is_object()) {
        errors.push_back(where + ": expected an object");
        return;
    }
    // A key is matched against both lists, case-sensitively, and otherwise reported: {"social":
    // {"appid": "1"}} gives a message ending in "/social/appid: unknown setting". A value of the
    // wrong type leaves its field untouched.
    for (auto f = it->begin(); f != it->end(); ++f) {
        bool known = false;
        for (auto& [key, out] : ids)
            if (f.key() == key) {
                known = true;
                if (f.value().is_string())
                    *out = f.value().get<std::string>();
                else
                    errors.push_back(where + "/" + key + ": expected a string");
            }
        for (auto& [key, envName] : secrets)
            if (f.key() == key) {
                known = true;
                // The message names the key and the variable but not the value, which would
                // otherwise end up in the log.
                errors.push_back(where + "/" + key +
                                 ": secret keys do not belong in the assets; set " + envName +
                                 " in the environment instead");
            }
        if (!known) errors.push_back(where + "/" + f.key() + ": unknown setting");
    }
}

AnalyticsSettings LoadFromAssets(std::vector<std::string>& errors) {
    const std::string text = S().reader ? S().reader(errors) : std::string();
    return AnalyticsSettings::FromText(text, AnalyticsSettings::kConfigAsset, errors);
}

}  // namespace

AnalyticsSettings AnalyticsSettings::FromText(const std::string& text, const std::string& file,
                                              std::vector<std::string>& errors) {
    AnalyticsSettings s;
    if (!text.empty()) {
        // With exceptions off, bad JSON comes back as a discarded value to test for.
        const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
        if (root.is_discarded() || !root.is_object()) {
            errors.push_back(file + ": /: expected a JSON object");
        } else {
            for (auto it = root.begin(); it != root.end(); ++it)
                if (it.key() != "publisher" && it.key() != "social")
                    errors.push_back(file + ": /" + it.key() + ": unknown section");
            ReadSection(root, "publisher", {{"gameKey", &s.publisherGameKey}},
                        {{"secretKey", "SUDSRUN_PUBLISHER_SECRET_KEY"}}, file, errors);
            ReadSection(root, "social",
                        {{"appId", &s.socialAppId}, {"displayName", &s.socialDisplayName}},
                        {{"clientToken", "SUDSRUN_SOCIAL_CLIENT_TOKEN"}}, file, errors);
        }
    }
    // Runs after the file and also when there is no text, so the environment wins and is enough by
    // itself.
    Override(s.publisherGameKey, "SUDSRUN_PUBLISHER_GAME_KEY");
    Override(s.socialAppId, "SUDSRUN_SOCIAL_APP_ID");
    s.publisherSecretKey = Env("SUDSRUN_PUBLISHER_SECRET_KEY");
    s.socialClientToken = Env("SUDSRUN_SOCIAL_CLIENT_TOKEN");
    return s;
}

void AnalyticsSettings::SetConfigReader(ConfigReader reader) {
    S().reader = std::move(reader);
}

// The reference is to the stored object, so a later Set or Reload changes what it shows.
const AnalyticsSettings& AnalyticsSettings::Current() {
    if (!S().current) Reload();
    return *S().current;
}

void AnalyticsSettings::Set(const AnalyticsSettings& settings) {
    S().current = settings;
    S().errors.clear();
}

void AnalyticsSettings::Reload() {
    std::vector<std::string> errors;
    S().current = LoadFromAssets(errors);
    // A bad analytics file must not stop the game: the services go on unconfigured.
    for (const std::string& e : errors) Log::Error("analytics settings: " + e);
    S().errors = std::move(errors);
}

const std::vector<std::string>& AnalyticsSettings::Errors() {
    return S().errors;
}

}  // namespace eng
