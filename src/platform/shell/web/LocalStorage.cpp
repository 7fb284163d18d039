/*
 * Keeps the store's texts in the page's localStorage through small JavaScript functions. Each
 * storage function catches browser exceptions and returns 0, which the C++ class passes on as
 * false. Listing crosses the language border as one JSON string on the C heap, which the C++ side
 * parses and frees.
 */
#include "platform/shell/web/LocalStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

// Every access is guarded: a browser may throw on any of them (private mode,
// quota, storage switched off), and that must never stop the game.
// clang-format off
EM_JS(int, sr_storage_usable, (), {
    try {
        // Tries a real write, since a browser can offer the storage object and still refuse to
        // store anything.
        var k = "sudsrun-probe";
        window.localStorage.setItem(k, "1");
        window.localStorage.removeItem(k);
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(char*, sr_storage_list, (const char* prefix), {
    try {
        var p = UTF8ToString(prefix);
        var s = window.localStorage;
        var out = [];
        for (var i = 0; i < s.length; i++) {
            var k = s.key(i);
            if (k !== null && k.startsWith(p)) out.push([k, s.getItem(k)]);
        }
        var text = JSON.stringify(out);
        // One extra byte for the terminating zero, which stringToUTF8 writes within the size
        // given.
        var n = lengthBytesUTF8(text) + 1;
        var ptr = _malloc(n);
        stringToUTF8(text, ptr, n);
        return ptr;
    } catch (e) {
        // Arrives in C++ as a null pointer, so List can tell a failure from an empty list, "[]".
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, sr_storage_write, (const char* key, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, sr_storage_remove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(void, sr_storage_banner, (), {
    if (typeof window.sudsrunBanner === "function") window.sudsrunBanner();
});
// clang-format on

namespace sudsrun {
namespace {

class LocalStorage : public eng::TextStorage {
  public:
    bool List(const std::string& prefix,
              std::vector<std::pair<std::string, std::string>>& out) override {
        char* text = sr_storage_list(prefix.c_str());
        if (!text) return false;
        // With exceptions turned off, malformed text gives a discarded value, which fails the
        // array test below.
        const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
        // The parsed value holds its own copies, so the buffer can go before the list is read.
        std::free(text);
        if (!list.is_array()) return false;
        // Pairs are appended without clearing `out`. An entry whose value came back as null is not
        // a string and is skipped.
        for (const auto& pair : list)
            if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
                out.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
        return true;
    }
    bool Write(const std::string& key, const std::string& text) override {
        return sr_storage_write(key.c_str(), text.c_str()) != 0;
    }
    bool Remove(const std::string& key) override { return sr_storage_remove(key.c_str()) != 0; }
};

}  // namespace

std::unique_ptr<eng::TextStorage> MakeLocalStorage() {
    // Remembers the banner across calls. The storage object is returned even when the probe
    // failed; calls the browser refuses then just report false.
    static bool bannerShown = false;
    if (!sr_storage_usable() && !bannerShown) {
        bannerShown = true;
        sr_storage_banner();
    }
    return std::make_unique<LocalStorage>();
}

}  // namespace sudsrun
