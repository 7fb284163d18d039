#pragma once
// The persistent key-value store: ints, floats and strings under text keys, read
// from a cache of the whole table, every write committed to the file at once.
//
// A key holds one type at a time. Reading it as another type returns the
// caller's default (as a game expects: GetInt on a float key gives the default)
// and logs one warning per key until the key is written again. Setting a key
// with another type replaces the old value and type.
//
// A batch groups the writes of one action (a purchase: money, level and
// effect) so that storage gets all of them or none: BeginBatch, the writes,
// CommitBatch, or a StoreBatch in scope. A batch begun inside another joins
// it; only the outermost commit writes.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Error.h"
#include "platform/services/StoreBackend.h"
#include "platform/services/StoreValue.h"

namespace eng {

class Store {
  public:
    // The build's backend (the SQLite file; the browser's storage on the web)
    // unless another is given.
    Store();
    explicit Store(std::unique_ptr<StoreBackend> backend);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens the save file at `path` (":memory:" for a private in-memory store).
    // An unusable file is moved aside and the store starts empty. Returns an
    // empty string on success, else the error, naming the path; the store is
    // then closed.
    [[nodiscard]] Error Open(const std::string& path);
    [[nodiscard]] Error OpenInMemory() { return Open(":memory:"); }
    // Closes the store and keeps its rows in `backend` from the next Open on
    // (the web build's browser storage, a test's recorder).
    void SetBackend(std::unique_ptr<StoreBackend> backend);
    void Close();
    bool IsOpen() const { return backend_->IsOpen(); }
    const std::string& Path() const { return backend_->Path(); }

    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    bool HasKey(std::string_view key) const;

    // Each returns true once the change is committed. On a failed write the value
    // still takes effect for this session (and an error is logged), so the game
    // behaves the same whether or not the disk took it. A closed store keeps
    // values in memory only and returns false. Inside a batch, true means the
    // write joined it; the batch's commit says whether storage took them.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Starts a batch, or joins the one under way.
    void BeginBatch();
    // Ends the innermost batch; the outermost writes every change of the batch
    // at once and returns whether storage took them (inner ones return true).
    // A failed batch leaves storage as it was before it began; its values still
    // hold for this session, as a failed single write's do.
    bool CommitBatch();
    bool InBatch() const { return depth_ > 0; }

    // Every key with its value, sorted by key.
    std::vector<StoreEntry> AllEntries() const;

  private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    struct Slot {
        StoreValue value;
        bool saved = true;  // false while the file lacks this value (its write failed)
    };
    template <class T>
    const T* Find(std::string_view key);
    bool Set(std::string_view key, StoreValue value);
    // Runs one write on the backend; inside a batch a failure spoils the whole batch.
    template <class Op>
    bool Write(std::string_view key, Op write);

    std::unique_ptr<StoreBackend> backend_;
    int depth_ = 0;
    bool begun_ = false;  // the backend's batch is open (after the batch's first write)
    bool batchOk_ = true;
    std::vector<std::string> batchKeys_;  // keys written by the batch under way
    std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>> cache_;
    std::unordered_set<std::string, KeyHash, std::equal_to<>> warned_;
};

// A batch for as long as it lives: begun at construction, committed at the
// end of the scope (or earlier with Commit).
class StoreBatch {
  public:
    explicit StoreBatch(Store& store) : store_(&store) { store_->BeginBatch(); }
    ~StoreBatch() { Commit(); }
    StoreBatch(const StoreBatch&) = delete;
    StoreBatch& operator=(const StoreBatch&) = delete;
    bool Commit() {
        if (!store_) return ok_;
        ok_ = store_->CommitBatch();
        store_ = nullptr;
        return ok_;
    }

  private:
    Store* store_;
    bool ok_ = false;
};

}  // namespace eng
