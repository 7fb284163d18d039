#pragma once
// The browser side of the key-value store: one text entry per key under a
// prefix ("sudsrun/level" → {"type":"int","value":3}), so that a value keeps its
// type. Every write goes to the area at once, except inside a batch, whose
// writes are staged and written together at its commit.
//
// An entry that is not one of ours (bad JSON, unknown type, a value that does
// not fit its type) is skipped with a warning, so the game reads the default.
// A full or refusing area logs one error and the game goes on with the values
// in memory.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/StoreValue.h"
#include "platform/services/TextStorage.h"

namespace eng {

class StoreBrowser {
public:
    StoreBrowser() = default;
    StoreBrowser(const StoreBrowser&) = delete;
    StoreBrowser& operator=(const StoreBrowser&) = delete;

    // Where stores opened without an area of their own keep their entries (the
    // web shell sets localStorage; unset, a private memory area is used).
    static void SetDefaultStorage(std::function<std::unique_ptr<TextStorage>()> make);

    // Opens the store whose keys start with `prefix` and fills `entries` with
    // the usable ones. Returns an empty string (storage that cannot be read at
    // all is logged, and the store then keeps values in memory only).
    std::string Open(const std::string& prefix, std::vector<StoreEntry>& entries);
    // The same over a given area (tests).
    std::string Open(const std::string& prefix, std::unique_ptr<TextStorage> storage,
                     std::vector<StoreEntry>& entries);
    void Close();
    bool IsOpen() const { return storage_ != nullptr; }
    const std::string& Path() const { return prefix_; }

    // Each returns true once the change is written (or staged in a batch).
    bool Put(std::string_view key, const StoreValue& value);
    bool Erase(std::string_view key);
    bool EraseAll();

    // A batch: writes between Begin and the matching Commit are written together
    // at the outermost Commit; nested batches join the outer one.
    void Begin();
    bool Commit();

    // The entry text for a value, and the value an entry text holds (none when
    // the text is not one of ours).
    static std::string Encode(const StoreValue& value);
    static std::optional<StoreValue> Decode(std::string_view text);

private:
    struct Staged {
        std::string key;                  // empty with `all`
        std::optional<StoreValue> value;  // none: erase
        bool all = false;
    };
    bool Apply(const Staged& op);
    bool Failed(const std::string& what);

    std::unique_ptr<TextStorage> storage_;
    std::string prefix_;
    std::vector<Staged> staged_;
    int depth_ = 0;
    bool reported_ = false;  // the one error for a refusing area was logged
};

}  // namespace eng
