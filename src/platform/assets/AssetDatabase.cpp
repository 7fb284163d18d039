#include "platform/assets/AssetDatabase.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "platform/assets/JsonText.h"
#include "platform/assets/LoadContext.h"

namespace eng {

namespace fs = std::filesystem;

struct AssetDatabase::Cache {
    std::map<std::string, std::shared_ptr<const nlohmann::json>> json;
    std::map<std::string, std::shared_ptr<void>> objects;
    // Where the root and each folder asked for really are, symlinks followed:
    // found once, since a path check is a walk of system calls and assets do
    // not move while the game runs.
    std::optional<fs::path> root;
    std::map<std::string, fs::path> folders;
};

std::shared_ptr<void> AssetDatabase::FindCached(const std::string& key) const {
    auto it = cache_->objects.find(key);
    return it == cache_->objects.end() ? nullptr : it->second;
}

void AssetDatabase::StoreCached(const std::string& key, std::shared_ptr<void> object) {
    cache_->objects[key] = std::move(object);
}

AssetDatabase& AssetDatabase::Get() {
    static AssetDatabase db;
    if (db.root_.empty()) db.SetRoot(std::string(SUDSRUN_ASSETS_DIR));
    return db;
}

void AssetDatabase::SetRoot(const std::string& root) {
    root_ = root;
    cache_ = std::make_shared<Cache>();
}

void AssetDatabase::ClearCache() {
    cache_ = std::make_shared<Cache>();
}

void AssetDatabase::ClearObjects() {
    cache_->objects.clear();
}

std::string AssetDatabase::CheckPath(const std::string& path) const {
    if (path.empty()) return "empty asset path";
    if (path.front() == '/' || path.find('\\') != std::string::npos ||
        path.find(':') != std::string::npos)
        return "asset path \"" + path + "\" must be relative to the asset folder";
    for (auto& part : fs::path(path))
        if (part == "..") return "asset path \"" + path + "\" leaves the asset folder";
    // A symlink inside the folder must not lead out of it either.
    std::error_code ec;
    Cache& cache = *cache_;
    if (!cache.root) cache.root = fs::weakly_canonical(root_, ec);
    const fs::path asked(path);
    const std::string folder = asked.parent_path().string();
    auto known = cache.folders.find(folder);
    if (known == cache.folders.end())
        known =
            cache.folders.emplace(folder, fs::weakly_canonical(fs::path(root_) / folder, ec)).first;
    fs::path full = known->second / asked.filename();
    if (fs::is_symlink(full, ec)) full = fs::weakly_canonical(full, ec);
    auto rel = full.lexically_relative(*cache.root);
    if (rel.empty() || *rel.begin() == "..")
        return "asset path \"" + path + "\" leaves the asset folder";
    return {};
}

std::string AssetDatabase::FullPath(const std::string& path) const {
    return (fs::path(root_) / path).string();
}

bool AssetDatabase::ReadText(const std::string& path, std::string& out, LoadContext& ctx) {
    if (std::string err = CheckPath(path); !err.empty()) {
        ctx.Fail(err);
        return false;
    }
    std::FILE* f = std::fopen(FullPath(path).c_str(), "rb");
    if (!f) {
        ctx.Fail("cannot read asset \"" + path + "\"");
        return false;
    }
    // Read in one go into a string of the file's size (a folder reads as an error).
    out.clear();
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(f) : -1;
    ok = ok && size >= 0 && std::fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(size_t(size));
        ok = std::fread(out.data(), 1, out.size(), f) == out.size() && std::fgetc(f) == EOF &&
             !std::ferror(f);
    }
    std::fclose(f);
    if (!ok) {
        out.clear();
        ctx.Fail("cannot read asset \"" + path + "\"");
        return false;
    }
    return true;
}

std::shared_ptr<const nlohmann::json> AssetDatabase::LoadJson(const std::string& path,
                                                              LoadContext& ctx) {
    auto it = cache_->json.find(path);
    if (it != cache_->json.end()) return it->second;
    std::string text;
    if (!ReadText(path, text, ctx)) return nullptr;
    auto j = ParseJsonText(text);
    if (j.is_discarded()) {
        ctx.FailAt(path, "/", "not valid JSON");
        return nullptr;
    }
    auto shared = std::make_shared<const nlohmann::json>(std::move(j));
    cache_->json[path] = shared;
    return shared;
}

}  // namespace eng
