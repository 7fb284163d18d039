#pragma once
// Where the key-value store keeps its rows: the SQLite file on native builds,
// browser storage on the web. The store (Store.h) keeps the values in memory
// and the batch depth; a backend only writes, and groups writes between Begin
// and Commit so that they reach storage together or not at all.
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/StoreValue.h"

namespace eng {

class StoreBackend {
  public:
    virtual ~StoreBackend() = default;

    // Opens the storage named by `path` and fills `entries` with what it holds
    // (unusable rows skipped with a warning). Empty string on success, else
    // what went wrong, naming the path.
    virtual std::string Open(const std::string& path, std::vector<StoreEntry>& entries) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual const std::string& Path() const = 0;

    // Each returns true once the change is stored (inside a batch: once it has
    // joined the batch); on failure it logs an error.
    virtual bool Put(std::string_view key, const StoreValue& value) = 0;
    virtual bool Erase(std::string_view key) = 0;
    virtual bool EraseAll() = 0;

    // A batch: the writes after Begin are kept back until Commit stores them
    // all at once; Rollback drops them. Never nested (the store counts depth).
    virtual bool Begin() = 0;
    virtual bool Commit() = 0;
    virtual void Rollback() = 0;
};

}  // namespace eng
