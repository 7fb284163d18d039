#pragma once
// A flat area of text entries under text keys, as a browser's localStorage is:
// what the browser store backend writes into. The web shell gives the real one;
// MemoryTextStorage stands in for it in tests (and can refuse, like a full or
// private-mode browser).
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class TextStorage {
  public:
    virtual ~TextStorage() = default;
    // Every entry whose key starts with `prefix`, in any order; false when the
    // area cannot be read at all.
    virtual bool List(const std::string& prefix,
                      std::vector<std::pair<std::string, std::string>>& out) = 0;
    // False when the area refused the write (full, private mode, switched off).
    virtual bool Write(const std::string& key, const std::string& text) = 0;
    virtual bool Remove(const std::string& key) = 0;
};

class MemoryTextStorage : public TextStorage {
  public:
    bool List(const std::string& prefix,
              std::vector<std::pair<std::string, std::string>>& out) override {
        if (unreadable) return false;
        for (const auto& [key, text] : entries)
            if (key.compare(0, prefix.size(), prefix) == 0) out.emplace_back(key, text);
        return true;
    }
    bool Write(const std::string& key, const std::string& text) override {
        ++writes;
        if (refuseWrites || (refuseAfter >= 0 && writes > refuseAfter)) return false;
        entries[key] = text;
        return true;
    }
    bool Remove(const std::string& key) override {
        if (refuseWrites) return false;
        entries.erase(key);
        return true;
    }

    std::map<std::string, std::string> entries;
    bool refuseWrites = false;
    int refuseAfter = -1;  // >= 0: writes past this count are refused (a full area)
    bool unreadable = false;
    int writes = 0;
};

}  // namespace eng
