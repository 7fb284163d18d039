#pragma once
// The asset root and its JSON files. Paths are relative to the root, use '/',
// and never leave it ("..", absolute paths and symlinks out are refused).
// Parsed files are cached for the life of the process (assets do not change while
// the game runs).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/core/Error.h"

namespace eng {

class LoadContext;

class AssetDatabase {
  public:
    static AssetDatabase& Get();

    // The asset folder; defaults to the source tree's assets/.
    void SetRoot(const std::string& root);
    const std::string& Root() const { return root_; }

    // Checks a relative asset path; returns an error text or "".
    [[nodiscard]] Error CheckPath(const std::string& path) const;
    // Full file-system path of a checked asset path.
    std::string FullPath(const std::string& path) const;
    // True when the path passes CheckPath and names a file (a symlink to one counts).
    bool IsFile(const std::string& path) const;

    // Parsed JSON of an asset file, or nullptr with an error in ctx.
    std::shared_ptr<const nlohmann::json> LoadJson(const std::string& path, LoadContext& ctx);
    // Reads an asset file's bytes; false with an error in ctx.
    bool ReadText(const std::string& path, std::string& out, LoadContext& ctx);
    void ClearCache();

    // Objects made from asset files (templates, data assets, materials, meshes,
    // animation clips), cached by a key such as "template:templates/coin.json";
    // dropped with the JSON cache when the root changes, and on their own when
    // the engine is cleared (a test may have changed a shared material).
    std::shared_ptr<void> FindCached(const std::string& key) const;
    void StoreCached(const std::string& key, std::shared_ptr<void> object);
    void ClearObjects();

  private:
    std::string root_;
    struct Cache;
    std::shared_ptr<Cache> cache_;
};

}  // namespace eng
