// Batches of the key-value store: nested batches join the outer one, storage
// gets a batch whole or not at all (a failed write, a killed process), and a
// failed batch's values stay for the session and are written again later.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "platform/core/Log.h"
#include "platform/services/Store.h"
#include "platform/services/StoreBackend.h"
#include "platform/services/StoreFile.h"
#include "platform/services/StorePrefs.h"

using namespace eng;
using storetest::RawQuery;
using storetest::TempFolder;

namespace {

// A backend that records what the store asks of it and fails on request.
class RecordingBackend final : public StoreBackend {
  public:
    // The list belongs to the test and must outlive the backend, which the store owns and
    // destroys. Reading it needs no access to the backend itself.
    std::vector<std::string>* calls;
    std::string failKey;  // a Put of this key fails
    bool failCommit = false;

    explicit RecordingBackend(std::vector<std::string>* log) : calls(log) {}
    // Opening hands back no entries and is not logged, so a store starts without saved values and
    // an expected call list begins with the first write.
    std::string Open(const std::string& path, std::vector<StoreEntry>& entries) override {
        entries.clear();
        path_ = path;
        open_ = true;
        return {};
    }
    void Close() override { open_ = false; }
    bool IsOpen() const override { return open_; }
    const std::string& Path() const override { return path_; }
    bool Put(std::string_view key, const StoreValue&) override {
        // The call is logged before its result is decided, so a refused write still shows up in
        // the expected lists.
        calls->push_back("put " + std::string(key));
        return key != failKey;
    }
    bool Erase(std::string_view key) override {
        calls->push_back("erase " + std::string(key));
        return true;
    }
    bool EraseAll() override {
        calls->push_back("erase all");
        return true;
    }
    bool Begin() override {
        calls->push_back("begin");
        return true;
    }
    bool Commit() override {
        // A refused commit is logged as well, which is why the failing case expects "commit"
        // followed by "rollback".
        calls->push_back("commit");
        return !failCommit;
    }
    void Rollback() override { calls->push_back("rollback"); }

  private:
    std::string path_;
    bool open_ = false;
};

using Calls = std::vector<std::string>;

// A store over a RecordingBackend, already open. The member order matters: members are destroyed
// in reverse, so the store and its backend go before the list they write to.
struct Recorded {
    Calls calls;
    RecordingBackend* backend = nullptr;
    std::unique_ptr<Store> store;
    Recorded() {
        auto b = std::make_unique<RecordingBackend>(&calls);
        // The raw pointer is taken before the move. It stays usable as long as the store keeps the
        // backend, and lets a test set failures later.
        backend = b.get();
        store = std::make_unique<Store>(std::move(b));
        // An ASSERT cannot be used in a constructor because it returns from the function, so a
        // failed open is reported without stopping.
        EXPECT_EQ(store->Open("test"), "");
    }
};

}  // namespace

TEST(StoreBatch, NestedBatchesJoinTheOuterOneAndOnlyItCommits) {
    Recorded r;
    r.store->BeginBatch();
    r.store->SetFloat("Money", 50.0f);
    {
        StoreBatch inner(*r.store);
        r.store->SetInt("IncomeLevel", 2);
        // The inner commit reports success although storage has committed nothing; the call list
        // below shows that only the outer batch was begun.
        EXPECT_TRUE(inner.Commit());
    }
    // Written after the inner batch has ended, this value must still land in the outer one.
    r.store->SetFloat("Income", 1.05f);
    EXPECT_EQ(r.calls, (Calls{"begin", "put Money", "put IncomeLevel", "put Income"}))
        << "nothing committed yet";
    EXPECT_TRUE(r.store->CommitBatch());
    EXPECT_EQ(r.calls.back(), "commit");
    EXPECT_FALSE(r.store->InBatch());
    r.calls.clear();
    r.store->SetInt("level", 3);
    EXPECT_EQ(r.calls, (Calls{"put level"})) << "outside a batch every write stands alone";
}

TEST(StoreBatch, AnEmptyBatchOrOneOfUnchangedValuesNeverReachesStorage) {
    Recorded r;
    r.store->SetInt("level", 3);
    // Drops the call made by the first write, so the list holds only what the two batches cause.
    r.calls.clear();
    {
        StoreBatch batch(*r.store);
        r.store->SetInt("level", 3);
    }
    { StoreBatch batch(*r.store); }
    // Not even a "begin" is allowed here, so a batch may start its storage transaction only once a
    // value really changes.
    EXPECT_TRUE(r.calls.empty());
}

TEST(StoreBatch, AFailedBatchIsRolledBackWholeAndWrittenAgainLater) {
    struct Case {
        const char* name;
        const char* failKey;
        bool failCommit;
        // The exact calls storage should see. When IncomeLevel is refused, Income is never sent;
        // when the commit is refused, all three writes have gone out before the rollback.
        Calls expected;
    };
    const Case cases[] = {
        {"a write fails",
         "IncomeLevel",
         false,
         {"begin", "put Money", "put IncomeLevel", "rollback"}},
        {"the commit fails",
         "",
         true,
         {"begin", "put Money", "put IncomeLevel", "put Income", "commit", "rollback"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::SetEcho(false);
        Recorded r;
        r.backend->failKey = c.failKey;
        r.backend->failCommit = c.failCommit;
        r.store->BeginBatch();
        r.store->SetFloat("Money", 50.0f);
        r.store->SetInt("IncomeLevel", 2);
        r.store->SetFloat("Income", 1.05f);
        EXPECT_FALSE(r.store->CommitBatch());
        EXPECT_EQ(r.calls, c.expected) << "after a failure the batch's other writes are not sent";
        // The session keeps the values, and the next write of the same value stores it.
        EXPECT_EQ(r.store->GetInt("IncomeLevel"), 2);
        r.backend->failKey.clear();
        r.backend->failCommit = false;
        r.calls.clear();
        // The session already holds 50, so an unchanged value would normally be skipped. It must
        // be sent here because the rollback left it unstored.
        r.store->SetFloat("Money", 50.0f);
        EXPECT_EQ(r.calls, (Calls{"put Money"}));
    }
}

// A child process writes one purchase as a batch and is killed after some of its
// writes or after its commit; the save then holds all of the purchase or none.
TEST(StoreBatch, AKilledProcessLeavesTheFileWithAllOfABatchOrNone) {
    Log::SetEcho(false);
    struct Case {
        int writesBeforeKill;  // 3 and a commit: the whole purchase
        bool commit;
        bool expectPurchase;
    };
    for (const Case& c : {Case{1, false, false}, Case{3, false, false}, Case{3, true, true}}) {
        SCOPED_TRACE(std::to_string(c.writesBeforeKill) + (c.commit ? " and commit" : ""));
        TempFolder folder;
        const std::string path = folder.Path("save.db");
        {
            // This scope closes the store before the fork, since an open SQLite connection must
            // not be carried into a child process.
            Store store;
            ASSERT_EQ(store.Open(path), "");
            store.SetFloat("Money", 500.0f);
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Store store;
            // The child leaves through _exit, which skips the exit handlers and stream buffers
            // inherited from the test process. Each step has its own exit code, so a failure can
            // be traced.
            if (!store.Open(path).empty()) ::_exit(2);
            store.BeginBatch();
            const std::pair<const char*, float> writes[] = {
                {"Money", 400.0f}, {"尺寸Level", 2}, {"尺寸", 1.1f}};
            for (int i = 0; i < c.writesBeforeKill; ++i) {
                // The table holds floats only, so entry 1, the level, is turned back into an int:
                // 2.0 is stored as 2.
                if (i == 1)
                    store.SetInt(writes[i].first, int(writes[i].second));
                else
                    store.SetFloat(writes[i].first, writes[i].second);
            }
            if (c.commit && !store.CommitBatch()) ::_exit(3);
            ::raise(SIGKILL);
            ::_exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Only death by signal counts. A child that left by itself fails here; exit code 2, for
        // example, shows up as status 512.
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        // The file is checked directly before a store opens it, so damage is seen before the store
        // can react to it.
        ASSERT_EQ(RawQuery(path, "PRAGMA integrity_check"),
                  (std::vector<std::vector<std::string>>{{"ok"}}));
        Store store;
        ASSERT_EQ(store.Open(path), "");
        // After one uncommitted write of 400, Money must read 500 again. The other two keys were
        // never in the first save, so without the purchase they read as the defaults given here, 1
        // and 1.0.
        EXPECT_EQ(store.GetFloat("Money"), c.expectPurchase ? 400.0f : 500.0f);
        EXPECT_EQ(store.GetInt("尺寸Level", 1), c.expectPurchase ? 2 : 1);
        EXPECT_EQ(store.GetFloat("尺寸", 1.0f), c.expectPurchase ? 1.1f : 1.0f);
    }
}

TEST(StoreBatch, TheGamesStoreTakesAnotherBackendAndItsBatches) {
    Calls calls;
    Prefs::SetBackend(std::make_unique<RecordingBackend>(&calls));
    ASSERT_EQ(Prefs::Open("browser"), "");
    {
        // Nothing commits this batch by hand; it does so at the end of the scope, as the final
        // "commit" in the list shows.
        Prefs::Batch purchase;
        Prefs::SetFloat("Money", 50.0f);
        Prefs::SetInt("尺寸Level", 2);
    }
    EXPECT_EQ(calls, (Calls{"begin", "put Money", "put 尺寸Level", "commit"}));
    // The shared store outlives this test, so the recording backend is replaced before the list it
    // points to goes out of scope.
    Prefs::SetBackend(std::make_unique<StoreFile>());
    EXPECT_FALSE(Prefs::IsOpen());
}
