#pragma once
// The SQLite side of the key-value store: one table prefs(key, type, value),
// WAL journal, every write its own committed transaction unless a batch groups
// several into one. A file that is not a usable store is moved aside (never
// deleted) and a fresh one started.
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/StoreBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class StoreFile final : public StoreBackend {
  public:
    StoreFile() = default;
    ~StoreFile() override;
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Opens (creating folders and the file, mode 0600, as needed) and fills
    // `entries` with the stored rows. ":memory:" opens a private in-memory store.
    // Returns an empty string on success, else what went wrong, naming the path.
    std::string Open(const std::string& path, std::vector<StoreEntry>& entries) override;
    void Close() override;
    bool IsOpen() const override { return db_ != nullptr; }
    const std::string& Path() const override { return path_; }

    // Each returns true once the change is committed (inside a batch: once the
    // statement ran); on failure it logs an error.
    bool Put(std::string_view key, const StoreValue& value) override;
    bool Erase(std::string_view key) override;
    bool EraseAll() override;

    // BEGIN IMMEDIATE / COMMIT / ROLLBACK: a killed process leaves the file
    // with all of a batch or none of it.
    bool Begin() override;
    bool Commit() override;
    void Rollback() override;

    // The name an unusable file is moved to: "<file>.corrupt-<unix time>".
    static std::string AsideName(const std::string& file, long long unixTime);

  private:
    enum class Attach { Ok, NotAStore, Failed };

    // Checks, without changing a byte, that the file is a sound store (or empty).
    static Attach Inspect(const std::string& path, std::string& why);
    Attach AttachDatabase(const std::string& path, std::vector<StoreEntry>& entries,
                          std::string& why);
    bool Exec(const char* sql, std::string& why);
    bool Step(sqlite3_stmt* statement, const char* what, std::string_view key);
    void Finalize();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    std::string path_;
};

}  // namespace eng
