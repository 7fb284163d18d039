#pragma once
// The browser side of the key-value store: one text entry per key under a
// prefix ("sudsrun/level" → {"type":"int","value":3}), so that a value keeps its
// type. Every write goes to the area at once, except inside a batch, whose
// writes are staged and written together at its commit. localStorage has no
// transactions, so a batch of several writes lands whole through a journal:
// the whole batch is first written as one entry (which the area takes whole or
// refuses), then to its keys, and the journal is removed last. An area that
// fills up halfway, or a page closed halfway, leaves the journal, and the next
// Open reads the batch whole from it (and writes it out again).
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

#include "platform/services/StoreBackend.h"
#include "platform/services/StoreValue.h"
#include "platform/services/TextStorage.h"

namespace eng {

class StoreBrowser final : public StoreBackend {
  public:
    // Over the area SetDefaultStorage names (localStorage on the web; a private
    // memory area when none is set).
    StoreBrowser() = default;
    // Over the given area (tests).
    explicit StoreBrowser(std::unique_ptr<TextStorage> storage) : given_(std::move(storage)) {}

    static void SetDefaultStorage(std::function<std::unique_ptr<TextStorage>()> make);

    // Opens the store whose keys start with `prefix` (the path) and fills
    // `entries` with the usable ones. Always succeeds: storage that cannot be
    // read at all is logged, and the store then keeps values in memory only.
    std::string Open(const std::string& prefix, std::vector<StoreEntry>& entries) override;
    void Close() override;
    bool IsOpen() const override { return storage_ != nullptr; }
    const std::string& Path() const override { return prefix_; }

    // Each returns true once the change is written (or staged in a batch).
    bool Put(std::string_view key, const StoreValue& value) override;
    bool Erase(std::string_view key) override;
    bool EraseAll() override;

    // Writes between Begin and Commit are staged and written at Commit, in
    // order; Rollback drops them.
    bool Begin() override;
    bool Commit() override;
    void Rollback() override;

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
    // Writes `ops` after whatever an unfinished journal still holds, through
    // the journal; false (and nothing written) when the journal is refused.
    bool WriteThroughJournal(std::vector<Staged> ops);
    std::string JournalKey() const { return "~batch:" + prefix_; }
    static std::string EncodeJournal(const std::vector<Staged>& ops);
    static bool DecodeJournal(const std::string& text, std::vector<Staged>& ops);

    std::unique_ptr<TextStorage> given_;
    std::unique_ptr<TextStorage> storage_;
    std::string prefix_;
    std::vector<Staged> staged_;
    // A journal's writes that have not all reached their keys: every later
    // write goes through the journal after them until they have.
    std::vector<Staged> unfinished_;
    bool staging_ = false;
    bool reported_ = false;  // the one error for a refusing area was logged
};

}  // namespace eng
