#pragma once
// The persistent key-value store: ints, floats and strings under text keys, read
// from a cache of the whole table, every write committed to the file at once.
//
// A key holds one type at a time. Reading it as another type returns the
// caller's default (as a game expects: GetInt on a float key gives the default)
// and logs one warning per key until the key is written again. Setting a key
// with another type replaces the old value and type.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/services/StoreBackend.h"
#include "platform/services/StoreValue.h"

namespace eng {

class Store {
public:
    // Opens the save file at `path` (":memory:" for a private in-memory store).
    // An unusable file is moved aside and the store starts empty. Returns an
    // empty string on success, else the error, naming the path; the store is
    // then closed.
    std::string Open(const std::string& path);
    std::string OpenInMemory() { return Open(":memory:"); }
    void Close();
    bool IsOpen() const { return file_.IsOpen(); }
    const std::string& Path() const { return file_.Path(); }

    int GetInt(std::string_view key, int defaultValue = 0);
    float GetFloat(std::string_view key, float defaultValue = 0.0f);
    std::string GetString(std::string_view key, std::string_view defaultValue = {});
    bool HasKey(std::string_view key) const;

    // Each returns true once the change is committed. On a failed write the value
    // still takes effect for this session (and an error is logged), so the game
    // behaves the same whether or not the disk took it. A closed store keeps
    // values in memory only and returns false.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Every key with its value, sorted by key.
    std::vector<StoreEntry> AllEntries() const;

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    struct Slot {
        StoreValue value;
        bool saved = true;  // false while the file lacks this value (its write failed)
    };
    template <class T>
    const T* Find(std::string_view key);
    bool Set(std::string_view key, StoreValue value);

    StoreBackend file_;
    std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>> cache_;
    std::unordered_set<std::string, KeyHash, std::equal_to<>> warned_;
};

}  // namespace eng
