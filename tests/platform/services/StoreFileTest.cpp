// The save file under stress: unusable files moved aside, unwritable places,
// private file modes, and a writer killed at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <random>
#include <thread>

#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/services/Store.h"

using namespace eng;
using storetest::RawQuery;
using storetest::ReadBytes;
using storetest::TempFolder;
using storetest::WriteBytes;

namespace {

// The generator's sequence is fixed by the C++ standard, so a given seed yields the same garbage
// on each run.
std::string RandomBytes(size_t count, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// A healthy save, several pages long, closed so that everything is in the main file.
std::string HealthySave(const std::string& path) {
    Store store;
    EXPECT_EQ(store.Open(path), "");
    // Sixty values of 2000 characters come to 120000 bytes, enough for many pages, so that cutting
    // the file in half really loses data.
    for (int i = 0; i < 60; ++i)
        store.SetString("key" + std::to_string(i),
                        std::string(2000, static_cast<char>('a' + i % 26)));
    // Closing comes before reading, because recent writes may still sit in the -wal file and only
    // the main file's bytes are returned.
    store.Close();
    return ReadBytes(path);
}

void MakeDatabase(const std::string& path, const std::string& sql) {
    // Only statements that return no rows fit here. A failed ASSERT leaves this helper but not its
    // caller, which carries on.
    ASSERT_EQ(RawQuery(path, sql).size(), 0u) << sql;
}

// A small save whose key index no longer matches its rows (the index's copy of
// "level" reads "levem"): quick_check passes it, integrity_check does not, and
// an upsert of "level" would change the wrong row. Found by the store fuzzer.
void IndexOutOfStep(const std::string& path) {
    // The page size is set explicitly because the search below relies on it to find the index.
    MakeDatabase(path,
                 "PRAGMA page_size=4096; CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT "
                 "NULL, value);"
                 "INSERT INTO prefs VALUES('level','int',3),('Money','float',12.5)");
    std::string bytes = ReadBytes(path);
    // Page 2 holds the rows, page 3 the index.
    const size_t at = bytes.find("level", 2 * 4096);
    ASSERT_NE(at, std::string::npos);
    // Offset 4 is the last letter of "level", which turns the index copy into "levem" without
    // changing its length.
    bytes[at + 4] = 'm';
    WriteBytes(path, bytes);
    // Makes sure the damage is the subtle kind that quick_check misses; otherwise the case would
    // prove no more than the garbage files do.
    ASSERT_EQ(RawQuery(path, "PRAGMA quick_check"),
              (std::vector<std::vector<std::string>>{{"ok"}}));
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // Keeps the permission bits and drops the file type, so the result compares directly with
    // values such as 0600.
    return info.st_mode & 0777;
}

// One way for a save to be unusable: the function leaves such a file at the given path before the
// store first sees it.
struct UnusableCase {
    // Becomes part of the GoogleTest test name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    std::function<void(const std::string& path)> make;
};

// GoogleTest finds this function by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const UnusableCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreUnusableFile : public ::testing::TestWithParam<UnusableCase> {};

}  // namespace

TEST_P(StoreUnusableFile, IsMovedAsideUntouchedAndDefaultsServed) {
    Log::SetEcho(false);
    Log::Clear();
    TempFolder folder;
    const std::string path = folder.Path("save.db");
    GetParam().make(path);
    // Read before the store touches the file, so the copy set aside can be compared byte for byte.
    const std::string original = ReadBytes(path);
    const bool hadWal = ::access((path + "-wal").c_str(), F_OK) == 0;
    const std::string originalWal = hadWal ? ReadBytes(path + "-wal") : "";

    // The clock is read on both sides of the open, so the stamp in the new file name can be
    // checked without knowing the exact second.
    const long long before = std::time(nullptr);
    Store store;
    // An unusable file is not an open error: the call succeeds, and the player gets defaults and a
    // warning.
    ASSERT_EQ(store.Open(path), "");
    const long long after = std::time(nullptr);

    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'" + path + "' is not a usable save"));
    EXPECT_TRUE(store.AllEntries().empty());
    EXPECT_EQ(store.GetInt("level", 0), 0);
    EXPECT_EQ(store.GetFloat("Income", 1.0f), 1.0f);

    const auto aside = folder.Matching("save.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    // What follows the prefix is the time in whole seconds, which must lie between the two
    // readings above.
    const long long stamp = std::stoll(aside[0].substr(std::string("save.db.corrupt-").size()));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(ReadBytes(folder.Path(aside[0])), original)
        << "the unusable file must be kept as it was";
    // A -wal file goes aside with its database under the same stamp, so the pair can be matched
    // and the old log is not applied to the fresh save.
    if (hadWal) {
        EXPECT_EQ(ReadBytes(folder.Path("save.db-wal.corrupt-" + std::to_string(stamp))),
                  originalWal);
    }

    // The fresh save works and lasts.
    EXPECT_TRUE(store.SetInt("level", 3));
    store.Close();
    ASSERT_EQ(store.Open(path), "");
    EXPECT_EQ(store.GetInt("level"), 3);
    // Still a single file aside: the second open accepted the fresh save instead of rejecting it
    // too.
    EXPECT_EQ(folder.Matching("save.db.corrupt-").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreUnusableFile,
    ::testing::Values(
        UnusableCase{"Garbage", [](const std::string& p) { WriteBytes(p, RandomBytes(4096, 1)); }},
        UnusableCase{"GarbageWithWal",
                     [](const std::string& p) {
                         // The two files get different seeds and sizes, so mixing them up while
                         // moving them aside would show in the comparison.
                         WriteBytes(p, RandomBytes(8192, 2));
                         WriteBytes(p + "-wal", RandomBytes(1000, 3));
                     }},
        UnusableCase{"SqliteHeaderThenGarbage",
                     [](const std::string& p) {
                         // The literal has 15 characters; asking for 16 includes its closing zero
                         // byte, which belongs to the SQLite signature. With 4080 bytes of garbage
                         // the file is 4096 bytes long.
                         WriteBytes(p, std::string("SQLite format 3", 16) + RandomBytes(4080, 4));
                     }},
        UnusableCase{"TruncatedInsideHeader",
                     [](const std::string& p) { WriteBytes(p, HealthySave(p).substr(0, 50)); }},
        UnusableCase{"TruncatedToHalf",
                     [](const std::string& p) {
                         // The header stays intact here and only later pages are lost, so looking
                         // at the start of the file is not enough to reject it.
                         const std::string bytes = HealthySave(p);
                         WriteBytes(p, bytes.substr(0, bytes.size() / 2));
                     }},
        UnusableCase{"PrefsTableOfAnotherShape",
                     [](const std::string& p) { MakeDatabase(p, "CREATE TABLE prefs(a, b)"); }},
        UnusableCase{"PrefsTableWithoutPrimaryKey",
                     [](const std::string& p) {
                         // Without the primary key nothing keeps keys unique, so one key could
                         // have two rows and an upsert would have no conflict to act on.
                         MakeDatabase(p, "CREATE TABLE prefs(key TEXT, type TEXT, value)");
                     }},
        // Tables that look right but do not keep what the game writes.
        UnusableCase{"PrefsValueColumnOfText",
                     [](const std::string& p) {
                         // A TEXT column converts numbers as they are stored, so an int 3 would
                         // come back as the text "3".
                         MakeDatabase(p,
                                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT "
                                      "NULL, value TEXT)");
                     }},
        UnusableCase{"PrefsKeyOfIntegers",
                     [](const std::string& p) {
                         // An INTEGER PRIMARY KEY takes integers only, so SQLite would refuse a
                         // text key such as "level".
                         MakeDatabase(p,
                                      "CREATE TABLE prefs(key INTEGER PRIMARY KEY, type TEXT NOT "
                                      "NULL, value)");
                     }},
        UnusableCase{"PrefsWithACheck",
                     [](const std::string& p) {
                         // The table accepts other values and refuses just 3, which is the level
                         // the test writes to the fresh save afterwards.
                         MakeDatabase(p,
                                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT "
                                      "NULL, value CHECK(value <> 3))");
                     }},
        UnusableCase{"PrefsWithATrigger",
                     [](const std::string& p) {
                         // Each insert would succeed and then be wiped by the trigger, so a
                         // successful write would prove nothing.
                         MakeDatabase(p,
                                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT "
                                      "NULL, value); CREATE TRIGGER wipe AFTER INSERT ON prefs "
                                      "BEGIN DELETE FROM prefs; END");
                     }},
        UnusableCase{"PrefsWithAnotherUniqueIndex",
                     [](const std::string& p) {
                         // With types unique, a second key of type int would collide with the
                         // first one's row.
                         MakeDatabase(p,
                                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT "
                                      "NULL, value); CREATE UNIQUE INDEX one ON prefs(type)");
                     }},
        UnusableCase{"WriteFormatFromTheFuture",  // SQLite reads it and refuses every write
                     [](const std::string& p) {
                         std::string bytes = HealthySave(p);
                         // Byte 18 of an SQLite header is the write version. A value above 2 makes
                         // the database read-only while reading still works.
                         bytes[18] = 3;
                         WriteBytes(p, bytes);
                     }},
        UnusableCase{"SomeoneElsesDatabase",
                     [](const std::string& p) {
                         // A sound database without a prefs table is moved aside as well, rather
                         // than having a table added to it.
                         MakeDatabase(p, "CREATE TABLE scores(name TEXT, points INT)");
                     }},
        UnusableCase{"KeyIndexOutOfStepWithItsRows", IndexOutOfStep}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoreFile, EmptyFileIsAFreshSaveNotACorruptOne) {
    Log::SetEcho(false);
    Log::Clear();
    TempFolder folder;
    // SQLite treats a file of zero bytes as a new database, so there is nothing here to rescue or
    // warn about.
    WriteBytes(folder.Path("save.db"), "");
    Store store;
    ASSERT_EQ(store.Open(folder.Path("save.db")), "");
    EXPECT_TRUE(store.SetInt("level", 1));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
    EXPECT_TRUE(folder.Matching("save.db.corrupt-").empty());
}

TEST(StoreFile, UnusableRowsAreSkippedAndTheRestKept) {
    Log::SetEcho(false);
    Log::Clear();
    TempFolder folder;
    const std::string path = folder.Path("save.db");
    // The value column has no declared type, so SQLite keeps 'seven' as text and 3 as an integer.
    // The number 5000000000 is a valid SQLite integer but exceeds the int limit of 2147483647.
    MakeDatabase(
        path,
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
        "INSERT INTO prefs VALUES('level', 'int', 4), ('Money', 'float', 2.5), ('odd', 'bool', 1),"
        "('text-int', 'int', 'seven'), ('huge', 'int', 5000000000), ('blob', 'string', x'00ff'),"
        "('whole', 'float', 3)");
    Store store;
    ASSERT_EQ(store.Open(path), "");
    EXPECT_EQ(store.GetInt("level"), 4);
    EXPECT_EQ(store.GetFloat("Money"), 2.5f);
    EXPECT_EQ(store.GetFloat("whole"), 3.0f);  // a hand-edited whole number still reads as a float
    for (const char* key : {"odd", "text-int", "huge", "blob"}) {
        // A skipped row looks absent to the game, though it is still in the file.
        EXPECT_FALSE(store.HasKey(key)) << key;
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, std::string("ignoring key '") + key + "'"))
            << key;
    }
    EXPECT_TRUE(folder.Matching("save.db.corrupt-").empty());
    EXPECT_TRUE(store.SetInt("odd", 1));  // the bad row is replaced by a good one
    // Closing and reopening shows that the new value replaced the bad row in the file and not just
    // in memory.
    store.Close();
    ASSERT_EQ(store.Open(path), "");
    EXPECT_EQ(store.GetInt("odd"), 1);
}

TEST(StoreFile, SecondFailureInOneSecondKeepsBothFilesAside) {
    Log::SetEcho(false);
    TempFolder folder;
    const std::string path = folder.Path("save.db");
    Store store;
    // Different seeds give the two broken files different contents, so the copies can be told
    // apart at the end.
    WriteBytes(path, RandomBytes(4096, 5));
    ASSERT_EQ(store.Open(path), "");
    store.Close();
    // Puts a second broken file in place of the fresh save. Both opens usually fall within one
    // second, so the second copy needs a name that differs by more than the time.
    WriteBytes(path, RandomBytes(4096, 6));
    ASSERT_EQ(store.Open(path), "");
    const auto aside = folder.Matching("save.db.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(folder.Path(aside[0])),
                                         ReadBytes(folder.Path(aside[1]))};
    // Different contents prove that the second move did not overwrite the first copy.
    EXPECT_NE(contents[0], contents[1]);
}

TEST(StoreFile, UnwritableLocationIsAnErrorNamingThePath) {
    Log::SetEcho(false);
    TempFolder folder;
    WriteBytes(folder.Path("plain"), "a file, not a folder");
    // A folder stands where the save file should be, so SQLite cannot open it as a database.
    std::filesystem::create_directory(folder.Path("save-folder"));
    struct Case {
        std::string path;
        // This may differ from the path itself: for a save below a plain file, the message must
        // name the file that is in the way, and for an empty path the option.
        std::string named;  // what the message must name
    };
    std::vector<Case> cases = {
        {folder.Path("plain/save.db"), folder.Path("plain")},
        {folder.Path("plain/more/save.db"), folder.Path("plain")},
        {folder.Path("save-folder"), folder.Path("save-folder")},
        {"", "--save"},
    };
    if (::geteuid() != 0) {  // the superuser writes anywhere, so these only bind other users
        // Mode 0500 lets the owner enter and list the folder but not create files in it.
        std::filesystem::create_directory(folder.Path("locked"));
        ::chmod(folder.Path("locked").c_str(), 0500);
        cases.push_back({folder.Path("locked/save.db"), folder.Path("locked/save.db")});
        // The file is created first and made read-only after, because the write would be refused
        // the other way round.
        WriteBytes(folder.Path("readonly.db"), "");
        ::chmod(folder.Path("readonly.db").c_str(), 0400);
        cases.push_back({folder.Path("readonly.db"), folder.Path("readonly.db")});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Store store;
        const std::string error = store.Open(c.path);
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        // A failed open must leave the store closed, not half open on a path it cannot write.
        EXPECT_FALSE(store.IsOpen());
    }
    // The file in the way belongs to someone else, so it must stay in place and not be treated as
    // a corrupt save.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path("plain")));
    EXPECT_TRUE(folder.Matching("plain.corrupt-").empty());
}

TEST(StoreFile, SaveAndItsFoldersArePrivateWhateverTheUmask) {
    TempFolder folder;
    // A umask of 0 removes no permission bits, so the modes seen below are exactly those the store
    // asked for.
    const mode_t oldMask = ::umask(0);
    const std::string path = folder.Path("a/b/save.db");
    Store store;
    // The error is only kept here. An ASSERT at this point could leave the test early and the
    // whole process with the changed umask.
    const std::string error = store.Open(path);
    store.SetInt("level", 1);
    // Measured while the store is open, since SQLite normally removes the -wal file when the last
    // connection closes.
    const mode_t walMode = ModeOf(path + "-wal");
    ::umask(oldMask);
    ASSERT_EQ(error, "");
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(walMode, 0600u);
    EXPECT_EQ(ModeOf(folder.Path("a")), 0700u);
    // Neither folder existed before, so both levels were created by the open and both must be
    // private.
    EXPECT_EQ(ModeOf(folder.Path("a/b")), 0700u);
}

// A child writes increasing values, acknowledging each once Set returned true,
// and is killed at a random moment: every other round after a random number of
// acknowledged writes (mid-write, however loaded the machine is), the rounds
// between after a random time (often while opening or recovering). Nothing
// acknowledged may be missing afterwards and the file must stay sound.
TEST(StoreFile, KilledWriterNeverLosesAcknowledgedWritesNorTheFile) {
    Log::SetEcho(false);
    TempFolder folder;
    const std::string path = folder.Path("save.db");
    // Holds both kinds of quotes and text outside ASCII, so a key pasted into SQL without care
    // would break the statement.
    const std::string stringKey = "it's \"力量Level\"";
    // The seed fixes the chosen counts and delays; the exact moment of each kill still depends on
    // scheduling.
    std::mt19937 rng(20240601);
    int stored = 0;   // the counter found after the previous round
    int lastAck = 0;  // the last value a child acknowledged
    int roundsWithWrites = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        // The pipe must exist before the fork, so that both processes share it.
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            Store store;
            if (!store.Open(path).empty()) ::_exit(2);
            // The loop has no end of its own. The child stops only by the kill or by a failure,
            // and carries on from the counter the last round left.
            for (int next = store.GetInt("counter") + 1;; ++next) {
                // The order matters to the checks below: the counter is stored first, so a kill
                // between the calls leaves it one ahead of the other two values.
                const bool saved = store.SetInt("counter", next) &&
                                   store.SetFloat("力量", next * 0.5f) &&
                                   store.SetString(stringKey, std::to_string(next));
                // The number is sent only after all three values were accepted. A write this small
                // to a pipe is not split, so the parent reads whole numbers.
                if (!saved || ::write(fds[1], &next, sizeof next) != sizeof next) ::_exit(3);
            }
        }
        ::close(fds[1]);
        // Starts from the stored counter, so the first acknowledgement must be exactly one higher.
        int roundAck = stored;
        // Reads one acknowledgement; false at the end of the pipe.
        auto readAck = [&] {
            int ack = 0;
            // The read blocks until a number arrives or each write end is closed. That is why the
            // parent closed its own copy first; otherwise the end would never come.
            if (::read(fds[0], &ack, sizeof ack) != sizeof ack) return false;
            EXPECT_EQ(ack, roundAck + 1) << "acknowledgements must follow the stored counter";
            roundAck = ack;
            lastAck = ack;
            return true;
        };
        if (round % 2 == 0) {
            // Waiting for acknowledgements rather than for time makes sure these rounds really
            // store something, even on a slow machine.
            const int writes = std::uniform_int_distribution<int>(1, 50)(rng);
            for (int i = 0; i < writes && readAck(); ++i) {
            }
        } else {
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(rng)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Exit codes 2 and 3 mean that the child could not open or write the save, which is a
        // failure even if the file is sound.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
        // Numbers sent before the kill may still be in the pipe. They were acknowledged, so they
        // must be counted before the save is checked.
        while (readAck()) {
        }
        ::close(fds[0]);
        roundsWithWrites += roundAck > stored;

        ASSERT_EQ(RawQuery(path, "PRAGMA integrity_check"),
                  (std::vector<std::vector<std::string>>{{"ok"}}));
        // Limits the warning count below to this one open, which has to recover from the kill
        // without complaint.
        Log::Clear();
        Store store;
        ASSERT_EQ(store.Open(path), "");
        EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
        const int counter = store.GetInt("counter");
        // Only the one write in flight when the kill came may be ahead of the acknowledgements.
        EXPECT_GE(counter, roundAck);
        // After acknowledgement 12, for example, the child may already have stored 13 without
        // reporting it, so 12 and 13 are both right.
        EXPECT_LE(counter, roundAck + 1);
        // These two values are written after the counter and may lag behind it, so they are held
        // to the last acknowledgement instead.
        EXPECT_GE(store.GetFloat("力量"), lastAck * 0.5f);
        // The default "0" keeps the conversion valid when the child was killed before it ever
        // stored this text.
        EXPECT_GE(std::stoi(store.GetString(stringKey, "0")), lastAck);
        stored = counter;  // the next child carries on from what is stored
    }
    EXPECT_TRUE(folder.Matching("save.db.corrupt-").empty());
    // The ten even rounds each wait for at least one acknowledgement, so they alone should reach
    // this number.
    EXPECT_GE(roundsWithWrites, 10) << "too few rounds reached the write loop to mean anything";
}

namespace {
// A write in rollback-journal mode stopped halfway: its pages are in the file,
// the old ones only in the hot journal beside it. `before` makes the save
// (empty: a first start's empty file).
void KilledRollbackWrite(const std::string& path, const char* before, const char* write) {
    // With an empty `before` the save is a file of zero bytes, as if the very first start had
    // stopped while creating its table.
    if (*before)
        MakeDatabase(path, before);  // a new database keeps a rollback journal
    else
        WriteBytes(path, "");
    const pid_t child = ::fork();
    // The child uses SQLite directly and not the store, because it needs a transaction left open
    // in rollback-journal mode.
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, write, nullptr, nullptr, nullptr);
        // Forces the changed pages into the file in the middle of the transaction. Without it they
        // could stay in the child's memory, and the file would need no rollback.
        sqlite3_db_cacheflush(db);
        ::_exit(0);  // no commit, no rollback: the process is gone
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Proves that the journal was really left behind; without it the cases would only open an
    // ordinary file.
    ASSERT_GT(ReadBytes(path + "-journal").size(), 0u);
}

// Serves both as a finished save holding level 4 and, placed after a BEGIN, as the unfinished
// write of a first start.
constexpr const char* kLevel4 =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
    "INSERT INTO prefs VALUES('level','int',4)";

struct JournalCase {
    const char* name;
    std::function<void(const std::string& save)> make;
    // An unfinished write must not count: the update to 9 is rolled back to 4, and the first start
    // falls back to an empty save, where the level reads as 0.
    int level;          // read back after the open
    bool journalAside;  // the -journal was set aside, not rolled back
};

void PrintTo(const JournalCase& c, std::ostream* os) {
    *os << c.name;
}

// The first two journals are genuine and must be rolled back into the save; the last is no journal
// at all and must be set aside without harming the level.
const JournalCase kJournals[] = {
    {"hot journal of a stopped write",
     [](const std::string& save) {
         KilledRollbackWrite(save, kLevel4, "BEGIN; UPDATE prefs SET value = 9");
     },
     4, false},
    {"hot journal of a first start",
     [](const std::string& save) {
         // The joined text is a temporary that lives until the call has returned, so passing its
         // pointer is enough.
         KilledRollbackWrite(save, "", (std::string("BEGIN;") + kLevel4).c_str());
     },
     0, false},
    {"junk journal",
     [](const std::string& save) {
         MakeDatabase(save, kLevel4);
         // Five bytes are far too short for a journal header, so there is nothing in the file to
         // roll back.
         WriteBytes(save + "-journal", "junk!");
     },
     4, true},
};

class StoreLeftJournal : public ::testing::TestWithParam<JournalCase> {};
}  // namespace

TEST_P(StoreLeftJournal, NeverKeepsTheSaveFromOpeningNorLosesIt) {
    Log::SetEcho(false);
    TempFolder folder;
    const std::string path = folder.Path("save.db");
    GetParam().make(path);
    // The second start shows that the first left a save that opens normally and did not just get
    // past the journal once.
    for (int start = 0; start < 2; ++start) {
        Store store;
        ASSERT_EQ(store.Open(path), "") << "start " << start;
        EXPECT_EQ(store.GetInt("level"), GetParam().level);
        // Writes back the value just read, so both starts can expect the same level.
        EXPECT_TRUE(store.SetInt("level", GetParam().level));
    }
    EXPECT_TRUE(folder.Matching("save.db.corrupt-").empty()) << "the save is not set aside";
    // Checked after both starts: a junk journal is set aside once, and a genuine one is never kept
    // as a corrupt file.
    EXPECT_EQ(folder.Matching("save.db-journal.corrupt-").size(),
              GetParam().journalAside ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, StoreLeftJournal, ::testing::ValuesIn(kJournals),
                         [](const auto& info) {
                             std::string name;
                             // GoogleTest names may not contain spaces, so other characters become
                             // underscores: "junk journal" turns into "junk_journal". The cast is
                             // needed because isalnum is undefined for negative char values.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });
