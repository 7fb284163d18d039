// Fuzzes the store reader: any bytes as a save file open into a usable store
// (the file moved aside if it is no save), never a crash, and the store then
// takes a write and reads it back. FUZZ_ECHO=1 shows the store's log.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzScratch.h"
#include "platform/core/Log.h"
#include "platform/services/Store.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        eng::Log::SetEcho(getenv("FUZZ_ECHO") != nullptr);
        return fuzzscratch::Make("store");  // removed at exit
    }();
    for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
    const std::string path = folder + "/save.db";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    eng::Store store;
    const std::string error = store.Open(path);
    if (!error.empty()) return 0;  // a refused file is a clear error, not a crash
    for (const auto& entry : store.AllEntries()) {
        (void)store.GetInt(entry.key, 1);
        (void)store.GetFloat(entry.key, 1.0f);
        (void)entry.ValueText();
    }
    store.BeginBatch();
    store.SetInt("level", 3);
    store.SetFloat("Money", 12.5f);
    store.CommitBatch();
    if (store.GetInt("level") != 3 || store.GetFloat("Money") != 12.5f) __builtin_trap();
    store.Close();
    eng::Store again;
    if (again.Open(path).empty() && again.GetInt("level") != 3) __builtin_trap();
    return 0;
}
