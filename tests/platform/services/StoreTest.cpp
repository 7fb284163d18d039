// The key-value store's values: defaults, types, deletion, persistence, the
// file format and the game's static door.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/services/Store.h"
#include "platform/services/StorePrefs.h"

using namespace eng;
using storetest::RawQuery;
using storetest::TempFolder;

namespace {

// Exercises Store on a real save file, then in memory, then through the static Prefs functions.
// The fixture opens a store in its own TempFolder, and tests call Reopen to tell what the file
// keeps from what the session remembers. RawQuery reads the same file over a second connection, to
// check rows the typed getters cannot show. Log warnings are counted exactly in several tests, so
// those depend on the log being cleared at the start. Prefs state is shared across the process, so
// its tests close it when they leave it open.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        ASSERT_EQ(store.Open(SavePath()), "");
    }
    // Closing first forces the next reads to come from the file. A failed ASSERT here leaves this
    // helper but not the test that called it.
    void Reopen() {
        store.Close();
        ASSERT_EQ(store.Open(SavePath()), "");
    }
    std::string SavePath() const { return folder.Path("save.db"); }

    // Declared before the store so that it is destroyed after it: the store closes its file while
    // the folder still exists.
    TempFolder folder;
    Store store;
};

// Compares floats by representation, since == calls 0.0f and -0.0f equal and would miss a lost
// sign.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// Keys a game really uses, and keys that would break string-built SQL.
const std::vector<std::string> kAwkwardKeys = {
    "level", "力量Level", "尺寸", "it's", "say \"hi\"", "x'); DROP TABLE prefs; --",
    "",      "a\nb",      "%_*",
};

// Values at the edges of rounding and range. 16777217 is 2^24 + 1, which a float cannot hold, so
// the literal is already 16777216 before it is stored. The last three are not finite.
const std::vector<float> kFloats = {
    0.0f,
    -0.0f,
    0.1f,
    1.0f / 3.0f,
    -123456.789f,
    16777217.0f,
    FLT_MAX,
    -FLT_MAX,
    FLT_MIN,
    std::numeric_limits<float>::denorm_min(),
    std::numeric_limits<float>::infinity(),
    -std::numeric_limits<float>::infinity(),
    std::numeric_limits<float>::quiet_NaN(),
};

}  // namespace

TEST_F(StoreTest, AbsentKeysGiveTheCallersDefault) {
    struct Case {
        const char* key;
        StoreType type;
        float def;
    };
    // `def` is cast for the int rows and unused for the string row, which has its own fallback
    // text.
    const Case cases[] = {
        {"level", StoreType::Int, 0},     {"力量Level", StoreType::Int, 1},
        {"Money", StoreType::Float, 0},   {"Income", StoreType::Float, 1},
        {"尺寸", StoreType::Float, 1.5f}, {"name", StoreType::String, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(store.HasKey(c.key));
        switch (c.type) {
            case StoreType::Int:
                EXPECT_EQ(store.GetInt(c.key, static_cast<int>(c.def)), static_cast<int>(c.def));
                break;
            case StoreType::Float:
                EXPECT_EQ(store.GetFloat(c.key, c.def), c.def);
                break;
            case StoreType::String:
                EXPECT_EQ(store.GetString(c.key, "fallback"), "fallback");
                break;
        }
    }
    EXPECT_EQ(store.GetInt("level"), 0);
    EXPECT_EQ(store.GetFloat("Money"), 0.0f);
    EXPECT_EQ(store.GetString("name"), "");
    // A missing key is normal on a first run, so it must not warn.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(StoreTest, IntsFloatsAndStringsReadBackExactlyAfterReopen) {
    const std::vector<int> ints = {0, 1, -1, 42, INT_MAX, INT_MIN};
    // The explicit length 10 keeps the text past the zero byte, where a plain literal would stop
    // after "nul".
    std::vector<std::string> strings = {"", "关卡 ", "it's \"quoted\"",
                                        std::string("nul\0inside", 10), std::string(20000, 'x')};
    for (size_t i = 0; i < kAwkwardKeys.size(); ++i) {
        // The prefixes keep the int and the string of one awkward key apart. The modulo reuses
        // values: with nine keys and six ints, the key at index 6 gets ints[0].
        EXPECT_TRUE(store.SetInt("i:" + kAwkwardKeys[i], ints[i % ints.size()]));
        EXPECT_TRUE(store.SetString("s:" + kAwkwardKeys[i], strings[i % strings.size()]));
    }
    for (size_t i = 0; i < kFloats.size(); ++i)
        EXPECT_TRUE(store.SetFloat("f" + std::to_string(i), kFloats[i]));
    EXPECT_TRUE(store.SetInt("力量Level", 7));

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "before reopen" : "after reopen");
        for (size_t i = 0; i < kAwkwardKeys.size(); ++i) {
            EXPECT_EQ(store.GetInt("i:" + kAwkwardKeys[i], 99), ints[i % ints.size()])
                << kAwkwardKeys[i];
            EXPECT_EQ(store.GetString("s:" + kAwkwardKeys[i], "?"), strings[i % strings.size()])
                << kAwkwardKeys[i];
        }
        for (size_t i = 0; i < kFloats.size(); ++i) {
            const float got = store.GetFloat("f" + std::to_string(i), 99.0f);
            // A non-finite float lasts for the session; read from the file it is a bad row.
            if (pass == 1 && !std::isfinite(kFloats[i]))
                EXPECT_EQ(got, 99.0f) << i;
            else if (std::isnan(kFloats[i]))
                EXPECT_TRUE(std::isnan(got)) << i;
            else
                EXPECT_EQ(Bits(got), Bits(kFloats[i])) << "float " << i << " " << kFloats[i];
        }
        EXPECT_EQ(store.GetInt("力量Level"), 7);
        EXPECT_TRUE(store.HasKey("i:x'); DROP TABLE prefs; --"));
        // Runs after both passes, so the file is reopened twice and its three non-finite rows are
        // met twice, giving the 6 warnings below.
        Reopen();
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 6)
        << "each reopen: one per non-finite row (NaN, inf, -inf)";
}

TEST_F(StoreTest, FileHoldsOneTypedRowPerKey) {
    store.SetInt("level", 3);
    store.SetFloat("Money", 12.5f);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetString("力量", "强");
    store.SetInt("Money", 4);  // a key changes type when written with another
    // Read while the store is open. Keys sort by bytes, so "Money" comes before "level" and the
    // non-ASCII key last. Five writes leave four rows because Money was replaced, and SQLite
    // stores a NaN as NULL.
    const auto rows =
        RawQuery(SavePath(), "SELECT key, type, typeof(value), value FROM prefs ORDER BY key");
    const std::vector<std::vector<std::string>> expected = {
        {"Money", "int", "integer", "4"},
        {"level", "int", "integer", "3"},
        {"nan", "float", "null", "NULL"},
        {"力量", "string", "text", "强"},
    };
    EXPECT_EQ(rows, expected);
    // WAL mode is recorded in the file itself, so a second connection reports it too.
    EXPECT_EQ(RawQuery(SavePath(), "PRAGMA journal_mode"),
              (std::vector<std::vector<std::string>>{{"wal"}}));
    // Another connection sees each write while the store is still open: committed, not pending.
    store.SetFloat("Money", 0.1f);
    char expectedText[40];
    // The float is widened to a double, so the file holds 0.10000000149011612, not 0.1. 17 digits
    // are enough to identify a double, and the `!` in the SQL format lets SQLite print that many.
    std::snprintf(expectedText, sizeof expectedText, "%.17g", static_cast<double>(0.1f));
    EXPECT_EQ(
        RawQuery(SavePath(),
                 "SELECT typeof(value), printf('%!.17g', value) FROM prefs WHERE key = 'Money'"),
        (std::vector<std::vector<std::string>>{{"real", expectedText}}));
}

TEST_F(StoreTest, ReadingAnotherTypeGivesTheDefaultAndWarnsOncePerKey) {
    store.SetFloat("Money", 5.5f);
    store.SetInt("level", 2);
    store.SetString("name", "soap");
    EXPECT_EQ(store.GetInt("Money", 7), 7);
    EXPECT_EQ(store.GetInt("Money", 8), 8);
    EXPECT_EQ(store.GetString("Money", "d"), "d");
    EXPECT_EQ(store.GetFloat("level", 1.0f), 1.0f);
    EXPECT_EQ(store.GetInt("name", -1), -1);
    // Five mismatched reads but three warnings: Money was misread three times, as int twice and as
    // string once, yet counts once, with one more each for level and name.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 3);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'Money' holds float, read as int"));
    EXPECT_TRUE(store.HasKey("Money"));
    EXPECT_EQ(store.GetFloat("Money"), 5.5f);

    // The write changes the type to int, so the int read now works and the float read is the
    // mismatch.
    store.SetInt("Money", 3);
    EXPECT_EQ(store.GetInt("Money", 7), 3);
    EXPECT_EQ(store.GetFloat("Money", 9.0f), 9.0f);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 4);  // written again, so warned again
}

TEST_F(StoreTest, DeleteKeyRemovesOnlyThatKeyForGood) {
    store.SetInt("level", 4);
    store.SetFloat("Money", 10.0f);
    store.SetString("it's", "x");
    EXPECT_TRUE(store.DeleteKey("level"));
    EXPECT_TRUE(store.DeleteKey("it's"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(store.DeleteKey("never there"));
    // The first pass checks the open store and the second what the file kept.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_FALSE(store.HasKey("level"));
        EXPECT_EQ(store.GetInt("level", 0), 0);
        EXPECT_FALSE(store.HasKey("it's"));
        EXPECT_EQ(store.GetFloat("Money"), 10.0f);
        Reopen();
    }
}

TEST_F(StoreTest, DeleteAllEmptiesTheStoreForGood) {
    store.SetInt("level", 4);
    store.SetFloat("Income", 2.0f);
    store.SetString("尺寸", "big");
    EXPECT_TRUE(store.DeleteAll());
    EXPECT_TRUE(store.AllEntries().empty());
    Reopen();
    EXPECT_TRUE(store.AllEntries().empty());
    EXPECT_EQ(store.GetFloat("Income", 1.0f), 1.0f);
    store.SetInt("level", 1);  // still usable afterwards
    Reopen();
    EXPECT_EQ(store.GetInt("level"), 1);
}

TEST_F(StoreTest, AllEntriesListsEveryKeySortedWithTypes) {
    store.SetString("b", "text");
    store.SetInt("a", 1);
    store.SetFloat("c", 0.25f);
    // Written as b, a, c and expected as a, b, c, so the order comes from the keys and not from
    // the writes.
    const auto entries = store.AllEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].Type(), StoreType::Int);
    EXPECT_EQ(entries[0].ValueText(), "1");
    EXPECT_EQ(entries[1].Type(), StoreType::String);
    EXPECT_EQ(entries[1].ValueText(), "text");
    EXPECT_STREQ(StoreTypeName(entries[2].Type()), "float");
    EXPECT_EQ(entries[2].ValueText(), "0.25");
}

TEST(StoreMemory, InMemoryStoreWorksAndForgetsOnClose) {
    Store store;
    ASSERT_EQ(store.OpenInMemory(), "");
    EXPECT_EQ(store.Path(), ":memory:");
    EXPECT_TRUE(store.SetInt("level", 5));
    EXPECT_TRUE(store.SetFloat("Money", 1.25f));
    EXPECT_EQ(store.GetInt("level"), 5);
    EXPECT_TRUE(store.DeleteKey("level"));
    EXPECT_FALSE(store.HasKey("level"));
    store.Close();
    // The same object opened again starts empty, since an in-memory store has no file to read
    // back.
    ASSERT_EQ(store.OpenInMemory(), "");
    EXPECT_FALSE(store.HasKey("Money"));
}

TEST(Prefs, StaticDoorReachesOneStoreThatSurvivesReopen) {
    Log::SetEcho(false);
    Log::Clear();
    TempFolder folder;
    // Neither folder exists yet, so Open has to make both.
    const std::string path = folder.Path("nested/deeper/save.db");
    ASSERT_EQ(Prefs::Open(path), "");
    EXPECT_EQ(Prefs::Path(), path);
    Prefs::SetInt("level", 2);
    Prefs::SetFloat("Money", 99.5f);
    Prefs::SetString("name", "suds");
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());
    ASSERT_EQ(Prefs::Open(path), "");
    EXPECT_EQ(Prefs::GetInt("level"), 2);
    EXPECT_EQ(Prefs::GetFloat("Money"), 99.5f);
    EXPECT_EQ(Prefs::GetString("name"), "suds");
    EXPECT_EQ(Prefs::AllEntries().size(), 3u);
    EXPECT_TRUE(Prefs::DeleteAll());
    EXPECT_FALSE(Prefs::HasKey("level"));
    Prefs::Close();
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST(Prefs, UsedBeforeOpenKeepsValuesInMemoryWithAWarning) {
    Log::SetEcho(false);
    Log::Clear();
    // The shared store may still be open from another test, and the warning below is due only when
    // it starts closed.
    Prefs::Close();
    EXPECT_EQ(Prefs::GetInt("level", 3), 3);
    // The first use opens an in-memory store and warns. The calls after it find that store open,
    // so the count stays at 1.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    Prefs::SetInt("level", 4);
    EXPECT_EQ(Prefs::GetInt("level"), 4);
    EXPECT_EQ(Prefs::Path(), ":memory:");
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    // Closed again so that the in-memory store is not left open for the next test.
    Prefs::Close();
}

TEST(Prefs, OpenFailureReturnsTheErrorAndLeavesItClosed) {
    Log::SetEcho(false);
    TempFolder folder;
    storetest::WriteBytes(folder.Path("plain"), "not a folder");
    const std::string error = Prefs::Open(folder.Path("plain/save.db"));
    // The message names the plain file in the way, which tells the user what to move.
    EXPECT_NE(error.find(folder.Path("plain")), std::string::npos) << error;
    EXPECT_FALSE(Prefs::IsOpen());
}
