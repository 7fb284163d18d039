#pragma once
// eng::Prefs: the game's static door to the persistent key-value store (one
// store per process, opened by the shell, kept across scene loads).
//
// Reads come from memory; each Set/Delete is committed to the save file before
// it returns. A key read as a type it does not hold gives the default (see
// Store.h). Used before Open, the store opens in memory with one warning, so
// nothing is saved. Main thread only, like all game code.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Store.h"

namespace eng {

class Prefs {
  public:
    // Opens the save file (see StorePath for where the shell finds it). Returns
    // an empty string on success, else an error naming the path.
    static std::string Open(const std::string& path);
    // A fresh, empty store that lives in memory only (tests, tools).
    static std::string OpenInMemory();
    // Where the store keeps its rows from the next Open on (SQLite file by default).
    static void SetBackend(std::unique_ptr<StoreBackend> backend);
    static void Close();
    static bool IsOpen();
    // The open file's path (":memory:" in memory), empty when closed.
    static std::string Path();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);

    // True once committed; game code may ignore the result (a failure is logged).
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);
    static bool SetString(std::string_view key, std::string_view value);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();

    // Every key with its type and value, sorted by key (for state dumps).
    static std::vector<StoreEntry> AllEntries();

    // The writes made while a Batch lives reach the save file together or not
    // at all (one purchase: money, level and effect). Batches in the calls it
    // makes join it.
    // While an Aside lives, every call above reads and writes a fresh store in
    // memory; the store in use before is left as it was and is in use again once
    // the Aside ends (a level proven inside the running game plays on it).
    class Aside {
      public:
        Aside();
        ~Aside();
        Aside(const Aside&) = delete;
        Aside& operator=(const Aside&) = delete;
        // Runs `fn` with the calls going to the store in use before this Aside
        // (a counter that must outlive what is played aside).
        void Beneath(const std::function<void()>& fn);

      private:
        std::unique_ptr<Store> store_;
        Store* before_;
    };

    class Batch {
      public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        StoreBatch batch_;
    };
};

}  // namespace eng
