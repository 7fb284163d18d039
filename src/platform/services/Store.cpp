#include "platform/services/Store.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace eng {

std::string Store::Open(const std::string& path) {
    Close();
    std::vector<StoreEntry> entries;
    std::string error = file_.Open(path, entries);
    if (!error.empty()) return error;
    cache_.reserve(entries.size());
    for (auto& entry : entries) cache_.insert_or_assign(std::move(entry.key), Slot{std::move(entry.value)});
    return {};
}

void Store::Close() {
    file_.Close();
    cache_.clear();
    warned_.clear();
}

template <class T>
const T* Store::Find(std::string_view key) {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    if (const T* value = std::get_if<T>(&it->second.value)) return value;
    if (warned_.find(key) == warned_.end()) {
        warned_.emplace(key);
        const StoreValue wanted{std::in_place_type<T>};
        Log::Warning("store key '" + std::string(key) + "' holds " + StoreTypeName(TypeOf(it->second.value)) +
                     ", read as " + StoreTypeName(TypeOf(wanted)) + "; using the default");
    }
    return nullptr;
}

int Store::GetInt(std::string_view key, int defaultValue) {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float Store::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string Store::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

bool Store::HasKey(std::string_view key) const { return cache_.find(key) != cache_.end(); }

bool Store::Set(std::string_view key, StoreValue value) {
    auto it = cache_.find(key);
    // Games write the same value every frame at times; the file already has it.
    if (it != cache_.end() && it->second.saved && SameStoredValue(it->second.value, value)) return true;
    const bool saved = file_.Put(key, value);
    if (it != cache_.end()) it->second = Slot{std::move(value), saved};
    else cache_.emplace(std::string(key), Slot{std::move(value), saved});
    if (auto w = warned_.find(key); w != warned_.end()) warned_.erase(w);
    return saved;
}

bool Store::SetInt(std::string_view key, int value) { return Set(key, value); }
bool Store::SetFloat(std::string_view key, float value) { return Set(key, value); }
bool Store::SetString(std::string_view key, std::string_view value) { return Set(key, std::string(value)); }

bool Store::DeleteKey(std::string_view key) {
    const bool saved = file_.Erase(key);
    if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
    if (auto w = warned_.find(key); w != warned_.end()) warned_.erase(w);
    return saved;
}

bool Store::DeleteAll() {
    const bool saved = file_.EraseAll();
    cache_.clear();
    warned_.clear();
    return saved;
}

std::vector<StoreEntry> Store::AllEntries() const {
    std::vector<StoreEntry> entries;
    entries.reserve(cache_.size());
    for (const auto& [key, slot] : cache_) entries.push_back({key, slot.value});
    std::sort(entries.begin(), entries.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
    return entries;
}

}  // namespace eng
