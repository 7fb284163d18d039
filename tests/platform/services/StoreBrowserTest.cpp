// The browser backend of the key-value store, over an in-memory stand-in for
// localStorage: entries keep their type, foreign or corrupt entries read as
// absent with a warning, a refusing area logs once, batches write at commit.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>

#include "platform/core/Log.h"
#include "platform/services/Store.h"
#include "platform/services/StoreBrowser.h"

using namespace eng;

namespace {

// The prefix goes straight in front of a key, so "Money" is kept in the area as "sudsrun/Money".
constexpr const char* kPrefix = "sudsrun/";

class StoreBrowserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        // The tests count log entries, so messages left by an earlier test must be gone.
        Log::Clear();
    }
    // Opens a store over a fresh area holding `entries`; the area stays readable through `area`.
    std::vector<StoreEntry> Open(std::map<std::string, std::string> entries = {}) {
        auto storage = std::make_unique<MemoryTextStorage>();
        storage->entries = std::move(entries);
        // The pointer is taken before ownership moves to the backend. The next call of this method
        // destroys that backend and its area, so the pointer must not be kept across calls.
        area = storage.get();
        backend = std::make_unique<StoreBrowser>(std::move(storage));
        std::vector<StoreEntry> read;
        // An EXPECT is used because an ASSERT cannot stand in a function that returns a value.
        EXPECT_EQ(backend->Open(kPrefix, read), "");
        return read;
    }

    std::unique_ptr<StoreBrowser> backend;
    MemoryTextStorage* area = nullptr;
};

TEST_F(StoreBrowserTest, ValuesKeepTheirTypeThroughTheArea) {
    // The edge values are the limits of int, a negative zero, a whole float that could come back
    // as an int, a very small float, text outside ASCII with a trailing space, and empty text.
    const StoreValue values[] = {
        0, -7, INT_MAX, INT_MIN, 0.1f, -0.0f, 3.0f, 1e-38f, std::string("关卡 "), std::string()};
    for (const StoreValue& v : values) {
        Open();
        ASSERT_TRUE(backend->Put("k", v));
        // The entries are passed by value, so they are copied before the old area is destroyed.
        // Opening a new area over the copy stands for the next page load.
        std::vector<StoreEntry> read = Open(area->entries);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].key, "k");
        EXPECT_TRUE(SameStoredValue(read[0].value, v)) << StoreBrowser::Encode(v);
    }
}

TEST_F(StoreBrowserTest, EntriesThatAreNotOursReadAsAbsentWithAWarning) {
    // Two entries fail on range alone: 4294967296 is 2^32, beyond the int limit of 2147483647, and
    // 1e39 is beyond the largest float, about 3.4e38, though a double can hold it.
    const std::pair<const char*, const char*> bad[] = {
        {"garbage{", "not JSON"},
        {R"({"type":"int","value":2.5})", "an int that is not whole"},
        {R"({"type":"int","value":4294967296})", "an int out of range"},
        {R"({"type":"float","value":"1"})", "a float held as text"},
        {R"({"type":"float","value":1e39})", "a float out of range"},
        {R"({"type":"float","value":null})", "a float that is not a number"},
        {R"({"type":"string","value":3})", "a string held as a number"},
        {R"({"type":"blob","value":3})", "an unknown type"},
        {R"({"type":"int","value":3,"extra":1})", "extra fields"},
        {R"([1,2])", "not an object"},
    };
    for (const auto& [text, why] : bad) {
        Log::Clear();
        // One bad entry sits beside a good one and a well-formed one under another prefix. Exactly
        // one may be read, so a bad entry must not cost its neighbours and the prefix alone must
        // exclude the third.
        std::vector<StoreEntry> read = Open({{"sudsrun/Money", text},
                                             {"sudsrun/level", R"({"type":"int","value":4})"},
                                             {"other/Money", R"({"type":"float","value":9})"}});
        ASSERT_EQ(read.size(), 1u) << why;
        EXPECT_EQ(read[0].key, "level");
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "sudsrun/Money")) << why;
        EXPECT_EQ(area->entries.at("sudsrun/Money"), text) << "left as it was: " << why;
    }
}

TEST_F(StoreBrowserTest, ARefusingAreaLogsOnceAndReportsEachFailure) {
    Open();
    area->refuseWrites = true;
    EXPECT_FALSE(backend->Put("a", 1));
    EXPECT_FALSE(backend->Put("b", 2.0f));
    EXPECT_FALSE(backend->Erase("a"));
    // Three calls failed, two writes and an erase, but they share a single error in the log.
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    area->refuseWrites = false;
    // A refusal is not remembered: once the area accepts writes again, the same backend works
    // without being reopened.
    EXPECT_TRUE(backend->Put("a", 1));
}

TEST_F(StoreBrowserTest, AnUnreadableAreaOpensEmptyWithOneError) {
    auto storage = std::make_unique<MemoryTextStorage>();
    storage->unreadable = true;
    // This test builds its own backend because the area must be unreadable before it is opened,
    // and the fixture's helper opens at once.
    StoreBrowser unreadable(std::move(storage));
    std::vector<StoreEntry> read;
    // The empty string means success: an unreadable area is reported in the log, not to the
    // caller, and the backend counts as open.
    EXPECT_EQ(unreadable.Open(kPrefix, read), "");
    EXPECT_TRUE(read.empty());
    EXPECT_TRUE(unreadable.IsOpen());
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

TEST_F(StoreBrowserTest, DeleteAllRemovesOnlyThisPrefix) {
    Open({{"other/x", "1"}});
    backend->Put("a", 1);
    backend->Put("b", std::string("x"));
    EXPECT_TRUE(backend->EraseAll());
    EXPECT_EQ(area->entries.size(), 1u);
    EXPECT_EQ(area->entries.count("other/x"), 1u);
}

TEST_F(StoreBrowserTest, ABatchWritesAtCommitInOrderAndRollbackDropsIt) {
    Open();
    ASSERT_TRUE(backend->Begin());
    backend->Put("Money", 50.0f);
    backend->Put("IncomeLevel", 2);
    // The order of operations on one key matters. Money is put, erased and put again, so it must
    // end at 40; applying the erase last would lose it.
    backend->Erase("Money");
    backend->Put("Money", 40.0f);
    EXPECT_EQ(area->writes, 0) << "nothing is written before the commit";
    EXPECT_TRUE(backend->Commit());
    // Two entries are the two values, so nothing else the commit wrote may stay in the area.
    EXPECT_EQ(area->entries.size(), 2u);
    EXPECT_EQ(area->entries.at("sudsrun/Money"), StoreBrowser::Encode(40.0f));
    EXPECT_EQ(area->entries.at("sudsrun/IncomeLevel"), StoreBrowser::Encode(2));

    ASSERT_TRUE(backend->Begin());
    // Erasing everything is held back by a batch too, so after the rollback both entries are still
    // there.
    backend->EraseAll();
    backend->Rollback();
    EXPECT_EQ(area->entries.size(), 2u);
}

// A purchase cut off by a full area after any number of its writes is read
// whole by the next page: all of it, or none when even its journal was refused.
// A write that follows in the same page goes after the unfinished batch.
TEST_F(StoreBrowserTest, ABatchCutOffByAFullAreaIsReadWholeAtTheNextOpen) {
    const std::map<std::string, std::string> before = {
        {"sudsrun/Money", StoreBrowser::Encode(100.0f)},
        {"sudsrun/IncomeLevel", StoreBrowser::Encode(1)},
        {"sudsrun/Income", StoreBrowser::Encode(1.0f)}};
    // A full commit takes four writes: the journal, then Money, IncomeLevel and Income. With two
    // allowed, the commit fails after Money, yet the next open must read 50, 2 and 1.05.
    for (int allowed = 0; allowed <= 4; ++allowed) {
        for (bool laterWrite : {false, true}) {
            SCOPED_TRACE("writes allowed " + std::to_string(allowed) +
                         (laterWrite ? ", then a write" : ""));
            Open(before);
            // The limit is an absolute count of writes, so it is set relative to those already
            // made.
            area->refuseAfter = area->writes + allowed;
            ASSERT_TRUE(backend->Begin());
            backend->Put("Money", 50.0f);
            backend->Put("IncomeLevel", 2);
            backend->Put("Income", 1.05f);
            EXPECT_EQ(backend->Commit(), allowed >= 4);
            // Lifts the limit, so that the later write finds an area with room again.
            area->refuseAfter = -1;
            if (laterWrite) {
                // With one to three writes allowed, the journal is still waiting when this write
                // arrives. The write must neither get lost nor keep the batch from being
                // completed.
                EXPECT_TRUE(backend->Put("level", 3));
            }
            std::map<std::string, StoreValue> read;
            // Opens a copy of what the cut-off page left behind. From here on the area pointer
            // refers to that copy, so the journal check below sees the state after recovery.
            for (auto& e : Open(area->entries)) read[e.key] = e.value;
            // Money alone decides which outcome is expected, and the other two values are held to
            // it, so any mixture of old and new fails.
            const bool bought = std::get<float>(read.at("Money")) == 50.0f;
            EXPECT_EQ(bought, allowed >= 1) << "the journal is the batch's first write";
            EXPECT_EQ(std::get<int>(read.at("IncomeLevel")), bought ? 2 : 1);
            EXPECT_EQ(std::get<float>(read.at("Income")), bought ? 1.05f : 1.0f);
            EXPECT_EQ(read.count("level"), laterWrite ? 1u : 0u);
            EXPECT_EQ(area->entries.count("~batch:sudsrun/"), 0u) << "written out, then removed";
        }
    }
}

// The shared store over the browser backend: typed reads, defaults for what is
// not ours, and a nested batch written once at the outer commit.
TEST(StoreOverBrowserTest, TypedReadsDefaultsAndBatches) {
    Log::SetEcho(false);
    Log::Clear();
    auto storage = std::make_unique<MemoryTextStorage>();
    storage->entries = {{"sudsrun/level", R"({"type":"int","value":3})"},
                        {"sudsrun/Money", "{oops"}};
    MemoryTextStorage* area = storage.get();
    Store store(std::make_unique<StoreBrowser>(std::move(storage)));
    ASSERT_EQ(store.Open(kPrefix), "");
    EXPECT_EQ(store.GetInt("level", 0), 3);
    EXPECT_EQ(store.GetFloat("level", 7.0f), 7.0f) << "an int is not read as a float";
    // The entry is corrupt and counts as absent, so the caller's default comes back.
    EXPECT_EQ(store.GetFloat("Money", 0.0f), 0.0f);

    store.BeginBatch();
    store.SetFloat("Money", 10.0f);
    store.BeginBatch();
    store.SetInt("IncomeLevel", 2);
    EXPECT_TRUE(store.CommitBatch());
    EXPECT_EQ(area->entries.count("sudsrun/IncomeLevel"), 0u)
        << "the inner commit joins the outer batch";
    EXPECT_TRUE(store.CommitBatch());
    EXPECT_EQ(area->entries.at("sudsrun/IncomeLevel"), StoreBrowser::Encode(2));
    // The batch has also replaced the corrupt text under this key with a proper entry.
    EXPECT_EQ(area->entries.at("sudsrun/Money"), StoreBrowser::Encode(10.0f));
}

}  // namespace
