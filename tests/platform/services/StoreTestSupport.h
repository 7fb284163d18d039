#pragma once
// Small helpers for the key-value store tests: a private temporary folder, raw
// file bytes, and a second SQLite connection that looks at a save file directly.
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace storetest {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sudsrun-store-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path(const std::string& name = "") const {
        return name.empty() ? path_ : path_ + "/" + name;
    }
    // Names in the folder that start with `prefix`.
    std::vector<std::string> Matching(const std::string& prefix) const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_)) {
            const std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0) names.push_back(name);
        }
        return names;
    }

  private:
    std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL (one or more statements) on its own connection; returns the rows, each column as text
// ("NULL" for null), or one row {"error: ..."} on failure.
inline std::vector<std::vector<std::string>> RawQuery(const std::string& path,
                                                      const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const char* next = sql.c_str();
    while (rc == SQLITE_OK && *next) {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, next, -1, &st, &next);
        if (rc != SQLITE_OK || !st) break;  // a failure, or only blanks left
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* text = sqlite3_column_text(st, c);
                row.push_back(text ? std::string(reinterpret_cast<const char*>(text),
                                                 static_cast<size_t>(sqlite3_column_bytes(st, c)))
                                   : "NULL");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) rows = {{std::string("error: ") + sqlite3_errmsg(db)}};
    sqlite3_close(db);
    return rows;
}

}  // namespace storetest
