// Key-value store speed: reads come from the cache, each write is a committed
// SQLite transaction on a real file (WAL, synchronous=NORMAL).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/Store.h"

namespace {

// A save file in a fresh temporary folder, removed afterwards.
class TempSave {
  public:
    TempSave() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sudsrun-bench-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
    }
    ~TempSave() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string Path() const { return folder_ + "/save.db"; }

  private:
    std::string folder_;
};

// The keys a level start reads, as the game spells them, with their types.
struct Key {
    const char* name;
    bool isFloat;
};
const Key kKeys[] = {{"level", false},        {"Money", true},         {"Income", true},
                     {"IncomeLevel", false},  {"力量Level", false},    {"尺寸Level", false},
                     {"尺寸", true},          {"力量", true},          {"CurrentSqueegee", false},
                     {"CheatPanelOn", false}, {"CheatSpeedBtn", false}};
constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

void BM_StoreRead(benchmark::State& state) {
    eng::Log::SetEcho(false);
    TempSave save;
    eng::Store store;
    if (!store.Open(save.Path()).empty()) {
        state.SkipWithError("cannot open the save file");
        return;
    }
    for (size_t i = 0; i < kKeyCount; ++i) {
        if (kKeys[i].isFloat)
            store.SetFloat(kKeys[i].name, 1.5f * static_cast<float>(i));
        else
            store.SetInt(kKeys[i].name, static_cast<int>(i));
    }
    size_t i = 0;
    for (auto _ : state) {
        const Key& key = kKeys[i++ % kKeyCount];
        if (key.isFloat)
            benchmark::DoNotOptimize(store.GetFloat(key.name, 1.0f));
        else
            benchmark::DoNotOptimize(store.GetInt(key.name, 0));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_StoreRead);

void BM_StoreWrite(benchmark::State& state) {
    eng::Log::SetEcho(false);
    TempSave save;
    eng::Store store;
    if (!store.Open(save.Path()).empty()) {
        state.SkipWithError("cannot open the save file");
        return;
    }
    int value = 0;
    for (auto _ : state) {
        // A new value every time, so each is a real committed write.
        if (!store.SetFloat("Money", static_cast<float>(++value))) {
            state.SkipWithError("write failed");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
// Wall time: the cost of a write is mostly the kernel, not this thread.
BENCHMARK(BM_StoreWrite)->UseRealTime();

}  // namespace
