/*
 * Forwards the static Prefs calls to whichever Store a single shared pointer currently names.
 * Reads, writes and batches pass through Ready(), which opens a closed store in memory first; the
 * open, close and status calls and AllEntries() take the store as it stands. An Aside redirects
 * everything by swapping that pointer, so nested Asides must end in reverse order.
 */
#include "platform/services/StorePrefs.h"

#include "platform/core/Log.h"
#include "platform/services/StoreBrowser.h"

namespace eng {
namespace {
Store& OpenedStore() {
    static Store store;
    return store;
}
// The store the calls go to: the opened one, or an Aside's.
Store*& Current() {
    // Returned by reference so that an Aside can redirect all calls with one assignment.
    static Store* current = &OpenedStore();
    return current;
}
Store& TheStore() {
    return *Current();
}

// Game code never checks whether a store was opened; it gets a working one.
Store& Ready() {
    Store& store = TheStore();
    if (!store.IsOpen()) {
        Log::Warning(
            "the key-value store was used before it was opened; keeping values in memory only");
        // Leaves the store open, so the warning is not repeated on every later call.
        store.OpenInMemory();
    }
    return store;
}
}  // namespace

std::string Prefs::Open(const std::string& path) {
    return TheStore().Open(path);
}
std::string Prefs::OpenInMemory() {
    return TheStore().OpenInMemory();
}
void Prefs::SetBackend(std::unique_ptr<StoreBackend> backend) {
    TheStore().SetBackend(std::move(backend));
}
void Prefs::Close() {
    TheStore().Close();
}
bool Prefs::IsOpen() {
    return TheStore().IsOpen();
}
std::string Prefs::Path() {
    return TheStore().Path();
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    return Ready().GetInt(key, defaultValue);
}
float Prefs::GetFloat(std::string_view key, float defaultValue) {
    return Ready().GetFloat(key, defaultValue);
}
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Ready().GetString(key, defaultValue);
}
bool Prefs::HasKey(std::string_view key) {
    return Ready().HasKey(key);
}

bool Prefs::SetInt(std::string_view key, int value) {
    return Ready().SetInt(key, value);
}
bool Prefs::SetFloat(std::string_view key, float value) {
    return Ready().SetFloat(key, value);
}
bool Prefs::SetString(std::string_view key, std::string_view value) {
    return Ready().SetString(key, value);
}
bool Prefs::DeleteKey(std::string_view key) {
    return Ready().DeleteKey(key);
}
bool Prefs::DeleteAll() {
    return Ready().DeleteAll();
}

std::vector<StoreEntry> Prefs::AllEntries() {
    return TheStore().AllEntries();
}

// An area in memory whatever the build's own backend is: nothing reaches the save.
Prefs::Aside::Aside()
    : store_(std::make_unique<Store>(
          std::make_unique<StoreBrowser>(std::make_unique<MemoryTextStorage>()))),
      before_(Current()) {
    // Opened before it becomes current, so Ready() finds it open and does not warn.
    store_->OpenInMemory();
    Current() = store_.get();
}
Prefs::Aside::~Aside() {
    // Runs before store_ is destroyed, so the pointer never names a dead store.
    Current() = before_;
}
void Prefs::Aside::Beneath(const std::function<void()>& fn) {
    // Saved rather than taken from store_, since an Aside nested in this one may be current.
    Store* const now = Current();
    Current() = before_;
    fn();
    Current() = now;
}

Prefs::Batch::Batch() : batch_(Ready()) {}
Prefs::Batch::~Batch() = default;

}  // namespace eng
