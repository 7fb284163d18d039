/*
 * Stores each value as a small JSON text in a TextStorage area and makes a group of writes land
 * whole by way of a journal entry. Every change becomes a Staged op: outside a batch it normally
 * goes straight to Apply, inside one it waits in staged_ until Commit. WriteThroughJournal writes
 * the journal, then the keys, then removes the journal, and Open replays a journal left behind
 * before it fills the entries. While unfinished_ holds ops, single writes take the journal path
 * too. Until Open has set storage_, writes return false.
 */
#include "platform/services/StoreBrowser.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace eng {
namespace {
// Empty until SetDefaultStorage is called; Open asks it for a new area each time, so a change does
// not touch a store already open.
std::function<std::unique_ptr<TextStorage>()>& DefaultStorage() {
    static std::function<std::unique_ptr<TextStorage>()> make;
    return make;
}
}  // namespace

void StoreBrowser::SetDefaultStorage(std::function<std::unique_ptr<TextStorage>()> make) {
    DefaultStorage() = std::move(make);
}

std::string StoreBrowser::Encode(const StoreValue& value) {
    nlohmann::json j = nlohmann::json::object();
    j["type"] = StoreTypeName(TypeOf(value));
    std::visit([&](const auto& v) { j["value"] = v; }, value);
    return j.dump();
}

std::optional<StoreValue> StoreBrowser::Decode(std::string_view text) {
    // With exceptions off, bad text parses to a discarded value, which fails the object test
    // below.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || j.size() != 2) return std::nullopt;
    const auto type = j.find("type");
    const auto value = j.find("value");
    if (type == j.end() || value == j.end() || !type->is_string()) return std::nullopt;
    const std::string& name = type->get_ref<const std::string&>();
    if (name == "int") {
        if (!value->is_number_integer()) return std::nullopt;
        // Large unsigned numbers are refused before the signed read, which would wrap them:
        // 18446744073709551615 would turn into -1 and pass the range check.
        if (value->is_number_unsigned() &&
            value->get<unsigned long long>() > unsigned(std::numeric_limits<int>::max()))
            return std::nullopt;
        const long long v = value->get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return std::nullopt;
        return StoreValue{int(v)};
    }
    if (name == "float") {
        if (!value->is_number()) return std::nullopt;
        const double d = value->get<double>();
        const float f = float(d);
        // Both are tested because 1e39 is finite as a double but infinite as a float.
        if (!std::isfinite(d) || !std::isfinite(f)) return std::nullopt;
        return StoreValue{f};
    }
    if (name == "string") {
        if (!value->is_string()) return std::nullopt;
        return StoreValue{value->get<std::string>()};
    }
    return std::nullopt;
}

std::string StoreBrowser::Open(const std::string& prefix, std::vector<StoreEntry>& entries) {
    Close();
    // given_ is moved out by the first Open that finds it; a later Open falls through to the
    // default area, or to an empty memory area.
    if (given_)
        storage_ = std::move(given_);
    else if (DefaultStorage())
        storage_ = DefaultStorage()();
    if (!storage_) storage_ = std::make_unique<MemoryTextStorage>();
    prefix_ = prefix;
    std::vector<std::pair<std::string, std::string>> raw;
    if (!storage_->List(prefix_, raw)) {
        Log::Error("browser storage cannot be read; progress is kept for this session only");
        // storage_ stays set, so the store counts as open and writes are still tried; the flag
        // keeps Failed from logging a second error.
        reported_ = true;
        return {};
    }
    // An unfinished batch: read whole on top of the entries, then written out.
    std::vector<std::pair<std::string, std::string>> journal;
    std::vector<Staged> ops;
    if (storage_->List(JournalKey(), journal))
        for (const auto& [key, text] : journal) {
            // The listing matches by prefix, so it can also return the journal of a store whose
            // prefix merely starts with this one.
            if (key != JournalKey()) continue;
            if (!DecodeJournal(text, ops)) {
                Log::Warning("browser storage: ignoring an unreadable batch journal");
                storage_->Remove(key);
                // DecodeJournal appends as it reads, so ops may hold the first part of a rejected
                // batch.
                ops.clear();
            }
        }
    // Replaying on the listed rows makes the entries right even if writing the ops out fails
    // below. With level 2 listed and level 3 in the journal, the old row goes and only 3 is
    // returned.
    for (const Staged& op : ops) {
        if (op.all) {
            raw.clear();
            continue;
        }
        const std::string fullKey = prefix_ + op.key;
        raw.erase(std::remove_if(raw.begin(), raw.end(),
                                 [&](const auto& entry) { return entry.first == fullKey; }),
                  raw.end());
        if (op.value) raw.emplace_back(fullKey, Encode(*op.value));
    }
    if (!ops.empty()) {
        Log::Info("browser storage: finishing a batch that was cut off");
        bool ok = true;
        // Apply stands before ok so that it runs for each op, even after an earlier one failed.
        for (const Staged& op : ops) ok = Apply(op) && ok;
        if (ok)
            storage_->Remove(JournalKey());
        else
            unfinished_ = std::move(ops);
    }
    for (auto& [fullKey, text] : raw) {
        std::string key = fullKey.substr(prefix_.size());
        std::optional<StoreValue> value = Decode(text);
        if (key.empty() || !value) {
            Log::Warning("browser storage: ignoring entry '" + fullKey +
                         "' (not a stored value); using the default");
            continue;
        }
        entries.push_back({std::move(key), std::move(*value)});
    }
    return {};
}

// Drops staged writes and the in-memory copy of unfinished ones; a journal in storage stays there
// for the next Open.
void StoreBrowser::Close() {
    storage_.reset();
    prefix_.clear();
    staged_.clear();
    unfinished_.clear();
    staging_ = false;
    reported_ = false;
}

// Returns false so that callers can return its result directly. Logs once until Close resets the
// flag.
bool StoreBrowser::Failed(const std::string& what) {
    if (!reported_) {
        reported_ = true;
        Log::Error("browser storage refused to " + what +
                   "; progress is kept for this session only");
    }
    return false;
}

// Each op sets or removes a whole value, so a replay may repeat ops that already reached their
// keys.
bool StoreBrowser::Apply(const Staged& op) {
    if (!storage_) return false;
    if (op.all) {
        // With prefix "sudsrun/" the journal sits under "~batch:sudsrun/", outside this listing,
        // so it survives until the remaining ops are done.
        std::vector<std::pair<std::string, std::string>> raw;
        if (!storage_->List(prefix_, raw)) return Failed("delete every key");
        bool ok = true;
        for (const auto& entry : raw) ok = storage_->Remove(entry.first) && ok;
        return ok ? true : Failed("delete every key");
    }
    const std::string fullKey = prefix_ + op.key;
    if (!op.value) return storage_->Remove(fullKey) ? true : Failed("delete key '" + op.key + "'");
    return storage_->Write(fullKey, Encode(*op.value)) ? true
                                                       : Failed("write key '" + op.key + "'");
}

// Setting level to 3 and then erasing skin gives two objects: one with key "level" and the encoded
// value as its entry text, one with key "skin" alone. A missing entry means erase.
std::string StoreBrowser::EncodeJournal(const std::vector<Staged>& ops) {
    nlohmann::json list = nlohmann::json::array();
    for (const Staged& op : ops) {
        nlohmann::json j = nlohmann::json::object();
        if (op.all)
            j["all"] = true;
        else
            j["key"] = op.key;
        if (op.value) j["entry"] = Encode(*op.value);
        list.push_back(std::move(j));
    }
    return list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One malformed element rejects the whole list, since half a batch must not be applied.
bool StoreBrowser::DecodeJournal(const std::string& text, std::vector<Staged>& ops) {
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) return false;
    for (const nlohmann::json& j : list) {
        if (!j.is_object()) return false;
        Staged op;
        const auto all = j.find("all"), key = j.find("key"), entry = j.find("entry");
        op.all = all != j.end() && *all == true;
        if (!op.all) {
            if (key == j.end() || !key->is_string() || key->get_ref<const std::string&>().empty())
                return false;
            op.key = key->get<std::string>();
        }
        if (entry != j.end()) {
            if (!entry->is_string() || op.all) return false;
            op.value = Decode(entry->get_ref<const std::string&>());
            if (!op.value) return false;
        }
        ops.push_back(std::move(op));
    }
    return true;
}

bool StoreBrowser::WriteThroughJournal(std::vector<Staged> ops) {
    if (!storage_) return false;
    // Older unfinished ops come first, so for a key in both lists the newer value is applied last
    // and wins.
    std::vector<Staged> all = unfinished_;
    all.insert(all.end(), ops.begin(), ops.end());
    if (!storage_->Write(JournalKey(), EncodeJournal(all))) return Failed("write a batch");
    bool ok = true;
    for (const Staged& op : all) ok = Apply(op) && ok;
    // If the keys are written but the journal cannot be removed, the ops stay in unfinished_,
    // because that journal would be replayed at the next Open. The result is still true, as the
    // keys hold their values.
    if (ok && storage_->Remove(JournalKey()))
        unfinished_.clear();
    else
        unfinished_ = std::move(all);
    return ok;
}

bool StoreBrowser::Put(std::string_view key, const StoreValue& value) {
    Staged op{std::string(key), value, false};
    if (staging_) {
        staged_.push_back(std::move(op));
        // True only says the op was staged; a refusal by the area shows at Commit.
        return storage_ != nullptr;
    }
    // While a journal stands, a direct write would be overwritten by its older value at the next
    // Open, so the new op joins the journal instead.
    return unfinished_.empty() ? Apply(op) : WriteThroughJournal({std::move(op)});
}

bool StoreBrowser::Erase(std::string_view key) {
    Staged op{std::string(key), std::nullopt, false};
    if (staging_) {
        staged_.push_back(std::move(op));
        return storage_ != nullptr;
    }
    return unfinished_.empty() ? Apply(op) : WriteThroughJournal({std::move(op)});
}

bool StoreBrowser::EraseAll() {
    Staged op{{}, std::nullopt, true};
    if (staging_) {
        staged_.clear();  // nothing staged before a delete-all can matter
        staged_.push_back(std::move(op));
        return storage_ != nullptr;
    }
    return unfinished_.empty() ? Apply(op) : WriteThroughJournal({std::move(op)});
}

bool StoreBrowser::Begin() {
    // Staging starts even without storage, so a batch on a closed store collects its ops and
    // Commit returns false.
    staging_ = true;
    staged_.clear();
    return storage_ != nullptr;
}

bool StoreBrowser::Commit() {
    staging_ = false;
    std::vector<Staged> ops = std::move(staged_);
    staged_.clear();
    if (ops.empty()) return storage_ != nullptr;
    // One write is whole by itself.
    if (ops.size() == 1 && unfinished_.empty()) return Apply(ops.front());
    return WriteThroughJournal(std::move(ops));
}

// Nothing reaches storage before Commit, so clearing the list undoes the batch.
void StoreBrowser::Rollback() {
    staging_ = false;
    staged_.clear();
}

}  // namespace eng
