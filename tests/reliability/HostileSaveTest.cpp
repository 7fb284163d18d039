// Hostile saves: the game plays a level on a save holding values no play
// stores (non-finite or absurd floats, counters at the ends of the int range,
// wrong types, a file that is no save at all). Each case: the exit code, the
// message, and that no bad value is written back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameProcess.h"
#include "platform/services/StoreTestSupport.h"

using reliability::RunGame;
using storetest::RawQuery;
using storetest::TempFolder;
using storetest::WriteBytes;

namespace {

// Each entry of a table becomes a save file on disk, the game binary plays a level on it as a
// child process, and the exit status, the output and the rows left in the file are then checked.
// The rows are read once before the run and again after it, because only the difference shows what
// the game wrote itself. A second, separate test runs the game for a few frames on rows with
// broken text and checks the JSON state it dumps instead of a win.
struct HostileSave {
    const char* name;
    // Pasted as it stands after INSERT INTO prefs VALUES, so it needs its own parentheses and SQL
    // quoting. Its first character is read without a null check: use "" and not nullptr when
    // `bytes` is the file.
    const char* rows;     // VALUES of prefs(key, type, value); empty: `bytes` is the whole file
    const char* bytes;    // the file, when it is not a database
    bool keepLevel;       // play the stored level rather than level 0
    const char* message;  // in standard error
    // Compared as the text the query returns, so a float is written "110.0" and not "110". Keys go
    // unescaped into a quoted SQL literal and must not hold a single quote.
    std::map<std::string, std::string> after;  // stored values after the win ("" = absent)
    const char* journal = nullptr;             // bytes of a save.db-journal left beside it
};

// SQLite has no NaN and keeps NULL in its place, and 9e999 overflows to infinity, hence those two
// spellings. The range messages quote the nearest 32-bit float, not the number in the row: 1e38 is
// reported as 9.99999968e+37. A win on a usable level moves it up by one (2 becomes 3), a refused
// one ends at 1, and 2147483647 must stay put rather than overflow.
const HostileSave kCases[] = {
    {"Money NaN",
     "('Money','float',NULL)",
     "",
     false,
     "ignoring key 'Money' (float row without a finite number)",
     {{"Money", "110.0"}}},
    {"Money infinite",
     "('Money','float',9e999)",
     "",
     false,
     "ignoring key 'Money' (float row without a finite",
     {{"Money", "110.0"}}},
    {"Income NaN",
     "('Income','float',NULL)",
     "",
     false,
     "ignoring key 'Income'",
     {{"Money", "110.0"}, {"Income", "1.0"}}},
    {"Income absurd",
     "('Income','float',1e38)",
     "",
     false,
     "stored Income 9.99999968e+37 is outside 0..1000; using 1",
     {{"Money", "110.0"}, {"Income", "1.0"}}},
    {"Money absurd",
     "('Money','float',3e38)",
     "",
     false,
     "stored Money 3.00000001e+38 is outside -1e+15..1e+15; using 0",
     {{"Money", "110.0"}}},
    {"size NaN", "('尺寸','float',NULL)", "", false, "ignoring key '尺寸'", {{"Money", "110.0"}}},
    {"size absurd",
     "('尺寸','float',1e30)",
     "",
     false,
     "stored 尺寸 1.00000002e+30 is outside 0.01..10; using 1",
     {{"Money", "110.0"}}},
    {"strength NaN",
     "('力量','float',NULL)",
     "",
     false,
     "ignoring key '力量'",
     {{"Money", "110.0"}}},
    {"level at the top of int",
     "('level','int',2147483647)",
     "",
     true,
     "",
     {{"level", "2147483647"}}},
    {"upgrade level at the bottom of int",
     "('IncomeLevel','int',-2147483648)",
     "",
     false,
     "",
     {{"IncomeLevel", "-2147483648"}, {"Money", "110.0"}}},
    {"level beyond int",
     "('level','int',10000000000)",
     "",
     true,
     "ignoring key 'level' (int row without a 32-bit integer value)",
     {{"level", "1"}}},
    {"level as text", "('level','int','two')", "", true, "ignoring key 'level'", {{"level", "1"}}},
    {"unknown type",
     "('Money','double',5)",
     "",
     false,
     "ignoring key 'Money' (unknown type 'double')",
     {{"Money", "110.0"}}},
    {"level negative", "('level','int',-1)", "", true, "Invalid Level Index", {{"level", "1"}}},
    {"level at the bottom of int",
     "('level','int',-2147483648)",
     "",
     true,
     "Invalid Level Index",
     {{"level", "1"}}},
    {"key not UTF-8",
     "(CAST(x'ff4d6f6e6579' AS TEXT),'float',5)",
     "",
     false,
     "ignoring key '\\xffMoney' (its key is not UTF-8)",
     {{"Money", "110.0"}}},
    {"text not UTF-8",
     "('note','string',CAST(x'c328' AS TEXT))",
     "",
     false,
     "ignoring key 'note' (string row whose text is not UTF-8)",
     {{"Money", "110.0"}}},
    {"junk journal beside the save",
     "('level','int',2)",
     "",
     true,
     "is not a journal of the save; moved it to",
     {{"level", "3"}},
     "junk!"},
    {"not a database",
     "",
     "SQLite format 2\nnot a save at all",
     false,
     "is not a usable save",
     {{"Money", "110.0"}}},
};

class HostileSaves : public ::testing::TestWithParam<HostileSave> {};

TEST_P(HostileSaves, TheLevelIsWonOnDefaultsAndNoBadValueIsStored) {
    const HostileSave& c = GetParam();
    TempFolder folder;
    const std::string save = folder.Path("save.db");
    if (*c.rows) {
        ASSERT_EQ(
            RawQuery(
                save,
                std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                            "INSERT INTO prefs VALUES ") +
                    c.rows),
            (std::vector<std::vector<std::string>>{}));
    } else {
        WriteBytes(save, c.bytes);
    }
    // Read before the junk journal is written, since SQLite looks for a journal when it reads a
    // database and could deal with it before the game does. The result is not asserted because one
    // case is not a database.
    const auto before = RawQuery(save, "SELECT key, type, value FROM prefs");
    if (c.journal) WriteBytes(save + "-journal", c.journal);
    std::vector<std::string> args = {"--headless", "--autoplay", "--seed",        "7",
                                     "--save",     save,         "--max-seconds", "120"};
    // The cases about the `level` row leave this out, as forcing level 0 would keep the stored
    // value from choosing what is played.
    if (!c.keepLevel) args.insert(args.end(), {"--level", "0"});
    const reliability::Run run = RunGame(args, folder.Path());
    // A child killed by a signal leaves exitCode at -1, so checking the signal first tells a crash
    // apart from an ordinary failing exit.
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"result\": \"win\""), std::string::npos) << run.out;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;

    // What the game wrote is finite; the hostile rows it only read may stay.
    for (const auto& row : RawQuery(save, "SELECT key, type, value FROM prefs")) {
        // Stops the test before row[1] and row[2] are indexed on a shorter row.
        ASSERT_EQ(row.size(), 3u) << row.front();
        // The whole row is compared, so a hostile key counts as untouched only while its type and
        // value are both unchanged. Money stored as NULL is skipped if left alone, but checked
        // once it has become 110.0.
        if (row[1] != "float" || std::find(before.begin(), before.end(), row) != before.end())
            continue;
        // Must end the test here, because std::stod throws on text that is not a number.
        ASSERT_NE(row[2], "NULL") << row[0];
        EXPECT_TRUE(std::isfinite(std::stod(row[2]))) << row[0] << " = " << row[2];
    }
    for (const auto& [key, value] : c.after) {
        // The key is the table's primary key, so at most one row comes back and the expected
        // result is a single row of one column.
        const auto rows = RawQuery(save, "SELECT value FROM prefs WHERE key = '" + key + "'");
        if (value.empty())
            EXPECT_TRUE(rows.empty()) << key;
        else
            EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{value}})) << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileSaves, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileSave>& info) {
                             std::string name;
                             // Test names may hold only ASCII letters, digits and underscores, and
                             // must be unique: "key not UTF-8" becomes key_not_UTF_8, so two case
                             // names must not differ in punctuation alone. The cast matters
                             // because std::isalnum is undefined for negative char values.
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace

// One row has a bad key, one a bad value, and the sound `level` row shows that the rest of the
// save still reaches the dump.
TEST(HostileSaveDump, TextThatIsNotUtf8NeverEndsTheDump) {
    TempFolder folder;
    const std::string save = folder.Path("save.db");
    ASSERT_EQ(RawQuery(save,
                       "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                       "INSERT INTO prefs VALUES (CAST(x'ff' AS TEXT),'int',1),"
                       "('name','string',CAST(x'e28228' AS TEXT)),('level','int',1)"),
              (std::vector<std::vector<std::string>>{}));
    const std::string dump = folder.Path("dump.json");
    const reliability::Run run = RunGame(
        {"--headless", "--frames", "5", "--save", save, "--dump-state", dump}, folder.Path());
    EXPECT_EQ(run.signal, 0);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // With exceptions turned off, malformed input gives a discarded value instead of a throw. The
    // parser also rejects strings that are not UTF-8, so a bad key or value copied raw into the
    // dump fails the next check.
    const auto state = nlohmann::json::parse(storetest::ReadBytes(dump), nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["store"]["level"], 1);
    EXPECT_FALSE(state["store"].contains("name"));
}
