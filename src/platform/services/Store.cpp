/*
 * Keeps a typed key-value save in memory and passes changes on to a storage backend. Open loads
 * every entry into the cache, and reads are answered from there alone. Set and the deletes go
 * through Write, which sends the change to storage directly or as part of a batch, and then update
 * the cache whether or not storage took it. The flag saved on a slot tells Set whether an equal
 * value may be skipped, and CommitBatch clears it when a batch fails.
 */
#include "platform/services/Store.h"

#include <algorithm>

#include "platform/core/Log.h"
#if defined(SUDSRUN_STORE_BROWSER)
#include "platform/services/StoreBrowser.h"
#else
#include "platform/services/StoreFile.h"
#endif

namespace eng {

// The backend is chosen at build time: the web build has no SQLite.
#if defined(SUDSRUN_STORE_BROWSER)
Store::Store() : Store(std::make_unique<StoreBrowser>()) {}
#else
Store::Store() : Store(std::make_unique<StoreFile>()) {}
#endif

// The backend must not be null: Close, which the destructor also runs, calls it without a check.
Store::Store(std::unique_ptr<StoreBackend> backend) : backend_(std::move(backend)) {}

Store::~Store() {
    Close();
}

// The old backend is closed while it is still owned. The new one is not opened here, so Open must
// follow.
void Store::SetBackend(std::unique_ptr<StoreBackend> backend) {
    Close();
    backend_ = std::move(backend);
}

std::string Store::Open(const std::string& path) {
    Close();
    std::vector<StoreEntry> entries;
    std::string error = backend_->Open(path, entries);
    // The cache was emptied by Close, so after a failed Open reads give their defaults.
    if (!error.empty()) return error;
    cache_.reserve(entries.size());
    for (auto& entry : entries)
        cache_.insert_or_assign(std::move(entry.key), Slot{std::move(entry.value)});
    return {};
}

void Store::Close() {
    if (depth_ > 0) {
        // A batch that never reached its commit is not part of the save.
        Log::Warning("store closed inside a batch; its writes are dropped");
        // Must come before the backend closes; skipped when the batch made no write, as storage
        // was never told of it.
        if (begun_) backend_->Rollback();
        depth_ = 0;
        begun_ = false;
        batchKeys_.clear();
    }
    backend_->Close();
    cache_.clear();
    warned_.clear();
}

// Returns null for a missing key and for a value of another type. Nothing is converted: a stored
// int read through GetFloat gives the default.
template <class T>
const T* Store::Find(std::string_view key) {
    const auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    if (const T* value = std::get_if<T>(&it->second.value)) return value;
    // Warns once per key, so a read repeated every frame does not fill the log. Writing or
    // deleting the key, or closing the store, allows a new warning.
    if (warned_.find(key) == warned_.end()) {
        warned_.emplace(key);
        const StoreValue wanted{std::in_place_type<T>};
        Log::Warning("store key '" + std::string(key) + "' holds " +
                     StoreTypeName(TypeOf(it->second.value)) + ", read as " +
                     StoreTypeName(TypeOf(wanted)) + "; using the default");
    }
    return nullptr;
}

template <class Op>
bool Store::Write(std::string_view key, Op write) {
    // Outside a batch the result is the storage's own answer. Inside one, true only means that
    // nothing has failed so far; CommitBatch has the final word.
    if (depth_ == 0) return write();
    // Storage hears of a batch at its first write: an empty batch costs nothing.
    if (!begun_) {
        begun_ = true;
        batchOk_ = backend_->IsOpen() && backend_->Begin();
    }
    // Noted even when the batch has already failed, because CommitBatch must mark these keys
    // unsaved too. If the second of three Sets fails, the third is not sent and all three keys are
    // marked.
    batchKeys_.emplace_back(key);
    // Once a batch has failed, storage gets none of it: later writes wait for
    // the next Set of their key.
    if (batchOk_ && !write()) batchOk_ = false;
    return batchOk_;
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

bool Store::HasKey(std::string_view key) const {
    return cache_.find(key) != cache_.end();
}

// The cache takes the new value even if storage fails, so the session goes on with it. The slot is
// then unsaved, and setting the same value again retries the write.
bool Store::Set(std::string_view key, StoreValue value) {
    auto it = cache_.find(key);
    // Games write the same value every frame at times; the file already has it.
    if (it != cache_.end() && it->second.saved && SameStoredValue(it->second.value, value))
        return true;
    // Must run before the value is moved into the slot, since the lambda refers to it. Write does
    // not touch the cache, so the iterator found above stays valid.
    const bool saved = Write(key, [&] { return backend_->Put(key, value); });
    if (it != cache_.end())
        it->second = Slot{std::move(value), saved};
    else
        cache_.emplace(std::string(key), Slot{std::move(value), saved});
    if (auto w = warned_.find(key); w != warned_.end()) warned_.erase(w);
    return saved;
}

bool Store::SetInt(std::string_view key, int value) {
    return Set(key, value);
}
bool Store::SetFloat(std::string_view key, float value) {
    return Set(key, value);
}
bool Store::SetString(std::string_view key, std::string_view value) {
    return Set(key, std::string(value));
}

bool Store::DeleteKey(std::string_view key) {
    // Sent even when the cache lacks the key.
    const bool saved = Write(key, [&] { return backend_->Erase(key); });
    if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
    if (auto w = warned_.find(key); w != warned_.end()) warned_.erase(w);
    return saved;
}

bool Store::DeleteAll() {
    // The "*" is only an entry for the batch's key list; EraseAll itself takes no key.
    const bool saved = Write("*", [&] { return backend_->EraseAll(); });
    cache_.clear();
    warned_.clear();
    return saved;
}

void Store::BeginBatch() {
    // Batches nest by counting: only the outermost call resets the batch state, so an inner one
    // joins the batch already open.
    if (depth_++ > 0) return;
    batchKeys_.clear();
    begun_ = false;
    batchOk_ = true;
}

bool Store::CommitBatch() {
    if (depth_ == 0) {
        Log::Warning("store: a batch was committed that was never begun");
        return false;
    }
    // An inner commit stores nothing and its true promises nothing; the commit that brings the
    // depth to 0 decides.
    if (--depth_ > 0) return true;
    if (!begun_) return true;
    begun_ = false;
    // Commit is not tried once a write in the batch has failed.
    const bool ok = batchOk_ && backend_->Commit();
    if (!ok) {
        backend_->Rollback();
        // Storage has none of the batch: the values stay for this session and
        // are written again by their next Set.
        for (const std::string& key : batchKeys_)
            if (auto it = cache_.find(key); it != cache_.end()) it->second.saved = false;
    }
    batchKeys_.clear();
    batchOk_ = true;
    return ok;
}

// Returns copies taken from the cache, so values storage has not accepted are included. Sorting by
// key makes the order independent of the cache's own.
std::vector<StoreEntry> Store::AllEntries() const {
    std::vector<StoreEntry> entries;
    entries.reserve(cache_.size());
    for (const auto& [key, slot] : cache_) entries.push_back({key, slot.value});
    std::sort(entries.begin(), entries.end(),
              [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
    return entries;
}

}  // namespace eng
