#pragma once
// The texts a player reads, by key, one table per language: assets/texts/CODE.json
//   {"name": "English", "texts": {"level.label": "Level {}", ...}}
// A "{}" in a text stands for the one value a label shows with it (a level
// number, a weight). Labels name their text by key (Text's "key" field or
// Text::SetKeyed) and follow the language when it changes.
//
// The language: the one asked for on the command line, else the stored setting
// "Language", else the device's language (window and web shells only), else
// Chinese, each only when a table exists for it.
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

namespace TextTable {

constexpr const char* kDefaultLanguage = "zh";

// Adds the texts folder's check to --validate; RegisterPlatformComponents calls it.
void Install();

// What the shell knows before the scene is built: a language asked for (--lang,
// empty for none) and the device's (empty in headless runs).
void SetRequested(std::string code);
void SetDevice(std::string code);
// Chooses the language as described above and loads its table.
void Choose();

// The codes of the tables under assets/texts, sorted.
std::vector<std::string> Languages();
// Loads a table; false (and nothing changes) when there is none for the code.
bool SetLanguage(const std::string& code);
const std::string& Language();
// The table's own name for its language ("中文", "English").
std::string LanguageName(const std::string& code);

// The text of a key in the current language ("{}" filled with arg). A key the
// table lacks reads as the key itself (with a warning once).
std::string Get(std::string_view key, std::string_view arg = {});
// Every label with a key, in every object of the scene (inactive ones too),
// reads its text again.
void Refresh();

// Keys the code writes into labels (each once, at start-up): --validate
// requires them in every table, and every key of a table to be used.
void DeclareCodeKeys(std::initializer_list<const char*> keys);
// Keys the code makes from data files (a skin's name from its file's name):
// `source` adds those of the asset folder under check (AssetDatabase's root),
// which --validate then treats as the declared ones.
void DeclareCodeKeySource(std::function<void(std::set<std::string>& keys)> source);

// A language code from a locale name: "en-US", "en_GB.UTF-8" → "en"; "zh-Hans-CN" → "zh".
std::string CodeOfLocale(std::string_view locale);

}  // namespace TextTable

}  // namespace eng
