#include "platform/services/StoreFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>

#include "platform/core/Log.h"
#include "platform/services/StorePath.h"

namespace eng {
namespace {
constexpr const char* kMemory = ":memory:";
// The save's one table, as SQLite keeps its statement in the schema.
constexpr const char* kPrefsTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";
// Files that belong to a database besides the main one; an unusable save takes them along.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The save file itself is created here, not by SQLite, so that it starts private
// (SQLite gives its -wal and -shm files the main file's mode).
bool CreateFile(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot write save file '" + path + "': " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    return true;
}

bool MoveAside(const std::string& path, std::string& aside, std::string& error) {
    const long long now = static_cast<long long>(std::time(nullptr));
    // Two failures within one second must not overwrite the first file set aside.
    std::string suffix;
    auto taken = [&] {
        if (Exists(StoreFile::AsideName(path, now) + suffix)) return true;
        for (const char* companion : kCompanions)
            if (Exists(StoreFile::AsideName(path + companion, now) + suffix)) return true;
        return false;
    };
    for (int n = 2; taken(); ++n) {
        suffix = std::to_string(n);
        suffix.insert(suffix.begin(), '-');
    }
    aside = StoreFile::AsideName(path, now) + suffix;
    // Companions first: a -wal left beside a fresh, empty save would be deleted
    // by SQLite if the process died between the renames.
    for (const char* companion : kCompanions) {
        const std::string from = path + companion;
        if (!Exists(from)) continue;
        const std::string to = StoreFile::AsideName(from, now) + suffix;
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            error = "cannot move '" + from + "' aside: " + std::strerror(errno);
            return false;
        }
    }
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        error = "cannot move unusable save file '" + path + "' aside: " + std::strerror(errno);
        return false;
    }
    return true;
}

// Runs a statement that yields one row and keeps its first column; returns the
// step's result (SQLITE_ROW when all went well).
int SingleText(sqlite3* db, const char* sql, std::string& text) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    const unsigned char* value = rc == SQLITE_ROW ? sqlite3_column_text(st, 0) : nullptr;
    text = value ? reinterpret_cast<const char*>(value) : "";
    sqlite3_finalize(st);
    return rc;
}

// The first bytes of a rollback journal SQLite has finished writing the header of.
constexpr unsigned char kJournalMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};

// A rollback journal beside the save is left by a write that was killed (a first
// start, or an older save's switch to WAL). Only a writer can roll it back, so
// the read-only check would refuse the save at every start: roll it back here.
// A file that is no journal at all is set aside; one whose first byte is zero is
// an unfinished journal SQLite itself ignores. The save stays as it is.
std::string SettleJournal(const std::string& path) {
    const std::string journal = path + "-journal";
    struct stat info {};
    if (::lstat(journal.c_str(), &info) != 0 || (S_ISREG(info.st_mode) && info.st_size == 0))
        return {};
    unsigned char head[sizeof kJournalMagic] = {};
    bool isJournal = false;
    if (S_ISREG(info.st_mode)) {
        const int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) return "cannot read '" + journal + "': " + std::strerror(errno);
        const ssize_t got = ::read(fd, head, sizeof head);
        ::close(fd);
        if (got >= 1 && head[0] == 0) return {};
        isJournal = got == static_cast<ssize_t>(sizeof head) &&
                    std::memcmp(head, kJournalMagic, sizeof head) == 0;
    }
    if (!isJournal) {
        const long long now = static_cast<long long>(std::time(nullptr));
        std::string aside = StoreFile::AsideName(journal, now);
        for (int n = 2; Exists(aside); ++n)
            aside = StoreFile::AsideName(journal, now) + "-" + std::to_string(n);
        if (std::rename(journal.c_str(), aside.c_str()) != 0)
            return "cannot move '" + journal + "' aside: " + std::strerror(errno);
        Log::Warning("'" + journal + "' is not a journal of the save; moved it to '" + aside + "'");
        return {};
    }
    // Any read by a writer rolls the journal back. A -wal beside it stays as it
    // is (no checkpoint at close): the check that follows decides about it.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, 2000);
        std::string ignored;
        if (SingleText(db, "SELECT count(*) FROM sqlite_schema", ignored) == SQLITE_ROW)
            Log::Info("save file '" + path + "': rolled back the write a stopped game left");
    }
    sqlite3_close(db);
    return {};
}

// SQLite opens a file whose header asks for a newer write format (byte 18
// above 2) but then refuses every write: a save that would read and never keep
// anything. Such a file is not one of ours.
bool NewerWriteFormat(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    unsigned char header[19] = {};
    const bool whole = ::read(fd, header, sizeof header) == static_cast<ssize_t>(sizeof header);
    ::close(fd);
    return whole && std::memcmp(header, "SQLite format 3", 16) == 0 && header[18] > 2;
}

bool IsNotAStore(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF):
// every key and text the game stores is, and the state dump writes only such text.
bool IsUtf8(const unsigned char* p, size_t n) {
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        const size_t len = c < 0x80           ? 1
                           : (c >> 5) == 0x6  ? 2
                           : (c >> 4) == 0xe  ? 3
                           : (c >> 3) == 0x1e ? 4
                                              : 0;
        if (len == 0 || i + len > n) return false;
        unsigned cp = len == 1 ? c : c & (0x7f >> len);
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (p[i + k] & 0x3f);
        }
        static constexpr unsigned kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += len;
    }
    return true;
}

// One row of the table as a value, or false with the reason when the row is unusable.
bool DecodeRow(sqlite3_stmt* row, StoreValue& value, std::string& why) {
    const unsigned char* typeText = sqlite3_column_text(row, 1);
    const std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
    const int storage = sqlite3_column_type(row, 2);
    if (type == "int") {
        const sqlite3_int64 v = sqlite3_column_int64(row, 2);
        if (storage != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) {
            why = "int row without a 32-bit integer value";
            return false;
        }
        value = static_cast<int>(v);
        return true;
    }
    if (type == "float") {
        // A NaN is written as NULL (SQLite keeps no NaN). No play stores a
        // non-finite amount, and one would spread through every sum it meets.
        const double v = sqlite3_column_double(row, 2);
        if ((storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) ||
            !std::isfinite(static_cast<float>(v))) {
            why = "float row without a finite number";
            return false;
        }
        value = static_cast<float>(v);
        return true;
    }
    if (type == "string") {
        if (storage != SQLITE_TEXT) {
            why = "string row without text";
            return false;
        }
        const unsigned char* text = sqlite3_column_text(row, 2);
        const size_t size = static_cast<size_t>(sqlite3_column_bytes(row, 2));
        if (!IsUtf8(text, size)) {
            why = "string row whose text is not UTF-8";
            return false;
        }
        value = std::string(reinterpret_cast<const char*>(text), size);
        return true;
    }
    why = "unknown type '" + type + "'";
    return false;
}
}  // namespace

StoreFile::~StoreFile() {
    Close();
}

std::string StoreFile::AsideName(const std::string& file, long long unixTime) {
    return file + ".corrupt-" + std::to_string(unixTime);
}

std::string StoreFile::Open(const std::string& path, std::vector<StoreEntry>& entries) {
    Close();
    entries.clear();
    if (path.empty()) return "no save file path: pass --save PATH or set HOME";
    std::string error;
    const bool memory = path == kMemory;
    if (!memory && (!StorePath::MakeParentFolders(path, &error) || !CreateFile(path, error)))
        return error;

    if (!memory)
        if (std::string err = SettleJournal(path); !err.empty()) return err;

    std::string why;
    Attach result = AttachDatabase(path, entries, why);
    if (result == Attach::NotAStore && !memory) {
        std::string aside;
        if (!MoveAside(path, aside, error)) return error;
        Log::Warning("save file '" + path + "' is not a usable save (" + why + "); moved it to '" +
                     aside + "' and started from defaults");
        if (!CreateFile(path, error)) return error;
        result = AttachDatabase(path, entries, why);
    }
    if (result != Attach::Ok) return "cannot open save file '" + path + "': " + why;
    path_ = path;
    return {};
}

StoreFile::Attach StoreFile::Inspect(const std::string& path, std::string& why) {
    // A read-only connection of its own: SQLite must not checkpoint a stray -wal
    // into a damaged file, nor tidy its companions, before we have set them aside.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    auto done = [&](Attach kind) {
        sqlite3_close(db);
        return kind;
    };
    if (rc != SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return done(Attach::Failed);
    }
    sqlite3_extended_result_codes(db, 1);
    if (NewerWriteFormat(path)) {
        why = "its file format is newer than this game can write";
        return done(Attach::NotAStore);
    }
    // Another copy of the game holding the file briefly must not read as damage.
    sqlite3_busy_timeout(db, 2000);

    // integrity_check, not quick_check: a key index out of step with its rows
    // passes the quick one, and the next upsert would then change another key.
    // A save is a few pages, so the whole check costs next to nothing.
    std::string check;
    rc = SingleText(db, "PRAGMA integrity_check", check);
    if (rc != SQLITE_ROW) {
        why = sqlite3_errmsg(db);
        return done(IsNotAStore(rc) ? Attach::NotAStore : Attach::Failed);
    }
    if (check != "ok") {
        why = "damaged database: " + check;
        return done(Attach::NotAStore);
    }

    // The prefs table must be exactly the one this game creates, with nothing
    // hung on it: another column type turns a stored 3 into the text '3', a
    // check constraint, trigger or extra unique index refuses or undoes writes,
    // and every such save would lose what the player earns from then on.
    int prefsObjects = 0;
    bool shapeOk = true;
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db,
                            "SELECT type, name, sql FROM sqlite_schema "
                            "WHERE tbl_name = 'prefs' COLLATE NOCASE",
                            -1, &st, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(st)) != SQLITE_ROW) break;
        auto text = [&](int column) {
            const unsigned char* value = sqlite3_column_text(st, column);
            return std::string(value ? reinterpret_cast<const char*>(value) : "");
        };
        ++prefsObjects;
        const std::string type = text(0);
        if (type == "table")
            shapeOk &= text(1) == "prefs" && text(2) == kPrefsTable;
        else if (type == "index")
            shapeOk &=
                text(1) == "sqlite_autoindex_prefs_1" && sqlite3_column_type(st, 2) == SQLITE_NULL;
        else
            shapeOk = false;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db);
        return done(IsNotAStore(rc) ? Attach::NotAStore : Attach::Failed);
    }
    if (prefsObjects != 0 && !shapeOk) {
        why = "its prefs table is not the one the game writes";
        return done(Attach::NotAStore);
    }
    if (prefsObjects == 0) {
        std::string objects;
        rc = SingleText(db, "SELECT count(*) FROM sqlite_schema", objects);
        if (rc != SQLITE_ROW) {
            why = sqlite3_errmsg(db);
            return done(IsNotAStore(rc) ? Attach::NotAStore : Attach::Failed);
        }
        if (objects != "0") {
            why = "it holds other tables and no prefs table";
            return done(Attach::NotAStore);
        }
    }
    return done(Attach::Ok);
}

StoreFile::Attach StoreFile::AttachDatabase(const std::string& path,
                                            std::vector<StoreEntry>& entries, std::string& why) {
    entries.clear();
    const bool memory = path == kMemory;
    if (!memory) {
        const Attach found = Inspect(path, why);
        if (found != Attach::Ok) return found;
    }
    auto fail = [&](Attach kind) {
        Close();
        entries.clear();
        return kind;
    };
    const int flags = SQLITE_OPEN_READWRITE | (memory ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return fail(Attach::Failed);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        why = "the file is read-only";
        return fail(Attach::Failed);
    }

    // WAL: a write is committed once its frame is in the -wal file, so a killed
    // process loses nothing it was told was saved. synchronous=NORMAL skips the
    // fsync per commit; that guards against power loss only, which a phone game's
    // save does not need to survive (the OS still holds the written pages).
    std::string mode;
    rc = SingleText(db_, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_ROW) {
        why = sqlite3_errmsg(db_);
        return fail(IsNotAStore(rc) ? Attach::NotAStore : Attach::Failed);
    }
    if (!memory && mode != "wal")
        Log::Warning("save file '" + path + "' cannot use a WAL journal (got '" + mode +
                     "'); writes stay durable");
    if (!Exec("PRAGMA synchronous=NORMAL", why) ||
        !Exec((std::string(kPrefsTable).insert(13, "IF NOT EXISTS ")).c_str(), why) ||
        // Takes the write lock and lets it go: an unwritable journal shows up now,
        // not at the first save of a level.
        !Exec("BEGIN IMMEDIATE; COMMIT", why))
        return fail(Attach::Failed);

    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        if ((rc = sqlite3_step(st)) != SQLITE_ROW) break;
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string keyText =
            key ? std::string(key, static_cast<size_t>(sqlite3_column_bytes(st, 0))) : "";
        StoreValue value;
        std::string rowWhy;
        const bool utf8 =
            key && IsUtf8(reinterpret_cast<const unsigned char*>(keyText.data()), keyText.size());
        if (!utf8 || !DecodeRow(st, value, rowWhy)) {
            if (!utf8) {
                // The warning shows the key's bytes as escapes, not raw.
                std::string shown;
                for (unsigned char ch : keyText) {
                    char hex[5];
                    std::snprintf(hex, sizeof hex, "\\x%02x", ch);
                    shown += ch >= 0x20 && ch < 0x7f ? std::string(1, char(ch)) : hex;
                }
                keyText = shown;
            }
            Log::Warning("save file '" + path + "': ignoring key '" + keyText + "' (" +
                         (!key    ? std::string("no key text")
                          : !utf8 ? std::string("its key is not UTF-8")
                                  : rowWhy) +
                         ")");
            continue;
        }
        entries.push_back({std::move(keyText), std::move(value)});
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db_);
        return fail(IsNotAStore(rc) ? Attach::NotAStore : Attach::Failed);
    }

    const char* upsert =
        "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
    if (sqlite3_prepare_v3(db_, upsert, -1, SQLITE_PREPARE_PERSISTENT, &put_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                           &erase_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &eraseAll_,
                           nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        return fail(Attach::Failed);
    }
    return Attach::Ok;
}

bool StoreFile::Exec(const char* sql, std::string& why) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    why = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void StoreFile::Finalize() {
    for (sqlite3_stmt** st : {&put_, &erase_, &eraseAll_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
}

void StoreFile::Close() {
    Finalize();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    path_.clear();
}

// Outside a batch each statement is its own transaction, committed when the
// step reports SQLITE_DONE.
bool StoreFile::Step(sqlite3_stmt* statement, const char* what, std::string_view key) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) return true;
    Log::Error(std::string("cannot ") + what + " key '" + std::string(key) + "' in save file '" +
               path_ + "': " + sqlite3_errmsg(db_));
    return false;
}

bool StoreFile::Put(std::string_view key, const StoreValue& value) {
    if (!db_) return false;
    // The bound texts live until Step has reset the statement. A null pointer
    // would bind SQL NULL, so an empty view binds the empty text instead.
    sqlite3_bind_text(put_, 1, key.data() ? key.data() : "", static_cast<int>(key.size()),
                      SQLITE_STATIC);
    sqlite3_bind_text(put_, 2, StoreTypeName(TypeOf(value)), -1, SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value))
        sqlite3_bind_int(put_, 3, *i);
    else if (const float* f = std::get_if<float>(&value)) {
        if (std::isnan(*f))
            sqlite3_bind_null(put_, 3);
        else
            sqlite3_bind_double(put_, 3, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(put_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return Step(put_, "save", key);
}

bool StoreFile::Erase(std::string_view key) {
    if (!db_) return false;
    sqlite3_bind_text(erase_, 1, key.data() ? key.data() : "", static_cast<int>(key.size()),
                      SQLITE_STATIC);
    return Step(erase_, "delete", key);
}

bool StoreFile::EraseAll() {
    if (!db_) return false;
    return Step(eraseAll_, "delete", "*");
}

bool StoreFile::Begin() {
    if (!db_) return false;
    std::string why;
    // IMMEDIATE takes the write lock now, so a busy file fails here rather
    // than halfway through the batch.
    if (Exec("BEGIN IMMEDIATE", why)) return true;
    Log::Error("cannot start a batch in save file '" + path_ + "': " + why);
    return false;
}

bool StoreFile::Commit() {
    if (!db_) return false;
    std::string why;
    if (Exec("COMMIT", why)) return true;
    Log::Error("cannot commit a batch to save file '" + path_ + "': " + why);
    return false;
}

void StoreFile::Rollback() {
    if (db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace eng
