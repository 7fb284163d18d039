/*
 * Holds the texts of one language and looks them up by key. Choosing a language reads its table
 * into a temporary map and swaps that into the shared state only when the whole table is good;
 * lookups made before any choice load the default table first. Labels keep a copy of their text,
 * so a change of language shows only after Refresh has run. Validation takes a path of its own and
 * compares each table, in both directions, with the keys gathered from code, scenes and templates.
 */
#include "platform/ui/TextTable.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/LoadContext.h"
#include "platform/assets/Validate.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/StorePrefs.h"
#include "platform/ui/Text.h"

namespace eng {

namespace TextTable {

namespace {

namespace fs = std::filesystem;

struct State {
    std::string requested, device;
    std::string language;  // empty until a table is loaded
    std::map<std::string, std::string, std::less<>> texts;
    std::set<std::string, std::less<>> warned;
    std::set<std::string> codeKeys;
    std::vector<std::function<void(std::set<std::string>&)>> keySources;
    bool chosen = false;  // a table was asked for (tools that never choose get Chinese)
};

// Built at the first call, so static initialisers elsewhere can already declare keys.
State& S() {
    static State s;
    return s;
}

std::string PathOf(const std::string& code) {
    return "texts/" + code + ".json";
}

// The table's texts, or nothing (errors in ctx) when the file is not a table.
bool ReadTable(const std::string& path, std::map<std::string, std::string, std::less<>>& out,
               std::string* name, LoadContext& ctx) {
    auto json = AssetDatabase::Get().LoadJson(path, ctx);
    if (!json) return false;
    if (!json->is_object() || !json->contains("name") || !(*json)["name"].is_string()) {
        ctx.FailAt(path, "/name", "a text table needs its language's name");
        return false;
    }
    if (!json->contains("texts") || !(*json)["texts"].is_object()) {
        ctx.FailAt(path, "/texts", "a text table needs an object of texts by key");
        return false;
    }
    // Goes on past a bad entry so that one run reports them all. By then `out` already holds the
    // good entries, so a caller must not use it when the result is false.
    bool ok = true;
    for (const auto& [key, value] : (*json)["texts"].items()) {
        if (!value.is_string()) {
            ctx.FailAt(path, "/texts/" + key, "a text must be a string");
            ok = false;
            continue;
        }
        out[key] = value.get<std::string>();
    }
    if (name) *name = (*json)["name"].get<std::string>();
    return ok;
}

// Every key a Text names in the scenes and templates (as a component or in an override).
void CollectAssetKeys(const nlohmann::json& node, std::set<std::string>& out) {
    if (node.is_object()) {
        // Two shapes count: a component such as {"type": "Text", "key": "a"} and an override such
        // as {"Text": {"key": "a"}}. A "key" in any other object is passed over, since other data
        // may use that name too.
        const auto type = node.find("type");
        const bool isText = type != node.end() && type->is_string() && *type == "Text";
        const auto key = node.find("key");
        if (isText && key != node.end() && key->is_string()) out.insert(key->get<std::string>());
        const auto over = node.find("Text");
        if (over != node.end() && over->is_object()) {
            const auto k = over->find("key");
            if (k != over->end() && k->is_string()) out.insert(k->get<std::string>());
        }
        for (const auto& [name, child] : node.items()) CollectAssetKeys(child, out);
    } else if (node.is_array()) {
        for (const auto& child : node) CollectAssetKeys(child, out);
    }
}

// Starts from the declared keys, lets the sources add theirs, then reads every .json file below
// the two folders. A folder that does not exist adds nothing.
std::set<std::string> UsedKeys(LoadContext& ctx) {
    std::set<std::string> used = S().codeKeys;
    for (const auto& source : S().keySources) source(used);
    AssetDatabase& db = AssetDatabase::Get();
    for (const char* folder : {"scenes", "templates"}) {
        std::error_code ec;
        const fs::path top = fs::path(db.Root()) / folder;
        if (!fs::is_directory(top, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(top, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            if (!it->is_regular_file() || it->path().extension() != ".json") continue;
            // A context for this file alone: a scene that fails to load adds no keys, and its
            // errors do not appear among those of the table being checked.
            LoadContext fileCtx;
            if (auto json =
                    db.LoadJson(fs::relative(it->path(), db.Root()).generic_string(), fileCtx))
                CollectAssetKeys(*json, used);
        }
    }
    return used;
}

void CheckTable(const std::string& path, LoadContext& ctx) {
    std::map<std::string, std::string, std::less<>> texts;
    if (!ReadTable(path, texts, nullptr, ctx)) return;
    // A used key without a text fails, and so does a text whose key is not used. A key built at
    // run time therefore has to be declared, or its text is reported as unused.
    const std::set<std::string> used = UsedKeys(ctx);
    for (const std::string& key : used)
        if (!texts.count(key)) ctx.FailAt(path, "/texts", "no text for the key \"" + key + "\"");
    for (const auto& [key, text] : texts)
        if (!used.count(key))
            ctx.FailAt(path, "/texts/" + key, "nothing uses the key \"" + key + "\"");
}

}  // namespace

void Install() {
    RegisterAssetValidator("texts", CheckTable);
}

void SetRequested(std::string code) {
    S().requested = std::move(code);
}

void SetDevice(std::string code) {
    S().device = std::move(code);
}

void Choose() {
    S().chosen = true;
    const std::string stored = Prefs::GetString("Language");
    // An empty code, or one whose table is missing or broken, falls through to the next. With "fr"
    // requested but no fr.json, nothing stored and the device at "en", the English table is
    // loaded.
    for (const std::string& code : {S().requested, stored, S().device})
        if (!code.empty() && SetLanguage(code)) return;
    if (!SetLanguage(kDefaultLanguage)) {
        // No tables at all (a scratch asset folder): labels read their keys.
        S().language.clear();
        // The empty language also tells Get not to warn, as every key would be missing.
        S().texts.clear();
    }
}

std::vector<std::string> Languages() {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path top = fs::path(AssetDatabase::Get().Root()) / "texts";
    // A missing folder sets `ec`, which ends the loop at once and gives an empty list.
    for (auto it = fs::directory_iterator(top, ec); !ec && it != fs::directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json")
            out.push_back(it->path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

bool SetLanguage(const std::string& code) {
    // The code becomes part of a path, so separators and dots are refused: "../x" cannot lead out
    // of the texts folder.
    if (code.empty() || code.find_first_of("/\\.") != std::string::npos) return false;
    if (!AssetDatabase::Get().IsFile(PathOf(code))) return false;
    // Read into a local map, so a table that fails leaves the current language and its texts in
    // force.
    std::map<std::string, std::string, std::less<>> texts;
    LoadContext ctx(PathOf(code));
    if (!ReadTable(PathOf(code), texts, nullptr, ctx)) {
        for (const std::string& e : ctx.errors()) Log::Error(e);
        return false;
    }
    S().chosen = true;
    S().language = code;
    S().texts = std::move(texts);
    // Warnings are counted per table: a key already reported for the old language may be missing
    // from the new one too.
    S().warned.clear();
    return true;
}

const std::string& Language() {
    return S().language;
}

std::string LanguageName(const std::string& code) {
    std::map<std::string, std::string, std::less<>> texts;
    std::string name;
    LoadContext ctx;
    // The file is looked for first, so an unknown code gives itself back without a load error; a
    // broken table does the same.
    if (!AssetDatabase::Get().IsFile(PathOf(code)) || !ReadTable(PathOf(code), texts, &name, ctx))
        return code;
    return name;
}

std::string Get(std::string_view key, std::string_view arg) {
    if (!S().chosen) {
        // Set before the load, so a missing default table is tried once and not at every lookup.
        S().chosen = true;
        SetLanguage(kDefaultLanguage);
    }
    auto it = S().texts.find(key);
    std::string text;
    if (it != S().texts.end()) {
        text = it->second;
    } else {
        text = std::string(key);
        // insert().second is true only the first time a key goes in, which limits the warning to
        // one per key.
        if (!S().language.empty() && S().warned.insert(std::string(key)).second)
            Log::Warning("no text for the key \"" + text + "\" in the table \"" + S().language +
                         "\"");
    }
    // Only the first "{}" is filled: "Level {}" with "12" gives "Level 12", and with an empty arg
    // "Level ". A key standing in for its missing text is treated the same way.
    if (const size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, arg);
    return text;
}

void Refresh() {
    for (const auto& go : Engine::Get().AllObjects())
        for (Text* label : go->GetComponents<Text>()) label->ReadKey();
}

void DeclareCodeKeys(std::initializer_list<const char*> keys) {
    for (const char* k : keys) S().codeKeys.insert(k);
}

void DeclareCodeKeySource(std::function<void(std::set<std::string>& keys)> source) {
    S().keySources.push_back(std::move(source));
}

std::string CodeOfLocale(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c == '-' || c == '_' || c == '.' || c == '@') break;
        // Lower-cased by hand for A to Z only, so the result does not depend on the process's C
        // locale.
        code += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    // Two or three plain letters make a code. "C.UTF-8" is cut to "c" and "POSIX" becomes "posix",
    // so both give an empty string, which Choose skips.
    if (code.size() < 2 || code.size() > 3 ||
        !std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return {};
    return code;
}

}  // namespace TextTable

}  // namespace eng
